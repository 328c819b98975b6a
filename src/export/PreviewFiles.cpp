/*
 * Decides whether a page's file in the book's preview folder can still be shown, and has it
 * rendered when it cannot. The work for a page is split in two, SnapshotFor and Take, so that the
 * rendering between them can run here (CreateHTMLPreviewFile) or on another thread.
 * PrepareHTMLPreview goes the other way, from an address back to a page, and relies on
 * PageOfAddress undoing the naming of PreviewFileName. Prompts are shown only from here; the
 * renderer hands its messages back as data.
 */
#include "export/PreviewFiles.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

const QString kContentsFile = QStringLiteral("toc.html");

// The page's lastsave, stamped in local time; nullopt when it is not stored.
std::optional<qint64> LastSave(const BookSettings& book, qint32 id)
{
    const auto rs = book.DB()->SQLSelect(QStringLiteral("SELECT lastsave FROM FolderRefs WHERE id = ?"), { id });
    if (!rs || rs->AtEnd())
        return std::nullopt;
    const QString text = rs->TextField(QStringLiteral("lastsave"));
    if (text.isEmpty())
        return std::nullopt;
    // The text has no time zone, so Qt reads it as local time, and the seconds returned can be
    // compared directly with a file's modification time.
    const QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        return std::nullopt;
    return when.toSecsSinceEpoch();
}

} // namespace

PreviewFiles::PreviewFiles(ModelContext& model, const LibraryStore* library, UserPrompts& prompts)
    : pModel(model)
    , pLibrary(library)
    , pPrompts(prompts)
{
}

QString PreviewFiles::PreviewFolder(const QString& source)
{
    // Only the folder "Preview" is ever made. A missing source folder is refused, since mkpath
    // would otherwise create the whole path to it.
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return {};
    const QString folder = QDir(source).filePath(QStringLiteral("Preview"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return {};
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString PreviewFiles::CurrentPreviewFolder() const
{
    return pModel.CurrentBook ? PreviewFolder(pModel.CurrentBook->SrcFolder()) : QString();
}

QString PreviewFiles::PreviewFileName(const FolderRef& page, const BookSettings& book)
{
    // One name for the index page, where it is written and where it is looked up.
    const QString name = page.isIndex ? HTMLUtils::BookIndexFileName(&book) : QString::number(page.id);
    return name + QStringLiteral(".html");
}

QString PreviewFiles::GetPreviewFile(const FolderRef& page, const BookSettings& book) const
{
    const QString folder = PreviewFolder(book.SrcFolder());
    return folder.isEmpty() ? QString() : SafeFiles::SafeChildPath(folder, PreviewFileName(page, book));
}

bool PreviewFiles::NeedNewPreviewFile(const FolderRef* page, BookSettings& book) const
{
    // This test comes before the one for the page, so a book without a database answers true even
    // for a null page.
    if (book.DB() == nullptr)
        return true;
    if (page == nullptr)
        return false;
    const std::optional<qint64> saved = LastSave(book, page->id);
    if (!saved)
        return true;
    const QString file = GetPreviewFile(*page, book);
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile())
        return true;
    // Both times are whole seconds and the test is strict: for a page saved in second 100, a file
    // of second 99 is stale and one of second 100 is current.
    const qint64 written = info.lastModified().toSecsSinceEpoch();
    if (written < *saved)
        return true;
    // The fraction is dropped to match the file's whole seconds: a style edit at 100.7 counts as
    // 100, so a file written in second 100 stays current. Without a library the limit is 0 and
    // styles make no file stale.
    const qint64 styleSave = pLibrary != nullptr ? qint64(std::floor(pLibrary->LastStyleSave)) : 0;
    return written < styleSave;
}

// A missing preview folder is tested first because NeedNewPreviewFile would answer true for it,
// asking for a file that has nowhere to go.
bool PreviewFiles::NeedPreviewFile(const FolderRef* page) const
{
    if (page == nullptr || !pModel.CurrentBook || CurrentPreviewFolder().isEmpty())
        return false;
    return NeedNewPreviewFile(page, *pModel.CurrentBook);
}

// Renders on the calling thread and returns when the file is done. Without a snapshot, Take is not
// reached and RenderedPage keeps the page before.
bool PreviewFiles::CreateHTMLPreviewFile(const FolderRefPtr& page)
{
    const std::optional<PreviewSnapshot> snapshot = SnapshotFor(page);
    return snapshot && Take(PreviewRender::Render(*snapshot), page);
}

std::optional<PreviewSnapshot> PreviewFiles::SnapshotFor(const FolderRefPtr& page)
{
    pTidyErrors.clear();
    // This copy of the pointer keeps the book alive through the prompts and openSettings below,
    // even if the project window changes its current book meanwhile.
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    if (!book || !page) {
        pPrompts.Beep();
        return std::nullopt;
    }
    const QString source = book->SrcFolder();
    // Tested here although PreviewFolder tests it too: its empty answer would not tell a wrong
    // source setting, which the writer can correct, from a folder that could not be made.
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        const bool correct = pPrompts.MyConfirmExplained(QStringLiteral("Correct settings?"),
            QStringLiteral("The current Help book file does not have a valid source folder setting. Would you like "
                           "to set one now so that you can proceed with this preview?"),
            true);
        if (!correct)
            return std::nullopt;
        // The settings window stays open for the writer; this preview cannot go on.
        if (openSettings)
            openSettings(*book);
        pPrompts.myAlert(
            QStringLiteral("There was a problem preparing the destination folder for this preview."), true);
        return std::nullopt;
    }
    const QString folder = PreviewFolder(source);
    if (folder.isEmpty()) {
        pPrompts.myAlert(
            QStringLiteral("There was a problem preparing the destination folder for this preview."), true);
        return std::nullopt;
    }
    // Must run before the copy is made, so that whatever it stores in the model is part of the
    // snapshot.
    if (pModel.saveListState)
        pModel.saveListState();
    return PreviewSnapshot::Take(pModel, pLibrary, page, folder, PreviewFileName(*page, *book));
}

bool PreviewFiles::Take(const PreviewRendering& result, const FolderRefPtr& page)
{
    // The rendering keeps the messages as a build's report does: each page's under a line with
    // its id and followed by an empty line. The preview lists the messages alone.
    pTidyErrors.clear();
    for (const QString& entry : result.tidyErrors) {
        const QStringList lines = entry.split(u'\n');
        // Starts at 1 to skip the line with the id. An entry "12\nwarning A\n\n" splits into "12",
        // "warning A" and two empty strings, of which only "warning A" is kept.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (!lines.at(i).trimmed().isEmpty())
                pTidyErrors.append(lines.at(i));
        }
    }
    // Set whether or not a file was written, so the page always belongs to the Tidy messages just
    // stored.
    pRendered = page;
    for (const PreviewRendering::Message& message : result.messages)
        pPrompts.myAlert(message.text, message.beep);
    return result.Written();
}

