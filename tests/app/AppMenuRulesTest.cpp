/*
 * Checks which menu items AppMenuRules::Apply turns on or off, shows, hides or renames for a given
 * set of facts. No application runs: a test fills an AppMenuFacts, applies it to a MenuState built
 * from the menu description, and reads the items back by name. Facts that a test leaves alone keep
 * their defaults. Most states begin with their items enabled, because a disabling rule shows no
 * effect on an item that is off already.
 */
#include "app/AppMenuRules.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"

#include <gtest/gtest.h>

namespace {

// The name has to be an item of the menu described, because the item found is read straight away.
bool Enabled(const MenuState& state, const char* name) { return state.Item(QString::fromLatin1(name))->enabled; }

// Every rule starts from all items enabled, so that what a rule disables shows.
MenuState AllEnabled(const MenuBarDesc& bar)
{
    MenuState state(bar);
    state.ResetEnabling([](const QString&) { return true; });
    MenuDescription::ForEachItem(bar, [&state](const MenuItemDesc& item) { state.Enable(item.name, true); });
    return state;
}

// A project window without a book. The colour palette and the anchors window stay enabled, which
// shows that the rules pick out items and do not switch off the whole menu.
TEST(AppMenuRules, NoBookLoadedDisablesTheBookCommands)
{
    MenuState state = AllEnabled(MenuDescription::AppMenu());
    AppMenuFacts facts;
    facts.hasMainWin = true;
    AppMenuRules::Apply(state, nullptr, facts);
    for (const char* name : { "FileSaveSettingsAs", "FileCreateContentsList", "FileCreateAnchorsList",
             "WindowShowTools", "WindowShowLinksWindow", "WindowShowMetaDataPalette", "WindowHTMLPreview", "FileBatch",
             "FileCloseAll", "EditCopyPageTitle", "FileSaveAll" })
        EXPECT_FALSE(Enabled(state, name)) << name;
    EXPECT_TRUE(Enabled(state, "WindowShowColorPalette"));
    EXPECT_TRUE(Enabled(state, "WindowShowAnchorsWindow"));
    EXPECT_FALSE(state.Item(QStringLiteral("UntitledSeparator6"))->visible);
    EXPECT_FALSE(state.Item(QStringLiteral("HelpRevealPreferencesFile"))->visible);
}

TEST(AppMenuRules, RulesFollowTheFacts)
{
    MenuState state = AllEnabled(MenuDescription::AppMenu());
    // This state skips AllEnabled(), since the test looks only at whether one of its items is
    // visible.
    MenuState preview(MenuDescription::PreviewMenu());
    AppMenuFacts facts;
    facts.hasMainWin = true;
    facts.bookLoaded = true;
    // One row is enough for the Batch menu and the preview, yet the page title cannot be copied.
    facts.pageRowCount = 1;
    facts.dirtyEditorCount = 1;
    // An open palette turns its item's text from Show to Hide; the colour palette is not reported
    // open and keeps Show.
    facts.toolsPaletteOpen = true;
    facts.controlAndOptionHeld = true;
    AppMenuRules::Apply(state, &preview, facts);
    EXPECT_TRUE(Enabled(state, "FileBatch"));
    EXPECT_FALSE(Enabled(state, "EditCopyPageTitle"));
    EXPECT_TRUE(Enabled(state, "WindowHTMLPreview"));
    EXPECT_EQ(state.Item(QStringLiteral("WindowShowTools"))->text, QStringLiteral("Hide Library Palette"));
    EXPECT_EQ(state.Item(QStringLiteral("WindowShowColorPalette"))->text, QStringLiteral("Show Color Palette"));
    EXPECT_TRUE(state.Item(QStringLiteral("HelpRevealPreferencesFile"))->visible);
    EXPECT_TRUE(preview.Item(QStringLiteral("HelpRevealPreferencesFile"))->visible);
}

// Save All saves several editors: one unsaved editor is saved with its own Save.
TEST(AppMenuRules, SaveAllWantsMoreThanOneChangedEditor)
{
    const std::pair<int, bool> cases[] = { { 0, false }, { 1, false }, { 2, true }, { 5, true } };
    for (const auto& [dirty, enabled] : cases) {
        SCOPED_TRACE(dirty);
        MenuState state = AllEnabled(MenuDescription::AppMenu());
        AppMenuFacts facts;
        facts.hasMainWin = true;
        facts.bookLoaded = true;
        facts.dirtyEditorCount = dirty;
        AppMenuRules::Apply(state, nullptr, facts);
        EXPECT_EQ(Enabled(state, "FileSaveAll"), enabled);
    }
}

TEST(AppMenuRules, ABuildOrABookCommandTurnsTheBookWideCommandsOff)
{
    AppMenuFacts facts;
    facts.hasMainWin = true;
    facts.bookLoaded = true;
    facts.pageRowCount = 3;
    const char* const commands[] = { "BatchCheckAllPages", "BatchRemovedUnusedSourceFiles", "FileCreateContentsList",
        "FileCreateAnchorsList", "FileSaveSettingsAs" };
    // The same facts are applied twice with only the building flag changed, so a difference comes
    // from that flag. The Batch menu itself stays enabled during a build; its items checked here
    // do not.
    for (const bool building : { false, true }) {
        SCOPED_TRACE(building ? "building" : "idle");
        MenuState state = AllEnabled(MenuDescription::AppMenu());
        facts.building = building;
        AppMenuRules::Apply(state, nullptr, facts);
        EXPECT_TRUE(Enabled(state, "FileBatch"));
        for (const char* name : commands)
            EXPECT_EQ(Enabled(state, name), !building) << name;
    }
}

TEST(AppMenuRules, NothingChangesOnceTheQuitIsPrepared)
{
    MenuState state = AllEnabled(MenuDescription::AppMenu());
    AppMenuFacts facts;
    // With the quit prepared, Apply() leaves the state alone: the separator, hidden in the test
    // without a book, is still visible here.
    facts.quitInited = true;
    AppMenuRules::Apply(state, nullptr, facts);
    EXPECT_TRUE(Enabled(state, "FileSaveSettingsAs"));
    EXPECT_TRUE(state.Item(QStringLiteral("UntitledSeparator6"))->visible);
}

TEST(AppMenuRules, WithoutAProjectWindowTheBatchMenuKeepsItsState)
{
    MenuState state = AllEnabled(MenuDescription::AppMenu());
    // The default facts have no project window. With a window and no book, FileBatch is turned
    // off; here it keeps the enabled state it was given.
    AppMenuRules::Apply(state, nullptr, AppMenuFacts {});
    EXPECT_TRUE(Enabled(state, "FileBatch"));
}

} // namespace
