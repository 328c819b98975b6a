// The running application's page previews, rendered off the GUI thread: the window shows the
// newest page asked for, never an older rendering after it, and a current file is shown without
// rendering again.

#include "AppFixture.h"
#include "export/PreviewRenderQueue.h"
#include "windows/preview/HTMLPreviewWin.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

class PreviewRenderingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }

    QString PreviewFile(qint32 id) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/Preview/%1.html").arg(id));
    }
    bool Idle() { return !app->PreviewRenders().Busy(); }
};

TEST_F(PreviewRenderingTest, TheNewestPreviewAskedForIsTheOneShown)
{
    QUILLORY_WEB_ENGINE_TEST();
    // Three pages asked for at once: the window ends on the last, and is never given another.
    QStringList titles;
    QObject::connect(app->PreviewWin(), &QWidget::windowTitleChanged, app->PreviewWindow,
        [&titles](const QString& title) { titles.append(title); });
    app->ShowHTMLPreview(Main().GetRefFromID(100001), false);
    app->ShowHTMLPreview(Main().GetRefFromID(100002), false);
    app->ShowHTMLPreview(Main().GetRefFromID(100006), false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return app->PreviewWindow->Navigation().file == PreviewFile(100006); }, 30000));
    EXPECT_EQ(app->PreviewWindow->windowTitle(), QStringLiteral("HTML Preview: About"));
    EXPECT_EQ(titles.filter(QStringLiteral("Setup")), QStringList()) << "the page in between was never shown";
    EXPECT_FALSE(QFileInfo::exists(PreviewFile(100002))) << "nor rendered";
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'\n').toStdString();

    // A current file is shown as it is, and overtakes a rendering still under way.
    const QDateTime written = QFileInfo(PreviewFile(100006)).lastModified();
    app->ShowHTMLPreview(Main().GetRefFromID(100001), true);
    app->ShowHTMLPreview(Main().GetRefFromID(100006), false);
    EXPECT_EQ(app->PreviewWindow->Navigation().file, PreviewFile(100006)) << "shown at once";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 30000));
    EXPECT_EQ(app->PreviewWindow->Navigation().file, PreviewFile(100006)) << "the forced rendering came too late";
    EXPECT_EQ(QFileInfo(PreviewFile(100006)).lastModified(), written);
}

// A followed link to the contents writes them off the GUI thread, every time, and the load goes
// on once they are written.
TEST_F(PreviewRenderingTest, TheContentsAreWrittenOffTheGUIThreadBeforeTheirLoad)
{
    const QString toc = QDir(dir.path()).filePath(QStringLiteral("Test Book/source/Preview/toc.html"));
    const QUrl address = QUrl::fromLocalFile(toc);
    int ready = 0;
    ASSERT_TRUE(app->RenderForLoad(address, [&ready] { ++ready; }));
    // The writing is the worker's: its end comes back through the event loop.
    EXPECT_TRUE(app->PreviewRenders().Busy());
    EXPECT_EQ(ready, 0);
    ASSERT_TRUE(QTest::qWaitFor([&ready] { return ready == 1; }, 30000));
    EXPECT_TRUE(QFileInfo(toc).isFile());
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'\n').toStdString();
    // The load that follows names the contents and writes nothing more.
    ASSERT_TRUE(QFile::remove(toc));
    const auto page = app->PrepareHTMLPreview(address);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->id, 0);
    EXPECT_EQ(page->title, QStringLiteral("Contents"));
    EXPECT_FALSE(QFileInfo::exists(toc));

    // Linked again, they are written again: the contents have no staleness test.
    ASSERT_TRUE(app->RenderForLoad(address, [&ready] { ++ready; }));
    ASSERT_TRUE(QTest::qWaitFor([&ready] { return ready == 2; }, 30000));
    EXPECT_TRUE(QFileInfo(toc).isFile());
}

} // namespace
