/*
 * Stands between the keyboard and the page's text. ef_Keydown handles image tags, deletions and
 * doubled brackets itself and leaves tags, links and quick styles to TypingBlockCheck. Both rely
 * on flags in EditorState: TagCheck sets InStyle and InImage from the caret, while WithinTag and
 * isInTranslationTag are only read here. The selection is often moved on purpose before a key is
 * let through, so that the key lands beside a tag and not in it.
 */
#include "windows/editor/MarkupGuards.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

namespace {

bool IsArrow(int code) { return code >= 28 && code <= 31; }

// True if the two characters at offset are a tag's start or end mark. Offsets outside the text are
// allowed and give false; Backspace near the start of the text passes a negative one.
bool IsDoubleBracket(const QString& text, int offset)
{
    if (offset < 0 || offset + 2 > text.size())
        return false;
    const QStringView pair = QStringView(text).mid(offset, 2);
    return pair == PageMarkup::kTagStart || pair == PageMarkup::kTagEnd;
}

} // namespace

QString MarkupGuards::GetImageName(const QString& tagText) { return ImageRef(tagText).ImageName; }

// The order of the tests matters: keys typed in an image are settled first, and deletions are
// checked against tags before link records are touched.
bool MarkupGuards::ef_Keydown(const QString& key, bool commandDown)
{
    if (commandDown || key.isEmpty())
        return false;
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    const int code = key.at(0).unicode();

    // Printable keys, Enter and Return go behind the selection and not into the image tag.
    // Backspace, Delete, Tab and the arrows go on to the tests below.
    if (state.InImage && (code == 3 || code == 13 || code >= 32) && code != 127) {
        AddPlainChar(key);
        return true;
    }
    if (code == 127) {
        // Delete looks at the two characters from the selection's start on, Backspace further down
        // at the two before it: with "]]" at 2 and the caret at 4, Backspace is refused.
        if (IsDoubleBracket(area.Text(), area.SelStart())) {
            pContext.Beep();
            return true;
        }
        // Must come before the key takes effect, while the selected runs are still in the text.
        pLinks.HandleLinkDelete();
    } else if (code == 8) {
        if (pContext.OptionKey() && state.WithinTag)
            return false;
        if (pContext.OptionKey() && state.isInTranslationTag) {
            if (pContext.prompts.MyConfirm(QStringLiteral("Do you want to delete the translation tag?"), true)
                && pContext.hooks.RemoveTranslationTag)
                pContext.hooks.RemoveTranslationTag();
            // The key is consumed whichever way the question is answered.
            return true;
        }
        if (!pContext.OptionKey()) {
            const QString selected = area.SelText();
            // A selection holding either half of a translation tag is refused too, as deleting it
            // could leave the other half behind.
            if (IsDoubleBracket(area.Text(), area.SelStart() - 2)
                || Text::Contains(selected, PageMarkup::kTranslationCloseStart)
                || Text::Contains(selected, PageMarkup::kTranslationStart)) {
                pContext.Beep();
                return true;
            }
        }
        pLinks.HandleLinkDelete();
    }

    if (key == u"[" || key == u"]") {
        const QString text = area.Text();
        const int caret = area.SelStart();
        const QChar bracket = key.at(0);
        // Compares with the neighbour on each side of the caret, so a bracket beside one of its
        // own kind is refused, while "[" beside "]" passes.
        if ((caret > 0 && text.at(caret - 1) == bracket) || (caret < text.size() && text.at(caret) == bracket)) {
            pContext.Beep();
            return true;
        }
    }

    // Both 0 and -1 let the key go on.
    if (TypingBlockCheck(key) == 1)
        return true;
    // A line end of two characters is stored as the single "\r" by which the text separates
    // paragraphs.
    if (key == u"\r\n") {
        IgnoreScope ignore(state);
        area.SetSelText(QStringLiteral("\r"));
        return true;
    }
    return false;
}

