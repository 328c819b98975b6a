/*
 * Ties one page's conversion to a model, a run and an optional library, and packs the contents
 * writers into callbacks a renderer can call later. The context and the callbacks point at the run
 * and the model without owning them, so both must still exist whenever a callback runs. Only the
 * book's root is held by reference count.
 */
#include "export/PagePreview.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "model/ModelContext.h"
#include "model/PageStore.h"

namespace PagePreview {

ConvertContext PageContext(HTMLUtils::RunState& run, const ModelContext& model, const LibraryStore* library)
{
    ConvertContext ctx;
    ctx.run = &run;
    ctx.model = &model;
    ctx.folders = PageStore::FolderStateOf(model);
    UseLibrary(ctx, library);
    return ctx;
}

namespace {

// What every contents writer of one rendering reads, shared by the bound functions.
struct Bound {
    const ModelContext* model;
    HTMLUtils::RunState* run;
    FolderRefPtr root;
    OmittedPages omitted;

    ContentsRun In() const { return { *model, *run, omitted }; }
};

} // namespace

PageRendering::PreviewContents Contents(const ModelContext& model, HTMLUtils::RunState& run)
{
    const auto bound = std::make_shared<const Bound>(Bound { &model, &run, model.BookRef, {} });
    PageRendering::PreviewContents contents;
    contents.contentsText = [bound](const BookSettings& book, bool collapsible, bool isInline) {
        return ContentsList::SaveHTMLGetContentsText(bound->In(), &book, bound->root.get(), collapsible, isInline);
    };
    contents.collapsibleContents = [bound](const BookSettings& book, bool isInline) {
        return CollapsibleContents::SaveCollapsibleHTMLContents(bound->In(), bound->root.get(), &book, isInline);
    };
    contents.collapsibleScripts = [bound](const BookSettings& book) {
        return CollapsibleContents::SaveCollapsibleHTMLScripts(bound->In(), &book);
    };
    // The styles and picture writers need neither the model nor the run, so they are passed as
    // plain functions and keep nothing alive, unlike the three lambdas above, which share one
    // Bound.
    contents.collapsibleStyles = &CollapsibleContents::SaveCollapsibleHTMLStyles;
    contents.contentsStyles = &ContentsStyles::SaveHTMLContentsStyles;
    contents.saveUpDownGIFs = &ContentsStyles::SaveUpDownGIFs;
    return contents;
}

} // namespace PagePreview
