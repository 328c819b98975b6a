/*
 * Keeps the list of raw-HTML sections in EditorState and answers from it whether a position lies
 * in one. The list is rebuilt from the text while the page is dirty; on a clean page the stored
 * list is used, so it must have been built once with force. The save check does not use the list
 * but scans the text itself. Styles inside a section are written as HTML elements instead of page
 * tags.
 */
#include "windows/editor/RawHTMLSections.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "windows/editor/PlainStyle.h"

namespace {

} // namespace

void RawHTMLSections::ParseFieldForZOVTags(bool force)
{
    EditorState& state = pContext.state;
    if (!state.pIsDirty && !force)
        return;
    state.ZOVSections.clear();
    const QString text = pContext.area.Text();
    int u = Text::InStr(text, PageMarkup::kZOVHTMLOpen);
    while (u > 0) {
        const int w = Text::InStr(u, text, PageMarkup::kZOVHTMLClose);
        // An opener without a closing tag ends the scan and gets no entry, so text behind it
        // counts as outside.
        if (w == 0)
            break;
        state.ZOVSections.append(ZOVSection { u, w - u });
        u = Text::InStr(w, text, PageMarkup::kZOVHTMLOpen);
    }
}

void RawHTMLSections::CheckWithinZOVHTMLSection(int position)
{
    EditorState& state = pContext.state;
    if (state.pIsDirty)
        ParseFieldForZOVTags(false);
    state.isCustomHTML = false;
    for (const ZOVSection& section : state.ZOVSections) {
        // Example: <ZOVHTML>abc</ZOVHTML> at the start of the text gives start 1, length 12, so
        // positions 1 to 13 count as inside and 0, before the opening tag, does not.
        if (section.start <= position && position <= section.start + section.length) {
            state.isCustomHTML = true;
            return;
        }
    }
}

bool RawHTMLSections::PreprocessZOVHTML(EditorTextArea& area)
{
    IgnoreScope ignore(pContext.state);
    const int selStart = area.SelStart();
    const int selLength = area.SelLength();
    // Read once for all rounds, so setting the plain look must leave the characters in place or
    // later offsets would be wrong.
    const QString text = area.Text();
    int f = Text::InStr(text, PageMarkup::kZOVHTMLOpen);
    while (f >= 1) {
        const int l = Text::InStr(f, text, PageMarkup::kZOVHTMLClose);
        const int o = Text::InStr(f + 1, text, PageMarkup::kZOVHTMLOpen);
        // A second opener before the closing tag means nesting. Sections handled in earlier rounds
        // keep their plain look when this returns false.
        if (l == 0 || (o > 0 && o < l)) {
            area.Select(f - 1, 0);
            pContext.prompts.myAlert(QString::fromLatin1(kSaveAlert), true);
            return false;
        }
        area.Select(f - 1, l + int(PageMarkup::kZOVHTMLClose.size()) - f);
        PlainStyle::SetSelectionAsPlainText(area, pContext.state, true);
        f = Text::InStr(l + int(PageMarkup::kZOVHTMLClose.size()), text, PageMarkup::kZOVHTMLOpen);
    }
    area.Select(selStart, selLength);
    return true;
}

void RawHTMLSections::ApplyStyleToHTMLBlock(const QString& styleName, const QString& elementName)
{
    EditorTextArea& area = pContext.area;
    IgnoreScope ignore(pContext.state);
    const QString selected = area.SelText();
    if (!Text::Equals(styleName, QStringLiteral("Default style"))) {
        area.SetSelText(QStringLiteral("<") + elementName + QStringLiteral(" class=\"") + styleName
            + QStringLiteral("\">") + selected + QStringLiteral("</") + elementName + QStringLiteral(">"));
        return;
    }
    // Offsets into the selected text; both tags must lie wholly inside it.
    const int g = int(selected.indexOf(u'<'));
    if (g < 0)
        return;
    const int h = int(selected.indexOf(u'>', g)) + 1;
    if (h == 0)
        return;
    const int i = int(selected.indexOf(u'<', h));
    if (i < 0)
        return;
    const int j = int(selected.indexOf(u'>', i));
    if (j < 0)
        return;
    const int start = area.SelStart();
    if (start > 0 && area.Text().at(start - 1) == u'<')
        return; // the first tag began before the selection
    area.SetSelText(selected.left(g) + selected.mid(h, i - h) + selected.mid(j + 1));
}
