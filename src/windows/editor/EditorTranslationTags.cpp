/*
 * Adds, removes, generates and colours the translation tags of the page's text, and gives text
 * typed beside a tag the look of the text around it. Searches work on 1-based positions with 0 for
 * not found, while the area selects from 0, which explains the offsets of one throughout.
 * LastTranslationID is the highest number given out: adding a tag uses the next one, and parsing
 * the field brings it up to date.
 */
#include "windows/editor/EditorTranslationTags.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "translation/TranslationMarkup.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/PlainStyle.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/SelectionWrap.h"

#include <algorithm>
#include <utility>

namespace {

const QString kClosingPrefix = PageMarkup::kTranslationCloseStart.chopped(1);

} // namespace

void EditorTranslationTags::BuildTranslationOpenArray(QList<int>& positions, bool closing) const
{
    // The list is left as it was while Ignore is set, so callers must ask before they open an
    // IgnoreScope.
    if (pContext.state.Ignore)
        return;
    Globals::BuildTagArray(pContext.area.Text(), closing ? kClosingPrefix : PageMarkup::kTranslationStart, positions);
}

bool EditorTranslationTags::IsWithinTranslationTag() const
{
    const EditorTextArea& area = pContext.area;
    return PageMarkup::SelectionInTranslationTag(area.Text(), area.SelStart(), area.SelLength());
}

void EditorTranslationTags::AddTranslationTag()
{
    EditorTextArea& area = pContext.area;
    if (area.SelLength() <= 0) {
        pContext.Beep();
        return;
    }
    if (IsWithinTranslationTag()) {
        pContext.prompts.myAlert(QStringLiteral("Adding nested translation tags is not allowed."), true);
        return;
    }
    // The number is not stored here: parsing the field at the end finds the new tag, raises
    // LastTranslationID to it and colours the tag.
    const qint32 number = LastTranslationID + 1;
    const QString open = PageMarkup::TranslationOpenTag(number);
    const QString close = PageMarkup::TranslationCloseTag(number);

    // The step holds the text before the change, so that Undo gives it back.
    pHistory.FieldModified(QStringLiteral("Add Translation Tag"));
    SelectionWrap::Wrap(pContext, open, close);
    pContext.SetDirty(true);
    ParseFieldForTranslationIDs();
}

void EditorTranslationTags::RemoveTranslationTag()
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    QList<int> opens;
    QList<int> closes;
    // Both lists must be filled before the IgnoreScope below, or they would stay empty and the
    // command would just beep.
    BuildTranslationOpenArray(opens, false);
    BuildTranslationOpenArray(closes, true);
    const IgnoreScope ignore(state);
    const int tagStart = area.SelStart() + 1;
    const bool closing = Text::StartsWith(area.SelText(), kClosingPrefix);
    // The selection must start exactly at a tag, and the n-th opening tag belongs to the n-th
    // closing one. With opens 1 and 40 and closes 20 and 60, a closing tag selected from 0-based
    // 59 has rank 1 and pairs with the opening tag at 40.
    const qsizetype rank = (closing ? closes : opens).indexOf(tagStart);
    // A tag without a partner at the same rank is left alone, before any text has changed.
    if (rank < 0 || rank >= (closing ? opens : closes).size()) {
        pContext.Beep();
        return;
    }
    // The closing tag goes first, so the opening tag's position still holds.
    const QString text = area.Text();
    const int c = closes.at(rank);
    const int o = opens.at(rank);
    const int closeEnd = Text::InStr(c, text, PageMarkup::kTagEnd);
    if (closeEnd != 0) {
        // The length takes in two characters from closeEnd on: with c 20 and closeEnd 27 it
        // selects 9 characters from 0-based 19.
        area.Select(c - 1, closeEnd - c + 2);
        area.SetSelText(QString());
    }
    // The text is read again because the copy above still holds the closing tag.
    const int openEnd = Text::InStr(o, area.Text(), PageMarkup::kTagEnd);
    if (openEnd != 0) {
        area.Select(o - 1, openEnd - o + 2);
        area.SetSelText(QString());
    }
    pContext.SetDirty(true);
}

