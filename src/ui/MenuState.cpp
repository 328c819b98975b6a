/*
 * Keeps the changeable state of a bar's items in a hash beside the fixed description it was filled
 * from. The constructor makes one entry per key, and both the setters and the readers reach
 * entries through Item. ResetEnabling recomputes the enabled flags from the description, so Enable
 * calls that are to last must come after it. The description is held by reference and must outlive
 * this object.
 */
#include "ui/MenuState.h"

MenuState::MenuState(const MenuBarDesc& bar)
    : pBar(bar)
{
    MenuDescription::ForEachItem(pBar, [this](const MenuItemDesc& item) {
        MenuItemState state;
        state.text = item.text;
        state.shortcut = item.shortcut;
        // Items with equal keys share one entry, and the later one's text and shortcut replace the
        // earlier one's.
        pItems.insert(StateKey(item.name, item.index), state);
    });
    // Until the first refresh nothing binds an item.
    ResetEnabling({});
}

QString MenuState::StateKey(const QString& name, int index)
{
    // The name "Recent" gives "recent" with index -1 and "recent#2" with index 2, so the elements
    // of an array keep separate states.
    const QString key = MenuDescription::Key(name);
    return index < 0 ? key : key + u'#' + QString::number(index);
}

MenuItemState* MenuState::Item(const QString& name, int index)
{
    auto found = pItems.find(StateKey(name, index));
    if (found == pItems.end() && index < 0) {
        // An item array answers its first element to a plain name.
        const MenuItemDesc* item = MenuDescription::FindItem(pBar, name);
        if (item != nullptr && item->index >= 0)
            found = pItems.find(StateKey(name, item->index));
    }
    // The pointer leads into pItems, so it must not be kept across an insertion into the hash.
    return found == pItems.end() ? nullptr : &found.value();
}

const MenuItemState* MenuState::Item(const QString& name, int index) const
{
    return const_cast<MenuState*>(this)->Item(name, index);
}

// Given an item array's plain name, this and the other setters change just the one element that
// Item falls back to.
void MenuState::Enable(const QString& name, bool enabled)
{
    if (MenuItemState* state = Item(name))
        state->enabled = enabled;
}

void MenuState::SetVisible(const QString& name, bool visible)
{
    if (MenuItemState* state = Item(name))
        state->visible = visible;
}

void MenuState::SetText(const QString& name, const QString& text)
{
    if (MenuItemState* state = Item(name))
        state->text = text;
}

void MenuState::RestoreText(const QString& name)
{
    if (const MenuItemDesc* item = MenuDescription::FindItem(pBar, name))
        SetText(name, item->text);
}

void MenuState::SetShortcut(const QString& name, const QKeySequence& shortcut)
{
    if (MenuItemState* state = Item(name))
        state->shortcut = shortcut;
}

void MenuState::SetFonts(bool enabled, const QString& checkedName)
{
    pFontsEnabled = enabled;
    pCheckedFont = checkedName;
}

void MenuState::ResetEnabling(const std::function<bool(const QString& name)>& binds)
{
    SetFonts(false, QString());
    MenuDescription::ForEachItem(pBar, [this, &binds](const MenuItemDesc& item) {
        // The key is built as in the constructor, so this finds the existing entry; text,
        // visibility and the checked mark stay untouched.
        MenuItemState& state = pItems[StateKey(item.name, item.index)];
        if (item.kind == MenuItemKind::Separator)
            state.enabled = false;
        else if (item.IsMenu())
            state.enabled = item.autoEnable || IsTopMenu(item);
        else
            state.enabled = item.autoEnable && binds && binds(item.name);
    });
}

bool MenuState::IsTopMenu(const MenuItemDesc& item) const
{
    for (const MenuItemDesc& menu : pBar.menus) {
        // Compares addresses, not names, which works because ForEachItem passes references to the
        // description's own elements. A copied item would never match.
        if (&menu == &item)
            return true;
    }
    return false;
}
