#include "BuildFixture.h"

#include "html/PageRendering.h"

#include <QFile>

namespace {

using namespace BuildTesting;
using Status = ExportToHTMLResult::Status;

const QString kMissingPic
    = QStringLiteral("The image \"pic.png\" of page 100001.html is missing from the book's images folder.");

class ExportPageLookupTest : public BuildBook {
public:
    // Builds with the real converter; with ownLookups the build is not handed the converter's
    // image lookups and looks every image up itself, as it did before it shared them.
    ExportToHTMLResult BuildWith(bool ownLookups, QList<qint32>* converted = nullptr)
    {
        ExportToHTMLParams params = Params();
        params.convert = [&](const FolderRefPtr& page, BookSettings& pageBook, const ConvertContext& ctx) {
            if (converted != nullptr)
                converted->append(page->id);
            if (!ownLookups)
                return PageRendering::ConvertToHTML(page, pageBook, true, ctx);
            ConvertContext hidden = ctx;
            hidden.imageFiles = nullptr;
            return PageRendering::ConvertToHTML(page, pageBook, true, hidden);
        };
        return ExportToHTML::ExportToHTML(params);
    }

    QString PicPath() const { return QDir(images).filePath(QStringLiteral("pic.png")); }
};

// The build's missing-image check reads the converter's lookup of the same tag: for every state
// of the image file it reports what its own lookup reports, and the page is the same.
TEST_F(ExportPageLookupTest, SharedImageLookupReportsAsAnOwnLookup)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& pic, const QString& images)> make;
        bool missing;
    };
    const Case cases[] = {
        { "plain file", [](const QString&, const QString&) { return true; }, false },
        { "no file", [](const QString& pic, const QString&) { return QFile::remove(pic); }, true },
        // Exists, but is no file: the converter drops the name and the check reports it.
        { "folder of that name",
            [](const QString& pic, const QString&) { return QFile::remove(pic) && QDir().mkpath(pic); }, true },
        { "link to a file in the folder",
            [](const QString& pic, const QString& imageFolder) {
                const QString real = QDir(imageFolder).filePath(QStringLiteral("real.png"));
                return QFile::rename(pic, real) && QFile::link(QStringLiteral("real.png"), pic);
            },
            false },
        { "dangling link",
            [](const QString& pic, const QString&) {
                return QFile::remove(pic) && QFile::link(QStringLiteral("gone.png"), pic);
            },
            true },
        { "no images folder",
            [](const QString&, const QString& imageFolder) { return QDir(imageFolder).removeRecursively(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(images).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(TestSupport::WriteFile(PicPath(), TinyPNG()));
        ASSERT_TRUE(c.make(PicPath(), images));

        const ExportToHTMLResult shared = BuildWith(false);
        ASSERT_EQ(shared.status, Status::Built);
        const QByteArray sharedPage = TestSupport::ReadFile(Out(QStringLiteral("html/100001.html")));
        const ExportToHTMLResult own = BuildWith(true);
        ASSERT_EQ(own.status, Status::Built);
        const QByteArray ownPage = TestSupport::ReadFile(Out(QStringLiteral("html/100001.html")));

        EXPECT_EQ(shared.errorLog.contains(kMissingPic), c.missing) << shared.errorLog.join(u'\n').toStdString();
        EXPECT_EQ(shared.errorLog, own.errorLog);
        ASSERT_FALSE(sharedPage.isEmpty());
        EXPECT_EQ(sharedPage, ownPage);
        EXPECT_EQ(sharedPage.contains("pic.png"), !c.missing);
    }
}

// The converter notes each image tag it looked up with the file and its state as it found them.
TEST_F(ExportPageLookupTest, ConverterNotesItsImageLookups)
{
    PageImageFiles noted;
    ConvertContext ctx;
    HTMLUtils::RunState run;
    run.BeginBuild(false);
    ctx.run = &run;
    ctx.model = &model;
    ctx.folders.hasCurrentBook = true;
    ctx.folders.imageFolder = images;
    ctx.folders.sourceFolder = src;
    ctx.imageFiles = &noted;
    ASSERT_FALSE(PageRendering::ConvertToHTML(model.RefDict.Value(100001), *book, true, ctx).isEmpty());
    ASSERT_EQ(noted.lookups.size(), 1);
    const PageImageFiles::Lookup& lookup = noted.lookups.at(0);
    EXPECT_EQ(lookup.tag, S("[[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]"));
    EXPECT_EQ(lookup.file, PicPath());
    EXPECT_TRUE(lookup.info.isFile());
    // Found by the exact tag text only.
    EXPECT_EQ(noted.Find(lookup.tag), &lookup);
    EXPECT_EQ(noted.Find(S("[[imagelink]]src=pic.png; id=\"5\"[[/imagelink]]")), nullptr);
    EXPECT_EQ(noted.Find(S("[[IMAGELINK]]src=pic.png; id=\"6\"[[/IMAGELINK]]")), nullptr);
}

// The page file is asked whether it is a file only when it could not be read: a missing page, a
// folder in its place and a page that is no XML even after repair are left out.
TEST_F(ExportPageLookupTest, PagesThatCannotBeReadAreSkippedOnlyWhenNoFile)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& file)> make;
        bool converted;
    };
    const Case cases[] = {
        { "readable", [](const QString&) { return true; }, true },
        { "missing", [](const QString& file) { return QFile::remove(file); }, false },
        { "folder", [](const QString& file) { return QFile::remove(file) && QDir().mkpath(file); }, false },
        { "not XML", [](const QString& file) { return TestSupport::WriteFile(file, "<page><rtfData>"); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(PageFile(100004)).removeRecursively();
        QFile::remove(PageFile(100004));
        ASSERT_NO_FATAL_FAILURE(WritePage(100004, S("About this guide.")));
        ASSERT_TRUE(c.make(PageFile(100004)));
        QList<qint32> converted;
        ASSERT_EQ(BuildWith(false, &converted).status, Status::Built);
        EXPECT_EQ(converted.contains(100004), c.converted);
    }
}

} // namespace
