#pragma once

// One entry point for building a help book, whoever asks: the project window's build command and
// quillory-build. It picks the CHM or the HTML build from the book's target and hands them the
// application's libraries. Beside it, what a build without a window needs that the project
// window otherwise provides: the loaded page tree and a full node cache.

#include "export/ExportToHTML.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class BookSettings;
class HierList;
class LibraryStore;
struct ModelContext;

struct BuildBookParams {
    // The book to build; must be set.
    BookSettings* book = nullptr;
    // The project window's state: page tree, source folder, node cache. Null: nothing is built.
    ModelContext* model = nullptr;
    // Questions and alerts, and the progress display; both must be set.
    UserPrompts* prompts = nullptr;
    Progress* progress = nullptr;
    // The application's libraries; null counts as empty.
    const LibraryStore* library = nullptr;
    // When not empty, the build writes here instead of the book's destination folder.
    QString destination;
    // Set from elsewhere to stop the build between pages and between steps.
    const std::atomic_bool* cancel = nullptr;
    // Told the name of each step as it starts.
    std::function<void(const QString& step)> onStep;
    // Shows a report (the error log, the Tidy messages) with its title; empty: not shown.
    std::function<void(const QStringList& lines, const QString& title)> showReport;
    // Skips the Tidy report and the closing question or message.
    bool quiet = false;
    // What of the book another program changed on disk while it was built (ExportToHTMLParams).
    std::function<QString()> changedOnDisk;
    // Takes away the status window during the CHM build (ExportToHTMLParams::closeStatus).
    std::function<void()> closeStatus;
    // How many cores convert the pages (ExportToHTMLParams::jobs); 0: the preference "BuildJobs",
    // or one per core when that is not set.
    int jobs = 0;
};

namespace BookBuild {

// Whether a book of this target goes to the CHM build: its text contains "chm" in any letter
// case. Every other target goes to the HTML build.
bool UsesCHMBuild(const QString& target);

// Whether the target is one of the three a book can be built for, in any letter case.
bool IsKnownTarget(const QString& target);

// Runs the CHM or the HTML build of the book. A book of an unknown target, or whose index page
// was not found when its tree was loaded, or a destination ExportFolders::RefusedDestination
// refuses, is refused: told through the prompts and not built.
ExportToHTMLResult BuildBook(const BuildBookParams& params);

// Makes the book the context's current book and loads its page tree through the list, as the
// project window does when a book is selected; then fills the node cache with every node, since
// without a window no list shows them. The list must outlive the context's use. False when the
// tree could not be read or its index page was not found (the problem has been told through the
// context).
bool LoadPageTree(ModelContext& context, HierList& list, const std::shared_ptr<BookSettings>& book);

// Lets page and chapter names show the library's placeholders expanded. The context keeps the
// library alive.
void UseLibraryPlaceholders(ModelContext& context, const std::shared_ptr<const LibraryStore>& library);

} // namespace BookBuild
