#pragma once

// The book's index page as the pages that stand in for it: the whole home page document of a
// Web or Apple Help build (and of the contents preview), and the body of the CHM default page.
// Both go through the same page conversion as every other page, under the current run.

#include "export/ExportImages.h"
#include "model/FolderRef.h"

#include <QString>

#include <functional>

class BookSettings;
struct ModelContext;

namespace HTMLUtils {
class RunState;
}

namespace IndexPage {

// The marker a writer may type into the index page where the CHM page writer puts a chapter's
// page links.
inline constexpr char16_t kSubIndexMarker[] = u"[**SUBINDEXPLACEHOLDER**]";

// The full-page conversion of one node under the current run.
using PageConverter = std::function<QString(const FolderRefPtr& page, BookSettings& book)>;

struct IndexPageRun {
    // The project window (its page tree and source folder); null when there is none.
    const ModelContext* model = nullptr;
    // The run: preview mode and the class registry are read.
    const HTMLUtils::RunState* run = nullptr;
    // Where a build records the images the home page shows; null records nothing.
    ExportImageDict* images = nullptr;
    PageConverter convert;
};

// The home page document: the converted index page without its first sub-index marker and
// with a line break at the end of its body, and the run's style sheet in a style element at
// the end of its head. Empty
// without a project window, a page tree or a converter. The page file is only read.
QString IndexFileToHTML(const IndexPageRun& in, BookSettings& book);

// What lies between the index page's body tags, cut at the first sub-index marker. Empty
// without a project window, a tree, the index page's file or a conversion; the whole document
// when it has no body tags. The images it shows are recorded, as for the home page document.
QString GetIndexPageSource(const IndexPageRun& in, BookSettings& book);

// The text steps of the two, for documents already converted.
// A first marker is deleted and "<br />" goes in front of the last "</body>" (at the very end
// without one), so that the document stays well formed; then the style block goes in front of
// the character before "</head>". A document without "</head>" gets no
// style block; empty styles give none.
QString AdaptHomeDocument(const QString& html, const QString& styles);
QString BodySource(const QString& html);

} // namespace IndexPage
