/*
 * Turns the converted index page into the two forms other code needs: a complete home document
 * with the run's styles in its head, or just the inside of its body. Both entry points run the
 * converter handed to them on the tree's root page and, outside a preview, collect the images from
 * the untouched result before cutting or adding anything. Text positions count from 1, and 0 means
 * not found.
 */
#include "export/IndexPage.h"

#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"

#include <QFileInfo>

namespace IndexPage {

namespace {

const QString kEOL = QStringLiteral("\n");

QString Marker() { return QString::fromUtf16(kSubIndexMarker); }

} // namespace

QString AdaptHomeDocument(const QString& html, const QString& styles)
{
    QString result = html;
    const int marker = Text::InStr(result, Marker());
    // The marker is dropped and a line break goes in front of the last closing body tag, or at the
    // very end without one.
    if (marker > 0) {
        result = StringUtils::ReplaceRange(result, marker, int(Marker().size()), QString());
        const int bodyEnd = Text::InStrRev(result, QStringLiteral("</body>"));
        const QString lineBreak = QStringLiteral("<br />");
        result = bodyEnd > 0 ? StringUtils::ReplaceRange(result, bodyEnd, 0, lineBreak) : result + lineBreak;
    }
    if (!styles.isEmpty()) {
        const int head = Text::InStr(result, QStringLiteral("</head>"));
        if (head > 0) {
            // The block opens with a line end, which HomePage::RemoveFirstStyleBlock removes
            // together with the block.
            const QString block = kEOL + QStringLiteral("<style>") + kEOL + styles + kEOL + QStringLiteral("</style>");
            result = StringUtils::ReplaceRange(result, qMax(head - 1, 1), 0, block);
        }
    }
    return result;
}

QString BodySource(const QString& html)
{
    const int body = Text::InStr(html, QStringLiteral("<body"));
    // Without a body tag the search starts at 1 and the first tag of any kind counts as the
    // opening.
    const int close = Text::InStr(qMax(body, 1), html, QStringLiteral(">"));
    if (close == 0)
        return html;
    const int start = close + 1;
    const int end = Text::InStr(html, QStringLiteral("</body>"));
    if (end == 0)
        return html;
    // For "<body>Hi</body>" the start is 7 and the end 9, which gives "Hi". An empty body gives an
    // empty text.
    QString inner = end > start ? Text::Mid(html, start, end - start) : QString();
    const int marker = Text::InStr(inner, Marker());
    // Here the marker cuts off all that follows it, unlike in AdaptHomeDocument, which keeps the
    // text after it.
    if (marker > 0)
        inner = Text::Left(inner, marker - 1);
    return inner;
}

QString IndexFileToHTML(const IndexPageRun& in, BookSettings& book)
{
    if (in.model == nullptr || !in.model->BookRef || in.run == nullptr || !in.convert)
        return {};
    // The page file is read as it is: a build never rewrites the book's sources.
    const QString html = in.convert(in.model->BookRef, book);
    if (!in.run->PreviewMode && in.images != nullptr)
        ExportImages::GetExportFileImages(html, *in.images);
    // An empty conversion stays empty, because there is no head to take the styles.
    return AdaptHomeDocument(html, BookStyleSheet::GetStylesFileStr(*in.run, true, &book));
}

QString GetIndexPageSource(const IndexPageRun& in, BookSettings& book)
{
    if (in.model == nullptr || !in.model->BookRef || in.run == nullptr || !in.convert)
        return {};
    // The page file must exist on disk here, a test IndexFileToHTML does not make.
    const QString file = in.model->BookRef->SourceFile(*in.model);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    const QString html = in.convert(in.model->BookRef, book);
    if (!in.run->PreviewMode && in.images != nullptr)
        ExportImages::GetExportFileImages(html, *in.images);
    return html.isEmpty() ? QString() : BodySource(html);
}

} // namespace IndexPage
