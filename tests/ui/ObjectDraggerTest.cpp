#include "ui/controls/ObjectDragger.h"
#include "platform/Preferences.h"
#include "ui/controls/DraggerGeometry.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A flat bar between a pane at top 10 and one below it that ends at 400, as in the project window.
DraggerGeometry FlatBar(qint32 leftMin = 40, qint32 rightMin = 100)
{
    DraggerGeometry g;
    g.Vertical = false;
    g.bar = QRect(0, 0, 50, 30);
    g.left = QRect(20, 10, 300, 100);
    g.right = QRect(20, 150, 300, 250);
    g.Init(leftMin, rightMin);
    return g;
}

TEST(DraggerGeometry, BindingPlacesTheBarAfterTheLeftPaneAndTheRightPaneAfterTheBar)
{
    struct Case {
        bool vertical;
        QRect left;
        QRect right;
        QRect bar;
        QRect rightAfter;
    };
    const Case cases[] = {
        // Flat: a 2-pixel gap after the bar; the bar takes the left pane's left edge and width.
        { false, QRect(20, 10, 300, 100), QRect(20, 150, 300, 250), QRect(20, 114, 300, 8), QRect(20, 124, 300, 276) },
        // Upright: a 4-pixel gap; the bar takes the left pane's top and height.
        { true, QRect(10, 30, 100, 200), QRect(150, 30, 250, 200), QRect(114, 30, 8, 200), QRect(126, 30, 274, 200) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        DraggerGeometry g;
        g.Vertical = c.vertical;
        g.bar = QRect(3, 4, 40, 40);
        g.left = c.left;
        g.right = c.right;
        g.Init(40, 100);
        EXPECT_EQ(g.bar, c.bar);
        EXPECT_EQ(g.right, c.rightAfter);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.ROExtent, 400);
    }
}

TEST(DraggerGeometry, DraggingMovesTheBorderAndKeepsTheFarEdge)
{
    DraggerGeometry g = FlatBar();
    ASSERT_TRUE(g.Press());
    EXPECT_TRUE(g.AllowDragging);
    g.Drag(30);
    EXPECT_FALSE(g.AllowDragging);
    EXPECT_EQ(g.bar.top(), 144);
    EXPECT_EQ(g.left.height(), 130);
    EXPECT_EQ(g.right.top(), 154);
    EXPECT_EQ(g.right.bottom() + 1, 400);
    // A second report in the same drag goes on from where the first left the bar.
    g.Drag(-10);
    EXPECT_EQ(g.bar.top(), 134);
    EXPECT_EQ(g.left.height(), 120);
    EXPECT_EQ(g.right.top(), 144);
    EXPECT_EQ(g.right.bottom() + 1, 400);
}

