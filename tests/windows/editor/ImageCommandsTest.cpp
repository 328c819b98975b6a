// The page editor's image and movie commands over a headless editor and a book folder made by
// the test: insert, edit, delete with the Trash offered only for a file nothing else names, the
// movie tag, the preview's refusals and the colours of the tag check.

#include "windows/editor/ImageCommands.h"
#include "EditorCoreFixture.h"
#include "model/ImageTags.h"
#include "ui/ImagesHost.h"
#include "windows/editor/LinkRuns.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Answers the commands from fields that a test sets beforehand and logs what they ask for. An
// unset answer is an empty optional, which the commands take as Cancel, and an empty movieAnswer
// is Cancel in the movie chooser.
class FakeImagesHost final : public ImagesHost {
public:
    std::optional<ImageRef> EditImageSettings(const std::optional<ImageRef>& image, const FileInUse& inUse) override
    {
        edited.append(image);
        // The question is kept so that a test can put it itself after the command has returned,
        // with other conditions than during the dialog.
        fileInUse = inUse;
        return answer;
    }
    void ShowImagePreview(const QImage& picture, const QString& title) override
    {
        previews.append(title);
        previewSizes.append(picture.size());
    }
    bool HasImageInfoFloater() const override { return floaterOpen; }
    void ShowImageInfo(const ImageRef* image, QPoint topLeft) override
    {
        infoNames.append(image != nullptr ? image->ImageName : QStringLiteral("<none>"));
        infoPlaces.append(topLeft);
    }
    QString ChooseQuickTimeMovie() override { return movieAnswer; }

    std::optional<ImageRef> answer;
    QList<std::optional<ImageRef>> edited;
    FileInUse fileInUse;
    QStringList previews;
    QList<QSize> previewSizes;
    // Showing the info does not set this. A test sets it by hand to tell the commands that the
    // floater is already open.
    bool floaterOpen = false;
    QStringList infoNames;
    QList<QPoint> infoPlaces;
    QString movieAnswer;
};

// The bases are built before the members, so core exists when the images initializer binds to its
// parts. The host is declared before images and therefore outlives it, which matters because
// SetHost takes its address.
class ImageCommandsTest : public ::testing::Test, public EditorCoreFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths of
        // a folder that was not made.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source/extras"));
        QDir(dir.path()).mkpath(QStringLiteral("images"));
        folders.hasCurrentBook = true;
        folders.sourceFolder = dir.filePath(QStringLiteral("source"));
        folders.imageFolder = dir.filePath(QStringLiteral("images"));
        // The lambda reads folders when it is called, so a folder changed later in a test is seen
        // by the next command.
        core.context.hooks.imageFolders = [this] { return folders; };
        images.SetHost(&host);
        // Notes the bare file name and really deletes the file from the temporary folder. A test
        // can thus check both the list and the disk, and the desktop's own Trash is not touched.
        images.moveToTrash = [this](const QString& path) {
            trashed.append(QFileInfo(path).fileName());
            QFile::remove(path);
        };
        // A fixed mouse position makes the floater's place predictable: the info test expects x
        // 120, which is 20 to the right of this point, at the same height.
        images.mousePos = [] { return QPoint(100, 50); };
        images.usedByOtherPages = [this](const QString& name) { return otherPages.contains(name); };
    }

    // Writes a real picture into the image folder. The format is named, so the content is PNG
    // whatever the name says. The assertion leaves just this helper when it fails: the test is
    // marked failed but goes on.
    void Picture(const QString& name, QSize size = QSize(12, 8))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("images/") + name), "PNG"));
    }
    // Only builds the value; nothing enters imageDict here. Id 0 suits a picture that is yet to be
    // inserted, since InsertImage gives the record its id.
    ImageRef Record(const QString& name, qint32 id = 0, bool movie = false)
    {
        ImageRef image;
        image.ImageName = name;
        image.id = id;
        image.isQTMovie = movie;
        return image;
    }
    // The page holds the record's tag, selected as the caret's entering it selects it.
    void PageWithTag(const ImageRef& image, const QString& before = QStringLiteral("Text "))
    {
        state.imageDict.SetValue(image.id, image);
        SetText(before + image.TextWinRef() + QStringLiteral(" after"));
        // Two characters past the start of the tag is inside its opener: with the default "Text "
        // the caret stands at 7 and the tag begins at 5. The tracking is then told of the change
        // by hand, and InImage confirms that it found the tag.
        area.Select(int(before.size()) + 2, 0);
        core.tracking.ef_SelChange();
        ASSERT_TRUE(state.InImage);
    }

    QTemporaryDir dir;
    BookFolderState folders;
    FakeImagesHost host;
    ImageCommands images { core.context, core.sections, core.tracking, core.history };
    QStringList trashed;
    QStringList otherPages;
};

} // namespace

