#pragma once

// Every setting of one help book, its settings file and its index database connection.

#include "foundation/Color.h"
#include "model/FolderRef.h"
#include "platform/Database.h"
#include "platform/FileStamp.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct ModelContext;
namespace BookImport {
struct Memory;
}

// The targets a book builds for, as Target holds them.
inline const QString kWebTarget = QStringLiteral("Web Browser");
inline const QString kAppleTarget = QStringLiteral("Apple Help Viewer");
inline const QString kCHMTarget = QStringLiteral("CHM (Windows HTML Viewer)");

// Whether the target is the CHM one, ignoring letter case.
bool IsCHMTarget(const QString& target);

class BookSettings {
public:
    // Files and folders are absolute paths; the empty text is "none".
    QString ImageFolder;
    QString DBFileName;
    qint32 IndexFileID = 0;
    QString IndexFileName;
    FolderRefPtr IndexRef;
    // What the imports into the book remember of each other while it is open.
    std::shared_ptr<BookImport::Memory> Imports;

    // Binds the object to its settings file and fills the defaults of a new book from the
    // preferences; nothing is read from the file (Read does that).
    explicit BookSettings(const QString& file = QString());
    BookSettings(const BookSettings&) = delete;
    BookSettings& operator=(const BookSettings&) = delete;

    // Reads the settings file that File names; false when there is no such file or it is not
    // XML (which is told through the context's alert), and then nothing is changed.
    bool Read(const ModelContext& context);
    // Writes every setting to File; false when File is not set or the file could not be written.
    bool Write(const ModelContext& context);
    // Copies every setting of source except File, the database file and connection and IndexRef.
    void CopySettingsToSave(const BookSettings& source);

    // A comma-separated font list as a CSS font-family value: quotes dropped, names trimmed,
    // names holding a blank wrapped in double quotes, joined by ", ".
    static QString FontList(const QString& fontList);

    // "Keyword_Exclusion.txt" in the source folder, created empty when missing; empty when the
    // source folder is not set or cannot be reached.
    QString KeywordExclusionFile() const;
    // The words of the keyword exclusion file, in file order (empty entries kept). The file is
    // read as UTF-8 when it is valid UTF-8, else as Windows-1252. No location or no file gives
    // no words; a file that is there but cannot be read (no permission, a folder in its place)
    // gives nothing, so that the caller can tell the user.
    std::optional<QStringList> ReadKeywordExclusionList() const;
    // The same words, with an unreadable file giving none.
    QStringList KeywordExclusionList() const { return ReadKeywordExclusionList().value_or(QStringList()); }

    QString AppleIcon() const { return pAppleIconFile; }
    void AppleIcon(const QString& value) { pAppleIconFile = value; }
    QString CaptionFont() const { return FontList(pCaptionFont); }
    void CaptionFont(const QString& value) { pCaptionFont = value; }
    QString DestFolder() const { return pDestFolder; }
    void DestFolder(const QString& value) { pDestFolder = value; }
    QString File() const { return pFile; }
    void File(const QString& value) { pFile = value; }
    // The settings file as this object last read or wrote it: another program's change shows
    // as a file that no longer matches.
    FileStamp FileAsRead;
    QString Font() const { return FontList(pFont); }
    void Font(const QString& value) { pFont = value; }
    // The base font list as it was set or read, before FontList.
    QString FontAsSet() const { return pFont; }
    QString HoverFont() const { return FontList(pHoverFont); }
    void HoverFont(const QString& value) { pHoverFont = value; }
    QString LinkFont() const { return FontList(pLinkFont); }
    void LinkFont(const QString& value) { pLinkFont = value; }
    qint32 NavWidth() const { return pNavWidth; }
    void NavWidth(qint32 value) { pNavWidth = value; }
    qint32 Size() const { return pSize; }
    void Size(qint32 value) { pSize = value; }
    QString VisitedFont() const { return FontList(pVisitedFont); }
    void VisitedFont(const QString& value) { pVisitedFont = value; }

