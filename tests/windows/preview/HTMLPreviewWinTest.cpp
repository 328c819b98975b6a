// The preview window over a fake application: a preview folder of three pages, links between
// them, to the web and to a script, and the window's own Back history.

#include "windows/preview/HTMLPreviewWin.h"
#include "../../ui/DialogTestSupport.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "ui/MenuCommands.h"
#include "ui/PreviewHost.h"
#include "windows/preview/StatusCanvas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

class FakePreviewHost final : public PreviewHost {
public:
    explicit FakePreviewHost(QString folder)
        : pFolder(std::move(folder))
    {
    }

    std::optional<Page> PrepareHTMLPreview(const QUrl& url) override
    {
        prepared.append(url.fileName());
        const qint32 id = url.fileName().section(u'.', 0, 0).toInt();
        if (id == 0)
            return std::nullopt;
        return Page { id, QStringLiteral("Page %1").arg(id) };
    }
    // The pages named in stale are rendered later: the test finishes them with ready.
    bool RenderForLoad(const QUrl& url, std::function<void()> ready) override
    {
        if (!stale.contains(url.fileName()))
            return false;
        stale.removeAll(url.fileName());
        rendering.append({ url.fileName(), std::move(ready) });
        return true;
    }
    QString PreviewFileFor(qint32 id, bool& index) override
    {
        index = false;
        return QDir(pFolder).filePath(QStringLiteral("%1.html").arg(id));
    }
    bool EditPreviewedPage(qint32 id) override
    {
        edited.append(id);
        return true;
    }

    QStringList prepared;
    QList<qint32> edited;
    QStringList stale;
    QList<std::pair<QString, std::function<void()>>> rendering;

private:
    QString pFolder;
};

class Browser final : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened.append(url.toString()); }
};

using DialogTestSupport::SavePicture;

// Whether the widget shows anything but its white background.
bool Painted(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

QByteArray PageHTML(int id, const QByteArray& links)
{
    return "<html><head><title>" + QByteArray::number(id) + "</title></head><body><h1>Page " + QByteArray::number(id)
        + "</h1><p>" + links + "</p></body></html>";
}

class HTMLPreviewWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        preview = dir.filePath(QStringLiteral("Preview"));
        ASSERT_TRUE(TestSupport::WriteFile(QDir(preview).filePath(QStringLiteral("12.html")),
            PageHTML(12,
                "<a id=\"next\" href=\"13.html#top\">Next page</a> <a id=\"web\" href=\"https://example.com/\">Web</a> "
                "<a id=\"script\" href=\"javascript:void(0)\">Script</a>")));
        ASSERT_TRUE(TestSupport::WriteFile(
            QDir(preview).filePath(QStringLiteral("13.html")), PageHTML(13, "<a id=\"top\">Top</a>")));
        // A browser that only writes down what it was given.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void Click(const char* id)
    {
        win.HView()->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click();").arg(QString::fromLatin1(id)));
    }

    QTemporaryDir dir;
    QString preview;
    Browser browser;
    TestPrompts prompts;
    FakePreviewHost host { QDir(dir.path()).filePath(QStringLiteral("Preview")) };
    HTMLPreviewWin win { host, prompts, nullptr, nullptr, nullptr };
};

TEST_F(HTMLPreviewWinTest, FollowsPageLinksHandsWebLinksOnAndGoesBack)
{
    QSignalSpy loaded(&win, &HTMLPreviewWin::PageLoaded);
    win.show();
    win.init(QDir(preview).filePath(QStringLiteral("12.html")), QStringLiteral("Page 12"), 12);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));
    EXPECT_FALSE(win.BackBtn()->isEnabled());
    EXPECT_TRUE(host.prepared.isEmpty());
    // The strip says where a hovered link leads, short against the page shown.
    Q_EMIT win.HView()->page()->linkHovered(
        win.HView()->url().resolved(QUrl(QStringLiteral("13.html#top"))).toString());
    EXPECT_EQ(win.status()->Text(), QStringLiteral("Go to \"13.html#top\""));
    if (!qEnvironmentVariableIsEmpty("QUILLORY_SCREENSHOTS")) {
        // The viewer paints a moment after its load has finished.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Painted(win.HView()); }, 10000));
        SavePicture(&win, QStringLiteral("HTMLPreviewWin"));
    }
    Q_EMIT win.HView()->page()->linkHovered(QString());
    EXPECT_TRUE(win.status()->Text().isEmpty());

    Click("script");
    Click("web");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !browser.opened.isEmpty(); }, 10000));
    EXPECT_EQ(browser.opened, QStringList { QStringLiteral("https://example.com/") });
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));
    EXPECT_EQ(win.Navigation().History.size(), 1) << "the script and web links leave the page";

    Click("next");
    ASSERT_TRUE(QTest::qWaitFor([this] { return win.Navigation().History.size() == 2; }, 20000));
    EXPECT_EQ(host.prepared, QStringList { QStringLiteral("13.html") });
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 13"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return win.HView()->url().fileName() == u"13.html"; }, 20000));
    EXPECT_TRUE(win.BackBtn()->isEnabled());

    QTest::mouseClick(win.BackBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return win.Navigation().History.size() == 1; }, 20000));
    EXPECT_EQ(win.HView()->url().fileName(), QStringLiteral("12.html"));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));
    EXPECT_FALSE(win.BackBtn()->isEnabled());
    EXPECT_EQ(win.Navigation().History.size(), 1);

    QTest::mouseClick(win.SourceBtn(), Qt::LeftButton);
    EXPECT_EQ(host.edited, QList<qint32> { 12 });
    EXPECT_EQ(browser.opened.size(), 1) << "the web link was handed on once";
}

