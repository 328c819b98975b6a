// The image windows offscreen over a book folder made by the test: the image information dialog
// (choosing copies the picture under a cleaned name, asks before replacing, keeps the dialog open
// when the picture vanished), the resize window (scaled sizes, JPEG and PNG saves, failed
// writes), the preview window and the image information floater.

#include "../../ui/DialogTestSupport.h"
#include "../../ui/FieldTestSupport.h"
#include "QuietAppHost.h"
#include "TestPrompts.h"
#include "model/LibraryStore.h"
#include "ui/LibrariesHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/controls/StyleBevelBtn.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"
#include "windows/images/ImageFileSelection.h"
#include "windows/images/ImageInfoFloater.h"
#include "windows/images/ImagePreviewWin.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/images/PicSizerWin.h"
#include "windows/images/PictureCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using DialogTestSupport::SavePicture;

// Writes a plain picture as PNG whatever the file's extension says. The fill is needed because a
// new QImage holds undefined pixels. A failed save ends just this helper, and the test goes on.
void WritePicture(const QString& path, QSize size, Qt::GlobalColor colour = Qt::darkCyan)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, "PNG"));
}

// The menu bar of the preview keeps its state here; help opens nothing.
class ImagesAppHost final : public QuietAppHost {
public:
    MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
    // One state serves whichever menu bar asks for it, built from the application's menu
    // description.
    MenuState state { MenuDescription::AppMenu() };
};

class ImageWindowsTest : public ::testing::Test {
protected:
    // The source folder and the desktop are made, but the images folder is not. Tests that need it
    // create it with QDir().mkpath(Images()), and the others can check whether the dialog makes
    // it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir root(dir.path());
        root.mkpath(QStringLiteral("book/source"));
        root.mkpath(QStringLiteral("desktop"));
        folders.hasCurrentBook = true;
        folders.sourceFolder = dir.filePath(QStringLiteral("book/source"));
        folders.imageFolder = dir.filePath(QStringLiteral("book/images"));
    }

    // Without a name this gives the folder itself, with no slash at the end, so it can be compared
    // with a folder path the dialog reports.
    QString Images(const QString& name = QString()) const
    {
        return dir.filePath(QStringLiteral("book/images") + (name.isEmpty() ? QString() : u'/' + name));
    }
    QString Desktop(const QString& name) const { return dir.filePath(QStringLiteral("desktop/") + name); }

    // Builds what the dialog needs from the fixture's members. The folders are copied at this
    // moment, so a test must change them before the call. The master folder goes as a pointer, and
    // the functions read the fixture when they run, so those can be changed later.
    ImageDialogHosts Hosts()
    {
        ImageDialogHosts hosts;
        hosts.prompts = &prompts;
        hosts.libraries = &app;
        hosts.help = &app;
        hosts.folders = folders;
        hosts.masterFolder = &masterFolder;
        // Plays the file panel: it notes prompt, start folder and extensions as one string split
        // by bars and answers with "chosen". An empty answer is a cancelled panel.
        hosts.chooseFile = [this](const QString& prompt, const QString& start, const QStringList& extensions) {
            panels.append(prompt + u'|' + start + u'|' + extensions.join(u','));
            return chosen;
        };
        hosts.fileInUse = [this](const QString& name) { return inUse.contains(name); };
        // Really removes the file, so that tests can look at the disk afterwards, and notes its
        // bare name. The result tells the caller whether the file went.
        hosts.moveToTrash = [this](const QString& path) {
            trashed.append(QFileInfo(path).fileName());
            return QFile::remove(path);
        };
        return hosts;
    }

    QTemporaryDir dir;
    BookFolderState folders;
    TestPrompts prompts;
    ImagesAppHost app;
    QString masterFolder;
    // Empty until a test sets it, so by default the panel is cancelled.
    QString chosen;
    QStringList panels;
    QStringList inUse;
    QStringList trashed;
};

} // namespace

