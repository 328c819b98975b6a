#pragma once

// The live state of one menu bar's items (enabled, visible, checked, text, shortcut), shared by
// every window that shows the bar. Enabling is recomputed before a menu shows and before a
// shortcut fires; texts, visibility and shortcuts keep what the rules last set.

#include "ui/MenuDescription.h"

#include <QHash>
#include <QKeySequence>
#include <QString>

#include <functional>

struct MenuItemState {
    bool enabled = false;
    bool visible = true;
    bool checked = false;
    QString text;
    QKeySequence shortcut;
};

class MenuState {
public:
    explicit MenuState(const MenuBarDesc& bar);

    const MenuBarDesc& Bar() const { return pBar; }

    // The state of an item by name (ignoring case) and, for an item array, index; null when the
    // bar has no such item.
    MenuItemState* Item(const QString& name, int index = -1);
    const MenuItemState* Item(const QString& name, int index = -1) const;

    // Setters that quietly pass over a name the bar does not hold.
    void Enable(const QString& name, bool enabled);
    void SetVisible(const QString& name, bool visible);
    void SetText(const QString& name, const QString& text);
    // Gives the item back the text of the bar's description.
    void RestoreText(const QString& name);
    void SetShortcut(const QString& name, const QKeySequence& shortcut);

    // The start of every refresh: an item is enabled when its auto-enable flag is on and the
    // command chain binds its name; a submenu follows its flag alone; menus are always enabled.
    void ResetEnabling(const std::function<bool(const QString& name)>& binds);

    // The installed-font items, added as the Font menu opens: enabled together, the one whose
    // caption equals the checked name carries the mark. Cleared at every refresh.
    void SetFonts(bool enabled, const QString& checkedName);
    bool FontsEnabled() const { return pFontsEnabled; }
    const QString& CheckedFont() const { return pCheckedFont; }

private:
    static QString StateKey(const QString& name, int index);
    bool IsTopMenu(const MenuItemDesc& item) const;

    const MenuBarDesc& pBar;
    QHash<QString, MenuItemState> pItems;
    bool pFontsEnabled = false;
    QString pCheckedFont;
};
