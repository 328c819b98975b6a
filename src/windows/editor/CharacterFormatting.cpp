/*
 * Carries out changes of looks asked for by the style strip and the menus. Most requests arrive as
 * a key and a value in ApplyTextStyling, which wraps the selection in HTML tags or sets its
 * format, depending on isCustomHTML; the two size steps set the size on the area themselves.
 * Either way the undo step is recorded before the text changes, and the text changes inside an
 * IgnoreScope. After a change the page is marked dirty and the selection tracking brings the strip
 * up to date.
 */
#include "windows/editor/CharacterFormatting.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

namespace {

// Takes the 0-based index of the strip, not the area's 1-based code. Any other index gives a null
// string, which the image step below tests for before it stores a word.
QString AlignWord(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("left");
    case 1:
        return QStringLiteral("center");
    case 2:
        return QStringLiteral("right");
    default:
        return QString();
    }
}

} // namespace

void CharacterFormatting::ApplyTextStyling(const QString& key, const QVariant& value)
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    // isCustomHTML is read only after this check, so the choice between tags and formats goes by
    // what the check leaves in it.
    pSections.CheckWithinZOVHTMLSection(area.SelStart());
    pHistory.FieldModified(QStringLiteral("Text Change"));
    // Lower case lets "TextColor" from the strip meet the "textcolor" tested below.
    const QString k = key.toLower();

    if (state.isCustomHTML) {
        // Font and size have no tag form here, so the request ends with the text and the dirty
        // mark as they were.
        if (k == u"textfont" || k == u"textsize") {
            pContext.Beep();
            // The strip goes back to the looks the text kept.
            pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
            return;
        }
        const QString selected = area.SelText();
        QString replacement;
        if (k == u"textcolor")
            replacement = QStringLiteral("<font color=\"") + Globals::ColorToHexString(Color(value.toUInt()))
                + QStringLiteral("\">") + selected + QStringLiteral("</font>");
        else if (k == u"bold")
            replacement = QStringLiteral("<b>") + selected + QStringLiteral("</b>");
        else if (k == u"italic")
            replacement = QStringLiteral("<i>") + selected + QStringLiteral("</i>");
        else if (k == u"underline")
            replacement = QStringLiteral("<u>") + selected + QStringLiteral("</u>");
        else if (k == u"textalign")
            replacement = QStringLiteral("<div style=\"text-align: ") + AlignWord(value.toInt()) + QStringLiteral("\">")
                + selected + QStringLiteral("</div>");
        // Null means that no key matched, and the selection then stays as it is. A matched key
        // gives at least its tags, even around an empty selection.
        if (!replacement.isNull()) {
            IgnoreScope ignore(state);
            area.SetSelText(replacement);
        }
    } else {
        IgnoreScope ignore(state);
        if (k == u"textfont") {
            area.SetSelFont(value.toString());
        } else if (k == u"textsize") {
            area.SetSelSize(value.toInt());
        } else if (k == u"textcolor") {
            area.SetSelTextColor(Color(value.toUInt()));
        } else if (k == u"bold") {
            area.SetSelBold(value.toBool());
        } else if (k == u"italic") {
            area.SetSelItalic(value.toBool());
        } else if (k == u"underline") {
            area.SetSelUnderline(value.toBool());
        } else if (k == u"textalign") {
            // The area counts alignments from 1, so index 1 (centre) goes in as code 2.
            area.SetSelAlignment(value.toInt() + 1);
            const QString selected = area.SelText();
            // An image tag in the selection has a record of its own, which must follow the
            // paragraph's alignment. The pointer leads into imageDict, so the assignment below
            // changes the page's record itself; an unknown id gives null and changes nothing.
            ImageRef* image = Text::Contains(selected, PageMarkup::kImageLinkOpen)
                ? state.imageDict.Find(ImageRef::TagId(selected))
                : nullptr;
            if (image) {
                // The word comes from the code the area now reports, not from the value asked for:
                // code 3 becomes index 2, "right". A code without a word leaves the record's
                // alignment alone.
                const QString word = AlignWord(area.SelAlignment() - 1);
                if (!word.isEmpty())
                    image->Alignment = word;
            }
        }
    }
    pContext.SetDirty(true);
    // The strip shows the new looks at once, also after a menu command that left the selection.
    pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
}

