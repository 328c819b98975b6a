#include "BuildFixture.h"

#include "export/BookBuild.h"
#include "export/PagePool.h"
#include "html/PageRendering.h"
#include "model/LibraryStore.h"
#include "model/UserDefCSS.h"
#include "platform/PreferenceKeys.h"
#include "platform/SafeFiles.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace BuildTesting;

namespace {

// The fixture's book, and beside it a generated one of 300 pages in chapters: pages with
// coloured runs (a few colours that many pages share, and every tenth page a colour of its
// own, so that the classes a page gets depend on the pages before it), raw HTML that Tidy
// repairs, a missing image, pages left out of each target and a page that shows the contents.
class PagePoolTest : public BuildThroughBookBuild {
public:
    void SetUp() override
    {
        BuildThroughBookBuild::SetUp();
        Preferences::SetBooleanValue(PreferenceKeys::kTidyExportErrors, true);
    }

    // A few colours that many pages share, and every tenth page a colour of its own.
    static int EveryTenthOwnColour(int n) { return n % 10 == 0 ? 1000 + n : (n % 4) * 60; }

    // colourOf gives each page's colour; lateClass, when set, a class of the CSS library that the
    // page uses (none when empty).
    void GenerateBook(int pages, int (*colourOf)(int) = EveryTenthOwnColour, QString (*lateClass)(int) = nullptr)
    {
        qint32 sort = 100;
        qint32 id = 200000;
        std::vector<QByteArray> names;
        names.reserve(std::size_t(pages) * 2);
        qint32 chapter = 0;
        for (int n = 0; n < pages; ++n) {
            if (n % 17 == 0) {
                chapter = id++;
                names.push_back("Chapter " + QByteArray::number(chapter));
                ASSERT_NO_FATAL_FAILURE(
                    FixtureBook::SaveRow(*book, { chapter, 1, names.back().constData(), true }, sort));
                WritePage(chapter, S("Chapter text."));
            }
            const qint32 page = id++;
            names.push_back("Page " + QByteArray::number(page));
            ASSERT_NO_FATAL_FAILURE(
                FixtureBook::SaveRow(*book, { page, chapter, names.back().constData(), false }, sort));
            ImageDict pictures;
            if (n == 41) {
                ImageRef picture;
                picture.id = 9;
                picture.ImageName = QStringLiteral("gone.png");
                pictures.SetValue(picture.id, picture);
            }
            QString text = PageText(n, colourOf(n));
            if (const QString name = lateClass ? lateClass(n) : QString(); !name.isEmpty()) {
                auto definition = std::make_shared<UserDefCSS>(name);
                definition->AddAttributeValue(QStringLiteral("margin-left"), QString::number(n) + S("px"));
                library.CSSDict.SetValue(name, definition);
                text.insert(text.size() - 1, S("<ZOVHTML><p class=\"") + name + S("\">Aside.</p></ZOVHTML>"));
            }
            WritePage(page, text, true, &pictures);
        }
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
        root->isIndex = true;
    }

