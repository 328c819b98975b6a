/*
 * Puts together and writes a site's home page and contents page, or the contents page alone for a
 * preview. SaveHTMLIndex first builds the contents head and text, then takes the home page text
 * from SaveHTMLGetIndexText, and depending on the book either splices the contents into the home
 * page or writes them as a page of their own. The splicing works on plain text by searching for
 * tags, with positions that count from 1 and 0 meaning not found. The isContents flag of the
 * shared run state is on only while the contents head and text are made.
 */
#include "export/HomePage.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsStyles.h"
#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/PageHead.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace HomePage {

namespace {

using ContentsList::kEOL;

constexpr QChar kCR = u'\r';

// text with insert put in front of the character that precedes the first mark (at the very
// start when the mark opens the text); unchanged without the mark.
QString InsertBeforeCharBefore(const QString& text, const QString& mark, const QString& insert)
{
    const int at = Text::InStr(text, mark);
    if (at == 0)
        return text;
    // For "ab</body>" the mark is at 3, so the insert goes in at 2 and gives "a", the insert,
    // "b</body>". That character is normally a line end, which thus stays directly in front of the
    // tag.
    return StringUtils::ReplaceRange(text, qMax(at - 1, 1), 0, insert);
}

QString RemoveFirst(const QString& text, const QString& find) { return Text::ReplaceFirst(text, find, QString()); }

// Encodes the text as the book's pages are encoded and logs a failed write, so callers only pass
// the result on.
bool WritePage(const ContentsRun& in, const QString& path, const QString& text, const BookSettings& book)
{
    if (!path.isEmpty() && SafeFiles::AtomicWrite(path, HTMLUtils::PageBytes(text, book), SafeFiles::Sync::Deferred))
        return true;
    in.run.HTMLErrorLogStr.append(QStringLiteral("Could not write the file ") + QDir::toNativeSeparators(path)
        + QStringLiteral(": ") + SafeFiles::LastWriteError());
    return false;
}

MetaDataInfo ContentsMeta(const ContentsRun& in, const BookSettings& book)
{
    MetaDataInfo meta;
    // In an Apple bundle the title field carries the home page's file name with its suffix, in
    // other builds the book's title.
    if (Text::Equals(book.Target(), kAppleTarget) && book.isAppleBundle)
        meta.AppleTitle = HTMLUtils::BookIndexFileName(&book) + in.run.HTMLSuffix;
    else
        meta.AppleTitle = book.Title();
    const QString icon = book.AppleIcon();
    if (!icon.isEmpty() && !QFileInfo(icon).isDir())
        meta.AppleIcon = icon;
    return meta;
}

// The link is relative, so the box only works on a page in the same folder as the home page. The
// link text is encoded because it comes from the book's settings.
QString AppleNavBox(const ContentsRun& in, const BookSettings& book)
{
    const QString home = book.AppleNavHomeLinkText.isEmpty() ? QStringLiteral("Home") : book.AppleNavHomeLinkText;
    return QStringLiteral("<div id=\"navbox\"><div id=\"navleftbox\"><a href=\"") + HTMLUtils::BookIndexFileName(&book)
        + in.run.HTMLSuffix + QStringLiteral("\" style=\"text-decoration:none; font-size: 8pt; color: #666;\">")
        + QStringLiteral("<span class=\"navlink\">") + Globals::EncodeForHTML(home)
        + QStringLiteral("</span></a></div></div>") + kEOL;
}

} // namespace

QString ReservedNameAlert(const BookSettings& book)
{
    // Pages a build writes beside the home page, and style sheets a case-blind copy could mistake for it.
    static const QStringList reserved
        = { QStringLiteral("toc"), QStringLiteral("navindex"), QStringLiteral("tocstyles"), QStringLiteral("styles") };
    // The name is compared whole and without its suffix: "TOC" is refused, "toc2" is free.
    const QString stem = HTMLUtils::BookIndexFileName(&book);
    if (!reserved.contains(stem, Qt::CaseInsensitive))
        return {};
    return QStringLiteral("The home page cannot be called \"") + stem
        + QStringLiteral("\": the build writes a file of that name itself. Choose another home page name in the "
                         "book's settings (the names toc, navindex, tocstyles and styles are taken).");
}

