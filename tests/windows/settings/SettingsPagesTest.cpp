// Each page of the settings window, edited as a writer does and saved: the settings file holds
// what was chosen. One book per target, so that every page of every target is shown and saved.

#include "../../ui/DialogTestSupport.h"
#include "QtPrinting.h"
#include "SettingsWindowFixture.h"

#include "TestSupport.h"
#include "TestText.h"
#include "export/CHMProject.h"
#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/LibrarySets.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "ui/PreferencesHost.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/LinkStyleContainer.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/controls/StyleBtnsCC.h"
#include "ui/dialogs/ColorPaletteCanvas.h"
#include "ui/dialogs/ColorPickerDlg.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "windows/settings/AppleBundleSettingsCC.h"
#include "windows/settings/AppleHelpViewerSettingsCC.h"
#include "windows/settings/CHMContentContainer.h"
#include "windows/settings/CHMFormatContainer.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/HTMLContentContainer.h"
#include "windows/settings/HTMLContentsStyleCC.h"
#include "windows/settings/HTMLFormatContainer.h"
#include "windows/settings/IndexFileControlsContainer.h"
#include "windows/settings/KeyWordAutoGenContainer.h"
#include "windows/settings/LinkFormatContainer.h"
#include "windows/settings/PageNavigationContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/StyleGlossaryContainer.h"
#include "windows/settings/TextEncodingPopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <array>

namespace {

// Shows each row of the chooser and saves a picture of the window on it.
void PictureEveryPage(winSettings* w, const QString& target)
{
    for (int row = 0; row < w->chooser()->RowCount(); ++row) {
        w->SelectChooserRow(row);
        EXPECT_EQ(w->tp()->currentIndex(), w->chooser()->RowPage(row));
        QString name = w->chooser()->RowText(row).toLower().remove(u' ').remove(u'-');
        SavePicture(w, QStringLiteral("winSettings-page") + name + target);
    }
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Brings a page to the front through its chooser row, as the writer does.
void ShowPage(winSettings* w, int page)
{
    for (int row = 0; row < w->chooser()->RowCount(); ++row) {
        if (w->chooser()->RowPage(row) == page)
            w->SelectChooserRow(row);
    }
    ASSERT_EQ(w->tp()->currentIndex(), page);
}

// A font list that names no installed font shows the first installed one. Entering and leaving
// such a box changes nothing; a font the writer types joins the book's fonts only when the
// settings are saved, never after Cancel.
TEST_F(SettingsWindowTest, LeavingAFontBoxUnchangedWritesNothing)
{
    const QString list = QStringLiteral("Helvetica, Arial, sans-serif");
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.Font(list);
        book.LinkFont(list);
        ASSERT_TRUE(book.Write(model));
    }
    for (const bool save : { false, true }) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        winSettings* w = Window();
        w->init(file);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        FontComboBox* boxes[] = { w->HTMLLinkCont()->LinkStyleCC()->FontMenu(), w->TextCont()->FontSelector() };
        ShowPage(w, 3);
        boxes[0]->setFocus();
        w->TargetPop()->setFocus();
        ShowPage(w, 2);
        boxes[1]->setFocus();
        w->TargetPop()->setFocus();
        EXPECT_FALSE(w->Session().Dirty());
        EXPECT_EQ(w->Book()->LinkFont(), BookSettings::FontList(list));
        EXPECT_EQ(w->Book()->Font(), BookSettings::FontList(list));
        EXPECT_TRUE(host.fonts.isEmpty()) << host.fonts.join(u'|').toStdString();

        // A font typed by the writer is posted when the box is left.
        boxes[1]->setFocus();
        boxes[1]->lineEdit()->selectAll();
        QTest::keyClicks(boxes[1]->lineEdit(), QStringLiteral("Typed Face"));
        w->TargetPop()->setFocus();
        EXPECT_EQ(w->Book()->Font(), u"\"Typed Face\"");
        EXPECT_TRUE(host.fonts.isEmpty());
        Click(save ? w->btns()->OKBtn() : w->btns()->CancelBtn());
        QTRY_VERIFY(window == nullptr);
        EXPECT_EQ(host.fonts.contains(QStringLiteral("Typed Face")), save) << host.fonts.join(u'|').toStdString();
    }
}

// Keys typed on the Text page's font boxes, sent where the keyboard sends them, complete the
// name from the book's fonts; the completed name is the one the page posts when it is left.
TEST_F(SettingsWindowTest, TypingInAFontBoxCompletesTheName)
{
    host.fonts = { QStringLiteral("Zzyzx Sans") };
    winSettings* w = Window();
    w->init(MakeBook());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ShowPage(w, 2);
    FontComboBox* const boxes[] = { w->TextCont()->FontSelector(), w->TextCont()->CaptionFontSelector() };
    for (FontComboBox* box : boxes) {
        SCOPED_TRACE(box->accessibleName().toStdString());
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzy"));
        EXPECT_EQ(box->lineEdit()->text(), u"Zzyzx Sans");
        EXPECT_EQ(box->lineEdit()->selectedText(), u"zx Sans");
        w->TargetPop()->setFocus();
    }
    EXPECT_EQ(w->Book()->Font(), u"\"Zzyzx Sans\"");
    EXPECT_EQ(w->Book()->CaptionFont(), u"\"Zzyzx Sans\"");
}

