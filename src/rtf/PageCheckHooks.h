#pragma once

// The checks a page editor makes as it loads a page, for reading the pages no editor shows (the
// batch page check): its links against the book's tree, its images against the book's folders
// and its placeholders against the library.

#include "model/PageStore.h"

#include <memory>

class LibraryStore;
struct ModelContext;

namespace PageCheckHooks {

// A page exists when the context's id cache holds it. Without a library no placeholder is
// checked.
PageEditorHooks For(const ModelContext& context, std::shared_ptr<const LibraryStore> library);

} // namespace PageCheckHooks
