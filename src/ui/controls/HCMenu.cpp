/*
 * Builds a popup menu from ConItems, runs it and gives the choice back as an index into Items.
 * Open calls MakeMe, which creates the QMenu and lets each visible item set up its action, with
 * the menus of submenus joining HArray. ShowMenu runs the menu and uses the id and item number on
 * the chosen action to find the HCMenu it belongs to. Cleanup then deletes the Qt menus, so they
 * exist only from MakeMe to Cleanup.
 */
#include "ui/controls/HCMenu.h"

#include "ui/FontFamilies.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// A menu that draws each item's text in the item's own colour.
class ColouredMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // An item that opens a submenu and may itself be chosen: a click or Return chooses it, the
    // arrow keys and a rest of the mouse still open its submenu.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (ChoseSelectableParent(actionAt(event->position().toPoint())))
            return;
        QMenu::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A menu opened from the keyboard on an item with a submenu keeps the keys after the
        // writer has gone into that submenu: they belong to the submenu's item.
        static bool forwarding = false;
        // During the hand-over a menu that receives the key handles it itself instead of looking
        // for a submenu in turn.
        if (QMenu* sub = forwarding ? nullptr : EnteredSubmenu()) {
            forwarding = true;
            QApplication::sendEvent(sub, event);
            forwarding = false;
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ChoseSelectableParent(activeAction()))
            return;
        QMenu::keyPressEvent(event);
    }

    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const QVariant colour = action->property("itemColour");
        // Disabled items keep the style's own disabled colour.
        if (!colour.isValid() || !action->isEnabled())
            return;
        const QColor c = colour.value<QColor>();
        // Styles differ in the role they draw menu text with, so all three get the colour.
        for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
            option->palette.setColor(QPalette::All, role, c);
    }

private:
    QMenu* EnteredSubmenu() const
    {
        QAction* active = activeAction();
        QMenu* sub = active != nullptr ? active->menu() : nullptr;
        // A submenu counts as entered once one of its own items is active; one that is merely open
        // leaves the keys here.
        return sub != nullptr && sub->isVisible() && sub->activeAction() != nullptr ? sub : nullptr;
    }

    static bool ChoseSelectableParent(QAction* action)
    {
        if (action == nullptr || action->menu() == nullptr || !action->isEnabled()
            || !action->property(ConItem::kHierSelectableProperty).toBool())
            return false;
        // The menu's triggered signal records the choice and closes the menus.
        action->trigger();
        return true;
    }
};

HCMenu::Tracker& CurrentTracker()
{
    // One tracker is shared by all menus; while it is empty, ShowMenu uses QMenu::exec.
    static HCMenu::Tracker tracker;
    return tracker;
}

qint32 NextMenuHandle()
{
    static qint32 handle = 0;
    return ++handle;
}

} // namespace

HCMenu::HCMenu()
    : HCMenu(QStringLiteral("M"))
{
}

HCMenu::HCMenu(const QString& title)
    : FontSize(QApplication::font().pointSize())
    , HelpString(QStringLiteral("Help"))
    , Title(title)
{
}

HCMenu::~HCMenu() = default;

HCMenu::Tracker HCMenu::SetTracker(Tracker tracker)
{
    // The old tracker is handed back so that the caller can restore it.
    Tracker previous = std::move(CurrentTracker());
    CurrentTracker() = std::move(tracker);
    return previous;
}

HCMenu* HCMenu::Open(qint32 x, qint32 y, QWidget* window)
{
    MakeMe();
    HCMenu* result = ShowMenu(x, y, window);
    // Deletes the Qt menus but no HCMenu, so result can still be read below.
    Cleanup(qint32(HArray.size()) - 1);
    // Null means that nothing was chosen, and -1 that the help item was; neither has an item to
    // check.
    if (result == nullptr || result->SelectedItem == -1)
        return result;
    const qint32 index = result->SelectedItem;
    if (index < 0 || index >= qint32(result->Items.size()))
        return nullptr;
    const ConItemPtr& item = result->Items.at(std::size_t(index));
    return item != nullptr && item->Enabled ? result : nullptr;
}

