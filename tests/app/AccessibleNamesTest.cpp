// Every control that takes the keyboard focus has a name that a screen reader reads: checked in
// each window the application opens, as it opens it.

#include "AppFixture.h"

#include "app/AboutWin.h"
#include "app/HelpWin.h"
#include "model/LibraryStore.h"
#include "ui/dialogs/Asker.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/TextWin.h"
#include "windows/find/FindResultsWin.h"
#include "windows/find/FindWin.h"
#include "windows/preview/CustomPreviewSizeWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/preview/TidyPreviewWin.h"
#include "windows/project/PageListContainer.h"
#include "windows/reports/StatusWin.h"
#include "windows/settings/winSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The focusable, shown controls of the window that a screen reader would read without a name.
QStringList Unnamed(QWidget* window)
{
    QStringList unnamed;
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : std::as_const(controls)) {
        // isVisibleTo asks whether the control would show once the window does, so the answer
        // holds for a window that is not on the screen yet. A child that is a window of its own is
        // passed over.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window) || control->isWindow())
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        // No accessible interface counts as no name, and so does a name of blanks alone. The entry
        // gives class and object name, as in "QPushButton ok", so a failed comparison prints which
        // control it was.
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QString::fromLatin1(control->metaObject()->className()) + u' ' + control->objectName());
    }
    return unnamed;
}

class AccessibleNamesTest : public AppFixture { };

// Opens the windows one after another and compares Unnamed() with an empty list; the text after
// each comparison names the window that failed. The modal dialogs are examined from a timer, the
// others directly.
TEST_F(AccessibleNamesTest, EveryFocusableControlOfEveryWindowHasAName)
{
    // StopApp() adds a failure when the engine has run in a test that did not declare it, so the
    // declaration comes before anything that could start the engine.
    QUILLORY_WEB_ENGINE_TEST();
    // The engine ends the process for root with its sandbox on, so the switch is in the
    // environment before the engine starts.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt wants this attribute set before the application object exists, and StartApp() creates
    // that object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    EXPECT_EQ(Unnamed(&Main()), QStringList()) << "winMain";

    // The page is selected first because the click itself names no page; finding the editor under
    // 100002 then shows that the selected page was opened.
    Main().FindInList(Main().GetRefFromID(100002), false);
    Main().PageCont()->EditBtn()->click();
    auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(100002));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Unnamed(editor), QStringList()) << "TextWin";

    ASSERT_TRUE(app->RouteCommand(editor, QStringLiteral("WindowShowMetaDataPalette"), -1));
    ASSERT_NE(app->MetaWin, nullptr);
    EXPECT_EQ(Unnamed(app->MetaWin.data()), QStringList()) << "MetaDataWin";
    editor->close();

    app->RouteCommand(&Main(), QStringLiteral("HelpAboutQuillory"), -1);
    AboutWin* about = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<AboutWin*>(window))
            about = found;
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(Unnamed(about), QStringList()) << "AboutWin";
    about->close();

    // The question of a new page's name.
    QStringList askerUnnamed;
    bool asked = false;
    // GlossaryInit() below does not return until its dialog closes, so the check is queued
    // beforehand and runs inside the dialog's own event loop. reject() ends that loop; without it
    // the test would wait for a user. The flag tells a dialog without unnamed controls from one
    // that never appeared.
    QTimer::singleShot(0, &Main(), [&] {
        if (auto* dialog = qobject_cast<Asker*>(QApplication::activeModalWidget())) {
            asked = true;
            askerUnnamed = Unnamed(dialog);
            dialog->reject();
        }
    });
    Asker asker;
    const LibraryStore::EntryDict glossary;
    asker.GlossaryInit(QString(), QStringLiteral("Page name?"), glossary);
    EXPECT_TRUE(asked);
    EXPECT_EQ(askerUnnamed, QStringList()) << "Asker";

    app->ShowAppHelp(QString(), QString(), QString());
    ASSERT_NE(app->HelpWindow, nullptr);
    EXPECT_EQ(Unnamed(app->HelpWindow), QStringList()) << "HelpWin";

    // The preview of the selected page, its size dialog and the Tidy messages window.
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("WindowHTMLPreview"), -1));
    // The page is rendered off the GUI thread first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->PreviewWindow != nullptr; }, 30000));
    EXPECT_EQ(Unnamed(app->PreviewWindow), QStringList()) << "HTMLPreviewWin";
    QStringList sizeUnnamed;
    // AddCustomSize() blocks in the same way. When no size dialog is the active modal window as
    // the timer fires, the list gets a text of its own, so that the comparison with an empty list
    // fails.
    QTimer::singleShot(0, &Main(), [&] {
        if (auto* dialog = qobject_cast<CustomPreviewSizeWin*>(QApplication::activeModalWidget())) {
            sizeUnnamed = Unnamed(dialog);
            dialog->reject();
        } else
            sizeUnnamed = QStringList { QStringLiteral("no size dialog") };
    });
    app->PreviewWindow->AddCustomSize();
    EXPECT_EQ(sizeUnnamed, QStringList()) << "CustomPreviewSizeWin";
    auto* tidy = new TidyPreviewWin;
    tidy->DisplayContentsWithTitle({ QStringLiteral("line 1 column 1 - Warning") }, QStringLiteral("Tidy"));
    EXPECT_EQ(Unnamed(tidy), QStringList()) << "TidyPreviewWin";
    tidy->close();

    // The find dialog and the results window.
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("EditFind"), -1));
    FindWin* find = FindWin::Open();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(Unnamed(find), QStringList()) << "FindWin";
    find->close();
    auto* results = new FindResultsWin(*app, appPrompts);
    results->Init(std::make_shared<FindHandler>(QStringLiteral("word"), FindHandler::kEntireFolder, false),
        { FindRef(QStringLiteral("word"), 1, Main().GetRefFromID(100006), 1) });
    EXPECT_EQ(Unnamed(results), QStringList()) << "FindResultsWin";
}

