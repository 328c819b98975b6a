// Preview rendering off the GUI thread: a snapshot is a copy that the live book can change or
// close under, and a burst of requests renders the first and the newest, handing back only the
// newest.

#include "BuildFixture.h"

#include "export/PreviewFiles.h"
#include "export/PreviewRenderQueue.h"
#include "export/PreviewSnapshot.h"
#include "model/LibraryStore.h"
#include "model/UserDefCSS.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSemaphore>

#include <mutex>

namespace {

using BuildTesting::S;

// Runs the event loop until done holds, without sleeping; false when it did not in time.
bool WaitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

class PreviewRenderTest : public BuildTesting::BuildBook {
protected:
    QString Preview(const QString& name) const { return QDir(src).filePath(S("Preview/") + name); }

    LibraryStore library;
    TestPrompts prompts;
    PreviewFiles files { model, &library, prompts };
};

TEST_F(PreviewRenderTest, ASnapshotRendersWhatWasThereWhenItWasTaken)
{
    library.AddDefaultCSSStyles();
    ASSERT_GT(library.CSSDict.Count(), 0);
    const QString cssName = library.CSSDict.Key(0);
    std::optional<PreviewSnapshot> snapshot = files.SnapshotFor(model.RefDict.Value(100004));
    ASSERT_TRUE(snapshot);

    // Nothing of the snapshot is the live book's: the live objects change under it...
    ASSERT_NE(snapshot->book, model.CurrentBook);
    ASSERT_NE(snapshot->root, model.BookRef);
    ASSERT_NE(snapshot->page, model.RefDict.Value(100004));
    ASSERT_NE(snapshot->library->CSSDict.Value(cssName), library.CSSDict.Value(cssName));
    model.RefDict.Value(100004)->name = S("Renamed Meanwhile");
    model.RefDict.Value(100003)->name = S("Neighbour Renamed");
    book->NextPageStr = S("Onwards");
    book->PrevPageStr = S("Backwards");
    library.CSSDict.Value(cssName)->SetValue(S("color"), S("#123456"));
    // ...and go away altogether, the database connection with them.
    book->DB()->Close();
    model.CurrentBook.reset();
    model.BookRef.reset();
    model.RefDict.Clear();
    library.CSSDict.Clear();

    const PreviewRendering result = PreviewRender::Render(*snapshot);
    EXPECT_TRUE(result.messages.isEmpty()) << result.messages.value(0).text.toStdString();
    ASSERT_TRUE(result.Written());
    EXPECT_EQ(result.file, Preview(S("100004.html")));
    EXPECT_EQ(result.pageId, 100004);
    const QString html = QString::fromUtf8(TestSupport::ReadFile(result.file));
    EXPECT_TRUE(html.contains(S("About this guide.")));
    EXPECT_TRUE(html.contains(S("<title>About</title>"))) << html.left(600).toStdString();
    // The neighbour comes from the rendering's own connection, under the name it had.
    EXPECT_TRUE(html.contains(S("100003.html")));
    EXPECT_TRUE(html.contains(S("Previous")));
    for (const char* later : { "Renamed Meanwhile", "Neighbour Renamed", "Onwards", "Backwards", "#123456" })
        EXPECT_FALSE(html.contains(S(later))) << later;
    // The file is as old as the book it shows, so a save made meanwhile still finds it stale.
    EXPECT_EQ(QFileInfo(result.file).lastModified().toSecsSinceEpoch(), snapshot->takenAt);
}

TEST_F(PreviewRenderTest, WhatARenderingTellsComesBackForTheWriter)
{
    std::optional<PreviewSnapshot> snapshot = files.SnapshotFor(model.RefDict.Value(100004));
    ASSERT_TRUE(snapshot);
    // A preview folder that cannot take the file: nothing written, the writer told why.
    ASSERT_TRUE(QDir(snapshot->previewFolder).removeRecursively());
    ASSERT_TRUE(TestSupport::WriteFile(snapshot->previewFolder, "not a folder"));
    const PreviewRendering result = PreviewRender::Render(*snapshot);
    EXPECT_FALSE(result.Written());
    EXPECT_EQ(result.messages,
        QList<PreviewRendering::Message>({ { S("There is a problem previewing this file."), false } }));
    EXPECT_TRUE(prompts.alerts.isEmpty()) << "a rendering tells nobody itself";
    EXPECT_FALSE(files.Take(result, model.RefDict.Value(100004)));
    EXPECT_EQ(prompts.alerts, QStringList({ S("There is a problem previewing this file.") }));
}

// The contents page is written from its copy as a page is, and the load that follows its
// writing writes nothing more on the GUI thread.
TEST_F(PreviewRenderTest, TheContentsAreWrittenFromTheirCopy)
{
    const QUrl address = QUrl::fromLocalFile(Preview(S("toc.html")));
    ASSERT_TRUE(PreviewFiles::IsContentsAddress(address));
    EXPECT_TRUE(PreviewFiles::IsContentsAddress(QUrl::fromLocalFile(Preview(S("TOC.htm")))));
    EXPECT_FALSE(PreviewFiles::IsContentsAddress(QUrl::fromLocalFile(Preview(S("100004.html")))));
    std::optional<PreviewSnapshot> snapshot = files.ContentsSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->contents);
    EXPECT_EQ(snapshot->fileName, S("toc.html"));