TEST_F(ImageWindowsTest, ANewImageStartsEmptyAndCancelReturnsNone)
{
    ImagewinSettings dialog(Hosts());
    // No record means a new image. OK, Resize and the alignment stay disabled, as there is no
    // picture to act on yet.
    dialog.Prepare(std::nullopt);
    EXPECT_EQ(dialog.size(), QSize(424, 524));
    // The dialog is not shown here, so isVisible would be false for every control. isVisibleTo
    // asks whether the box would appear once the dialog does.
    EXPECT_FALSE(dialog.LanguageFolderChk()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    EXPECT_FALSE(dialog.ResizeBtn()->isEnabled());
    EXPECT_FALSE(dialog.AlignPop()->isEnabled());
    EXPECT_FALSE(dialog.AlignLbl()->isEnabled());
    EXPECT_EQ(dialog.AlignPop()->currentText(), QStringLiteral("default"));
    EXPECT_EQ(dialog.AlignPop()->count(), 11);
    EXPECT_TRUE(dialog.pathtxt()->file().isEmpty());
    dialog.btns()->CancelBtn()->click();
    // The result is optional: it is empty after Cancel and holds the record after a successful OK.
    EXPECT_FALSE(dialog.result());
}

// The title, alt and caption fields offer the application's placeholders on a contextual click,
// as every placeholder-aware field does.
TEST_F(ImageWindowsTest, TheTextFieldsOfferTheLibrarysPlaceholders)
{
    // Gives the fields a library with placeholders. The store is filled through the shared pointer
    // before the dialog exists, so the menus find the entries when they open.
    class Libraries final : public LibrariesHost {
    public:
        std::shared_ptr<const LibraryStore> Library() const override { return store; }
        std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    } libraries;
    FieldTestSupport::FillGlossary(libraries.store->GlossaryDict, libraries.store->PlaceholderDict);
    ImageDialogHosts hosts = Hosts();
    hosts.libraries = &libraries;
    ImagewinSettings dialog(std::move(hosts));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    FieldTestSupport::PlaceholderMenuPicker picker;
    // Answers the menu with the position of "Name" among the offered items, as if the writer had
    // clicked it.
    picker.choose = [](const QStringList& items) { return std::optional<int>(int(items.indexOf(u"Name"))); };
    for (QWidget* field : { static_cast<QWidget*>(dialog.ef(1)), static_cast<QWidget*>(dialog.ef(0)) }) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Cleared before each field, or the items of the first menu would let the second field
        // pass without showing one.
        picker.shownItems.clear();
        QTest::mouseClick(field, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_TRUE(picker.shownItems.contains(QStringLiteral("Name")));
        // The field was empty, so after the choice its whole text is the inserted tag.
        EXPECT_EQ(static_cast<QLineEdit*>(field)->text(), FieldTestSupport::kTag);
    }
    // The caption area takes the contextual click on its viewport.
    picker.shownItems.clear();
    QWidget* viewport = dialog.CaptionFld()->viewport();
    // The event is built by hand and sent to the viewport, with the same point given once in the
    // viewport's coordinates and once on the screen.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &menu);
    EXPECT_TRUE(picker.shownItems.contains(QStringLiteral("Name")));
    EXPECT_EQ(dialog.CaptionFld()->toPlainText(), FieldTestSupport::kTag);
}

// Return on the focused "Choose" button opens the panel, as a click does, and leaves the dialog
// open, active, with the focus on the field after Choose; elsewhere Return is OK's.
TEST_F(ImageWindowsTest, ReturnOnTheFocusedChooseButtonPressesIt)
{
    // init runs its own event loop and returns when the dialog ends. The steps are therefore
    // queued beforehand with a timer of 0 and run inside that loop.
    ImagewinSettings dialog(Hosts());
    bool stillOpen = false;
    QWidget* afterChooser = nullptr;
    QWidget* activeAfterChooser = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        QTRY_VERIFY(dialog.isVisible());
        dialog.ChooseBtn()->setFocus();
        QTRY_VERIFY(dialog.ChooseBtn()->hasFocus());
        QTest::keyClick(dialog.ChooseBtn(), Qt::Key_Return);
        // Noted before Cancel is clicked, since afterwards the dialog is closed and the focus has
        // moved. The checks follow once init has returned.
        stillOpen = dialog.isVisible();
        afterChooser = QApplication::focusWidget();
        activeAfterChooser = QApplication::activeWindow();
        dialog.btns()->CancelBtn()->click();
    });
    EXPECT_FALSE(dialog.init(std::nullopt));
    // Exactly one panel shows that Return pressed the button once and was not also taken by OK.
    ASSERT_EQ(panels.size(), 1);
    EXPECT_TRUE(panels.first().startsWith(QStringLiteral("Select image|")));
    EXPECT_TRUE(stillOpen);
    // The panel gone, the dialog is active again with the keys on the field after Choose.
    EXPECT_EQ(activeAfterChooser, &dialog);
    EXPECT_EQ(afterChooser, dialog.WidthFld());
}

