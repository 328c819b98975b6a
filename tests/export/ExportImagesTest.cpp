/*
 * Checks how a book's pictures and extra files reach an export folder, using real files in
 * temporary folders. Picture names are first read out of HTML, then gathered in a dictionary keyed
 * by name, and that dictionary drives the copy into the output root. The copy reports in two ways
 * that the tests keep apart: the returned number counts pictures that could not be written, while
 * the log also tells of missing and refused ones that leave the number at 0. The picture copy
 * tests share a fixture with a ready book, and the extras tests build their own folders step by
 * step.
 */
#include "export/ExportImages.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

using TestSupport::Tree;

// Writes a small file to set up a test. Some callers pass paths whose parent folders do not exist
// yet, such as images/here.png under the fresh output root, so WriteFile has to create them. The
// assertion needs a function returning void, and when it fails it leaves only this helper, not the
// calling test.
void TouchFile(const QString& path, const QByteArray& bytes = "x") { ASSERT_TRUE(WriteFile(path, bytes)); }

// Builds a record with just the name and the flag that sends a picture to the language folder when
// the book is a bundle.
ImageRef Image(const QString& name, bool inLanguageFolder = false)
{
    ImageRef image;
    image.ImageName = name;
    image.inLanguageImageFolder = inLanguageFolder;
    return image;
}

// Keys each record by its own ImageName, the same key that GetExportFileImages uses for the names
// it adds.
ExportImageDict Dict(const QList<ImageRef>& images)
{
    ExportImageDict dict;
    for (const ImageRef& image : images)
        dict.SetValue(image.ImageName, image);
    return dict;
}

// A book whose images folder and output root live in one temporary folder.
class ImageCopy : public ::testing::Test {
protected:
    // Removes the whole folder tree when the fixture object ends. GoogleTest makes a new fixture
    // for each test, so no files, book settings or log lines carry over from one test to the next.
    QTemporaryDir tmp;
    QString images, out;
    BookSettings book;
    QStringList log;

    // A failed assertion here makes GoogleTest skip the test body. The book starts with a target
    // that is no bundle, and only the bundle test changes that.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        images = tmp.path() + QStringLiteral("/Images");
        out = tmp.path() + QStringLiteral("/Out");
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(QDir().mkpath(out));
        book.ImageFolder = images;
        book.Target(QStringLiteral("Web Browser"));
        book.baselanguage = QStringLiteral("English");
    }
};

} // namespace

