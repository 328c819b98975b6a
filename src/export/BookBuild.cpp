/*
 * Takes a build request through a series of checks and then hands it to the CHM or the HTML
 * exporter. The checks run before any export starts, and the first that fails ends the build.
 * BuildBook relies on the flags and home page that loading the tree leaves in the context, so a
 * caller without a window runs LoadPageTree first, and UseLibraryPlaceholders if names should be
 * expanded.
 */
#include "export/BookBuild.h"

#include "export/ExportFolders.h"
#include "export/ExportToCHM.h"
#include "export/PagePool.h"
#include "export/PagePreview.h"
#include "export/ReadableSettings.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/HierListReader.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/ProjectLoading.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QFileInfo>

namespace BookBuild {

bool UsesCHMBuild(const QString& target) { return Text::Contains(target, u"chm"); }

bool IsKnownTarget(const QString& target)
{
    return Text::Equals(target, kWebTarget) || Text::Equals(target, kAppleTarget) || Text::Equals(target, kCHMTarget);
}

namespace {

// A build refused before it starts: the reason is told and returned.
ExportToHTMLResult Refused(const BuildBookParams& params, const QString& reason)
{
    // Without prompts the refusal is not shown, but the caller still finds the reason in the
    // result.
    if (params.prompts != nullptr)
        params.prompts->myAlert(reason, true);
    ExportToHTMLResult result;
    result.status = ExportToHTMLResult::Status::Stopped;
    result.reason = reason;
    return result;
}

int JobsFromPreferences()
{
    // Zero stands for a preference that is not set; it and negative values fall back to the
    // default count.
    const qint32 jobs = Preferences::IntegerValue(PreferenceKeys::kBuildJobs, 0);
    return jobs > 0 ? jobs : PageBuild::DefaultJobs();
}

} // namespace

ExportToHTMLResult BuildBook(const BuildBookParams& params)
{
    // Any other target would quietly be built as a web site the user did not ask for.
    if (params.book != nullptr && !IsKnownTarget(params.book->Target())) {
        return Refused(params,
            QStringLiteral("The book's target \"") + params.book->Target() + QStringLiteral("\" is not one of \"")
                + kWebTarget + QStringLiteral("\", \"") + kAppleTarget + QStringLiteral("\" or \"") + kCHMTarget
                + QStringLiteral("\"; nothing was built."));
    }
    // Wherever the destination came from, a system folder or another's is never built into.
    if (params.book != nullptr) {
        // The check has to look at the folder that will be written to, so a destination given by
        // the caller takes the place of the book's own here too.
        const QString destination = params.destination.isEmpty() ? params.book->DestFolder() : params.destination;
        if (const QString refusal = ExportFolders::RefusedDestination(destination); !refusal.isEmpty())
            return Refused(params, refusal);
    }
    // LoadPageTree returns false for this flag and the next one, but a caller may have loaded the
    // tree another way, so both are tested again.
    if (params.model != nullptr && params.model->TreeTooDeep) {
        return Refused(params,
            QStringLiteral("The page tree of this Help book is nested deeper than ") + QString::number(kMaxTreeDepth)
                + QStringLiteral(" levels; nothing was built."));
    }
    if (params.model != nullptr && !params.model->TreeIndexFound) {
        return Refused(params,
            QStringLiteral("The index page of this Help book was not found in its database; nothing was built."));
    }
    // The home page cannot be left out as another page can, and built from a file that gives no
    // document it would be an empty page told as built.
    if (params.model != nullptr && params.model->BookRef) {
        const QString home = params.model->BookRef->SourceFile(*params.model);
        // Only a home page that exists and cannot be read is refused here; a missing file passes
        // this check.
        if (QFileInfo(home).isFile()) {
            if (const QString reason = PageFiles::UnreadableReason(home); !reason.isEmpty())
                return Refused(params,
                    QStringLiteral("The home page cannot be read. ") + reason + QStringLiteral(" Nothing was built."));
        }
    }
    ExportToHTMLParams build;
    build.book = params.book;
    build.model = params.model;
    build.prompts = params.prompts;
    build.progress = params.progress;
    build.destination = params.destination;
    PagePreview::UseLibrary(build, params.library);
    build.cancel = params.cancel;
    build.onStep = params.onStep;
    build.showReport = params.showReport;
    build.closeStatus = params.closeStatus;
    build.quiet = params.quiet;
    build.changedOnDisk = params.changedOnDisk;
    // A count from the caller wins over the preference: 0 here with a BuildJobs of 4 gives 4,
    // while 2 here gives 2.
    build.jobs = params.jobs > 0 ? params.jobs : JobsFromPreferences();
    // Everything below dereferences the book, so a request without one has to leave before that.
    if (params.book == nullptr)
        return ExportToHTML::ExportToHTML(build);
    // No page is written in a size or font that shows nothing.
    const ReadableSettings readable(*params.book);
    // The exporters receive these notes only through this structure, so they must be filled in
    // before either call.
    build.notes = readable.Notes();
    if (UsesCHMBuild(params.book->Target()))
        return ExportToCHM::ExportToCHM(build);
    return ExportToHTML::ExportToHTML(build);
}

bool LoadPageTree(ModelContext& context, HierList& list, const std::shared_ptr<BookSettings>& book)
{
    // The book must not be null. It and the source folder are set before ReadIndex, which works on
    // this context.
    context.CurrentBook = book;
    context.SourceFolder = book->SrcFolder();
    ProjectLoading::ConnectPageList(context, list);
    // On failure the context already holds the new book and source folder, while the node cache
    // has not been refilled, so it must not be used for a build.
    if (ProjectLoading::ReadIndex(context, book.get()) != ProjectLoading::kReadIndexDone || !context.BookRef
        || !context.TreeIndexFound || context.TreeTooDeep)
        return false;
    QList<FolderRefPtr> nodes;
    context.BookRef->HierarchyRefs(nodes);
    // Emptied first, so that nodes of a book loaded earlier do not linger under their ids.
    context.RefDict.Clear();
    for (const FolderRefPtr& node : nodes)
        context.RefDict.SetValue(node->id, node);
    return true;
}

void UseLibraryPlaceholders(ModelContext& context, const std::shared_ptr<const LibraryStore>& library)
{
    // The shared pointer is captured by value, which keeps the library alive as long as the
    // context holds this function. It must not be null, as each call dereferences it. The
    // dictionary is read at the time of the call, so later changes to it show up in the names.
    context.expandPlaceholders = [library](const QString& text, const BookSettings&) {
        return Placeholders::ExpandNamePlaceholders(text, &library->PlaceholderDict);
    };
}

} // namespace BookBuild
