/*
 * Lays out a help-book bundle on disk, composes its two metadata files, copies the icon and runs
 * hiutil over a folder of pages. The folder functions feed the rest: each makes what is missing
 * and hands on a path, and an empty path stands for failure all the way down, so the save
 * functions and the indexer test for it first. The metadata texts are composed apart from the
 * functions that write them. Everything is derived from the book settings and the paths passed in,
 * so no state carries over from one call to the next.
 */
#include "export/AppleHelpBundle.h"

#include "export/ExportFolders.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>
#include <utility>
#include <vector>

namespace AppleHelpBundle {

namespace {

// A bare name, looked up in the PATH at each run, so nothing depends on where the tool is
// installed.
const QString kIndexerProgram = QStringLiteral("hiutil");

// The child folder, made when missing; empty when it cannot be had or the name is not one
// plain path component.
QString AssuredChild(const QString& parent, const QString& name)
{
    // An empty parent gives an empty answer, which lets callers chain these calls and check only
    // the last result.
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        return {};
    const QString child = SafeFiles::SafeChildPath(parent, name);
    if (child.isEmpty())
        return {};
    // The answer of mkdir is not looked at, because the test below judges the folder itself. That
    // also accepts a folder another process made in the meantime, and turns down a plain file of
    // the same name.
    if (!QFileInfo(child).isDir())
        QDir(parent).mkdir(name);
    return QFileInfo(child).isDir() ? child : QString();
}

// Text for an XML element: markup characters escaped, and the control characters XML 1.0
// cannot hold dropped.
QString XMLText(const QString& text)
{
    // Quotes stay as they are, since the result goes between tags and not into an attribute.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Each input character is looked at once, so the ampersand of an escape just written is
        // not escaped again: "R&D" grows from three characters to seven.
        if (c == u'&')
            result += QStringLiteral("&amp;");
        else if (c == u'<')
            result += QStringLiteral("&lt;");
        else if (c == u'>')
            result += QStringLiteral("&gt;");
        else if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        else
            result += c;
    }
    return result;
}

// Text for a quoted value of a strings file.
QString StringsText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // The backslash needs escaping as much as the quote does: a title ending in a bare one
        // would otherwise turn the closing quote into part of the value.
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'"')
            result += QStringLiteral("\\\"");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else
            result += c;
    }
    return result;
}

// Removes the space character only; tabs and other white space stay.
QString WithoutBlanks(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

} // namespace

QString GetBundleContentsFolder(const BookSettings& book, const QString& destination)
{
    // Without the title check, a book with no title would get a folder named just ".help".
    if (destination.isEmpty() || book.Title().isEmpty())
        return {};
    const QString bundle = AssuredChild(destination, book.Title() + QStringLiteral(".help"));
    return AssuredChild(bundle, QStringLiteral("Contents"));
}

QString GetBundleBaseLanguageFolder(const BookSettings& book, const QString& destination)
{
    // An empty title is not tested here: GetBundleContentsFolder answers it with an empty path,
    // which then passes through both calls below.
    if (destination.isEmpty() || book.baselanguage.isEmpty())
        return {};
    // Up to four folders are made on the way, but the destination itself must already exist. Title
    // "Guide" and language "en" end in Guide.help/Contents/Resources/en.lproj.
    const QString resources = AssuredChild(GetBundleContentsFolder(book, destination), QStringLiteral("Resources"));
    return AssuredChild(resources, book.baselanguage + QStringLiteral(".lproj"));
}

QString BundleIdentifier(const QString& identifier)
{
    const QString suffix = QStringLiteral(".help");
    // Applying this to its own result changes nothing, so an identifier that was already completed
    // can be passed again.
    return Text::EndsWith(identifier, suffix) ? identifier : identifier + suffix;
}

// InfoPlistText and HelpIndexLocation both take the name from here; if they differed, the property
// list would point to an index that is not there. The title "My Guide" gives "MyGuide.helpindex",
// while the bundle folder keeps its blank.
QString HelpIndexFileName(const BookSettings& book)
{
    return WithoutBlanks(book.Title()) + QStringLiteral(".helpindex");
}

QString TopicListStyleSheetPath(const BookSettings& book)
{
    // A frames site keeps its contents style sheet in html/, beside its navigation page.
    return book.UseFrames ? QStringLiteral("html/tocstyles.css") : QStringLiteral("tocstyles.css");
}

