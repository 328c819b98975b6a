#pragma once

// The names of the menu commands that code binds, enables or routes, spelled once so that the
// compiler catches a typo. The menus themselves come from MenuDescription; names compare
// ignoring letter case.

#include <QString>

namespace MenuCommands {

inline const QString kFileOpenRecent = QStringLiteral("FileOpenRecent");
inline const QString kEditUndo = QStringLiteral("EditUndo");
inline const QString kEditRedo = QStringLiteral("EditRedo");
inline const QString kEditCut = QStringLiteral("EditCut");
inline const QString kEditCopy = QStringLiteral("EditCopy");
inline const QString kEditPaste = QStringLiteral("EditPaste");
inline const QString kEditSelectAll = QStringLiteral("EditSelectAll");
inline const QString kFontName = QStringLiteral("FontName");
inline const QString kFontMenu = QStringLiteral("FontMenu");
inline const QString kSize = QStringLiteral("Size");
inline const QString kWindowMenu = QStringLiteral("WindowMenu");
inline const QString kEditClear = QStringLiteral("EditClear");
inline const QString kPrevWindowMenu = QStringLiteral("PrevWindowMenu");

} // namespace MenuCommands