TEST_F(SettingsWindowTest, WebBookPagesAreEditedAndSaved)
{
    const QString sets = LibrarySets::GetSetFolder(Globals::GetLibraryFilesFolder(), LibrarySets::kGlossary);
    ASSERT_FALSE(sets.isEmpty());
    ASSERT_TRUE(TestSupport::WriteFile(QDir(sets).filePath(QStringLiteral("Corporate.xml")), "<root/>"));
    const QString file = MakeBook(kWebTarget);
    winSettings* w = Window();
    w->init(file);
    PictureEveryPage(w, QStringLiteral("-web"));

    // Libraries: the glossary set.
    ShowPage(w, 1);
    StyleGlossaryContainer* libraries = w->SettingsCont();
    libraries->SetTypePop()->setCurrentIndex(1);
    const QList<QListWidgetItem*> corporate
        = libraries->SetOptionsList()->findItems(QStringLiteral("Corporate"), Qt::MatchExactly);
    ASSERT_EQ(corporate.size(), 1);
    libraries->SetOptionsList()->setCurrentItem(corporate.first());
    // Text: italic captions and Windows Latin 1.
    ShowPage(w, 2);
    FontSettingsBookContainer* text = w->TextCont();
    Click(text->CaptionStyles()->StyleBtn(1));
    text->TextEncodingPop()->setCurrentIndex(3);
    // HTML Links: custom links.
    ShowPage(w, 3);
    Click(w->HTMLLinkCont()->DefaultLinkStyleCB());
    // Keyword Auto-gen: one letter longer.
    ShowPage(w, 4);
    const qint32 length = w->Book()->minAutoKeyWordLen;
    Click(w->KeywordAutoGenCont()->UpArrow());
    // Format: the content held to 600 pixels.
    ShowPage(w, 6);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    ASSERT_NE(format, nullptr);
    Click(format->TableCheck());
    format->TableWidthEF()->selectAll();
    QTest::keyClicks(format->TableWidthEF(), QStringLiteral("600"));
    // Contents Location: the chapter sub-index.
    ShowPage(w, 5);
    auto* contents = qobject_cast<HTMLContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(contents, nullptr);
    Click(contents->Box(ContentsLocationRules::ChapterIndex));
    // Contents Format and Navigation Links.
    ShowPage(w, 7);
    Click(w->HTMLContentsCC()->CollapsedIndexCheck());
    ShowPage(w, 8);
    Click(w->NavOptions()->NextPrevLinksCB());
    EXPECT_TRUE(w->NavOptions()->PrintPageLinksCB()->isVisibleTo(w->NavOptions()));

    ASSERT_TRUE(w->btns()->OKBtn()->isEnabled());
    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "glossaryset"), u"Corporate");
    EXPECT_EQ(Attribute(file, "captionitalic"), u"1");
    EXPECT_EQ(Attribute(file, "textencoding"), u"latin1");
    EXPECT_EQ(Attribute(file, "linkdefault"), u"0");
    EXPECT_EQ(Attribute(file, "minautokeywordlen"), QString::number(length + 1));
    EXPECT_EQ(Attribute(file, "usetablestoconstrainwidth"), u"1");
    EXPECT_EQ(Attribute(file, "tablewidthpixels"), u"600");
    EXPECT_EQ(Attribute(file, "hassubindex"), u"1");
    EXPECT_EQ(Attribute(file, "collapsedindex"), u"1");
    EXPECT_EQ(Attribute(file, "addnextprevpagelinks"), u"1");
    EXPECT_EQ(Attribute(file, "target"), kWebTarget);
}

TEST_F(SettingsWindowTest, AppleBookPagesAreEditedAndSaved)
{
    const QString file = MakeBook(kAppleTarget);
    winSettings* w = Window();
    w->init(file);
    PictureEveryPage(w, QString());

    ShowPage(w, 10);
    auto* bundle = qobject_cast<AppleBundleSettingsCC*>(w->Page(10));
    ASSERT_NE(bundle, nullptr);
    Click(bundle->AppleBundleCB());
    // A bundle without its name and identifier cannot be saved.
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());
    QTest::keyClicks(bundle->BundleIDFld(), QStringLiteral("org.example.guide"));
    QTest::keyClicks(bundle->BundleNameFld(), QStringLiteral("Guide"));
    QTest::keyClicks(bundle->HelpBookVersionFld(), QStringLiteral("2.50"));
    EXPECT_TRUE(w->btns()->OKBtn()->isEnabled());
    ShowPage(w, 9);
    auto* viewer = qobject_cast<AppleHelpViewerSettingsCC*>(w->Page(9));
    ASSERT_NE(viewer, nullptr);
    Click(viewer->AppleAnchorCB());
    Click(viewer->EnableIndexingChk());
    EXPECT_TRUE(viewer->UseRemoteURLChk()->isEnabled());
    Click(viewer->UseRemoteURLChk());
    QTest::keyClicks(viewer->RemoteURLFld(), QStringLiteral("  https://example.org/help  "));

    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "isAppleBundle"), u"1");
    EXPECT_EQ(Attribute(file, "bundleidentifier"), u"org.example.guide");
    EXPECT_EQ(Attribute(file, "helpbundlename"), u"Guide");
    EXPECT_EQ(Attribute(file, "bundlecontentversion"), u"2.5");
    EXPECT_EQ(Attribute(file, "appleanchorlinks"), u"1");
    EXPECT_EQ(Attribute(file, "indexonexport"), u"1");
    // Addresses are kept in Base64.
    EXPECT_EQ(QByteArray::fromBase64(Attribute(file, "indexingremoteurl").toLatin1()), "https://example.org/help");
}

