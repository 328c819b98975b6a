#pragma once

// One page's preview rendering taken apart from the live book, so that it can run on a worker
// thread while the writer goes on: a copy of the book's settings (without its database
// connection: the rendering opens its own, read-only), of the page tree and of the library, made
// on the GUI thread. Rendering a snapshot reads nothing else of the application and tells the
// user nothing: its messages come back in the result, for the GUI thread to show.

#include "foundation/OrderedDict.h"
#include "model/FolderRef.h"

#include <QString>
#include <QStringList>

#include <memory>

class BookSettings;
class LibraryStore;
struct ModelContext;

struct PreviewSnapshot {
    std::shared_ptr<BookSettings> book;
    // The copied tree, its nodes by id, and the page to render in it.
    FolderRefPtr root;
    OrderedDict<qint32, FolderRefPtr> refs;
    FolderRefPtr page;
    // Null: no library.
    std::shared_ptr<const LibraryStore> library;
    QString baseFont;
    QStringList documentFonts;
    QString sourceFolder;
    bool expandNamePlaceholders = false;
    // The contents page rather than a page: written every time it is asked for, with no page.
    bool contents = false;
    // Where the file goes, and under which name.
    QString previewFolder;
    QString fileName;
    // When the copy was made, in seconds since the epoch: the written file carries this date, so
    // that a save made while the page was rendering still makes the file stale.
    qint64 takenAt = 0;

    // The copy of what the page's rendering reads, as it is now. page: the page to render (a
    // node of the project window's tree or an editor's copy of one).
    static PreviewSnapshot Take(const ModelContext& model, const LibraryStore* library, const FolderRefPtr& page,
        const QString& previewFolder, const QString& fileName);
    // A tree copied node by node: nothing of it is shared with the original.
    static FolderRefPtr CopyTree(const FolderRef& node);
    // A library copied item by item.
    static std::shared_ptr<const LibraryStore> CopyLibrary(const LibraryStore& library);
};

// What one rendering came to.
struct PreviewRendering {
    qint32 pageId = 0;
    // The file written; empty when none was.
    QString file;
    QStringList tidyErrors;
    // What the writer is told, in order, each with whether it beeps first.
    struct Message {
        QString text;
        bool beep = false;
        friend bool operator==(const Message&, const Message&) = default;
    };
    QList<Message> messages;

    bool Written() const { return !file.isEmpty(); }
};

namespace PreviewRender {

// Renders the snapshot's page, or its contents page, into its preview file. Any thread; one
// snapshot at a time.
PreviewRendering Render(const PreviewSnapshot& snapshot);
// Writes the contents page of the model's book into the preview folder and, for collapsible
// contents, its marker pictures; what the writer is to be told, nothing when all was written.
QList<PreviewRendering::Message> WriteContents(
    const ModelContext& model, const LibraryStore* library, const QString& previewFolder);

} // namespace PreviewRender