QString InfoPlistText(const BookSettings& book)
{
    // The test and the file name are the same as in SaveAppleIconFile, so the key appears just
    // when that function has a file to copy. Change the two together.
    const QString icon = book.AppleIcon();
    // A path names only what the build writes: the icon it copies, the index it asks the indexer
    // for (whose absence the build's log then tells).
    const std::optional<QString> iconPath = IsIconFile(icon)
        ? std::optional<QString>(QStringLiteral("images/") + QFileInfo(icon).fileName())
        : std::nullopt;
    const std::optional<QString> indexPath
        = book.IndexingOnExport ? std::optional<QString>(HelpIndexFileName(book)) : std::nullopt;
    // A missing value and an empty one differ: an entry without a value is left out of the file,
    // while an empty text is still written as an empty string. A book with no remote address
    // therefore keeps its HPDBookRemoteURL key.
    const std::vector<std::pair<QString, std::optional<QString>>> entries = {
        { QStringLiteral("CFBundleDevelopmentRegion"), book.baselanguage },
        { QStringLiteral("CFBundleIdentifier"), BundleIdentifier(book.bundleidentifier) },
        { QStringLiteral("CFBundleInfoDictionaryVersion"), QStringLiteral("6.0") },
        { QStringLiteral("CFBundleName"), book.bundlebundlename },
        { QStringLiteral("CFBundlePackageType"), QStringLiteral("BNDL") },
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1") },
        { QStringLiteral("CFBundleSignature"), QStringLiteral("hbwr") },
        { QStringLiteral("CFBundleVersion"), book.bundleContentVersion },
        { QStringLiteral("HPDBookAccessPath"), HTMLUtils::BookIndexFileName(&book) + QStringLiteral(".html") },
        { QStringLiteral("HPDBookIconPath"), iconPath },
        { QStringLiteral("HPDBookIndexPath"), indexPath },
        { QStringLiteral("HPDBookKBProduct"), book.bundleKBTagCode },
        { QStringLiteral("HPDBookKBURL"), book.bundleSupportSiteURL },
        { QStringLiteral("HPDBookRemoteURL"), book.BundleRemoteContentURL },
        { QStringLiteral("HPDBookTitle"), book.Title() },
        { QStringLiteral("HPDBookType"), QStringLiteral("3") },
        { QStringLiteral("HPDBookTopicListCSSPath"), TopicListStyleSheetPath(book) },
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n"
                                  "<dict>\n");
    for (const auto& [key, value] : entries) {
        if (!value)
            continue;
        // The keys are literals free of markup characters, so only the value has to go through
        // XMLText.
        text += QStringLiteral("\t<key>") + key + QStringLiteral("</key>\n");
        text += QStringLiteral("\t<string>") + XMLText(*value) + QStringLiteral("</string>\n");
    }
    text += QStringLiteral("</dict>\n</plist>\n");
    return text;
}

bool SaveBundleInfoPlistFile(const BookSettings& book, const QString& contentsFolder)
{
    if (contentsFolder.isEmpty() || !QFileInfo(contentsFolder).isDir())
        return false;
    const QString file = SafeFiles::SafeChildPath(contentsFolder, QStringLiteral("Info.plist"));
    // The bytes must be UTF-8, because the first line of the text declares that encoding.
    return !file.isEmpty() && SafeFiles::AtomicWrite(file, InfoPlistText(book).toUtf8(), SafeFiles::Sync::Deferred);
}

QByteArray InfoPlistStringsBytes(const BookSettings& book) { return InfoPlistStringsBytes(book.Title()); }

QByteArray InfoPlistStringsBytes(const QString& title)
{
    const QString text = QStringLiteral("/* Localized versions of Info.plist keys */\r")
        + QStringLiteral("HPDBookTitle = \"") + StringsText(title) + QStringLiteral("\";");
    QByteArray bytes;
    // Two bytes for each UTF-16 unit and two for the byte-order mark, so a text of ten units takes
    // 22.
    bytes.reserve(2 + 2 * text.size());
    bytes.append(char(0xFE));
    bytes.append(char(0xFF));
    // Splitting each unit by hand puts the high byte first whatever the byte order of the machine:
    // U+00E9 becomes 00 E9. A character beyond U+FFFF is already two units in a QString and is
    // written as both, in order.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

bool SaveBundleStringsFile(const BookSettings& book, const QString& languageFolder)
{
    if (languageFolder.isEmpty() || !QFileInfo(languageFolder).isDir())
        return false;
    const QString file = SafeFiles::SafeChildPath(languageFolder, QStringLiteral("InfoPlist.strings"));
    return !file.isEmpty() && SafeFiles::AtomicWrite(file, InfoPlistStringsBytes(book), SafeFiles::Sync::Deferred);
}

bool IsIconFile(const QString& path)
{
    static const QStringList kinds = { QStringLiteral("icns"), QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("bmp"), QStringLiteral("ico") };
    // The suffix is what follows the last dot, so "logo.v2.PNG" passes the first test. The file
    // system is asked only when the suffix fits, and an empty path fails without reaching it.
    return kinds.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive) && RegularFiles::IsRegular(path);
}