    const auto shown = files.PrepareHTMLPreview(address, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id, 0);
    EXPECT_EQ(shown->title, S("Contents"));
    EXPECT_FALSE(QFileInfo::exists(Preview(S("toc.html")))) << "written by the rendering alone";

    // The live tree goes on changing while the copy is written.
    model.RefDict.Value(100004)->name = S("Renamed Meanwhile");
    book->DB()->Close();
    const PreviewRendering result = PreviewRender::Render(*snapshot);
    EXPECT_TRUE(result.messages.isEmpty()) << result.messages.value(0).text.toStdString();
    ASSERT_TRUE(result.Written());
    EXPECT_EQ(result.file, Preview(S("toc.html")));
    EXPECT_EQ(result.pageId, 0);
    const QString toc = QString::fromUtf8(TestSupport::ReadFile(result.file));
    EXPECT_TRUE(toc.contains(S("100004.html"))) << toc.left(600).toStdString();
    EXPECT_FALSE(toc.contains(S("Renamed Meanwhile")));

    // A folder that cannot take the file: the writer is told, nothing is shown as written.
    ASSERT_TRUE(QDir(snapshot->previewFolder).removeRecursively());
    ASSERT_TRUE(TestSupport::WriteFile(snapshot->previewFolder, "not a folder"));
    const PreviewRendering failed = PreviewRender::Render(*snapshot);
    EXPECT_FALSE(failed.Written());
    EXPECT_EQ(failed.messages,
        QList<PreviewRendering::Message>({ { S("There was a problem creating the contents page preview."), true } }));
}

// A renderer that holds each rendering until the test lets it go, and notes what it rendered.
class HeldRenderer {
public:
    PreviewRendering operator()(const PreviewSnapshot& snapshot)
    {
        gate.acquire();
        std::lock_guard lock(mutex);
        rendered.append(snapshot.fileName);
        PreviewRendering result;
        result.file = snapshot.fileName;
        return result;
    }
    QStringList Rendered()
    {
        std::lock_guard lock(mutex);
        return rendered;
    }
    QSemaphore gate;

private:
    std::mutex mutex;
    QStringList rendered;
};

PreviewSnapshot Named(const char* name)
{
    PreviewSnapshot snapshot;
    snapshot.fileName = S(name);
    return snapshot;
}