void CharacterFormatting::StyleCont_FontChanged(const QString& name)
{
    ApplyTextStyling(QStringLiteral("textfont"), name);
}

void CharacterFormatting::StyleCont_SizeChanged(qint32 size) { ApplyTextStyling(QStringLiteral("textsize"), size); }

void CharacterFormatting::StyleCont_ColorChanged(Color color)
{
    ApplyTextStyling(QStringLiteral("TextColor"), color.rgb);
}

void CharacterFormatting::StyleCont_StyleButtonPressed(int index, bool state)
{
    static const char* const keys[] = { "bold", "italic", "underline" };
    // The index picks from keys in the order of the array; one outside 0 to 2 is ignored.
    if (index >= 0 && index <= 2)
        ApplyTextStyling(QString::fromLatin1(keys[index]), state);
}

void CharacterFormatting::StyleCont_AlignChanged(int index) { ApplyTextStyling(QStringLiteral("textalign"), index); }

// Current is the look the selection has now, and its opposite is what gets applied: bold text
// sends false.
bool CharacterFormatting::ToggleFromMenu(const QString& key, bool current)
{
    if (pContext.state.InImage || pContext.state.InStyle) {
        pContext.Beep();
        return true;
    }
    ApplyTextStyling(key, !current);
    return true;
}

bool CharacterFormatting::StyleBold() { return ToggleFromMenu(QStringLiteral("bold"), pContext.area.SelStyle().bold); }

bool CharacterFormatting::StyleItalic()
{
    return ToggleFromMenu(QStringLiteral("italic"), pContext.area.SelStyle().italic);
}

bool CharacterFormatting::StyleUnderline()
{
    return ToggleFromMenu(QStringLiteral("underline"), pContext.area.SelStyle().underline);
}

bool CharacterFormatting::SizeLarger(bool focusOnText)
{
    if (!focusOnText)
        return true;
    // Its own step, so that Undo takes back the size and nothing older with it.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    {
        IgnoreScope ignore(pContext.state);
        // The style counts in half points: 24 is 12 points and becomes 13. An odd count loses its
        // half first, so 25 also becomes 13.
        pContext.area.SetSelSize(pContext.area.SelStyle().halfPoints / 2 + 1);
    }
    // Runs after the scope has closed, when Ignore has its earlier value again.
    pTracking.HandleSelChange();
    pContext.SetDirty(true);
    return true;
}

bool CharacterFormatting::SizeSmaller(bool focusOnText)
{
    // Two points is the smallest size this step sets: 3 goes to 2, while 2 returns before an undo
    // step is recorded.
    const int size = pContext.area.SelStyle().halfPoints / 2;
    if (!focusOnText || size < 3)
        return true;
    pHistory.FieldModified(QStringLiteral("Text Change"));
    {
        IgnoreScope ignore(pContext.state);
        pContext.area.SetSelSize(size - 1);
    }
    pContext.SetDirty(true);
    pTracking.HandleSelChange();
    return true;
}

bool CharacterFormatting::Alignment(int index)
{
    ApplyTextStyling(QStringLiteral("textalign"), index);
    pContext.SetDirty(true);
    return true;
}

StyleDef CharacterFormatting::GetCurrentStyle() const
{
    const auto style = pContext.area.SelStyle();
    // Whole points only: 27 half points give a size of 13.
    StyleDef def(SelectionTracking::FontNameFromSelFontName(style.font), style.halfPoints / 2);
    def.Bold = style.bold;
    def.FontColor = style.color;
    def.Italic = style.italic;
    def.Underline = style.underline;
    return def;
}