TEST_F(ImageWindowsTest, ChoosingCopiesUnderTheCleanedNameAndOKBuildsTheRecord)
{
    WritePicture(Desktop(QStringLiteral("My Pic 1.png")), QSize(64, 40));
    chosen = Desktop(QStringLiteral("My Pic 1.png"));
    ImagewinSettings dialog(Hosts());
    // The record has an id and an alignment but no picture yet. "Middle" is matched to the menu's
    // "middle" regardless of case, and the record that comes back has the menu's spelling.
    ImageRef edited;
    edited.id = 6;
    edited.InlineAlign = QStringLiteral("Middle");
    edited.Inline = true;
    dialog.Prepare(edited);
    EXPECT_EQ(dialog.AlignPop()->currentText(), QStringLiteral("middle"));
    EXPECT_TRUE(dialog.AlignPop()->isEnabled());
    dialog.show();
    QTest::mouseClick(dialog.ChooseBtn(), Qt::LeftButton);

    // The start folder between the bars is empty: there is no earlier picture and no master folder
    // so far. After the choice the master folder is the desktop, where the picture came from.
    EXPECT_EQ(panels.value(0), QStringLiteral("Select image||jpg,jpeg,png,gif"));
    EXPECT_EQ(masterFolder, dir.filePath(QStringLiteral("desktop")));
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("Quillory changed the file name to My_Pic_1.png") });
    // The chosen file keeps its name; the copy in the images folder, made there, has the clean one.
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_TRUE(QFileInfo::exists(Images(QStringLiteral("My_Pic_1.png"))));
    // Two paths are kept apart: imageFile is the copy in the book that the record will name, while
    // the path field shows the file the writer picked.
    EXPECT_EQ(dialog.imageFile(), Images(QStringLiteral("My_Pic_1.png")));
    EXPECT_EQ(dialog.pathtxt()->file(), chosen);
    EXPECT_EQ(dialog.WidthFld()->text(), QStringLiteral("64"));
    EXPECT_EQ(dialog.HeightFld()->text(), QStringLiteral("40"));
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());

    dialog.ef(1)->setText(QStringLiteral("  A title  "));
    // A click, not setChecked, so that the title is copied as it would be for a writer. The alt
    // field turns read-only as long as it follows the title.
    dialog.AltIsTitleCheck()->click();
    EXPECT_TRUE(dialog.ef(0)->isReadOnly());
    dialog.CaptionFld()->setPlainText(QStringLiteral(" Caption "));
    // An emptied number field becomes 0 in the record, while the width keeps the 64 read from the
    // picture.
    dialog.HeightFld()->clear();
    SavePicture(&dialog, QStringLiteral("ImagewinSettings"));
    // Return in the caption field is OK.
    dialog.CaptionFld()->setFocus();
    QTest::keyClick(dialog.CaptionFld(), Qt::Key_Return);

    // The record takes the trimmed texts, and the alt text is the trimmed title. The id 6 comes
    // through from the record that was edited.
    ASSERT_TRUE(dialog.result());
    const ImageRef& image = *dialog.result();
    EXPECT_EQ(image.ImageName, QStringLiteral("My_Pic_1.png"));
    EXPECT_EQ(image.id, 6);
    EXPECT_EQ(image.Title, QStringLiteral("A title"));
    EXPECT_EQ(image.Alt, QStringLiteral("A title"));
    EXPECT_TRUE(image.AltIsTitle);
    EXPECT_EQ(image.Caption, QStringLiteral("Caption"));
    EXPECT_EQ(image.Width, 64);
    EXPECT_EQ(image.Height, 0);
    EXPECT_EQ(image.InlineAlign, QStringLiteral("middle"));
    EXPECT_TRUE(image.CSSStyle.isEmpty());
    EXPECT_FALSE(image.isQTMovie);
    EXPECT_FALSE(image.inLanguageImageFolder);
}

TEST_F(ImageWindowsTest, ATakenNameIsReplacedOnlyWithConsent)
{
    QDir().mkpath(Images());
    // The two files share a name but not a size, so the size read back tells which one lies in the
    // folder: 10 by 10 is the old one and 20 by 30 the new one.
    WritePicture(Images(QStringLiteral("b.png")), QSize(10, 10));
    WritePicture(Desktop(QStringLiteral("b.png")), QSize(20, 30));

    // No: nothing copied, the folder's own file is used, with its size.
    prompts.queuedConfirms = { false };
    ImagewinSettings keep(Hosts());
    keep.Prepare(std::nullopt);
    // Called directly, this does what follows the panel, so the fake panel plays no part in the
    // test.
    keep.HandleImageFileSelection(Desktop(QStringLiteral("b.png")));
    EXPECT_EQ(prompts.questions, QStringList { QStringLiteral("Replace file?") });
    EXPECT_EQ(QImageReader(Images(QStringLiteral("b.png"))).size(), QSize(10, 10));
    EXPECT_EQ(keep.imageFile(), Images(QStringLiteral("b.png")));
    // The desktop file was not taken over, so the path field does not name it, though the image in
    // use now is the folder's b.png.
    EXPECT_TRUE(keep.pathtxt()->file().isEmpty());
    EXPECT_EQ(keep.WidthFld()->text(), QStringLiteral("10"));

    // Yes: the old one goes to the Trash once the new one is there.
    prompts.queuedConfirms = { true };
    ImagewinSettings replace(Hosts());
    replace.Prepare(std::nullopt);
    replace.HandleImageFileSelection(Desktop(QStringLiteral("b.png")));
    // The old file goes once, and the new one then has its name. No "b.png.new" may remain, the
    // name under which the new copy would wait for the swap.
    EXPECT_EQ(trashed, QStringList { QStringLiteral("b.png") });
    EXPECT_EQ(QImageReader(Images(QStringLiteral("b.png"))).size(), QSize(20, 30));
    EXPECT_FALSE(QFileInfo::exists(Images(QStringLiteral("b.png.new"))));

    // A file chosen where it already lies is used as it is.
    prompts.questions.clear();
    // Source and target are the same file here. Asking to replace it, or removing the old one,
    // would lose the picture, so no question may come.
    ImagewinSettings inPlace(Hosts());
    inPlace.Prepare(std::nullopt);
    inPlace.HandleImageFileSelection(Images(QStringLiteral("b.png")));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(inPlace.imageFile(), Images(QStringLiteral("b.png")));
}