bool SaveAppleIconFile(const BookSettings& book, const QString& outputRoot, const QString& imagesRoot)
{
    const QString icon = book.AppleIcon();
    // An unsuitable icon counts as nothing to copy and not as a failure; InfoPlistText leaves its
    // key out in the same case.
    if (icon.isEmpty() || !IsIconFile(icon))
        return true;
    // Only the bundle's images folder is made here. The plain output folder must be there already,
    // or the copy is reported as failed.
    const QString folder
        = ExportFolders::IsAppleBundleBuild(book) ? AssuredChild(imagesRoot, QStringLiteral("images")) : outputRoot;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Only the file name is kept, so /art/logo.png arrives as logo.png and replaces a file of that
    // name.
    const QString target = SafeFiles::SafeChildPath(folder, QFileInfo(icon).fileName());
    return !target.isEmpty() && ExportFolders::CopyFileReplacing(icon, target, SafeFiles::Sync::Deferred);
}

HelpIndexTarget HelpIndexLocation(
    const BookSettings& book, const QString& destination, const QString& bundleLanguageFolder)
{
    // A bundle book whose language folder could not be had arrives with an empty path and is
    // handled like any other book below.
    if (ExportFolders::IsAppleBundleBuild(book) && !bundleLanguageFolder.isEmpty())
        return { SafeFiles::SafeChildPath(bundleLanguageFolder, HelpIndexFileName(book)), bundleLanguageFolder };
    // Cleaning drops a trailing slash, after which fileName() would be empty: "/out/site/" becomes
    // "/out/site" and the index is named "site.helpindex".
    const QString dest = QDir::cleanPath(destination);
    // Both fields of the target stay empty, which RunHelpIndexer recognizes and reports instead of
    // starting the tool.
    if (destination.isEmpty())
        return {};
    const QString name = QFileInfo(dest).fileName() + QStringLiteral(".helpindex");
    return { SafeFiles::SafeChildPath(dest, name), dest };
}

QStringList HelpIndexerArguments(const BookSettings& book, const HelpIndexTarget& target)
{
    // The "a" in "-Ca" asks hiutil to include the anchors, and "-f" must stand directly before the
    // index file it names.
    QStringList arguments = { book.IndexingOmitAnchors ? QStringLiteral("-C") : QStringLiteral("-Ca"),
        QStringLiteral("-f"), target.indexFile, target.folder };
    const QString remote = book.IndexingRemoteURL.trimmed();
    // An address of nothing but blanks counts as none. The one passed on ends in exactly the slash
    // it had or one added here: "docs" becomes "docs/", and "docs/" stays.
    if (book.IndexingUseRemote && !remote.isEmpty())
        arguments << QStringLiteral("-r") << (remote.endsWith(u'/') ? remote : remote + u'/');
    return arguments;
}

HelpIndexerResult RunHelpIndexer(const BookSettings& book, const HelpIndexTarget& target)
{
    HelpIndexerResult result;
    if (target.indexFile.isEmpty() || target.folder.isEmpty()) {
        result.output = QStringLiteral("Problem running Help indexer: the book has no folder to index.");
        return result;
    }
    const QString program = QStandardPaths::findExecutable(kIndexerProgram);
    if (program.isEmpty()) {
        result.output = QStringLiteral("The help index was not made: the help indexer \"hiutil\" is not available "
                                       "on this system.");
        return result;
    }
    QProcess process;
    // Error messages are merged into the normal output, so the single read below collects both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, HelpIndexerArguments(book, target));
    // On this path both flags stay false, which tells a tool that never started from one that ran
    // and failed.
    if (!process.waitForStarted()) {
        result.output = QStringLiteral("Problem running Help indexer: ") + process.errorString();
        return result;
    }
    result.ran = true;
    // Closing the input gives the tool an end of file should it try to read, where it could
    // otherwise wait forever.
    process.closeWriteChannel();
    // No time limit, since indexing a large book can take long; the calling thread is blocked
    // until the tool ends.
    process.waitForFinished(-1);
    result.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // The exit code means something only after a normal exit, so a crash has to be ruled out
    // first.
    result.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A failure without any output still gets a text, so the caller has something to show.
    if (!result.succeeded && result.output.isEmpty())
        result.output = QStringLiteral("Problem running Help indexer: it ended with code ")
            + QString::number(process.exitCode()) + u'.';
    return result;
}

} // namespace AppleHelpBundle