void HCMenu::MakeMe()
{
    pMenu = std::make_unique<ColouredMenu>();
    pMenu->setTitle(QStringLiteral("M"));
    MenuNum = NextMenuHandle();
    QFont font = pMenu->font();
    // An application font sized in pixels reports a point size of -1; the menu then keeps its own
    // size.
    if (FontSize > 0)
        font.setPointSize(FontSize);
    pMenu->setFont(font);
    pMenu->setProperty(ConItem::kSpaceForMarkProperty, SpaceForMark);
    SetupVisibleItems(nullptr);
}

void HCMenu::BuildHierOrder(qint32& counter)
{
    ++counter;
    // Set before MakeMe, which hands this id to the items and numbers nested menus from it.
    LastMenu = counter;
    MakeMe();
    // Called with counter 1, this menu gets id 2. Without submenus it is itself the last in
    // HArray, so counter becomes 3 and the next call takes 4.
    if (!HArray.empty())
        counter = HArray.back()->LastMenu + 1;
}

QPoint HCMenu::PlacedPoint(qint32 x, qint32 y, qint32 placement, qint32 width, qint32 height)
{
    // The placement picks the menu corner that lies on the point: for a menu of 120 by 200 at
    // (500, 400), placement 3 gives (380, 200).
    switch (placement) {
    case 1:
        return { x - width, y };
    case 2:
        return { x, y - height };
    case 3:
        return { x - width, y - height };
    default:
        return { x, y };
    }
}

bool HCMenu::IsContextualClick(const QMouseEvent& event) { return event.button() == Qt::RightButton; }

HCMenu* HCMenu::ShowMenu(qint32 x, qint32 y, QWidget* /*window*/)
{
    const QSize size = pMenu->sizeHint();
    const QPoint at = PlacedPoint(x, y, MousePlacement, size.width(), size.height());
    const QList<QAction*> shown = pMenu->actions();
    QAction* under = nullptr;
    QAction* help = nullptr;
    if (UseHelp) {
        QAction* first = shown.isEmpty() ? nullptr : shown.first();
        help = new QAction(HelpString, pMenu.get());
        // Both inserts go before the same first action, which gives help, separator, items. With
        // no actions, first is null and both are appended.
        pMenu->insertAction(first, help);
        pMenu->insertSeparator(first);
    } else if (SelectedItem >= 0 && SelectedItem < shown.size()) {
        // exec opens the menu with this action at the given point.
        under = shown.at(SelectedItem);
    }
    // A screen reader presses an item by triggering its action, which ends no exec: the menus
    // close on any item's trigger, and that item counts as the choice.
    QPointer<QAction> triggered;
    for (HCMenu* built : HArray) {
        if (built->pMenu == nullptr)
            continue;
        // The lambda refers to a local of this call. The top menu is the connection's context, so
        // the connections end when Cleanup deletes it.
        QObject::connect(built->pMenu.get(), &QMenu::triggered, pMenu.get(), [this, &triggered](QAction* action) {
            triggered = action;
            for (HCMenu* menu : HArray) {
                if (menu->pMenu != nullptr)
                    menu->pMenu->hide();
            }
        });
    }
    const Tracker& tracker = CurrentTracker();
    QAction* chosen = tracker ? tracker(*pMenu, at, under) : pMenu->exec(at, under);
    if (chosen == nullptr)
        chosen = triggered.data();
    if (chosen == nullptr)
        return nullptr;
    // chosen is not null here, so this cannot match when no help item was added.
    if (chosen == help) {
        SelectedItem = -1;
        return this;
    }
    const QVariant id = chosen->property("menuID");
    const QVariant number = chosen->property("itemNumber");
    // An action without both values stands for no item and counts as no choice.
    if (!id.isValid() || !number.isValid())
        return nullptr;
    for (HCMenu* menu : HArray) {
        if (menu->LastMenu == id.toInt()) {
            // Item numbers start at 1 and count shown items only; OffsetToVisible turns the result
            // into an index into Items.
            menu->SelectedItem = number.toInt() - 1;
            OffsetToVisible(*menu);
            return menu;
        }
    }
    return nullptr;
}

