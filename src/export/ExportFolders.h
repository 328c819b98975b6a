#pragma once

// The folder work of a build: checking the book's folders, emptying the destination after the
// user agrees, choosing the folder the output goes into, copying and deleting trees, and making
// the finished output readable. Paths are absolute; the empty text is "no folder".

#include "export/BuildRecord.h"
#include "foundation/Progress.h"
#include "foundation/UserPrompts.h"
#include "platform/SafeFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BookSettings;

// Where a build writes: root receives html/, the home page and the style sheet; imagesRoot
// receives images/ (the bundle's Resources folder for a help-book bundle, else root).
struct ExportOutputFolders {
    QString root;
    QString imagesRoot;
};

namespace ExportFolders {

// The folder a translation run leaves in the destination; every build removes it.
inline constexpr char16_t kTranslationBaseFolder[] = u"ZOV Translation Base Language";

// Whether the book builds into a help-book bundle ("Apple Help Viewer" with the bundle flag).
bool IsAppleBundleBuild(const BookSettings& book);

// The source folder must exist, and the destination must exist and be a folder; otherwise the
// matching alert is shown and the result is false.
bool CheckExportFolders(const BookSettings& book, const QString& destination, UserPrompts& prompts);

// Whether the destination may be emptied. Refused, with an alert, when the destination is,
// holds or lies inside the source folder or the images folder, is or holds the settings file's
// folder or the home folder, or is the top folder of a file system.
bool DeleteDestFolderCheck(const QString& destFolder, const QString& srcFolder, const QString& settingsFile,
    const QString& imageFolder, UserPrompts& prompts);

// The emptying of a build's output folder, and what the build keeps of it to record afterwards
// what it wrote.
struct DestinationEmptying {
    // The build's destination; empty: the book's destination folder.
    QString destination;
    // The folder emptied; empty: the destination.
    QString folder;
    // Files of an earlier build outside the rules of CleanFolderContents, removed with them.
    QStringList alsoRemoved;
    // Set when the folder was emptied: its files just before, and the last build's record.
    bool emptied = false;
    // Why the build must stop though the writer agreed: a file that could not reach the Trash.
    QString problem;
    BuildRecord before;
    BuildRecord previous;
};

// The alert refusing a folder as a build's destination, or the empty text when it may be one.
// Refused: system folders (the top folder, /etc, /usr, /var and the like, and what lies inside
// the ones that hold only the system's own files), the home folder and the folders above it, and
// folders that are not the user's, and a link, whatever it leads to. A folder not made yet is
// judged by the nearest one that is. The alert names the one reason that applies.
QString RefusedDestination(const QString& folder);

// The check above, the user's consent, the cleaning of the folder and the removal of a
// left-over translation folder in the destination. Every file in the folder that the last
// build's record names goes too, whatever its kind (what a build of another target wrote). Files
// the last build wrote are deleted, unchanged since; anything else that goes is moved to the
// Trash, and the question names the folder and those files. False when the build must stop:
// emptying.problem then says why, unless the check or the question stopped it. The emptying stops at the first file
// that cannot reach the Trash, so that the build never writes over it.
bool EmptyDestination(const BookSettings& book, UserPrompts& prompts, DestinationEmptying& emptying);
bool EmptyDestination(const BookSettings& book, UserPrompts& prompts);

// The question asked before the folder is emptied: "delete" only when some of the files the last
// build wrote there go; the files that go to the Trash counted, and the first few of them named
// (relative to the folder, in name order).
QString EmptyingQuestion(const QString& folder, const QStringList& toDelete, const QStringList& toTrash);

// Removes from the folder, at every depth, what a build writes: page, style sheet and HTML Help
// project files (by the second "."-separated field of the name: html, htm, css, hhp, hhk, hhc),
// every file directly inside a folder named "images", and folders left empty; the folder itself
// stays. Neither a "Preview" folder nor a dot-named folder (".svn", ".git") is entered, whatever
// removeInvisibleItems says: a version control system's folder would be damaged. Dot-named
// files are left alone unless removeInvisibleItems is set, and then they are judged by the same
// rules. removeAll removes everything below the folder but what a "Preview" folder holds. A file the record holds is
// deleted; any other is moved to the Trash. Links are removed as links, never followed. The
// cleaning stops at the first file that cannot reach the Trash, which stays; the result then
// names it and says why (RemoveOrTrash), and is empty otherwise.
QString CleanFolderContents(
    const QString& folder, bool removeAll, bool removeInvisibleItems, const BuildRecord& record = BuildRecord());
// As above, with removeInvisibleItems read from the preference "RemoveInvisibleItems".
QString CleanFolderContents(const QString& folder, bool removeAll);
// Whether CleanFolderContents (without removeAll) would remove anything from the folder.
bool HasRemovable(const QString& folder, bool removeInvisibleItems);

// The destination folder of a build started now. A folder that was not found when the settings
// were read is looked for again, since it may have been made since; one that is still missing is
// made when the folder that would hold it exists and it is not a refused destination, as
// quillory-build --dest makes its folder. The book's setting then holds it. Empty when there is
// no destination folder.
QString PrepareDestination(BookSettings& book);

// The files CleanFolderContents would remove: those it would delete, which the record holds,
// appended to toDelete, and those it would move to the Trash to toTrash.
void ListFilesToRemove(const QString& folder, bool removeAll, bool removeInvisibleItems, const BuildRecord& record,
    QStringList& toDelete, QStringList& toTrash);

// Deletes the file when the record holds it, else moves it (or the folder, whole) to the Trash.
// The empty text, or a message naming the item that could not reach the Trash and why.
QString RemoveOrTrash(const QString& item, const BuildRecord& record);

// Removes the temporary files an interrupted build's writes left in root, root/html and
// imagesRoot/images (SafeFiles::RemoveWriteTemporaries): nothing else, and no link is followed.
void RemoveWriteTemporaries(const QString& root, const QString& imagesRoot);

// Deletes every file of the tree; with deleteFolders the folders too, the item itself included.
void DeleteFolder(const QString& item, bool deleteFolders);

// The existing or newly made sub-folder called subFolderName (a name from data: one plain path
// component) of parentFolder. Empty without a message when the parent is missing; empty after
// an alert and the end of the progress display when the sub-folder cannot be had.
QString CreateTargetSubFolder(
    const QString& subFolderName, const QString& parentFolder, UserPrompts& prompts, Progress& progress);

// The output folders of a build, making the sub-folders a localised build needs. For a bundle
// build, bundleLanguageFolder is the language folder the bundle step made (empty when it could
// not be had, and the output then goes into the destination). Nothing when a sub-folder could
// not be made (the alert has been shown).
std::optional<ExportOutputFolders> ChooseOutputRoot(const BookSettings& book, const QString& destination,
    UserPrompts& prompts, Progress& progress, const QString& bundleLanguageFolder = {});

// How a copy goes: afterEach, when set, runs after each item, so that a long copy can show it is
// alive; sync says whether each file waits until it is on the disk (a copy the run that makes it
// can make again need not).
struct CopyOptions {
    std::function<void()> afterEach;
    SafeFiles::Sync sync = SafeFiles::Sync::ToDisk;
};

// Copies a file or a folder tree into destination (made when missing), under newName when it is
// not empty, else under its own name. Hidden items and links are skipped; folder items are
// copied in name order; an existing file of the same name is replaced. Returns -1 when the
// source is missing or the destination cannot be had, otherwise the number of files not copied
// (a sub-folder that cannot be made adds -1).
qint32 CopyFolder(
    const QString& source, const QString& destination, const QString& newName, const CopyOptions& options = {});
// The visible items of the source folder copied directly into destination; same result.
qint32 CopyFolderContents(const QString& source, const QString& destination, const CopyOptions& options = {});

// Copies one file through a temporary file and a rename; true when the copy is whole.
bool CopyFileReplacing(
    const QString& source, const QString& destination, SafeFiles::Sync sync = SafeFiles::Sync::ToDisk);
// As CopyFileReplacing; true when the copy has the source's length.
bool DuplicateFile(const QString& source, const QString& destination);

// fileName when the folder holds nothing of that name, else the first free name of the form
// base + n (+ "." + suffix): report.txt gives report1.txt, notes gives notes1.
QString GetUniqueFileName(const QString& fileName, const QString& folder);

// Every CR LF, CR and LF turned into LF.
QByteArray ToSafeEndings(const QByteArray& text);
// Rewrites a file with safe endings, keeping its modification date. Builds read page files
// through ToSafeEndings instead: they never rewrite the book's sources.
bool ConvertToSafeEndings(const QString& file);

// Makes the finished output readable by everyone and its folders searchable, in-process:
// nothing becomes executable that was not, and nothing is left writable by others. Links are
// not followed. False when a permission could not be set. walked, when given, gets each regular
// file the walk finds (BuildRecord::AddWalked), and is whole when this gives true. The items of a
// large folder are looked at on up to threads threads.
bool SetExecutePermissions(const QString& folder, BuildRecord* walked = nullptr, int threads = 1);

} // namespace ExportFolders