TEST_F(HTMLPreviewWinTest, AStaleLinkedPageLoadsOnceItsRenderingIsDone)
{
    QSignalSpy loaded(&win, &HTMLPreviewWin::PageLoaded);
    win.show();
    win.init(QDir(preview).filePath(QStringLiteral("12.html")), QStringLiteral("Page 12"), 12);
    ASSERT_TRUE(loaded.wait(20000));
    host.stale = QStringList { QStringLiteral("13.html") };

    // The click starts the rendering and leaves the page, its title and its history as they are.
    Click("next");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host.rendering.isEmpty(); }, 20000));
    EXPECT_EQ(host.rendering.first().first, QStringLiteral("13.html"));
    EXPECT_TRUE(host.prepared.isEmpty());
    EXPECT_EQ(win.Navigation().History.size(), 1);
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));
    EXPECT_EQ(win.HView()->url().fileName(), QStringLiteral("12.html"));

    // Once it is written the load goes on as a followed link does, without a second rendering.
    host.rendering.first().second();
    ASSERT_TRUE(QTest::qWaitFor([this] { return win.Navigation().History.size() == 2; }, 20000));
    EXPECT_EQ(host.prepared, QStringList { QStringLiteral("13.html") });
    EXPECT_EQ(host.rendering.size(), 1);
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 13"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return win.HView()->url().fileName() == u"13.html"; }, 20000));
}

// Made hidden, the window comes up with its first page. Being told the page it is about to show
// leaves the title to the load of that page: until then the title names the page shown.
TEST_F(HTMLPreviewWinTest, TheWindowComesUpWithItsPageAndItsTitleFollowsTheLoads)
{
    QSignalSpy loaded(&win, &HTMLPreviewWin::PageLoaded);
    EXPECT_FALSE(win.isVisible());
    win.init(QDir(preview).filePath(QStringLiteral("12.html")), QStringLiteral("Page 12"), 12);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return win.isVisible(); }, 5000));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));

    win.SetPageID(13, QStringLiteral("Page 13"));
    EXPECT_EQ(win.Navigation().PageID, 13);
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 12"));

    Click("next");
    ASSERT_TRUE(QTest::qWaitFor([this] { return win.HView()->url().fileName() == u"13.html"; }, 20000));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("HTML Preview: Page 13"));
}

// A right click in the page shows none of the engine's own commands (its Back would go round
// the window's history), and Escape closes the window, as it closes the other dialogs.
TEST_F(HTMLPreviewWinTest, ARightClickShowsNoMenuAndEscapeCloses)
{
    QSignalSpy loaded(&win, &HTMLPreviewWin::PageLoaded);
    win.show();
    win.init(QDir(preview).filePath(QStringLiteral("12.html")), QStringLiteral("Page 12"), 12);
    ASSERT_TRUE(loaded.wait(20000));
    QWidget* page = win.HView()->focusProxy();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, QPoint(40, 60));
    // The engine has taken the click once it asks for its menu.
    ASSERT_TRUE(QTest::qWaitFor([this] { return win.HView()->lastContextMenuRequest() != nullptr; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible()) << "a menu shows";
    EXPECT_EQ(win.Navigation().History.size(), 1);

    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !win.isVisible(); }, 5000));
}

TEST_F(HTMLPreviewWinTest, FilePrintPrintsThePageShown)
{
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    int asked = 0;
    win.askPrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Nothing shown yet: nothing to print.
    EXPECT_TRUE(win.MenuHandlers()->Run(MenuCommands::kFilePrint, -1));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(asked, 0);

    QSignalSpy loaded(&win, &HTMLPreviewWin::PageLoaded);
    win.show();
    win.init(QDir(preview).filePath(QStringLiteral("12.html")), QStringLiteral("Page 12"), 12);
    ASSERT_TRUE(loaded.wait(20000));
    QSignalSpy printed(&win, &HTMLPreviewWin::Printed);
    EXPECT_TRUE(win.MenuHandlers()->Run(MenuCommands::kFilePrint, -1));
    // A second print waits for the first.
    win.MenuHandlers()->Run(MenuCommands::kFilePrint, -1);
    EXPECT_EQ(prompts.beeps, 2);
    ASSERT_TRUE(printed.wait(30000));
    EXPECT_TRUE(printed.first().first().toBool());
    EXPECT_EQ(asked, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(16).toStdString();

    // A cancelled dialog prints nothing.
    win.askPrinter = [](QPrinter&) { return false; };
    ASSERT_TRUE(QFile::remove(pdf));
    win.MenuHandlers()->Run(MenuCommands::kFilePrint, -1);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(prompts.beeps, 2);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace

#include "HTMLPreviewWinTest.moc"
