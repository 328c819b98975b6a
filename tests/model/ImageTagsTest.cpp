// The page editor's image tags without a text area: names, ids, the inserted text, the raw-HTML
// form, file look-ups that never leave the book's folders, and whether a file is still in use.

#include "model/ImageTags.h"
#include "FixtureBook.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets the three fields these tests need and leaves the rest at their defaults. A movie is looked
// for in the extras folder, a picture in the image folder.
ImageRef Image(const QString& name, qint32 id, bool movie = false)
{
    ImageRef image;
    image.ImageName = name;
    image.id = id;
    image.isQTMovie = movie;
    return image;
}

// Leaves a one-byte file at the path; the QFile closes when it goes out of scope, so the file is
// complete on return. ASSERT_TRUE needs a void function and ends only this helper, not the test
// that called it.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Gives each test a book of its own: source/extras for movies and pictures for images, both real
// folders in a temporary directory that is deleted with the fixture. Tests that need a broken
// set-up copy the folder state and change the copy.
class ImageTagsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source/extras"));
        QDir(dir.path()).mkpath(QStringLiteral("pictures"));
        folders.hasCurrentBook = true;
        folders.sourceFolder = dir.filePath(QStringLiteral("source"));
        folders.imageFolder = dir.filePath(QStringLiteral("pictures"));
    }
    QTemporaryDir dir;
    BookFolderState folders;
};

} // namespace

TEST(ImageTags, NamesFromShortAndLongTags)
{
    EXPECT_EQ(ImageTags::ImageNameFromTag(QStringLiteral("[[IMAGELINK]]src=a b.png; id=\"3\"[[/IMAGELINK]]")),
        QStringLiteral("a b.png"));
    EXPECT_EQ(
        ImageTags::ImageNameFromTag(QStringLiteral("[[imagelink]]SRC=x.gif[[/imagelink]]")), QStringLiteral("x.gif"));
    // The long form keeps its other pairs before the id: the name is all up to "; id".
    EXPECT_EQ(ImageTags::ImageNameFromTag(QStringLiteral("[[IMAGELINK]]src=a.png; alt=A; id=\"1\"[[/IMAGELINK]]")),
        QStringLiteral("a.png; alt=A"));
}

TEST(ImageTags, NextIdIsOneAboveTheLargest)
{
    ImageDict images;
    EXPECT_EQ(ImageTags::GetNextImageID(images), 1);
    // The ids go in out of order, so neither the last one (2) nor the count (3) leads to the right
    // answer: the largest is 7, which gives 8.
    images.SetValue(3, Image(QStringLiteral("a.png"), 3));
    images.SetValue(7, Image(QStringLiteral("b.png"), 7));
    images.SetValue(2, Image(QStringLiteral("c.png"), 2));
    EXPECT_EQ(ImageTags::GetNextImageID(images), 8);
    // With only negative ids the result does not follow the largest: -4 would give -3, but new ids
    // start at 1, as in an empty dictionary.
    ImageDict negative;
    negative.SetValue(-4, Image(QStringLiteral("a.png"), -4));
    EXPECT_EQ(ImageTags::GetNextImageID(negative), 1);
}

TEST_F(ImageTagsFolders, InsertedTextTellsWhatIsMissing)
{
    const ImageRef picture = Image(QStringLiteral("a.png"), 2);
    const ImageRef movie = Image(QStringLiteral("m.mov"), 5, true);
    // Each copy is wrong in one respect, so each message below can come from one cause only.
    BookFolderState noSource = folders;
    noSource.sourceFolder = dir.filePath(QStringLiteral("gone"));
    BookFolderState noImages = folders;
    noImages.imageFolder = dir.filePath(QStringLiteral("gone"));
    BookFolderState noExtras = folders;
    // This removes the folder on disk, not an entry in a copy, so from here on extras is missing
    // for every state, "folders" included. The last check still passes because a picture does not
    // need extras.
    QDir(dir.filePath(QStringLiteral("source/extras"))).removeRecursively();
    const ImageRef unnamed = Image(QString(), 1);

    EXPECT_EQ(ImageTags::GetImageInfo(nullptr, folders), QString());
    EXPECT_EQ(ImageTags::GetImageInfo(&picture, noSource), QStringLiteral("Missing source folder info"));
    EXPECT_EQ(ImageTags::GetImageInfo(&unnamed, folders), QStringLiteral("Missing image name info"));
    // Unlike the two plain messages above, a missing image or extras folder is told inside the
    // tag's own brackets and names the file.
    EXPECT_EQ(ImageTags::GetImageInfo(&picture, noImages),
        QStringLiteral("[[IMAGELINK]]Missing image folder for: a.png[[/IMAGELINK]]"));
    EXPECT_EQ(ImageTags::GetImageInfo(&movie, noExtras),
        QStringLiteral("[[IMAGELINK]]Missing extras folder for: m.mov[[/IMAGELINK]]"));
    // The file itself need not exist: the tag is what the page holds.
    EXPECT_EQ(ImageTags::GetImageInfo(&picture, folders), picture.TextWinRef());
}