// Serves as a search text for SaveHTMLIndex, so each character counts, the empty lines and the
// carriage returns too. A changed line would no longer match and the old opening would stay in the
// page.
QString LegacyPageHeader()
{
    const QString lines[] = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QString(),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<title>Corvintal Help</title>"),
        QStringLiteral("<link href=\"styles.css\" rel=\"stylesheet\" type=\"text/css\">"),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<table>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
    };
    QString text;
    for (const QString& line : lines)
        text += line + kCR;
    return text;
}

// Builds the path only and does not look at the disk, so a result that is not empty does not mean
// the file exists. A root with id 12 gives "12.xml".
QString IndexFile(const ModelContext& context)
{
    if (!context.BookRef || context.SourceFolder.isEmpty())
        return {};
    return SafeFiles::SafeChildPath(
        context.SourceFolder, Utilities::FormatAsInteger(context.BookRef->id) + QStringLiteral(".xml"));
}

QString RemoveFirstStyleBlock(const QString& text)
{
    const int open = Text::InStr(text, QStringLiteral("<style>"));
    if (open == 0)
        return text;
    // The search for the end starts at the opening tag, so a stray closing tag earlier in the text
    // is not taken. A block that is never closed leaves the text unchanged.
    const int close = Text::InStr(open, text, QStringLiteral("</style>"));
    if (close == 0)
        return text;
    // The converter puts a line end in front of the block; it goes with it.
    const int start = qMax(open - 1, 1);
    // The 8 is the length of the closing tag. In "x", line end, "<style>a</style>y" the block
    // opens at 3 and closes at 11, so 17 characters from position 2 go and "xy" is left.
    return StringUtils::ReplaceRange(text, start, close + 8 - start, QString());
}

QString SaveHTMLGetIndexText(const BookSettings* book, const IndexPageConverter& convert)
{
    if (book == nullptr || !convert)
        return {};
    QString text = convert(*book);
    if (text.isEmpty())
        return {};
    // A frames site shows its contents in the navigation frame and writes no contents page.
    if (book->IncludeHomeLInks && !book->ContentsOnHomePage && !book->AppleNavLinks && !book->UseFrames) {
        // The tag is searched without its ">", so one with a space before the bracket is found as
        // well. A page without it gets no link.
        const int at = Text::InStr(text, QStringLiteral("</body"));
        if (at > 0) {
            text = StringUtils::ReplaceRange(text, at, 0,
                kEOL + QStringLiteral("<p><a href=\"toc.html\">") + Globals::EncodeForHTML(book->ContentsLinkString)
                    + QStringLiteral("</a></p>"));
        }
    }
    return text;
}