    // Files, folders and target.
    QString TextEncoding;
    QString LastPlatformSave;

    // Library sets loaded for the book; empty means none.
    QString StyleSet;
    QString GlossarySet;
    QString PlaceholdersSet;
    QString CSSSet;
    QString HTMLSet;

    // Body text and image captions. textalign: 0 left, 1 centre, 2 right, 3 default.
    qint32 textalign = 0;
    // The file read gave no body font or no size (as New Help Book once stored): Font() and
    // Size() hold the defaults, which the settings window then stores.
    bool BaseTextMissing = false;
    qint32 CaptionSize = 0;
    bool CaptionBold = false;
    bool CaptionItalic = false;
    bool CaptionUnderline = false;
    Color CaptionColor;

    // Link styles.
    bool linkdefault = false;
    bool AppleStyleLinks = false;
    bool LinkBold = false;
    bool LinkItalic = false;
    bool LinkUnderline = false;
    Color LinkColor;
    bool VisitedBold = false;
    bool VisitedItalic = false;
    bool VisitedUnderline = false;
    Color VisitedColor;
    bool HoverBold = false;
    bool HoverItalic = false;
    bool HoverUnderline = false;
    Color HoverColor;

    // Contents and home page.
    bool ContentsOnHomePage = false;
    bool IncludeHomeLInks = false;
    QString ContentsLinkString;
    bool OmitContentsPage = false;
    bool DesignatedContentsPage = false;
    bool CollapsedIndex = false;
    QString ContentsListType;
    QString UpGraphicFile;
    QString DownGraphicFile;
    bool UseCustomContentsCSS = false;
    QString CustomContentsCSSFile;
    bool HasSubIndexLinks = false;
    qint32 SubIndexFontSize = 0;

    // Page navigation.
    bool ShowNextPreviousLinks = false;
    QString NextPageStr;
    QString PrevPageStr;
    QString NextChapterLinkText;
    QString PreviousChapterLinkText;
    bool ShowUpLevelLinks = false;
    QString UpOneLevelLinkText;
    bool ShowChapterNameInUpLinks = false;
    bool UseUpToChapterPrefix = false;
    QString UpChapterPrefixText;
    bool ShowPrintPageLink = false;
    QString PrintPageLinkText;
    qint32 navlinktextsize = 0;
    bool AppleNavLinks = false;
    QString AppleNavHomeLinkText;
    QString AppleNavContentsLinkText;

    // Frames and page width. FrameFixedWidthPane: 0 the navigation frame, 1 the content frame.
    bool UseFrames = false;
    qint32 FrameFixedWidthPane = 0;
    qint32 FrameFixedWidthPixels = 0;
    qint32 NavFrameTopPadding = 0;
    qint32 ContentFrameTopPadding = 0;
    bool UseTableToContrainWidth = false;
    qint32 TableWidthPixels = 0;

    // Apple Help.
    bool isAppleBundle = false;
    QString bundlebundlename;
    QString bundleContentVersion;
    QString bundleidentifier;
    QString bundleKBTagCode;
    QString BundleRemoteContentURL;
    QString bundleSupportSiteURL;
    bool appleanchorlinks = false;
    bool IgnoreKeyWords = false;
    bool IndexingOnExport = false;
    bool IndexingOmitAnchors = false;
    bool IndexingUseRemote = false;
    QString IndexingRemoteURL;