TEST_F(SettingsWindowTest, CHMBookPagesAreEditedAndSaved)
{
    const QString file = MakeBook(kCHMTarget);
    winSettings* w = Window();
    w->init(file);
    EXPECT_EQ(w->chooser()->RowCount(), 7);
    PictureEveryPage(w, QStringLiteral("-chm"));
    auto* format = qobject_cast<CHMFormatContainer*>(w->HTMLFormatCont());
    auto* search = qobject_cast<CHMContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(format, nullptr);
    ASSERT_NE(search, nullptr);
    // A book without a viewer window takes the defaults.
    EXPECT_EQ(format->NumberField(CHMFormatContainer::Width)->text(), u"400");
    ShowPage(w, 6);
    format->NumberField(CHMFormatContainer::Height)->selectAll();
    QTest::keyClicks(format->NumberField(CHMFormatContainer::Height), QStringLiteral("300"));
    Click(format->ButtonBox(0));
    ShowPage(w, 5);
    Click(search->IndexChk());
    Click(search->ChapterIndexCheck());
    EXPECT_TRUE(search->HTMLSubIndexSizePop()->isEnabled());

    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "winwidth"), u"400");
    EXPECT_EQ(Attribute(file, "winheight"), u"300");
    EXPECT_EQ(Attribute(file, "hasprintbutton"), u"1");
    EXPECT_EQ(Attribute(file, "haschmindex"), u"1");
    EXPECT_EQ(Attribute(file, "haschmsubindex"), u"1");
    EXPECT_EQ(Attribute(file, "hassubindex"), u"0");
}

TEST_F(SettingsWindowTest, OpeningAPageNeverChangesASize)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.CaptionSize = 20;
        book.navlinktextsize = 15;
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    EXPECT_EQ(w->TextCont()->CaptionSizePop()->currentText(), u"20");
    EXPECT_EQ(w->NavOptions()->LinkSizePM()->currentText(), u"15");
    EXPECT_EQ(w->Book()->CaptionSize, 20);
    EXPECT_FALSE(w->Session().Dirty());
}

TEST_F(SettingsWindowTest, FramesAskBeforeTheyDropTheHeader)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.AppleNavLinks = true;
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    auto* contents = qobject_cast<HTMLContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(format, nullptr);
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(contents->Box(ContentsLocationRules::AppleNavBox)->isChecked());
    ShowPage(w, 6);
    prompts.queuedConfirms = { false, true };
    Click(format->FrameCheck());
    EXPECT_FALSE(format->FrameCheck()->isChecked());
    EXPECT_EQ(prompts.questions.last(),
        u"The Apple Help-style navigation box feature is not available when the Frames option is selected. Are you "
        u"sure you want to proceed?");
    Click(format->FrameCheck());
    EXPECT_TRUE(format->FrameCheck()->isChecked());
    EXPECT_TRUE(w->Book()->UseFrames);
    // The contents page follows at once: no header with frames.
    EXPECT_FALSE(contents->Box(ContentsLocationRules::AppleNavBox)->isChecked());
    EXPECT_FALSE(w->Book()->AppleNavLinks);
}

