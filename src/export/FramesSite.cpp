/*
 * Writes the frames form of a site: a frameset page that shows a navigation page beside the first
 * content page, along with the contents style sheet and a copy of the book's icon. SaveFrameFiles
 * drives the work in order: the html folder, the icon, the frameset, the navigation page, the
 * style sheet and last the home page text. The text builders and the caller share the run state,
 * whose isContents flag is raised while the navigation page is put together. Some failures end the
 * work at once, others are logged and only turn the result to false.
 */
#include "export/FramesSite.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsStyles.h"
#include "export/ExportFolders.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "html/PageHead.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace FramesSite {

namespace {

using ContentsList::kEOL;

const QString kHTMLFolderMessage
    = QStringLiteral("There was a problem creating the \"html\" folder for your frame site.");
const QString kNavTableTag = QStringLiteral("<table width=\"98%\">");

QString FrameNumber(qint32 value) { return Utilities::FormatAsInteger(value); }

// The book's icon as the frameset names it: a file, not a folder.
QString IconFile(const BookSettings& book)
{
    // A path with nothing on disk passes here, since only folders are refused; SaveFrameFiles
    // tests for a real file before it copies.
    const QString icon = book.AppleIcon();
    return !icon.isEmpty() && !QFileInfo(icon).isDir() ? icon : QString();
}

bool SameFolder(const QString& a, const QString& b)
{
    // Canonical paths see through links and relative parts. The path is empty for a folder that
    // does not exist, so two missing folders do not count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The "html" folder, made when missing; empty after telling the user when it cannot be had.
QString HTMLFolder(const QString& outputFolder, UserPrompts& prompts)
{
    const QString folder = SafeFiles::SafeChildPath(outputFolder, QStringLiteral("html"));
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        Globals::CreatePublicFolder(folder);
    // The disk is asked again after the creation call, so a failed creation and a refused path
    // (empty) both end in the alert.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts.myAlert(kHTMLFolderMessage, true);
        return {};
    }
    return folder;
}

// The navigation frame's own top spacer in place of the content frame's, right after the
// opening of the head's layout table.
QString PlaceNavPadding(QString head, const BookSettings& book)
{
    const int table = head.indexOf(kNavTableTag);
    if (table < 0)
        return head;
    // The position just past the table tag, where a spacer row would start. A head without that
    // exact tag is returned unchanged.
    const int after = table + kNavTableTag.size();
    if (book.ContentFrameTopPadding > 0) {
        // The row has to match the one in the head character for character, or it stays. With a
        // content padding of 10 and a navigation padding of 4, the row of height "10" goes and one
        // of height "4" takes its place; with a navigation padding of 0 none is added.
        const QString contentRow = QStringLiteral("<tr><td height=")
            + Globals::Enquote(FrameNumber(book.ContentFrameTopPadding)) + QStringLiteral(">&nbsp;</td></tr>");
        if (head.mid(after, contentRow.size()) == contentRow)
            head.remove(after, contentRow.size());
    }
    if (book.NavFrameTopPadding > 0) {
        head.insert(after,
            QStringLiteral("<tr><td height=") + Globals::Enquote(FrameNumber(book.NavFrameTopPadding))
                + QStringLiteral(">&nbsp;</td></tr>"));
    }
    return head;
}

// Reports a failed write in the run's error log, so callers only have to pass on the result.
bool Write(const ContentsRun& in, const QString& path, const QByteArray& bytes)
{
    if (!path.isEmpty() && SafeFiles::AtomicWrite(path, bytes, SafeFiles::Sync::Deferred))
        return true;
    in.run.HTMLErrorLogStr.append(QStringLiteral("Could not write the file ") + QDir::toNativeSeparators(path)
        + QStringLiteral(": ") + SafeFiles::LastWriteError());
    return false;
}

} // namespace

QString FramesetText(const BookSettings& book, const QString& suffix)
{
    const QString width = FrameNumber(book.FrameFixedWidthPixels);
    // The navigation frame is listed first below, so it is on the left either way. A width of 200
    // gives "200,*" for pane 0, which fixes the navigation frame, and "*,200" otherwise, which
    // fixes the content frame.
    const QString cols = book.FrameFixedWidthPane == 0 ? width + QStringLiteral(",*") : QStringLiteral("*,") + width;
    const QString title = book.Title();
    const QString icon = IconFile(book);

    QStringList lines = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""),
        QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        // Names the encoding PageBytes writes the page in.
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=")
            + HTMLUtils::OutputCharset(book) + QStringLiteral("\">"),
        // Attribute values stay well formed whatever the title holds.
        QStringLiteral("<meta name=\"AppleTitle\" content=") + Globals::Enquote(Globals::EncodeForHTML(title)) + u'>',
    };
    if (!icon.isEmpty()) {
        // Only the file name is given, because SaveFrameFiles puts the icon beside the frameset
        // page.
        lines.append(QStringLiteral("<meta name=\"AppleIcon\" content=")
            + Globals::Enquote(Globals::EncodeForHTML(QFileInfo(icon).fileName())) + u'>');
    }
    // The two frame sources are relative to the output folder and must keep the names
    // SaveFrameFiles writes, suffix included. The second frame's name must stay equal to
    // kContentFrame, or the contents links would miss it.
    lines << QStringLiteral("<title>") + Globals::EncodeForHTML(title) + QStringLiteral("</title>")
          << QStringLiteral("</head>")
          << QStringLiteral("<frameset cols=") + Globals::Enquote(cols) + QStringLiteral(" border=\"0\">")
          << QStringLiteral("<frame src=\"html/navindex") + suffix
            + QStringLiteral("\" name=\"navframe\" frameborder=\"0\" marginheight=\"4\" marginwidth=\"10\">")
          << QStringLiteral("<frame src=\"html/index") + suffix
            + QStringLiteral("\" name=\"contentframe\" frameborder=\"0\" marginwidth=\"4\" marginheight=\"0\">")
          << QStringLiteral("<noframes>") << QStringLiteral("<body>")
          << QStringLiteral("Viewing this page requires a browser capable of displaying frames.</body>")
          << QStringLiteral("</noframes>") << QStringLiteral("</frameset>") << QStringLiteral("</html>");
    return lines.join(kEOL);
}