TEST(PreviewRenderQueueTest, ABurstRendersTheFirstAndTheNewestAndHandsBackTheNewest)
{
    auto held = std::make_shared<HeldRenderer>();
    PreviewRenderQueue queue([held](const PreviewSnapshot& snapshot) { return (*held)(snapshot); });
    QStringList done;
    const auto note = [&done](const PreviewRendering& result) { done.append(result.file); };

    queue.Request(Named("12.html"), note);
    queue.Request(Named("13.html"), note);
    const quint64 newest = queue.Request(Named("14.html"), note);
    EXPECT_TRUE(queue.Busy());
    quint64 rendered = 0;
    QObject::connect(&queue, &PreviewRenderQueue::Rendered, &queue, [&rendered](quint64 n) { rendered = n; });
    held->gate.release(2);
    ASSERT_TRUE(WaitUntil([&] { return !queue.Busy(); }));
    EXPECT_EQ(held->Rendered(), QStringList({ S("12.html"), S("14.html") })) << "13 was replaced while it waited";
    EXPECT_EQ(done, QStringList({ S("14.html") })) << "12 was overtaken and is not shown";
    EXPECT_EQ(rendered, newest);

    // A page shown as it is, without rendering, overtakes the rendering under way.
    done.clear();
    queue.Request(Named("15.html"), note);
    queue.Request(Named("16.html"), note);
    queue.Supersede();
    EXPECT_TRUE(queue.Busy()) << "the running rendering still runs";
    held->gate.release();
    ASSERT_TRUE(WaitUntil([&] { return !queue.Busy(); }));
    EXPECT_EQ(held->Rendered().mid(2), QStringList({ S("15.html") }));
    EXPECT_TRUE(done.isEmpty());

    // Alone, a request is rendered and handed back.
    queue.Request(Named("17.html"), note);
    held->gate.release();
    ASSERT_TRUE(WaitUntil([&] { return !done.isEmpty(); }));
    EXPECT_EQ(done, QStringList({ S("17.html") }));
}

TEST(PreviewRenderQueueTest, ClosingWaitsForTheRenderingAndDropsItsResult)
{
    auto held = std::make_shared<HeldRenderer>();
    bool called = false;
    {
        PreviewRenderQueue queue([held](const PreviewSnapshot& snapshot) { return (*held)(snapshot); });
        queue.Request(Named("12.html"), [&called](const PreviewRendering&) { called = true; });
        queue.Request(Named("13.html"), [&called](const PreviewRendering&) { called = true; });
        held->gate.release();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(held->Rendered(), QStringList({ S("12.html") }));
}

// The contents preview of an HTML Help book is collapsible whatever the book's own contents
// setting, as HTML Help shows its contents; another target's follows the setting.
TEST_F(PreviewRenderTest, TheContentsOfAnHTMLHelpBookPreviewCollapsible)
{
    const struct {
        const char* target;
        bool collapsedIndex;
        bool collapsible;
    } cases[] = {
        { "CHM (Windows HTML Viewer)", false, true },
        { "CHM (Windows HTML Viewer)", true, true },
        { "Web Browser", false, false },
        { "Web Browser", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.collapsedIndex ? " collapsed" : " bulleted"));
        book->Target(S(c.target));
        book->CollapsedIndex = c.collapsedIndex;
        std::optional<PreviewSnapshot> snapshot = files.ContentsSnapshot();
        ASSERT_TRUE(snapshot);
        ASSERT_TRUE(QDir(snapshot->previewFolder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(snapshot->previewFolder));
        const PreviewRendering result = PreviewRender::Render(*snapshot);
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.value(0).text.toStdString();
        ASSERT_TRUE(result.Written());
        const QString toc = QString::fromUtf8(TestSupport::ReadFile(result.file));
        EXPECT_TRUE(toc.contains(S("100004.html"))) << toc.toStdString();
        EXPECT_EQ(toc.contains(S("collapseAll()")), c.collapsible) << toc.toStdString();
        EXPECT_EQ(toc.contains(S("<p class=\"chapterindex\">")), c.collapsible) << toc.toStdString();
        EXPECT_EQ(toc.contains(S("<ul>")), !c.collapsible) << toc.toStdString();
        EXPECT_EQ(QFileInfo::exists(QDir(snapshot->previewFolder).filePath(S("images/up.gif"))), c.collapsible);
    }
}

} // namespace
