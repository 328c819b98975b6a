#pragma once

// The build of one help book for "Web Browser" (a plain HTML site) and "Apple Help Viewer" (an
// Apple Help book, optionally a help-book bundle with its help index): parameters in, named
// steps out through the step hook, questions and progress through the user prompts and the
// progress display, a result out. The project window and quillory-build both run it; nothing
// here touches a window.
//
// The steps, in order: check the book and its folders; empty the destination (after asking);
// choose the output root (writing the bundle's property lists); convert every page into
// html/<id>.html; write the frames files or the home page and contents; styles.css; the up and
// down images; copy the images and the extras; make the output readable; run the help indexer;
// hand over the error log and the Tidy report.

#include "export/ExportFolders.h"
#include "html/ConvertContext.h"
#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class BookSettings;
class StyleDef;
struct ModelContext;

struct ExportToHTMLParams {
    // The book to build; must be set.
    BookSettings* book = nullptr;
    // The project window: the page tree (BookRef), its source folder and node cache, and the
    // current book. Null: no project window, and nothing is built.
    ModelContext* model = nullptr;
    // Questions and alerts; must be set.
    UserPrompts* prompts = nullptr;
    // The progress display; must be set.
    Progress* progress = nullptr;
    // When not empty, the build writes here instead of the book's destination folder, which it
    // leaves as it is.
    QString destination;
    // The application's libraries the pages use; null counts as empty.
    const Placeholders::Dict* placeholders = nullptr;
    const CSSDefinitionDict* cssDict = nullptr;
    std::function<std::shared_ptr<StyleDef>(const QString& name)> quickStyle;
    // Set from elsewhere to stop the build between pages and between steps.
    const std::atomic_bool* cancel = nullptr;
    // Told the name of each step as it starts.
    std::function<void(const QString& step)> onStep;
    // Shows a report (the error log, the Tidy messages) with its title; empty: not shown.
    std::function<void(const QStringList& lines, const QString& title)> showReport;
    // Skips the Tidy report and the closing question.
    bool quiet = false;
    // What of the book another program changed on disk while it was built, as a few words; empty
    // when nothing. A change found is told in place of the closing question.
    std::function<QString()> changedOnDisk;
    // Takes away the status window once the CHM build has written its contents, style sheet and
    // default page; empty: nothing to close.
    std::function<void()> closeStatus;
    // How many cores convert the pages: 1 converts them on the build's own thread, more on that
    // many page workers (PagePool). The output is the same either way.
    int jobs = 1;
    // Lines the run's error log opens with: what BookBuild filled in of the book's settings.
    QStringList notes;
    // The full-page conversion; empty: PageRendering::ConvertToHTML. Called on the page workers.
    std::function<QString(const FolderRefPtr& page, BookSettings& book, const ConvertContext& ctx)> convert;
};

struct ExportToHTMLResult {
    enum class Status {
        Built, // every step ran; see failures for steps that did not put their files in place
        Stopped, // a check failed or a step could not go on (reason says why)
        Declined, // the user did not agree to empty the destination
        Cancelled,
    };
    Status status = Status::Stopped;
    // One line: why the build stopped.
    QString reason;
    // Problems of steps that went on; a build with any is not a success.
    QStringList failures;

    // The folder that received html/, the home page and the style sheet, and the home page file.
    QString outputRoot;
    QString homePage;
    // Pages written as html/<id>.html, and pages the target leaves out (their ids).
    qint32 pagesWritten = 0;
    QList<qint32> omitted;
    // The run's error log and Tidy's messages, as collected (without report headings).
    QStringList errorLog;
    QStringList tidyMessages;
    // Whether the help indexer made the help index.
    bool helpIndexMade = false;
    // Cancelled after the destination was emptied: it holds part of the book, which reason
    // tells.
    bool partlyWritten = false;
    // The file the user asked to be shown after the build; empty when not asked.
    QString revealItem;

    bool Succeeded() const { return status == Status::Built && failures.isEmpty(); }
};

namespace ExportToHTML {

// Step names as onStep reports them.
inline constexpr char16_t kStepCheck[] = u"Checking the book";
inline constexpr char16_t kStepEmpty[] = u"Emptying the destination";
inline constexpr char16_t kStepOutput[] = u"Preparing the output folder";
inline constexpr char16_t kStepPages[] = u"Converting pages";
inline constexpr char16_t kStepFrames[] = u"Writing the frames files";
inline constexpr char16_t kStepHome[] = u"Writing the home page and contents";
inline constexpr char16_t kStepStyles[] = u"Writing the style sheet";
inline constexpr char16_t kStepImages[] = u"Copying images";
inline constexpr char16_t kStepExtras[] = u"Copying extras";
inline constexpr char16_t kStepPermissions[] = u"Setting permissions";
inline constexpr char16_t kStepIndexer[] = u"Running Help Indexer";

// Runs the build. The book's destination folder must exist; it is emptied of what an earlier
// build wrote once the user agrees.
ExportToHTMLResult ExportToHTML(const ExportToHTMLParams& params);

// The error report's lines (heading, empty line, log) and title; no lines for an empty log.
QStringList ErrorReportLines(const QStringList& errorLog);
QString ErrorReportTitle();
// The Tidy report's lines, only when the preference "TidyExportErrors" is on and there are
// messages; and its title.
QStringList TidyReportLines(const QStringList& tidyMessages);
QString TidyReportTitle();
// Said in place of the closing question when the book changed on disk while it was built.
QString ChangedWhileBuiltMessage(const BookSettings& book, const QString& what);

} // namespace ExportToHTML