// Needs a key of at least one character, which ef_Keydown ensures. The cases are tried in the
// order tag, link, quick style, and the first that applies decides.
int MarkupGuards::TypingBlockCheck(const QString& key)
{
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    const int code = key.at(0).unicode();
    const int caret = area.SelStart();
    const int length = area.SelLength();

    if (state.WithinTag) {
        const QString selected = area.SelText();
        if (code == 13 && pContext.OptionKey() && selected.contains(PageMarkup::kTagEnd)) {
            IgnoreScope ignore(state);
            // Option+Return leaves the tag and is then typed: before the selection if a quote
            // stands directly ahead of the end mark, otherwise behind it.
            area.Select(selected.contains(QString(u'"' + PageMarkup::kTagEnd)) ? caret : caret + length, 0);
            return -1;
        }
        if (code == 8 || code == 127) {
            if (state.InImage) {
                if (!pContext.prompts.MyConfirmExplained(QStringLiteral("Delete?"),
                        QStringLiteral("Would you like to delete this image reference?"), false))
                    return 1;
                if (pContext.hooks.DeleteImage)
                    pContext.hooks.DeleteImage(GetImageName(selected), false);
                // Once confirmed, the key itself goes through as well.
                return 0;
            }
            pContext.Beep();
            return 1;
        }
        IgnoreScope ignore(state);
        // Left and Up collapse the selection to the tag's start and then move on from there. At
        // the start of the text there is nowhere to go, so the key is consumed.
        if (code == 28 || code == 30) {
            if (caret == 0) {
                area.Select(0, 0);
                return 1;
            }
            area.Select(caret == 1 ? 0 : caret, 0);
            return -1;
        }
        // A tag that ends the text gets a paragraph end behind it, to give the caret a place
        // outside. With a tag at 10 of length 5 in a text of 15, "\r" goes in at 15 and the caret
        // returns to 15.
        if (caret + length == area.Length()) {
            area.Select(area.Length(), 0);
            area.SetSelText(QStringLiteral("\r"));
            area.Select(caret + length, 0);
        }
        if (code == 13) {
            pContext.Beep();
            return 1;
        }
        area.Select(caret + length, 0);
        return -1;
    }

    if (pLinks.IsLinkStyle()) {
        const QString text = area.Text();
        // At the end of the text there is no character to read, and 0 stands for it.
        const int at = caret < text.size() ? text.at(caret).unicode() : 0;
        if (at > 32) {
            const auto link = pLinks.LinkRefFromPosition(caret);
            // Arrows and Tab pass without a question, as do keys in a run whose record has no
            // LinkID.
            if (!link || link->LinkID.isEmpty() || code == 9 || IsArrow(code))
                return -1;
            if (!pContext.prompts.MyConfirmExplained(QStringLiteral("Remove link?"),
                    QStringLiteral("Typing within this link text will destroy the link. Do you want to continue?"),
                    true))
                return 1;
            area.Select(caret, length);
            pLinks.ClearLink();
            // The key then replaces the selection, as it does anywhere else.
            IgnoreScope ignore(state);
            // ClearLink has selected the whole run; without this the key would replace all of it.
            area.Select(caret, length);
            return 0;
        }
        IgnoreScope ignore(state);
        area.SetSelBold(false);
        area.SetSelUnderline(false);
        area.SetSelTextColor(Color(0));
        return 1;
    }

    if (state.InStyle && code == 13) {
        AddPlainChar(key);
        return 1;
    }
    return -1;
}

void MarkupGuards::AddPlainChar(const QString& key)
{
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    state.Ignore = true;
    const int at = area.SelStart() + area.SelLength();
    area.Select(at, 0);
    // A typed Enter ends a paragraph, as Return does.
    area.SetSelText(QString(key).replace(QChar(3), QChar(u'\r')));
    // Relies on the insertion leaving the caret behind the new text; the distance moved is the
    // length to restyle, and text around it keeps its look.
    const int inserted = area.SelStart() - at;
    area.Select(at, inserted);
    area.SetSelFont(state.BaseFont);
    area.SetSelSize(state.BaseSize);
    area.SetSelBold(false);
    area.SetSelItalic(false);
    area.SetSelUnderline(false);
    area.SetSelTextColor(Color(0));
    area.Select(at + inserted, 0);
    pContext.SetDirty(true);
    state.Ignore = false;
}

// Looks at each pair of tags in turn, positions counting from 1 and 0 meaning not found. With an
// opening at 3 and its closing at 10, the positions 3 to 10 are inside, and the next search starts
// at 11. An opening without a closing ends the search with false.
bool MarkupGuards::TagCheckLoop(const QString& openingTag, const QString& closingTag, int position) const
{
    const QString text = pContext.area.Text();
    if (!Text::Contains(text, openingTag))
        return false;
    int from = 1;
    for (;;) {
        const int o = Text::InStr(from, text, openingTag);
        if (o == 0)
            return false;
        const int c = Text::InStr(o, text, closingTag);
        if (c == 0)
            return false;
        if (o <= position && position <= c)
            return true;
        from = c + 1;
    }
}

void MarkupGuards::TagCheck()
{
    EditorState& state = pContext.state;
    // While the code itself changes text or selection, the flags keep their last values.
    if (state.Ignore)
        return;
    state.InStyle = false;
    state.InImage = false;
    state.inAnchor = false;
    state.inPlaceholder = false;
    const int p = pContext.area.SelStart() + 1;
    // The first kind that matches wins, so at most one of the four flags is set.
    if (TagCheckLoop(PageMarkup::kQuickStyleStart, PageMarkup::kQuickStyleClose, p)
        || TagCheckLoop(PageMarkup::kCSSQuickStyleStart, PageMarkup::kCSSQuickStyleClose, p))
        state.InStyle = true;
    else if (TagCheckLoop(PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose, p))
        state.InImage = true;
    else if (TagCheckLoop(PageMarkup::kPlaceholderStart, PageMarkup::kPlaceholderClose, p))
        state.inPlaceholder = true;
    else if (TagCheckLoop(PageMarkup::kAnchorStart, PageMarkup::kAnchorClose, p))
        state.inAnchor = true;
}
