// The page converter's document assembly: the body it parsed, wrapped into a whole page.

#include "html/StylesToHTML.h"
#include "model/PageMarkup.h"

#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "html/PageHead.h"
#include "html/PageNavigation.h"
#include "model/BookSettings.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"

namespace {

constexpr QChar kPageEOL = u'\n';

} // namespace

// Builds the page in order: head and parsed body, then the additions for a full page, the closing
// tags, the link rewriting and Tidy. With fullPage false the navigation parts are skipped and
// image links are removed. A page marked dontExport is still converted when RTFData holds text.
QString StylesToHTML::HTML(bool fullPage)
{
    if (book == nullptr || !SourceRef)
        return {};

    Init();
    InitParse();
    // A page the book's target leaves out is not written at all.
    if (dontExport && RTFData.isEmpty())
        return {};

    const FolderRef& page = *SourceRef;
    QString text = HTMLDocHead() + CleanHTMLStyle();

    // The cell and table close here, ahead of the child links and "</body>", so those links land
    // below the table and not inside it.
    if (fullPage && book->AppleNavLinks)
        text = AddAppleNavBox(text) + QStringLiteral("</td></tr></table>") + kPageEOL;

    if (fullPage && page.directory && !page.isIndex && book->ChapterSubIndex()) {
        // Without a project window the chapter lists the children it holds, under their stored names.
        static const ModelContext noWindow;
        text += kPageEOL
            + PageNavigation::SavePageLinksHTML(Run(), pCtx.model != nullptr ? *pCtx.model : noWindow, &page);
    }

    text += QStringLiteral("</body>") + kPageEOL + QStringLiteral("</html>");

    // This runs once the body, navigation box and child links are joined, so image links in any of
    // them are handled; the links appended after "</html>" are not.
    if (Text::Contains(text, PageMarkup::kImageLinkOpen))
        text = fullPage ? ConvertImageLinks(text) : RemoveImageLinks(text);

    if (fullPage && Text::Contains(text, QStringLiteral("<a href=\"[")))
        text = ExtractLink(text);

    // The navigation and contents links follow "</html>"; Tidy moves them into the body.
    if (fullPage && book->ShowNextPreviousLinks)
        text += GetPageNavPrintLinks();
    // The index page gets no contents link.
    if (fullPage && book->IncludeHomeLInks && !page.isIndex)
        text += ContentsLinkStr();

    // FinalLineEnds takes the tidied page and also the text from before Tidy, so text must stay
    // intact through the inner call.
    return HTMLUtils::FinalLineEnds(HTMLUtils::ApplyTidy(Run(), text, *book, SourceRef.get()), text);
}

QString StylesToHTML::HTMLDocHead()
{
    if (book == nullptr || !SourceRef)
        return {};
    return PageHead::HTMLDocHead(Run(), pCtx.model, *book, *SourceRef, &pCtx.pageFile);
}

QString StylesToHTML::AddAppleNavBox(const QString& html)
{
    // Unlike its neighbours, this hands the input back, so a caller that replaces its text with
    // the result loses nothing.
    if (book == nullptr || !SourceRef)
        return html;
    return PageNavigation::AddAppleNavBox(Run(), pCtx.model, *book, *SourceRef, html);
}

// The book is passed on unchecked, so a null one reaches PageHead.
QString StylesToHTML::CaptionStyle() { return PageHead::CaptionStyle(book); }

QString StylesToHTML::ContentsLinkStr()
{
    if (book == nullptr || !SourceRef)
        return {};
    return PageNavigation::ContentsLinkStr(Run(), *book, *SourceRef);
}

QString StylesToHTML::GetPageNavPrintLinks()
{
    if (book == nullptr || !SourceRef)
        return {};
    return PageNavigation::GetPageNavPrintLinks(Run(), pCtx.model, *book, *SourceRef);
}

QString StylesToHTML::GetPreviewOrSingleSaveHTMLStyles()
{
    // Only the book is needed here; a missing SourceRef does not matter.
    if (book == nullptr)
        return {};
    return PageHead::GetPreviewOrSingleSaveHTMLStyles(Run(), *book);
}

std::optional<MetaDataInfo> StylesToHTML::PageMetaData(const ModelContext* context, const FolderRef* ref)
{
    return PageHead::PageMetaData(context, ref);
}

QString StylesToHTML::ZOVInsertStyleDefs(const QString& css, const QString& text)
{
    return PageHead::ZOVInsertStyleDefs(css, text);
}
