#include "export/PreviewFiles.h"

#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "export/HomePage.h"
#include "export/PagePreview.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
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
    const qint64 written = info.lastModified().toSecsSinceEpoch();
    if (written < *saved)
        return true;
    const qint64 styleSave = pLibrary != nullptr ? qint64(std::floor(pLibrary->LastStyleSave)) : 0;
    return written < styleSave;
}

bool PreviewFiles::NeedPreviewFile(const FolderRef* page) const
{
    if (page == nullptr || !pModel.CurrentBook || CurrentPreviewFolder().isEmpty())
        return false;
    return NeedNewPreviewFile(page, *pModel.CurrentBook);
}

bool PreviewFiles::CreateHTMLPreviewFile(const FolderRefPtr& page)
{
    pTidyErrors.clear();
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    if (!book || !page) {
        pPrompts.Beep();
        return false;
    }
    const QString source = book->SrcFolder();
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        const bool correct = pPrompts.MyConfirmExplained(QStringLiteral("Correct settings?"),
            QStringLiteral("The current Help book file does not have a valid source folder setting. Would you like "
                           "to set one now so that you can proceed with this preview?"),
            true);
        // The settings window takes over; the preview waits for the writer's next request.
        if (correct && openSettings)
            openSettings(*book);
        return false;
    }
    const QString folder = PreviewFolder(source);
    if (folder.isEmpty()) {
        pPrompts.myAlert(
            QStringLiteral("There was a problem preparing the destination folder for this preview."), true);
        return false;
    }
    HTMLUtils::RunState run;
    run.BeginPreview(QStringLiteral(".html"));
    const ConvertContext ctx = PagePreview::PageContext(run, pModel, pLibrary);
    const QString html
        = PageRendering::GetPreviewOrSingleSaveHTML(*book, page, true, ctx, PagePreview::Contents(pModel, run));
    pTidyErrors = run.TidyErrors;
    pRendered = page;
    if (html.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("There is a problem rendering HTML for the preview."), true);
        return false;
    }
    if (!SafeFiles::AtomicWriteChild(
            folder, PreviewFileName(*page, *book), HTMLUtils::PageBytes(html, *book), SafeFiles::Sync::Deferred)) {
        pPrompts.myAlert(QStringLiteral("There is a problem previewing this file."), false);
        return false;
    }
    return true;
}

std::optional<PreviewFiles::Page> PreviewFiles::PrepareHTMLPreview(const QUrl& url)
{
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    if (!pModel.BookRef || !book)
        return std::nullopt;
    const QString folder = CurrentPreviewFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    if (Text::Equals(name, kContentsFile) || Text::Equals(name, QStringLiteral("toc.htm"))) {
        if (!PrepareHTMLContentsPreview(folder))
            return std::nullopt;
        return Page { 0, QStringLiteral("Contents") };
    }
    // Only files of the preview folder are pages of the book.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath() || name.isEmpty())
        return std::nullopt;
    FolderRefPtr page;
    if (Text::Equals(name, HTMLUtils::BookIndexFileName(book.get()) + QStringLiteral(".html")))
        page = pModel.BookRef;
    else {
        qsizetype digits = 0;
        while (digits < name.size() && name[digits].isDigit())
            ++digits;
        const qint32 id = name.left(digits).toInt();
        if (id != 0 && pModel.RefDict.HasKey(id))
            page = pModel.RefDict.Value(id);
        else if (id != 0)
            page = pModel.BookRef->FindChildByID(id);
    }
    if (!page) {
        pPrompts.myAlert(QStringLiteral("There was a problem with an internal resource. (Preparing HTML)"), true);
        return std::nullopt;
    }
    if (NeedNewPreviewFile(page.get(), *book))
        CreateHTMLPreviewFile(page);
    return Page { page->id, page->DisplayName(pModel) };
}

bool PreviewFiles::PrepareHTMLContentsPreview(const QString& previewFolder)
{
    const std::shared_ptr<BookSettings> book = pModel.CurrentBook;
    if (!book || !pModel.BookRef)
        return false;
    HTMLUtils::RunState run;
    run.BeginPreview(QStringLiteral(".html"));
    const ConvertContext ctx = PagePreview::PageContext(run, pModel, pLibrary);
    const PageRendering::PreviewContents contents = PagePreview::Contents(pModel, run);
    const FolderRefPtr root = pModel.BookRef;
    const HomePage::IndexPageConverter homePage = [&](const BookSettings&) {
        return PageRendering::GetPreviewOrSingleSaveHTML(*book, root, true, ctx, contents);
    };
    const bool isCHM = Text::Equals(book->Target(), QStringLiteral("CHM (Windows HTML Viewer)"));
    const OmittedPages none;
    const ContentsRun in { pModel, run, none, previewFolder };
    if (!HomePage::SaveHTMLIndex(in, book.get(), root.get(), book->CollapsedIndex, previewFolder, homePage)) {
        pPrompts.myAlert(QStringLiteral("There was a problem creating the contents page preview."), true);
        return false;
    }
    if (isCHM || book->CollapsedIndex) {
        if (!ContentsStyles::SaveUpDownGIFs(QDir(previewFolder).filePath(QStringLiteral("images")))) {
            pPrompts.myAlert(QStringLiteral("There was a problem saving GIF image files for the index page."), true);
            return false;
        }
    }
    return true;
}
