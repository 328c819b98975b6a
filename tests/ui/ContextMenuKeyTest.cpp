// A contextual menu opened from the keyboard (Shift+F10, or the Menu key) shows with its first
// item that can be chosen current, so that a screen reader reads it at once; one opened by the
// mouse has none until the pointer moves.

#include "ui/ContextMenuKey.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a real menu for a context menu request on a list and records which item was current. A
// test fills items first, then sends the request; the menu runs and closes inside that call, so
// current can be read on the next line.
class ContextMenuKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed on the application, so the filter sees the events of the list and of the
        // menus, which are made later.
        qApp->installEventFilter(&pKey);
        list.addItems({ QStringLiteral("one"), QStringLiteral("two") });
        list.setCurrentRow(1);
        // Without this policy the list would not emit customContextMenuRequested, and no menu
        // would open.
        list.setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(&list, &QWidget::customContextMenuRequested, &list, [this](const QPoint& at) {
            QMenu menu;
            for (const auto& [text, enabled] : items) {
                // An empty text stands for a separator, and its enabled flag is ignored.
                if (text.isEmpty())
                    menu.addSeparator();
                else
                    menu.addAction(text)->setEnabled(enabled);
            }
            // Read while the menu shows, then close it.
            QTimer::singleShot(0, &menu, [this, &menu] {
                // "(none)" means that a menu opened without a current item. An empty string, left
                // by clear(), means that no menu opened at all.
                current = menu.activeAction() != nullptr ? menu.activeAction()->text() : QStringLiteral("(none)");
                menu.close();
            });
            // exec runs its own event loop, in which the timer above fires. It returns only after
            // the close, so the reference to the local menu stays valid. The position is relative
            // to the viewport, hence the mapping.
            menu.exec(list.viewport()->mapToGlobal(at));
        });
        list.resize(200, 100);
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    }
    // The application outlives the fixture, so the filter comes off before pKey is destroyed.
    void TearDown() override { qApp->removeEventFilter(&pKey); }

    QListWidget list;
    std::vector<std::pair<QString, bool>> items;
    QString current;

private:
    ContextMenuKey pKey;
};

TEST_F(ContextMenuKeyTest, AMenuFromTheKeysOpensOnItsFirstItemThatCanBeChosen)
{
    const struct {
        const char* what;
        std::vector<std::pair<QString, bool>> items;
        const char* current;
    } cases[] = {
        { "all enabled", { { QStringLiteral("Apply"), true }, { QStringLiteral("New item"), true } }, "Apply" },
        { "the first disabled, then a separator",
            { { QStringLiteral("Apply"), false }, { QString(), true }, { QStringLiteral("New item"), true } },
            "New item" },
        { "nothing to choose", { { QStringLiteral("Apply"), false } }, "(none)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        items = c.items;
        // Each list of items is opened both by the key press and by the event itself, and both
        // must give the same current item.
        for (const bool menuKey : { false, true }) {
            SCOPED_TRACE(menuKey ? "the Menu key's event" : "Shift+F10");
            // Otherwise the text from the first way could pass for the second if no menu opened.
            current.clear();
            if (menuKey) {
                const QPoint at(10, 10);
                QContextMenuEvent key(QContextMenuEvent::Keyboard, at, list.viewport()->mapToGlobal(at));
                QApplication::sendEvent(list.viewport(), &key);
            } else {
                QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
            }
            EXPECT_EQ(current, QString::fromLatin1(c.current));
        }
    }
}

TEST_F(ContextMenuKeyTest, AMenuOfTheMouseOpensWithNoItemCurrent)
{
    items = { { QStringLiteral("Apply"), true } };
    // A keyboard menu earlier leaves no mark on the mouse's.
    QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    // Proves that the keyboard menu really had a current item; without that the mouse check below
    // would show nothing about leftovers.
    ASSERT_EQ(current, QStringLiteral("Apply"));
    current.clear();
    const QPoint at(10, 10);
    // Same point and same target as the keyboard event in the test above; only the reason differs,
    // so the reason must decide.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &click);
    EXPECT_EQ(current, QStringLiteral("(none)"));
}

} // namespace
