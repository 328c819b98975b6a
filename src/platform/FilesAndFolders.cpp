#include "platform/FilesAndFolders.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "platform/Preferences.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString AppBundleIdentifier() { return QString::fromUtf16(Preferences::kBundleIdentifier); }

bool CopyRecursively(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (!info.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QStringList children
        = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& child : children) {
        if (!CopyRecursively(from + u'/' + child, to + u'/' + child))
            return false;
    }
    return true;
}

bool RemoveItem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// The device of a path, the link itself for a link; -1 when it cannot be read.
qint64 DeviceOf(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_dev);
}

// A folder of the Trash that only the user may use: made when missing, never a link.
bool OwnTrashFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid()
        && ::access(path.constData(), W_OK | X_OK) == 0;
}

struct TrashPlace {
    QString folder;
    // The top folder of the volume whose own Trash this is; empty for the home Trash.
    QString topFolder;
};

// The home Trash for an item on its volume; else the item's volume's own Trash: the shared
// .Trash/<uid> when the volume has a proper shared .Trash (a sticky folder, no link), otherwise
// .Trash-<uid>. The home Trash again when the volume has none that can be had.
TrashPlace TrashFor(const QString& absolute)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString home = dataHome + QStringLiteral("/Trash");
    if (!QDir().mkpath(home))
        return {};
    const qint64 device = DeviceOf(absolute);
    if (device < 0 || device == DeviceOf(home))
        return { home, {} };
    const QString top = QDir::cleanPath(QStorageInfo(QFileInfo(absolute).absolutePath()).rootPath());
    if (top.isEmpty() || DeviceOf(top) != device)
        return { home, {} };
    const QString uid = QString::number(::getuid());
    const QString base = top == u"/" ? QString() : top;
    struct stat shared { };
    const QByteArray sharedPath = QFile::encodeName(base + QStringLiteral("/.Trash"));
    if (::lstat(sharedPath.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
        const QString own = base + QStringLiteral("/.Trash/") + uid;
        if (OwnTrashFolder(own))
            return { own, top };
    }
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (OwnTrashFolder(own))
        return { own, top };
    return { home, {} };
}

// The parent folder of an item in a form that compares equal for the same folder.
QString ParentKey(const QString& item)
{
    const QFileInfo info(item);
    const QString parent = info.absolutePath();
    const QString canonical = QFileInfo(parent).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(parent) : canonical;
}

} // namespace

namespace Globals {

QString GetAssuredFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

QString GetSupportFolder(UserPrompts* prompts)
{
    const QString folder = GetAssuredFolder(Utilities::UserAppSupportFolder() + u'/' + AppBundleIdentifier());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (prompts != nullptr) {
            prompts->myAlert(
                QStringLiteral("Quillory cannot access the Application Support folder and cannot continue."), true);
        }
        return {};
    }
    return folder;
}

QString GetLibraryFilesFolder()
{
    const QString support = GetSupportFolder();
    if (support.isEmpty())
        return {};
    const QString folder = GetAssuredFolder(support + QStringLiteral("/Library Files"));
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return {};
    return folder;
}

QString AppleNavBarFile()
{
    const QString support = GetSupportFolder();
    if (support.isEmpty() || !QFileInfo(support).isDir())
        return {};
    return support + QStringLiteral("/NavBar.css");
}

QString ResourcesFolder()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (executableFolder.isEmpty())
        return {};
    const QDir parent = QFileInfo(executableFolder).dir();
    // The build tree keeps resources/ beside bin/; an installed tree keeps them under share/.
    for (const QString& candidate :
        { parent.filePath(QStringLiteral("resources")), parent.filePath(QStringLiteral("share/quillory/resources")) }) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    return {};
}

void CreatePublicFolder(const QString& folder)
{
    // Build output is made with the process's default permissions; opening it to other users
    // would let them change a help system before it ships.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

bool ItemExists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

bool ReadFolderNamesAt(int folderFd, std::vector<QByteArray>& names)
{
    // Read through a descriptor of its own, which the listing closes.
    const int listed = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return whole;
}

bool ReadFolderAt(
    int folderFd, const std::function<bool(int folderFd, const char* name, const struct stat* status)>& visit)
{
    std::vector<QByteArray> names;
    bool whole = ReadFolderNamesAt(folderFd, names);
    for (const QByteArray& name : names) {
        struct stat status { };
        const bool looked = ::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (!visit(folderFd, name.constData(), looked ? &status : nullptr)) {
            whole = false;
            break;
        }
    }
    ::close(folderFd);
    return whole;
}

bool MoveToTrash(const QString& item, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    if (item.isEmpty() || !ItemExists(item))
        return fail(QStringLiteral("it is not there"));
    const QFileInfo itemInfo(item);
    const QString absolute = QDir::cleanPath(itemInfo.absoluteFilePath());
    const TrashPlace place = TrashFor(absolute);
    if (place.folder.isEmpty())
        return fail(QStringLiteral("the Trash folder could not be made"));
    const QString files = place.folder + QStringLiteral("/files");
    const QString info = place.folder + QStringLiteral("/info");
    if (!QDir().mkpath(files) || !QDir().mkpath(info))
        return fail(QStringLiteral("the Trash folder ") + place.folder + QStringLiteral(" could not be made"));

    const QString name = itemInfo.fileName();
    QString freeName = name;
    for (int n = 1;
         ItemExists(files + u'/' + freeName) || ItemExists(info + u'/' + freeName + QStringLiteral(".trashinfo")); ++n)
        freeName = name + QString::number(n);

    // A volume's own Trash names the item relative to the volume's top folder, so that the
    // volume can be mounted elsewhere.
    const QString recorded = place.topFolder.isEmpty() ? absolute : QDir(place.topFolder).relativeFilePath(absolute);
    const QByteArray trashInfo = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recorded, "/")
        + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    const QString infoFile = info + u'/' + freeName + QStringLiteral(".trashinfo");
    if (!SafeFiles::AtomicWrite(infoFile, trashInfo))
        return fail(QStringLiteral("the Trash folder ") + place.folder + QStringLiteral(" cannot be written"));

    const QString target = files + u'/' + freeName;
    if (QDir().rename(absolute, target))
        return true;
    // The home Trash on another volume, when that volume has no Trash of its own: copy, then
    // remove the original only when the copy is whole.
    if (place.topFolder.isEmpty() && CopyRecursively(absolute, target) && RemoveItem(absolute))
        return true;
    RemoveItem(target);
    QFile::remove(infoFile);
    return fail(QStringLiteral("it could be neither moved nor copied into the Trash folder ") + place.folder);
}

