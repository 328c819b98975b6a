#include "export/ExportFolders.h"

#include "export/ParallelFor.h"
#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderSettingsAlert = QStringLiteral(
    "You need to change your folder settings so that the destination folder is not pointing to the folder "
    "containing the settings file or the source folder.");
const QString kUnsafeDestinationAlert = QStringLiteral(
    "You need to change your folder settings so that the destination folder is not your home folder, the top "
    "folder of a disk, or a folder that holds or lies inside your images folder.");

// Every entry of a folder, hidden ones too, in name order.
QStringList Children(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool IsRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

using Globals::ItemExists;

QString CanonicalFolder(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Whether inner is outer or lies below it. Letter case is ignored so that the refusal also holds
// on volumes that ignore it; refusing a little more elsewhere is harmless.
bool IsSameOrInside(const QString& inner, const QString& outer)
{
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    if (Text::Equals(inner, outer))
        return true;
    const QString prefix = outer.endsWith(u'/') ? outer : outer + u'/';
    return Text::StartsWith(inner, prefix);
}

// The existing child whose name equals name ignoring case, else the plain child path.
QString ChildIgnoringCase(const QString& folder, const QString& name)
{
    for (const QString& child : Children(folder)) {
        if (Text::Equals(child, name))
            return SafeFiles::SafeChildPath(folder, child);
    }
    return SafeFiles::SafeChildPath(folder, name);
}

// Said before the refusal when the destination reaches the book only through a link, which the
// name the writer chose does not show.
QString ThroughLink(const QString& named, const QString& dest, const QString& source)
{
    if (QDir::cleanPath(QFileInfo(named).absoluteFilePath()) == dest)
        return {};
    const QString where = Text::Equals(dest, source) ? QStringLiteral("is the book's source folder")
        : IsSameOrInside(dest, source)               ? QStringLiteral("lies inside the book's source folder")
        : IsSameOrInside(source, dest)               ? QStringLiteral("holds the book's source folder")
                                                     : QStringLiteral("holds the book's settings file");
    return QStringLiteral("The destination folder \"") + QDir::toNativeSeparators(named)
        + QStringLiteral("\" leads through a link to \"") + QDir::toNativeSeparators(dest)
        + QStringLiteral("\", which ") + where
        + QStringLiteral(": emptying it for a build would delete the book's own files. ");
}

// The files below folder that the last build into the destination wrote, whatever their kind:
// the cleaning's rules keep what a build of another target leaves (a bundle's Info.plist). Left
// out, as the cleaning leaves them: what lies in a "Preview" folder or a dot-named folder, and,
// unless the preference lets them be judged, dot-named files.
QStringList RecordedFilesBelow(const QString& folder, const BuildRecord& previous, bool removeInvisibleItems)
{
    QStringList files;
    const QString prefix = CanonicalFolder(folder) + u'/';
    for (const QString& file : previous.Files()) {
        if (!file.startsWith(prefix))
            continue;
        const QStringList names = file.mid(prefix.size()).split(u'/');
        const bool kept = std::any_of(names.begin(), names.end(), [&](const QString& name) {
            const bool isFolder = &name != &names.constLast();
            return (name.startsWith(u'.') && (isFolder || !removeInvisibleItems))
                || (isFolder && Text::Equals(name, QStringLiteral("Preview")));
        });
        if (!kept)
            files.append(file);
    }
    return files;
}

bool IsBuildFileKind(const QString& name)
{
    static const QStringList kinds = { QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("css"),
        QStringLiteral("hhp"), QStringLiteral("hhk"), QStringLiteral("hhc") };
    // The second "."-separated field, so that index.html.bak counts and page.rev2.html does not.
    const QString field = Text::NthField(name, QStringLiteral("."), 2);
    return !field.isEmpty() && kinds.contains(field, Qt::CaseInsensitive);
}

// Whether the cleaning's rules take the file by its kind or its folder: it is counted there.
bool CleaningTakes(const QString& file)
{
    const QFileInfo info(file);
    return IsBuildFileKind(info.fileName()) || Text::Equals(info.dir().dirName(), QStringLiteral("images"));
}

// The mode a finished item is given: readable by everyone, a folder searchable too, and never
// writable by others.
bool AddPermissionsAt(int folderFd, const char* name, mode_t current, bool folder)
{
    mode_t wanted = (current & 07777) | S_IRUSR | S_IRGRP | S_IROTH;
    if (folder)
        wanted |= S_IXUSR | S_IXGRP | S_IXOTH;
    wanted &= ~mode_t(S_IWOTH);
    // Most files already have it: the stat that told the mode is all they cost.
    return wanted == (current & 07777) || ::fchmodat(folderFd, name, wanted, 0) == 0;
}

// A folder holding more items than this has them looked at and set on several threads.
constexpr std::size_t kManyItems = 128;

// What one walk setting permissions keeps: ok turns false where a permission could not be set;
// walked, when given, gets each regular file.
struct PermissionsWalk {
    bool ok = true;
    BuildRecord* walked = nullptr;
    int threads = 1;
};

// Sets the permissions below the open folder, which it closes; names are looked up in the
// folder they are in, never through the whole path again. False when a folder could not be
// read, and the walk then stops. Files go into the record under their paths from the top
// (prefix ends in "/" below it), in the folder's order.
bool AddPermissionsBelow(int folderFd, PermissionsWalk& walk, const QByteArray& prefix)
{
    // The names first, so that the items of a large folder can be looked at side by side.
    std::vector<QByteArray> names;
    bool whole = Globals::ReadFolderNamesAt(folderFd, names);
    const int folder = folderFd;
    struct Item {
        struct stat status { };
        bool looked = false;
        bool set = true;
    };
    std::vector<Item> items(names.size());
    const PageBuild::IndexWork look = [&](qsizetype i) {
        Item& item = items[std::size_t(i)];
        const char* name = names[std::size_t(i)].constData();
        item.looked = ::fstatat(folder, name, &item.status, AT_SYMLINK_NOFOLLOW) == 0;
        if (item.looked && S_ISREG(item.status.st_mode))
            item.set = AddPermissionsAt(folder, name, item.status.st_mode, false);
    };
    PageBuild::ParallelFor(names.size() > kManyItems ? walk.threads : 1, qsizetype(names.size()),
        [&look]() -> PageBuild::IndexWork { return look; });
    for (std::size_t i = 0; whole && i < items.size(); ++i) {
        const Item& item = items[i];
        const char* name = names[i].constData();
        // An item gone since the folder was read stops the walk.
        if (!item.looked) {
            whole = false;
        } else if (S_ISDIR(item.status.st_mode)) {
            walk.ok = AddPermissionsAt(folder, name, item.status.st_mode, true) && walk.ok;
            const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            whole = child >= 0
                && AddPermissionsBelow(child, walk, walk.walked != nullptr ? prefix + name + '/' : QByteArray());
        } else if (S_ISREG(item.status.st_mode)) {
            walk.ok = item.set && walk.ok;
            // A mode changes neither the size, the time nor the inode the record keeps.
            if (walk.walked != nullptr)
                walk.walked->AddWalked(prefix + name, item.status);
        }
    }
    ::close(folderFd);
    return whole;
}

} // namespace

namespace ExportFolders {

bool IsAppleBundleBuild(const BookSettings& book)
{
    return book.isAppleBundle && Text::Equals(book.Target(), kAppleTarget);
}

bool CheckExportFolders(const BookSettings& book, const QString& destination, UserPrompts& prompts)
{
    if (book.SrcFolder().isEmpty() || !QFileInfo(book.SrcFolder()).isDir()) {
        prompts.myAlert(QStringLiteral("There is a problem accessing the source folder."), true);
        return false;
    }
    if (destination.isEmpty() || !QFileInfo(destination).isDir()) {
        prompts.myAlert(QStringLiteral("You did not select a valid destination folder."), true);
        return false;
    }
    return true;
}

bool DeleteDestFolderCheck(const QString& destFolder, const QString& srcFolder, const QString& settingsFile,
    const QString& imageFolder, UserPrompts& prompts)
{
    const QString dest = CanonicalFolder(destFolder);
    if (dest.isEmpty()) {
        prompts.myAlert(QStringLiteral("You did not select a valid destination folder."), true);
        return false;
    }
    const QString source = CanonicalFolder(srcFolder);
    const QString settingsFolder
        = settingsFile.isEmpty() ? QString() : CanonicalFolder(QFileInfo(settingsFile).absolutePath());
    // Emptying a folder that holds the sources, or lies among them, would delete the book itself.
    if (IsSameOrInside(source, dest) || IsSameOrInside(dest, source) || IsSameOrInside(settingsFolder, dest)) {
        prompts.myAlert(ThroughLink(destFolder, dest, source) + kFolderSettingsAlert, true);
        return false;
    }
    if (const QString refusal = RefusedDestination(destFolder); !refusal.isEmpty()) {
        prompts.myAlert(refusal, true);
        return false;
    }
    const QString images = CanonicalFolder(imageFolder);
    const QString home = CanonicalFolder(QDir::homePath());
    const bool isVolumeTop = dest == u"/" || dest == QDir::cleanPath(QStorageInfo(dest).rootPath());
    if (IsSameOrInside(images, dest) || IsSameOrInside(dest, images) || IsSameOrInside(home, dest) || isVolumeTop) {
        prompts.myAlert(kUnsafeDestinationAlert, true);
        return false;
    }
    return true;
}

QString RefusedDestination(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("You did not select a valid destination folder.");
    // A folder not made yet is placed through the nearest folder that exists, and its owner is
    // that folder's.
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString missing;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing) {
        missing = u'/' + QFileInfo(existing).fileName() + missing;
        existing = QFileInfo(existing).absolutePath();
    }
    const QString path = QDir::cleanPath(CanonicalFolder(existing) + missing);
    const QString home = CanonicalFolder(QDir::homePath());
    // Folders that hold only the system's own files, at every depth.
    static const QStringList kSystemTrees = { QStringLiteral("/etc"), QStringLiteral("/usr"), QStringLiteral("/bin"),
        QStringLiteral("/sbin"), QStringLiteral("/lib"), QStringLiteral("/lib32"), QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/boot"), QStringLiteral("/dev"), QStringLiteral("/proc"),
        QStringLiteral("/sys"), QStringLiteral("/run"), QStringLiteral("/snap") };
    // Folders that hold other people's or the system's folders, though a site may lie below them.
    static const QStringList kSystemFolders = { QStringLiteral("/var"), QStringLiteral("/var/tmp"),
        QStringLiteral("/var/www"), QStringLiteral("/opt"), QStringLiteral("/srv"), QStringLiteral("/home"),
        QStringLiteral("/root"), QStringLiteral("/mnt"), QStringLiteral("/media"), QStringLiteral("/tmp") };
    bool system = path == u"/" || kSystemFolders.contains(path);
    for (const QString& tree : kSystemTrees)
        system = system || path == tree || path.startsWith(tree + u'/');
    const QFileInfo info(CanonicalFolder(existing));
    const bool exists = missing.isEmpty();
    const QString nearest = QDir::toNativeSeparators(CanonicalFolder(existing));
    // The one reason that applies, so that the writer knows what to choose instead.
    QString reason;
    if (Text::Equals(path, home))
        reason = QStringLiteral("it is your home folder");
    else if (system)
        reason = QStringLiteral("it is a system folder");
    else if (IsSameOrInside(home, path))
        reason = QStringLiteral("it holds your home folder");
    else if (!info.isDir())
        reason = exists ? QStringLiteral("it is a file, not a folder")
                        : u'"' + nearest + QStringLiteral("\", where it would be made, is a file, not a folder");
    else if (info.ownerId() != ::geteuid())
        reason = exists ? QStringLiteral("it belongs to another user")
                        : QStringLiteral("it would be made in \"") + nearest
                + QStringLiteral("\", a folder that belongs to another user");
    // Emptied and filled through a link, another folder would lose its files under a name the
    // writer never chose.
    if (reason.isEmpty() && QFileInfo(QDir::cleanPath(folder)).isSymLink()) {
        const QString target = QDir::toNativeSeparators(CanonicalFolder(folder));
        return QStringLiteral("Quillory does not build into \"") + QDir::toNativeSeparators(folder)
            + QStringLiteral("\": it is a link to another folder (\"") + target
            + QStringLiteral("\"), and a build empties its destination, so it would empty a folder you did not name. "
                             "Choose the folder it leads to, or another one, as the destination folder.");
    }
    if (reason.isEmpty())
        return {};
    return QStringLiteral("Quillory does not build into the folder \"") + QDir::toNativeSeparators(folder)
        + QStringLiteral("\": ") + reason + QStringLiteral(". Choose another destination folder.");
}

QString EmptyingQuestion(const QString& folder, const QStringList& toDelete, const QStringList& toTrash)
{
    const QString where = QStringLiteral("the destination folder \"") + QDir::toNativeSeparators(folder) + u'"';
    QString question;
    if (!toDelete.isEmpty())
        question = QStringLiteral("Quillory needs to delete files and folders in ") + where;
    if (!toTrash.isEmpty()) {
        question += question.isEmpty() ? QStringLiteral("Quillory needs to move ") : QStringLiteral(" and to move ");
        question += QString::number(toTrash.size())
            + (toTrash.size() == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
        if (toDelete.isEmpty())
            question += QStringLiteral(" in ") + where;
        question += QStringLiteral(" that its last build did not write there to the Trash: ");
        // The first few by name, so that the writer can tell whether one of them is theirs.
        QStringList names;
        for (const QString& file : toTrash) {
            const QString relative = QDir(folder).relativeFilePath(file);
            names.append(QDir::toNativeSeparators(relative.startsWith(QStringLiteral("../")) ? file : relative));
        }
        std::sort(
            names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
        constexpr qsizetype kNamed = 5;
        const qsizetype named = qMin(names.size(), kNamed);
        for (qsizetype i = 0; i < named; ++i) {
            if (i > 0)
                question += i + 1 == named && names.size() <= kNamed ? QStringLiteral(" and ") : QStringLiteral(", ");
            question += u'"' + names.at(i) + u'"';
        }
        if (names.size() > kNamed)
            question += QStringLiteral(" and ") + QString::number(names.size() - kNamed) + QStringLiteral(" more");
    }
    // Only emptied folders would go.
    if (question.isEmpty())
        question = QStringLiteral("Quillory needs to remove empty folders from ") + where;
    return question + QStringLiteral(". Do you want to proceed?");
}

bool EmptyDestination(const BookSettings& book, UserPrompts& prompts, DestinationEmptying& emptying)
{
    const QString dest = emptying.destination.isEmpty() ? book.DestFolder() : emptying.destination;
    const QString folder = emptying.folder.isEmpty() ? dest : emptying.folder;
    if (!DeleteDestFolderCheck(folder, book.SrcFolder(), book.File(), book.ImageFolder, prompts))
        return false;
    const bool removeInvisible = Preferences::BooleanValue(PreferenceKeys::kRemoveInvisibleItems, false);
    const BuildRecord previous = BuildRecord::Load(dest);
    const QString leftover = ChildIgnoringCase(dest, QString::fromUtf16(kTranslationBaseFolder));
    const bool hasLeftover = !leftover.isEmpty() && ItemExists(leftover);
    const QStringList recorded = RecordedFilesBelow(folder, previous, removeInvisible);
    QStringList toDelete;
    QStringList toTrash;
    const auto sort = [&previous, &toDelete, &toTrash](const QString& file) {
        if (!toDelete.contains(file) && !toTrash.contains(file))
            (previous.Holds(file) ? toDelete : toTrash).append(file);
    };
    ListFilesToRemove(folder, false, removeInvisible, previous, toDelete, toTrash);
    QStringList listed;
    for (const QString& file : emptying.alsoRemoved)
        listed.append(CanonicalFolder(file));
    for (const QString& file : recorded) {
        // Listed once: the cleaning's rules, or the caller's list, may take it too.
        if (ItemExists(file) && !CleaningTakes(file) && !listed.contains(file))
            sort(file);
    }
    if (hasLeftover && IsRealFolder(QFileInfo(leftover)))
        ListFilesToRemove(leftover, true, true, previous, toDelete, toTrash);
    else if (hasLeftover)
        sort(leftover);
    bool anythingGoes = hasLeftover || !recorded.isEmpty() || HasRemovable(folder, removeInvisible);
    for (const QString& file : emptying.alsoRemoved) {
        if (ItemExists(file))
            sort(file);
        anythingGoes = anythingGoes || ItemExists(file);
    }
    // A new or empty folder has nothing to lose: there is nothing to ask.
    if (anythingGoes && !prompts.MyConfirm(EmptyingQuestion(folder, toDelete, toTrash), false))
        return false;
    emptying.before = BuildRecord::Snapshot(dest);
    emptying.previous = previous;
    emptying.emptied = true;
    // Only now that the writer agreed: the translation run's folder is theirs until then.
    if (hasLeftover && IsRealFolder(QFileInfo(leftover))) {
        // File by file, as counted above: what the translation runs wrote is deleted.
        emptying.problem = CleanFolderContents(leftover, true, true, previous);
        if (emptying.problem.isEmpty())
            QDir().rmdir(leftover);
    } else if (hasLeftover) {
        emptying.problem = RemoveOrTrash(leftover, previous);
    }
    // First, so that the cleaning then removes the folders they leave empty.
    for (const QString& file : recorded) {
        if (emptying.problem.isEmpty() && ItemExists(file))
            emptying.problem = RemoveOrTrash(file, previous);
    }
    if (emptying.problem.isEmpty())
        emptying.problem = CleanFolderContents(folder, false, removeInvisible, previous);
    for (const QString& file : emptying.alsoRemoved) {
        if (emptying.problem.isEmpty() && ItemExists(file))
            emptying.problem = RemoveOrTrash(file, previous);
    }
    return emptying.problem.isEmpty();
}

bool EmptyDestination(const BookSettings& book, UserPrompts& prompts)
{
    DestinationEmptying emptying;
    return EmptyDestination(book, prompts, emptying);
}

QString RemoveOrTrash(const QString& item, const BuildRecord& record)
{
    if (record.Holds(item)) {
        QFile::remove(item);
        return {};
    }
    QString reason;
    if (Globals::MoveToTrash(item, &reason))
        return {};
    return QStringLiteral("Quillory could not move \"") + QDir::toNativeSeparators(item)
        + QStringLiteral("\" to the Trash: ") + reason
        + QStringLiteral(". The build stopped before writing, so that nothing of yours is overwritten.");
}

namespace {

// Visits, deepest first, each file CleanFolderContents removes, and each folder it may remove
// once that folder is empty.
// Visits what a cleaning would remove, deepest first; visit answers whether to go on. False when
// a visit stopped the walk.
bool VisitRemovable(const QString& folder, bool removeAll, bool removeInvisibleItems,
    const std::function<bool(const QString& path, bool isFolder)>& visit)
{
    const bool inImages = Text::Equals(QFileInfo(folder).fileName(), QStringLiteral("images"));
    const QStringList names = Children(folder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString path = folder + u'/' + *name;
        const QFileInfo info(path);
        const bool dotNamed = name->startsWith(u'.');
        const bool isFolder = IsRealFolder(info);
        // A dot-named folder is never entered, whatever the preference: it may be a version
        // control system's (".svn", ".git"), which the cleaning would damage.
        if (isFolder && !Text::Equals(*name, QStringLiteral("Preview")) && (removeAll || !dotNamed)
            && !VisitRemovable(path, removeAll, removeInvisibleItems, visit))
            return false;
        if (dotNamed && !removeAll && (isFolder || !removeInvisibleItems))
            continue;
        if ((isFolder || removeAll || inImages || IsBuildFileKind(*name)) && !visit(path, isFolder))
            return false;
    }
    return true;
}

} // namespace

QString CleanFolderContents(const QString& folder, bool removeAll, bool removeInvisibleItems, const BuildRecord& record)
{
    QString problem;
    VisitRemovable(folder, removeAll, removeInvisibleItems, [&record, &problem](const QString& path, bool isFolder) {
        // Only an emptied folder goes: a folder that still holds something the build did not
        // write is kept with it.
        if (isFolder)
            QDir().rmdir(path);
        else
            problem = RemoveOrTrash(path, record);
        return problem.isEmpty();
    });
    return problem;
}

QString CleanFolderContents(const QString& folder, bool removeAll)
{
    return CleanFolderContents(
        folder, removeAll, Preferences::BooleanValue(PreferenceKeys::kRemoveInvisibleItems, false));
}

bool HasRemovable(const QString& folder, bool removeInvisibleItems)
{
    bool found = false;
    // A folder that still holds what stays is not removed, so only an empty one counts.
    VisitRemovable(folder, false, removeInvisibleItems, [&found](const QString& path, bool isFolder) {
        found = !isFolder || Children(path).isEmpty();
        return !found;
    });
    return found;
}

QString PrepareDestination(BookSettings& book)
{
    const QString set = book.DestFolder();
    if (!set.isEmpty() && QFileInfo(set).isDir())
        return set;
    if (set.isEmpty() && book.FindAgain(BookSettings::Folder::Destination))
        return book.DestFolder();
    QStringList wanted;
    if (!set.isEmpty()) {
        wanted.append(set);
    } else {
        const BookSettings::FolderTried tried = book.Tried(BookSettings::Folder::Destination);
        wanted = { tried.relative, tried.absolute };
    }
    for (const QString& folder : std::as_const(wanted)) {
        if (folder.isEmpty() || !QFileInfo(QFileInfo(folder).absolutePath()).isDir()
            || !RefusedDestination(folder).isEmpty() || !QDir().mkdir(folder))
            continue;
        if (set.isEmpty())
            book.FindAgain(BookSettings::Folder::Destination);
        return folder;
    }
    return {};
}

void ListFilesToRemove(const QString& folder, bool removeAll, bool removeInvisibleItems, const BuildRecord& record,
    QStringList& toDelete, QStringList& toTrash)
{
    VisitRemovable(
        folder, removeAll, removeInvisibleItems, [&record, &toDelete, &toTrash](const QString& path, bool isFolder) {
            if (!isFolder)
                (record.Holds(path) ? toDelete : toTrash).append(path);
            return true;
        });
}

void RemoveWriteTemporaries(const QString& root, const QString& imagesRoot)
{
    SafeFiles::RemoveWriteTemporaries(root);
    SafeFiles::RemoveWriteTemporaries(SafeFiles::SafeChildPath(root, QStringLiteral("html")));
    SafeFiles::RemoveWriteTemporaries(SafeFiles::SafeChildPath(imagesRoot, QStringLiteral("images")));
}

void DeleteFolder(const QString& item, bool deleteFolders)
{
    if (item.isEmpty())
        return;
    const QFileInfo info(item);
    if (!IsRealFolder(info)) {
        QFile::remove(item);
        return;
    }
    const QStringList names = Children(item);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        DeleteFolder(item + u'/' + *name, deleteFolders);
        BusyScope::Yield();
    }
    if (deleteFolders)
        QDir().rmdir(item);
}

QString CreateTargetSubFolder(
    const QString& subFolderName, const QString& parentFolder, UserPrompts& prompts, Progress& progress)
{
    if (parentFolder.isEmpty() || !QFileInfo(parentFolder).isDir())
        return {};
    const QString child = SafeFiles::SafeChildPath(parentFolder, subFolderName);
    if (!child.isEmpty() && !QFileInfo(child).isDir())
        QDir(parentFolder).mkdir(subFolderName);
    if (child.isEmpty() || !QFileInfo(child).isDir()) {
        prompts.myAlert(QStringLiteral("There was a problem creating the ") + subFolderName
                + QStringLiteral(" sub-folder for your Help book."),
            true);
        progress.EndProgress();
        return {};
    }
    return child;
}

std::optional<ExportOutputFolders> ChooseOutputRoot(const BookSettings& book, const QString& destination,
    UserPrompts& prompts, Progress& progress, const QString& bundleLanguageFolder)
{
    const QString& dest = destination;
    if (IsAppleBundleBuild(book)) {
        if (!bundleLanguageFolder.isEmpty() && QFileInfo(bundleLanguageFolder).isDir()) {
            // The language folder lies in the bundle's Resources folder, where shared images go.
            return ExportOutputFolders { bundleLanguageFolder, QFileInfo(bundleLanguageFolder).absolutePath() };
        }
        return ExportOutputFolders { dest, dest };
    }
    if (book.exportForLocalization) {
        const QString language = CreateTargetSubFolder(book.baselanguage, dest, prompts, progress);
        if (language.isEmpty())
            return std::nullopt;
        const QString root = CreateTargetSubFolder(book.Title(), language, prompts, progress);
        if (root.isEmpty())
            return std::nullopt;
        return ExportOutputFolders { root, root };
    }
    return ExportOutputFolders { dest, dest };
}

qint32 CopyFolder(const QString& source, const QString& destination, const QString& newName, const CopyOptions& options)
{
    if (source.isEmpty() || !ItemExists(source) || destination.isEmpty())
        return -1;
    const QFileInfo info(source);
    // A copy into its own tree would never end.
    if (IsRealFolder(info) && IsSameOrInside(CanonicalFolder(destination), CanonicalFolder(source)))
        return -1;
    if (!QFileInfo(destination).isDir())
        QDir().mkpath(destination);
    if (!QFileInfo(destination).isDir())
        return -1;
    if (info.fileName().startsWith(u'.') || info.isSymLink())
        return 0;
    const QString target = SafeFiles::SafeChildPath(destination, newName.isEmpty() ? info.fileName() : newName);
    if (!info.isDir())
        return !target.isEmpty() && CopyFileReplacing(source, target, options.sync) ? 0 : 1;

    if (target.isEmpty())
        return -1;
    if (!QFileInfo(target).isDir() && !QDir(destination).mkdir(QFileInfo(target).fileName()))
        return -1;
    qint32 result = 0;
    for (const QString& name : Children(source)) {
        result += CopyFolder(source + u'/' + name, target, QString(), options);
        if (options.afterEach)
            options.afterEach();
        BusyScope::Yield();
    }
    return result;
}

qint32 CopyFolderContents(const QString& source, const QString& destination, const CopyOptions& options)
{
    if (source.isEmpty() || !ItemExists(source) || destination.isEmpty())
        return -1;
    if (!IsRealFolder(QFileInfo(source)))
        return CopyFolder(source, destination, QString(), options);
    if (IsSameOrInside(CanonicalFolder(destination), CanonicalFolder(source)))
        return -1;
    qint32 result = 0;
    for (const QString& name : Children(source)) {
        if (!name.startsWith(u'.'))
            result += CopyFolder(source + u'/' + name, destination, QString(), options);
        if (options.afterEach)
            options.afterEach();
        BusyScope::Yield();
    }
    return result;
}

bool CopyFileReplacing(const QString& source, const QString& destination, SafeFiles::Sync sync)
{
    // Only a regular file is copied: a FIFO among the extras would never end.
    QFile in;
    if (source.isEmpty() || destination.isEmpty() || !RegularFiles::Open(in, source))
        return false;
    // In pieces, so that a movie among the extras is never held whole.
    return SafeFiles::AtomicCopy(in, destination, sync);
}

bool DuplicateFile(const QString& source, const QString& destination)
{
    if (source.isEmpty() || !QFileInfo(source).isFile() || destination.isEmpty())
        return false;
    return CopyFileReplacing(source, destination) && QFileInfo(destination).size() == QFileInfo(source).size();
}

QString GetUniqueFileName(const QString& fileName, const QString& folder)
{
    const QString first = SafeFiles::SafeChildPath(folder, fileName);
    if (first.isEmpty())
        return {};
    if (!ItemExists(first))
        return fileName;
    const int dot = fileName.lastIndexOf(u'.');
    const bool hasSuffix = dot >= 0 && dot + 1 < fileName.size();
    const QString base = hasSuffix ? fileName.left(dot) : fileName;
    const QString suffix = hasSuffix ? fileName.mid(dot) : QString();
    for (qint64 n = 1;; ++n) {
        const QString candidate = base + QString::number(n) + suffix;
        BusyScope::Yield();
        const QString path = SafeFiles::SafeChildPath(folder, candidate);
        if (!path.isEmpty() && !ItemExists(path))
            return candidate;
    }
}

QByteArray ToSafeEndings(const QByteArray& text)
{
    QByteArray result = text;
    result.replace("\r\n", "\n");
    result.replace('\r', '\n');
    return result;
}

bool ConvertToSafeEndings(const QString& file)
{
    QByteArray bytes;
    if (file.isEmpty()
        || RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes) != RegularFiles::ReadResult::Ok)
        return false;
    const QDateTime modified = QFileInfo(file).fileTime(QFileDevice::FileModificationTime);
    const QByteArray converted = ToSafeEndings(bytes);
    if (converted == bytes)
        return true;
    if (!SafeFiles::AtomicWrite(file, converted))
        return false;
    QFile written(file);
    return written.open(QIODevice::ReadOnly) && written.setFileTime(modified, QFileDevice::FileModificationTime);
}

bool SetExecutePermissions(const QString& folder, BuildRecord* walked, int threads)
{
    if (folder.isEmpty())
        return false;
    const QByteArray top = QFile::encodeName(folder);
    struct stat st { };
    if (::lstat(top.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    PermissionsWalk walk { AddPermissionsAt(AT_FDCWD, top.constData(), st.st_mode, true), walked, threads };
    // Links are neither followed nor changed: the output must not reach outside itself.
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return topFd >= 0 && AddPermissionsBelow(topFd, walk, QByteArray()) && walk.ok;
}

} // namespace ExportFolders