// Expects the names in the order of the tags, with repeats kept; dropping repeats is left to
// GetExportFileImages. The name is what follows "images/" in the address, so
// "../images/a&amp;b.png" gives "a&b.png" once the entity is decoded. Tag, attribute and folder
// match in either case, yet the name keeps its own, as in "Up.GIF".
TEST(FindImageNames, ReadsTheNamesThatImageTagsReferTo)
{
    struct Case {
        const char* html;
        QStringList names;
    };
    const Case cases[] = {
        { R"(<p><img id="12" src="images/pic one.png" alt=""/></p>)", { QStringLiteral("pic one.png") } },
        { R"(<img id="3" src="images/a.png"/><img id="4" src="images/a.png"/>)",
            { QStringLiteral("a.png"), QStringLiteral("a.png") } },
        // No "images/" left: the tag names no picture of the book, and its id is no name.
        { R"(<img id="12" src="http://example.com/x.png"/>)", {} },
        { R"(<p><img id="12" src="http://example.com/x.png"> and <img id="pic.png" src="x"></p>)", {} },
        // The search for "images/" runs on past the tag, and the scan resumes behind that name.
        { R"(<img id="12" src="http://example.com/x.png"/><img id="13" src="images/b.png"/>)",
            { QStringLiteral("b.png") } },
        // The second name never ends: the scan stops, the first name stays.
        { R"(<img id="1" src="images/a.png"/> <img id="2" src="images/b.png>)", { QStringLiteral("a.png") } },
        { R"(<IMG ID="5" SRC="IMAGES/Up.GIF"/>)", { QStringLiteral("Up.GIF") } },
        { R"(<img id="6" src="../images/a&amp;b.png"/>)", { QStringLiteral("a&b.png") } },
        { R"(<img id="7" src="images/never closed)", {} },
        // An unquoted or single-quoted address ends with its value, not at a later double quote.
        { R"(<td><img id="8" src=images/figure-001.png ></td></tr>\par <tr><td><a href="x.html">x</a>)",
            { QStringLiteral("figure-001.png") } },
        { R"(<img id="9" src=../images/b.png><a href="y">)", { QStringLiteral("b.png") } },
        { R"(<img id='10' src='images/c d.png' alt="z"/>)", { QStringLiteral("c d.png") } },
        { R"(<p>no images</p>)", {} },
        // No ">" after a tag ends the scan, also when one stands before it.
        { R"(<p><img id="1" src="images/a.png")", {} },
        { R"(<p><img id="1" src="images/a.png"><img id="2" src="images/b.png")", { QStringLiteral("a.png") } },
    };
    // A failed expectation does not stop the loop, so the remaining cases still run, and the
    // printed HTML tells which one went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(ExportImages::FindImageNames(QString::fromUtf8(c.html)), c.names) << c.html;
}

// The dictionary is added to, not rebuilt, so one can be passed along from page to page. A name
// already in it keeps its old record: local.png stays flagged although the HTML mentions it again,
// while b.png enters unflagged and once, despite being found in two calls. The keys come in order
// of insertion, since sorting would put b.png first.
TEST(GetExportFileImages, ListsEachNameOnceAndKeepsTheFirstRecord)
{
    ExportImageDict images = Dict({ Image(QStringLiteral("local.png"), true) });
    ExportImages::GetExportFileImages(
        QStringLiteral(R"(<img id="1" src="images/local.png"/><img id="2" src="images/b.png"/>)"), images);
    ExportImages::GetExportFileImages(QStringLiteral(R"(<img id="9" src="images/b.png"/>)"), images);
    EXPECT_EQ(images.Keys(), QStringList({ QStringLiteral("local.png"), QStringLiteral("b.png") }));
    EXPECT_TRUE(images.Value(QStringLiteral("local.png")).inLanguageImageFolder);
    EXPECT_EQ(images.Value(QStringLiteral("b.png")).ImageName, QStringLiteral("b.png"));
    EXPECT_FALSE(images.Value(QStringLiteral("b.png")).inLanguageImageFolder);
}

// The listed file replaces the stale copy in the output, the unlisted one stays behind, and the
// missing one costs a log line but leaves the result at 0.
TEST_F(ImageCopy, CopiesListedImagesAndLogsTheMissingOnes)
{
    TouchFile(images + QStringLiteral("/here.png"), "png");
    TouchFile(images + QStringLiteral("/unused.png"));
    TouchFile(out + QStringLiteral("/images/here.png"), "stale");
    const ExportImageDict list = Dict({ Image(QStringLiteral("here.png"), true), Image(QStringLiteral("gone.png")) });

    // Only a bundle uses the language folder.
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, list, log), 0);
    EXPECT_EQ(Tree(out), QStringList({ QStringLiteral("images/"), QStringLiteral("images/here.png") }));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/images/here.png")), "png");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("\"gone.png\" is missing")));
}

// In a bundle the flag decides the place: local.png goes to English.lproj/images, named after the
// book's base language, and shared.png goes to images at the root.
TEST_F(ImageCopy, BundleImagesFlaggedForTheLanguageFolderGoThere)
{
    TouchFile(images + QStringLiteral("/shared.png"));
    TouchFile(images + QStringLiteral("/local.png"));
    book.Target(QStringLiteral("Apple Help Viewer"));
    book.isAppleBundle = true;
    const ExportImageDict list
        = Dict({ Image(QStringLiteral("shared.png")), Image(QStringLiteral("local.png"), true) });
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, list, log), 0);
    EXPECT_EQ(Tree(out),
        QStringList({ QStringLiteral("English.lproj/"), QStringLiteral("English.lproj/images/"),
            QStringLiteral("English.lproj/images/local.png"), QStringLiteral("images/"),
            QStringLiteral("images/shared.png") }));
    EXPECT_TRUE(log.isEmpty());

    // A language that is not one folder name: the flagged image fails, the other still lands.
    QTemporaryDir other;
    book.baselanguage = QStringLiteral("../English");
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, other.path(), list, log), 1);
    EXPECT_EQ(Tree(other.path()), QStringList({ QStringLiteral("images/"), QStringLiteral("images/shared.png") }));
}

