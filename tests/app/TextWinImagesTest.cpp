// Images in a page editor of the application's test book: an inserted image is saved with its
// record and found again when the page reopens, a tag whose picture went is marked red, and
// deleting the tag sends its file to the Trash only with the writer's consent.

#include "TestPrompts.h"
#include "TextWinFixture.h"
#include "app/AppImages.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "ui/ImagesHost.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/images/ImagewinSettings.h"

#include <QImage>
#include <QTextDocument>

namespace {

class ScriptedImages final : public ImagesHost {
public:
    std::optional<ImageRef> EditImageSettings(
        const std::optional<ImageRef>& /*image*/, const FileInUse& /*inUse*/) override
    {
        return answer;
    }
    void ShowImagePreview(const QImage& /*picture*/, const QString& title) override { previews.append(title); }
    bool HasImageInfoFloater() const override { return false; }
    void ShowImageInfo(const ImageRef* /*image*/, QPoint /*topLeft*/) override { }
    QString ChooseQuickTimeMovie() override { return {}; }

    std::optional<ImageRef> answer;
    QStringList previews;
};

class TextWinImagesTest : public TextWinFixture {
protected:
    std::unique_ptr<TextWin> Open(qint32 id)
    {
        TextWinHosts services = ServicesWith(prompts);
        services.images = &images;
        auto editor = std::make_unique<TextWin>(Main().GetRefFromID(id), Main().CurrentBook(), services);
        EXPECT_TRUE(editor->init());
        return editor;
    }
    QString Picture(const QString& name) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/images/") + name);
    }
    // Selects the page's first image tag as a click into it does.
    static void SelectTag(TextWin* editor)
    {
        EditorTextArea& area = editor->Core().context.area;
        area.Select(int(area.Text().indexOf(QStringLiteral("[[IMAGELINK]]"))) + 3, 0);
        editor->Core().tracking.ef_SelChange();
    }

    TestPrompts prompts;
    ScriptedImages images;
};

// A tag whose picture is missing and a raw-HTML link to a page the book lacks are marked red over
// the writer's own looks: an edit and a save store those looks, and the marks are still drawn.
TEST_F(TextWinImagesTest, MissingImageAndPageMarksAreDrawnButNeverSaved)
{
    const QString tag = QStringLiteral("[[IMAGELINK]]src=gone.png; id=\"9\"[[/IMAGELINK]]");
    const QString text
        = QStringLiteral("See ") + tag + QStringLiteral(" and <ZOVHTML><a href=\"[40]\">x</a></ZOVHTML>");
    const int tagAt = 4;
    const int idAt = int(text.indexOf(QStringLiteral("40]")));
    const Color green(0x008000);
    {
        auto editor = Open(100006);
        EditorTextArea& area = editor->Core().context.area;
        area.Select(0, area.Length());
        area.SetSelText(text);
        area.Select(0, area.Length());
        area.SetSelTextColor(green);
        editor->IsDirty(true);
        ASSERT_TRUE(editor->SaveFile());
        editor->close();
    }
    const auto storedColour = [this](int position) {
        QTextDocument document;
        DocumentTextArea stored(&document);
        stored.SetRTFData(PageFiles::PageRTFForFolderRef(Main().Context(), Main().GetRefFromID(100006).get()));
        stored.Select(position, 1);
        return stored.SelStyle().color;
    };
    ASSERT_EQ(storedColour(tagAt), green);

    auto editor = Open(100006);
    EditorTextArea& area = editor->Core().context.area;
    ASSERT_EQ(area.Text(), text);
    EXPECT_TRUE(editor->Core().state.badLinks.contains(QStringLiteral("Missing page: 40")));
    const QList<EditorTextArea::Mark> expected { { tagAt, int(tag.size()), Globals::MissingColor, false },
        { idAt, 2, Globals::MissingColor, false } };
    area.Select(area.Length(), 0);
    area.SetSelText(QStringLiteral("!"));
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    for (const int position : { tagAt, tagAt + int(tag.size()) - 1, idAt, idAt + 1 }) {
        SCOPED_TRACE(position);
        EXPECT_EQ(storedColour(position), green);
        area.Select(position, 1);
        EXPECT_EQ(area.SelStyle().color, green);
    }
    const QList<EditorTextArea::Mark> marks = area.Marks();
    ASSERT_EQ(marks.size(), expected.size());
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks.at(i).start, expected.at(i).start);
        EXPECT_EQ(marks.at(i).length, expected.at(i).length);
        EXPECT_EQ(marks.at(i).color, expected.at(i).color);
    }
    editor->close();
}

