#pragma once

// The application's popup and contextual menu. The caller describes it as a list of ConItem
// (submenus hang on items) and opens it at a screen point; Open builds the menus, tracks the
// user's choice and tears them down again, and gives back the menu that holds the choice, with
// the chosen item's index in SelectedItem. Nothing built outlives one Open, so the items may
// change freely between calls.

#include "ui/controls/ConItem.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMouseEvent;
class QWidget;

class HCMenu {
public:
    HCMenu();
    explicit HCMenu(const QString& title);
    virtual ~HCMenu();
    HCMenu(const HCMenu&) = delete;
    HCMenu& operator=(const HCMenu&) = delete;

    // The id of a top menu; submenus count up from it while their parent is built.
    static constexpr qint32 kTopMenuID = 1000;

    // Shows the menu at (x, y) in screen coordinates and gives the menu whose item was chosen,
    // or null when nothing usable was chosen. The window makes no difference.
    HCMenu* Open(qint32 x, qint32 y, QWidget* window = nullptr);

    // Replaces the items with the installed font families, each in its own face when asked.
    void MakeFontMenu(bool useFontFace);
    // Replaces the items with "Plain" and the five styles, each shown in its style when asked.
    void MakeStyleMenu(bool showStyles);
    // Enables or disables every item of this menu, not those of its submenus.
    void SetAllEnabled(bool enabled);
    // While the menu is built: sets its items up again on the actions already there.
    void AssertMenuItemProperties(HCMenu& menu);
    // Numbers this submenu and builds it; counter is the build's menu id counter.
    void BuildHierOrder(qint32& counter);
    // The menu being built; null between opens.
    QMenu* BuiltMenu() const { return pMenu.get(); }

    // The corner of a menu of that size that lies at (x, y): 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right.
    static QPoint PlacedPoint(qint32 x, qint32 y, qint32 placement, qint32 width, qint32 height);
    // A contextual click is the right button; the Menu key comes as a context-menu event.
    static bool IsContextualClick(const QMouseEvent& event);

    // What tracks a built menu: given the menu, the point and the action to put under it, it gives
    // the chosen action or null. The default runs QMenu::exec. Returns the one it replaced.
    using Tracker = std::function<QAction*(QMenu& menu, const QPoint& at, QAction* under)>;
    static Tracker SetTracker(Tracker tracker);

    qint32 DefaultItem = -1;
    qint32 FontSize = 0;
    // While a top menu is built: it and every submenu below it, depth first.
    std::vector<HCMenu*> HArray;
    QString HelpString;
    std::vector<ConItemPtr> Items;
    qint32 LastMenu = kTopMenuID;
    // Non-zero while the menu is built.
    qint32 MenuNum = 0;
    qint32 MousePlacement = 0;
    // Before Open, in the popup form: the shown item to put under the point, from 0. After a
    // choice: the chosen item's index in Items, or -1 for the help item.
    qint32 SelectedItem = 0;
    bool SpaceForMark = true;
    QString Title;
    // A contextual menu, with a help item at its top; otherwise a popup menu.
    bool UseHelp = false;
    QVariant UserData;

protected:
    void MakeMe();
    HCMenu* ShowMenu(qint32 x, qint32 y, QWidget* window);
    void Cleanup(qint32 lastIndex);
    // Turns the menu's SelectedItem from a place among the shown items into an index of Items.
    void OffsetToVisible(HCMenu& menu) const;

private:
    // Sets the shown items up on the built menu, numbering them among the shown ones; the items of
    // `reusing`, where given, keep the actions already there instead of adding new ones.
    void SetupVisibleItems(HCMenu* reusing);

    std::unique_ptr<QMenu> pMenu;
};

using HCMenuPtr = std::shared_ptr<HCMenu>;
