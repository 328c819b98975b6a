#include "model/BookSettings.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Nothing in the exclusion file marks its encoding: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252, in which older files were written.
QString DecodeExclusionFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // 0x80 to 0x9F; the five bytes the code page leaves undefined keep their own values.
    static constexpr char16_t kHigh[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    text.clear();
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return text;
}

} // namespace

bool IsCHMTarget(const QString& target) { return Text::Equals(target, kCHMTarget); }

BookSettings::BookSettings(const QString& file)
{
    pFile = file;
    SetDefaultProperties();
}

void BookSettings::SetDefaultProperties()
{
    // The reads run in a fixed order: each one records its default in the store when the key is
    // new, and the store's first values are what a new book of the next run starts from.
    CollapsedIndex = Preferences::BooleanValue(PreferenceKeys::kCollapsedIndex, false);
    CaptionBold = Preferences::BooleanValue(PreferenceKeys::kCaptionBold, false);
    CaptionItalic = Preferences::BooleanValue(PreferenceKeys::kCaptionItalic, false);
    CaptionUnderline = Preferences::BooleanValue(PreferenceKeys::kCaptionUnderline, false);
    HasSubIndexLinks = Preferences::BooleanValue(PreferenceKeys::kSubIndexLinks, false);
    UseTableToContrainWidth = Preferences::BooleanValue(PreferenceKeys::kUseTableToConstrainWidths, false);
    UseFrames = Preferences::BooleanValue(PreferenceKeys::kUseFrames, false);
    HasCHMContents = Preferences::BooleanValue(PreferenceKeys::kCHMHasContents, false);
    HasCHMIndex = Preferences::BooleanValue(PreferenceKeys::kCHMHasIndex, false);
    HasCHMFullSearch = Preferences::BooleanValue(PreferenceKeys::kCHMHasFullTextSearch, false);
    HasPrintBtn = Preferences::BooleanValue(PreferenceKeys::kWinPrintButton, false);
    HasOptionsBtn = Preferences::BooleanValue(PreferenceKeys::kWinOptionsButton, false);
    HasRefreshBtn = Preferences::BooleanValue(PreferenceKeys::kWinRefreshButton, false);
    HasForwardBtn = Preferences::BooleanValue(PreferenceKeys::kWinForwardButton, false);
    HasBackBtn = Preferences::BooleanValue(PreferenceKeys::kWinBackButton, false);
    HasShowHideBtn = Preferences::BooleanValue(PreferenceKeys::kWinShowHideButton, false);

    Font(Preferences::StringValue(PreferenceKeys::kHTMLBaseFont, QString()));
    // Tested on the normalised list, so a stored font list of only separators falls back too.
    if (Font().isEmpty())
        Font(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()));

    ContentsLinkString = Preferences::StringValue(PreferenceKeys::kContentsLinkNomenclature, QString());
    CaptionSize = Preferences::IntegerValue(PreferenceKeys::kHTMLCaptionSize, 0);
    CaptionColor = Preferences::ColorValue(PreferenceKeys::kHTMLCaptionColor, Color());

    Size(Preferences::IntegerValue(PreferenceKeys::kHTMLBaseSize, 0));
    if (Size() == 0)
        Size(Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));

    SubIndexFontSize = Preferences::IntegerValue(PreferenceKeys::kMacSubIndexSize, 0);
    TableWidthPixels = Preferences::IntegerValue(PreferenceKeys::kTableWidthPixels, 0);
    FrameFixedWidthPane = Preferences::IntegerValue(PreferenceKeys::kFrameFixedPanel, 0);
    FrameFixedWidthPixels = Preferences::IntegerValue(PreferenceKeys::kFrameFixedWidth, 0);
    linkdefault = true;
}

QString BookSettings::FontList(const QString& fontList)
{
    // One plain name, the usual case: asked for every styled run of a build.
    if (!fontList.contains(u'"') && !fontList.contains(u'&') && !fontList.contains(u',')) {
        const QString name = fontList.trimmed();
        return name.contains(u' ') ? Globals::Enquote(name) : name;
    }
    QString text = fontList;
    text.remove(u'"');
    text = Text::ReplaceAll(text, QStringLiteral("&quot;"), QString());

    // The book's own list is asked for with every styled run: pieces as views, one result.
    QString result;
    result.reserve(text.size() + 8);
    bool first = true;
    for (QStringView piece : QStringView(text).tokenize(u',')) {
        if (!first)
            result += QStringLiteral(", ");
        first = false;
        piece = piece.trimmed();
        if (piece.contains(u' '))
            result += u'"' + piece + u'"';
        else
            result += piece;
    }
    return result;
}

