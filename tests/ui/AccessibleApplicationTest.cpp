// What the application's accessibility factory gives a screen reader: controls keep the role of
// their kind whenever their interface was first asked for, a plain widget reads as a window only
// while it is one, and a context menu is listed among the application's windows while it shows.
// (tests/accessibility reads the same over the real bus.)

#include "ui/AccessibleApplication.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class AccessibleApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleApplication::Install(); }

    static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    static QObjectList ApplicationChildren()
    {
        QObjectList list;
        QAccessibleInterface* app = Of(qApp);
        for (int i = 0; i < app->childCount(); ++i) {
            if (QAccessibleInterface* child = app->child(i))
                list.append(child->object());
        }
        return list;
    }
};

// Each control is asked for while it has no parent yet, as Qt does when its text is set, and then
// taken into a dialog.
TEST_F(AccessibleApplicationTest, AControlAskedForBeforeItHasAParentKeepsItsRoleAndName)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QAccessible::Role role;
        const char* text;
    };
    const Case cases[] = {
        { "push button", [] { return new QPushButton(QStringLiteral("&Yes")); }, QAccessible::PushButton, "Yes" },
        { "check box", [] { return new QCheckBox(QStringLiteral("Don't ask again")); }, QAccessible::CheckBox,
            "Don't ask again" },
        { "menu",
            [] {
                auto* menu = new QMenu(QStringLiteral("Actions"));
                menu->addAction(QStringLiteral("New Page"));
                return menu;
            },
            QAccessible::PopupMenu, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Delete"));
        QWidget* control = c.make();
        ASSERT_TRUE(control->isWindow());
        QAccessibleInterface* before = Of(control);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->role(), c.role);
        if (qobject_cast<QMenu*>(control) == nullptr) {
            auto* layout = new QVBoxLayout(&dialog);
            auto* box = new QDialogButtonBox(&dialog);
            layout->addWidget(control);
            layout->addWidget(box);
        } else {
            control->setParent(&dialog, control->windowFlags());
        }
        dialog.show();
        QAccessibleInterface* after = Of(control);
        EXPECT_EQ(after->role(), c.role);
        if (c.text != nullptr) {
            EXPECT_EQ(after->text(QAccessible::Name), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(Of(&dialog)->role(), QAccessible::Dialog);
        EXPECT_EQ(Of(&dialog)->text(QAccessible::Name), QStringLiteral("Delete"));
    }
}

// A widget of a class of ours built on QWidget alone, as the settings window is.
TEST_F(AccessibleApplicationTest, AWidgetOfOursReadsAsAWindowOnlyWhileItIsOne)
{
    OKCancelCC window;
    window.setWindowTitle(QStringLiteral("\"Sample\" Settings"));
    QAccessibleInterface* iface = Of(&window);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("\"Sample\" Settings"));
    window.setWindowFlags(Qt::Dialog);
    EXPECT_EQ(Of(&window)->role(), QAccessible::Dialog);

    // Made without a parent, asked for, then put into a window: a container, not a window.
    QWidget host;
    auto* strip = new OKCancelCC;
    ASSERT_EQ(Of(strip)->role(), QAccessible::Window);
    strip->setParent(&host);
    EXPECT_EQ(Of(strip)->role(), QAccessible::Client);

    // A mere QWidget reads as Qt reads it.
    QWidget plain;
    EXPECT_EQ(Of(&plain)->role(), QAccessible::Client);
}

TEST_F(AccessibleApplicationTest, AContextMenuIsAmongTheApplicationsWindowsWhileItShows)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Project"));
    auto* bar = new QMenuBar(&window);
    QMenu* barMenu = bar->addMenu(QStringLiteral("File"));
    barMenu->addAction(QStringLiteral("Close"));
    window.show();

    QMenu context;
    context.addAction(QStringLiteral("New Page"));
    EXPECT_FALSE(ApplicationChildren().contains(&context));
    context.popup(QPoint(20, 20));
    ASSERT_TRUE(context.isVisible());
    barMenu->popup(QPoint(60, 60));
    ASSERT_TRUE(barMenu->isVisible());

    const QObjectList shown = ApplicationChildren();
    EXPECT_TRUE(shown.contains(&window));
    EXPECT_TRUE(shown.contains(&context));
    // A menu bar's menu is read under its item.
    EXPECT_FALSE(shown.contains(barMenu));
    EXPECT_EQ(Of(&context)->parent()->object(), qApp);

    barMenu->hide();
    context.hide();
    EXPECT_FALSE(ApplicationChildren().contains(&context));
}

} // namespace