namespace {

bool IsContentsName(const QString& name)
{
    return Text::Equals(name, kContentsFile) || Text::Equals(name, QStringLiteral("toc.htm"));
}

} // namespace

bool PreviewFiles::IsContentsAddress(const QUrl& url)
{
    return IsContentsName(QFileInfo(url.toLocalFile()).fileName());
}

std::optional<PreviewSnapshot> PreviewFiles::ContentsSnapshot() const
{
    const QString folder = CurrentPreviewFolder();
    if (!pModel.CurrentBook || !pModel.BookRef || folder.isEmpty())
        return std::nullopt;
    // Passes no page. The contents flag set next is what makes Render accept such a snapshot and
    // write the contents page; with neither a page nor the flag it would only report a failure.
    PreviewSnapshot snapshot = PreviewSnapshot::Take(pModel, pLibrary, nullptr, folder, kContentsFile);
    snapshot.contents = true;
    return snapshot;
}

// Undoes PreviewFileName. The folder comparison is exact, so a file in a folder below the preview
// folder is no page either.
FolderRefPtr PreviewFiles::PageOfAddress(const QUrl& url) const
{
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    const QString folder = CurrentPreviewFolder();
    if (!pModel.BookRef || !book || folder.isEmpty())
        return nullptr;
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    // Only files of the preview folder are pages of the book.
    if (name.isEmpty() || IsContentsName(name)
        || QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return nullptr;
    // Tested before the digits are read, so an index name that happens to start with digits still
    // leads to the root and not to the page with that id.
    if (Text::Equals(name, HTMLUtils::BookIndexFileName(book.get()) + QStringLiteral(".html")))
        return pModel.BookRef;
    qsizetype digits = 0;
    // Only the leading digits count: "42.html" gives 42. A name without them, or with a number too
    // large for toInt, gives 0 and so no page.
    while (digits < name.size() && name[digits].isDigit())
        ++digits;
    const qint32 id = name.left(digits).toInt();
    if (id == 0)
        return nullptr;
    // The dictionary is asked first; the search through the tree is for pages it does not hold.
    if (pModel.RefDict.HasKey(id))
        return pModel.RefDict.Value(id);
    return pModel.BookRef->FindChildByID(id);
}

std::optional<PreviewFiles::Page> PreviewFiles::PrepareHTMLPreview(const QUrl& url, bool renderPage)
{
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    if (!pModel.BookRef || !book)
        return std::nullopt;
    const QString folder = CurrentPreviewFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (IsContentsName(QFileInfo(path).fileName())) {
        // The contents have no test for staleness as pages do, so they are written again on each
        // call that is to render.
        if (renderPage && !PrepareHTMLContentsPreview(folder))
            return std::nullopt;
        return Page { 0, QStringLiteral("Contents") };
    }
    // An address without a file name, such as one ending in a slash, is turned down quietly here,
    // before the message below for a page that cannot be found.
    if (QFileInfo(path).fileName().isEmpty())
        return std::nullopt;
    // A file outside the preview folder is no page of the book, whatever its name.
    const FolderRefPtr page = PageOfAddress(url);
    if (!page) {
        pPrompts.myAlert(QStringLiteral("There was a problem with an internal resource. (Preparing HTML)"), true);
        return std::nullopt;
    }
    // Renders on this thread. Take, called inside, has already told the writer of problems by the
    // time the page is returned.
    if (renderPage && NeedNewPreviewFile(page.get(), *book))
        CreateHTMLPreviewFile(page);
    return Page { page->id, page->DisplayName(pModel) };
}

bool PreviewFiles::PrepareHTMLContentsPreview(const QString& previewFolder)
{
    if (!pModel.CurrentBook || !pModel.BookRef)
        return false;
    const QList<PreviewRendering::Message> messages = PreviewRender::WriteContents(pModel, pLibrary, previewFolder);
    for (const PreviewRendering::Message& message : messages)
        pPrompts.myAlert(message.text, message.beep);
    // WriteContents reports each failure as a message, so an empty list means success.
    return messages.isEmpty();
}