bool SaveFrameFiles(const ContentsRun& in, const QString& outputFolder, const BookSettings* book,
    const HomePage::IndexPageConverter& convert, UserPrompts& prompts)
{
    const FolderRefPtr root = in.context.BookRef;
    if (book == nullptr || !root)
        return false;
    HTMLUtils::RunState& run = in.run;

    QString htmlFolder = HTMLFolder(outputFolder, prompts);
    if (htmlFolder.isEmpty())
        return false;

    // Collects failures that do not end the work: the icon, the navigation page and the style
    // sheet. The remaining files are still written.
    bool ok = true;
    const QString icon = IconFile(*book);
    // An icon that already lies in the output folder is left alone, as copying would replace the
    // file with itself.
    if (!icon.isEmpty() && !SameFolder(QFileInfo(icon).absolutePath(), outputFolder)) {
        const QString copy = SafeFiles::SafeChildPath(outputFolder, QFileInfo(icon).fileName());
        if (copy.isEmpty() || !QFileInfo(icon).isFile()
            || !ExportFolders::CopyFileReplacing(icon, copy, SafeFiles::Sync::Deferred)) {
            run.HTMLErrorLogStr.append(QStringLiteral("Could not copy the book's icon ") + icon + u'.');
            ok = false;
        }
    }

    // The frameset takes the home page's own file name, which is why the home page text goes to
    // html/index further down.
    const QString frameset = HTMLUtils::HomePageFile(outputFolder, book, run.HTMLSuffix);
    if (!Write(in, frameset, HTMLUtils::PageBytes(FramesetText(*book, run.HTMLSuffix), *book)))
        return false;

    QString styleText;
    const QString indexFile = HomePage::IndexFile(in.context);
    // Without a readable index page there is no navigation page, and the style text stays empty
    // for the style sheet step below.
    if (!indexFile.isEmpty() && PageFiles::GetXMLDocForFile(indexFile)) {
        styleText = book->CollapsedIndex ? CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false)
                                         : BookStyleSheet::GetStylesFileStr(run, true, book);
        // The head and the contents text must both be made while this is set. It is cleared before
        // the write, so that a failed write cannot leave it on for later pages.
        run.isContents = true;
        MetaDataInfo meta;
        QString head = PageHead::HTMLDocHead(run, root->DisplayName(in.context), &meta, book, root->id, false);
        if (book->CollapsedIndex) {
            // The scripts go inside the head, in front of its closing tag; a head without that tag
            // gets none.
            const int at = head.indexOf(QStringLiteral("</head>"));
            if (at >= 0)
                head.insert(at, kEOL + CollapsibleContents::SaveCollapsibleHTMLScripts(in, book) + kEOL);
        }
        head = PlaceNavPadding(head, *book);
        const QString contents = ContentsList::SaveHTMLGetContentsText(in, book, root.get(), false, false);
        run.isContents = false;
        // The write stands before "&& ok" so that an earlier failure does not skip it, while that
        // failure is still kept in the result.
        ok = Write(in, SafeFiles::SafeChildPath(htmlFolder, QStringLiteral("navindex") + run.HTMLSuffix),
                 HTMLUtils::PageBytes(head + kEOL + contents, *book))
            && ok;
    }

    if (!ContentsStyles::SaveTOCStyleFile(
            styleText, htmlFolder, QString::fromUtf16(ContentsStyles::kTOCStylesFile), *book)) {
        run.HTMLErrorLogStr.append(QStringLiteral("Could not write the contents style sheet in ") + htmlFolder + u'.');
        ok = false;
    }

    // The folder is looked up again and made anew if it has gone since the first call; if that
    // fails, the user is told and the result is false.
    htmlFolder = HTMLFolder(outputFolder, prompts);
    if (htmlFolder.isEmpty())
        return false;

    // The converter embeds the style sheet in the page's head; that block is taken out before the
    // page is written.
    const QString home = HomePage::RemoveFirstStyleBlock(HomePage::SaveHTMLGetIndexText(book, convert));
    const QString homeFile = SafeFiles::SafeChildPath(htmlFolder, QStringLiteral("index") + run.HTMLSuffix);
    return Write(in, homeFile, HTMLUtils::PageBytes(home, *book)) && ok;
}

} // namespace FramesSite