void BookSettings::CopySettingsToSave(const BookSettings& source)
{
    // Locations are paths, so both objects name the same items afterwards. The settings file,
    // the database file and connection and the tree node stay this object's own.
    ImageFolder = source.ImageFolder;
    DBFileName = source.DBFileName;
    IndexFileID = source.IndexFileID;
    IndexFileName = source.IndexFileName;

    pAppleIconFile = source.pAppleIconFile;
    pDestFolder = source.pDestFolder;
    pNavWidth = source.pNavWidth;
    pSize = source.pSize;
    pSrcFolder = source.pSrcFolder;
    pTarget = source.pTarget;
    pTitle = source.pTitle;
    // The font lists come through the getters, so the copy holds them as a build uses them.
    pCaptionFont = source.CaptionFont();
    pFont = source.Font();
    pHoverFont = source.HoverFont();
    pLinkFont = source.LinkFont();
    pVisitedFont = source.VisitedFont();

    TextEncoding = source.TextEncoding;
    LastPlatformSave = source.LastPlatformSave;

    StyleSet = source.StyleSet;
    GlossarySet = source.GlossarySet;
    PlaceholdersSet = source.PlaceholdersSet;
    CSSSet = source.CSSSet;
    HTMLSet = source.HTMLSet;

    textalign = source.textalign;
    CaptionSize = source.CaptionSize;
    CaptionBold = source.CaptionBold;
    CaptionItalic = source.CaptionItalic;
    CaptionUnderline = source.CaptionUnderline;
    CaptionColor = source.CaptionColor;

    linkdefault = source.linkdefault;
    AppleStyleLinks = source.AppleStyleLinks;
    LinkBold = source.LinkBold;
    LinkItalic = source.LinkItalic;
    LinkUnderline = source.LinkUnderline;
    LinkColor = source.LinkColor;
    VisitedBold = source.VisitedBold;
    VisitedItalic = source.VisitedItalic;
    VisitedUnderline = source.VisitedUnderline;
    VisitedColor = source.VisitedColor;
    HoverBold = source.HoverBold;
    HoverItalic = source.HoverItalic;
    HoverUnderline = source.HoverUnderline;
    HoverColor = source.HoverColor;

    ContentsOnHomePage = source.ContentsOnHomePage;
    IncludeHomeLInks = source.IncludeHomeLInks;
    ContentsLinkString = source.ContentsLinkString;
    OmitContentsPage = source.OmitContentsPage;
    DesignatedContentsPage = source.DesignatedContentsPage;
    CollapsedIndex = source.CollapsedIndex;
    ContentsListType = source.ContentsListType;
    UpGraphicFile = source.UpGraphicFile;
    DownGraphicFile = source.DownGraphicFile;
    UseCustomContentsCSS = source.UseCustomContentsCSS;
    CustomContentsCSSFile = source.CustomContentsCSSFile;
    HasSubIndexLinks = source.HasSubIndexLinks;
    SubIndexFontSize = source.SubIndexFontSize;

    ShowNextPreviousLinks = source.ShowNextPreviousLinks;
    NextPageStr = source.NextPageStr;
    PrevPageStr = source.PrevPageStr;
    NextChapterLinkText = source.NextChapterLinkText;
    PreviousChapterLinkText = source.PreviousChapterLinkText;
    ShowUpLevelLinks = source.ShowUpLevelLinks;
    UpOneLevelLinkText = source.UpOneLevelLinkText;
    ShowChapterNameInUpLinks = source.ShowChapterNameInUpLinks;
    UseUpToChapterPrefix = source.UseUpToChapterPrefix;
    UpChapterPrefixText = source.UpChapterPrefixText;
    ShowPrintPageLink = source.ShowPrintPageLink;
    PrintPageLinkText = source.PrintPageLinkText;
    navlinktextsize = source.navlinktextsize;
    AppleNavLinks = source.AppleNavLinks;
    AppleNavHomeLinkText = source.AppleNavHomeLinkText;
    AppleNavContentsLinkText = source.AppleNavContentsLinkText;

    UseFrames = source.UseFrames;
    FrameFixedWidthPane = source.FrameFixedWidthPane;
    FrameFixedWidthPixels = source.FrameFixedWidthPixels;
    NavFrameTopPadding = source.NavFrameTopPadding;
    ContentFrameTopPadding = source.ContentFrameTopPadding;
    UseTableToContrainWidth = source.UseTableToContrainWidth;
    TableWidthPixels = source.TableWidthPixels;

    isAppleBundle = source.isAppleBundle;
    bundlebundlename = source.bundlebundlename;
    bundleContentVersion = source.bundleContentVersion;
    bundleidentifier = source.bundleidentifier;
    bundleKBTagCode = source.bundleKBTagCode;
    BundleRemoteContentURL = source.BundleRemoteContentURL;
    bundleSupportSiteURL = source.bundleSupportSiteURL;
    appleanchorlinks = source.appleanchorlinks;
    IgnoreKeyWords = source.IgnoreKeyWords;
    IndexingOnExport = source.IndexingOnExport;
    IndexingOmitAnchors = source.IndexingOmitAnchors;
    IndexingUseRemote = source.IndexingUseRemote;
    IndexingRemoteURL = source.IndexingRemoteURL;

    HasCHMContents = source.HasCHMContents;
    HasCHMIndex = source.HasCHMIndex;
    HasCHMFullSearch = source.HasCHMFullSearch;
    HasCHMSubindex = source.HasCHMSubindex;
    CHMSubIndexFontSize = source.CHMSubIndexFontSize;
    CHMBaseLanguage = source.CHMBaseLanguage;
    WinLeft = source.WinLeft;
    WinTop = source.WinTop;
    WinWidth = source.WinWidth;
    WinHeight = source.WinHeight;
    HasBackBtn = source.HasBackBtn;
    HasForwardBtn = source.HasForwardBtn;
    HasOptionsBtn = source.HasOptionsBtn;
    HasPrintBtn = source.HasPrintBtn;
    HasRefreshBtn = source.HasRefreshBtn;
    HasShowHideBtn = source.HasShowHideBtn;

    minAutoKeyWordLen = source.minAutoKeyWordLen;
    IgnoreAmpersandKeywords = source.IgnoreAmpersandKeywords;
    baselanguage = source.baselanguage;
    exportForLocalization = source.exportForLocalization;
    translationExclusionList = source.translationExclusionList;

    // Locations that could not be found when the source was read travel with it, so that saving
    // the copy keeps them; the database file is this object's own.
    pUnresolvedLocations = source.pUnresolvedLocations;
    pUnresolvedLocations.remove(QStringLiteral("dbfile"));
    // So does the base font list as the file held it, which the copy writes while it means the same.
    pBaseFontAsRead = source.pBaseFontAsRead;
}