// The caption swatch opens the palette's colour picker: the colour its chips leave is the
// caption's once it closes, and the link colour is refused then, the swatch back as it was.
TEST_F(SettingsWindowTest, TheCaptionSwatchTakesItsColourFromThePalettePicker)
{
    Constants::InitColors();
    winSettings* w = Window();
    w->init(MakeBook());
    ShowPage(w, 2);
    ColorRect* swatch = w->TextCont()->CaptionColorRect();
    const Color before = w->Book()->CaptionColor;

    // Several chips, then Done: the last one counts.
    DialogTestSupport::WhenShown<ColorPickerDlg>([](ColorPickerDlg* picker) {
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(25, 5));
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(125, 5));
        picker->accept();
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_NE(Constants::gColors[6], before);
    EXPECT_EQ(w->Book()->CaptionColor, Constants::gColors[6]);
    EXPECT_EQ(swatch->FillColor(), Constants::gColors[6]);
    EXPECT_EQ(Preferences::ColorValue(PreferenceKeys::kHTMLCaptionColor, Color(0)), Constants::gColors[6]);
    EXPECT_TRUE(prompts.alerts.isEmpty());

    Constants::gColors[9] = Globals::LinkColor();
    DialogTestSupport::WhenShown<ColorPickerDlg>([](ColorPickerDlg* picker) {
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(25, 25));
        picker->accept();
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    Constants::InitColors();
    EXPECT_EQ(prompts.alerts,
        QStringList {
            QStringLiteral("Your color choice cannot be implemented because it is the same as your link color.") });
    EXPECT_EQ(swatch->FillColor(), Constants::gColors[6]);
    EXPECT_EQ(w->Book()->CaptionColor, Constants::gColors[6]);
    EXPECT_EQ(Preferences::ColorValue(PreferenceKeys::kHTMLCaptionColor, Color(0)), Constants::gColors[6]);
}

// Done with the swatch's own colour is a choice of it as well: it is checked, posted and kept as
// the default of later books; the link colour a book already holds is refused again.
TEST_F(SettingsWindowTest, TheCaptionSwatchClosedUnchangedStillChoosesItsColour)
{
    const struct {
        Color held;
        bool refused;
    } cases[] = { { Color::FromRGB(0x12, 0x34, 0x56), false }, { Globals::LinkColor(), true } };
    const QString file = MakeBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused ? "link colour" : "own colour");
        {
            ModelContext model;
            BookSettings book(file);
            ASSERT_TRUE(book.Read(model));
            book.CaptionColor = c.held;
            ASSERT_TRUE(book.Write(model));
        }
        Preferences::SetColorValue(PreferenceKeys::kHTMLCaptionColor, Color(0));
        prompts.alerts.clear();
        delete window.data();
        winSettings* w = Window();
        w->init(file);
        ShowPage(w, 2);
        ASSERT_FALSE(w->Session().Dirty());
        DialogTestSupport::WhenShown<ColorPickerDlg>([](ColorPickerDlg* picker) { picker->accept(); });
        QTest::mouseClick(w->TextCont()->CaptionColorRect(), Qt::LeftButton);
        EXPECT_EQ(w->TextCont()->CaptionColorRect()->FillColor(), c.held);
        EXPECT_EQ(w->Book()->CaptionColor, c.held);
        if (c.refused) {
            EXPECT_EQ(prompts.alerts,
                QStringList { QStringLiteral(
                    "Your color choice cannot be implemented because it is the same as your link color.") });
            EXPECT_FALSE(w->Session().Dirty());
            EXPECT_EQ(Preferences::ColorValue(PreferenceKeys::kHTMLCaptionColor, Color(1)), Color(0));
        } else {
            EXPECT_TRUE(prompts.alerts.isEmpty());
            EXPECT_TRUE(w->Session().Dirty());
            EXPECT_EQ(Preferences::ColorValue(PreferenceKeys::kHTMLCaptionColor, Color(1)), c.held);
        }
    }
}

TEST_F(SettingsWindowTest, KeywordLengthStaysWithinThreeToEight)
{
    winSettings* w = Window();
    w->init(MakeBook());
    ShowPage(w, 4);
    KeyWordAutoGenContainer* page = w->KeywordAutoGenCont();
    page->MinWordLenFld()->setText(QStringLiteral("8"));
    const int beeps = prompts.beeps;
    Click(page->UpArrow());
    EXPECT_EQ(page->MinWordLenFld()->text(), u"8");
    EXPECT_EQ(prompts.beeps, beeps + 1);
    page->MinWordLenFld()->setText(QStringLiteral("3"));
    Click(page->DownArrow());
    EXPECT_EQ(page->MinWordLenFld()->text(), u"3");
    EXPECT_EQ(w->Book()->minAutoKeyWordLen, 3);
}

class TabRecorder final : public PreferencesHost {
public:
    void ShowPreferencesTab(int index) override { tabs.append(index); }
    void ShowPrefs() override { }
    QList<int> tabs;
};

// With no text editor chosen, both buttons that open a file in it say so and show the
// preferences at the tab that chooses one; nothing is launched.
TEST_F(SettingsWindowTest, ButtonsThatNeedATextEditorSendTheWriterToThePreferences)
{
    Preferences::SetStringValue(PreferenceKeys::kHTMLViewerApp, QString());
    TabRecorder prefs;
    winSettings* w = Window();
    w->SetPreferencesHost(&prefs);
    w->init(MakeBook(kAppleTarget));
    ShowPage(w, 4);
    w->KeywordAutoGenCont()->OpenFileBtn_Action();
    ShowPage(w, 5);
    auto* contents = qobject_cast<HTMLContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(contents, nullptr);
    contents->EditNavCSSBtn_Action();
    EXPECT_EQ(prefs.tabs, (QList<int> { PreferencesHost::kTroubleshootingTab, PreferencesHost::kTroubleshootingTab }));
    EXPECT_EQ(prompts.alerts,
        (QStringList { QStringLiteral("Choose a text editor to edit text files with in Quillory Preferences."),
            QStringLiteral("Choose a text editor to edit CSS with in Quillory Preferences.") }));
}