TEST(DraggerGeometry, MinimumsPutTheBarBack)
{
    // Left pane from 10, minimum 40: the bar stops at 10 + 40 + 12 = 62. Right pane ends at
    // 400, minimum 100: the bar stops at 400 - 100 - 8 + 2 = 294.
    struct Case {
        const char* what;
        qint32 offset;
        qint32 barTop;
    };
    const Case cases[] = {
        { "far up", -200, 62 },
        // The left pane is 52 long with the bar at 66: left alone; one pixel less is put back.
        { "left exactly at its minimum + 12", 66 - 114, 66 },
        { "one short of it", 65 - 114, 62 },
        { "far down", 250, 294 },
        { "right space exactly its minimum", 292 - 114, 292 },
        { "one short of it", 293 - 114, 294 },
        { "within both", 50, 164 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DraggerGeometry g = FlatBar();
        ASSERT_TRUE(g.Press());
        g.Drag(c.offset);
        EXPECT_EQ(g.bar.top(), c.barTop);
        // Both panes follow the bar wherever it ended.
        EXPECT_EQ(g.left.top() + g.left.height() + 4, c.barTop);
        EXPECT_EQ(g.right.top(), c.barTop + 8 + 2);
        EXPECT_EQ(g.right.bottom() + 1, 400);
    }
}

TEST(DraggerGeometry, PanesTooShortForBothMinimumsKeepTheLeftOne)
{
    DraggerGeometry g = FlatBar(200, 200);
    ASSERT_TRUE(g.Press());
    g.Drag(0);
    EXPECT_EQ(g.bar.top(), 10 + 200 + 12);
    EXPECT_EQ(g.left.height(), 208);
    EXPECT_EQ(g.right.bottom() + 1, 400);
}

TEST(DraggerGeometry, APressStartsADragOnlyOnABoundBarWithBothMinimums)
{
    DraggerGeometry unbound;
    EXPECT_FALSE(unbound.Press());
    EXPECT_FALSE(FlatBar(0, 100).Press());
    EXPECT_FALSE(FlatBar(40, 0).Press());
    EXPECT_TRUE(FlatBar(40, 100).Press());
}

TEST(DraggerGeometry, TheGripIsNearWithinTenPixelsOfTheMiddle)
{
    DraggerGeometry g = FlatBar();
    ASSERT_EQ(g.GetCenter(), 150);
    EXPECT_TRUE(g.NearGrip(150));
    EXPECT_TRUE(g.NearGrip(141));
    EXPECT_TRUE(g.NearGrip(159));
    EXPECT_FALSE(g.NearGrip(140));
    EXPECT_FALSE(g.NearGrip(160));
    // An odd length halves downwards.
    g.bar.setWidth(301);
    EXPECT_EQ(g.GetCenter(), 150);
}

void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const QPointF local(at);
    QMouseEvent event(type, local, target->mapToGlobal(local),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A window holding two panes and a bar, bound the way the project window binds its own: flat,
// the books list above with the stored position as its bottom edge, and every move stored.
struct DraggerWindow {
    QWidget window;
    QLabel* top = new QLabel(QStringLiteral("Books"), &window);
    QLabel* bottom = new QLabel(QStringLiteral("Pages"), &window);
    ObjectDragger* dragger = new ObjectDragger(&window);

    explicit DraggerWindow(bool store)
    {
        window.resize(340, 420);
        top->setGeometry(20, 44, 300, 36);
        bottom->setGeometry(20, 120, 300, 280);
        QObject::connect(dragger, &ObjectDragger::Open, dragger, [this] {
            dragger->Vertical = false;
            dragger->Init(top, bottom, 40, 100);
        });
        if (store)
            QObject::connect(dragger, &ObjectDragger::GetLeft, dragger, [this](qint32) {
                Preferences::SetIntegerValue(QStringLiteral("MainDraggerPosition"), dragger->y() - 4);
            });
        window.show();
    }
};

TEST(ObjectDragger, OpensUprightWhateverItWasSetTo)
{
    QWidget window;
    auto* dragger = new ObjectDragger(&window);
    dragger->Vertical = false;
    QSignalSpy opened(dragger, &ObjectDragger::Open);
    bool verticalWhenOpened = false;
    QObject::connect(dragger, &ObjectDragger::Open, dragger, [&] { verticalWhenOpened = dragger->Vertical; });
    window.show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(verticalWhenOpened);
    window.hide();
    window.show();
    EXPECT_EQ(opened.count(), 1);
}

TEST(ObjectDragger, BindingRefusesWhatIsNotAWidget)
{
    QWidget window;
    auto* pane = new QLabel(&window);
    auto* dragger = new ObjectDragger(&window);
    dragger->setGeometry(5, 6, 7, 8);
    QObject notAWidget;
    EXPECT_FALSE(dragger->Init(&notAWidget, pane, 40, 100));
    EXPECT_FALSE(dragger->Init(pane, nullptr, 40, 100));
    EXPECT_EQ(dragger->geometry(), QRect(5, 6, 7, 8));
    EXPECT_TRUE(dragger->LeftObj.isNull());
}

TEST(ObjectDragger, ADragResizesBothPanesTellsTheHostAtEveryStepAndIsStored)
{
    QTemporaryDir dir;
    Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
    DraggerWindow w(true);
    ObjectDragger* d = w.dragger;
    ASSERT_EQ(d->geometry(), QRect(20, 84, 300, 8));
    ASSERT_EQ(w.bottom->geometry(), QRect(20, 94, 300, 306));

    QSignalSpy lefts(d, &ObjectDragger::GetLeft);
    QSignalSpy resized(d, &ObjectDragger::Resized);
    QSignalSpy ups(d, &ObjectDragger::MouseUp);
    Send(d, QEvent::MouseButtonPress, QPoint(150, 4), Qt::LeftButton);
    // The bar's leading edge jumps to the pointer: 4 pixels into the bar plus 20 further.
    Send(d, QEvent::MouseMove, QPoint(150, 24), Qt::LeftButton);
    Send(d, QEvent::MouseMove, QPoint(150, 10), Qt::LeftButton);
    Send(d, QEvent::MouseButtonRelease, QPoint(150, 10), Qt::NoButton);

    EXPECT_EQ(lefts.count(), 3);
    EXPECT_EQ(resized.count(), 3);
    EXPECT_EQ(ups.count(), 3);
    EXPECT_EQ(lefts.last().at(0).toInt(), 118);
    EXPECT_EQ(d->y(), 118);
    EXPECT_EQ(w.top->geometry(), QRect(20, 44, 300, 70));
    EXPECT_EQ(w.bottom->geometry(), QRect(20, 128, 300, 272));
    // The stored position is the books list's bottom edge, so the next opening brings it back.
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("MainDraggerPosition"), 0), 114);
}