// All four names are logged and none counts as a failure, so the result is 0 and the images folder
// is created but stays empty.
TEST_F(ImageCopy, NamesThatLeaveTheImagesFolderAreRefused)
{
    TouchFile(tmp.path() + QStringLiteral("/secret.txt"), "secret");
    // This file exists, so its refusal comes from the folder in its name and not from a missing
    // picture.
    TouchFile(images + QStringLiteral("/sub/deep.png"));
    // The link has a plain file name inside the images folder, but what it points to lies outside,
    // so looking at the name alone would let it through.
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/secret.txt"), images + QStringLiteral("/link.png")));
    const ExportImageDict list = Dict({ Image(QStringLiteral("../secret.txt")), Image(QStringLiteral("sub/deep.png")),
        Image(QStringLiteral("link.png")), Image(QStringLiteral("..")) });
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, list, log), 0);
    EXPECT_EQ(Tree(out), QStringList(QStringLiteral("images/")));
    EXPECT_EQ(log.size(), 4);
}

// An empty root and a root that does not exist both fail for the whole list, giving 2 for two
// pictures; the root has to be there before the call. A book without an images folder is treated
// like one with missing pictures: the result is 0 and the log holds a line for each.
TEST_F(ImageCopy, WithoutARootOrAnImagesFolderNothingIsCopied)
{
    const ExportImageDict list = Dict({ Image(QStringLiteral("a.png")), Image(QStringLiteral("b.png")) });
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, QString(), list, log), 2);
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, tmp.path() + QStringLiteral("/gone"), list, log), 2);

    book.ImageFolder.clear();
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, list, log), 0);
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, ExportImageDict(), log), 0);
}

// Unlike a missing picture, one that exists but cannot be written raises the result as well as the
// log.
TEST_F(ImageCopy, ACopyThatCannotBeMadeIsCounted)
{
    TouchFile(images + QStringLiteral("/a.png"));
    TouchFile(out + QStringLiteral("/images")); // a file where the images folder should be
    EXPECT_EQ(ExportImages::CopyExportImageFiles(book, out, Dict({ Image(QStringLiteral("a.png")) }), log), 1);
    EXPECT_EQ(log.size(), 1);
}

// A copy the disk refuses is told with the picture, where it went and the system's reason, for a
// small picture and for one copied in pieces alike.
TEST_F(ImageCopy, ACopyTheDiskRefusesNamesTheFileTheDestinationAndTheReason)
{
    TouchFile(images + QStringLiteral("/figure-002.png"), QByteArray(4096, 'p'));
    QFile large(images + QStringLiteral("/large.png"));
    // Growing the file by resize gives it 3 MiB without writing that much data, enough for the
    // copy in pieces.
    ASSERT_TRUE(large.open(QIODevice::ReadWrite) && large.resize(3 * 1024 * 1024));
    large.close();
    qint32 failures = 0;
    {
        // The inner braces end the limit's life right after the copy, before the checks run. Both
        // pictures, at 4096 bytes and 3 MiB, are larger than the 1024 given here.
        const FileSizeLimit limit(1024);
        failures = ExportImages::CopyExportImageFiles(
            book, out, Dict({ Image(QStringLiteral("figure-002.png")), Image(QStringLiteral("large.png")) }), log);
    }
    EXPECT_EQ(failures, 2);
    const QStringList expected {
        QStringLiteral("Couldn't copy the image \"figure-002.png\" from ") + images
            + QStringLiteral("/figure-002.png to ") + out + QStringLiteral("/images/figure-002.png: File too large"),
        QStringLiteral("Couldn't copy the image \"large.png\" from ") + images + QStringLiteral("/large.png to ") + out
            + QStringLiteral("/images/large.png: File too large"),
    };
    EXPECT_EQ(log, expected);
    // A refused copy must not leave a cut-off picture under the final name.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/images/figure-002.png")));
}

