#pragma once

// The body of a CHM build: every chapter and page converted into "html/<id>.htm", the HTML Help
// contents file "contents.hhc" beside the html folder (Windows-1252, CR LF), the images the
// pages use and, at the end, the project file.

#include "export/ExportCounters.h"
#include "export/ExportImages.h"
#include "model/FolderRef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class BookSettings;
class MSLocaleTable;
class Progress;
class UserPrompts;
struct ConvertContext;

namespace CHMContents {
struct CHMPages;
}

// What the contents walk reads and collects besides the book and the tree.
struct CHMRun {
    // The conversion of one page: the run (CHM mode), the project window (tree, source folder,
    // current book) and the omit list the converter appends to. run and model must be set.
    const ConvertContext& ctx;
    // Alerts.
    UserPrompts& ui;
    // Shows how far the walk has come, up to progressTotal.
    Progress& progress;
    // The locale codes of the project file's language line.
    const MSLocaleTable& locales;
    // The full-page conversion; empty: PageRendering::ConvertToHTML with ctx.
    std::function<QString(const FolderRefPtr& page, BookSettings& book, const ConvertContext& ctx)> convert;
    // Set from elsewhere to end the walk after the page being written.
    const std::atomic_bool* cancel = nullptr;
    // The images the written pages refer to, copied after the walk.
    ExportImageDict images;
    // What ExportInfo::FileCount reaches at the end of the walk; SaveCHMContents sets it.
    qint64 progressTotal = 0;
    // How many cores SaveCHMContents converts the pages on (ExportToHTMLParams::jobs).
    int jobs = 1;
    // The pages SaveCHMContents has the page workers render, which SaveCHMFile takes in the
    // walk's order; null: SaveCHMFile converts the page itself.
    CHMContents::CHMPages* pages = nullptr;

    bool Cancelled() const { return cancel != nullptr && cancel->load(); }
};

namespace CHMContents {

inline constexpr char16_t kContentsFile[] = u"contents.hhc";
// What a chapter's page text holds where its list of pages goes.
inline constexpr char16_t kSubIndexPlaceholder[] = u"[**SUBINDEXPLACEHOLDER**]";

// The nine lines in front of the contents list, each ended by CR LF.
QString ContentsHeader();

// A name as the value of a Name parameter: the markup characters as entities, control
// characters as blanks; the rest as it is (ContentsFileBytes takes care of the encoding).
QString ParamValue(const QString& name);

// The entry that opens a chapter's list: the name (its display name, HTML-encoded) and, when its
// page file was written, the Local parameter "HTML/<id>.htm". Begins with CR LF and ends with
// one tab and "<UL>".
QString ChapterEntry(const QString& name, qint32 id, bool hasPage);
// A page's entry: the name (ParamValue of its display name) and "html/<id><suffix>".
QString PageEntry(const QString& name, qint32 id, const QString& suffix);
// One tab and "</UL>", after a chapter's children.
QString ChapterClosing();

// The file's text around its entries: the header and "<UL>" before them, "</ul>" and the
// closing line after.
QString ContentsFileHead();
QString ContentsFileTail();

// The text in Windows-1252 (the charset its meta line names); a character the code page lacks
// becomes a decimal character reference.
QByteArray ContentsFileBytes(const QString& text);

// Converts one chapter or page and writes "<id>.htm" into pageFolder: the finished page with a
// chapter's sub-index placeholder filled (the chapter's page list when the book's
// ChapterSubIndex is on, else nothing), in the book's encoding. Counts captions in info. False,
// counting a failure, when there is no page file, the conversion gives nothing (a failure, or a
// page the CHM target leaves out) or the write fails (logged in the run's error log).
bool SaveCHMFile(CHMRun& in, const QString& pageFolder, const FolderRefPtr& node, ExportInfo& info);

// Appends the contents entries of one level of the tree (the root or a chapter) to contents,
// in the file's encoding (ContentsFileBytes), writing every page file on the way and appending
// the name of each file written to files. A page gets an entry only when its file was written
// and it is not marked dontIndex; a chapter always gets one, but names its page only when that
// was written.
void SaveCHMContentsChapters(CHMRun& in, const FolderRefPtr& node, QStringList& files, const QString& pageFolder,
    ExportInfo& info, QByteArray& contents);

// The whole walk from the project window's tree root, then contents.hhc, the images and the
// project file, which lists the page files and the default page index.htm. hasCaption tells whether some page uses the
// caption class. False, without a message, when the tree root, its page file or the source folder is missing, the walk
// was cancelled or contents.hhc cannot be written; false after an alert when the project file cannot be written. files,
// when given, receives the page files written.
bool SaveCHMContents(
    CHMRun& in, const QString& pageFolder, BookSettings& book, bool& hasCaption, QStringList* files = nullptr);

// Copies into outputFolder the images of more, and those the run's converter has registered
// since the walk, that the walk's list does not hold yet, and adds them to it: the default page
// is written after the walk. The number of images not put in place, as CopyExportImageFiles.
qint32 CopyFurtherImages(
    CHMRun& in, const BookSettings& book, const QString& outputFolder, const ExportImageDict& more);

} // namespace CHMContents
