/*
 * Finds link runs and raw-HTML page references in a page and reports those that lead nowhere.
 * LinkRuns turns the RTF scan's fragments into runs, which ParseFieldForLinks binds to the page's
 * link records by their text. MissingPageReferences searches plain text instead, and CheckZOVLinks
 * adds its results to the same badLinks list. AddTo packs both checks into hooks, with the
 * caller's test for existing pages.
 */
#include "rtf/PageLinkScan.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "rtf/RTFField.h"

namespace PageLinkScan {

namespace {

const QString kSectionOpen = QStringLiteral("<zovhtml>");
const QString kSectionClose = QStringLiteral("</zovhtml>");
const QString kPageHref = QStringLiteral("<a href=\"[");

// The pieces of text between fromStart and end (1-based, end excluded) that hold no paragraph
// end.
void AppendSplitAtParagraphs(QList<Run>& runs, const QString& text, int from, int end)
{
    // With "ab", a carriage return and "cd", from 1 and end 6, the runs are start 1 length 2 and
    // start 4 length 2; the return itself belongs to neither, and consecutive returns give no
    // empty run.
    int start = from;
    while (start < end) {
        int stop = start;
        while (stop < end && text.at(stop - 1) != u'\r')
            ++stop;
        if (stop > start)
            runs.append({ start, stop - start, text.mid(start - 1, stop - start) });
        start = stop + 1;
    }
}

} // namespace

QList<Run> LinkRuns(const QString& rtf, const QString& baseFont, qint32 baseSize)
{
    QList<Run> runs;
    const RTFField scan(rtf, baseFont, baseSize);
    if (scan.LinkCount == 0)
        return runs;
    const QString& text = scan.PlainText();
    const QList<qint32> starts = scan.Styles().Keys();
    // One past the last character, since positions are 1-based; it closes a run that reaches the
    // end of the text.
    const int textEnd = int(text.size()) + 1;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        if (scan.Styles().Value(starts[i]) != QStringLiteral("Link"))
            continue;
        // An escape or a font word splits the scan's fragments; the editor sees one run.
        qsizetype last = i;
        while (last + 1 < starts.size() && scan.Styles().Value(starts[last + 1]) == QStringLiteral("Link"))
            ++last;
        const int start = i == 0 ? 1 : starts[i];
        const int end = last + 1 < starts.size() ? starts[last + 1] : textEnd;
        AppendSplitAtParagraphs(runs, text, start, qMin(end, textEnd));
        // The loop's increment then moves to the first fragment after the merged run.
        i = last;
    }
    return runs;
}

void ParseFieldForLinks(PageData& page, const PageExists& pageExists)
{
    page.LinkDetectArr.clear();
    if (!page.PageLinks)
        return;
    LinkDict& links = *page.PageLinks;
    for (const Run& run : LinkRuns(page.rtf, page.BaseFont, page.BaseSize)) {
        LinkRef* entry = links.Find(run.text);
        if (entry == nullptr) {
            page.badLinks.append(Globals::Enquote(run.text));
            continue;
        }
        // Work on a copy: Remove below takes the record out of the dictionary, while LinkDetectArr
        // still needs its data.
        LinkRef link = *entry;
        link.TextStart = run.start;
        link.TextLen = run.length;
        link.LinkText = run.text;
        // Only links inside this book can be tested against its pages; web, AHV and external book
        // links stay bound unchecked.
        const bool pageLink = link.WebURL.isEmpty() && !link.isAHVLink && link.ExternalBook.isEmpty();
        if (pageLink && pageExists && !pageExists(Utilities::IntegerVal(link.LinkID))) {
            page.badLinks.append(Globals::Enquote(run.text));
            // A later run with the same text finds no record any more and is reported by the
            // branch above, without an entry in LinkDetectArr.
            links.Remove(run.text);
        } else {
            *entry = link;
        }
        page.LinkDetectArr.append(link);
    }
}

QList<MissingPage> MissingPageReferences(const QString& text, const PageExists& pageExists)
{
    QList<MissingPage> missing;
    if (!pageExists || !Text::Contains(text, kSectionOpen) || !Text::Contains(text, kPageHref))
        return missing;
    int section = Text::InStr(text, kSectionOpen);
    while (section != 0 && section <= text.size()) {
        const int close = Text::InStr(section + 1, text, kSectionClose);
        // A section that is never closed ends the search, so its references are not reported.
        if (close == 0)
            break;
        for (int href = Text::InStr(section + 1, text, kPageHref); href != 0 && href < close;
             href = Text::InStr(href + 1, text, kPageHref)) {
            // The prefix is 10 characters long: a match at 20 puts the id at 30, and a bracket at
            // 32 makes it "[" plus two characters.
            const int idStart = href + int(kPageHref.size());
            const int bracket = Text::InStr(idStart, text, QStringLiteral("]"));
            // A reference whose bracket is missing or lies past the section names nothing.
            if (bracket == 0 || bracket > close)
                continue;
            const QString idText = Text::Mid(text, idStart, bracket - idStart);
            // An empty id or one like "x12" becomes 0 and is reported as missing without asking
            // pageExists.
            const qint32 id = idText.isEmpty() || !idText.at(0).isDigit() ? 0 : Utilities::IntegerVal(idText);
            if (id <= 0 || !pageExists(id))
                missing.append({ idStart, bracket - idStart, idText });
        }
        section = Text::InStr(close + int(kSectionClose.size()), text, kSectionOpen);
    }
    return missing;
}

void CheckZOVLinks(PageData& page, const PageExists& pageExists)
{
    for (const MissingPage& reference : MissingPageReferences(page.plainText, pageExists))
        page.badLinks.append(QStringLiteral("Missing page: ") + reference.idText);
}

void AddTo(PageEditorHooks& hooks, PageExists pageExists)
{
    // The empty font and zero size affect only the style descriptions, not the plain text.
    hooks.rtfToPlainText = [](const QString& rtf) { return RTFField(rtf, QString(), 0).PlainText(); };
    hooks.parseFieldForLinks = [pageExists](PageData& page) { ParseFieldForLinks(page, pageExists); };
    hooks.checkZOVLinks = [pageExists](PageData& page) { CheckZOVLinks(page, pageExists); };
}

} // namespace PageLinkScan