// A book whose viewer window has one number of its own shows its numbers as stored; the
// defaults come only when all five are 0. The buttons and numbers chosen become the defaults of
// later books.
// Link states without a font have no look: showing the book gives each the browsers' own look
// in the body font, and "Use default" for the link state, without marking the book changed. A
// state with a font keeps its look.
TEST_F(SettingsWindowTest, LinkStatesWithoutAFontTakeTheDefaultLooksUnchanged)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.LinkFont(QString());
        book.LinkColor = Color(0x123456);
        book.LinkUnderline = false;
        book.linkdefault = false;
        book.VisitedFont(QString());
        book.HoverFont(QStringLiteral("Georgia"));
        book.HoverColor = Color(0xFF0000);
        book.HoverUnderline = false;
        ASSERT_TRUE(book.Write(model));
    }
    const QByteArray before = TestSupport::ReadFile(file);
    winSettings* w = Window();
    w->init(file);
    const BookSettings& book = *w->Book();
    EXPECT_EQ(book.LinkFont(), u"Helvetica");
    EXPECT_TRUE(book.LinkUnderline);
    EXPECT_EQ(book.LinkColor, Color(0x0000EE));
    EXPECT_TRUE(book.linkdefault);
    EXPECT_EQ(book.VisitedFont(), u"Helvetica");
    EXPECT_TRUE(book.VisitedUnderline);
    EXPECT_EQ(book.VisitedColor, Color(0x551A8B));
    EXPECT_EQ(book.HoverFont(), u"Georgia");
    EXPECT_FALSE(book.HoverUnderline);
    EXPECT_EQ(book.HoverColor, Color(0xFF0000));
    LinkFormatContainer* links = w->HTMLLinkCont();
    EXPECT_TRUE(links->DefaultLinkStyleCB()->isChecked());
    EXPECT_FALSE(links->LinkColorRect()->isEnabled());
    EXPECT_EQ(links->LinkColorRect()->FillColor(), Color(0x0000EE));
    EXPECT_FALSE(w->Session().Dirty());
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());

    // Shown and left, the book keeps its file as it was.
    Click(w->btns()->CancelBtn());
    QTRY_VERIFY(window == nullptr);
    EXPECT_EQ(TestSupport::ReadFile(file), before);
}

// A book without a window width has no viewer window: it takes the whole default window, its
// other numbers too, and the project it builds has a window of that width. A book with a width
// shows its own numbers as stored, however small.
TEST_F(SettingsWindowTest, CHMWindowNumbersAreTheBooksOnlyWhenItHasAWidth)
{
    struct Case {
        const char* name;
        qint32 nav, left, top, width, height;
        std::array<const char*, 5> shown; // navigation pane, left, top, width, height
        const char* window; // the rectangle of the built project's window after Save
    };
    const Case cases[] = {
        { "no width", 200, 100, 100, 0, 600, { "150", "0", "0", "400", "400" }, "[0,0,400,300]" },
        { "a width", 20, -3, 7, 500, 5, { "20", "-3", "7", "500", "5" }, "[-3,7,497,307]" },
    };
    const QString file = MakeBook(kCHMTarget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Load(QDir(dir.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".ini")));
        {
            ModelContext model;
            BookSettings book(file);
            ASSERT_TRUE(book.Read(model));
            book.NavWidth(c.nav);
            book.WinLeft = c.left;
            book.WinTop = c.top;
            book.WinWidth = c.width;
            book.WinHeight = c.height;
            ASSERT_TRUE(book.Write(model));
        }
        winSettings* w = Window();
        w->init(file);
        auto* format = qobject_cast<CHMFormatContainer*>(w->HTMLFormatCont());
        ASSERT_NE(format, nullptr);
        QStringList shown;
        for (auto field : { CHMFormatContainer::NavPane, CHMFormatContainer::Left, CHMFormatContainer::Top,
                 CHMFormatContainer::Width, CHMFormatContainer::Height })
            shown.append(format->NumberField(field)->text());
        QStringList expected;
        for (const char* number : c.shown)
            expected.append(QString::fromLatin1(number));
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(w->Session().Dirty());
        // Only the defaults, written as the writer's own entries, reach the preferences.
        EXPECT_EQ(Preferences::IntegerValue(PreferenceKeys::kWinCHMWidth, -1), c.width == 0 ? 400 : -1);

        ShowPage(w, 6);
        format->NumberField(CHMFormatContainer::Height)->selectAll();
        QTest::keyClicks(format->NumberField(CHMFormatContainer::Height), QStringLiteral("300"));
        EXPECT_EQ(Preferences::IntegerValue(PreferenceKeys::kWinCHMHeight, 0), 300);
        Click(w->btns()->OKBtn());
        QTRY_VERIFY(window == nullptr);
        ModelContext model;
        BookSettings saved(file);
        ASSERT_TRUE(saved.Read(model));
        EXPECT_EQ(Attribute(file, "winwidth"), shown.at(3));
        EXPECT_TRUE(CHMProject::CHMWindowDefinition(saved).contains(QString::fromLatin1(c.window)))
            << CHMProject::CHMWindowDefinition(saved).toStdString();
    }
}

// A button box chosen is also the new-book default of its button.
TEST_F(SettingsWindowTest, CHMButtonChosenIsTheNewBookDefault)
{
    const QString file = MakeBook(kCHMTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.WinWidth = 500;
        ASSERT_TRUE(book.Write(model));
    }
    Preferences::SetBooleanValue(PreferenceKeys::kWinPrintButton, false);
    winSettings* w = Window();
    w->init(file);
    auto* format = qobject_cast<CHMFormatContainer*>(w->HTMLFormatCont());
    ASSERT_NE(format, nullptr);
    ShowPage(w, 6);
    Click(format->ButtonBox(0));
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kWinPrintButton, false));
    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "hasprintbutton"), u"1");
}

