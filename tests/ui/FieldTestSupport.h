#pragma once

// What the edit-field tests share: a count of the alerts sounded, the glossary and placeholders
// they type against, and a stand-in for the Placeholders context menu.

#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/controls/HCMenu.h"
#include "ui/fields/SystemBeep.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace FieldTestSupport {

inline const QString kTag = QStringLiteral("[[placeholder]]Name[[/placeholder]]");

// Counts the alerts sounded while it lives.
class BeepCounter {
public:
    BeepCounter()
        : pOld(SystemBeep::Replace([this] { ++count; }))
    {
    }
    ~BeepCounter() { SystemBeep::Replace(pOld); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count = 0;

private:
    SystemBeep::Sounder pOld;
};

// The abbreviations "tm" (plain) and "bb" (styled), and the placeholder "Name".
inline void FillGlossary(LibraryStore::EntryDict& glossary, LibraryStore::EntryDict& placeholders)
{
    glossary.SetValue(
        QStringLiteral("tm"), std::make_shared<GlossaryEntry>(QStringLiteral("tm"), QStringLiteral("Trademark")));
    auto styled = std::make_shared<GlossaryEntry>(QStringLiteral("bb"), QStringLiteral("Bold text"));
    styled->Style = std::make_shared<StyleDef>();
    glossary.SetValue(QStringLiteral("bb"), styled);
    placeholders.SetValue(
        QStringLiteral("Name"), std::make_shared<GlossaryEntry>(QStringLiteral("Name"), QStringLiteral("Anna")));
}

// While it lives, reads the shown Placeholders submenu into shownItems and picks what choose
// answers; any other menu is dismissed.
class PlaceholderMenuPicker {
public:
    PlaceholderMenuPicker() = default;
    ~PlaceholderMenuPicker() { HCMenu::SetTracker(pOldTracker); }
    PlaceholderMenuPicker(const PlaceholderMenuPicker&) = delete;
    PlaceholderMenuPicker& operator=(const PlaceholderMenuPicker&) = delete;

    QStringList shownItems;
    std::function<std::optional<int>(const QStringList&)> choose = [](const QStringList&) { return std::nullopt; };

private:
    HCMenu::Tracker pOldTracker = HCMenu::SetTracker([this](QMenu& menu, const QPoint&, QAction*) -> QAction* {
        const QList<QAction*> top = menu.actions();
        if (top.size() != 1 || top.first()->text() != u"Placeholders" || top.first()->menu() == nullptr)
            return nullptr;
        const QList<QAction*> actions = top.first()->menu()->actions();
        shownItems.clear();
        for (const QAction* action : actions)
            shownItems.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        const std::optional<int> chosen = choose(shownItems);
        return chosen ? actions.value(*chosen) : nullptr;
    });
};

} // namespace FieldTestSupport
