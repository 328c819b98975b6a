#pragma once

// The collapsible form of a book's contents: a two-column table listing the top-level chapters
// and pages, each chapter with an arrow that shows or hides the block of its own pages, and the
// script and style rules that make it work in the reader's browser. The fragment, the script and
// the styles share fixed names: paragraphs of class "chapterindex", arrow images "image<n>" and
// blocks "chapter<n>" numbered from 1 in document order, the functions toggle and collapseAll,
// and the pictures images/up.gif (closed) and images/down.gif (open).

#include "export/ContentsList.h"

#include <QString>

class BookSettings;
class FolderRef;

namespace CollapsibleContents {

// What stands in front of "images/up.gif": "../" in a preview, and for an inline text of a site
// without frames (its page lies in the html folder, the pictures beside that folder).
QString ImagePrefix(const ContentsRun& in, const BookSettings* book, bool isInline);

// The whole fragment for the tree below root. isInline: the fragment stands inside an ordinary
// page, so it starts with its own style and script blocks and leaves the document open;
// otherwise it ends a contents document with "</body>" and "</html>". Empty without a root, a
// book or (outside a preview) a destination folder. Top-level entries without a page file are left out (a chapter
// still uses up its number); below the top level, nodes marked dontIndex and pages without
// their file are left out. Pages the build has left out are not listed at any level. Names
// are HTML-encoded.
QString SaveCollapsibleHTMLContents(
    const ContentsRun& in, const FolderRef* root, const BookSettings* book, bool isInline);

// The entries below one chapter, closing the chapter's block. chapterNumber is the fragment's
// chapter counter: each sub-chapter advances it and takes the new value.
QString SaveCollapsedContentsChapterText(
    const ContentsRun& in, const BookSettings* book, const FolderRef* chapter, qint32& chapterNumber, bool isInline);

// The script element with toggle and collapseAll; it ends with "</script>" and no line end.
// The arrow pictures are addressed with ImagePrefix.
QString SaveCollapsibleHTMLScripts(const ContentsRun& in, const BookSettings* book, bool isInline = false);

// The style rules (no style element); it ends with "}" and no line end. isInline leaves out the
// "body" rule, for a fragment inside a page that has its own.
QString SaveCollapsibleHTMLStyles(const BookSettings& book, bool isInline);

} // namespace CollapsibleContents
