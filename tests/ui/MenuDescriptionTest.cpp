/*
 * Checks the fixed description of the two menu bars, the changeable state built from the main one,
 * and the routing of commands through handler tables. The description tests look items up by name
 * and index, or walk a whole bar to find clashing names, shortcuts and access keys. The state
 * tests start from that same description, then let a predicate decide the enabling and override
 * texts and shortcuts. In the refresh test the predicate is a router over a handler table, which
 * ties the three together. Names match without regard to case throughout.
 */
#include "ui/MenuDescription.h"
#include "ui/CommandRouter.h"
#include "ui/MenuState.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Turns plain literals into a QStringList, so that a whole expected list is compared in one check,
// order and length included.
QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// Takes the names of the bar's top level only; the items and submenus inside each menu are not
// visited.
QStringList MenuNames(const MenuBarDesc& bar)
{
    QStringList names;
    for (const MenuItemDesc& menu : bar.menus)
        names.append(menu.name);
    return names;
}

TEST(MenuDescription, BarsHoldTheirMenusInOrder)
{
    EXPECT_EQ(MenuNames(MenuDescription::AppMenu()),
        L({ "FileMenu", "EditMenu", "ViewMenu", "FontMenu", "SizeMenu", "StyleMenu", "WindowMenu", "HelpMenu" }));
    EXPECT_EQ(MenuNames(MenuDescription::PreviewMenu()),
        L({ "FileMenu", "EditMenu", "ViewMenu", "PrevWindowMenu", "HelpMenu" }));
}