bool Equals(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // File names on Linux are case-sensitive: "Book" and "book" are two items.
    return ParentKey(a) == ParentKey(b) && QFileInfo(a).fileName() == QFileInfo(b).fileName();
}

bool isWithinFolder(const QString& folder, const QString& item)
{
    if (folder.isEmpty() || item.isEmpty())
        return false;
    QString current = QDir::cleanPath(QFileInfo(item).absoluteFilePath());
    while (true) {
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            return false;
        if (Equals(folder, parent))
            return true;
        current = parent;
    }
}

QString CleanShellPath(const QString& item)
{
    if (item.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(item).absoluteFilePath());
}

QString GetSystemVersionString(quint32 versionCode)
{
    bool ok = false;
    const int number = QString::number(versionCode, 16).toInt(&ok);
    if (ok)
        Utilities::SysVers = number;
    const int value = Utilities::SysVers;
    QString text = QStringLiteral("Apple Mac OS ");
    if (value > 1000)
        text += QStringLiteral("X ");
    text += QString::number(value / 100) + u'.' + QString::number((value % 100) / 10) + u'.'
        + QString::number(value % 10);
    return text;
}

QString GetSystemVersionString()
{
    // There is no system version code here: SysVers keeps its value, and the text names the
    // system actually running.
    return QSysInfo::prettyProductName();
}

} // namespace Globals

namespace Utilities {

QString UserAppSupportFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

QString NameWithoutExtension(const QString& item)
{
    if (item.isEmpty())
        return {};
    const QString name = QFileInfo(item).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString SaveFileName(const QString& suggestedName, const QString& extension)
{
    if (extension.isEmpty())
        return suggestedName;
    if (extension.startsWith(u'.'))
        return suggestedName + extension;
    return suggestedName + u'.' + extension;
}

bool ConfirmPartialVolumeMatch(const QString& mountedName, const QString& storedName)
{
    if (mountedName.isEmpty() || !Text::StartsWith(storedName, mountedName))
        return false;
    QString rest = Text::ReplaceFirst(storedName, mountedName, QString());
    rest = Text::ReplaceFirst(rest, QStringLiteral("-"), QString()).trimmed();
    bool ok = false;
    rest.toDouble(&ok);
    return ok;
}

bool FolderItemAvailable(const QByteArray& savedLocation, const QStringList& mountedVolumes)
{
    if (savedLocation.isEmpty())
        return false;
    const QByteArray marker = "volumes/";
    const qsizetype at = savedLocation.toLower().indexOf(marker);
    if (at < 0)
        return true;
    const QByteArray afterMarker = savedLocation.mid(at + marker.size());
    const qsizetype nul = afterMarker.indexOf('\0');
    QByteArray nameBytes = nul < 0 ? QByteArray() : afterMarker.left(nul);
    nameBytes.replace("\xC3\xBF", "");
    nameBytes.replace('\xFF', "");
    QString name = QString::fromUtf8(nameBytes);
    name.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive);
    name.replace(QStringLiteral("%3A"), QStringLiteral(":"), Qt::CaseInsensitive);
    for (const QString& volume : mountedVolumes) {
        if (Text::Equals(volume, name) || ConfirmPartialVolumeMatch(volume, name))
            return true;
    }
    return false;
}

bool FolderItemAvailable(const QByteArray& savedLocation)
{
    // Listing the mounts asks the system about each of them, and a book's file holds about a
    // dozen locations: only one on a named volume needs the list.
    if (!savedLocation.toLower().contains("volumes/"))
        return FolderItemAvailable(savedLocation, {});
    QStringList volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        volumes.append(QFileInfo(storage.rootPath()).fileName());
    return FolderItemAvailable(savedLocation, volumes);
}

bool LookupAppleHelpAnchor(const QString& anchor, const std::function<bool(const QString&)>& showAnchor)
{
    if (anchor.isEmpty() || !showAnchor)
        return false;
    return showAnchor(anchor);
}

} // namespace Utilities