bool SaveHTMLIndex(const ContentsRun& in, const BookSettings* book, const FolderRef* root, bool collapsible,
    const QString& outputFolder, const IndexPageConverter& convert)
{
    if (root == nullptr || book == nullptr || in.Destination(*book).isEmpty())
        return false;
    HTMLUtils::RunState& run = in.run;
    // A frames build gets its home page and contents from FramesSite. A preview of such a book
    // goes on, as it needs the contents page.
    if (book->UseFrames && !run.PreviewMode)
        return true;
    const QString folder = outputFolder.isEmpty() ? in.Destination(*book) : outputFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    if (IndexFile(in.context).isEmpty())
        return false;

    // Either the book's setting or the caller's request gives the collapsible form. ContentsList
    // and ContentsStyles get the request alone, together with the book.
    const bool collapsed = book->CollapsedIndex || collapsible;
    const MetaDataInfo meta = ContentsMeta(in, *book);

    // The head of a contents page links tocstyles.css and has no base-font selector.
    run.isContents = true;
    // The placeholder is taken out of the styles here because they may be put into the head in its
    // place below, and a second one would be left in the page.
    const QString styleText
        = RemoveFirst(ContentsStyles::SaveHTMLContentsStyles(*book, collapsible), PageHead::kStylesPlaceholder);
    QString head = PageHead::HTMLDocHead(run, kContentsTitle, &meta, book, 0, true);
    // A preview writes no tocstyles.css, so its styles go into the head itself; a build just drops
    // the placeholder.
    head = Text::ReplaceFirst(head, PageHead::kStylesPlaceholder, run.PreviewMode ? styleText : QString());
    QString contents = ContentsList::SaveHTMLGetContentsText(in, book, root, collapsible, false);
    run.isContents = false;
    const bool hasContents = !contents.isEmpty();

    QString home;
    if (!run.PreviewMode) {
        home = RemoveFirstStyleBlock(SaveHTMLGetIndexText(book, convert));
        if (hasContents && book->ContentsOnHomePage && collapsed) {
            // The link goes after the first line of the contents, or in front of everything when
            // they have no line end.
            const int eol = contents.indexOf(kEOL);
            const QString link
                = QStringLiteral("<link href=\"tocstyles.css\" rel=\"stylesheet\" type=\"text/css\" />") + kEOL;
            contents.insert(eol < 0 ? 0 : eol + 1, link);
        }
    }

    const QString homeFile = HTMLUtils::HomePageFile(folder, book, run.HTMLSuffix);
    if (homeFile.isEmpty())
        return false;

    if (book->ContentsOnHomePage) {
        // In a preview the home text is empty, so none of the searches in this block find anything
        // and it stays empty.
        home = RemoveFirst(home, LegacyPageHeader());
        home = RemoveFirst(home, QStringLiteral("</body>") + kCR + QStringLiteral("</html>") + kCR);
        if (Text::Contains(home, QStringLiteral("</body>"))) {
            // The collapsible form ends a document of its own; the home page has its own ending.
            QString placed = contents;
            const QString ending = QStringLiteral("</body>") + kEOL + QStringLiteral("</html>");
            if (placed.endsWith(ending))
                placed.chop(ending.size());
            // The contents are placed only if the page has a closing body tag, on a new line
            // before the character that precedes it.
            home = InsertBeforeCharBefore(home, QStringLiteral("</body>"), kEOL + placed);
        }
        if (collapsed) {
            home = InsertBeforeCharBefore(
                home, QStringLiteral("</head>"), CollapsibleContents::SaveCollapsibleHTMLScripts(in, book) + kEOL);
        }
    }

    // Done after the contents and scripts are in, so that the tidied page is the complete one. An
    // empty text is kept empty.
    if (book->ContentsOnHomePage && !home.isEmpty())
        home = HTMLUtils::RetidyPage(run, home, *book);

    // A preview has no home page text: the home page's preview file is the page's own rendering,
    // and an empty one put in its place would count as current.
    if (!run.PreviewMode && !WritePage(in, homeFile, home, *book))
        return false;

    const bool writeTOC = hasContents && !book->ContentsOnHomePage;
    if (writeTOC && !IsCHMTarget(book->Target()) && book->AppleNavLinks) {
        const int body = Text::InStr(head, QStringLiteral("<body>"));
        // The tag has 6 characters, so adding 7 also steps over the one that follows it. With the
        // tag at 1 and a line end at 7, the box goes in at 8, the start of the next line.
        if (body > 0)
            head = StringUtils::ReplaceRange(head, body + 7, 0, AppleNavBox(in, *book));
    }

    // The style sheet is written for contents on the home page as well as for toc.html, since both
    // forms can link it.
    if (hasContents && !run.PreviewMode) {
        if (!ContentsStyles::SaveTOCStyleFile(
                styleText, folder, QString::fromUtf16(ContentsStyles::kTOCStylesFile), *book)) {
            run.HTMLErrorLogStr.append(QStringLiteral("Could not write the contents style sheet in ") + folder + u'.');
            return false;
        }
    }

    if (collapsed) {
        head = InsertBeforeCharBefore(
            head, QStringLiteral("</head>"), CollapsibleContents::SaveCollapsibleHTMLScripts(in, book) + kEOL);
    }

    // In a preview this is the one file written here. Contents on the home page need no further
    // file.
    if (writeTOC)
        return WritePage(
            in, SafeFiles::SafeChildPath(folder, QStringLiteral("toc.html")), head + kEOL + contents, *book);
    return true;
}

} // namespace HomePage
