#pragma once

// The table of contents of a book as text: the bulleted form here (links nested the way the page
// tree is nested), the collapsible form in CollapsibleContents.h. The contents page, the home
// page, the frames navigation page and every page holding the contents placeholder take their
// contents from SaveHTMLGetContentsText. Nothing here writes a file or shows a message.

#include "html/OmittedPages.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class BookSettings;
class FolderRef;
struct ModelContext;

namespace HTMLUtils {
class RunState;
}

// Whether the pages of a tree have their page files, looked at once and on several threads for
// every contents list of a build, instead of page by page as each list is written.
class PageFilesLook {
public:
    // Looks at the file of every page in the tree below root, root included.
    PageFilesLook(const ModelContext& context, FolderRef& root, int threads);
    // Whether the page's file is a file; nothing for a page that was not looked at.
    std::optional<bool> Has(qint32 id) const;

private:
    QHash<qint32, bool> pHas;
};

// What the contents writers read besides the book and the tree.
struct ContentsRun {
    // The project window: its source folder and the current book (page files, display names).
    const ModelContext& context;
    // The build or preview: PreviewMode and HTMLSuffix are read; the contents page writers also
    // set isContents around a contents head and add to the error log.
    HTMLUtils::RunState& run;
    // Ids of the pages the build has left out so far; they are not listed, nor anything below.
    const OmittedPages& omitted;
    // The folder the build writes into; empty: the book's destination folder.
    QString destination {};
    // The page files as a build looked at them; null: each is looked at as it is listed.
    const PageFilesLook* pageFiles = nullptr;

    QString Destination(const BookSettings& book) const;
    // A build without a folder to write into; a preview lists the contents without one, as
    // before the book's first build.
    bool NoDestination(const BookSettings& book) const;
};

namespace ContentsList {

// Every break of the contents texts.
inline constexpr QChar kEOL = u'\n';

// "<ol>" and "</ol>" for the list types "Decimal" and any holding "alpha" (ignoring case),
// else "<ul>" and "</ul>".
QString ListOpenTag(const BookSettings& book);
QString ListCloseTag(const BookSettings& book);

// The link to a page from the contents: "html/" in front outside a preview, an inline text and a
// frames site; then the id and the run's page suffix.
QString ContentsLinkPath(const ContentsRun& in, const BookSettings& book, const FolderRef& node, bool isInline);
// " target="contentframe"" for a frames site outside a preview, else empty.
QString ContentsLinkTarget(const ContentsRun& in, const BookSettings& book);
// Whether the node's page file "<id>.xml" exists in the current book's source folder, and the
// build could read it (a page it could not read is not written).
bool HasPageFile(const ContentsRun& in, const FolderRef& node);
// Whether the build leaves the node out of its target, with everything below it. A page the
// build could not read is left out on its own: a chapter of it still lists what it holds.
bool LeftOut(const ContentsRun& in, const FolderRef& node);
// The entry's name as a link to its page; the name alone when its page is not written.
QString EntryTag(const ContentsRun& in, const BookSettings& book, const FolderRef& node, bool isInline);

// The contents of the tree below root. The collapsible form when the book's CollapsedIndex is on
// or collapsible is set; otherwise the bulleted form: each top-level entry as a bare link line
// followed by the list of its children. isInline: the text goes into a page inside the html
// folder (links without "html/"; the collapsible form then carries its own style and script).
// Empty without a book, a root or (outside a preview) a destination folder, and, for the
// bulleted form, when the project window's source folder is not on disk. Leaves out nodes
// marked dontIndex, omitted pages with their subtrees, top-level entries and pages without
// their page file; a sub-chapter without one is listed with what it holds, its name without a
// link. Names are HTML-encoded at every level.
QString SaveHTMLGetContentsText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* root, bool collapsible, bool isInline);

// The list items below one chapter of the bulleted form, sub-chapters recursively.
QString SaveHTMLBulletedContentsChapterText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* chapter, bool isInline);

} // namespace ContentsList
