/*
 * Joins the editing helpers of one page editor around a shared context and routes keys, clicks and
 * menu commands to them. The cut, paste, clear, undo and redo commands do their work under an
 * IgnoreScope and, once it has closed, call AfterEdit to mark the page changed and track the
 * selection. Keys pass the guards first, then the glossary, and only then count as typing in the
 * undo history.
 */
#include "windows/editor/PageEditorCore.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/PageMarkup.h"
#include "model/StyleDef.h"
#include "windows/editor/SelectionWrap.h"

#include <cstdlib>

// The helpers keep hold of context and of one another, and the lambdas below capture this, so the
// object must stay at its address. history is given ticks before pTicks moves from it; the other
// way round it would get a moved-from function.
PageEditorCore::PageEditorCore(
    EditorTextArea& area, UserPrompts& prompts, EditorStrips& strips, PageClips& clips, std::function<qint64()> ticks)
    : context { area, state, prompts, strips, {} }
    , history(area, ticks)
    , links(context)
    , tags(context)
    , tracking(context, links, tags)
    , guards(context, links)
    , sections(context)
    , rawLinks(context, sections)
    , linkCommands(context, links, tags, rawLinks, history, tracking)
    , anchors(context, links, linkCommands, history)
    , drops(context, linkCommands, rawLinks, tags)
    , formatting(context, sections, history, tracking)
    , clipboard(context, links, history, clips)
    , quickStyles(context, tags, sections, history, tracking)
    , cssStyles(context, history, tracking)
    , placeholders(context, sections, quickStyles, history)
    , editCommands(context, quickStyles, tracking, history)
    , contextMenu(*this)
    , translation(context, history, links, sections)
    , ApplyStyleDef([this](const StyleDef& style) { quickStyles.ef_ApplyStyleDef(style); })
    , pTicks(std::move(ticks))
{
    // The history reaches the links through these callbacks: a rescan from the start of the text,
    // the live dictionary, or null while the page has none, and the removal of one record. The
    // dictionary is looked up at each call because PageLinks can be replaced.
    history.SetEvents({ [this] { links.ParseFieldForLinks(0); },
        [this]() -> LinkDict* { return state.PageLinks ? &*state.PageLinks : nullptr; },
        [this](const LinkRef& link) {
            if (state.PageLinks)
                state.PageLinks->Remove(link.LinkText);
        } });
    ContextMenuCommands& commands = contextMenu.commands;
    commands.MakeWebLink = [this] { linkCommands.MakeWebLink(); };
    commands.SelectWebLink = [this](int offset) { linkCommands.SelectWebLink(offset); };
    commands.EditWebLinkAdddress = [this](int offset) { linkCommands.EditWebLinkAdddress(offset); };
    commands.AddAppleHelpViewerLink = [this] { linkCommands.AddAppleHelpViewerLink(); };
    commands.AddAnchor = [this] { anchors.AddAnchor(); };
    commands.DeleteAnchor = [this] { anchors.DeleteAnchor(); };
    commands.SetAnchor = [this](const QString& name) { anchors.SetAnchor(name); };
    commands.HandleCCMenuAnchors
        = [this](HCMenu& menu, const LinkRef& link) { anchors.HandleCCMenuAnchors(menu, link); };
    commands.HandleCCMenuPlaceholderItems = [this](HCMenu& menu) { placeholders.HandleCCMenuPlaceholderItems(menu); };
    commands.ApplyPlaceHolder = [this](const QString& name) { placeholders.ApplyPlaceHolder(name); };
    context.hooks.RemoveTranslationTag = [this] { translation.RemoveTranslationTag(); };
    commands.AddTranslationTag = [this] { translation.AddTranslationTag(); };
}

