#pragma once

// A window's own QMenuBar, built from a menu description. Its actions belong to the window too,
// so their shortcuts work there. Before a menu shows, and before a shortcut fires, the
// application refreshes the shared state for this window and the actions take it on. The recent
// books, the open windows and the fonts are filled in as their menus open.

#include <QHash>
#include <QObject>
#include <QString>

class BooksHost;
class MenusHost;
class MenuState;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
struct MenuBarDesc;
struct MenuItemDesc;

class WindowMenuBar final : public QObject {
    Q_OBJECT
public:
    WindowMenuBar(const MenuBarDesc& bar, QMainWindow* window, MenusHost& host, BooksHost& books);

    // The bar object of a window; null when it has none.
    static WindowMenuBar* Of(const QWidget* window);

    // Refreshes the shared state for this window and applies it to the actions.
    void Refresh();
    // Runs a command as its item would, from the window's focused control on.
    bool Route(const QString& name, int index);
    // The action of an item; null when the bar has none.
    QAction* Action(const QString& name, int index = -1) const;
    QMenu* Menu(const QString& name) const;
    MenuState& State() const { return pState; }

private:
    void AddItems(QMenu* menu, const std::vector<MenuItemDesc>& items);
    void ApplyState();
    void FillOpenRecent(QMenu* menu);
    void FillWindowItems(QMenu* menu);
    void FillFonts(QMenu* menu);
    void ApplyFontState();
    static QString ActionKey(const QString& name, int index);

    QMainWindow* pWindow;
    MenusHost& pHost;
    BooksHost& pBooks;
    MenuState& pState;
    QMenuBar* pBar;
    QHash<QString, QAction*> pActions;
    QHash<QString, QMenu*> pMenus;
    // The Window menu's window items, after its fixed items.
    QList<QAction*> pWindowItems;
    bool pFontsFilled = false;
    QList<QAction*> pFontItems;
};