TEST(ImageTags, RawHTMLForm)
{
    struct Case {
        QString tag;
        QString html;
    };
    // The expected texts are exact to the blank: with no pairs carried there is a blank before the
    // closing bracket, and after "width=20" there is none. The class moves to the front although
    // its pair comes after the others in the tag.
    const Case cases[] = {
        { QStringLiteral("[[IMAGELINK]]src=a.png; id=\"4\"[[/IMAGELINK]]"),
            QStringLiteral("<img src= [IMAGEFOLDER]/a.png >") },
        // The pairs before the CSS class come along, semicolons dropped, "altistitle" left out.
        { QStringLiteral(
              "[[IMAGELINK]]src=a.png; alt=Hi; width=20; altistitle=0; cssstyle=big; id=\"2\"[[/IMAGELINK]]"),
            QStringLiteral("<img src= [IMAGEFOLDER]/a.png class=\"big\" alt=Hi width=20>") },
        // Without a CSS class no pair is carried.
        { QStringLiteral("[[IMAGELINK]]src=b.gif; alt=Hi; id=\"2\"[[/IMAGELINK]]"),
            QStringLiteral("<img src= [IMAGEFOLDER]/b.gif >") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageTags::ConvertImageTagForZOVHTML(c.tag), c.html) << c.tag.toStdString();
}

TEST_F(ImageTagsFolders, FilesAreFoundOnlyInsideTheBooksFolders)
{
    Touch(dir.filePath(QStringLiteral("pictures/a.png")));
    Touch(dir.filePath(QStringLiteral("source/extras/M.MOV")));
    // This file does exist, one level above pictures, so the look-ups of "../secret.png" below
    // fail because of where it lies and not because it is absent.
    Touch(dir.filePath(QStringLiteral("secret.png")));
    EXPECT_TRUE(ImageTags::FindImage(QStringLiteral("a.png"), false, folders));
    EXPECT_TRUE(ImageTags::FindImage(QStringLiteral("M.MOV"), true, folders));
    // The movie flag alone chooses the folder: the same name is found in extras and not in
    // pictures.
    EXPECT_FALSE(ImageTags::FindImage(QStringLiteral("M.MOV"), false, folders));
    EXPECT_FALSE(ImageTags::FindImage(QStringLiteral("../secret.png"), false, folders));
    // An empty name joined to the folder would give the folder itself, which exists, so it has to
    // be turned down as a name.
    EXPECT_FALSE(ImageTags::FindImage(QString(), false, folders));
    EXPECT_TRUE(ImageTags::RecordFilePath(QStringLiteral("../secret.png"), false, folders).isEmpty());
    // QDir::filePath returns an absolute name unchanged, so joining it to the folder would not
    // keep it inside; the path must come back empty.
    EXPECT_TRUE(ImageTags::RecordFilePath(QStringLiteral("/etc/passwd"), true, folders).isEmpty());
}

TEST(ImageTags, CountsTagsNamingAFile)
{
    // The second tag has its id quotes as HTML entities and still counts, so "a.png" is counted
    // twice: tags one and two.
    const QString text = QStringLiteral("[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]] and "
                                        "[[IMAGELINK]]src=a.png; id=&quot;2&quot;[[/IMAGELINK]] "
                                        "[[IMAGELINK]]src=A.png; id=\"3\"[[/IMAGELINK]] [[IMAGELINK]]src=a.png");
    // The unclosed last tag is no tag; file names compare exactly.
    EXPECT_EQ(ImageTags::CountTagsNaming(text, QStringLiteral("a.png")), 2);
    EXPECT_EQ(ImageTags::CountTagsNaming(text, QStringLiteral("A.png")), 1);
    EXPECT_EQ(ImageTags::CountTagsNaming(text, QStringLiteral("b.png")), 0);
}

TEST(ImageTags, OtherPagesOfTheBookKeepAFileInUse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ModelContext model;
    model.CurrentBook = std::make_shared<BookSettings>();
    model.CurrentBook->SrcFolder(dir.path());
    auto root = std::make_shared<FolderRef>(1, QStringLiteral("index"), 0);
    root->isIndex = true;
    model.BookRef = root;
    // Adds a page to the tree and writes its file. Page 1 is the root itself, so it gets a file
    // but is not put below itself.
    auto write = [&](qint32 id, const QString& text) {
        if (id != 1)
            root->SetValue(id, std::make_shared<FolderRef>(id, QString::number(id), 1));
        // The text goes into the page twice, once plain and once wrapped as RTF, so both forms
        // name the same images.
        const auto doc
            = PageDocument::Build(FixtureBook::PageContent(id, text, QStringLiteral("{\\rtf1\\ansi ") + text + u'}'));
        ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(dir.path(), id), doc.get()));
    };
    write(1, QStringLiteral("Home"));
    write(2, QStringLiteral("[[IMAGELINK]]src=shared.png; id=\"1\"[[/IMAGELINK]]"));
    write(3, QStringLiteral("[[IMAGELINK]]src=own.png; id=\"1\"[[/IMAGELINK]]"));

    EXPECT_TRUE(ImageTags::UsedByOtherPages(model, 3, QStringLiteral("shared.png")));
    // The page being edited does not count for itself.
    EXPECT_FALSE(ImageTags::UsedByOtherPages(model, 3, QStringLiteral("own.png")));
    // The same file seen from page 2: now page 3 is one of the others, and its tag keeps the file
    // in use.
    EXPECT_TRUE(ImageTags::UsedByOtherPages(model, 2, QStringLiteral("own.png")));

    // A page that cannot be read may name it: the file is kept.
    QFile damaged(FixtureBook::PageFile(dir.path(), 1));
    // Page 1 named no image before, so the damage alone turns the answer for "own.png" from false,
    // above, to true, below.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("<not xml");
    // Closing flushes the buffered bytes; until then the look-up could still meet an empty file.
    damaged.close();
    EXPECT_TRUE(ImageTags::UsedByOtherPages(model, 3, QStringLiteral("own.png")));
}