// A sub-index size that the list lacks is added as a row, for a web book and for a CHM book,
// and each kind keeps its own size through a change of target and Save.
TEST_F(SettingsWindowTest, SubIndexSizesOutsideTheListAreShownAndKept)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        // The web size is kept only while the web sub-index is on.
        book.HasSubIndexLinks = true;
        book.SubIndexFontSize = 15;
        book.CHMSubIndexFontSize = 17;
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    auto* web = qobject_cast<HTMLContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->HTMLSubIndexSizePop()->currentText(), u"15");
    EXPECT_FALSE(w->Session().Dirty());

    w->TargetPop()->setCurrentIndex(1);
    auto* chm = qobject_cast<CHMContentContainer*>(w->HTMLContentCont());
    ASSERT_NE(chm, nullptr);
    EXPECT_EQ(chm->HTMLSubIndexSizePop()->currentText(), u"17");
    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "subindexfontsize"), u"15");
    EXPECT_EQ(Attribute(file, "chmsubindexfontsize"), u"17");
}

// Only a style sheet that exists is taken as the contents style sheet.
TEST_F(SettingsWindowTest, ContentsStyleSheetMustBeAnExistingCSSFile)
{
    const QString sheet = QDir(dir.path()).filePath(QStringLiteral("contents.CSS"));
    const QString notes = QDir(dir.path()).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(sheet, "ul { margin: 0 }"));
    ASSERT_TRUE(TestSupport::WriteFile(notes, "notes"));
    winSettings* w = Window();
    w->init(MakeBook(kWebTarget));
    ShowPage(w, 7);
    HTMLContentsStyleCC* page = w->HTMLContentsCC();
    Click(page->UseCustomCSSChk());
    dialogs.files = { notes, QDir(dir.path()).filePath(QStringLiteral("missing.css")), dir.path() };
    for (int i = 0; i < 3; ++i) {
        Click(page->CustomCSSFile()->ChooseBtn());
        EXPECT_TRUE(w->Book()->CustomContentsCSSFile.isEmpty()) << dialogs.filePrompts.size();
    }
    dialogs.files = { sheet };
    Click(page->CustomCSSFile()->ChooseBtn());
    EXPECT_EQ(w->Book()->CustomContentsCSSFile, sheet);
}

// A text whose box is off cannot be typed; turning the up-level links off turns the prefix off
// too, and it stays off when they come back.
TEST_F(SettingsWindowTest, NavigationTextsFollowTheirBoxes)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.ShowNextPreviousLinks = false;
        book.ShowUpLevelLinks = true;
        book.ShowChapterNameInUpLinks = true;
        book.UseUpToChapterPrefix = true;
        book.UpChapterPrefixText = QStringLiteral("Back to");
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    ShowPage(w, 8);
    PageNavigationContainer* nav = w->NavOptions();
    EXPECT_FALSE(nav->NextPageTextEF()->isEnabled());
    EXPECT_TRUE(nav->UsePrefixCB()->isChecked());
    EXPECT_TRUE(nav->ChapterNamePrefixEF()->isEnabled());
    EXPECT_FALSE(nav->UpLevelTextEF()->isEnabled());

    Click(nav->NextPrevLinksCB());
    ASSERT_TRUE(nav->NextPageTextEF()->isEnabled());
    nav->NextPageTextEF()->selectAll();
    QTest::keyClicks(nav->NextPageTextEF(), QStringLiteral("Onward "));
    EXPECT_EQ(w->Book()->NextPageStr, u"Onward");

    Click(nav->UpLevelLinksCB());
    for (QWidget* control : { static_cast<QWidget*>(nav->UpLevelTextEF()), static_cast<QWidget*>(nav->UsePrefixCB()),
             static_cast<QWidget*>(nav->ChapterNamePrefixEF()), static_cast<QWidget*>(nav->UseChapterNameCB()) })
        EXPECT_FALSE(control->isEnabled()) << control->accessibleName().toStdString();
    EXPECT_FALSE(nav->UsePrefixCB()->isChecked());
    EXPECT_FALSE(w->Book()->UseUpToChapterPrefix);
    EXPECT_FALSE(w->Book()->ShowUpLevelLinks);

    Click(nav->UpLevelLinksCB());
    EXPECT_TRUE(nav->UsePrefixCB()->isEnabled());
    EXPECT_FALSE(nav->UsePrefixCB()->isChecked());
    EXPECT_FALSE(nav->ChapterNamePrefixEF()->isEnabled());
    EXPECT_EQ(nav->ChapterNamePrefixEF()->text(), u"Back to");
    Click(nav->UpLevelLinksCB());
    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "showuplevellinks"), u"0");
    EXPECT_EQ(Attribute(file, "useupchapterprefix"), u"0");
    EXPECT_EQ(Attribute(file, "upchapterprefixtext"), u"Back to");
    EXPECT_EQ(Attribute(file, "nextpagestr"), u"Onward");
}

// The keyboard goes through the page as it reads: the size, the page and chapter texts, then the
// up-level box, its chapter-name choice, its text, the prefix and the print-page controls.
TEST_F(SettingsWindowTest, NavigationLinksTabOrder)
{
    winSettings* w = Window();
    w->init(MakeBook(kWebTarget));
    ShowPage(w, 8);
    PageNavigationContainer* nav = w->NavOptions();
    QStringList order;
    QWidget* at = nav->LinkSizePM();
    do {
        if (at->parentWidget() == nav && (at->focusPolicy() & Qt::TabFocus) != 0) {
            auto* box = qobject_cast<QAbstractButton*>(at);
            order.append(box != nullptr ? box->text() : at->accessibleName());
        }
        at = at->nextInFocusChain();
    } while (at != nav->LinkSizePM());
    EXPECT_EQ(order,
        (QStringList { S("Link text size"), S("Add Next/Previous Page Links"), S("Next Page Text"),
            S("Previous Page Text"), S("Next Chapter Text"), S("Previous Chapter Text"),
            S("Add \"Up One Level\" Links"), S("Use chapter name"), S("Up One Level Link Text"), S("Use prefix:"),
            S("Chapter name prefix"), S("Add Print Page Links"), S("Print page link text") }));
}

