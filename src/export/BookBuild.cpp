#include "export/BookBuild.h"

#include "export/ExportToCHM.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/ProjectLoading.h"

namespace BookBuild {

bool UsesCHMBuild(const QString& target) { return Text::Contains(target, u"chm"); }

ExportToHTMLResult BuildBook(const BuildBookParams& params)
{
    ExportToHTMLParams build;
    build.book = params.book;
    build.model = params.model;
    build.prompts = params.prompts;
    build.progress = params.progress;
    build.destination = params.destination;
    if (const LibraryStore* library = params.library) {
        build.placeholders = &library->PlaceholderDict;
        build.cssDict = &library->CSSDict;
        build.quickStyle = [library](const QString& name) { return library->GetQuickStyle(name); };
    }
    build.cancel = params.cancel;
    build.onStep = params.onStep;
    build.showReport = params.showReport;
    build.quiet = params.quiet;
    if (params.book != nullptr && UsesCHMBuild(params.book->Target()))
        return ExportToCHM::ExportToCHM(build);
    return ExportToHTML::ExportToHTML(build);
}

bool LoadPageTree(ModelContext& context, HierList& list, const std::shared_ptr<BookSettings>& book)
{
    context.CurrentBook = book;
    context.SourceFolder = book->SrcFolder();
    ProjectLoading::ConnectPageList(context, list);
    if (ProjectLoading::ReadIndex(context, book.get()) != ProjectLoading::kReadIndexDone || !context.BookRef)
        return false;
    QList<FolderRefPtr> nodes;
    context.BookRef->HierarchyRefs(nodes);
    context.RefDict.Clear();
    for (const FolderRefPtr& node : nodes)
        context.RefDict.SetValue(node->id, node);
    return true;
}

void UseLibraryPlaceholders(ModelContext& context, const std::shared_ptr<const LibraryStore>& library)
{
    context.expandPlaceholders = [library](const QString& text, const BookSettings&) {
        return Placeholders::ExpandNamePlaceholders(text, &library->PlaceholderDict);
    };
}

} // namespace BookBuild
