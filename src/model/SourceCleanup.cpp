/*
 * Finds the page files whose base name is no id in use and moves them into a newly made folder
 * inside the source folder. RemoveUnusedFiles asks for consent and hands over to CleanupFolder,
 * which collects the used ids, lists the unused files, moves them and then offers the Trash. Ids
 * and file names meet as text: the file "12.xml" is kept when "12" is in the used set.
 */
#include "model/SourceCleanup.h"

#include "foundation/BusyScope.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"

#include <QDir>
#include <QFileInfo>

namespace SourceCleanup {

namespace {

const QString kCleanupName = QStringLiteral("ZOV Cleanup");

} // namespace

// The result is the union of the tree, the caller's extra ids and the database rows, so an id
// found in just one of them still protects its file. Duplicates vanish in the set.
QSet<QString> UsedIds(const Params& params)
{
    QStringList ids;
    if (params.root)
        params.root->HierarchyIDStrings(ids);
    ids.append(params.moreUsedIds);
    if (params.db != nullptr && params.db->IsConnected()) {
        auto rs = params.db->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs"));
        for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext())
            ids.append(QString::number(rs->IntegerField(1)));
    }
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// The number follows the name without a space: when "ZOV Cleanup" and "ZOV Cleanup1" both exist,
// the result is "ZOV Cleanup2". A folder from an earlier run is therefore not reused.
QString FreeCleanupName(const QString& folder)
{
    const QDir dir(folder);
    QString name = kCleanupName;
    for (int n = 1; Globals::ItemExists(dir.filePath(name)); ++n)
        name = kCleanupName + QString::number(n);
    return name;
}

QStringList UnusedBaseNames(const QString& folder, const QSet<QString>& used)
{
    QStringList unused;
    // Dot-named items are the invisible ones; QDir leaves them out without QDir::Hidden.
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (name.startsWith(u'.') || !name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            continue;
        // Cuts at the last dot only, so "notes.old.xml" gives "notes.old", which must match a used
        // id as a whole and in the same case.
        const QString base = name.left(name.lastIndexOf(u'.'));
        if (!used.contains(base))
            unused.append(base);
        BusyScope::Yield();
    }
    return unused;
}

void CleanupFolder(const Params& params, UserPrompts& prompts)
{
    // A null root ends the run before anything is touched, since without the tree its pages could
    // pass for unused.
    if (params.sourceFolder.isEmpty() || !QFileInfo(params.sourceFolder).isDir() || !params.root)
        return;
    const QSet<QString> used = UsedIds(params);
    QDir source(params.sourceFolder);
    // A name whose extension is not in lower case is not found again on a case-sensitive file
    // system: it stays and does not count. "notes.XML" beside "notes.xml" names the same file to
    // move, which is moved once.
    QStringList movable;
    for (const QString& base : UnusedBaseNames(params.sourceFolder, used)) {
        const QString name = base + QStringLiteral(".xml");
        if (!movable.contains(name) && QFileInfo::exists(source.filePath(name)))
            movable.append(name);
    }
    // The clean-up folder is made before anything is moved; it stays, empty, when nothing is.
    const QString cleanupName = FreeCleanupName(params.sourceFolder);
    const bool made = source.mkdir(cleanupName);
    // This test comes before the one on made, so with nothing to move the user hears just that,
    // even if the folder could not be created.
    if (movable.isEmpty()) {
        prompts.myAlert(QStringLiteral("There were no unused files found in your source folder."), false);
        return;
    }
    if (!made) {
        prompts.myAlert(QStringLiteral("Couldn't create the folder \"") + cleanupName
                + QStringLiteral("\" in your source folder, so no files were moved."),
            true);
        return;
    }
    const QDir cleanup(source.filePath(cleanupName));
    int moved = 0;
    QStringList failed;
    // A failed move is recorded and the loop goes on, so one stubborn file does not hold back the
    // others. The failed names are shown to the user in either outcome below.
    for (const QString& name : movable) {
        if (source.rename(name, cleanup.filePath(name)))
            ++moved;
        else
            failed.append(name);
        BusyScope::Yield();
    }
    // The folder made above has received nothing here, and rmdir removes a directory only when it
    // is empty. movable was not empty, so failed lists at least one name.
    if (moved == 0) {
        source.rmdir(cleanupName);
        prompts.myAlert(QStringLiteral("None of the unused files could be moved out of your source folder:\n\n")
                + failed.join(u'\n'),
            true);
        return;
    }
    // The count covers the files really moved: with five movable files and two failures it says 3
    // and lists the two names below the question.
    QString message = QStringLiteral("Quillory removed ") + Utilities::FormatAsInteger(moved)
        + QStringLiteral(" orphaned files from your Help folder. They have been moved to a folder named ") + cleanupName
        + QStringLiteral(". Would you like to move ") + cleanupName + QStringLiteral(" to the ")
        + QStringLiteral("Trash") + u'?';
    if (!failed.isEmpty())
        message += QStringLiteral("\n\nThese files could not be moved and are still in your source folder:\n")
            + failed.join(u'\n');
    // The files have already left their places by now. Declining keeps them in the clean-up
    // folder, from which they can be put back by hand.
    if (!prompts.MyConfirm(message, true))
        return;
    QString reason;
    if (!Globals::MoveToTrash(cleanup.absolutePath(), &reason)) {
        prompts.myAlert(QStringLiteral("The folder \"") + cleanupName
                + QStringLiteral("\" could not be moved to the Trash and stays in your source folder.")
                + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
            true);
    }
}

// The question before the move is asked only here; a direct call of CleanupFolder moves files
// without it.
void RemoveUnusedFiles(const Params& params, UserPrompts& prompts)
{
    const QString explanation = QStringLiteral("This command will remove all source files that no longer have "
                                               "references in the Index data file for this "
                                               "Help book. If other Help books refer to this source folder, this "
                                               "action could remove files they depend on.")
        + QStringLiteral("\n\n") + QStringLiteral("Are you sure you want to proceed?");
    if (prompts.MyConfirmExplained(QStringLiteral("Proceed?"), explanation, false))
        CleanupFolder(params, prompts);
}

} // namespace SourceCleanup
