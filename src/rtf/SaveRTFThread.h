#pragma once

// The whole-book RTF export and the two commands that save RTF outside the book.
//
// The export is one long job: a snapshot of the book goes in (taken on the thread that owns the
// book, before the job starts), the job reports its steps through a callback, and its result
// comes out; it can be cancelled through a flag. It walks the page tree twice with one pair of
// shared tables: the gathering pass only grows the tables, the writing pass renumbers every
// page into them. The whole file is built in memory and written atomically at the end, so an
// old file at the same place survives a failed or cancelled run.

#include "foundation/OrderedDict.h"
#include "foundation/Progress.h"
#include "foundation/UserPrompts.h"
#include "rtf/RTFHelpers.h"
#include "rtf/RTFTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BookSettings;
class FolderRef;
class GlossaryEntry;
class QThread;
struct ModelContext;

// The placeholder library as the export sees it: name (ignoring case) to text and emphasis.
using RTFPlaceholderTable = OrderedDict<QString, RTFHelpers::PlaceholderText>;

// A library entry as placeholder text: its full text and the emphasis of its style.
RTFHelpers::PlaceholderText PlaceholderTextOf(const GlossaryEntry& entry);
// The placeholder library as the export sees it; null entries are left out.
RTFPlaceholderTable PlaceholderTableOf(const OrderedDict<QString, std::shared_ptr<GlossaryEntry>>& library);

// The preferences the export reads, taken once per run.
struct RTFExportOptions {
    bool includeIDs = false; // "RTFIDs"
    bool idLabels = false; // "RTFIDLabels"
    bool includeTitles = false; // "RTFTitles"
    bool titleLabels = false; // "RTFTitleLabels"
    qint32 headingSize = 0; // "rtfTextSize", in points
    QString headingFont; // "rtfSaveFont"
    bool linkTargets = false; // "RTFLinks"
    QString translationTagColor; // "translationtagcolor", RRGGBB; empty for the default

    static RTFExportOptions FromPreferences();
};

// One node of the page tree as the export needs it.
struct RTFExportPage {
    qint32 id = 0;
    qint32 parent = 0;
    bool directory = false;
    QString title; // the display name, placeholders expanded
    // The stored page RTF, read once; unset when the node has no page file.
    std::optional<QString> rtf;
};

// Everything the job reads, as values, so that the book may change while it runs.
struct RTFExportSnapshot {
    // The root and every node below it, parents first, siblings in sortOrder.
    QList<RTFExportPage> pages;
    // The nodes below the root (the progress bar's maximum).
    qint32 pageCount = 0;
    QString sourceFolder;
    // Only for the link rows of the pages, read when link targets are wanted; the book's
    // connection is serialized, and holding the book keeps it alive until the job ends.
    std::shared_ptr<BookSettings> book;
    RTFPlaceholderTable placeholders;
    RTFExportOptions options;
    // The translation tag remover (RTFTransformContext::convertTranslationTags); unset: the
    // transformer's own.
    std::function<QString(const QString& text, bool strip)> convertTranslationTags;

    // The project window's tree and book as they are now. Without a current book no node has
    // a page file, so the file gets only its header, empty tables and its end.
    static RTFExportSnapshot Take(
        const ModelContext& context, const RTFPlaceholderTable& placeholders, const RTFExportOptions& options);
};

struct SaveRTFResult {
    bool ok = false;
    bool cancelled = false;
    // "Done saving to RTF file." after the problems, one a line; or what went wrong; empty when
    // cancelled.
    QString message;
    qint32 pagesWritten = 0;
    // What the file lacks: each page left out for its missing page file, then each placeholder
    // that the library lacks, written as empty text, with the first few pages that use it.
    QStringList problems;
};

// Why an RTF file may not be written at path for the book: the path is inside the book's source
// or images folder (where its page files and pictures live), or is its settings file or
// database. Empty when the path is free. Links and ".." are resolved before the comparison.
QString RTFOutputRefusal(const QString& path, const BookSettings& book);

