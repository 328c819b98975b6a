#pragma once

// A page that another window or program deleted from the book while an editor here held it:
// its save asks first, so that no page file is left that the book does not list without the
// writer's word. The page goes back into the book with the editor's text, or its text is kept
// in a file outside the book, or nothing is saved. The same holds for a page whose number the
// book, read again after a pull, gives to another page.

#include <QString>

class FolderRef;
struct ModelContext;
struct PageData;

namespace DeletedPage {

// Whether the page's row is gone from its book's index database. False for the index page, for
// a page without a book database and when the database cannot be asked.
bool IsDeleted(const PageData& page);

enum class Choice { PutBack, KeptElsewhere, Cancelled };

// Asks what becomes of the editor's text. Put Back stores the page's row again under its own id
// (at the top level when its chapter went too); the caller then writes the page file. Save
// Elsewhere writes the editor's text as an RTF file where the writer chooses. A choice that
// could not be carried out is told and counts as Cancelled.
Choice Settle(PageData& page, const QString& pageFile, const ModelContext& context);

// Whether the node the book now holds under the page's number is another page: it has another
// name, and the page file is no longer the one the page was read from or last written to. A page
// only renamed elsewhere, or only changed in its file, is still this page.
bool IsAnotherPage(const PageData& page, const FolderRef& now, const ModelContext& context);
// What the writer is told when that is found.
QString AnotherPageMessage(const PageData& page, const FolderRef& now, const ModelContext& context);
// Asks what becomes of the text of a page whose number another page took. Save as New Page
// stores the page's row under a new number, which its node takes (the caller then writes the
// page file); Save Elsewhere as above. The other page is left as it is.
Choice SettleTakenNumber(PageData& page, const ModelContext& context);

} // namespace DeletedPage
