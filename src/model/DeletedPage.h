#pragma once

// A page that another window or program deleted from the book while an editor here held it:
// its save asks first, so that no page file is left that the book does not list without the
// writer's word. The page goes back into the book with the editor's text, or its text is kept
// in a file outside the book, or nothing is saved.

#include <QString>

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

} // namespace DeletedPage