class SaveRTFThread {
public:
    using Done = std::function<void(const SaveRTFResult& result)>;

    static const QString kDoneMessage;
    static const QString kWriteFailedMessage;

    SaveRTFThread(QString outputFile, RTFExportSnapshot snapshot);

    // Told the steps: "Gathering information" (total 0: no measure yet), "Saving..." (done runs
    // from 2 to the page count plus 2), and finally the end of the display. Null: not told.
    void SetProgress(Progress* progress) { pProgress = progress; }
    // Safe from any thread; the job stops at the next page and writes nothing.
    void Cancel() { pCancelled.store(true); }
    bool IsCancelled() const { return pCancelled.load(); }

    // The whole export on the calling thread: builds the file and writes it atomically. A file
    // the book's snapshot refuses (RTFOutputRefusal) is not written, and the result says why.
    SaveRTFResult Run();
    // The file's text; unset when cancelled.
    std::optional<QString> Build();

    // Runs the job on a new QThread. Progress and done are delivered on the calling thread
    // through its event loop; the QThread deletes itself after done.
    static QThread* Start(const std::shared_ptr<SaveRTFThread>& job, Done done);

private:
    SaveRTFResult RunReporting(Progress* progress);
    std::optional<QString> BuildReporting(Progress* progress);
    bool SaveAllRTFChapters(bool gathering, QString* out, Progress* progress);
    void SaveAllRTFWritePage(const RTFExportPage& page, bool gathering, QString* out);
    QString PageHeading(const RTFExportPage& page) const;
    void GetHeadingFontNum();
    QString RTFOpen() const;

    QString pOutputFile;
    RTFExportSnapshot pSnapshot;
    // Where the file is written: the output file through its links, as the refusal judged it.
    QString pTarget;
    // Taken on the thread that owns the book, like the snapshot.
    QString pRefusal;
    Progress* pProgress = nullptr;
    std::atomic<bool> pCancelled { false };
    std::shared_ptr<RTFFontTable> fonts;
    std::shared_ptr<RTFColorTable> Colors;
    QString fontNum;
    qint32 pPagesWritten = 0;
    QStringList pProblems;
    // Each placeholder the library lacks, with the pages that use it, in the order first met.
    OrderedDict<QString, QStringList> pMissingPlaceholders;
};

// --- The commands ---

// What the whole-book command needs of the application and its project window, besides the
// user prompts and the progress display.
class SaveAllToRTFHost {
public:
    virtual ~SaveAllToRTFHost() = default;
    // The project window's state; null when there is no project window.
    virtual const ModelContext* MainWin() = 0;
    // The application's placeholder library as it stands now (empty when there is none).
    virtual RTFPlaceholderTable Placeholders() = 0;
    virtual void SetWaitCursor(bool wait) = 0;
    // The translation tag remover the pages are written with; unset: the transformer's own.
    virtual std::function<QString(const QString& text, bool strip)> TranslationTags() const { return {}; }
    // Told the thread of a started export, so that its owner can wait for it when it must.
    virtual void JobThread(QThread* /*thread*/) { }
};

// Asks for the file and starts the export on its own thread; returns at once with the running
// job (so that it can be cancelled), or null when nothing was started. The host, the prompts and
// the progress display must outlive the job: the steps (see SaveRTFThread::SetProgress), the
// cursor reset and the end message reach them on the calling thread.
std::shared_ptr<SaveRTFThread> SaveAllToRTF(SaveAllToRTFHost& host, UserPrompts& prompts, Progress& progress);

// The page editor's Save As RTF, without the window.
struct SaveAsRTFRequest {
    const ModelContext* context = nullptr; // locates the page file
    const FolderRef* page = nullptr; // the editor's page node
    const BookSettings* book = nullptr;
    QString pageTitle;
    bool isDirty = false;
    RTFPlaceholderTable placeholders;
    std::function<QString(const QString& text, bool strip)> convertTranslationTags;
};

// Writes the page's clean RTF to a file the user chooses. True when a file was written.
bool SaveAsRTF(const SaveAsRTFRequest& request, UserPrompts& prompts);
