#include "ui/WindowMenuBar.h"

#include "ui/AppHost.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/ResourcePictures.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kOpenRecent = QStringLiteral("FileOpenRecent");
const QString kFontMenu = QStringLiteral("FontMenu");
const QString kFontName = QStringLiteral("FontName");

bool IsWindowMenu(const QString& name)
{
    return MenuDescription::Key(name) == MenuDescription::Key(QStringLiteral("WindowMenu"))
        || MenuDescription::Key(name) == MenuDescription::Key(QStringLiteral("PrevWindowMenu"));
}

} // namespace

WindowMenuBar::WindowMenuBar(const MenuBarSpec& bar, QMainWindow* window, AppHost& host)
    : QObject(window)
    , pWindow(window)
    , pHost(host)
    , pState(host.StateOf(bar))
    , pBar(new QMenuBar(window))
{
    setObjectName(QStringLiteral("WindowMenuBar"));
    for (const MenuItemSpec& spec : bar.menus) {
        QMenu* menu = pBar->addMenu(spec.text);
        menu->setObjectName(spec.name);
        pMenus.insert(MenuDescription::Key(spec.name), menu);
        pActions.insert(ActionKey(spec.name, spec.index), menu->menuAction());
        AddItems(menu, spec.children);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, name = spec.name] {
            Refresh();
            if (IsWindowMenu(name))
                FillWindowItems(menu);
            if (MenuDescription::Key(name) == MenuDescription::Key(kFontMenu))
                FillFonts(menu);
        });
    }
    window->setMenuBar(pBar);
    ApplyState();
}

WindowMenuBar* WindowMenuBar::Of(const QWidget* window)
{
    return window == nullptr
        ? nullptr
        : window->findChild<WindowMenuBar*>(QStringLiteral("WindowMenuBar"), Qt::FindDirectChildrenOnly);
}

QString WindowMenuBar::ActionKey(const QString& name, int index)
{
    const QString key = MenuDescription::Key(name);
    return index < 0 ? key : key + u'#' + QString::number(index);
}

void WindowMenuBar::AddItems(QMenu* menu, const std::vector<MenuItemSpec>& items)
{
    for (const MenuItemSpec& spec : items) {
        if (spec.kind == MenuItemKind::Separator) {
            QAction* separator = menu->addSeparator();
            separator->setObjectName(spec.name);
            pActions.insert(ActionKey(spec.name, spec.index), separator);
            continue;
        }
        if (spec.IsMenu()) {
            QMenu* submenu = menu->addMenu(spec.text);
            submenu->setObjectName(spec.name);
            pMenus.insert(MenuDescription::Key(spec.name), submenu);
            pActions.insert(ActionKey(spec.name, spec.index), submenu->menuAction());
            AddItems(submenu, spec.children);
            if (MenuDescription::Key(spec.name) == MenuDescription::Key(kOpenRecent))
                connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { FillOpenRecent(submenu); });
            continue;
        }
        QAction* action = menu->addAction(spec.text);
        action->setObjectName(spec.name);
        // The platform must not move About, Preferences or Quit into a menu of its own.
        action->setMenuRole(QAction::NoRole);
        action->setShortcutContext(Qt::WindowShortcut);
        pWindow->addAction(action);
        pActions.insert(ActionKey(spec.name, spec.index), action);
        connect(action, &QAction::triggered, this,
            [this, name = spec.name, index = spec.index] { pHost.RouteCommand(pWindow, name, index); });
    }
}

void WindowMenuBar::Refresh()
{
    pHost.RefreshMenus(pWindow, pState);
    ApplyState();
}

void WindowMenuBar::ApplyState()
{
    MenuDescription::ForEachItem(pState.Bar(), [this](const MenuItemSpec& spec) {
        QAction* action = pActions.value(ActionKey(spec.name, spec.index));
        const MenuItemState* state = pState.Item(spec.name, spec.index);
        if (action == nullptr || state == nullptr)
            return;
        action->setVisible(state->visible);
        if (spec.kind == MenuItemKind::Separator)
            return;
        action->setEnabled(state->enabled);
        action->setText(state->text);
        if (!spec.IsMenu())
            action->setShortcut(state->shortcut);
    });
}

QAction* WindowMenuBar::Action(const QString& name, int index) const { return pActions.value(ActionKey(name, index)); }

QMenu* WindowMenuBar::Menu(const QString& name) const { return pMenus.value(MenuDescription::Key(name)); }

void WindowMenuBar::FillOpenRecent(QMenu* menu)
{
    menu->clear();
    for (const QString& file : pHost.RecentItemsNewestFirst()) {
        QAction* item = menu->addAction(QFileInfo(file).fileName());
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, [this, file] { pHost.OpenRecentItem(file); });
    }
}

void WindowMenuBar::FillWindowItems(QMenu* menu)
{
    qDeleteAll(pWindowItems);
    pWindowItems.clear();
    for (const WindowMenuEntry& entry : pHost.WindowMenuEntries()) {
        QAction* item = new QAction(entry.text, menu);
        if (entry.dirty)
            item->setIcon(ResourcePictures::SmallStar());
        connect(item, &QAction::triggered, this, [this, id = entry.window] { pHost.ShowWindow(id); });
        menu->addAction(item);
        pWindowItems.append(item);
    }
}

void WindowMenuBar::FillFonts(QMenu* menu)
{
    if (pFontsFilled)
        return;
    pFontsFilled = true;
    int index = 1;
    for (const QString& family : QFontDatabase::families()) {
        QAction* item = menu->addAction(family);
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, [this, at = index] { pHost.RouteCommand(pWindow, kFontName, at); });
        ++index;
    }
}