void HCMenu::OffsetToVisible(HCMenu& menu) const
{
    // Each hidden or null item up to the choice pushes the index on by one. With A, hidden B and
    // C, choosing C starts at 1; B at index 1 raises it to 2, and the loop stops at C. The raise
    // comes before the comparison, so a hidden item is never the result.
    for (std::size_t i = 0; i < menu.Items.size(); ++i) {
        const ConItemPtr& item = menu.Items[i];
        if (item == nullptr || !item->Visible)
            ++menu.SelectedItem;
        if (qint32(i) == menu.SelectedItem)
            break;
    }
}

void HCMenu::Cleanup(qint32 lastIndex)
{
    // The top menu goes first: its actions refer to the submenus' menus.
    for (qint32 i = 0; i <= lastIndex && i < qint32(HArray.size()); ++i) {
        HCMenu* menu = HArray[std::size_t(i)];
        menu->pMenu.reset();
        // The next build numbers its menus from this id, so one left over from use as a submenu
        // must not remain.
        menu->LastMenu = kTopMenuID;
        menu->MenuNum = 0;
    }
    HArray.clear();
}

void HCMenu::MakeFontMenu(bool useFontFace)
{
    Items.clear();
    for (const QString& family : FontFamilies::Installed()) {
        auto item = std::make_shared<ConItem>(family);
        // Otherwise Font stays empty and the item appears in the menu's font.
        if (useFontFace)
            item->Font = family;
        Items.push_back(item);
    }
}

void HCMenu::MakeStyleMenu(bool showStyles)
{
    Items.clear();
    // Plain is index 0 and never gets a Style; Bold to Shadow follow as 1 to 5.
    Items.push_back(std::make_shared<ConItem>(QStringLiteral("Plain")));
    for (const QString& style : { QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline"),
             QStringLiteral("Outline"), QStringLiteral("Shadow") }) {
        auto item = std::make_shared<ConItem>(style);
        if (showStyles)
            item->Style = style;
        Items.push_back(item);
    }
}

void HCMenu::SetAllEnabled(bool enabled)
{
    for (const ConItemPtr& item : Items)
        if (item != nullptr)
            item->Enabled = enabled;
}

void HCMenu::AssertMenuItemProperties(HCMenu& menu)
{
    // Needs a built menu: before MakeMe and after Cleanup there are no actions to set up again.
    if (menu.Items.empty() || pMenu == nullptr)
        return;
    SetupVisibleItems(&menu);
}

void HCMenu::SetupVisibleItems(HCMenu* reusing)
{
    HArray.clear();
    // This menu comes first, so HArray.back() is valid in BuildHierOrder and Cleanup starts with
    // the top menu.
    HArray.push_back(this);
    qint32 counter = LastMenu;
    qint32 skipped = 0;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const ConItemPtr& item = Items[i];
        if (item == nullptr || !item->Visible) {
            ++skipped;
            continue;
        }
        // Must precede Setup, which goes by this flag to reuse the action already there when both
        // menus hold the same item.
        if (reusing != nullptr && i < reusing->Items.size() && reusing->Items[i] != nullptr)
            reusing->Items[i]->InhibitNewItem = true;
        // The third item after one hidden item gets number 2 + 1 - 1 = 2.
        item->Setup(pMenu.get(), qint32(i) + 1 - skipped, counter, HArray, UseHelp, LastMenu);
    }
}