// True means the key has been dealt with here; false leaves it to the caller.
bool PageEditorCore::KeyDown(const QString& key, bool commandDown)
{
    if (commandDown || key.isEmpty())
        return false;
    const int code = key.at(0).unicode();
    // A Backspace or Delete over links drops their records and colours their runs as lost in
    // the guards: a typing step that falls due holds the page as it was before, so that its undo
    // brings the links back with their text.
    std::optional<EditorUndoHistory::Snapshot> before;
    if (history.TypingStepDue(code))
        before = history.TakeSnapshot();
    if (guards.ef_Keydown(key, false))
        return true;
    // These codes have passed the guards but are not typing: they neither complete a glossary word
    // nor reach the undo history.
    if (code == 9 || (code >= 28 && code <= 31))
        return false;
    if (ExpandGlossary(key))
        return true;
    history.KeyTyped(code, before);
    // Backspace (8) and Delete (127) are recorded above but put no text in, so they skip this.
    if (code == 3 || code == 13 || (code >= 32 && code != 127))
        EditorTranslationTags::TakeLookBesideTag(context);
    return false;
}

bool PageEditorCore::ExpandGlossary(const QString& key)
{
    if (!pGlossary)
        return false;
    EditorTextArea& area = context.area;
    const QString text = area.Text();
    const int length = int(text.size());
    const int caret = area.SelStart();
    const auto isBlank = [](QChar ch) { return ch == u' ' || ch == u'\r' || ch == u'\n'; };

    // 1-based positions: the word runs from after the last blank at or before the caret to
    // before the first blank or bracket from the character before the caret on.
    int s = 0;
    // In "see abc" with the caret at 7, the blank is at 1-based position 4, so s = 4, which is
    // also the 0-based index of "a". No blank ahead of the caret leaves s at 0, the start of the
    // text.
    for (int k = caret; k >= 1; --k) {
        if (isBlank(text.at(k - 1))) {
            s = k;
            break;
        }
    }
    int e = length + 1;
    for (int k = std::max(caret, 1); k <= length; ++k) {
        const QChar ch = text.at(k - 1);
        if (isBlank(ch) || ch == u'[' || ch == u']') {
            e = k;
            break;
        }
    }
    // In the same text e = 8, which gives 8 - 4 - 1 = 3 characters. Right behind a blank, s and e
    // meet and the difference is -1, so it is held at 0 and the key alone is looked up.
    const int wordLength = std::max(e - s - 1, 0);
    // The key counts as part of the word: "." after "abc" looks up "abc.", while a space is
    // trimmed off and looks up "abc". On a match the whole word is replaced, including any part
    // behind the caret, and the key itself is not inserted.
    const QString candidate = QString(text.mid(s, wordLength) + key).trimmed();
    const GlossaryEntry* entry = pGlossary(candidate);
    if (!entry)
        return false;

    const QString full = entry->FullText();
    {
        IgnoreScope ignore(state);
        area.Select(s, wordLength);
    }
    // Put in at a bare caret, the text takes the look around it as typing does, never a tag's.
    if (wordLength == 0)
        EditorTranslationTags::TakeLookBesideTag(context);
    {
        IgnoreScope ignore(state);
        area.SetSelText(full);
    }
    if (entry->Style && ApplyStyleDef) {
        {
            IgnoreScope ignore(state);
            area.Select(s, int(full.size()));
        }
        ApplyStyleDef(*entry->Style);
    }
    {
        // Applying the style needed the new text selected; the caret goes behind it so that typing
        // does not replace it.
        IgnoreScope ignore(state);
        area.Select(s + int(full.size()), 0);
    }
    history.KeyTyped(key.at(0).unicode());
    context.SetDirty(true);
    return true;
}

void PageEditorCore::WrapSelection(const QString& open, const QString& close)
{
    // Recorded before the wrap, so that the undo step holds the text without the marks.
    history.FieldModified(QStringLiteral("Text Change"));
    SelectionWrap::Wrap(context, open, close);
    AfterEdit();
}

void PageEditorCore::AfterEdit()
{
    context.SetDirty(true);
    tracking.TrackSelection();
}

bool PageEditorCore::EditUndo()
{
    // True also when there is nothing to undo: the command still counts as handled.
    if (!history.CanUndo())
        return true;
    {
        IgnoreScope ignore(state);
        history.EditUndo();
    }
    // Compares the anchors with the text, so it has to follow the restoring of that text.
    state.editedAnchors.Reconcile(context.area.Text(), state.PageAnchors);
    // The restored text may hold tag numbers above the last one given out.
    translation.ParseFieldForTranslationIDs();
    AfterEdit();
    return true;
}

