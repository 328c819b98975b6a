#pragma once

// The preview's files: one folder "Preview" in each book's source folder, a page rendered there
// as a build renders it when its file is older than its last save or the last style edit, and
// the contents page written there by the build's own contents writers.

#include "export/PreviewSnapshot.h"
#include "model/FolderRef.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BookSettings;
class LibraryStore;
class QUrl;
class UserPrompts;
struct ModelContext;

class PreviewFiles {
public:
    // The page a followed link leads to: its id (0 for the contents) and display name.
    struct Page {
        qint32 id = 0;
        QString title;
    };

    // The project window's model, the application's library (null: none) and prompts; all
    // outlive this.
    PreviewFiles(ModelContext& model, const LibraryStore* library, UserPrompts& prompts);

    // Opens the book's settings when the writer agrees to correct its source folder.
    std::function<void(BookSettings& book)> openSettings;

    // The folder "Preview" inside source, made when missing; empty when source is not a folder.
    static QString PreviewFolder(const QString& source);
    // The current book's preview folder; empty without a book or source folder.
    QString CurrentPreviewFolder() const;
    // The file a page is rendered into: "<id>.html", the index page under the book's index name.
    static QString PreviewFileName(const FolderRef& page, const BookSettings& book);
    QString GetPreviewFile(const FolderRef& page, const BookSettings& book) const;

    // Whether the page's preview file is older than its last save or the last style edit (whole
    // seconds, strictly), missing, or the save time is unknown.
    bool NeedNewPreviewFile(const FolderRef* page, BookSettings& book) const;
    // NeedNewPreviewFile for the current book; false when there is no page, book or folder.
    bool NeedPreviewFile(const FolderRef* page) const;
    // Renders the page into its preview file; false (after a message) when nothing was written.
    bool CreateHTMLPreviewFile(const FolderRefPtr& page);
    // The steps of CreateHTMLPreviewFile before the rendering itself (the book, its source
    // folder, the preview folder), then the copy of what the rendering reads; nullopt (after a
    // message or a beep) when nothing is to be rendered.
    std::optional<PreviewSnapshot> SnapshotFor(const FolderRefPtr& page);
    // The copy of what the contents page's writing reads, for a rendering elsewhere; nullopt
    // without a book, its page tree or its preview folder.
    std::optional<PreviewSnapshot> ContentsSnapshot() const;
    // Whether a preview address names the contents page ("toc.html", or "toc.htm").
    static bool IsContentsAddress(const QUrl& url);
    // Tells the writer what the page's rendering came to and keeps its Tidy messages; whether
    // the file was written.
    bool Take(const PreviewRendering& result, const FolderRefPtr& page);
    // Tidy's messages of the last rendering, one per line, and the page it rendered (null: none
    // yet).
    const QStringList& TidyErrors() const { return pTidyErrors; }
    const FolderRef* RenderedPage() const { return pRendered.get(); }

    // Before the viewer loads a preview address: renders the page it names when stale, or the
    // contents every time (unless renderPage is false: a rendering elsewhere has seen to either).
    // The page it names; nullopt when it names nothing of the book (after a message for a page)
    // or nothing could be prepared.
    std::optional<Page> PrepareHTMLPreview(const QUrl& url, bool renderPage = true);
    // The page of the book a preview address names, without a message; null for the contents
    // and for addresses outside the preview folder.
    FolderRefPtr PageOfAddress(const QUrl& url) const;
    // Writes the contents page and, for collapsible contents, its marker pictures.
    bool PrepareHTMLContentsPreview(const QString& previewFolder);

private:
    ModelContext& pModel;
    const LibraryStore* pLibrary;
    UserPrompts& pPrompts;
    QStringList pTidyErrors;
    FolderRefPtr pRendered;
};
