#include "BuildFixture.h"

#include "export/BookBuild.h"
#include "export/PagePool.h"
#include "html/PageRendering.h"
#include "model/LibraryStore.h"
#include "platform/PreferenceKeys.h"
#include "platform/SafeFiles.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace BuildTesting;

namespace {

// The fixture's book, and beside it a generated one of 300 pages in chapters: pages with
// coloured runs (a few colours that many pages share, and every tenth page a colour of its
// own, so that the classes a page gets depend on the pages before it), raw HTML that Tidy
// repairs, a missing image, pages left out of each target and a page that shows the contents.
class PagePoolTest : public BuildBook {
public:
    void SetUp() override
    {
        BuildBook::SetUp();
        library.PlaceholderDict = placeholders;
        Preferences::SetBooleanValue(PreferenceKeys::kTidyExportErrors, true);
    }

    void GenerateBook(int pages)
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
            WritePage(page, PageText(n), true, &pictures);
        }
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
        root->isIndex = true;
    }

    static QString PageText(int n)
    {
        const int colour = n % 10 == 0 ? 1000 + n : (n % 4) * 60;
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

    ExportToHTMLResult BuildWith(int jobs, const QString& folder, const std::atomic_bool* stop = nullptr)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        BuildBookParams params;
        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.library = &library;
        params.destination = folder;
        params.quiet = true;
        params.jobs = jobs;
        params.cancel = stop;
        return BookBuild::BuildBook(params);
    }

    LibraryStore library;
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
                const QString one = dir.filePath(QStringLiteral("one"));
                const QString eight = dir.filePath(QStringLiteral("eight"));
                QDir(one).removeRecursively();
                QDir(eight).removeRecursively();

                const ExportToHTMLResult a = BuildWith(1, one);
                const ExportToHTMLResult b = BuildWith(8, eight);
                ASSERT_EQ(a.status, ExportToHTMLResult::Status::Built) << qPrintable(what);
                EXPECT_EQ(b.status, a.status) << qPrintable(what);
                EXPECT_EQ(b.pagesWritten, a.pagesWritten) << qPrintable(what);
                EXPECT_EQ(b.errorLog, a.errorLog) << qPrintable(what);
                EXPECT_EQ(b.tidyMessages, a.tidyMessages) << qPrintable(what);
                EXPECT_EQ(b.omitted, a.omitted) << qPrintable(what);
                EXPECT_FALSE(a.tidyMessages.isEmpty()) << qPrintable(what);
                const QMap<QString, QByteArray> filesA = Snapshot(one);
                const QMap<QString, QByteArray> filesB = Snapshot(eight);
                EXPECT_EQ(filesB.keys(), filesA.keys()) << qPrintable(what);
                for (auto it = filesA.cbegin(); it != filesA.cend(); ++it)
                    EXPECT_EQ(filesB.value(it.key()), it.value()) << qPrintable(what + u": " + it.key());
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
    // At most a window of four items per worker runs ahead of the one taken.
    EXPECT_LE(rendered.load(), 100 + 16 + 4);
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
    {
        PageBuild::PagePool<Item> pool(
            4, 1000, [&](qsizetype, Item&) { ++rendered; }, {}, [&](Item&) { ++discarded; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (rendered.load() < 16 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_EQ(rendered.load(), 16);
    }
    EXPECT_EQ(rendered.load(), 16);
    EXPECT_EQ(discarded.load(), 16);
}

} // namespace
