#pragma once

// The "QuickStyles" submenu of the editor's contextual menu: "Remove Quick Style" when the
// selection is a style chunk, the library's quick styles, then its CSS definitions. Items carry
// "QuickStyle" or "CSSQuickStyle" in their UserData and the entry's name as their text.

#include <QString>

class HCMenu;
class LibraryStore;

namespace QuickStyleMenu {

inline const QString kTitle = QStringLiteral("QuickStyles");
inline const QString kRemoveItem = QStringLiteral("Remove Quick Style");
inline const QString kQuickStyleTag = QStringLiteral("QuickStyle");
inline const QString kCSSQuickStyleTag = QStringLiteral("CSSQuickStyle");
// The small menu font of the library items.
inline const QString kItemFont = QStringLiteral("SmallSystem");

// Appends the submenu to menu unless it would be empty. Names are sorted ignoring letter case;
// a separator stands between the two groups only when both hold items. hideDefaultItems leaves
// out the built-in CSS definitions.
void HandleCCMenuQuickStyleItems(
    HCMenu& menu, const LibraryStore& library, bool InStyle, const QString& selectedText, bool hideDefaultItems);

} // namespace QuickStyleMenu
