/*
 * Shows the placeholders in a submenu under a single "Placeholders" item and turns the choice into
 * text for the field to insert. Choose gets the items from PlaceholderTags::MenuItems, RunMenu
 * shows them and returns an index into that same list, and Choose maps the index to a tag, to an
 * empty string for removal, or to nothing.
 */
#include "ui/fields/PlaceholdersMenu.h"

#include "model/PageMarkup.h"
#include "ui/controls/ConItem.h"
#include "ui/controls/HCMenu.h"
#include "ui/fields/PlaceholderTags.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace PlaceholdersMenu {

namespace {

// Shows the submenu's items and gives the index of the chosen one.
std::optional<int> RunMenu(const QStringList& items, const QPoint& globalPos, QWidget* window)
{
    auto submenu = std::make_shared<HCMenu>();
    // The small size of the items, never larger than the desktop's own menus.
    submenu->FontSize = std::min(submenu->FontSize, 11);
    for (const QString& text : items) {
        auto item = std::make_shared<ConItem>(text);
        item->Font = QStringLiteral("SmallSystem");
        if (text != u"-")
            item->UserData = QStringLiteral("Placeholder");
        // One menu item for each string, separator included, keeps the menu's indexes equal to
        // those of the list.
        submenu->Items.push_back(item);
    }
    HCMenu menu;
    auto top = std::make_shared<ConItem>(QStringLiteral("Placeholders"));
    top->Hierarchical = true;
    top->HierMenu = submenu;
    menu.Items.push_back(top);
    const HCMenu* chosen = menu.Open(globalPos.x(), globalPos.y(), window);
    // Only a choice made in the submenu itself counts, and its index must fit the list before the
    // caller uses it.
    if (chosen != submenu.get() || chosen->SelectedItem < 0 || chosen->SelectedItem >= items.size())
        return std::nullopt;
    return chosen->SelectedItem;
}

} // namespace

std::optional<QString> Choose(
    const LibraryStore::EntryDict* placeholders, bool inPlaceholder, const QPoint& globalPos, QWidget* window)
{
    const std::optional<QStringList> items = PlaceholderTags::MenuItems(placeholders, inPlaceholder);
    if (!items)
        return std::nullopt;
    const std::optional<int> chosen = RunMenu(*items, globalPos, window);
    if (!chosen)
        return std::nullopt;
    // An empty string is a choice, unlike nullopt: inserted over the selected tag, it deletes it.
    // With no tag selected, index 0 is the first name.
    if (inPlaceholder && *chosen == 0)
        return QString();
    const QString name = items->at(*chosen);
    if (placeholders == nullptr || !placeholders->HasKey(name))
        return std::nullopt;
    return PageMarkup::PlaceholderTag(name);
}

} // namespace PlaceholdersMenu