TEST(ObjectDragger, AnUnboundBarReportsThePointerButNeverMoves)
{
    QWidget window;
    auto* d = new ObjectDragger(&window);
    d->setGeometry(10, 10, 8, 100);
    window.show();
    QSignalSpy near(d, &ObjectDragger::ShowDraggable);
    QSignalSpy lefts(d, &ObjectDragger::GetLeft);
    Send(d, QEvent::MouseMove, QPoint(4, 41), Qt::NoButton);
    Send(d, QEvent::MouseMove, QPoint(4, 40), Qt::NoButton);
    Send(d, QEvent::MouseButtonPress, QPoint(4, 50), Qt::LeftButton);
    Send(d, QEvent::MouseMove, QPoint(30, 50), Qt::LeftButton);
    Send(d, QEvent::MouseButtonRelease, QPoint(30, 50), Qt::NoButton);
    ASSERT_GE(near.count(), 2);
    EXPECT_TRUE(near.at(0).at(0).toBool());
    EXPECT_FALSE(near.at(1).at(0).toBool());
    EXPECT_EQ(lefts.count(), 0);
    EXPECT_EQ(d->pos(), QPoint(10, 10));
}

TEST(ObjectDragger, ResetHeightFollowsTheLeftPanesWidth)
{
    DraggerWindow w(false);
    w.top->setGeometry(20, 44, 250, 36);
    w.dragger->ResetHeight();
    EXPECT_EQ(w.dragger->geometry(), QRect(20, 84, 250, 8));
}

TEST(ObjectDragger, PaintsAGripAnOutlineWhilePressedOrADot)
{
    DraggerWindow w(false);
    ObjectDragger* d = w.dragger;
    const QColor background = d->palette().color(QPalette::Window);
    const auto pixel = [d](int x, int y) { return d->grab().toImage().pixelColor(x, y); };
    // Flat bar 300 x 8: grip lines at y 3 and 5 from x 144 to 156.
    EXPECT_EQ(pixel(144, 3), QColor(Qt::black));
    EXPECT_EQ(pixel(150, 5), QColor(Qt::black));
    EXPECT_EQ(pixel(150, 4), background);
    EXPECT_EQ(pixel(0, 0), background);

    Send(d, QEvent::MouseButtonPress, QPoint(150, 4), Qt::LeftButton);
    EXPECT_EQ(pixel(0, 0), QColor(120, 120, 120));
    EXPECT_EQ(pixel(150, 3), QColor(120, 120, 120));
    Send(d, QEvent::MouseButtonRelease, QPoint(150, 4), Qt::NoButton);
    EXPECT_EQ(pixel(0, 0), background);

    d->ShowOval = true;
    EXPECT_EQ(pixel(144, 3), background);
    EXPECT_EQ(pixel(150, 4).red(), 0x66);
}

TEST(ObjectDragger, LeavingGivesTheStandardCursorBack)
{
    DraggerWindow w(false);
    ObjectDragger* d = w.dragger;
    QSignalSpy exits(d, &ObjectDragger::MouseExit);
    QObject::connect(d, &ObjectDragger::ShowDraggable, d, [d](bool near) {
        if (near)
            d->setCursor(Qt::SizeVerCursor);
    });
    Send(d, QEvent::MouseMove, QPoint(150, 4), Qt::NoButton);
    ASSERT_EQ(d->cursor().shape(), Qt::SizeVerCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d, &leave);
    EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(exits.count(), 1);
}

} // namespace