// On several threads the same images are copied and the same lines told, in name order: the
// missing ones, a name that is no file name, and a copy a folder stands in the way of, which
// counts. An image too large to copy whole is copied in pieces.
TEST_F(ImageCopy, SeveralThreadsCopyAndTellWhatOneDoes)
{
    // No such file is ever created, yet the expected line speaks of the name and not of a missing
    // picture, so the name has to be checked before the file is looked for.
    QList<ImageRef> list { Image(QStringLiteral("../secret.png")) };
    QStringList expected { QStringLiteral(
        "Couldn't copy the image \"../secret.png\": it is not a file name in the book's images folder.") };
    for (int n = 0; n < 40; ++n) {
        const QString name = QStringLiteral("img-%1.png").arg(n, 2, 10, QLatin1Char('0'));
        list.append(Image(name));
        // Leaves out six pictures: 3, 10, 17, 24, 31 and 38. Number 20 is not among them, since 20
        // % 7 is 6, so its source exists and only the destination stands in the way.
        if (n % 7 == 3)
            expected.append(
                QStringLiteral("The image \"") + name + QStringLiteral("\" is missing from the book's images folder."));
        else
            TouchFile(images + u'/' + name, name.toUtf8());
        // The output root differs for each thread count, so the line keeps the marker %1 where the
        // root belongs, and the loop below fills it in for each run.
        if (n == 20)
            expected.append(QStringLiteral("Couldn't copy the image \"") + name + QStringLiteral("\" from ") + images
                + u'/' + name + QStringLiteral(" to ") + QStringLiteral("%1") + QStringLiteral("/images/") + name
                + QStringLiteral(": Is a directory"));
    }
    // Picture 39 was already written by the loop above and is grown here to 5 MiB and 3 bytes, a
    // size that is no whole number of MiB, so a copy in pieces must also get a short last piece
    // right.
    QFile large(images + QStringLiteral("/img-39.png"));
    ASSERT_TRUE(large.open(QIODevice::ReadWrite) && large.resize(5 * 1024 * 1024 + 3));
    large.close();
    for (const int threads : { 1, 4 }) {
        const QString root = tmp.path() + QStringLiteral("/Out%1").arg(threads);
        // A folder takes the name of picture 20, so that one copy fails and the expected result is
        // 1. Each thread count has its own root, so the second run cannot pass on files left by
        // the first.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/images/img-20.png")));
        QStringList told;
        EXPECT_EQ(ExportImages::CopyExportImageFiles(book, root, Dict(list), told, threads), 1) << threads;
        QStringList expectedHere = expected;
        for (QString& line : expectedHere)
            line.replace(QStringLiteral("%1"), root);
        EXPECT_EQ(told, expectedHere) << threads;
        // Stops before picture 39, whose content is no longer just its name; its size is compared
        // below instead.
        for (int n = 0; n < 39; ++n) {
            const QString name = QStringLiteral("img-%1.png").arg(n, 2, 10, QLatin1Char('0'));
            // For the missing pictures nothing may exist, and for number 20 the folder must still
            // be a folder; neither is a file, so one check covers both.
            if (n % 7 != 3 && n != 20)
                EXPECT_EQ(ReadFile(root + QStringLiteral("/images/") + name), name.toUtf8()) << threads;
            else
                EXPECT_FALSE(QFileInfo(root + QStringLiteral("/images/") + name).isFile()) << threads;
        }
        EXPECT_EQ(QFileInfo(root + QStringLiteral("/images/img-39.png")).size(), 5 * 1024 * 1024 + 3) << threads;
        // The images folder itself plus 40 names less the 6 missing gives 35 entries. The folder
        // named img-20.png is one of them; the refused name and any leftover temporary file would
        // change the sum.
        EXPECT_EQ(Tree(root).size(), 1 + 40 - 6) << threads;
    }
}