// The Format page's keys go from the frames box across its group row by row: each fixed frame
// choice with the top padding beside it, then the width, then the table width.
TEST_F(SettingsWindowTest, FormatPageTabOrder)
{
    winSettings* w = Window();
    w->init(MakeBook(kWebTarget));
    ShowPage(w, 6);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    ASSERT_NE(format, nullptr);
    QStringList order;
    QWidget* at = format->FrameCheck();
    do {
        if (format->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus) != 0) {
            auto* box = qobject_cast<QAbstractButton*>(at);
            order.append(box != nullptr ? box->text() : at->accessibleName());
        }
        at = at->nextInFocusChain();
    } while (at != format->FrameCheck());
    EXPECT_EQ(order,
        (QStringList { S("Show in frames"), S("Navigation frame"), S("Nav pane top"), S("Content frame"),
            S("Contents pane top"), S("Fixed frame width"), S("Constrain width"), S("Table width") }));
}

// Items dropped on the wrong kind of field are not taken: files on the folder fields, a folder
// on the style sheet field.
TEST_F(SettingsWindowTest, DroppedItemsOfTheWrongKindAreIgnored)
{
    const QString file = MakeBook(kWebTarget);
    const QString loose = QDir(dir.path()).filePath(QStringLiteral("loose.css"));
    ASSERT_TRUE(TestSupport::WriteFile(loose, "p {}"));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(folder);
    winSettings* w = Window();
    w->init(file);
    BookSettings* book = w->Book();
    const QString source = book->SrcFolder();
    const QString dest = book->DestFolder();
    const QString images = book->ImageFolder;
    Click(w->HTMLContentsCC()->UseCustomCSSChk());
    const bool dirty = w->Session().Dirty();
    for (FolderSelectorContainer* field : { w->FolderCont()->SrcFolderControls(), w->FolderCont()->DestFolderControls(),
             w->FolderCont()->ImgFolderCont() })
        Q_EMIT field->path()->HandleFileDrop(loose);
    Q_EMIT w->HTMLContentsCC()->CustomCSSFile()->path()->HandleFileDrop(folder);
    EXPECT_EQ(book->SrcFolder(), source);
    EXPECT_EQ(book->DestFolder(), dest);
    EXPECT_EQ(book->ImageFolder, images);
    EXPECT_TRUE(book->CustomContentsCSSFile.isEmpty());
    EXPECT_EQ(w->Session().Dirty(), dirty);
    EXPECT_TRUE(prompts.alerts.isEmpty());
}

// Every path the window shows when it opens names its item in its tooltip, as a path chosen
// later does; a path field showing nothing has none.
TEST_F(SettingsWindowTest, EachShownPathHasItsTooltipFromTheStart)
{
    const QString file = MakeBook(kWebTarget);
    const QString sheet = QDir(dir.path()).filePath(QStringLiteral("contents.css"));
    ASSERT_TRUE(TestSupport::WriteFile(sheet, "p {}"));
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.ImageFolder = QDir(book.SrcFolder()).filePath(QStringLiteral("pictures"));
        ASSERT_TRUE(QDir().mkpath(book.ImageFolder));
        book.UseCustomContentsCSS = true;
        book.CustomContentsCSSFile = sheet;
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    BookSettings* book = w->Book();
    const struct {
        const char* field;
        FolderSelectorContainer* control;
        QString item;
    } cases[] = {
        { "source", w->FolderCont()->SrcFolderControls(), book->SrcFolder() },
        { "destination", w->FolderCont()->DestFolderControls(), book->DestFolder() },
        { "images", w->FolderCont()->ImgFolderCont(), book->ImageFolder },
        { "contents style sheet", w->HTMLContentsCC()->CustomCSSFile(), sheet },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_FALSE(c.item.isEmpty());
        EXPECT_EQ(c.control->path()->file(), c.item);
        EXPECT_EQ(c.control->path()->toolTip(), c.item);
    }
    w->FolderCont()->SrcFolderControls()->SetFile(QString());
    EXPECT_TRUE(w->FolderCont()->SrcFolderControls()->path()->toolTip().isEmpty());
}