TEST_F(ImageWindowsTest, TheReplacedFileIsOfferedToTheTrashOnlyWhenUnused)
{
    QDir().mkpath(Images());
    WritePicture(Images(QStringLiteral("a.png")), QSize(5, 5));
    WritePicture(Desktop(QStringLiteral("c.png")), QSize(5, 5));
    WritePicture(Desktop(QStringLiteral("d.png")), QSize(5, 5));
    ImageRef old;
    old.ImageName = QStringLiteral("a.png");
    old.id = 2;

    // While another place still uses a.png, choosing a new picture must leave the old file alone
    // without asking.
    inUse = { QStringLiteral("a.png") };
    ImagewinSettings used(Hosts());
    used.Prepare(old);
    EXPECT_EQ(used.pathtxt()->file(), Images(QStringLiteral("a.png")));
    EXPECT_TRUE(used.btns()->OKBtn()->isEnabled());
    used.HandleImageFileSelection(Desktop(QStringLiteral("c.png")));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Images(QStringLiteral("a.png"))));

    // Now nothing uses a.png, which still lies in the folder because the first dialog kept it. The
    // same choice leads to a question, and Yes sends the file to the Trash.
    inUse.clear();
    prompts.queuedConfirms = { true };
    ImagewinSettings unused(Hosts());
    unused.Prepare(old);
    unused.HandleImageFileSelection(Desktop(QStringLiteral("d.png")));
    // The list was not cleared since the first dialog, so a single entry also confirms that the
    // first one asked nothing.
    EXPECT_EQ(prompts.questions, QStringList { QStringLiteral("Delete file?") });
    EXPECT_EQ(trashed, QStringList { QStringLiteral("a.png") });
}

TEST_F(ImageWindowsTest, OKOnAVanishedPictureKeepsTheDialogOpen)
{
    WritePicture(Desktop(QStringLiteral("v.png")), QSize(5, 5));
    ImagewinSettings dialog(Hosts());
    dialog.Prepare(std::nullopt);
    dialog.show();
    dialog.HandleImageFileSelection(Desktop(QStringLiteral("v.png")));
    // Removes the copy in the images folder, not the original on the desktop. OK has to look at
    // the disk again, as the picture was there when it was chosen.
    ASSERT_TRUE(QFile::remove(Images(QStringLiteral("v.png"))));
    dialog.btns()->OKBtn()->click();
    // No record is given out, and the dialog stays so that the writer can choose another picture
    // without losing the other fields.
    EXPECT_FALSE(dialog.result());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.alerts.last().contains(QStringLiteral("can no longer be found")));
}

TEST_F(ImageWindowsTest, WithoutAnImagesFolderNothingIsCopied)
{
    WritePicture(Desktop(QStringLiteral("a b.png")), QSize(5, 5));
    // Set before Hosts() is called, because the folders are copied there.
    folders.sourceFolder = dir.filePath(QStringLiteral("missing"));
    ImagewinSettings dialog(Hosts());
    dialog.Prepare(std::nullopt);
    dialog.HandleImageFileSelection(Desktop(QStringLiteral("a b.png")));
    // The name "a b.png" would need cleaning, yet the folder alert is the only one. So the folder
    // is checked before the name is touched, and nothing is created or filled in.
    EXPECT_EQ(prompts.alerts, QStringList { ImageFileSelection::kFolderAlert });
    EXPECT_EQ(prompts.alertBeeps, QList<bool> { true });
    EXPECT_FALSE(QFileInfo::exists(Images()));
    EXPECT_TRUE(dialog.WidthFld()->text().isEmpty());
}

