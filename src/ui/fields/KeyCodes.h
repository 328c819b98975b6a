#pragma once

// The key strings the edit fields work with: one character whose code tells the key. 3 Enter,
// 8 Backspace, 9 Tab, 13 Return, 27 Escape, 28 to 31 the left, right, up and down arrows, 127
// forward Delete (1 Home, 4 End, 11 Page Up, 12 Page Down), 32 and above the typed character.

#include <QString>

class QKeyEvent;

namespace KeyCodes {

inline constexpr char16_t kEnter = 3;
inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kReturn = 13;
inline constexpr char16_t kEscape = 27;
inline constexpr char16_t kLeft = 28;
inline constexpr char16_t kRight = 29;
inline constexpr char16_t kUp = 30;
inline constexpr char16_t kDown = 31;
inline constexpr char16_t kDelete = 127;

// The key string of a Qt key and the text it typed; empty for a key that types nothing and
// moves nothing (a modifier alone, a function key). With Control held the text is a control
// character, so the key's own character stands in for it.
QString KeyString(int qtKey, const QString& text, bool shift);
QString KeyString(const QKeyEvent& event);

// The character code of a key string; 0 for an empty one.
int Code(const QString& key);

// The Edit command a key stands for on this desktop (undo, redo, cut, copy, paste or select
// all, by its MenuCommands name); empty for other keys.
QString EditCommandFor(const QKeyEvent& event);

} // namespace KeyCodes