bool PageEditorCore::EditRedo()
{
    if (!history.CanRedo())
        return true;
    {
        IgnoreScope ignore(state);
        history.EditRedo();
    }
    state.editedAnchors.Reconcile(context.area.Text(), state.PageAnchors);
    // The restored text may hold tag numbers above the last one given out.
    translation.ParseFieldForTranslationIDs();
    AfterEdit();
    return true;
}

PageClipData PageEditorCore::EditCut()
{
    PageClipData data;
    {
        IgnoreScope ignore(state);
        data = clipboard.Cut();
    }
    AfterEdit();
    return data;
}

PageClipData PageEditorCore::EditCopy()
{
    // No AfterEdit here: a copy must not mark the page changed.
    IgnoreScope ignore(state);
    return clipboard.Copy();
}

bool PageEditorCore::EditPaste(const PageClipData& clip, bool recordsCarried)
{
    bool pasted = false;
    {
        IgnoreScope ignore(state);
        pasted = clipboard.Paste(clip, recordsCarried);
    }
    // A paste the trap refused leaves the page's changed mark as it was.
    if (pasted)
        AfterEdit();
    return pasted;
}

bool PageEditorCore::EditClear()
{
    {
        IgnoreScope ignore(state);
        // Has to precede the deletion, as it records the undo step but leaves the selection in
        // place.
        clipboard.Clear();
        context.area.SetSelText(QString());
    }
    AfterEdit();
    return true;
}

EditorMenuState PageEditorCore::MenuState(bool lastStyle)
{
    EditorMenuState menu;
    menu.deleteEnabled = state.InImage || state.InStyle || state.inPlaceholder || state.isInTranslationTag;
    menu.deleteText = state.InStyle && context.area.SelText().startsWith(PageMarkup::kTagStart)
        ? QStringLiteral("Remove QuickStyle")
        : QStringLiteral("Delete");
    menu.reapplyLastQuickStyleEnabled = lastStyle;
    const auto style = context.area.SelStyle();
    // The style counts in half points: 24 shows as "12".
    menu.checkedSize = Utilities::FormatAsInteger(style.halfPoints / 2);
    menu.checkedFont = SelectionTracking::FontNameFromSelFontName(style.font);
    menu.bold = style.bold;
    menu.italic = style.italic;
    menu.underline = style.underline;
    menu.plain = !style.bold && !style.italic && !style.underline;
    menu.undoEnabled = history.CanUndo();
    menu.undoText = history.UndoMenuText();
    menu.redoEnabled = history.CanRedo();
    menu.redoText = history.RedoMenuText();
    sections.CheckWithinZOVHTMLSection(context.area.SelStart());
    const bool inTag = tags.isInTag();
    const int selected = context.area.SelLength();
    menu.insertImageEnabled = !links.IsLinkStyle() && !inTag;
    // Inside an image the item is off even though its tag is selected. With neither an image nor a
    // selection it keeps the default of EditorMenuState.
    if (state.InImage)
        menu.addTranslationTagEnabled = false;
    else if (selected >= 1)
        menu.addTranslationTagEnabled = true;
    return menu;
}

PageEditorCore::Click PageEditorCore::MouseDown(int x, int y, qint64 doubleClickTicks)
{
    const qint64 now = pTicks();
    // A double click leaves the stored click alone, so a third one is measured from the first.
    // With an interval of 30, clicks on one spot at 100, 120 and 135 give Single, Double, Single,
    // because 35 exceeds 30. A distance of exactly 5 still counts as the same spot.
    if (now - lastClickTicks <= doubleClickTicks && std::abs(x - lastClickX) <= 5 && std::abs(y - lastClickY) <= 5)
        return Click::Double;
    lastClickTicks = now;
    lastClickX = x;
    lastClickY = y;
    return Click::Single;
}

void PageEditorCore::DoubleClick()
{
    if (!state.InImage)
        return;
    // Relies on the selection holding the image's tag, from which the record is found; a tag
    // without a record only beeps.
    const auto image = EditCommands::ImageRefFromTag(state.imageDict, context.area.SelText());
    if (!image) {
        context.Beep();
        return;
    }
    if (context.hooks.EditImage)
        context.hooks.EditImage(*image);
}