// "None selected" is no set: a stored "None selected" shows and saves as none, and choosing it
// stores the empty text. A set named in other letter case is found and stored as listed.
TEST_F(SettingsWindowTest, NoneSelectedIsStoredAsNoSet)
{
    const QString sets = LibrarySets::GetSetFolder(Globals::GetLibraryFilesFolder(), LibrarySets::kGlossary);
    ASSERT_FALSE(sets.isEmpty());
    ASSERT_TRUE(TestSupport::WriteFile(QDir(sets).filePath(QStringLiteral("Corporate.xml")), "<root/>"));
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        book.StyleSet = QStringLiteral("None selected");
        book.GlossarySet = QStringLiteral("corporate");
        ASSERT_TRUE(book.Write(model));
    }
    winSettings* w = Window();
    w->init(file);
    StyleGlossaryContainer* libraries = w->SettingsCont();
    EXPECT_EQ(libraries->SetOptionsList()->currentRow(), 0);
    EXPECT_TRUE(w->Book()->StyleSet.isEmpty());
    EXPECT_FALSE(w->Session().Dirty());

    ShowPage(w, 1);
    libraries->SetTypePop()->setCurrentIndex(1);
    ASSERT_NE(libraries->SetOptionsList()->currentItem(), nullptr);
    EXPECT_EQ(libraries->SetOptionsList()->currentItem()->text(), u"Corporate");
    EXPECT_EQ(w->Book()->GlossarySet, u"Corporate");
    libraries->SetOptionsList()->setCurrentRow(0);
    EXPECT_TRUE(w->Book()->GlossarySet.isEmpty());
    Click(w->btns()->OKBtn());
    EXPECT_TRUE(Attribute(file, "styleset").isEmpty());
    EXPECT_TRUE(Attribute(file, "glossaryset").isEmpty());
}

// The content width follows only widths that read as a positive number: pasted letters leave it,
// a huge number is held to the largest width, and the box turned off and on shows the last one.
TEST_F(SettingsWindowTest, TableWidthFollowsOnlyValidWidths)
{
    const QString file = MakeBook(kWebTarget);
    winSettings* w = Window();
    w->init(file);
    ShowPage(w, 6);
    auto* format = qobject_cast<HTMLFormatContainer*>(w->HTMLFormatCont());
    ASSERT_NE(format, nullptr);
    Click(format->TableCheck());
    format->TableWidthEF()->setText(QStringLiteral("640"));
    EXPECT_EQ(w->Book()->TableWidthPixels, 640);
    for (const char* pasted : { "wide", "", "-20", "0" }) {
        format->TableWidthEF()->setText(QString::fromLatin1(pasted));
        EXPECT_EQ(w->Book()->TableWidthPixels, 640) << pasted;
    }
    Click(format->TableCheck());
    Click(format->TableCheck());
    EXPECT_EQ(format->TableWidthEF()->text(), u"640");
    format->TableWidthEF()->setText(QStringLiteral("99999999999"));
    EXPECT_EQ(w->Book()->TableWidthPixels, 2147483647);
    Click(w->btns()->OKBtn());
    EXPECT_EQ(Attribute(file, "tablewidthpixels"), u"2147483647");
}

// Only an image file becomes the book's icon, chosen or dropped.
TEST_F(SettingsWindowTest, OnlyAnImageFileBecomesTheIcon)
{
    const QString icon = QDir(dir.path()).filePath(QStringLiteral("icon.PNG"));
    const QString notes = QDir(dir.path()).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(icon, "png"));
    ASSERT_TRUE(TestSupport::WriteFile(notes, "notes"));
    winSettings* w = Window();
    w->init(MakeBook(kAppleTarget));
    ShowPage(w, 9);
    auto* viewer = qobject_cast<AppleHelpViewerSettingsCC*>(w->Page(9));
    ASSERT_NE(viewer, nullptr);
    const auto drop = [viewer](const QString& item) {
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(item) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer->AppleIconPath(), &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer->AppleIconPath(), &event);
    };
    dialogs.files = { notes, QDir(dir.path()).filePath(QStringLiteral("missing.png")) };
    Click(viewer->IconChooseBtn());
    Click(viewer->IconChooseBtn());
    drop(notes);
    drop(dir.path());
    EXPECT_TRUE(w->Book()->AppleIcon().isEmpty());
    EXPECT_FALSE(w->Session().Dirty());
    drop(icon);
    EXPECT_EQ(w->Book()->AppleIcon(), icon);
    EXPECT_EQ(viewer->AppleIconPath()->file(), icon);
}

// The index page menu names its rows by page, not by text: of two index pages of one name, the
// second chosen is the one that becomes the book's.
TEST_F(SettingsWindowTest, IndexPageMenuRowsCarryTheirPages)
{
    const QString file = MakeBook(kWebTarget);
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        ASSERT_TRUE(DBManager::OpenDatabase(&book, model));
        for (qint32 id : { 2, 3 }) {
            FolderRef node(0, QStringLiteral("Intro"), 0);
            node.isIndex = true;
            ASSERT_EQ(node.Save(&book, id), id);
            ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(book.SrcFolder(), id),
                "<root ZOVFileVersion=\"5\" indexfile=\"1\" title=\"Intro\"><rtfData/></root>"));
        }
    }
    winSettings* w = Window();
    w->init(file);
    IndexFileControlsContainer* controls = w->FolderCont()->IndexFileControls();
    QMenu menu;
    controls->BuildMenu(menu);
    QList<QAction*> intro;
    for (QAction* action : menu.actions()) {
        if (action->text() == u"Intro")
            intro.append(action);
    }
    ASSERT_EQ(intro.size(), 2);
    controls->HandleSetIndex(intro.at(1));
    EXPECT_EQ(w->Book()->IndexFileID, 3);
    EXPECT_EQ(w->Book()->IndexFileName, u"Intro");
    EXPECT_TRUE(w->Session().Dirty());
}

} // namespace
