/*
 * Builds the set of callbacks that checks a page's links, folders and placeholders from a model
 * context and an optional library.
 */
#include "rtf/PageCheckHooks.h"

#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PlaceholderCheck.h"
#include "model/QuickStyleNames.h"
#include "rtf/PageLinkScan.h"

namespace PageCheckHooks {

PageEditorHooks For(const ModelContext& context, std::shared_ptr<const LibraryStore> library)
{
    PageEditorHooks hooks;
    hooks.folders = PageStore::FolderStateOf(context);
    // The context is captured by reference, so it must outlive the hooks and their copies; ids of
    // 0 or below never exist.
    PageLinkScan::AddTo(hooks, [&context](qint32 id) { return id > 0 && context.RefDict.HasKey(id); });
    if (library) {
        // The hook shares ownership of the library, which therefore lives as long as the hook.
        hooks.checkTextForPlaceholders = [library = std::move(library)](PageData& page) {
            page.badPlaceholders += PlaceholderCheck::MissingLines(page.plainText, library->PlaceholderDict);
            page.badQuickStyles += QuickStyleNames::MissingLines(
                page.plainText, [&library](const QString& name) { return library->GetQuickStyle(name) != nullptr; });
        };
    }
    return hooks;
}

} // namespace PageCheckHooks
