#pragma once

// Page ids and the book's index page. Index pages take ids counted from 1, chapters and pages
// ids of 100000 and above; every new id is raised past the "<id>.xml" files already in the
// source folder, so a new node never takes over a stray page file. The top level of the tree
// hangs under the index page's id.
//
// The application's and the project window's operations on ids and the index page; the
// window's state comes in through the context.

#include "model/FolderRef.h"

#include <QString>
#include <pugixml.hpp>

#include <memory>

class BookSettings;
struct ModelContext;

namespace PageIds {

// The first id of chapters and pages.
inline constexpr qint32 FirstPageID = 100000;

// The next free id: for an index page when indexPage is true, else for a chapter or page.
// -1 without a book, without a database, when the database can't be queried or when every id up
// to FolderRef::kMaxID is taken.
qint32 GetMaxRefID(const ModelContext& context, BookSettings* book, bool indexPage);
// The id for a new index page; -1 without an existing source folder or on failure.
qint32 NewIndexFileID(const ModelContext& context, BookSettings* book);
// The document of a new, empty index page (not written).
std::unique_ptr<pugi::xml_document> CreateNewIndexFile(const ModelContext& context, const QString& title);

// Whether the index id in FileInfoTable is written where the file holds none (or no row). An
// opening leaves it unset: nothing reads it, and an open must not change the book's file.
enum class UnsetIndexID { Write, Keep };

// Makes ref the book's only index page in its database and reloads the page tree. Rows that
// already say so are not written.
void SetIndexRef(
    const ModelContext& context, const FolderRefPtr& ref, BookSettings* book, UnsetIndexID unset = UnsetIndexID::Write);
// The same in the database alone, for a caller that reads the book again itself; false when the
// database cannot be opened.
bool MarkIndexRef(
    const ModelContext& context, const FolderRefPtr& ref, BookSettings* book, UnsetIndexID unset = UnsetIndexID::Write);
// Writes the index id into FileInfoTable, making its row when there is none.
void SetIndexID(qint32 id, BookSettings* book);
// Hangs the top level of the tree under the book's index page id.
void AssureIndexRef(BookSettings* book);
// True when the book names an index page whose file is present (or no source folder is set).
bool BookIndexFileIsValid(const BookSettings& book);
// The page file of the shown tree's root in the window's source folder; empty when none.
QString GetIndexFile(const ModelContext& context);
// Reloads the page tree after a settings change, keeping what the user sees in the list.
void ResetIndexFile(const ModelContext& context, BookSettings* book);

} // namespace PageIds