// The open panel's filter names the kinds of file it shows, whatever its prompt says.
TEST(AppImagesTest, TheFilterIsLabelledWithTheKindsOfFile)
{
    EXPECT_EQ(AppImages::FileFilter(ImagewinSettings::kImageExtensions),
        QStringLiteral("JPEG, PNG, GIF images (*.jpg *.jpeg *.png *.gif)"));
    EXPECT_EQ(AppImages::FileFilter({ QStringLiteral("png") }), QStringLiteral("PNG images (*.png)"));
}

} // namespace

TEST_F(TextWinImagesTest, AnInsertedImageIsSavedCheckedAndDeleted)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    ASSERT_TRUE(picture.save(Picture(QStringLiteral("a.png")), "PNG"));
    ImageRef answer;
    answer.ImageName = QStringLiteral("a.png");
    answer.Title = QStringLiteral("Red");
    images.answer = answer;
    {
        auto editor = Open(100006);
        editor->Core().context.area.SetSelText(QStringLiteral("See "));
        ASSERT_TRUE(editor->Images()._EditInsertimage_Action());
        EXPECT_TRUE(editor->IsDirty());
        EXPECT_TRUE(editor->Core().context.area.Text().startsWith(
            QStringLiteral("See [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]")));
        ASSERT_TRUE(editor->SaveFile());
        editor->close();
    }
    const auto doc = PageFiles::GetXMLDocForFolderRef(Main().Context(), Main().GetRefFromID(100006).get());
    ASSERT_TRUE(doc);
    const auto stored = PageDocument::LoadImages(doc->first_child());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Value(1).Title, QStringLiteral("Red"));

    // Reopened with the picture gone: the tag is red, the record still there.
    ASSERT_TRUE(QFile::rename(Picture(QStringLiteral("a.png")), Picture(QStringLiteral("away.png"))));
    {
        auto editor = Open(100006);
        EditorTextArea& area = editor->Core().context.area;
        ASSERT_EQ(area.Marks().size(), 1);
        EXPECT_EQ(area.Marks().first().start, 4);
        EXPECT_EQ(area.Marks().first().color, Globals::MissingColor);
        EXPECT_TRUE(editor->Core().state.imageDict.HasKey(1));
        EXPECT_FALSE(editor->IsDirty());
        editor->IsDirty(false);
        editor->close();
    }

    // With the picture back, Delete image asks, and Yes sends it to the Trash.
    ASSERT_TRUE(QFile::rename(Picture(QStringLiteral("away.png")), Picture(QStringLiteral("a.png"))));
    auto editor = Open(100006);
    SelectTag(editor.get());
    ASSERT_TRUE(editor->Core().state.InImage);
    prompts.confirmAnswer = true;
    editor->Images().HandleImageMenuSelections(QStringLiteral("Delete image"));
    EXPECT_EQ(prompts.questions, QStringList { QStringLiteral("Move to trash?") });
    EXPECT_FALSE(QFileInfo::exists(Picture(QStringLiteral("a.png"))));
    EXPECT_FALSE(editor->Core().context.area.Text().contains(QStringLiteral("IMAGELINK")));
    editor->IsDirty(false);
    editor->close();
}

TEST_F(TextWinImagesTest, ADoubleClickOnAnImageOpensItsSettings)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Picture(QStringLiteral("b.png")), "PNG"));
    ImageRef image;
    image.ImageName = QStringLiteral("b.png");
    images.answer = image;
    auto editor = Open(100006);
    ASSERT_TRUE(editor->Images()._EditInsertimage_Action());
    SelectTag(editor.get());
    ImageRef changed = image;
    changed.id = 1;
    changed.Caption = QStringLiteral("Blue");
    images.answer = changed;
    editor->Core().DoubleClick();
    EXPECT_EQ(editor->Core().state.imageDict.Value(1).Caption, QStringLiteral("Blue"));
    EXPECT_EQ(editor->Core().context.area.Text().count(QStringLiteral("[[IMAGELINK]]")), 1);
    editor->IsDirty(false);
    editor->close();
}