TEST_F(ImageWindowsTest, TheBundleFormIsTallerWithTheLocalFolderBox)
{
    ImageDialogHosts hosts = Hosts();
    // Set on the hosts before they are moved into the dialog, since the form is laid out for it.
    hosts.appleBundle = true;
    ImagewinSettings dialog(std::move(hosts));
    ImageRef image;
    image.inLanguageImageFolder = true;
    dialog.Prepare(image);
    // The form is 40 taller than the 524 of the plain one, which makes room for the box. The
    // checks below pin where the buttons and fields then stand.
    EXPECT_EQ(dialog.size(), QSize(424, 564));
    EXPECT_TRUE(dialog.LanguageFolderChk()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.LanguageFolderChk()->isChecked());
    EXPECT_EQ(dialog.btns()->y(), 517);
    EXPECT_EQ(dialog.ef(1)->y(), 336);
    EXPECT_EQ(dialog.ChooseBtn()->y(), 116);
}

TEST_F(ImageWindowsTest, NumberFieldsRefuseOtherKeys)
{
    ImagewinSettings dialog(Hosts());
    dialog.show();
    dialog.WidthFld()->setFocus();
    QTest::keyClicks(dialog.WidthFld(), QStringLiteral("1.2:3a-"));
    // The full stop, the colon and the letter are dropped. The minus is kept, even after digits,
    // so the text can still be something that is no number.
    EXPECT_EQ(dialog.WidthFld()->text(), QStringLiteral("123-"));
}

TEST_F(ImageWindowsTest, ResizingOverThePictureShowsItsNewSize)
{
    WritePicture(Desktop(QStringLiteral("big.png")), QSize(200, 100));
    ImagewinSettings dialog(Hosts());
    dialog.Prepare(std::nullopt);
    dialog.show();
    dialog.HandleImageFileSelection(Desktop(QStringLiteral("big.png")));
    ASSERT_EQ(dialog.WidthFld()->text(), QStringLiteral("200"));
    // The writer saves the picture at half its size over the file the image uses.
    prompts.queuedSaveFiles = { Images(QStringLiteral("big.png")) };
    bool shown = false;
    // Set up before the click, because the resize window is modal and the click does not return
    // until it is done. The flag proves that the callback ran at all.
    DialogTestSupport::WhenShown<PicSizerWin>([&shown](PicSizerWin* sizer) {
        shown = true;
        sizer->MagPop()->setCurrentText(QStringLiteral("50%"));
        // The save goes to the queued path, which is the very file the image uses. The dialog must
        // then read the size again: half of 200 by 100 is 100 by 50.
        sizer->SaveBtn()->click();
        sizer->DoneBtn()->click();
    });
    QTest::mouseClick(dialog.ResizeBtn(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.WidthFld()->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.HeightFld()->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog.imageFile(), Images(QStringLiteral("big.png")));
}

TEST_F(ImageWindowsTest, ResizeBringsTheRunningDialogBackWithItsFields)
{
    WritePicture(Desktop(QStringLiteral("big.png")), QSize(200, 100));
    chosen = Desktop(QStringLiteral("big.png"));
    prompts.queuedSaveFiles = { Images(QStringLiteral("big.png")) };
    bool back = false;
    ImagewinSettings dialog(Hosts());
    // The steps are nested in the order the windows appear: the dialog, the resize window, then
    // the dialog again. Each one is set up while the window before it is still being worked.
    DialogTestSupport::WhenShown<ImagewinSettings>([&](ImagewinSettings* shown) {
        QTest::mouseClick(shown->ChooseBtn(), Qt::LeftButton);
        shown->ef(1)->setText(QStringLiteral("Tower"));
        DialogTestSupport::WhenShown<PicSizerWin>([](PicSizerWin* sizer) {
            sizer->MagPop()->setCurrentText(QStringLiteral("50%"));
            sizer->SaveBtn()->click();
            sizer->DoneBtn()->click();
        });
        QTest::mouseClick(shown->ResizeBtn(), Qt::LeftButton);
        // Meets the dialog when it is back after the resizing. The title typed before must still
        // be there and the width must be the new 100; OK then ends init.
        DialogTestSupport::WhenShown<ImagewinSettings>([&back](ImagewinSettings* again) {
            back = true;
            EXPECT_EQ(again->ef(1)->text(), QStringLiteral("Tower"));
            EXPECT_EQ(again->WidthFld()->text(), QStringLiteral("100"));
            again->btns()->OKBtn()->click();
        });
    });
    const std::optional<ImageRef> image = dialog.init(std::nullopt);
    // The checks in the inner callback would pass unseen if it never ran, so this flag makes a
    // missing return of the dialog fail the test.
    EXPECT_TRUE(back);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ImageName, QStringLiteral("big.png"));
    EXPECT_EQ(image->Title, QStringLiteral("Tower"));
    EXPECT_EQ(image->Width, 100);
    EXPECT_EQ(image->Height, 50);
}

