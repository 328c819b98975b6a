#pragma once

// What a rendering of one page outside a build (the page editor's Save As HTML, the keyword
// fill) takes from the application, made the way a build makes it: the library's placeholders,
// CSS definitions and quick styles, and the book's contents list written by the build's own
// contents writers.

#include "html/ConvertContext.h"
#include "html/PageRendering.h"
#include "model/LibraryStore.h"

#include <memory>

struct ModelContext;

namespace HTMLUtils {
class RunState;
}

namespace PagePreview {

// Points the placeholder, CSS and quick-style lookups of a conversion's record (a page's
// ConvertContext, a build's ExportToHTMLParams) at the library; a null library leaves it none.
// The library must outlive the record.
template <typename Record> void UseLibrary(Record& record, const LibraryStore* library)
{
    if (library == nullptr) {
        record.placeholders = nullptr;
        record.cssDict = nullptr;
        record.quickStyle = nullptr;
        return;
    }
    record.placeholders = &library->PlaceholderDict;
    record.cssDict = &library->CSSDict;
    record.quickStyle = [library](const QString& name) { return library->GetQuickStyle(name); };
}

// The context of one page's conversion in the run: the project window, its book's folders and
// the library (null: none). The run, the model and the library must outlive it.
ConvertContext PageContext(HTMLUtils::RunState& run, const ModelContext& model, const LibraryStore* library);

// The contents writers bound to the project window's tree as it is now (its root is held), the
// run and an empty list of left-out pages: one page's rendering leaves no other page out. The
// model and the run must outlive the result.
PageRendering::PreviewContents Contents(const ModelContext& model, HTMLUtils::RunState& run);

} // namespace PagePreview