QString BookSettings::KeywordExclusionFile() const
{
    if (pSrcFolder.isEmpty() || !QFileInfo(pSrcFolder).isDir())
        return {};
    const QString file = SafeFiles::SafeChildPath(pSrcFolder, QStringLiteral("Keyword_Exclusion.txt"));
    if (file.isEmpty())
        return {};
    // A failed creation still gives the location; the list reader then finds no file there.
    if (!QFileInfo::exists(file))
        SafeFiles::AtomicWrite(file, QByteArray());
    return file;
}

std::optional<QStringList> BookSettings::ReadKeywordExclusionList() const
{
    const QString file = KeywordExclusionFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QStringList();
    QByteArray bytes;
    switch (RegularFiles::Read(file, bytes, RegularFiles::kMaxListFileBytes)) {
    case RegularFiles::ReadResult::Ok:
        break;
    case RegularFiles::ReadResult::Missing:
        return QStringList();
    default:
        return std::nullopt;
    }

    QString text = DecodeExclusionFile(bytes);
    text.replace(u'-', u' ');
    text = Text::ReplaceAll(text, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(u'.', u' ');
    text.replace(u',', u' ');
    text.replace(u';', u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // One left-to-right pass, as the keyword filler expects: longer runs of blanks leave empty
    // entries, which it skips.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.split(u' ');
}

void BookSettings::TargetForBuild(const QString& target)
{
    const bool fromCHM = IsCHMTarget(pTarget);
    const bool toCHM = IsCHMTarget(target);
    if (fromCHM != toCHM) {
        if (toCHM) {
            HasCHMSubindex = HasSubIndexLinks;
            CHMSubIndexFontSize = SubIndexFontSize;
        } else {
            HasSubIndexLinks = HasCHMSubindex;
            SubIndexFontSize = CHMSubIndexFontSize;
        }
    }
    pTarget = target;
}