void EditorTranslationTags::ApplyAutoTranslationTags(bool clear)
{
    EditorTextArea& area = pContext.area;
    // Kept from before the change, because the undo entry is made only afterwards and must be
    // given the old state.
    const QString before = area.RTFData();
    const QString beforeText = area.Text();
    {
        const IgnoreScope ignore(pContext.state);
        // Both commands begin with this conversion. Clearing stops there and restarts the numbers,
        // while tagging parses the converted text and takes its last number from the parser.
        area.SetRTFData(Globals::ZOVConvertTranslationTags(before, true));
        if (clear) {
            LastTranslationID = 0;
        } else {
            const TranslationTagParser parser(area.RTFData(), pContext.state.BaseFont, pContext.state.BaseSize,
                taggerInputs ? taggerInputs() : TranslationTagInputs());
            area.SetRTFData(parser.TaggedData());
            LastTranslationID = parser.lastTranslationID;
        }
    }
    // The page's text was replaced: like any edit it can be undone and must be saved.
    if (area.Text() != beforeText) {
        pHistory.FieldModified(clear ? QStringLiteral("Clear All Tags") : QStringLiteral("Auto-Generate Tags"), before);
        pContext.SetDirty(true);
    }
    // Setting the RTF replaced the looks as well, so tags, sections and links are parsed anew even
    // when the text came out the same.
    ParseFieldForTranslationTags();
    pSections.ParseFieldForZOVTags(false);
    pLinks.ParseFieldForLinks(0);
}

// NextTranslationNumber gives the number to use next, so one less is the last in the text. With
// LastTranslationID at 7 and a next number of 5, the larger of 7 and 4 keeps 7.
void EditorTranslationTags::ParseFieldForTranslationIDs()
{
    // Never lowered: a number once given out in this editor is not given again.
    LastTranslationID = std::max(LastTranslationID, PageMarkup::NextTranslationNumber(pContext.area.Text()) - 1);
    ParseFieldForTranslationTags();
}

void EditorTranslationTags::ParseFieldForTranslationTags()
{
    EditorTextArea& area = pContext.area;
    const QString text = area.Text();
    const QString& open = PageMarkup::kTranslationStart;
    int m = Text::InStr(text, open);
    if (m == 0)
        return;
    const QString colourText
        = tagColorText ? tagColorText() : Preferences::StringValue(PreferenceKeys::kTranslationTagColor, QString());
    const Color colour = PageMarkup::TranslationTagColor(colourText);
    const IgnoreScope ignore(pContext.state);
    // Locals are destroyed in reverse order, so the batch ends, and the area lays out its changes,
    // while the IgnoreScope still holds.
    const ChangeBatch batch(area);
    const int selStart = area.SelStart();
    const int selLength = area.SelLength();
    const int length = int(text.size());
    while (m >= 1 && m < length) {
        const int w = Text::InStr(m, text, PageMarkup::kTagEnd);
        if (w == 0)
            break;
        // Only colours change in this loop, so positions found in the copied text stay valid
        // throughout.
        area.Select(m - 1, w - m + 2);
        area.SetSelTextColor(colour);
        // An opening tag with no closing tag after it ends the colouring.
        const int k = Text::InStr(w, text, PageMarkup::kTranslationCloseStart);
        if (k == 0)
            break;
        int c = Text::InStr(k, text, PageMarkup::kTagEnd);
        if (c != 0) {
            area.Select(k - 1, c - k + 2);
            area.SetSelTextColor(colour);
        } else {
            // A closing tag without an end is not coloured; the search for the next opening tag
            // goes on just past its start.
            c = k + 1;
        }
        m = Text::InStr(c, text, open);
    }
    // Colouring works through the selection, so the user's own is put back at the end.
    area.Select(selStart, selLength);
}

