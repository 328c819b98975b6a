/*
 * Builds a QMenuBar from a description once and from then on keeps its actions in step with a
 * MenuState obtained from the host. The constructor and AddItems file each described action in a
 * hash under a key made of name and index; ApplyState finds it again by the same key and copies
 * the state onto it. Opening a top-level menu runs Refresh first and only then fills in the open
 * windows or the fonts. A triggered command goes to the host's RouteCommand with this window, the
 * item's name and its index.
 */
#include "ui/WindowMenuBar.h"

#include "ui/BooksHost.h"
#include "ui/FontFamilies.h"
#include "ui/LiteralMenuText.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/MenusHost.h"
#include "ui/ResourcePictures.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

bool IsWindowMenu(const QString& name)
{
    return MenuDescription::Key(name) == MenuDescription::Key(MenuCommands::kWindowMenu)
        || MenuDescription::Key(name) == MenuDescription::Key(MenuCommands::kPrevWindowMenu);
}

} // namespace

// The host, the books and the state are held by reference, so they must outlive this object, which
// is a child of the window and is destroyed with it.
WindowMenuBar::WindowMenuBar(const MenuBarDesc& bar, QMainWindow* window, MenusHost& host, BooksHost& books)
    : QObject(window)
    , pWindow(window)
    , pHost(host)
    , pBooks(books)
    , pState(host.StateOf(bar))
    , pBar(new QMenuBar(window))
{
    // Of searches for exactly this object name; the two must stay the same.
    setObjectName(QStringLiteral("WindowMenuBar"));
    for (const MenuItemDesc& desc : bar.menus) {
        QMenu* menu = pBar->addMenu(desc.text);
        menu->setObjectName(desc.name);
        pMenus.insert(MenuDescription::Key(desc.name), menu);
        // The menu's own action is filed like an item's, so that ApplyState can hide, disable or
        // rename a whole menu.
        pActions.insert(ActionKey(desc.name, desc.index), menu->menuAction());
        AddItems(menu, desc.children);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, name = desc.name] {
            Refresh();
            if (IsWindowMenu(name))
                FillWindowItems(menu);
            if (MenuDescription::Key(name) == MenuDescription::Key(MenuCommands::kFontMenu))
                FillFonts(menu);
        });
    }
    window->setMenuBar(pBar);
    ApplyState();
}

bool WindowMenuBar::Route(const QString& name, int index) { return pHost.RouteCommand(pWindow, name, index); }

WindowMenuBar* WindowMenuBar::Of(const QWidget* window)
{
    // A deeper search could return the bar of another window nested in this one.
    return window == nullptr
        ? nullptr
        : window->findChild<WindowMenuBar*>(QStringLiteral("WindowMenuBar"), Qt::FindDirectChildrenOnly);
}

QString WindowMenuBar::ActionKey(const QString& name, int index)
{
    // With index 3 the key is the name's key followed by "#3". A negative index adds nothing, so
    // Action's default of -1 finds the items that have no index.
    const QString key = MenuDescription::Key(name);
    return index < 0 ? key : key + u'#' + QString::number(index);
}

void WindowMenuBar::AddItems(QMenu* menu, const std::vector<MenuItemDesc>& items)
{
    for (const MenuItemDesc& desc : items) {
        if (desc.kind == MenuItemKind::Separator) {
            QAction* separator = menu->addSeparator();
            separator->setObjectName(desc.name);
            pActions.insert(ActionKey(desc.name, desc.index), separator);
            continue;
        }
        if (desc.IsMenu()) {
            QMenu* submenu = menu->addMenu(desc.text);
            submenu->setObjectName(desc.name);
            pMenus.insert(MenuDescription::Key(desc.name), submenu);
            pActions.insert(ActionKey(desc.name, desc.index), submenu->menuAction());
            AddItems(submenu, desc.children);
            if (MenuDescription::Key(desc.name) == MenuDescription::Key(MenuCommands::kFileOpenRecent))
                connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { FillOpenRecent(submenu); });
            continue;
        }
        QAction* action = menu->addAction(desc.text);
        action->setObjectName(desc.name);
        // The platform must not move About, Preferences or Quit into a menu of its own.
        action->setMenuRole(QAction::NoRole);
        action->setShortcutContext(Qt::WindowShortcut);
        pWindow->addAction(action);
        // Inserting replaces an entry with the same key, so name and index together must be unique
        // in a bar for each action to be kept up to date.
        pActions.insert(ActionKey(desc.name, desc.index), action);
        // Name and index are copied, since desc refers into a description that need not live as
        // long as the action.
        connect(action, &QAction::triggered, this,
            [this, name = desc.name, index = desc.index] { pHost.RouteCommand(pWindow, name, index); });
    }
}

