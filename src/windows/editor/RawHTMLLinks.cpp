/*
 * Writes links as HTML anchor elements inside raw-HTML sections and marks references to pages that
 * do not exist. LinkWithinZOVHTMLSection asks pSections whether the selection lies in a section,
 * finds an element around it to replace, and builds the new element from an address or a page id.
 * CheckZOVLinks scans the whole text, fills the shared badLinks list and gives the area a function
 * that finds the marks paragraph by paragraph. Positions from Text::InStr count from 1, the area's
 * offsets from 0.
 */
#include "windows/editor/RawHTMLLinks.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "rtf/PageLinkScan.h"
#include "windows/editor/RawHTMLSections.h"

#include <QSet>

namespace {

// An address goes into a double-quoted attribute.
QString AttributeText(const QString& text)
{
    QString escaped = text;
    // Ampersands go first. In the other order a quote would become &quot; and then &amp;quot;.
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'"', QStringLiteral("&quot;"));
    return escaped;
}

bool HasControlCharacters(const QString& text)
{
    // The control category includes tabs and line breaks, so neither can end up inside the
    // attribute.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

bool RawHTMLLinks::LinkWithinZOVHTMLSection(
    const QString& pageReference, const QString& address, const QString& newWindow)
{
    EditorTextArea& area = pContext.area;
    const int s = area.SelStart();
    const int n = area.SelLength();
    pSections.CheckWithinZOVHTMLSection(s);
    if (!pContext.state.isCustomHTML)
        return false;
    if (pageReference.isEmpty() && address.isEmpty())
        return true;
    // Trimmed before the control check, so a line break at the end of a pasted address is no
    // reason to refuse it.
    const QString url = address.trimmed();
    if (HasControlCharacters(url) || HasControlCharacters(pageReference)) {
        pContext.Beep();
        return true;
    }

    const QString text = area.Text();
    const QString opener = QStringLiteral("<a href=");
    QString linkText;
    bool replaced = false;
    // Example: in <a href="x">Home</a> with "Home" selected, s is 12 and n is 4. The loop finds a
    // = 1, l = 17 and g = 12, takes 4 characters as link text and selects offset 0, length 20, the
    // whole element. With an empty selection the loop is skipped.
    for (int a = Text::InStr(text, opener); a != 0 && n > 0;) {
        // The element's "<" lies before the selection start.
        if (a > s) {
            a = Text::InStr(a + 1, text, opener);
            continue;
        }
        const int l = Text::InStr(a, text, QStringLiteral("</a>"));
        if (l == 0) {
            pContext.Beep();
            return true;
        }
        // This element closes before the selection ends, so it does not enclose it; the search
        // goes on behind its closing tag.
        if (l < s + n) {
            a = Text::InStr(l, text, opener);
            continue;
        }
        const int g = Text::InStr(a, text, QStringLiteral(">"));
        if (g == 0) {
            pContext.Beep();
            return true;
        }
        linkText = Text::Mid(text, g + 1, l - g - 1);
        const IgnoreScope ignore(pContext.state);
        area.Select(a - 1, l + 4 - a);
        replaced = true;
        break;
    }
    if (!replaced && n > 0)
        linkText = area.SelText();
    // Reached with an empty selection or an element without text; a link needs text to show.
    if (linkText.isEmpty()) {
        pContext.Beep();
        return true;
    }

    QString element = QStringLiteral("<a href=\"");
    if (!url.isEmpty()) {
        element += AttributeText(url);
        // The added piece closes the href quote and leaves the target quote open; the quote in the
        // common ending closes it.
        if (newWindow == QStringLiteral("1"))
            element += QStringLiteral("\" target=\"_blank");
    } else {
        // "12#top" becomes [12]#top, while "12" and "12#" both become [12]. An address, when
        // given, wins over the page reference.
        const qsizetype hash = pageReference.indexOf(u'#');
        const QString id = hash < 0 ? pageReference : pageReference.left(hash);
        const QString anchor = hash < 0 ? QString() : pageReference.mid(hash + 1);
        element += u'[' + AttributeText(id) + u']';
        if (!anchor.isEmpty())
            element += u'#' + AttributeText(anchor);
    }
    element += QStringLiteral("\">") + linkText + QStringLiteral("</a>");
    {
        const IgnoreScope ignore(pContext.state);
        area.SetSelText(element);
    }
    // Set by hand, since ef_TextChange does nothing under Ignore.
    pContext.SetDirty(true);
    return true;
}

void RawHTMLLinks::CheckZOVLinks(const std::function<bool(qint32 pageId)>& pageExists)
{
    const auto missing = PageLinkScan::MissingPageReferences(pContext.area.Text(), pageExists);
    QSet<QString> ids;
    for (const auto& reference : missing) {
        pContext.state.badLinks.append(QStringLiteral("Missing page: ") + reference.idText);
        ids.insert(reference.idText);
    }
    // The mark is drawn over the id, never given to it, so a save writes the section as it was.
    pContext.area.SetMarkFinder(EditorTextArea::MarkSource::MissingPages, [ids](const QString& paragraph) {
        QList<EditorTextArea::Mark> marks;
        if (ids.isEmpty())
            return marks;
        // A section may span paragraphs, so the paragraph's references to those ids are marked.
        const QString href = QStringLiteral("<a href=\"[");
        for (int at = Text::InStr(paragraph, href); at != 0; at = Text::InStr(at + 1, paragraph, href)) {
            // Example: href has 10 characters, so a reference at 1 has its id at 11. With the id
            // "12" the bracket is at 13, and the mark covers offset 10, length 2.
            const int idStart = at + int(href.size());
            const int bracket = Text::InStr(idStart, paragraph, QStringLiteral("]"));
            if (bracket != 0 && ids.contains(Text::Mid(paragraph, idStart, bracket - idStart)))
                marks.append({ idStart - 1, bracket - idStart, Globals::MissingColor, false });
        }
        return marks;
    });
    if (missing.isEmpty())
        return;
    const IgnoreScope ignore(pContext.state);
    pContext.area.Select(0, 0);
}
