// The preview's files: which pages are rendered again, where they are written, and what a
// followed link prepares.

#include "BuildFixture.h"

#include "export/PreviewFiles.h"
#include "model/LibraryStore.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

using BuildTesting::S;

class PreviewFilesTest : public BuildTesting::BuildBook {
protected:
    void SetUp() override
    {
        BuildBook::SetUp();
        // A counter stands in for the settings window, so a test can tell whether it was asked
        // for.
        files.openSettings = [this](BookSettings&) { ++settingsOpened; };
    }

    QString Preview(const QString& name) const { return QDir(src).filePath(S("Preview/") + name); }

    // Writes the save time straight into the book's database, as text to the whole second;
    // milliseconds in the given time are dropped.
    void StampSave(qint32 id, const QDateTime& when)
    {
        ASSERT_TRUE(book->DB()->SQLExecute(
            S("UPDATE FolderRefs SET lastsave = ? WHERE id = ?"), { when.toString(S("yyyy-MM-dd HH:mm:ss")), id }));
    }

    void TouchPreview(const QString& name, const QDateTime& when)
    {
        ASSERT_TRUE(TestSupport::WriteFile(Preview(name), "<html></html>"));
        // The time is set through a second, open handle after the content is written, since
        // writing would move the modification time again.
        QFile file(Preview(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    LibraryStore library;
    TestPrompts prompts;
    // Built from library and prompts, so it has to stay declared after both: members are
    // initialized in the order of declaration.
    PreviewFiles files { model, &library, prompts };
    int settingsOpened = 0;
};

TEST_F(PreviewFilesTest, StaleToTheSecond)
{
    const QDateTime saved = QDateTime::fromString(S("2026-03-01 10:00:00"), S("yyyy-MM-dd HH:mm:ss"));
    const FolderRefPtr page = model.RefDict.Value(100004);
    ASSERT_NO_FATAL_FAILURE(StampSave(100004, saved));
    EXPECT_TRUE(files.NeedPreviewFile(page.get())) << "no preview file yet";

    // Both offsets are seconds from the page's save time. The style offset is a double because
    // LastStyleSave holds seconds since the epoch with a fraction.
    struct Case {
        const char* what;
        int fileOffset;
        double styleOffset;
        bool stale;
    };
    // A page is stale when its save or the last style edit falls in a later second than the file.
    // With the file at 10:00:00, a style edit at 10:00:00.9 leaves it fresh and one at 10:00:01
    // makes it stale. An offset of -100 keeps the style edit out of the result.
    const Case cases[] = {
        { "written a second before the save", -1, -100, true },
        { "written in the second of the save", 0, -100, false },
        { "written after the save", 1, -100, false },
        { "a style edit within the same second", 0, 0.9, false },
        { "a style edit a second later", 0, 1, true },
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(TouchPreview(S("100004.html"), saved.addSecs(c.fileOffset)));
        library.LastStyleSave = double(saved.toSecsSinceEpoch()) + c.styleOffset;
        EXPECT_EQ(files.NeedPreviewFile(page.get()), c.stale) << c.what;
    }

    // The file from the last case is still there and the style time is now out of play, so the
    // missing save time alone makes the page stale.
    library.LastStyleSave = 0;
    ASSERT_TRUE(book->DB()->SQLExecute(S("UPDATE FolderRefs SET lastsave = NULL WHERE id = 100004")));
    EXPECT_TRUE(files.NeedPreviewFile(page.get())) << "no save time";
    EXPECT_FALSE(files.NeedPreviewFile(nullptr));
}

TEST_F(PreviewFilesTest, RendersPagesUnderOneName)
{
    ASSERT_TRUE(files.CreateHTMLPreviewFile(model.RefDict.Value(100004)));
    EXPECT_TRUE(TestSupport::ReadFile(Preview(S("100004.html"))).contains("About this guide."));
    // Puts the save five seconds back, so that the file just written is clearly the newer of the
    // two.
    ASSERT_NO_FATAL_FAILURE(StampSave(100004, QDateTime::currentDateTime().addSecs(-5)));
    EXPECT_FALSE(files.NeedPreviewFile(model.RefDict.Value(100004).get()));

    // The index page is written and looked up under the book's index name.
    ASSERT_TRUE(files.CreateHTMLPreviewFile(root));
    EXPECT_EQ(files.GetPreviewFile(*root, *book), Preview(S("index.html")));
    EXPECT_TRUE(QFileInfo(Preview(S("index.html"))).isFile());
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
}

TEST_F(PreviewFilesTest, FollowedLinksPrepareTheirPage)
{
    // Resolving "#x" against the file's address adds a fragment, as a link to an anchor does; the
    // page must still be found by its file name.
    const auto page = files.PrepareHTMLPreview(QUrl::fromLocalFile(Preview(S("100004.html"))).resolved(QUrl(S("#x"))));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->id, 100004);
    EXPECT_EQ(page->title, S("About"));
    EXPECT_TRUE(QFileInfo(Preview(S("100004.html"))).isFile());

    const auto contents = files.PrepareHTMLPreview(QUrl::fromLocalFile(Preview(S("toc.html"))));
    ASSERT_TRUE(contents);
    // The contents have a preview file but no page of their own, so they come back with id 0 and a
    // fixed title.
    EXPECT_EQ(contents->id, 0);
    EXPECT_EQ(contents->title, S("Contents"));
    EXPECT_TRUE(QFileInfo(Preview(S("toc.html"))).isFile());

    EXPECT_FALSE(files.PrepareHTMLPreview(QUrl::fromLocalFile(Preview(S("missing.html")))));
    // Comparing the whole list also shows that the two links followed before raised no alert.
    EXPECT_EQ(prompts.alerts, QStringList { S("There was a problem with an internal resource. (Preparing HTML)") });
    // A followed file outside the preview folder names no page either, also with a page's name.
    const QString internal = S("There was a problem with an internal resource. (Preparing HTML)");
    // One path is beside the preview folder and the other in a folder below it, so a match on the
    // file name alone would wrongly accept both.
    for (const QString& outside : { QDir(src).filePath(S("100004.html")), Preview(S("images/100004.html")) }) {
        SCOPED_TRACE(outside.toStdString());
        prompts.alerts.clear();
        EXPECT_FALSE(files.PrepareHTMLPreview(QUrl::fromLocalFile(outside)))
            << "only files of the preview folder are pages";
        EXPECT_EQ(prompts.alerts, QStringList { internal });
    }
}

// The book keeps its pictures outside the source folder, in a folder whose name needs escaping:
// every picture of a preview page, by its tag or in raw HTML, is a file of that folder.
TEST_F(PreviewFilesTest, APreviewShowsThePicturesOfTheBooksImagesFolder)
{
    // The space and the # both matter: an unescaped # in an address starts a fragment, and the
    // path would end at "My Pictures ".
    const QString pictures = dir.filePath(S("My Pictures #1"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(QFile::copy(QDir(images).filePath(S("pic.png")), QDir(pictures).filePath(S("pic.png"))));
    // With the original gone, the picture is only in the new folder.
    ASSERT_TRUE(QFile::remove(QDir(images).filePath(S("pic.png"))));
    book->ImageFolder = pictures;
    WritePage(100004, S("About. <ZOVHTML><img src=\"[IMAGEFOLDER]/pic.png\" alt=\"raw\"></ZOVHTML>"));

    static const QRegularExpression img(S(R"re(<img\b[^>]*?\bsrc\s*=\s*"([^"]*)")re"));
    for (const qint32 id : { 100001, 100004 }) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(files.CreateHTMLPreviewFile(model.RefDict.Value(id)));
        const QString file = Preview(QString::number(id) + S(".html"));
        const QString html = QString::fromUtf8(TestSupport::ReadFile(file));
        QStringList shown;
        for (auto match = img.globalMatch(html); match.hasNext();) {
            // Resolves the address against the page's own file, as a browser does, which also
            // undoes the escaping. The result can then be compared as a plain path.
            const QUrl address = QUrl::fromLocalFile(file).resolved(QUrl(match.next().captured(1)));
            shown.append(QDir::cleanPath(address.toLocalFile()));
        }
        // The list must hold exactly one entry, so a page with no picture fails as well as one
        // with a wrong address.
        EXPECT_EQ(shown, QStringList { QDir::cleanPath(QDir(pictures).filePath(S("pic.png"))) }) << html.toStdString();
    }
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
}

// No ends silently; Yes opens the settings window for the writer and then says why this preview
// cannot go on.
TEST_F(PreviewFilesTest, AMissingSourceFolderAsksToCorrectTheSettings)
{
    book->SrcFolder(dir.filePath(S("Gone")));
    QStringList alertsWhenOpened;
    // Replaces the hook from SetUp, so it has to count for itself. It also copies the alerts shown
    // up to that moment, which is how the order of window and alert is checked.
    files.openSettings = [&](BookSettings&) {
        ++settingsOpened;
        alertsWhenOpened = prompts.alerts;
    };
    for (const bool answer : { false, true }) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        prompts.alerts.clear();
        settingsOpened = 0;
        // One answer is queued for the one question each pass asks.
        prompts.queuedConfirms = { answer };
        EXPECT_FALSE(files.CreateHTMLPreviewFile(model.RefDict.Value(100004)));
        EXPECT_EQ(settingsOpened, answer ? 1 : 0);
        EXPECT_EQ(prompts.alerts,
            answer ? QStringList { S("There was a problem preparing the destination folder for this preview.") }
                   : QStringList());
        // In the No pass the hook never runs and the list stays empty; in the Yes pass an alert
        // shown before the window would be in it.
        EXPECT_TRUE(alertsWhenOpened.isEmpty()) << "the settings window opens first";
    }
    // The questions are not cleared between the passes, so two entries mean one question for each
    // answer.
    EXPECT_EQ(prompts.questions, (QStringList { S("Correct settings?"), S("Correct settings?") }));
    // Neither answer may create the missing source folder as a side effect of preparing the
    // preview folder below it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("Gone"))));
}

} // namespace
