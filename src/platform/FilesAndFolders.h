#pragma once

// The application's own folders, public folders, the Trash, and comparisons of file
// references. A file reference is an absolute path; the empty text is a missing reference.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct stat;

class UserPrompts;

namespace Globals {

// The application support folder (created when missing); empty, after an alert with a beep
// when prompts are given, when it cannot be had.
QString GetSupportFolder(UserPrompts* prompts = nullptr);
QString GetLibraryFilesFolder();
QString AppleNavBarFile();
QString ResourcesFolder();
QString GetAssuredFolder(const QString& folder);
void CreatePublicFolder(const QString& folder);
// Moves the item into the Trash under a free name (name, name1, name2, ...); true when moved.
// An item on another volume than the home Trash goes to that volume's own Trash (.Trash/<uid> or
// .Trash-<uid> at its top folder), so that it is not copied across; a link goes as a link.
// When it cannot be moved, reason (if given) says why.
bool MoveToTrash(const QString& item, QString* reason = nullptr);
// Whether something takes the name: also a link whose target is gone.
bool ItemExists(const QString& path);
// The names in the open folder folderFd but "." and "..", in the folder's order; folderFd stays
// open. True when the folder was read to its end.
bool ReadFolderNamesAt(int folderFd, std::vector<QByteArray>& names);
// Reads the open folder folderFd, which it closes, telling visit each item but "." and ".." with
// its own status (links not followed; null when the item could not be looked at, such as one gone
// since the folder was read), and the folder's descriptor to look names up in. Stops when visit
// says false. True when the folder was read to its end.
bool ReadFolderAt(
    int folderFd, const std::function<bool(int folderFd, const char* name, const struct stat* status)>& visit);
bool Equals(const QString& a, const QString& b);
bool isWithinFolder(const QString& folder, const QString& item);
QString CleanShellPath(const QString& item);
QString GetSystemVersionString();
// The version text for a system version code (0x1068 gives "Apple Mac OS X 10.6.8"); sets SysVers.
QString GetSystemVersionString(quint32 versionCode);

} // namespace Globals

namespace Utilities {

QString UserAppSupportFolder();
QString NameWithoutExtension(const QString& item);
// The name a save dialog offers: the suggested name with the extension added.
QString SaveFileName(const QString& suggestedName, const QString& extension);
bool FolderItemAvailable(const QByteArray& savedLocation);
bool FolderItemAvailable(const QByteArray& savedLocation, const QStringList& mountedVolumes);
bool ConfirmPartialVolumeMatch(const QString& mountedName, const QString& storedName);
// Shows an anchor of the application's own help through showAnchor; false for an empty anchor
// or when no help viewer is given.
bool LookupAppleHelpAnchor(const QString& anchor, const std::function<bool(const QString&)>& showAnchor);

} // namespace Utilities