    static QString PageText(int n, int colour)
    {
        QString text = S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;"
                         "\\red")
            + QString::number(colour % 256) + S("\\green") + QString::number(colour / 256)
            + S("\\blue7;}\\f0\\fs24 Page ") + QString::number(n)
            + S(" \\cf2 in colour\\cf0  and \\b bold\\b0 .\\par ");
        if (n % 7 == 3)
            text += S("<ZOVHTML><p><b>unclosed <i>tags</p></ZOVHTML>");
        if (n == 41)
            text += S("[[IMAGELINK]]src=gone.png; id=\"9\"[[/IMAGELINK]]");
        if (n == 57)
            text += S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]]");
        if (n == 58)
            text += S("[[placeholder]]ZOV-Omit-From-AHV[[/placeholder]]");
        if (n == 59)
            text += S("[[placeholder]]ZOV-Omit-From-CHM[[/placeholder]]");
        if (n == 120)
            text += PageRendering::kContentsPlaceholder;
        return text + u'}';
    }

    // Builds the book on one worker and on eight into folders of their own and checks that both
    // report and write the same, byte for byte; gives the one-worker build's result.
    ExportToHTMLResult ExpectEightWorkersBuildWhatOneDoes(const QString& what)
    {
        const QString one = dir.filePath(QStringLiteral("one"));
        const QString eight = dir.filePath(QStringLiteral("eight"));
        QDir(one).removeRecursively();
        QDir(eight).removeRecursively();
        const ExportToHTMLResult a = BuildWith(1, one);
        const ExportToHTMLResult b = BuildWith(8, eight);
        EXPECT_EQ(a.status, ExportToHTMLResult::Status::Built) << qPrintable(what);
        EXPECT_EQ(b.status, a.status) << qPrintable(what);
        EXPECT_EQ(b.pagesWritten, a.pagesWritten) << qPrintable(what);
        EXPECT_EQ(b.errorLog, a.errorLog) << qPrintable(what);
        EXPECT_EQ(b.tidyMessages, a.tidyMessages) << qPrintable(what);
        EXPECT_EQ(b.omitted, a.omitted) << qPrintable(what);
        const QMap<QString, QByteArray> filesA = Snapshot(one);
        const QMap<QString, QByteArray> filesB = Snapshot(eight);
        EXPECT_EQ(filesB.keys(), filesA.keys()) << qPrintable(what);
        for (auto it = filesA.cbegin(); it != filesA.cend(); ++it)
            EXPECT_EQ(filesB.value(it.key()), it.value()) << qPrintable(what + u": " + it.key());
        return a;
    }
};

struct ContentsForm {
    const char* name;
    bool collapsed;
    bool onHomePage;
    bool frames;
    bool designatedPage;
};

const ContentsForm kForms[] = {
    { "contents page", false, false, false, false },
    { "collapsible contents", true, false, false, false },
    { "contents on the home page", false, true, false, false },
    { "frames", false, false, true, false },
    { "contents shown in a page", true, false, false, true },
};

// A build on eight workers writes what a build on one does, byte for byte, and reports the same:
// every page, contents file, CHM project and index file, property list, style sheet, the error
// log and Tidy's messages in order.
TEST_F(PagePoolTest, EightWorkersBuildWhatOneDoes)
{
    for (const bool generated : { false, true }) {
        if (generated) {
            ASSERT_NO_FATAL_FAILURE(GenerateBook(300));
        }
        for (const QString& target : { kWebTarget, kAppleTarget, kCHMTarget }) {
            for (const ContentsForm& form : kForms) {
                const QString what = target + u", " + S(form.name) + (generated ? S(", 300 pages") : S(", test book"));
                book->Target(target);
                book->CollapsedIndex = form.collapsed;
                book->ContentsOnHomePage = form.onHomePage;
                book->UseFrames = form.frames;
                book->DesignatedContentsPage = form.designatedPage;
                const ExportToHTMLResult a = ExpectEightWorkersBuildWhatOneDoes(what);
                EXPECT_FALSE(a.tidyMessages.isEmpty()) << qPrintable(what);
                if (generated) {
                    EXPECT_GT(a.pagesWritten, 300) << qPrintable(what);
                    // The CHM build does not look for missing images.
                    if (target != kCHMTarget) {
                        EXPECT_TRUE(a.errorLog.join(u'\n').contains(S("gone.png"))) << qPrintable(what);
                    }
                }
            }
        }
    }
}