// A source without extras is no failure. With only a hidden file there, not even an empty extras
// folder appears in the output; once visible files join it, they are copied with their subfolders
// and the hidden one is still left out.
TEST(CopyExtrasFolder, CopiesTheVisibleExtrasWhenThereAreAny)
{
    QTemporaryDir tmp;
    const QString source = tmp.path() + QStringLiteral("/Source");
    const QString out = tmp.path() + QStringLiteral("/Out");
    ASSERT_TRUE(QDir().mkpath(out));
    EXPECT_EQ(ExportImages::CopyExtrasFolder(source, out), 0);

    TouchFile(source + QStringLiteral("/extras/.DS_Store"));
    EXPECT_EQ(ExportImages::CopyExtrasFolder(source, out), 0);
    EXPECT_TRUE(Tree(out).isEmpty());

    TouchFile(source + QStringLiteral("/extras/movie.mov"), "moov");
    TouchFile(source + QStringLiteral("/extras/scripts/run.scpt"));
    EXPECT_EQ(ExportImages::CopyExtrasFolder(source, out), 0);
    EXPECT_EQ(Tree(out),
        QStringList({ QStringLiteral("extras/"), QStringLiteral("extras/movie.mov"), QStringLiteral("extras/scripts/"),
            QStringLiteral("extras/scripts/run.scpt") }));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/extras/movie.mov")), "moov");
}

// Fills in the context one piece at a time, so each call gets one step further than the last, and
// the order of the calls matters.
TEST(CopyFileToExtrasFolder, CopiesUnderANameWithoutBlanks)
{
    QTemporaryDir tmp;
    const QString source = tmp.path() + QStringLiteral("/Source");
    ASSERT_TRUE(QDir().mkpath(source));
    const QString chosen = tmp.path() + QStringLiteral("/My Movie.mov");
    TouchFile(chosen, "moov");

    ModelContext context;
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(chosen, context), ExportImages::kExtrasNoBookOrCopy);
    context.SourceFolder = source;
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(chosen, context), ExportImages::kExtrasNoBookOrCopy);
    context.CurrentBook = std::make_shared<BookSettings>();
    // The context's own SourceFolder exists at this point, so the result shows that the book's
    // folder is the one that has to be there.
    context.CurrentBook->SrcFolder(tmp.path() + QStringLiteral("/Gone"));
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(chosen, context), ExportImages::kExtrasUnavailable);
    context.CurrentBook->SrcFolder(source);
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(tmp.path() + QStringLiteral("/gone.mov"), context),
        ExportImages::kExtrasUnavailable);

    // Receives the name really used, in which the blank has become an underscore; a caller that
    // refers to the file needs this one and not the chosen name. The chosen file itself stays
    // where it was.
    QString name;
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(chosen, context, &name), ExportImages::kExtrasCopied);
    EXPECT_EQ(name, QStringLiteral("My_Movie.mov"));
    EXPECT_EQ(ReadFile(source + QStringLiteral("/extras/My_Movie.mov")), "moov");
    EXPECT_TRUE(QFileInfo::exists(chosen));

    // An existing file is never replaced, even by the same content, and choosing a file that
    // already lies in the extras folder gives the same answer.
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(chosen, context), ExportImages::kExtrasNameTaken);
    EXPECT_EQ(ExportImages::CopyFileToExtrasFolder(source + QStringLiteral("/extras/My_Movie.mov"), context),
        ExportImages::kExtrasNameTaken);
}

// A name without a matching resource, or one that is a path, gives an empty result.
TEST(GetUpDownGIF, OnlyGIFsAmongTheResources)
{
    EXPECT_TRUE(ExportImages::GetUpDownGIF(QStringLiteral("no-such-arrow")).isEmpty());
    EXPECT_TRUE(ExportImages::GetUpDownGIF(QStringLiteral("../up")).isEmpty());
}