TEST_F(ImageCommandsTest, InsertAtTheEndAddsAReturnAndLeavesTheCaretBeforeTheBoldTag)
{
    SetText(QStringLiteral("Hello "));
    area.Select(area.Length(), 0);
    // The dictionary is empty and the record has id 0, so the tag gets id 1. "Hello " has six
    // characters, which puts the opener at offset 6, where the caret must also be left.
    images.InsertImage(Record(QStringLiteral("a.png")));

    const QString tag = QStringLiteral("[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]");
    EXPECT_EQ(area.Text(), QStringLiteral("Hello ") + tag + u'\r');
    EXPECT_EQ(area.SelStart(), 6);
    EXPECT_EQ(area.SelLength(), 0);
    area.Select(6, int(tag.size()));
    EXPECT_TRUE(area.SelStyle().bold);
    // Checks the neighbours on both sides, the blank at 5 and the added return right after the
    // tag, because bold that spread past the tag would change the look of the page's own text.
    area.Select(5, 1);
    EXPECT_FALSE(area.SelStyle().bold);
    area.Select(6 + int(tag.size()), 1);
    EXPECT_FALSE(area.SelStyle().bold);
    ASSERT_TRUE(state.imageDict.HasKey(1));
    EXPECT_EQ(state.imageDict.Value(1).ImageName, QStringLiteral("a.png"));
    EXPECT_TRUE(state.pIsDirty);
    // The caret before the opener does not select the tag.
    EXPECT_FALSE(state.InImage);
}

// Right after a link run the typing style is the link's: a tag that took it would lengthen the
// run, whose record would then match no link text.
TEST_F(ImageCommandsTest, APictureOrMoviePutRightAfterALinkTakesNoneOfItsLook)
{
    // The two lambdas have different types; std::function lets one array hold both, so picture and
    // movie go through the same checks.
    const std::function<void()> inserts[] = {
        [this] { images.InsertImage(Record(QStringLiteral("a.png"))); },
        [this] {
            host.movieAnswer = QStringLiteral("QuickTime Movie: intro.mov");
            images.EmbedQuickTimeMovieTag();
        },
    };
    for (const auto& insert : inserts) {
        // "Setup" covers offsets 4 to 8, so the caret at 9 stands directly behind the run. The
        // link look is put on by hand, and the matching record is entered under the run's text.
        SetText(QStringLiteral("See Setup and more"));
        area.Select(4, 5);
        area.SetSelBold(true);
        area.SetSelUnderline(true);
        area.SetSelTextColor(LinkRuns::kLinkColor);
        state.PageLinks = LinkDict();
        state.PageLinks->SetValue(
            QStringLiteral("Setup"), LinkRef(QStringLiteral("7"), QStringLiteral("Setup"), 0, 0, QString(), false));
        // A new dictionary in each round keeps the first insert's record from affecting the id or
        // the state of the second.
        state.imageDict = ImageDict();
        area.Select(9, 0);
        insert();
        const int tag = Pos(QStringLiteral("[[IMAGELINK]]"));
        ASSERT_EQ(tag, 9) << area.Text().toStdString();
        area.Select(tag, 1);
        EXPECT_EQ(area.SelStyle().color, Color(0));
        EXPECT_FALSE(area.SelStyle().underline);
        // Parsing again is the real proof: had the tag joined the run, the detected text would be
        // longer than "Setup" and would end up in badLinks.
        core.links.ParseFieldForLinks(0);
        ASSERT_EQ(state.LinkDetectArr.size(), 1);
        EXPECT_EQ(state.LinkDetectArr.first().LinkText, QStringLiteral("Setup"));
        EXPECT_TRUE(state.badLinks.isEmpty()) << state.badLinks.join(u'|').toStdString();
    }
}

