// Each page of the settings window, edited as a writer does and saved: the settings file holds
// what was chosen. One book per target, so that every page of every target is shown and saved.

#include "QtPrinting.h"
#include "SettingsWindowFixture.h"

#include "TestSupport.h"
#include "model/LibrarySets.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "ui/PreferencesHost.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/controls/StyleBtnsCC.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "windows/settings/AppleBundleSettingsCC.h"
#include "windows/settings/AppleHelpViewerSettingsCC.h"
#include "windows/settings/CHMContentContainer.h"
#include "windows/settings/CHMFormatContainer.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/HTMLContentContainer.h"
#include "windows/settings/HTMLContentsStyleCC.h"
#include "windows/settings/HTMLFormatContainer.h"
#include "windows/settings/KeyWordAutoGenContainer.h"
#include "windows/settings/LinkFormatContainer.h"
#include "windows/settings/PageNavigationContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/StyleGlossaryContainer.h"
#include "windows/settings/TextEncodingPopupMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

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

TEST_F(SettingsWindowTest, TextPageRefusesTheLinkColourForCaptions)
{
    winSettings* w = Window();
    w->init(MakeBook());
    const Color before = w->Book()->CaptionColor;
    dialogs.colors = { Color(0x0000FF), Color(0x336699) };
    w->TextCont()->CaptionColorRect_MouseDown();
    EXPECT_EQ(
        prompts.alerts.last(), u"Your color choice cannot be implemented because it is the same as your link color.");
    EXPECT_EQ(w->Book()->CaptionColor, before);
    w->TextCont()->CaptionColorRect_MouseDown();
    EXPECT_EQ(w->Book()->CaptionColor, Color(0x336699));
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

} // namespace
