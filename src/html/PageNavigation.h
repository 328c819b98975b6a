#pragma once

// The links that take a reader from one built page to its neighbours, up to its chapter, to the
// printer and back to the contents; the navigation box at the top of a page; and a chapter's
// list of its pages.
//
// Links between pages are the target's file name (its id and the run's suffix), relative to
// the folder all pages share. Link texts and chapter names come from the book settings and the
// page tree and show as they would as HTML: a character reference in them shows its character,
// a bare "&" or "<" itself. A null context stands for "no project
// window": no database to find neighbours in and no node cache for the parent.

#include <QString>

class BookSettings;
class FolderRef;
struct ModelContext;

namespace HTMLUtils {
class RunState;
}

namespace PageNavigation {

// The navigation block of a page: previous and next links (ShowNextPreviousLinks; no next link
// at all while NextPageStr is empty), the up link to its chapter (ShowUpLevelLinks; none for a
// page at the top or directly below the index page) in one paragraph, then the print link
// (ShowPrintPageLink) in a paragraph of its own, or bare when it is the only link. Empty for
// the CHM target.
QString GetPageNavPrintLinks(
    const HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book, const FolderRef& page);

// The link back to the contents page, or to the home page when the contents are there or the
// site uses frames; empty unless the book's IncludeHomeLInks is set, and empty for the index
// page and during a CHM build. An empty ContentsLinkString of the book becomes "Contents".
QString ContentsLinkStr(HTMLUtils::RunState& run, BookSettings& book, const FolderRef& page);

// The link that stands for one of the navigation placeholders a writer can put into page text:
// "ZOV-Previous-Page-Link", "ZOV-Next-Page-Link", "ZOV-Print-Page-Link", "ZOV-Up-To-Chapter-Link"
// (names ignoring case). The book's switches do not apply here. Empty for another name, a
// missing neighbour or text, a missing page or book, and for the CHM target.
QString BuildNextPrevLink(const HTMLUtils::RunState& run, const ModelContext* context, const FolderRef* ref,
    const BookSettings* book, const QString& name);

// html with the navigation box (a home link unless this is the index page, a contents link
// unless the contents are on the home page) on its own line after the line end that follows
// "<body>". Unchanged for the CHM target, without the book's AppleNavLinks, and without a
// "<body>".
QString AddAppleNavBox(const HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book,
    const FolderRef& page, const QString& html);

// A chapter's list of links to its children in sort order, as a "pagelinks" division; empty
// without a chapter and for the index page. A position without a child is logged in the run's
// error log as "Unknown page name" and left out.
QString SavePageLinksHTML(HTMLUtils::RunState& run, const ModelContext& context, const FolderRef* chapter);

} // namespace PageNavigation
