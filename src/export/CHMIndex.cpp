#include "export/CHMIndex.h"

#include "export/Windows1252.h"
#include "model/BookSettings.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace CHMIndex {

namespace {

const QString kIndexCrLf = QStringLiteral("\r\n");

bool IsFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

} // namespace

QString DefaultFileText(const QString& title, const QString& body)
{
    return QStringLiteral("<html>") + kIndexCrLf + QStringLiteral("<head>") + kIndexCrLf + QStringLiteral("<title>")
        + title + QStringLiteral("</title>") + kIndexCrLf
        + QStringLiteral("<link href=\"styles.css\"  rel=\"stylesheet\" type=\"text/css\">"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>")
        + kIndexCrLf + QStringLiteral("<body>") + kIndexCrLf + body + QStringLiteral("</body>") + kIndexCrLf
        + QStringLiteral("</html>");
}

bool SaveCHMDefaultFile(const QString& pageFolder, const BookSettings& book, const QString& body)
{
    if (!IsFolder(pageFolder))
        return false;
    const QString file = SafeFiles::SafeChildPath(pageFolder, QString::fromUtf16(kDefaultFile));
    return !file.isEmpty()
        && SafeFiles::AtomicWrite(
            file, DefaultFileText(Globals::EncodeForHTML(book.Title()), body).toUtf8(), SafeFiles::Sync::Deferred);
}

QByteArray IndexFileText()
{
    // Read in the same code page as contents.hhc, and written by the same encoder, so that
    // keywords added here later cannot reach the viewer in another encoding.
    const QString text = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">") + kIndexCrLf
        + QStringLiteral("<HTML>") + kIndexCrLf + QStringLiteral("<HEAD>") + kIndexCrLf
        + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") + kIndexCrLf
        + QStringLiteral("<!-- Sitemap 1.0 -->") + kIndexCrLf + QStringLiteral("</HEAD><BODY>") + kIndexCrLf
        + QStringLiteral("<UL>") + kIndexCrLf + QStringLiteral("</UL>") + kIndexCrLf + QStringLiteral("</BODY></HTML>");
    return Windows1252::WithReferences(text);
}

bool SaveCHMIndexFile(const QString& pageFolder)
{
    if (pageFolder.isEmpty())
        return false;
    const QString outputFolder = QFileInfo(QDir::cleanPath(pageFolder)).absolutePath();
    if (!IsFolder(outputFolder))
        return false;
    const QString file = SafeFiles::SafeChildPath(outputFolder, QString::fromUtf16(kIndexFile));
    return !file.isEmpty() && SafeFiles::AtomicWrite(file, IndexFileText(), SafeFiles::Sync::Deferred);
}

QString CHMDefaultFileText()
{
    return QStringLiteral("Click the \"Contents\" tab in the navigation pane to the left to show a table of contents, "
                          "then choose a chapter heading to see topic headings. Click any chapter or topic heading "
                          "for more information.")
        + u'\n' + QStringLiteral("<p>")
        + QStringLiteral("You can also find listings in the index by clicking the \"Index\" tab, or search for entries "
                         "on the \"Search\" tab.")
        + u'\n';
}

} // namespace CHMIndex