TEST(MenuDescription, ItemsAsBuilt)
{
    // An index of -1 asks for an item that stands alone; 0 and up picks one element of an item
    // array that shares a single name.
    struct Case {
        const char* name;
        int index;
        const char* text;
        QKeySequence shortcut;
        bool autoEnable;
        MenuItemKind kind;
    };
    // The array index is no measure of the size: "Size" 0 is the 9 point item, 7 is 8 and 12 is
    // 72. Rows with an empty QKeySequence demand that the item has no shortcut.
    const Case cases[] = {
        { "FileQuit", -1, "&Quit", QKeySequence(QStringLiteral("Ctrl+Q")), true, MenuItemKind::Quit },
        { "EditRedo", -1, "&Redo", QKeySequence(QStringLiteral("Ctrl+Y")), false, MenuItemKind::Ordinary },
        { "FileEditHelpBookSettings", -1, "Edit &Help Book Settings", QKeySequence(QStringLiteral("Ctrl+H")), true,
            MenuItemKind::Ordinary },
        { "FileSaveAsRTF", -1, "Save As RTF", QKeySequence(QStringLiteral("Ctrl+Shift+T")), true,
            MenuItemKind::Ordinary },
        { "NewNewChapterItem", -1, "New Chapter", QKeySequence(QStringLiteral("Ctrl+Shift+Alt+M")), false,
            MenuItemKind::Ordinary },
        { "TranslationTagsAddTranslationTag", -1, "Add Translation Tag", QKeySequence(QStringLiteral("Ctrl+Meta+T")),
            true, MenuItemKind::Ordinary },
        { "TranslationApplyTranslations", -1, "Apply Translations\u2026", QKeySequence(), true,
            MenuItemKind::Ordinary },
        { "EditPreferences", -1, "Prefere&nces", QKeySequence(), true, MenuItemKind::Preferences },
        { "ViewCollapseAll", -1, "&Collapse All", QKeySequence(), true, MenuItemKind::Ordinary },
        { "Size", 7, "8", QKeySequence(), true, MenuItemKind::Ordinary },
        { "Size", 0, "9", QKeySequence(), false, MenuItemKind::Ordinary },
        { "Size", 12, "72", QKeySequence(), true, MenuItemKind::Ordinary },
        { "SizeSmaller", -1, "Smaller", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus), true,
            MenuItemKind::Ordinary },
        { "FontName", 0, "Font", QKeySequence(), false, MenuItemKind::Ordinary },
        { "HelpCheckforupdate", -1, "&Check for Update", QKeySequence(), true, MenuItemKind::ApplicationMenu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuItemDesc* item
            = MenuDescription::FindItem(MenuDescription::AppMenu(), QString::fromLatin1(c.name), c.index);
        // A missing item ends the test here, since the checks below read through the pointer.
        ASSERT_NE(item, nullptr);
        // The captions are read as UTF-8 because one of them holds an ellipsis, which Latin-1
        // decoding would turn into several wrong characters. The names are plain ASCII.
        EXPECT_EQ(item->text, QString::fromUtf8(c.text));
        EXPECT_EQ(item->shortcut, c.shortcut);
        EXPECT_EQ(item->autoEnable, c.autoEnable);
        EXPECT_EQ(item->kind, c.kind);
    }
    // The desktop has no system item that opens an application's help book: the main bar has one
    // of its own, on the desktop's help key.
    const MenuItemDesc* help
        = MenuDescription::FindItem(MenuDescription::AppMenu(), QStringLiteral("HelpQuilloryHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut, QKeySequence(Qt::Key_F1));
    // The preview bar carries the help item too, and the lower-case spelling shows that FindItem
    // ignores case.
    EXPECT_NE(MenuDescription::FindItem(MenuDescription::PreviewMenu(), QStringLiteral("helpquilloryhelp")), nullptr);
}

TEST(MenuDescription, NoTwoItemsShareAShortcutOrAName)
{
    // Both sets start empty for each bar, so the two bars may use the same names and shortcuts;
    // only a repeat within one bar fails.
    for (const MenuBarDesc* bar : { &MenuDescription::AppMenu(), &MenuDescription::PreviewMenu() }) {
        std::set<QString> shortcuts;
        std::set<QString> names;
        MenuDescription::ForEachItem(*bar, [&](const MenuItemDesc& item) {
            // Items without a shortcut are left out, or the second of them would count as a
            // duplicate of the first.
            if (!item.shortcut.isEmpty()) {
                EXPECT_TRUE(shortcuts.insert(item.shortcut.toString()).second) << item.name.toStdString();
            }
            // Elements of an item array share their name on purpose and differ by index, so only
            // items with a negative index must have a unique one. Names are compared in the form
            // Key gives them, not as spelled.
            if (item.index < 0) {
                EXPECT_TRUE(names.insert(MenuDescription::Key(item.name)).second) << item.name.toStdString();
            }
        });
    }
}

// Alt and a letter opens one menu of the bar, as the desktop's keyboard users expect: every menu
// has its access key, and no two menus of a bar share one.
TEST(MenuDescription, EveryMenuOfABarHasAnAccessKeyOfItsOwn)
{
    for (const MenuBarDesc* bar : { &MenuDescription::AppMenu(), &MenuDescription::PreviewMenu() }) {
        SCOPED_TRACE(bar->name.toStdString());
        std::set<QString> keys;
        for (const MenuItemDesc& menu : bar->menus) {
            // Qt takes the letter after the ampersand: a caption "&File" gives Alt+F, and one
            // without a marker gives an empty sequence.
            const QKeySequence key = QKeySequence::mnemonic(menu.text);
            EXPECT_FALSE(key.isEmpty()) << menu.name.toStdString() << " has no access key";
            // A menu without a key has already failed above; inserting its empty key would make a
            // second such menu look like a clash.
            if (!key.isEmpty()) {
                EXPECT_TRUE(keys.insert(key.toString()).second)
                    << menu.name.toStdString() << " shares " << key.toString().toStdString();
            }
        }
    }
}
// Alt and a letter in an open menu picks one item: within a menu, bar menus and submenus alike,
// no two items share an access key. The captions' words stay as they are; only the marker moves.
TEST(MenuDescription, EveryItemOfAMenuHasAnAccessKeyOfItsOwn)
{
    for (const MenuBarDesc* bar : { &MenuDescription::AppMenu(), &MenuDescription::PreviewMenu() }) {
        MenuDescription::ForEachItem(*bar, [&](const MenuItemDesc& menu) {
            // The walk hands over menus and plain items alike; only a menu has children to
            // compare.
            if (!menu.IsMenu())
                return;
            // Maps each access key to the first item that uses it. It is made anew for each menu,
            // so the same letter may serve in different menus.
            std::map<QString, QString> owners;
            for (const MenuItemDesc& item : menu.children) {
                const QString key = QKeySequence::mnemonic(item.text).toString();
                // Unlike the menus of a bar, an item may go without an access key, as "Save As
                // RTF" does.
                if (key.isEmpty())
                    continue;
                // On a clash emplace keeps the earlier entry, so owner names the first item and
                // the message can give both.
                const auto [owner, fresh] = owners.emplace(key, item.name);
                EXPECT_TRUE(fresh) << bar->name.toStdString() << " " << menu.name.toStdString() << ": "
                                   << item.name.toStdString() << " and " << owner->second.toStdString() << " share "
                                   << key.toStdString();
            }
        });
    }
}

// An item ends up enabled only when its auto-enable flag is on and some handler table in the chain
// binds its name.
TEST(MenuState, RefreshEnablesAutoItemsThatTheChainBinds)
{
    MenuState state(MenuDescription::AppMenu());
    MenuHandlerTable app;
    app.Bind(QStringLiteral("FILEQUIT"), [] { return true; });
    app.Bind(QStringLiteral("FileOpenHelpBook"), [] { return true; });
    const CommandRouter router { &app };
    // The router holds a pointer to the table and the lambda a reference to the router, so both
    // have to exist while the predicate runs.
    state.ResetEnabling([&router](const QString& name) { return router.Binds(name); });

    // Bound as "FILEQUIT" and still found, so the enabling ignores case as well.
    EXPECT_TRUE(state.Item(QStringLiteral("FileQuit"))->enabled);
    // Bound but auto-enable off: only a rule enables it.
    EXPECT_FALSE(state.Item(QStringLiteral("FileOpenHelpBook"))->enabled);
    // Auto-enable on but nobody takes it.
    EXPECT_FALSE(state.Item(QStringLiteral("FileNewHelpBook"))->enabled);
    // Menus are open to browse; submenus follow their flag.
    EXPECT_TRUE(state.Item(QStringLiteral("FontMenu"))->enabled);
    EXPECT_TRUE(state.Item(QStringLiteral("FileOpenRecent"))->enabled);
}

TEST(MenuState, TextsAndShortcutsSetByRulesOutliveARefresh)
{
    MenuState state(MenuDescription::AppMenu());
    state.SetText(QStringLiteral("windowshowtools"), QStringLiteral("Hide Library Palette"));
    state.SetShortcut(QStringLiteral("EditPreferences"), QKeySequence(QStringLiteral("Ctrl+,")));
    // Here the refresh gets an empty predicate: it has to cope with that and leave the texts and
    // shortcuts alone.
    state.ResetEnabling({});
    EXPECT_EQ(state.Item(QStringLiteral("WindowShowTools"))->text, QStringLiteral("Hide Library Palette"));
    EXPECT_EQ(state.Item(QStringLiteral("EditPreferences"))->shortcut, QKeySequence(QStringLiteral("Ctrl+,")));
    // An unknown name yields a null pointer, so a caller has to check before reading the item.
    EXPECT_EQ(state.Item(QStringLiteral("NoSuchItem")), nullptr);
    // An item array answers by index.
    EXPECT_EQ(state.Item(QStringLiteral("Size"), 8)->text, QStringLiteral("13"));
}

TEST(CommandRouter, RoutesByNameIgnoringCaseUntilAHandlerTakesIt)
{
    QStringList calls;
    MenuHandlerTable control;
    MenuHandlerTable window;
    MenuHandlerTable app;
    // Returning false declines the command although the name is bound, and the router goes on to
    // the next table.
    control.Bind(QStringLiteral("EditCopy"), [&] {
        calls.append(QStringLiteral("control"));
        return false;
    });
    // Returning true takes the command and ends the search, so the handler in app must not run.
    window.Bind(QStringLiteral("editcopy"), [&] {
        calls.append(QStringLiteral("window"));
        return true;
    });
    app.Bind(QStringLiteral("EDITCOPY"), [&] {
        calls.append(QStringLiteral("app"));
        return true;
    });
    // A handler may take the index, which lets one binding serve a whole item array.
    app.Bind(QStringLiteral("Size"), [&](int index) {
        calls.append(QStringLiteral("size %1").arg(index));
        return true;
    });
    // Tables are asked in the order given. The null entry stands for a link that is absent and
    // must be skipped.
    const CommandRouter router { &control, &window, nullptr, &app };

    EXPECT_TRUE(router.Route(QStringLiteral("EditCopy")));
    EXPECT_EQ(calls, L({ "control", "window" }));
    calls.clear();
    EXPECT_TRUE(router.Route(QStringLiteral("size"), 8));
    EXPECT_EQ(calls, L({ "size 8" }));
    EXPECT_FALSE(router.Route(QStringLiteral("FileSave")));
    EXPECT_FALSE(router.Binds(QStringLiteral("FileSave")));
    // Dropping the first four characters leaves "SIZE", which matches the binding "Size" without
    // regard to case.
    EXPECT_TRUE(router.Binds(QStringLiteral("fileSIZE").mid(4)));
}

} // namespace