TEST_F(ImageCommandsTest, InsertInARawHTMLSectionWritesAnImgElement)
{
    SetText(QStringLiteral("<ZOVHTML><p></p></ZOVHTML>"));
    // SetText alone tells the sections nothing, so the text is parsed before the insert. Offset 12
    // lies between <p> and </p>: nine characters of <ZOVHTML> and three of <p>.
    core.sections.ParseFieldForZOVTags(true);
    // With 4 as the one id in use, the new record must get 5. Counting the records would give 2,
    // so this tells the highest id plus one from the count.
    state.imageDict.SetValue(4, Record(QStringLiteral("old.png"), 4));
    area.Select(12, 0);
    images.InsertImage(Record(QStringLiteral("b.png")));
    EXPECT_EQ(area.Text(), QStringLiteral("<ZOVHTML><p><img src= [IMAGEFOLDER]/b.png ></p></ZOVHTML>"));
    // These five characters are "<img ". An element in raw HTML stays plain, unlike a tag in
    // normal text, which is made bold.
    area.Select(12, 5);
    EXPECT_FALSE(area.SelStyle().bold);
    // The new record still took the next id.
    EXPECT_EQ(state.imageDict.Value(5).ImageName, QStringLiteral("b.png"));
}

TEST_F(ImageCommandsTest, EditingReplacesTheSelectedTagAndRefreshesAnOpenFloater)
{
    Picture(QStringLiteral("a.png"));
    PageWithTag(Record(QStringLiteral("a.png"), 3));
    // The answer keeps id 3 but changes name and title. The tag must show the new name, the title
    // must reach the record, and the id in the text must still lead to that record.
    ImageRef changed = Record(QStringLiteral("b.png"), 3);
    changed.Title = QStringLiteral("New");
    host.answer = changed;
    host.floaterOpen = true;
    images.HandleImageMenuSelections(QStringLiteral("Edit image attributes"));

    ASSERT_EQ(host.edited.size(), 1);
    ASSERT_TRUE(host.edited[0]);
    EXPECT_EQ(host.edited[0]->ImageName, QStringLiteral("a.png"));
    EXPECT_EQ(area.Text(), QStringLiteral("Text [[IMAGELINK]]src=b.png; id=\"3\"[[/IMAGELINK]] after"));
    EXPECT_EQ(state.imageDict.Value(3).Title, QStringLiteral("New"));
    EXPECT_EQ(host.infoNames, QStringList { QStringLiteral("b.png") });
    // The point (0, 0) goes with a refresh of an open floater; a floater that is being opened gets
    // a place beside the mouse instead.
    EXPECT_EQ(host.infoPlaces.value(0), QPoint(0, 0));

    // The dialog's question about the replaced file: in use only when another tag names it.
    ASSERT_TRUE(host.fileInUse);
    // By now the page's own tag names b.png, so the answer depends on the other pages. The hook
    // reads otherPages on each call, which is why adding the name turns the same question's answer
    // round.
    EXPECT_FALSE(host.fileInUse(QStringLiteral("a.png")));
    otherPages.append(QStringLiteral("a.png"));
    EXPECT_TRUE(host.fileInUse(QStringLiteral("a.png")));
}

TEST_F(ImageCommandsTest, CancelChangesNothing)
{
    PageWithTag(Record(QStringLiteral("a.png"), 3));
    const QString before = area.Text();
    // The host's answer is still unset, so the dialog counts as cancelled. The text must stay as
    // it was and the page must not be marked as changed.
    images._EditInsertimage_Action();
    EXPECT_EQ(area.Text(), before);
    EXPECT_FALSE(state.pIsDirty);
}

