/*
 * Builds the page editor's contextual menu from the caret and selection, then runs what was
 * chosen. HandleEditFieldContextualClick drives the round: BuildMenu refreshes the editor state
 * and fills the menu, open shows it, and the menu that comes back goes to
 * HandleEditFieldContextualSelection. Builder and handler are joined by nothing but item texts and
 * tags, so a label changed in one must change in the other. The handler reads the state flags and
 * the selection again when it runs, so both must still describe what the menu was built for.
 */
#include "windows/editor/EditorContextMenu.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/PageMarkup.h"
#include "model/UserDefCSS.h"
#include "ui/controls/HCMenu.h"
#include "windows/editor/CSSQuickStyles.h"
#include "windows/editor/EditCommands.h"
#include "windows/editor/PageEditorCore.h"
#include "windows/editor/QuickStyleMenu.h"

namespace {

ConItemPtr Item(const QString& text, bool enabled = true)
{
    auto item = std::make_shared<ConItem>(text);
    item->Enabled = enabled;
    return item;
}

// The name must end in a null character, since fromUtf16 is given no length. Labels go through
// Text::Equals, while tags are compared with == further down.
bool Is(const QString& text, const char16_t* name) { return Text::Equals(text, QString::fromUtf16(name)); }

// Whether the caret (0-based) lies in an anchor, from its opening "[[" to its closing "]]".
bool InAnchor(const QString& text, int caret)
{
    for (const PageMarkup::TagPair& pair :
        PageMarkup::PairTags(text, PageMarkup::kAnchorStart, PageMarkup::kAnchorClose)) {
        // Pair positions are 1-based and the caret is 0-based, hence the two subtractions. With
        // openStart 3, closeStart 10 and a closing tag of 4 characters, carets 2 to 12 are inside
        // and 13, just after the tag, is not.
        if (pair.openStart - 1 <= caret && caret < pair.closeStart - 1 + int(PageMarkup::kAnchorClose.size()))
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<HCMenu> EditorContextMenu::BuildMenu(const ContextMenuInputs& inputs)
{
    EditorState& state = pCore.state;
    EditorTextArea& area = pCore.context.area;
    // These three calls come before anything is read from state: the flags tested below would
    // otherwise describe an earlier caret position.
    pCore.sections.ParseFieldForZOVTags(true);
    pCore.guards.TagCheck();
    pCore.sections.CheckWithinZOVHTMLSection(area.SelStart());

    auto menu = std::make_shared<HCMenu>();
    menu->FontSize = 11;
    auto& items = menu->Items;
    const bool inTag = pCore.tags.isInTag();
    const bool helpBook = inputs.helpViewerBook;
    const bool linkLook = pCore.links.IsLinkStyle();
    // The gate for commands that need ordinary text: the caret is neither in a tag nor in text
    // with the look of a link.
    const bool freeText = !inTag && !linkLook;
    const QString selected = area.SelText();
    const int length = area.SelLength();

    if (inputs.fromField) {
        // The size is kept so that the separator is added only when an edit command was. With no
        // selection and no clipboard text the menu does not begin with a line.
        const auto before = items.size();
        if (!selected.isEmpty() && freeText) {
            items.push_back(Item(QStringLiteral("Cut")));
            items.push_back(Item(QStringLiteral("Copy")));
        }
        if (inputs.clipboardHasText && freeText)
            items.push_back(Item(QStringLiteral("Paste")));
        if (items.size() != before)
            items.push_back(Item(QStringLiteral("-")));
    }
    // Without a selection the item stays in the menu but is disabled.
    if (!inTag)
        items.push_back(Item(QStringLiteral("Add selection to glossary"), length > 0));

    LibraryStore* library = pCore.quickStyles.Library();
    // Inside a style the items appear even with nothing selected. Elsewhere there must be a
    // selection, and it must be outside images, links, placeholders and anchors.
    if (library
        && (state.InStyle || (!state.InImage && !linkLook && !state.inPlaceholder && !state.inAnchor && length > 0)))
        QuickStyleMenu::HandleCCMenuQuickStyleItems(
            *menu, *library, state.InStyle, selected, inputs.hideLibraryDefaultItems);

    // Being in a placeholder is enough by itself; the image and link tests count only outside one.
    if ((state.inPlaceholder || (!state.InImage && !linkLook)) && commands.HandleCCMenuPlaceholderItems)
        commands.HandleCCMenuPlaceholderItems(*menu);

    // Inside a translation tag only removal is offered. Outside, adding is disabled when the
    // selection holds the start of an opening or closing tag, because wrapping it would nest tags
    // or cut across a pair.
    if (length >= 1 && !state.InImage) {
        if (state.isInTranslationTag)
            items.push_back(Item(QStringLiteral("Remove Translation Tag")));
        else
            items.push_back(Item(QStringLiteral("Add translation tag"),
                !Text::Contains(selected, PageMarkup::kTranslationStart)
                    && !Text::Contains(selected, PageMarkup::kTranslationCloseStart)));
    }

    if (freeText && length > 0) {
        // Asked again so that isCustomHTML is fresh when read on the next line; link items are
        // left out inside such a section.
        pCore.sections.CheckWithinZOVHTMLSection(area.SelStart());
        if (!state.isCustomHTML) {
            items.push_back(Item(QStringLiteral("Add Web Link")));
            if (helpBook)
                items.push_back(Item(QStringLiteral("Add Apple Help Viewer Search link...")));
        }
    }

    if (linkLook) {
        // The order decides the kind of link: the help viewer test counts only in a help book,
        // then web links are tried, and what remains is treated as a link to a page.
        if (helpBook && pCore.links.isAHVLink()) {
            items.push_back(Item(QStringLiteral("Edit Apple Help Viewer link")));
        } else if (pCore.links.isWebLink()) {
            // This runs while the menu is still being built, so the area's selection may change
            // here. The selected and length values taken at the top stay as they were.
            if (commands.SelectWebLink)
                commands.SelectWebLink(area.SelStart());
            items.push_back(Item(QStringLiteral("Edit Web Link")));
        } else {
            items.push_back(Item(QStringLiteral("Go To Source Page")));
            items.push_back(Item(QStringLiteral("Show Source in List")));
            // When no link is found at the position, the two items above remain but no anchor
            // items are added.
            const auto link = pCore.links.LinkRefFromPosition(area.SelStart());
            if (link && commands.HandleCCMenuAnchors)
                commands.HandleCCMenuAnchors(*menu, *link);
        }
    }

    // Styled text can be a link target: the anchor goes around its whole quick style, unless
    // that style lies in an anchor already.
    if (state.inAnchor)
        items.push_back(Item(QStringLiteral("Remove Anchor")));
    else if (freeText || (state.InStyle && !linkLook && !InAnchor(area.Text(), area.SelStart())))
        items.push_back(Item(QStringLiteral("Create Anchor"), length > 0));

    if (state.isCustomHTML && library)
        CSSQuickStyles::HandleCCMenuCSSItems(*menu, library->CSSDict);

    if (freeText && length == 0) {
        items.push_back(Item(QStringLiteral("Insert Image")));
        if (helpBook)
            items.push_back(Item(QStringLiteral("Embed QuickTime movie...")));
    } else if (state.InImage) {
        // The line parts the image commands from earlier items, so an empty menu gets none.
        if (!items.empty())
            items.push_back(Item(QStringLiteral("-")));
        // The image is looked up by the selected text, so the selection must be its tag; otherwise
        // no image command is added.
        if (const auto image = EditCommands::ImageRefFromTag(state.imageDict, selected)) {
            if (image->isQTMovie) {
                items.push_back(Item(QStringLiteral("Delete Movie")));
            } else {
                // These labels must also stand in the handler's list of image commands, which
                // passes them on by text.
                for (const char* text : { "Edit image attributes", "Delete image", "View image", "Image Info" })
                    items.push_back(Item(QString::fromLatin1(text)));
            }
        }
    }
    return menu;
}

void EditorContextMenu::Redraw()
{
    if (commands.Refresh)
        commands.Refresh();
}

bool EditorContextMenu::HandleEditFieldContextualSelection(HCMenu* menu)
{
    // No menu, or an index outside its items, means that nothing was chosen: the call ends without
    // a command or a redraw.
    if (!menu || menu->SelectedItem < 0 || std::size_t(menu->SelectedItem) >= menu->Items.size())
        return true;
    const ConItem& item = *menu->Items.at(std::size_t(menu->SelectedItem));
    const QString t = item.Text;
    const QString tag = item.UserData.toString();
    EditorState& state = pCore.state;
    EditorTextArea& area = pCore.context.area;
    LibraryStore* library = pCore.quickStyles.Library();

    // The commands up to Remove Anchor return at once and so skip the Redraw at the end; those in
    // the long chain below all reach it.
    for (const char16_t* name :
        { u"Delete image", u"Edit image attributes", u"Insert Image", u"View image", u"Delete Movie", u"Image Info" }) {
        if (Is(t, name)) {
            if (commands.HandleImageMenuSelections)
                commands.HandleImageMenuSelections(t);
            return true;
        }
    }
    // Outside a style this test fails and the text goes on to the later tests, where it can still
    // be matched by its tag.
    if (state.InStyle && Is(t, u"Remove Quick Style")) {
        pCore.quickStyles.RemoveQuickStyleFromTextSelection();
        return true;
    }
    if (Is(t, u"Create Anchor")) {
        if (commands.AddAnchor)
            commands.AddAnchor();
        return true;
    }
    if (state.inAnchor && Is(t, u"Remove Anchor")) {
        if (commands.DeleteAnchor)
            commands.DeleteAnchor();
        return true;
    }

    // The page is found from the selection's start at the time of the command, not from anything
    // stored in the item. Without a link there the result is empty and the caller does nothing.
    const auto linkedPage = [&]() -> std::optional<qint32> {
        if (const auto link = pCore.links.LinkRefFromPosition(area.SelStart()))
            return Utilities::IntegerVal(link->LinkID);
        return std::nullopt;
    };
    // Calling an empty std::function throws std::bad_function_call, so a command the window left
    // out is skipped.
    const auto run = [](const std::function<void()>& command) {
        if (command)
            command();
    };

    if (Is(t, u"Cut")) {
        const PageClipData clip = pCore.EditCut();
        if (commands.SetClipboard)
            commands.SetClipboard(clip);
    } else if (Is(t, u"Copy")) {
        const PageClipData clip = pCore.EditCopy();
        if (commands.SetClipboard)
            commands.SetClipboard(clip);
    } else if (Is(t, u"Paste")) {
        if (commands.ClipboardData)
            pCore.EditPaste(commands.ClipboardData());
    } else if (Is(t, u"Add selection to glossary")) {
        if (commands.AddTextToGlossary)
            commands.AddTextToGlossary(area.SelText());
    } else if (Is(t, u"Go To Source Page")) {
        if (const auto id = linkedPage(); id && commands.GoToSourcePage)
            commands.GoToSourcePage(*id);
    } else if (Is(t, u"Show Source in List")) {
        if (const auto id = linkedPage(); id && commands.ShowSourceInList)
            commands.ShowSourceInList(*id);
    } else if (Is(t, u"Edit Web Link")) {
        if (commands.EditWebLinkAdddress)
            commands.EditWebLinkAdddress(area.SelStart());
    } else if (Is(t, u"Add Web Link")) {
        run(commands.MakeWebLink);
    } else if (Is(t, u"Embed QuickTime movie...")) {
        run(commands.EmbedQuickTimeMovieTag);
    } else if (Is(t, u"Add Apple Help Viewer Search link...") || Is(t, u"Edit Apple Help Viewer link")) {
        // Adding and editing share one command, which is not told which label was chosen.
        run(commands.AddAppleHelpViewerLink);
    } else if (Is(t, u"Add translation tag")) {
        run(commands.AddTranslationTag);
    } else if (Is(t, u"Remove Translation Tag")) {
        // This one comes from the editor context's hooks, unlike the commands around it.
        run(pCore.context.hooks.RemoveTranslationTag);
    } else if (tag == QuickStyleMenu::kQuickStyleTag) {
        // From here on the text can be a name from the library, so the tag tells what it stands
        // for. The fixed labels above are tested first.
        if (library) {
            if (auto style = library->GetQuickStyle(t))
                pCore.quickStyles.ApplyQuickStyle(style);
        }
    } else if (item.Text == QStringLiteral("Delete Selected Placeholder")) {
        // The selected placeholder goes, as one step to undo; a wider selection (the whole page
        // after Select All, when it begins with a placeholder) is not a placeholder.
        const QString selected = area.SelText();
        // All three tests are needed: two placeholders with text between them begin and end
        // correctly, but the count of 2 turns them away with a beep.
        if (Text::StartsWith(selected, PageMarkup::kPlaceholderStart)
            && selected.endsWith(PageMarkup::kPlaceholderClose, Qt::CaseInsensitive)
            && selected.count(PageMarkup::kPlaceholderStart, Qt::CaseInsensitive) == 1) {
            // The undo entry is made while the placeholder is still in the text.
            pCore.history.FieldModified(QStringLiteral("Delete"));
            {
                // The scope covers just the replacement and ends before the page is marked dirty
                // and the selection tracked, so those two run with it lifted.
                IgnoreScope ignore(state);
                area.SetSelText(QString());
            }
            pCore.context.SetDirty(true);
            pCore.tracking.TrackSelection();
        } else {
            pCore.context.Beep();
        }
    } else if (tag == QStringLiteral("Placeholder")) {
        // The name is checked against the library again, so one that is no longer there does
        // nothing.
        if (library && library->PlaceholderDict.HasKey(t) && commands.ApplyPlaceHolder)
            commands.ApplyPlaceHolder(t);
    } else if (tag == QuickStyleMenu::kCSSQuickStyleTag) {
        pCore.cssStyles.ApplyCSSQuickStyle(item.Text);
    } else if (tag == QStringLiteral("setanchor")) {
        if (commands.SetAnchor)
            commands.SetAnchor(t);
    } else if (tag == CSSQuickStyles::kMenuTitle) {
        // The submenu's title doubles as the tag of its items; a name without a stored value
        // applies nothing.
        if (library) {
            if (const auto css = library->CSSDict.Value(t))
                pCore.cssStyles.ApplyCSSStyleTags(*css);
        }
    }
    Redraw();
    return true;
}

bool EditorContextMenu::HandleEditFieldContextualClick(
    const ContextMenuInputs& inputs, const std::function<HCMenu*(HCMenu& menu)>& open)
{
    const auto menu = BuildMenu(inputs);
    // The returned pointer does not own its menu. The shared pointer above keeps the built menu
    // alive until the chosen command has run.
    HCMenu* chosen = open ? open(*menu) : nullptr;
    if (!chosen)
        return true;
    return HandleEditFieldContextualSelection(chosen);
}