// A screen reader announces each window of the application as a window or a dialog, with its
// title; the book settings window opens over the project window.
TEST_F(AccessibleNamesTest, EveryWindowIsAWindowOrADialogWithItsTitle)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileEditHelpBookSettings"), -1));
    ASSERT_NE(app->SettingsWindow, nullptr);
    // The centres may differ by 8 pixels in both directions together: 5 across and 3 down passes,
    // 5 and 4 does not.
    const QPoint offset = app->SettingsWindow->geometry().center() - Main().geometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
    app->ShowPrefs();
    // One status window, hidden until it has a message.
    EXPECT_FALSE(app->HasStatusWin());
    // The first call makes the window and the second must return the same one. The guarded pointer
    // turns null by itself when the window is deleted, which the end of the test waits for.
    QPointer<StatusWin> status = app->StatusWindow();
    EXPECT_EQ(app->StatusWindow(), status);
    EXPECT_FALSE(status->isVisible());
    status->init(QStringLiteral("Working"));
    EXPECT_TRUE(status->isVisible());
    app->ShowLog({ QStringLiteral("a line") }, QStringLiteral("Log"));
    // Counts the windows examined, so that the loop cannot pass by skipping them all. The five
    // expected are the project, book settings, preferences, status and log windows.
    int checked = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        SCOPED_TRACE(window->metaObject()->className());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->role() == QAccessible::Window || face->role() == QAccessible::Dialog) << face->role();
        // "[*]" marks where a changed window shows its mark; it is not read.
        const QString title = QString(window->windowTitle()).remove(QStringLiteral("[*]"));
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(face->text(QAccessible::Name), title);
        ++checked;
    }
    EXPECT_GE(checked, 5);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(app->SettingsWindow)->role(), QAccessible::Dialog);
    app->CloseStatus();
    // The window may go only once the event loop runs again, hence the wait. The second
    // CloseStatus() checks that closing with no status window left is allowed.
    QTRY_VERIFY(status == nullptr);
    EXPECT_FALSE(app->HasStatusWin());
    app->CloseStatus();
}

} // namespace