TEST_F(ImageCommandsTest, DeletingOffersTheTrashOnlyForAFileNothingElseNames)
{
    // The answer is what the user would say, asked is whether the question may come up, and
    // trashed is whether the file goes. In the last two cases a Yes is ready but must not be used.
    struct Case {
        const char* what;
        QString extraText;
        QStringList otherPages;
        bool answer;
        bool asked;
        bool trashed;
    };
    // The second tag carries id 9, for which there is no record, so it is the tag in the text that
    // keeps the file from being offered.
    const Case cases[] = {
        { "unused, Yes", QString(), {}, true, true, true },
        { "unused, No", QString(), {}, false, true, false },
        { "second tag on the page", QStringLiteral(" [[IMAGELINK]]src=a.png; id=\"9\"[[/IMAGELINK]]"), {}, true, false,
            false },
        { "another page", QString(), { QStringLiteral("a.png") }, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, because the first case really deletes it and the next needs a
        // file that can be offered.
        Picture(QStringLiteral("a.png"));
        trashed.clear();
        prompts.questions.clear();
        prompts.queuedConfirms = { c.answer };
        otherPages = c.otherPages;
        // The extra tag goes in front of the tag with id 3, so the caret still lands in the latter
        // and that is the one deleted.
        PageWithTag(Record(QStringLiteral("a.png"), 3), QStringLiteral("Text") + c.extraText + u' ');
        images.HandleImageMenuSelections(QStringLiteral("Delete image"));
        EXPECT_EQ(prompts.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Move to trash?"));
            EXPECT_EQ(prompts.explanations.value(0),
                QStringLiteral("Would you like Quillory to move the image file to the Trash?"));
        }
        EXPECT_EQ(trashed.size(), c.trashed ? 1 : 0);
        // The tag goes whatever the answer; the record stays.
        EXPECT_FALSE(area.Text().contains(QStringLiteral("id=\"3\"")));
        EXPECT_TRUE(state.imageDict.HasKey(3));
        // A Yes that was not asked for would otherwise stay queued and answer a question of a
        // later round.
        prompts.queuedConfirms.clear();
    }
}

TEST_F(ImageCommandsTest, DeletingAMovieAsksAboutTheQuickTimeFileAndNoStillRemovesTheTag)
{
    // Movies are looked for in the extras folder of the source, not in the image folder. An empty
    // file is enough to bring the question up.
    QFile movie(dir.filePath(QStringLiteral("source/extras/m.mov")));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.close();
    PageWithTag(Record(QStringLiteral("m.mov"), 2, true));
    prompts.confirmAnswer = false;
    images.HandleImageMenuSelections(QStringLiteral("Delete Movie"));
    EXPECT_EQ(prompts.explanations.value(0),
        QStringLiteral("Would you like Quillory to move the QuickTime file to the Trash?"));
    EXPECT_TRUE(trashed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(movie.fileName()));
    // The two blanks are the one before the tag and the one after it: deleting takes the tag alone
    // and does not join them.
    EXPECT_EQ(area.Text(), QStringLiteral("Text  after"));
}

TEST_F(ImageCommandsTest, NamesLeavingTheBookOrAbsentFilesAreNeverTrashed)
{
    // From the image folder, "../secret.png" leads to exactly this file. It exists, so the missing
    // question comes from the name leaving the folder and not from an absent file.
    QFile outside(dir.filePath(QStringLiteral("secret.png")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    for (const QString& name : { QStringLiteral("../secret.png"), QStringLiteral("gone.png"), QString() })
        images.DeleteImage(name, false);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(trashed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside.fileName()));
}

TEST_F(ImageCommandsTest, EmbeddingAMovie)
{
    SetText(QStringLiteral("Watch: "));
    area.Select(7, 0);
    // The chooser's answer has a prefix that must not reach the tag: "QuickTime Movie: intro.mov"
    // becomes src=intro.mov. No such file is made here, so embedding does not depend on it.
    host.movieAnswer = QStringLiteral("QuickTime Movie: intro.mov");
    images.EmbedQuickTimeMovieTag();
    EXPECT_EQ(area.Text(), QStringLiteral("Watch: [[IMAGELINK]]src=intro.mov; id=\"1\"[[/IMAGELINK]]"));
    ASSERT_TRUE(state.imageDict.HasKey(1));
    EXPECT_TRUE(state.imageDict.Value(1).isQTMovie);

    // A name that would break the tag, or leave the extras folder, is refused and nothing changes.
    for (const QString& bad : { QStringLiteral("a=b.mov"), QStringLiteral("a;b.mov"), QStringLiteral("../x.mov") }) {
        host.movieAnswer = QStringLiteral("QuickTime Movie: ") + bad;
        const QString before = area.Text();
        images.EmbedQuickTimeMovieTag();
        EXPECT_EQ(area.Text(), before) << bad.toStdString();
    }
    // One alert for each refused name, and still one record: a refusal must come before an id is
    // taken or the dictionary is changed.
    EXPECT_EQ(prompts.alerts.size(), 3);
    EXPECT_EQ(state.imageDict.Count(), 1);

    // Cancel inserts nothing.
    host.movieAnswer.clear();
    images.EmbedQuickTimeMovieTag();
    EXPECT_EQ(state.imageDict.Count(), 1);
}

TEST_F(ImageCommandsTest, ViewImageShowsReadablePicturesOnly)
{
    // The size differs from the helper's default of 12 by 8, so finding 30 by 20 at the host shows
    // that the picture itself was read.
    Picture(QStringLiteral("a.png"), QSize(30, 20));
    QFile broken(dir.filePath(QStringLiteral("images/broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    images.ShowImagePreview(QStringLiteral("a.png"));
    EXPECT_EQ(host.previews, QStringList { QStringLiteral("a.png") });
    EXPECT_EQ(host.previewSizes.value(0), QSize(30, 20));
    for (const QString& name : { QStringLiteral("broken.png"), QStringLiteral("gone.png"), QStringLiteral("../a.png") })
        images.ShowImagePreview(name);
    EXPECT_EQ(host.previews.size(), 1);
    // A damaged file, a missing file and a path out of the folder get the same message, and none
    // of them reaches the host.
    EXPECT_EQ(prompts.alerts, QStringList(3, QStringLiteral("There was a problem showing the selected image.")));

    // A tag whose file is gone offers no preview at all.
    PageWithTag(Record(QStringLiteral("gone.png"), 1));
    images.HandleImageMenuSelections(QStringLiteral("View image"));
    EXPECT_EQ(prompts.alerts.size(), 3);
}

TEST_F(ImageCommandsTest, ImageInfoOpensBesideTheMouseOrKeepsItsPlace)
{
    PageWithTag(Record(QStringLiteral("a.png"), 1));
    Picture(QStringLiteral("a.png"));
    images.HandleImageMenuSelections(QStringLiteral("Image Info"));
    // The fake does not open its floater by itself. With the flag set, the second call must pass
    // (0, 0) in place of (120, 50), so that a floater the user has moved stays where it is.
    host.floaterOpen = true;
    images.HandleImageMenuSelections(QStringLiteral("Image Info"));
    EXPECT_EQ(host.infoPlaces, (QList<QPoint> { QPoint(120, 50), QPoint(0, 0) }));
}

TEST_F(ImageCommandsTest, TheCheckMarksMissingTagsRedOverTheirOwnLooksAndPutsTheSelectionBack)
{
    Picture(QStringLiteral("here.png"));
    state.imageDict.SetValue(1, Record(QStringLiteral("here.png"), 1));
    state.imageDict.SetValue(2, Record(QStringLiteral("gone.png"), 2));
    const QString here = Record(QStringLiteral("here.png"), 1).TextWinRef();
    const QString gone = Record(QStringLiteral("gone.png"), 2).TextWinRef();
    const QString orphan = Record(QStringLiteral("here.png"), 7).TextWinRef();
    // Four tags, two of them missing: the first has record and file, the second has a record but
    // no file, the third names an existing file but has no record 7, and the last is never closed
    // and gets no mark.
    SetText(here + u' ' + gone + u' ' + orphan + QStringLiteral(" [[IMAGELINK]]open"));
    const Color own(0x336699);
    area.Select(0, area.Length());
    area.SetSelTextColor(own);
    area.Select(3, 4);
    images.CheckTextForImages();
    EXPECT_EQ(area.SelStart(), 3);
    EXPECT_EQ(area.SelLength(), 4);
    const QList<EditorTextArea::Mark> marks = area.Marks();
    ASSERT_EQ(marks.size(), 2);
    // The 1 here and the 2 below are the blanks between the tags. Each mark must cover its tag
    // exactly, opener and closer included.
    EXPECT_EQ(marks.at(0).start, int(here.size()) + 1);
    EXPECT_EQ(marks.at(0).length, int(gone.size()));
    EXPECT_EQ(marks.at(1).start, int(here.size() + gone.size()) + 2);
    EXPECT_EQ(marks.at(1).length, int(orphan.size()));
    for (const EditorTextArea::Mark& mark : marks)
        EXPECT_EQ(mark.color, Globals::MissingColor);
    // Marks lie over the text and are no part of its style. The colour set before the check is
    // still in every run, and the page does not count as changed.
    for (const EditorTextArea::StyleRun& run : area.StyleRuns())
        EXPECT_EQ(run.style.color, own) << "at " << run.start;
    EXPECT_FALSE(state.pIsDirty);

    // With the picture back, a check draws no mark.
    Picture(QStringLiteral("gone.png"));
    // The third tag lacked a record, the second a file. Once both are supplied, the new check must
    // also take the old marks away.
    state.imageDict.SetValue(7, Record(QStringLiteral("here.png"), 7));
    images.CheckTextForImages();
    EXPECT_TRUE(area.Marks().isEmpty());
}

TEST_F(ImageCommandsTest, TheMenuItemEditsImagesAndIsOffOnMovies)
{
    SetText(QStringLiteral("x"));
    EXPECT_EQ(images.InsertImageItem().text, QStringLiteral("Insert Image"));
    EXPECT_TRUE(images.InsertImageItem().enabled);
    PageWithTag(Record(QStringLiteral("a.png"), 1));
    EXPECT_EQ(images.InsertImageItem().text, QStringLiteral("Edit Image Attributes"));
    // An image tag turns the item from insert to edit, while a movie tag turns it off. The
    // upper-case extension goes with a record whose movie flag is set.
    PageWithTag(Record(QStringLiteral("m.MOV"), 2, true));
    EXPECT_FALSE(images.InsertImageItem().enabled);
}
