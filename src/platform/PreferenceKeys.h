#pragma once

// The keys of the application preferences, in one place so that the code that reads a value and
// the control that edits it use the same key. Keys are case-sensitive and spelled as they have
// always been stored, which is why their styles differ. Each caller passes its own default.

#include <QString>

namespace PreferenceKeys {

// Text entry.
inline const QString kDefaultTextFont = QStringLiteral("defaultTextFont");
inline const QString kDefaultTextSize = QStringLiteral("defaultTextSize");
inline const QString kTabSpaces = QStringLiteral("TabSpaces");
// The text a see-also drop of a page puts before the page's name.
inline const QString kSeeAlsoText = QStringLiteral("SeeAlsoText");
// Unsaved changes are saved without asking before a page is previewed.
inline const QString kAutosaveForPreview = QStringLiteral("autosaveforpreview");
// The find results window's width of its "Where" column, in pixels; empty for the default.
inline const QString kFindResultsWinListColumnWidth = QStringLiteral("FindResultsWinListColumnWidth");

// HTML: the defaults of a new book's settings.
inline const QString kHTMLBaseFont = QStringLiteral("HTMLBaseFont");
inline const QString kHTMLBaseSize = QStringLiteral("HTMLBaseSize");
inline const QString kHTMLCaptionFont = QStringLiteral("HTMLCaptionFont");
inline const QString kHTMLCaptionSize = QStringLiteral("HTMLCaptionSize");
inline const QString kHTMLCaptionColor = QStringLiteral("HTMLCaptionColor");
inline const QString kCaptionBold = QStringLiteral("CaptionBold");
inline const QString kCaptionItalic = QStringLiteral("CaptionItalic");
inline const QString kCaptionUnderline = QStringLiteral("CaptionUnderline");
inline const QString kCollapsedIndex = QStringLiteral("CollapsedIndex");
inline const QString kSubIndexLinks = QStringLiteral("SubIndexLinks");
inline const QString kMacSubIndexSize = QStringLiteral("MacSubIndexSize");
inline const QString kContentsLinkNomenclature = QStringLiteral("ContentsLinkNomenclature");
inline const QString kUseTableToConstrainWidths = QStringLiteral("UseTableToConstrainWidths");
inline const QString kTableWidthPixels = QStringLiteral("TableWidthPixels");
inline const QString kUseFrames = QStringLiteral("UseFrames");
inline const QString kFrameFixedPanel = QStringLiteral("framefixedpanel");
inline const QString kFrameFixedWidth = QStringLiteral("FrameFixedWidth");
inline const QString kCHMHasContents = QStringLiteral("CHMHasContents");
inline const QString kCHMHasIndex = QStringLiteral("CHMHasIndex");
inline const QString kCHMHasFullTextSearch = QStringLiteral("CHMHasFullTextSearch");
inline const QString kWinNavPanelWidth = QStringLiteral("WinNavPanelWidth");
inline const QString kWinCHMLeft = QStringLiteral("WinCHMLeft");
inline const QString kWinCHMTop = QStringLiteral("WinCHMTop");
inline const QString kWinCHMWidth = QStringLiteral("WinCHMWidth");
inline const QString kWinCHMHeight = QStringLiteral("winCHMHeight");
inline const QString kWinLSubIndexFontSize = QStringLiteral("WinLSubIndexFontSize");
inline const QString kNavFrameTopPadding = QStringLiteral("NavFrameTopPadding");
inline const QString kContentFrameTopPadding = QStringLiteral("contentframetoppadding");
// The last state of the Apple bundle option of the settings window.
inline const QString kLocalizationSupport = QStringLiteral("localizationsupport");
inline const QString kWinPrintButton = QStringLiteral("WinPrintButton");
inline const QString kWinOptionsButton = QStringLiteral("WinOptionsButton");
inline const QString kWinRefreshButton = QStringLiteral("WinRefreshButton");
inline const QString kWinForwardButton = QStringLiteral("WinForwardButton");
inline const QString kWinBackButton = QStringLiteral("WinBackButton");
inline const QString kWinShowHideButton = QStringLiteral("WinShowHideButton");

// HTML: the conversion and the build.
inline const QString kConvertAllSpaces = QStringLiteral("convertallspaces");
inline const QString kRemoveInvisibleItems = QStringLiteral("RemoveInvisibleItems");

// RTF.
inline const QString kRTFIDs = QStringLiteral("RTFIDs");
inline const QString kRTFIDLabels = QStringLiteral("RTFIDLabels");
inline const QString kRTFTitles = QStringLiteral("RTFTitles");
inline const QString kRTFTitleLabels = QStringLiteral("RTFTitleLabels");
inline const QString kRTFLinks = QStringLiteral("RTFLinks");
inline const QString kRTFImageReferences = QStringLiteral("RTFImageReferences");
inline const QString kRTFTextSize = QStringLiteral("rtfTextSize");
inline const QString kRTFSaveFont = QStringLiteral("rtfSaveFont");
inline const QString kTranslationTagColor = QStringLiteral("translationtagcolor");
inline const QString kLastTranslationsFolder = QStringLiteral("lasttranslationsfolder");

// The application's own state: the book to reopen at start, the first start done, the palettes
// shown, and whether the library palette leaves out the default items.
inline const QString kLastFileOpened = QStringLiteral("lastfileopened");
inline const QString kAppInited = QStringLiteral("appinited");
inline const QString kShowLibraryPalette = QStringLiteral("ShowLibraryPalette");
inline const QString kShowColorPalette = QStringLiteral("showcolorpalette");
inline const QString kHideLibraryDefaultItems = QStringLiteral("HideLibraryDefaultItems");
// The kind the library palette showed last, by its index.
inline const QString kLastLibraryPaletteType = QStringLiteral("lastLibraryPaletteType");

// How many cores a build converts pages on; not shown in the preferences window. Unset or 0:
// one per core; 1: the build's own thread only.
inline const QString kBuildJobs = QStringLiteral("BuildJobs");

// Troubleshooting.
inline const QString kTidyExportErrors = QStringLiteral("TidyExportErrors");
inline const QString kTidyPreviewErrors = QStringLiteral("TidyPreviewErrors");
// The file name of the application that opens a page's HTML source (no folder; resolved on the
// search path when used). Only the text before a first TAB counts.
inline const QString kHTMLViewerApp = QStringLiteral("htmlviewerapp");

// Updates: whether start-up checks the appcast, when the user last asked, the text the window
// shows under it, and where the appcast is. The update check keeps the version it last offered
// and whether it has run before.
inline const QString kCheckUpdateAtStartup = QStringLiteral("CheckUpdateAtStartup");
inline const QString kLastUpdateCheck = QStringLiteral("Last Update Check");
inline const QString kLastUpdateMessage = QStringLiteral("Last Update Message");
inline const QString kUpdateFeedURL = QStringLiteral("UpdateFeedURL");
inline const QString kLastUpdateVersion = QStringLiteral("LastUpdateVersion");
inline const QString kSecondLaunchFlag = QStringLiteral("SecondLaunchFlag");

// Where bug reports are mailed.
inline const QString kSupportEmailAddress = QStringLiteral("SupportEmailAddress");

} // namespace PreferenceKeys