// The registry changes late: page 100 brings a colour of its own, and most pages after it share
// another new one, which the workers rendering them ahead took for the class page 100 takes: they
// are rendered again once page 100 is in. Every fifth page after it keeps an old colour and
// brings a class of the CSS library of its own, whose name no page before changes: it stays as
// it was rendered, its class going into the registry. The build is the same as on one worker.
TEST_F(PagePoolTest, StylesComingLateBuildWhatOneWorkerDoes)
{
    ASSERT_NO_FATAL_FAILURE(GenerateBook(
        160,
        [](int n) {
            if (n < 100 || (n > 100 && n % 5 == 0))
                return (n % 4) * 60;
            return n == 100 ? 5000 : 6000;
        },
        [](int n) { return n > 100 && n % 5 == 0 ? S("late") + QString::number(n) : QString(); }));
    for (const QString& target : { kWebTarget, kAppleTarget, kCHMTarget }) {
        book->Target(target);
        ExpectEightWorkersBuildWhatOneDoes(target);
    }
}

// Stopped in the middle of a build on many workers: the pages written are whole and written as
// the finished build writes them, no temporary file is left, and the next build into the folder
// writes what a build into an empty folder does.
TEST_F(PagePoolTest, AStopLeavesNothingHalfWritten)
{
    ASSERT_NO_FATAL_FAILURE(GenerateBook(300));
    for (const QString& target : { kWebTarget, kCHMTarget }) {
        book->Target(target);
        const QString clean = dir.filePath(QStringLiteral("clean"));
        const QString stopped = dir.filePath(QStringLiteral("stopped"));
        QDir(clean).removeRecursively();
        QDir(stopped).removeRecursively();
        ASSERT_EQ(BuildWith(1, clean).status, ExportToHTMLResult::Status::Built);
        const QMap<QString, QByteArray> whole = Snapshot(clean);

        std::atomic_bool stop { false };
        progress.onReport = [&](const TestProgress::Report& report) {
            if (report.done >= 30)
                stop = true;
        };
        const ExportToHTMLResult result = BuildWith(8, stopped, &stop);
        progress.onReport = nullptr;
        EXPECT_EQ(result.status, ExportToHTMLResult::Status::Cancelled) << qPrintable(target);

        const QMap<QString, QByteArray> left = Snapshot(stopped);
        EXPECT_GT(left.size(), 10) << qPrintable(target);
        EXPECT_LT(left.size(), whole.size()) << qPrintable(target);
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            EXPECT_FALSE(SafeFiles::IsWriteTemporaryName(QFileInfo(it.key()).fileName())) << qPrintable(it.key());
            if (it.key().startsWith(u"html/")) {
                EXPECT_EQ(it.value(), whole.value(it.key())) << qPrintable(it.key());
            }
        }

        // Nor does it leave more: the pages the workers had written ahead of the stop go, and
        // what is left is what a build on one thread stopped at the same page leaves.
        const QString stoppedOne = dir.filePath(QStringLiteral("stopped-one"));
        QDir(stoppedOne).removeRecursively();
        progress.onReport = [&](const TestProgress::Report& report) {
            if (report.done >= 30)
                stop = true;
        };
        stop = false;
        EXPECT_EQ(BuildWith(1, stoppedOne, &stop).status, ExportToHTMLResult::Status::Cancelled);
        progress.onReport = nullptr;
        EXPECT_EQ(QStringList(left.keys()).join(u' '), QStringList(Snapshot(stoppedOne).keys()).join(u' '))
            << qPrintable(target);

        ASSERT_EQ(BuildWith(8, stopped).status, ExportToHTMLResult::Status::Built) << qPrintable(target);
        EXPECT_EQ(Snapshot(stopped), whole) << qPrintable(target);
    }
}

TEST(PageBuildJobsTest, OneJobMeansNoWorkers)
{
    EXPECT_EQ(PageBuild::WorkersFor(0), 0);
    EXPECT_EQ(PageBuild::WorkersFor(1), 0);
    EXPECT_EQ(PageBuild::WorkersFor(8), 8);
    EXPECT_GE(PageBuild::DefaultJobs(), 1);
}