    // CHM.
    bool HasCHMContents = false;
    bool HasCHMIndex = false;
    bool HasCHMFullSearch = false;
    bool HasCHMSubindex = false;
    qint32 CHMSubIndexFontSize = 0;
    // The chapter sub-index of a build and its text size: a CHM book has a pair of its own.
    bool ChapterSubIndex() const { return IsCHMTarget(pTarget) ? HasCHMSubindex : HasSubIndexLinks; }
    qint32 ChapterSubIndexSize() const { return IsCHMTarget(pTarget) ? CHMSubIndexFontSize : SubIndexFontSize; }
    QString CHMBaseLanguage;
    qint32 WinLeft = 0;
    qint32 WinTop = 0;
    qint32 WinWidth = 0;
    qint32 WinHeight = 0;
    bool HasBackBtn = false;
    bool HasForwardBtn = false;
    bool HasOptionsBtn = false;
    bool HasPrintBtn = false;
    bool HasRefreshBtn = false;
    bool HasShowHideBtn = false;

    // Keywords and translation. translationExclusionList: placeholder names separated by tabs.
    qint32 minAutoKeyWordLen = 0;
    bool IgnoreAmpersandKeywords = false;
    QString baselanguage;
    bool exportForLocalization = false;
    QString translationExclusionList;

    QString SrcFolder() const { return pSrcFolder; }
    void SrcFolder(const QString& value) { pSrcFolder = value; }
    QString Title() const { return pTitle; }
    void Title(const QString& value) { pTitle = value; }
    QString Target() const { return pTarget; }
    void Target(const QString& value) { pTarget = value; }
    // Builds the book for another target than its own, for this object only: a chapter
    // sub-index switched on for the book's own target (with its text size) goes with it, since
    // the CHM settings and the others each keep a pair of their own.
    void TargetForBuild(const QString& target);
    // The book's index database file (absolute path; empty for none) and its one connection,
    // which exists exactly while a file is set. The connection is opened by
    // DBManager::OpenDatabase; setting another file keeps it and takes effect at that opening.
    QString DBFile() const { return pDBFile; }
    void DBFile(const QString& file);
    Database* DB() const { return pDB.get(); }
    // The database file as the name rule places it in the source folder; empty when the source
    // folder is not set or missing, or the name is not one plain file name. When no file has the
    // name exactly, a data file whose name differs from it only in letter case.
    QString GetDBFile() const;
    // Names the database after the title when it has no name yet.
    void initDBFileName();

    // The two folder settings that a book cannot be loaded or built without.
    enum class Folder { Source, Destination };
    // Where a folder setting was looked for when the settings file was read, and not found: the
    // absolute path it names and its relative path taken against the settings file's folder
    // (empty when the setting holds none). Both empty when the folder was found or is not set;
    // stored is the setting's text in the file, also when it names no path.
    struct FolderTried {
        QString absolute;
        QString relative;
        // The setting holds location data this system cannot read (no path of ours: saved by
        // another system); the two paths are then empty.
        bool unreadable = false;
        // The setting as the file holds it.
        QString stored;
    };
    FolderTried Tried(Folder folder) const;
    // Looks again for a folder that was not found when the settings file was read (it may have
    // been made since); true when it is found now, and the setting then holds it.
    bool FindAgain(Folder folder);

private:
    friend struct BookSettingsFile;

    // A location attribute whose item could not be found when it was read, or a switch that
    // reads as off only because its location could not be found: its stored text is written
    // back unchanged as long as the property still holds what the read left in it, so that a
    // missing folder or an absent volume does not lose the setting.
    struct UnresolvedLocation {
        QString storedText;
        QString valueAfterRead;
    };

    void SetDefaultProperties();

    QString pAppleIconFile;
    QString pCaptionFont;
    QString pDestFolder;
    QString pFile;
    QString pFont;
    // The base font list as the settings file held it.
    QString pBaseFontAsRead;
    QString pHoverFont;
    QString pLinkFont;
    qint32 pNavWidth = 0;
    qint32 pSize = 0;
    QString pVisitedFont;
    // By attribute name.
    QHash<QString, UnresolvedLocation> pUnresolvedLocations;

    QString pSrcFolder;
    QString pTitle;
    QString pTarget;
    QString pDBFile;
    std::unique_ptr<Database> pDB;
};