// However the dialog ends, no modal state outlives it: another window takes a click.
TEST_F(ImageWindowsTest, EveryWayOutLeavesTheOtherWindowsClickable)
{
    QDir().mkpath(Images());
    WritePicture(Images(QStringLiteral("a.png")), QSize(40, 20));
    // The record names a picture that exists, so OK and Resize are enabled from the start.
    ImageRef edited;
    edited.ImageName = QStringLiteral("a.png");
    // Turns a way of ending into one that first opens the resize window and leaves it with Done.
    // The ending is captured by value, since it is called later, after this function has returned.
    const auto resizeThen = [](std::function<void(ImagewinSettings*)> end) {
        return [end](ImagewinSettings* dialog) {
            DialogTestSupport::WhenShown<PicSizerWin>([](PicSizerWin* sizer) { sizer->DoneBtn()->click(); });
            QTest::mouseClick(dialog->ResizeBtn(), Qt::LeftButton);
            DialogTestSupport::WhenShown<ImagewinSettings>(end);
        };
    };
    const auto ok = [](ImagewinSettings* dialog) { QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton); };
    const auto cancel
        = [](ImagewinSettings* dialog) { QTest::mouseClick(dialog->btns()->CancelBtn(), Qt::LeftButton); };
    struct Case {
        const char* way;
        std::function<void(ImagewinSettings*)> end;
        // Tells whether init should return a record: just the two ways that end with OK do.
        bool kept;
    };
    const Case cases[] = {
        { "OK", ok, true },
        { "Cancel", cancel, false },
        { "Escape", [](ImagewinSettings* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, false },
        { "close box", [](ImagewinSettings* dialog) { dialog->close(); }, false },
        { "Resize, then OK", resizeThen(ok), true },
        { "Resize, then Cancel", resizeThen(cancel), false },
    };
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Other"), &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();
    for (const Case& c : cases) {
        ImagewinSettings dialog(Hosts());
        // Registered before init, which blocks until the dialog ends.
        DialogTestSupport::WhenShown<ImagewinSettings>(c.end);
        EXPECT_EQ(dialog.init(edited).has_value(), c.kept) << c.way;
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << c.way;
        // The clicks are compared with the count before, so each way is judged alone. A modal
        // state left behind would block the click and the count would stay the same.
        const int before = clicks;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, before + 1) << c.way;
    }
}

