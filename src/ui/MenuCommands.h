/*
 * Each constant holds the name an item carries in MenuDescription.cpp, and that value is the only
 * tie between the two. The compiler catches a misspelt constant but not a value that matches no
 * item: MenuDescription::FindItem then just returns null. A value must therefore change in both
 * files together. Some names occur in both AppMenu and PreviewMenu, others in one of them, so a
 * lookup can succeed in one bar and fail in the other.
 */
#pragma once

// The names of the menu commands that code binds, enables or routes, spelled once so that the
// compiler catches a typo. The menus themselves come from MenuDescription; names compare
// ignoring letter case.

#include <QString>

namespace MenuCommands {

// inline gives the program one object per name however many sources include this header, and
// QStringLiteral lays out the characters at compile time, so start-up allocates nothing for them.
inline const QString kFileNewHelpBook = QStringLiteral("FileNewHelpBook");
inline const QString kFileOpenHelpBook = QStringLiteral("FileOpenHelpBook");
// A submenu that the description leaves without children.
inline const QString kFileOpenRecent = QStringLiteral("FileOpenRecent");
inline const QString kFileEditHelpBookSettings = QStringLiteral("FileEditHelpBookSettings");
// In both bars, with Ctrl+W in each.
inline const QString kFileClose = QStringLiteral("FileClose");
inline const QString kFileCloseAll = QStringLiteral("FileCloseAll");
inline const QString kNewNewChapterItem = QStringLiteral("NewNewChapterItem");
inline const QString kNewNewPageItem = QStringLiteral("NewNewPageItem");
// The menu text says ZOV where the name says XML. Look items up by name; the text may differ
// freely.
inline const QString kFileImportXMLPage = QStringLiteral("FileImportXMLPage");
inline const QString kFileImportXMLFolder = QStringLiteral("FileImportXMLFolder");
inline const QString kFileSave = QStringLiteral("FileSave");
inline const QString kFileSaveAll = QStringLiteral("FileSaveAll");
inline const QString kFileSaveSettingsAs = QStringLiteral("FileSaveSettingsAs");
inline const QString kFileSaveAsRTF = QStringLiteral("FileSaveAsRTF");
inline const QString kFileSaveAsHTML = QStringLiteral("FileSaveAsHTML");
// Names the submenu itself; the three Batch names after it are its items.
inline const QString kFileBatch = QStringLiteral("FileBatch");
inline const QString kBatchCheckAllPages = QStringLiteral("BatchCheckAllPages");
inline const QString kBatchRemovedUnusedSourceFiles = QStringLiteral("BatchRemovedUnusedSourceFiles");
inline const QString kBatchSaveAllToRTFFile = QStringLiteral("BatchSaveAllToRTFFile");
inline const QString kFileTranslation = QStringLiteral("FileTranslation");
inline const QString kTranslationSaveTranslationFile = QStringLiteral("TranslationSaveTranslationFile");
inline const QString kTranslationApplyTranslations = QStringLiteral("TranslationApplyTranslations");
inline const QString kFileExport = QStringLiteral("FileExport");
inline const QString kFileCreateContentsList = QStringLiteral("FileCreateContentsList");
inline const QString kFileCreateAnchorsList = QStringLiteral("FileCreateAnchorsList");
inline const QString kFileQuit = QStringLiteral("FileQuit");
// Only PreviewMenu has this item.
inline const QString kFilePrint = QStringLiteral("FilePrint");
inline const QString kEditUndo = QStringLiteral("EditUndo");
inline const QString kEditRedo = QStringLiteral("EditRedo");
inline const QString kEditCut = QStringLiteral("EditCut");
inline const QString kEditCopy = QStringLiteral("EditCopy");
inline const QString kEditCopyPageTitle = QStringLiteral("EditCopyPageTitle");
inline const QString kEditCopyInfoplistKeys = QStringLiteral("EditCopyInfoplistKeys");
inline const QString kEditPaste = QStringLiteral("EditPaste");
// AppMenu's Delete. PreviewMenu's item with the same text is kEditClear, so code serving both bars
// has to handle both names.
inline const QString kEditDelete = QStringLiteral("EditDelete");
inline const QString kEditReapplyLastQuickStyle = QStringLiteral("EditReapplyLastQuickStyle");
inline const QString kTranslationTagsAddTranslationTag = QStringLiteral("TranslationTagsAddTranslationTag");
inline const QString kTranslationTagsAutoGenerateTags = QStringLiteral("TranslationTagsAutoGenerateTags");
inline const QString kTranslationTagsClearAllTags = QStringLiteral("TranslationTagsClearAllTags");
inline const QString kEditSelectAll = QStringLiteral("EditSelectAll");
inline const QString kEditFind = QStringLiteral("EditFind");
inline const QString kEditFindAgain = QStringLiteral("EditFindAgain");
inline const QString kEditFindPageInList = QStringLiteral("EditFindPageInList");
inline const QString kEditPreferences = QStringLiteral("EditPreferences");
inline const QString kEditMakeHyperLink = QStringLiteral("EditMakeHyperLink");
inline const QString kEditClearlinks = QStringLiteral("EditClearlinks");
inline const QString kEditWeblink = QStringLiteral("EditWeblink");
inline const QString kEditAddPageAnchor = QStringLiteral("EditAddPageAnchor");
inline const QString kEditInsertimage = QStringLiteral("EditInsertimage");
inline const QString kViewCollapseAll = QStringLiteral("ViewCollapseAll");
inline const QString kViewExpandAll = QStringLiteral("ViewExpandAll");
// Names the template item with index 0 inside the submenu kFontMenu, not the submenu.
inline const QString kFontName = QStringLiteral("FontName");
inline const QString kFontMenu = QStringLiteral("FontMenu");
inline const QString kSizeLarger = QStringLiteral("SizeLarger");
inline const QString kSizeSmaller = QStringLiteral("SizeSmaller");
// Shared by thirteen items, so the name alone does not pick one: FindItem needs the index as well.
// Index 0 is "9" and index 7 is "8"; a negative index gives the first in menu order, "8".
inline const QString kSize = QStringLiteral("Size");
inline const QString kStylePlain = QStringLiteral("StylePlain");
inline const QString kStyleBold = QStringLiteral("StyleBold");
inline const QString kStyleItalic = QStringLiteral("StyleItalic");
inline const QString kStyleUnderline = QStringLiteral("StyleUnderline");
inline const QString kAlignmentLeft = QStringLiteral("AlignmentLeft");
inline const QString kAlignmentCenter = QStringLiteral("AlignmentCenter");
inline const QString kAlignmentRight = QStringLiteral("AlignmentRight");
// AppMenu's window menu only; in PreviewMenu the matching menu is kPrevWindowMenu.
inline const QString kWindowMenu = QStringLiteral("WindowMenu");
// Shown to the user as "Show Library Palette".
inline const QString kWindowShowTools = QStringLiteral("WindowShowTools");
inline const QString kWindowShowColorPalette = QStringLiteral("WindowShowColorPalette");
inline const QString kWindowShowMetaDataPalette = QStringLiteral("WindowShowMetaDataPalette");
inline const QString kWindowShowLinksWindow = QStringLiteral("WindowShowLinksWindow");
inline const QString kWindowShowAnchorsWindow = QStringLiteral("WindowShowAnchorsWindow");
inline const QString kWindowHTMLPreview = QStringLiteral("WindowHTMLPreview");
// This and kViewZOVSource are in PreviewMenu's View menu; AppMenu's View menu has neither.
inline const QString kViewHTMLSource = QStringLiteral("ViewHTMLSource");
inline const QString kViewZOVSource = QStringLiteral("ViewZOVSource");
inline const QString kHelpMenu = QStringLiteral("HelpMenu");
inline const QString kHelpAboutQuillory = QStringLiteral("HelpAboutQuillory");
inline const QString kHelpRevealSupportFolder = QStringLiteral("HelpRevealSupportFolder");
inline const QString kHelpRevealPreferencesFile = QStringLiteral("HelpRevealPreferencesFile");
inline const QString kHelpEmailSupport = QStringLiteral("HelpEmailSupport");
// A separator rather than a command. It stands before the update item in AppMenu's Help menu, and
// PreviewMenu has no item of this name.
inline const QString kUntitledSeparator6 = QStringLiteral("UntitledSeparator6");
inline const QString kHelpQuilloryHelp = QStringLiteral("HelpQuilloryHelp");
inline const QString kHelpQuilloryTutorial = QStringLiteral("HelpQuilloryTutorial");
inline const QString kEditClear = QStringLiteral("EditClear");
inline const QString kPrevWindowMenu = QStringLiteral("PrevWindowMenu");
// AppMenu spells it with a small u in "update", so this too must be compared through
// MenuDescription::Key.
inline const QString kHelpCheckforUpdate = QStringLiteral("HelpCheckforUpdate");

} // namespace MenuCommands