// The pool hands every item back in order however the workers finish them, and a stopped pool
// gives back what it rendered and did not hand over.
TEST(PagePoolOrderTest, ItemsComeBackInOrderAndUntakenOnesAreDiscarded)
{
    struct Item {
        qsizetype index = -1;
    };
    std::atomic_int discarded { 0 };
    std::atomic_int rendered { 0 };
    {
        PageBuild::PagePool<Item> pool(
            4, 1000,
            [&](qsizetype index, Item& item) {
                // Later items finish sooner.
                if (index % 8 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                item.index = index;
                ++rendered;
            },
            {}, [&](Item&) { ++discarded; });
        for (qsizetype i = 0; i < 100; ++i)
            ASSERT_EQ(pool.Take(i)->index, i);
        pool.Stop();
    }
    // At most a window of items runs ahead of the one taken, and one item per worker is in hand.
    EXPECT_LE(rendered.load(), 100 + 4 * PageBuild::kPagesAheadPerWorker + 4);
    EXPECT_EQ(discarded.load(), rendered.load() - 100);
}

// However many workers against however many items, and whether the build takes faster or slower
// than the workers render (then every worker waits for its slot), every item comes back in order
// and is rendered once.
TEST(PagePoolOrderTest, EveryShapeOfPoolHandsEachItemBackOnceInOrder)
{
    struct Item {
        qsizetype index = -1;
    };
    const struct {
        int workers;
        qsizetype count;
        bool slowBuild;
    } shapes[] = {
        { 1, 1, false },
        { 1, 60, true },
        { 3, 2, false },
        { 8, 1000, false },
        { 8, 1000, true },
        { 16, 400, true },
        { 15, 2000, false },
    };
    // Busy work instead of sleeps: a few microseconds, unevenly.
    const auto spin = [](int rounds) {
        for (int i = 0; i < rounds; ++i)
            std::this_thread::yield();
    };
    for (const auto& shape : shapes) {
        std::vector<std::atomic_int> renders(std::size_t(shape.count));
        {
            PageBuild::PagePool<Item> pool(shape.workers, shape.count, [&](qsizetype index, Item& item) {
                spin(index % 7 == 0 ? 40 : 1);
                item.index = index;
                ++renders[std::size_t(index)];
            });
            for (qsizetype i = 0; i < shape.count; ++i) {
                const Item* item = pool.Take(i);
                ASSERT_NE(item, nullptr);
                ASSERT_EQ(item->index, i) << shape.workers << " workers";
                if (shape.slowBuild)
                    spin(20);
            }
        }
        for (qsizetype i = 0; i < shape.count; ++i)
            EXPECT_EQ(renders[std::size_t(i)].load(), 1) << shape.workers << " workers, item " << i;
    }
}

// A pool whose build takes nothing renders one window and no more, and ends without waiting for
// the rest, giving back all it rendered.
TEST(PagePoolOrderTest, NothingTakenMeansOneWindowRenderedAndGivenBack)
{
    struct Item { };
    std::atomic_int rendered { 0 };
    std::atomic_int discarded { 0 };
    constexpr int kWindow = int(4 * PageBuild::kPagesAheadPerWorker);
    {
        PageBuild::PagePool<Item> pool(
            4, 1000, [&](qsizetype, Item&) { ++rendered; }, {}, [&](Item&) { ++discarded; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (rendered.load() < kWindow && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_EQ(rendered.load(), kWindow);
    }
    EXPECT_EQ(rendered.load(), kWindow);
    EXPECT_EQ(discarded.load(), kWindow);
}

// Stopped before its first page, a build on workers leaves no html folder, as a build on one
// thread does, though the workers had it made to write their pages into.
TEST_F(PagePoolTest, AStopBeforeTheFirstPageLeavesNoHtmlFolder)
{
    ASSERT_NO_FATAL_FAILURE(GenerateBook(100));
    for (const int jobs : { 1, 8 }) {
        const QString folder = dir.filePath(QStringLiteral("stopped-%1").arg(jobs));
        std::atomic_bool stop { false };
        progress.onReport = [&](const TestProgress::Report& report) {
            if (report.step == S("Exporting..."))
                stop = true;
        };
        const ExportToHTMLResult result = BuildWith(jobs, folder, &stop);
        progress.onReport = nullptr;
        EXPECT_EQ(result.status, ExportToHTMLResult::Status::Cancelled) << jobs;
        EXPECT_EQ(result.pagesWritten, 0) << jobs;
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("html")))) << jobs;
    }
}

// What the pool's items are rendered from, as the class registry is for pages: a version the
// build moves on as it takes items, and what an item made of it.
struct Registry {
    std::mutex mutex;
    int version = 0;

    int Now()
    {
        std::lock_guard lock(mutex);
        return version;
    }
    void MoveOn()
    {
        std::lock_guard lock(mutex);
        ++version;
    }
};

struct RegistryItem {
    qsizetype index = -1;
    // The version it was rendered from; an item that does not depend on it is right whatever.
    int from = -1;
    bool depends = false;
};

// A pool whose items (two in three) depend on the registry, with the check the build makes of
// each item it takes. The files of the items rendered and not yet taken or done with are kept,
// to show that none is left behind.
struct RegistryPool {
    Registry registry;
    std::atomic_int rendered { 0 };
    std::atomic_int renderedAgain { 0 };
    std::mutex filesMutex;
    std::multiset<qsizetype> files;
    // Held closed, rendering again waits until it opens; how many renderings again began.
    std::atomic_bool again { true };
    std::atomic_int begunAgain { 0 };

    void Render(qsizetype index, RegistryItem& item)
    {
        item.index = index;
        item.depends = index % 3 != 0;
        item.from = registry.Now();
        std::lock_guard lock(filesMutex);
        files.insert(index);
    }
    void Remove(const RegistryItem& item)
    {
        std::lock_guard lock(filesMutex);
        const auto file = files.find(item.index);
        ASSERT_NE(file, files.end()) << item.index;
        files.erase(file);
    }
    bool IsRight(const RegistryItem& item) { return !item.depends || item.from == registry.Now(); }

    std::unique_ptr<PageBuild::PagePool<RegistryItem>> Make(int workers, qsizetype count)
    {
        PageBuild::PagePool<RegistryItem>::Rework rework;
        rework.stillRight = [this](RegistryItem& item) { return IsRight(item); };
        rework.renderAgain = [this](qsizetype index, RegistryItem& stale, RegistryItem& fresh) {
            ++begunAgain;
            while (!again.load())
                std::this_thread::yield();
            ASSERT_EQ(stale.index, index);
            Remove(stale);
            Render(index, fresh);
            ++renderedAgain;
        };
        return std::make_unique<PageBuild::PagePool<RegistryItem>>(
            workers, count,
            [this](qsizetype index, RegistryItem& item) {
                Render(index, item);
                ++rendered;
            },
            PageBuild::PagePool<RegistryItem>::ThreadSetup(), [this](RegistryItem& item) { Remove(item); }, rework);
    }

    // Waits until the counter reaches count.
    static bool WaitFor(const std::atomic_int& counter, int count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (counter.load() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return counter.load() >= count;
    }
    // Waits until the window ahead of item index is full: every item rendered up to a window
    // past the last one let go of (the one before index).
    bool WaitForWindowBefore(qsizetype index, int workers, qsizetype count)
    {
        const qsizetype window = PageBuild::kPagesAheadPerWorker * qsizetype(workers);
        return WaitFor(rendered, int(qMin(count, index == 0 ? window : index - 1 + window)));
    }
};

// The registry moves on at items 0 and 3 while the window ahead is full, and late, at item 300.
// The items waiting that depend on it are rendered again by the workers and come back in order,
// each right when the build takes it: the build's thread renders none again.
TEST(PagePoolReworkTest, ItemsTheRegistryMovedPastAreRenderedAgainByTheWorkers)
{
    RegistryPool items;
    int wrong = 0;
    {
        const auto pool = items.Make(4, 600);
        for (qsizetype i = 0; i < 600; ++i) {
            if (i == 0 || i == 3 || i == 300) {
                // The window ahead is full.
                ASSERT_TRUE(items.WaitForWindowBefore(i, 4, 600));
            }
            const RegistryItem* item = pool->Take(i);
            ASSERT_EQ(item->index, i);
            if (!items.IsRight(*item))
                ++wrong;
            {
                std::lock_guard lock(items.filesMutex);
                ASSERT_EQ(items.files.count(i), 1U) << i;
            }
            if (i == 0 || i == 3 || i == 300) {
                items.registry.MoveOn();
                pool->Revise();
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(items.rendered.load(), 600);
    // At least the items within reach that depend on the registry, at each move.
    EXPECT_GE(items.renderedAgain.load(), 3 * 5);
    // Every item's file but those the build took is gone, and none twice.
    EXPECT_EQ(items.files.size(), 600U);
}

// Stopped while items wait to be rendered again, and while workers render them again: nothing
// of an item the build did not take is left, and every item is given back once.
TEST(PagePoolReworkTest, AStopWhileItemsWaitToBeRenderedAgainLeavesNothingBehind)
{
    RegistryPool items;
    items.again = false;
    {
        const auto pool = items.Make(4, 1000);
        ASSERT_TRUE(items.WaitForWindowBefore(0, 4, 1000));
        ASSERT_EQ(pool->Take(0)->index, 0);
        items.registry.MoveOn();
        // Six of the eight items within reach depend on it: each of the four workers begins one,
        // two wait for a worker.
        pool->Revise();
        ASSERT_TRUE(RegistryPool::WaitFor(items.begunAgain, 4));
        pool->Stop();
        items.again = true;
    }
    EXPECT_EQ(items.rendered.load(), int(4 * PageBuild::kPagesAheadPerWorker));
    std::lock_guard lock(items.filesMutex);
    EXPECT_EQ(std::vector<qsizetype>(items.files.begin(), items.files.end()), std::vector<qsizetype> { 0 });
}

// Items to render again wake the workers waiting for their slot, and those with every item
// rendered: whether the window is full or holds every item, the build gets each item right.
TEST(PagePoolReworkTest, WorkersWaitingOrDoneRenderAgain)
{
    const struct {
        int workers;
        qsizetype count;
    } shapes[] = { { 1, 10 }, { 2, 5 }, { 4, 16 }, { 8, 40 }, { 15, 2000 } };
    for (const auto& shape : shapes) {
        RegistryPool items;
        int wrong = 0;
        {
            const auto pool = items.Make(shape.workers, shape.count);
            for (qsizetype i = 0; i < shape.count; ++i) {
                const bool moves = i % 50 == 0;
                if (moves) {
                    ASSERT_TRUE(items.WaitForWindowBefore(i, shape.workers, shape.count));
                }
                const RegistryItem* item = pool->Take(i);
                ASSERT_EQ(item->index, i) << shape.workers << " workers";
                if (!items.IsRight(*item))
                    ++wrong;
                if (moves) {
                    items.registry.MoveOn();
                    pool->Revise();
                }
            }
        }
        EXPECT_EQ(wrong, 0) << shape.workers << " workers";
        EXPECT_EQ(items.files.size(), std::size_t(shape.count)) << shape.workers << " workers";
    }
}

// A registry that moves on at every item: rendering ahead cannot help, and the pool renders an
// item at most four times before it leaves it to the build's own check, instead of once for every
// move while the item waits.
TEST(PagePoolReworkTest, ARegistryMovingAtEveryItemCostsAFewRenderingsEach)
{
    RegistryPool items;
    {
        const auto pool = items.Make(8, 400);
        for (qsizetype i = 0; i < 400; ++i) {
            ASSERT_EQ(pool->Take(i)->index, i);
            items.registry.MoveOn();
            pool->Revise();
        }
    }
    EXPECT_EQ(items.rendered.load(), 400);
    EXPECT_LE(items.renderedAgain.load(), 3 * 400);
    EXPECT_GT(items.renderedAgain.load(), 0);
    EXPECT_EQ(items.files.size(), 400U);
}

} // namespace