void WindowMenuBar::Refresh()
{
    pHost.RefreshMenus(pWindow, pState);
    ApplyState();
}

void WindowMenuBar::ApplyState()
{
    MenuDescription::ForEachItem(pState.Bar(), [this](const MenuItemDesc& desc) {
        QAction* action = pActions.value(ActionKey(desc.name, desc.index));
        const MenuItemState* state = pState.Item(desc.name, desc.index);
        if (action == nullptr || state == nullptr)
            return;
        action->setVisible(state->visible);
        if (desc.kind == MenuItemKind::Separator)
            return;
        action->setEnabled(state->enabled);
        action->setText(state->text);
        if (!desc.IsMenu()) {
            // Qt flips a checkable action itself when it is triggered; the next ApplyState puts
            // back what the state says.
            action->setShortcut(state->shortcut);
            // Only a checked item shows a mark; the others stay plain items.
            action->setCheckable(state->checked);
            action->setChecked(state->checked);
        }
    });
    // The font items have their own list and take their state from CheckedFont and FontsEnabled,
    // not from Item.
    ApplyFontState();
}

QAction* WindowMenuBar::Action(const QString& name, int index) const { return pActions.value(ActionKey(name, index)); }

QMenu* WindowMenuBar::Menu(const QString& name) const { return pMenus.value(MenuDescription::Key(name)); }

void WindowMenuBar::FillOpenRecent(QMenu* menu)
{
    menu->clear();
    for (const QString& file : pBooks.RecentItemsNewestFirst()) {
        // Only the file name is shown. The handler keeps the full path, so two books of the same
        // name in different folders each open correctly.
        QAction* item = menu->addAction(LiteralMenuText(QFileInfo(file).fileName()));
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, [this, file] { pBooks.OpenRecentItem(file); });
    }
}

void WindowMenuBar::FillWindowItems(QMenu* menu)
{
    // Deleting an action also takes it out of its menu, which leaves the fixed items in place. The
    // list is cleared at once, as its pointers are now dead.
    qDeleteAll(pWindowItems);
    pWindowItems.clear();
    for (const WindowMenuEntry& entry : pHost.WindowMenuEntries()) {
        QAction* item = new QAction(LiteralMenuText(entry.text), menu);
        if (entry.dirty)
            item->setIcon(ResourcePictures::SmallStar());
        connect(item, &QAction::triggered, this, [this, id = entry.window, widget = entry.widget] {
            if (id != 0) {
                pHost.ShowWindow(id);
            } else if (widget != nullptr) {
                // Shown first, because a hidden window can be neither raised nor given the
                // keyboard.
                widget->show();
                widget->raise();
                widget->activateWindow();
            }
        });
        menu->addAction(item);
        pWindowItems.append(item);
    }
}

void WindowMenuBar::FillFonts(QMenu* menu)
{
    // The list is built at the first opening and kept as long as the bar, so a font installed
    // later does not appear in it.
    if (pFontsFilled)
        return;
    pFontsFilled = true;
    // Font commands count from 1: the first family is routed as kFontName with index 1.
    int index = 1;
    for (const QString& family : FontFamilies::Installed()) {
        QAction* item = menu->addAction(family);
        pActions.insert(ActionKey(MenuCommands::kFontName, index), item);
        pFontItems.append(item);
        connect(item, &QAction::triggered, this,
            [this, at = index] { pHost.RouteCommand(pWindow, MenuCommands::kFontName, at); });
        ++index;
    }
    // The Refresh at the menu's opening ran before these items existed, so they take on their
    // state here.
    ApplyFontState();
}

void WindowMenuBar::ApplyFontState()
{
    for (QAction* item : std::as_const(pFontItems)) {
        // The family is read back from the item's text, so that text must stay the bare family
        // name.
        const bool checked = item->text() == pState.CheckedFont();
        item->setEnabled(pState.FontsEnabled());
        item->setCheckable(checked);
        item->setChecked(checked);
    }
}
