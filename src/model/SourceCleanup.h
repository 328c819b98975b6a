#pragma once

// Moves the page files that the book no longer uses out of its source folder into a new
// clean-up folder there, which the user may then send to the Trash. Nothing is deleted: a file
// that cannot be moved stays where it is.

#include "model/FolderRef.h"

#include <QSet>
#include <QString>
#include <QStringList>

class Database;
class UserPrompts;

namespace SourceCleanup {

struct Params {
    QString sourceFolder;
    // The book's tree; nothing happens without it.
    FolderRefPtr root;
    // The book's database: every FolderRefs row counts as used, in the tree or not.
    Database* db = nullptr;
    // Pages in use outside the tree and its rows: open editors' pages and a pending cut.
    QStringList moreUsedIds;
};

// The ids (as decimal text) whose page files stay.
QSet<QString> UsedIds(const Params& params);
// "ZOV Cleanup", or that name with the first number from 1 on that no item of the folder has.
QString FreeCleanupName(const QString& folder);
// The base names of the folder's visible items named "*.xml" (any case) that are not used, in
// the folder's order.
QStringList UnusedBaseNames(const QString& folder, const QSet<QString>& used);
// Makes the clean-up folder, moves the unused files into it and offers to send it to the Trash.
void CleanupFolder(const Params& params, UserPrompts& prompts);
// Asks first, with the warning that other books sharing the folder may lose files.
void RemoveUnusedFiles(const Params& params, UserPrompts& prompts);

} // namespace SourceCleanup
