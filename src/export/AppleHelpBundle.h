#pragma once

// What makes an Apple Help build an Apple Help book: the help-book bundle's folders
// (DEST/<title>.help/Contents/Resources/<language>.lproj), its Info.plist and
// InfoPlist.strings, the book's icon, and the run of the help indexer "hiutil". Paths are
// absolute; the empty text is "no folder".

#include <QByteArray>
#include <QString>
#include <QStringList>

class BookSettings;

namespace AppleHelpBundle {

// The bundle's "Contents" folder inside the build's destination, made when missing; empty when
// there is no destination or the book no title, or the folder cannot be had.
QString GetBundleContentsFolder(const BookSettings& book, const QString& destination);
// The bundle's "<baselanguage>.lproj" folder (with "Resources" above it), made when missing;
// empty without a base language or when it cannot be had.
QString GetBundleBaseLanguageFolder(const BookSettings& book, const QString& destination);

// The bundle identifier: ".help" appended unless it already ends so (ignoring case).
QString BundleIdentifier(const QString& identifier);
// The help index file's name: the title without blanks, then ".helpindex".
QString HelpIndexFileName(const BookSettings& book);

// Where the contents style sheet lies, relative to the language folder: "tocstyles.css", or
// "html/tocstyles.css" for a frames site, which writes it beside its navigation page.
QString TopicListStyleSheetPath(const BookSettings& book);

// The Info.plist of the bundle: an XML property list of one dictionary of strings, keys in
// alphabetical order; values escaped for XML. The paths it names are those the build writes: the
// home page, the contents style sheet and the help index relative to the language folder, the
// icon relative to the Resources folder. The icon's key is there only when the book's icon is an
// icon file, the index's only when the build runs the indexer.
QString InfoPlistText(const BookSettings& book);
// Writes Info.plist into the Contents folder (atomically). False when it could not be written.
bool SaveBundleInfoPlistFile(const BookSettings& book, const QString& contentsFolder);

// InfoPlist.strings: the comment line and the HPDBookTitle line separated by one CR, the title
// escaped for a strings file, as UTF-16 big-endian behind its byte-order mark.
QByteArray InfoPlistStringsBytes(const BookSettings& book);
// The same for a book of that title (as a translation names it).
QByteArray InfoPlistStringsBytes(const QString& title);
bool SaveBundleStringsFile(const BookSettings& book, const QString& languageFolder);

// Whether the path names a regular file of an icon or picture type (.icns, .png, .jpg, ...):
// the only kind of file the book's icon may name, since the build publishes it.
bool IsIconFile(const QString& path);

// Copies the book's icon (when it names an icon file): for a bundle into imagesRoot/images
// (the bundle's Resources/images), otherwise into outputRoot itself. True when there was
// nothing to copy or the copy is in place.
bool SaveAppleIconFile(const BookSettings& book, const QString& outputRoot, const QString& imagesRoot);

// Where the help index goes and which folder it covers. A bundle book is indexed in its
// language folder under the name Info.plist gives (HPDBookIndexPath); any other book in its
// destination folder, under the destination folder's name.
struct HelpIndexTarget {
    QString indexFile;
    QString folder;
};
HelpIndexTarget HelpIndexLocation(
    const BookSettings& book, const QString& destination, const QString& bundleLanguageFolder);

// The indexer's arguments, one list entry each, never joined into a command line.
QStringList HelpIndexerArguments(const BookSettings& book, const HelpIndexTarget& target);

struct HelpIndexerResult {
    // Whether the indexer was found and started.
    bool ran = false;
    // Ran, ended normally and answered 0.
    bool succeeded = false;
    // What it printed, or why it did not run.
    QString output;
};

// Runs "hiutil" from the PATH, waiting for it. When it is not there the result says that the
// help index was not made on this system.
HelpIndexerResult RunHelpIndexer(const BookSettings& book, const HelpIndexTarget& target);

} // namespace AppleHelpBundle