void EditorTranslationTags::TakeLookBesideTag(EditorContext& context)
{
    EditorTextArea& area = context.area;
    if (area.SelLength() != 0) {
        // Text typed over a selection takes the look of its last character, which a selection
        // made backwards from right after a tag would not give.
        if (area.SelAnchor() != area.SelStart()) {
            const IgnoreScope ignore(context.state);
            // The same range selected with a positive length puts the anchor at its start.
            area.Select(area.SelStart(), area.SelLength());
        }
        return;
    }
    const int caret = area.SelStart();
    const QString text = area.Text();
    // Offsets outside the text and line ends do not count as text, so a look is never taken from
    // another paragraph.
    const auto isText = [&text](int offset) {
        return offset >= 0 && offset < text.size() && text.at(offset) != u'\r' && text.at(offset) != u'\n';
    };
    // Text to come takes the look of the character before it, or at a paragraph's start of the
    // one after it: most keys are typed where neither is a tag's "]" or "[".
    const bool afterBracket = caret > 0 && text.at(caret - 1) == u']';
    const bool beforeBracket = !isText(caret - 1) && caret < text.size() && text.at(caret) == u'[';
    if (!afterBracket && !beforeBracket)
        return;
    // Translation tags and picture tags, as 0-based start and length.
    QList<std::pair<int, int>> tags;
    for (const PageMarkup::TranslationTag& tag : PageMarkup::FindTranslationTags(text))
        tags.append({ tag.start - 1, tag.length });
    // The length runs to the end of the closing tag: openStart 5, closeStart 20 and a closing tag
    // of 4 give start 4 and length 19, ending at 23.
    for (const PageMarkup::TagPair& pair :
        PageMarkup::PairTags(text, PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose))
        tags.append({ pair.openStart - 1, pair.closeStart - pair.openStart + int(PageMarkup::kImageLinkClose.size()) });
    const auto endingAt = [&tags](int offset) {
        return std::find_if(tags.begin(), tags.end(),
            [offset](const std::pair<int, int>& tag) { return tag.first + tag.second == offset; });
    };
    const auto startingAt = [&tags](int offset) {
        return std::find_if(
            tags.begin(), tags.end(), [offset](const std::pair<int, int>& tag) { return tag.first == offset; });
    };
    // The bracket belongs to neither kind of tag, so the typing style stays as it is.
    if ((afterBracket ? endingAt(caret) : startingAt(caret)) == tags.end())
        return;
    // As if the tags were not there: the character before them, else the one after them.
    int left = caret;
    // Tags can stand directly side by side. With tags from 10 to 15 and 15 to 22 and the caret at
    // 22, left goes to 15, then 10, and the character at 9 is tried.
    for (auto tag = endingAt(left); tag != tags.end(); tag = endingAt(left))
        left = tag->first;
    int right = caret;
    for (auto tag = startingAt(right); tag != tags.end(); tag = startingAt(right))
        right = tag->first + tag->second;
    int source = -1;
    if (isText(left - 1))
        source = left - 1;
    else if (isText(right))
        source = right;

    const IgnoreScope ignore(context.state);
    // There is nothing but tags around the caret in this paragraph, so no look can be copied and
    // the typing style is made plain.
    if (source < 0) {
        area.Select(caret, 0);
        PlainStyle::MakeTextSelectionPlain(area, context.state);
        return;
    }
    // SelStyle gives the look of a selected character, so the source is selected for a moment. The
    // caret must be back before the setters run, so that they change the typing style and not that
    // character.
    area.Select(source, 1);
    const StyledTextFormat::CharStyle look = area.SelStyle();
    area.Select(caret, 0);
    area.SetSelFont(look.font);
    // The look holds half points and the area takes points, so 24 becomes 12.
    area.SetSelSize(look.halfPoints / 2);
    area.SetSelBold(look.bold);
    area.SetSelItalic(look.italic);
    area.SetSelUnderline(look.underline);
    area.SetSelTextColor(look.color);
}
