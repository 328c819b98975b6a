#pragma once

// The page editor's placeholder commands and its turning of selected text into a glossary entry:
// inserting a placeholder's tag at the selection, marking the tags whose name the placeholder
// library lacks, and the "Placeholders" submenu of the contextual menu. Selecting a whole tag
// around the caret is TagSelection's.

#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/QuickStyles.h"
#include "windows/editor/RawHTMLSections.h"

#include <QString>
#include <QStringList>

class HCMenu;

class PlaceholderCommands {
public:
    static inline const QString kImageFolderPlaceholder = QStringLiteral("ZOV-Image-Folder-Placeholder");
    static inline const QString kImageFolderShortcut = QStringLiteral("[IMAGEFOLDER]");
    static inline const QString kMenuTag = QStringLiteral("Placeholder");

    // The library comes from quickStyles, which holds the application's libraries.
    PlaceholderCommands(
        EditorContext& context, RawHTMLSections& sections, const QuickStyles& libraries, EditorUndoHistory& history)
        : pContext(context)
        , pSections(sections)
        , pLibraries(libraries)
        , pHistory(history)
    {
    }

    // Inserts the tag of a placeholder the library holds, the caret after it and nothing
    // selected; the image-folder placeholder inserts its shortcut, offering the raw-HTML tags
    // around it outside a raw-HTML section. Marks the page changed; no undo step. A name the
    // library lacks does nothing.
    void ApplyPlaceHolder(const QString& name);

    // Lists every tag of the text whose name the library lacks in badPlaceholders, and from then
    // on draws such tags red and bold over their own looks, which stay as the writer made them.
    // Neither the text, the selection nor the dirty mark changes. Without a library nothing is
    // checked.
    void CheckTextForPlaceholders();
    // "Missing placeholder: " lines, one per tag met with a missing name, never emptied.
    const QStringList& BadPlaceholders() const { return badPlaceholders; }

    // Adds "Placeholders" with its submenu: "Delete Selected Placeholder" while the caret is in a
    // tag, then every placeholder name in ascending order. Nothing for an empty library; true
    // when the submenu got an item.
    bool HandleCCMenuPlaceholderItems(HCMenu& menu);

    // The text a glossary entry is made from: a selected quick-style chunk gives its inner text.
    QString GlossaryText(const QString& selected) const;

private:
    EditorContext& pContext;
    RawHTMLSections& pSections;
    const QuickStyles& pLibraries;
    EditorUndoHistory& pHistory;
    QStringList badPlaceholders;
};
