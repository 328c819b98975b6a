#pragma once

// One description of each menu bar (names, texts, shortcuts, kinds, auto-enable flags and the
// indices of item arrays). Every window builds its own QMenuBar from it; code finds items by
// name, ignoring letter case.

#include <QKeySequence>
#include <QString>

#include <vector>

enum class MenuItemKind {
    Ordinary,
    Separator,
    Submenu,
    // Quit, Preferences and the two application-menu items stay in the menus they are listed in.
    Quit,
    Preferences,
    ApplicationMenu,
};

struct MenuItemDesc {
    QString name;
    QString text;
    QKeySequence shortcut;
    MenuItemKind kind = MenuItemKind::Ordinary;
    bool autoEnable = true;
    // The element number within an item array (items sharing one name); -1 for other items.
    int index = -1;
    std::vector<MenuItemDesc> children;

    bool IsMenu() const { return kind == MenuItemKind::Submenu; }
};

struct MenuBarDesc {
    QString name;
    // The menus of the bar, in screen order; each is a Submenu item.
    std::vector<MenuItemDesc> menus;
};

namespace MenuDescription {

// The main menu bar: File, Edit, View, Font, Size, Style, Window, Help.
const MenuBarDesc& AppMenu();
// The preview window's menu bar: File, Edit, View, Window, Help.
const MenuBarDesc& PreviewMenu();

// The item of that name (and index, for an item array) anywhere in the bar; null when none.
const MenuItemDesc* FindItem(const MenuBarDesc& bar, const QString& name, int index = -1);
// Calls visit for every item of the bar, menus included, parents before their children.
template <typename Visit> void ForEachItem(const MenuBarDesc& bar, Visit visit);

// The key under which an item's state and handlers are kept: its name folded to lower case.
QString Key(const QString& name);

} // namespace MenuDescription

namespace MenuDescription::detail {
template <typename Visit> void Walk(const std::vector<MenuItemDesc>& items, Visit& visit)
{
    for (const MenuItemDesc& item : items) {
        visit(item);
        Walk(item.children, visit);
    }
}
} // namespace MenuDescription::detail

template <typename Visit> void MenuDescription::ForEachItem(const MenuBarDesc& bar, Visit visit)
{
    detail::Walk(bar.menus, visit);
}