TEST(PictureCanvas, ScaledSizesDropTheFraction)
{
    struct Case {
        QSize picture;
        qint32 magnification;
        QSize scaled;
    };
    // The fraction is cut, not rounded: 333 at 15 % is 49.95 and gives 49, and 201 at 50 % is
    // 100.5 and gives 100. A magnification of 0 leaves the size alone, and 9 at 10 % comes to 0.
    const Case cases[] = {
        { QSize(333, 201), 15, QSize(49, 30) },
        { QSize(333, 201), 10, QSize(33, 20) },
        { QSize(333, 201), 50, QSize(166, 100) },
        { QSize(333, 201), 0, QSize(333, 201) },
        { QSize(9, 40), 10, QSize(0, 4) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureCanvas::ScaledSize(c.picture, c.magnification), c.scaled);

    PictureCanvas canvas;
    EXPECT_TRUE(canvas.GetPicture().isNull());
    QImage picture(9, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // At 10 % the width comes to 0, so there is no picture to give. At 100 % it is back in full,
    // so the canvas keeps the original and scales from that, not from the last result.
    canvas.init(picture, 10);
    EXPECT_TRUE(canvas.GetPicture().isNull());
    canvas.SetMagnification(100);
    const QImage copy = canvas.GetPicture();
    EXPECT_EQ(copy.size(), QSize(9, 40));
    EXPECT_EQ(copy.depth(), 32);
    // The widget takes the size of the scaled picture.
    EXPECT_EQ(canvas.size(), QSize(9, 40));
}

TEST_F(ImageWindowsTest, ResizeWindowSavesTheScaledPicture)
{
    QDir().mkpath(Images());
    const QString file = Images(QStringLiteral("Photo.PNG"));
    WritePicture(file, QSize(333, 201));
    PicSizerWin sizer(prompts, &app, QString());
    ASSERT_TRUE(sizer.Prepare(file));
    EXPECT_EQ(sizer.MagPop()->count(), 19);
    EXPECT_EQ(sizer.MagPop()->currentText(), QStringLiteral("100%"));
    // The save type follows the file's extension, in capitals here, so the match ignores case.
    EXPECT_EQ(sizer.SaveTypePop()->currentText(), QStringLiteral("Save as PNG"));
    EXPECT_EQ(sizer.st(0)->text(), QStringLiteral("333 px"));
    sizer.MagPop()->setCurrentText(QStringLiteral("50%"));
    // The labels show the cut sizes: half of 333 is 166.5 and half of 201 is 100.5.
    EXPECT_EQ(sizer.st(0)->text(), QStringLiteral("166 px"));
    EXPECT_EQ(sizer.st(1)->text(), QStringLiteral("100 px"));
    sizer.show();
    SavePicture(&sizer, QStringLiteral("PicSizerWin"));

    // JPEG at the default quality; the dialog starts in the picture's folder.
    const QString jpeg = Images(QStringLiteral("small.jpg"));
    prompts.queuedSaveFiles = { jpeg };
    sizer.SaveTypePop()->setCurrentIndex(0);
    sizer.SaveBtn()->click();
    // Index 0 is JPEG, so the suggested name changes from Photo.PNG to Photo.jpg and stays in the
    // same folder. The test answers with another name, and that one is written.
    EXPECT_EQ(prompts.saveDialogs.value(0), QStringLiteral("Save image file|") + Images(QStringLiteral("Photo.jpg")));
    QImageReader written(jpeg);
    EXPECT_EQ(written.format(), QByteArray("jpeg"));
    EXPECT_EQ(written.size(), QSize(166, 100));

    // A write that fails is told; a cancelled save writes nothing.
    prompts.queuedSaveFiles = { dir.filePath(QStringLiteral("no/such/folder/x.png")), QString() };
    sizer.SaveTypePop()->setCurrentIndex(1);
    // The folder of the first queued path does not exist, so the write fails and gives an alert.
    // The empty second path is a cancelled save, and the count of alerts stays at 1.
    sizer.SaveBtn()->click();
    EXPECT_EQ(prompts.alerts.size(), 1);
    sizer.SaveBtn()->click();
    EXPECT_EQ(prompts.alerts.size(), 1);

    // At 10 % a side under 10 pixels comes to nothing: the labels stay and Save only beeps.
    WritePicture(Images(QStringLiteral("thin.png")), QSize(9, 50));
    PicSizerWin thin(prompts, &app, QString());
    ASSERT_TRUE(thin.Prepare(Images(QStringLiteral("thin.png"))));
    // Index 0 is 10 %, where 9 pixels come to 0. The label keeps the 9 px of the last usable size.
    thin.MagPop()->setCurrentIndex(0);
    EXPECT_EQ(thin.st(0)->text(), QStringLiteral("9 px"));
    // Earlier steps may have beeped, so the count is compared with the one before the click.
    const int beeps = prompts.beeps;
    thin.SaveBtn()->click();
    EXPECT_EQ(prompts.beeps, beeps + 1);
}

TEST_F(ImageWindowsTest, ResizeRefusesMissingAndUnreadablePictures)
{
    QFile garbage(Desktop(QStringLiteral("bad.png")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("garbage");
    garbage.close();
    // No name, a file that is not a picture and a file that does not exist: each is refused with
    // one beep, three in all.
    for (const QString& file : { QString(), garbage.fileName(), Desktop(QStringLiteral("gone.png")) }) {
        PicSizerWin sizer(prompts, &app, QString());
        EXPECT_FALSE(sizer.Prepare(file));
    }
    EXPECT_EQ(prompts.beeps, 3);
    // The name is cut at its last dot and the type added in lower case, so "holiday.photo.gif"
    // keeps "holiday.photo". A name without a dot is kept whole, and one whose sole dot comes
    // first, like ".hidden", leaves nothing before the extension.
    EXPECT_EQ(PicSizerWin::SuggestedName(QStringLiteral("holiday.photo.gif"), QStringLiteral("JPG")),
        QStringLiteral("holiday.photo.jpg"));
    EXPECT_EQ(PicSizerWin::SuggestedName(QStringLiteral("photo"), QStringLiteral("PNG")), QStringLiteral("photo.png"));
    EXPECT_EQ(PicSizerWin::SuggestedName(QStringLiteral(".hidden"), QStringLiteral("JPG")), QStringLiteral(".jpg"));
    EXPECT_EQ(PicSizerWin::SuggestedName(QStringLiteral("photo."), QStringLiteral("JPG")), QStringLiteral("photo.jpg"));
}

TEST_F(ImageWindowsTest, PreviewTakesThePicturesSizeAndClosesOnFileClose)
{
    QImage picture(180, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    auto* preview = new ImagePreviewWin(&app);
    // The preview deletes itself after closing. The QPointer turns null then, and the test waits
    // for that instead of touching the window again.
    QPointer<ImagePreviewWin> watch(preview);
    preview->init(picture, QStringLiteral("a.png"));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("a.png"));
    // The canvas has the picture's own size, with no scaling.
    EXPECT_EQ(preview->imagecanvas()->size(), QSize(180, 120));
    EXPECT_TRUE(preview->AutoSizePosition);
    SavePicture(preview, QStringLiteral("ImagePreviewWin"));
    // Runs the command through the window's menu handlers, as the menu would, not by calling close
    // directly.
    preview->MenuHandlers()->Run(MenuCommands::kFileClose, -1);
    QTRY_VERIFY(watch.isNull());
}

TEST_F(ImageWindowsTest, TheFloaterShowsOneImageAtATime)
{
    ImageRef image;
    image.ImageName = QStringLiteral("a.png");
    image.Width = 640;
    image.Height = 480;
    image.Alt = QStringLiteral("A long alternative text");
    image.Caption = QStringLiteral("One\nTwo");
    ImageInfoFloater* floater = ImageInfoFloater::Instance();
    // A second call gives the same floater, so showing another image reuses the window instead of
    // opening one more.
    EXPECT_EQ(ImageInfoFloater::Instance(), floater);
    EXPECT_TRUE(floater->windowFlags().testFlag(Qt::Tool));
    floater->init(&image, 40, 0);
    EXPECT_EQ(floater->sizeFld()->text(), QStringLiteral("W: 640  H: 480"));
    EXPECT_EQ(floater->altFld()->toolTip(), image.Alt);
    EXPECT_EQ(floater->height(), 277);
    EXPECT_TRUE(floater->CaptionFld()->isVisible());
    // The height is still 480, but one missing side is enough to leave the size line blank.
    // Without a caption its field is hidden and the floater shrinks from 277 to 152.
    image.Width = 0;
    image.Caption.clear();
    floater->init(&image, 0, 0);
    EXPECT_TRUE(floater->sizeFld()->text().isEmpty());
    EXPECT_EQ(floater->height(), 152);
    EXPECT_FALSE(floater->CaptionFld()->isVisible());
    // No image empties the fields but leaves the floater open. Closing it deletes it, and
    // Current() then gives null.
    floater->init(nullptr, 0, 0);
    EXPECT_TRUE(floater->nameFld()->text().isEmpty());
    EXPECT_TRUE(floater->isVisible());
    QPointer<ImageInfoFloater> watch(floater);
    floater->close();
    QTRY_VERIFY(watch.isNull());
    EXPECT_EQ(ImageInfoFloater::Current(), nullptr);
}

// "Same as Title" on a stored image makes the alt field read-only but shows the alt text as it
// was stored; the title reaches it only by a click, the title field's focus loss or OK.
TEST_F(ImageWindowsTest, AStoredAltTextShowsUntilTheTitleIsCopiedIntoIt)
{
    QDir().mkpath(Images());
    WritePicture(Images(QStringLiteral("a.png")), QSize(5, 5));
    ImageRef stored;
    stored.ImageName = QStringLiteral("a.png");
    stored.id = 3;
    stored.AltIsTitle = true;
    stored.Alt = QStringLiteral("Old alt");
    stored.Title = QStringLiteral("New title");
    ImagewinSettings dialog(Hosts());
    dialog.Prepare(stored);
    EXPECT_TRUE(dialog.AltIsTitleCheck()->isChecked());
    EXPECT_TRUE(dialog.ef(0)->isReadOnly());
    // Opening the dialog must not copy the title, or a stored alt text that differs from it would
    // be lost before the writer saw it.
    EXPECT_EQ(dialog.ef(0)->text(), QStringLiteral("Old alt"));

    dialog.show();
    // The event is sent to the title field by hand, so the copy is tested without really moving
    // the focus, which would depend on the window being active.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.ef(1), &leaving);
    EXPECT_EQ(dialog.ef(0)->text(), QStringLiteral("New title"));
    dialog.btns()->OKBtn()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->Alt, QStringLiteral("New title"));
}

// The next "Select image" panel starts in the folder the last picture was chosen from, not in
// the images folder that received its copy.
TEST_F(ImageWindowsTest, TheNextPanelStartsWhereThePictureWasChosen)
{
    QDir().mkpath(Images());
    WritePicture(Images(QStringLiteral("a.png")), QSize(5, 5));
    WritePicture(Desktop(QStringLiteral("b.png")), QSize(5, 5));
    ImageRef stored;
    stored.ImageName = QStringLiteral("a.png");
    // Answers the question about deleting a.png, which nothing uses once b.png takes its place; No
    // keeps it.
    prompts.queuedConfirms = { false };
    ImagewinSettings dialog(Hosts());
    dialog.Prepare(stored);
    dialog.show();
    chosen = Desktop(QStringLiteral("b.png"));
    QTest::mouseClick(dialog.ChooseBtn(), Qt::LeftButton);
    // The second panel is cancelled, since just its start folder matters here.
    chosen.clear();
    QTest::mouseClick(dialog.ChooseBtn(), Qt::LeftButton);
    ASSERT_EQ(panels.size(), 2);
    // The first panel starts at the stored picture, in the images folder. The image in use is then
    // the copy of b.png, also in that folder, yet the second panel starts on the desktop.
    EXPECT_EQ(panels[0], QStringLiteral("Select image|") + Images() + QStringLiteral("|jpg,jpeg,png,gif"));
    EXPECT_EQ(panels[1],
        QStringLiteral("Select image|") + dir.filePath(QStringLiteral("desktop"))
            + QStringLiteral("|jpg,jpeg,png,gif"));
}
