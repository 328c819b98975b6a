// Return on a push button reached with Tab presses that button, in the boxes with more than one
// button that do not make their buttons auto-default: the resize window, the Up and Down
// graphics window, and the settings window's Choose buttons.

#include "../../ui/DialogTestSupport.h"
#include "SettingsWindowFixture.h"
#include "ui/dialogs/FilePathContainer.h"
#include "windows/images/PicSizerWin.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/UpDownArrowsWin.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The widget that Tab leaves for the button: the one before it in the focus chain that takes
// the focus by Tab.
QWidget* WidgetBefore(QWidget* button)
{
    for (QWidget* w = button->previousInFocusChain(); w != button; w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled())
            return w;
    }
    return button;
}

// Tabs onto the button from the widget before it and presses Return where the focus is.
void TabThenReturn(QPushButton* button)
{
    QWidget* before = WidgetBefore(button);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(button->window()->focusWidget(), button) << button->text().toStdString();
    QTest::keyClick(button->window()->focusWidget(), Qt::Key_Return);
}

class FocusedButtonReturnTest : public SettingsWindowTest {
public:
    TestPrompts& Prompts() { return prompts; }
    ScriptedDialogs& Dialogs() { return dialogs; }
    QString Picture(const QString& name)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QImage picture(QSize(40, 30), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
};

// One box, run modally by its own entry point; the button is pressed by Tab and Return, and the
// box is closed afterwards unless the button closed it.
struct DialogCase {
    const char* name;
    // Runs the box with press answering it once it is shown; returns what the writer sees after.
    std::function<QString(FocusedButtonReturnTest&, std::function<void(QWidget*)> press)> run;
    // Picks the button pressed.
    std::function<QPushButton*(QWidget*)> button;
    QString expected;
};

QPushButton* SizerButton(QWidget* w, bool save)
{
    auto* sizer = static_cast<PicSizerWin*>(w);
    return save ? sizer->SaveBtn() : sizer->DoneBtn();
}

QString RunSizer(FocusedButtonReturnTest& test, const std::function<void(QWidget*)>& press)
{
    PicSizerWin sizer(test.Prompts(), nullptr, QString());
    bool stillOpen = false;
    DialogTestSupport::WhenShown<PicSizerWin>([&](PicSizerWin* shown) {
        press(shown);
        stillOpen = shown->isVisible();
        if (stillOpen)
            shown->reject();
    });
    sizer.init(test.Picture(QStringLiteral("photo.png")));
    return QStringLiteral("%1 asked, %2")
        .arg(test.Prompts().saveDialogs.size())
        .arg(stillOpen ? QStringLiteral("open") : QStringLiteral("closed"));
}

QString RunArrows(FocusedButtonReturnTest& test, const std::function<void(QWidget*)>& press)
{
    UpDownArrowsWin arrows(test.Prompts(), test.Dialogs());
    test.Dialogs().files = QStringList { QStringLiteral("/pics/new.png") };
    QString files = QStringLiteral("closed, up /pics/up.png, down /pics/down.png");
    DialogTestSupport::WhenShown<UpDownArrowsWin>([&](UpDownArrowsWin* shown) {
        press(shown);
        if (!shown->isVisible())
            return;
        files = QStringLiteral("open, up %1, down %2").arg(shown->UpFilePath()->file(), shown->DnFilePath()->file());
        // Both files assigned, Done closes without asking.
        shown->HandleUpImgFileSelection(QStringLiteral("/pics/up.png"));
        shown->HandleDnImgFileSelection(QStringLiteral("/pics/down.png"));
        shown->DoneBtn()->click();
    });
    arrows.init(QStringLiteral("/pics/up.png"), QStringLiteral("/pics/down.png"));
    return QStringLiteral("%1 asked, ").arg(test.Dialogs().filePrompts.size()) + files;
}

QPushButton* ArrowsButton(QWidget* w, int which)
{
    auto* arrows = static_cast<UpDownArrowsWin*>(w);
    const QList<QPushButton*> buttons = { arrows->UpChooseBtn(), arrows->UpClearBtn(), arrows->DnChooseBtn(),
        arrows->DnClearBtn(), arrows->DoneBtn() };
    return buttons.at(which);
}

} // namespace

TEST_F(FocusedButtonReturnTest, ReturnPressesTheButtonReachedByTab)
{
    const DialogCase cases[] = {
        { "resize window: Save asks for a file", RunSizer, [](QWidget* w) { return SizerButton(w, true); },
            QStringLiteral("1 asked, open") },
        { "resize window: Done closes it", RunSizer, [](QWidget* w) { return SizerButton(w, false); },
            QStringLiteral("0 asked, closed") },
        { "Up and Down graphics: Up Choose", RunArrows, [](QWidget* w) { return ArrowsButton(w, 0); },
            QStringLiteral("1 asked, open, up /pics/new.png, down /pics/down.png") },
        { "Up and Down graphics: Up Clear", RunArrows, [](QWidget* w) { return ArrowsButton(w, 1); },
            QStringLiteral("0 asked, open, up , down /pics/down.png") },
        { "Up and Down graphics: Down Choose", RunArrows, [](QWidget* w) { return ArrowsButton(w, 2); },
            QStringLiteral("1 asked, open, up /pics/up.png, down /pics/new.png") },
        { "Up and Down graphics: Down Clear", RunArrows, [](QWidget* w) { return ArrowsButton(w, 3); },
            QStringLiteral("0 asked, open, up /pics/up.png, down ") },
        { "Up and Down graphics: Done closes it", RunArrows, [](QWidget* w) { return ArrowsButton(w, 4); },
            QStringLiteral("0 asked, closed, up /pics/up.png, down /pics/down.png") },
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.saveDialogs.clear();
        dialogs.filePrompts.clear();
        const QString seen = c.run(*this, [&c](QWidget* shown) { TabThenReturn(c.button(shown)); });
        EXPECT_EQ(seen, c.expected);
    }
}

// The settings window is not a dialog of the framework, so its buttons are never auto-default.
TEST_F(FocusedButtonReturnTest, ReturnPressesTheSettingsWindowsChooseButtons)
{
    const QString file = MakeBook();
    winSettings* w = Window();
    w->init(file);
    const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (FolderSelectorContainer* field :
        { w->FolderCont()->SrcFolderControls(), w->FolderCont()->DestFolderControls() }) {
        dialogs.folderPrompts.clear();
        TabThenReturn(field->ChooseBtn());
        EXPECT_EQ(dialogs.folderPrompts.size(), 1);
        EXPECT_TRUE(w->isVisible());
    }
}
