#pragma once

// A CSS definition of the library on the selection: in page text as a CSS quick-style tag pair,
// "[[CSSQuickStyle name="N" type="span"]]" text "[[/CSSQuickStyle]]"; inside a raw-HTML section
// as a span or div element of that class.

#include "model/LibraryStore.h"
#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/SelectionTracking.h"

class HCMenu;
class UserDefCSS;

class CSSQuickStyles {
public:
    static inline const QString kSpanAlert = QStringLiteral("QuickStyles cannot span paragraphs.");
    static inline const QString kMenuTitle = QStringLiteral("CSS Definitions");

    CSSQuickStyles(EditorContext& context, EditorUndoHistory& history, SelectionTracking& tracking)
        : pContext(context)
        , pHistory(history)
        , pTracking(tracking)
    {
    }

    // A div rather than a span while Option (Alt) is held. Records no undo entry.
    void ApplyCSSQuickStyle(const QString& name);
    // The raw-HTML element form; a div after "<p>" or "<br>". Records "Add CSS Style Tag".
    void ApplyCSSStyleTags(const UserDefCSS& css);
    // Appends the "CSS Definitions" submenu, names sorted, unless the library holds none.
    static void HandleCCMenuCSSItems(HCMenu& menu, const LibraryStore::DefinitionDict& definitions);

    static QString HTMLElement(const QString& type, const QString& name, const QString& text);

private:
    EditorContext& pContext;
    EditorUndoHistory& pHistory;
    SelectionTracking& pTracking;
};
