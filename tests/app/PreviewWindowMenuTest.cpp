// The preview window's Window menu reads as the project window's: each palette's item says
// whether choosing it shows or hides the palette.

#include "AppFixture.h"

#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/preview/HTMLPreviewWin.h"

#include <QAction>

namespace {

class PreviewWindowMenuTest : public AppFixture {
protected:
    // The item's caption after the menus were refreshed for the window, as a menu opening does.
    static std::string Caption(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        if (bar == nullptr)
            return "(no menu bar)";
        bar->Refresh();
        QAction* action = bar->Action(name);
        return action != nullptr ? action->text().toStdString() : "(no item)";
    }
};

TEST_F(PreviewWindowMenuTest, TheWindowMenuSaysWhatEachItemShowsOrHides)
{
    QUILLORY_WEB_ENGINE_TEST();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    HTMLPreviewWin* preview = app->PreviewWin();
    ASSERT_NE(preview, nullptr);
    preview->show();

    // Item, the palette it stands for.
    const std::pair<QString, std::string> items[] = {
        { MenuCommands::kWindowShowLinksWindow, "Links Window" },
        { MenuCommands::kWindowShowTools, "Library Palette" },
        { MenuCommands::kWindowShowColorPalette, "Color Palette" },
        { MenuCommands::kWindowShowAnchorsWindow, "Anchors Window" },
    };
    for (const auto& [name, window] : items) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Caption(preview, name), "Show " + window);
        WindowMenuBar* bar = WindowMenuBar::Of(&Main());
        bar->Refresh();
        ASSERT_NE(bar->Action(name), nullptr);
        ASSERT_TRUE(bar->Action(name)->isEnabled());
        bar->Action(name)->trigger();
        EXPECT_EQ(Caption(&Main(), name), "Hide " + window);
        EXPECT_EQ(Caption(preview, name), "Hide " + window);
    }
    // Chosen in the preview window, the item hides its palette again.
    WindowMenuBar* bar = WindowMenuBar::Of(preview);
    bar->Refresh();
    bar->Action(MenuCommands::kWindowShowLinksWindow)->trigger();
    QTRY_VERIFY(Caption(preview, MenuCommands::kWindowShowLinksWindow) == "Show Links Window");
    EXPECT_EQ(Caption(&Main(), MenuCommands::kWindowShowLinksWindow), "Show Links Window");
}

} // namespace
