// The book settings window in the running application, with its own dialogs: a new book is built
// in the body font and size its Text page shows, Delete Index File offers only spare index pages
// and deletes at Save, and the window steps aside for the placeholder exclusion window.

#include "AppFixture.h"
#include "QtPrinting.h"
#include "TestSupport.h"
#include "TestText.h"
#include "export/BookBuild.h"
#include "model/GlossaryEntry.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/ListChooserWin.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/IndexFileControlsContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/winSettings.h"
#include "windows/translation/PlaceholderTranslationExclusionWin.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {

class SettingsWindowAppTest : public AppFixture {
protected:
    void Command(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        bar->Refresh();
        QAction* action = bar->Action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    }
    winSettings* OpenSettings()
    {
        Command(&Main(), S("FileEditHelpBookSettings"));
        return app->SettingsWindow;
    }
    void Save(QPointer<winSettings>& window)
    {
        ASSERT_TRUE(window->btns()->OKBtn()->isEnabled()) << appPrompts.alerts.join(u'|').toStdString();
        QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);
    }
    // Chooses the item of the Set Index menu with that caption, as the menu would carry it out.
    static void ChooseInMenu(winSettings* window, const QString& caption)
    {
        IndexFileControlsContainer* controls = window->FolderCont()->IndexFileControls();
        ASSERT_TRUE(controls->SetIndexBtn()->isEnabled());
        QMenu menu;
        controls->BuildMenu(menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == caption) {
                controls->HandleSetIndex(action);
                return;
            }
        }
        FAIL() << "no menu item " << caption.toStdString();
    }
    // Once a modal dialog of the type is up, act runs on it; one left open is closed.
    template <typename Dialog> static void WhenShown(std::function<void(Dialog&)> act)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            poll->stop();
            poll->deleteLater();
            QTimer::singleShot(2000, dialog, [dialog] { dialog->done(QDialog::Rejected); });
            act(*dialog);
        });
        poll->start();
    }
    // The index pages that a build of the book as stored finds, and the book's own.
    static QString StoredIndexPage(const QString& file)
    {
        ModelContext model;
        TestPrompts prompts;
        model.prompts = &prompts;
        auto settings = std::make_shared<BookSettings>(file);
        if (!settings->Read(model))
            return S("<unreadable>");
        HierList list(&model);
        if (!BookBuild::LoadPageTree(model, list, settings))
            return S("<no tree> ") + prompts.alerts.join(u'|');
        return settings->IndexFileName + u'@' + QString::number(settings->IndexFileID);
    }
    static bool HasRow(const BookSettings& book, qint32 id)
    {
        Database db;
        if (!db.ConnectReadOnly(book.DBFile()))
            return false;
        const auto rs = db.SQLSelect(S("SELECT id FROM FolderRefs WHERE id = ?"), { id });
        return rs != nullptr && !rs->AtEnd();
    }
    QString Site() const { return QDir(dir.path()).filePath(S("site")); }
    void GiveTheBookASite()
    {
        ASSERT_TRUE(QDir().mkpath(Site()));
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.DestFolder(Site());
        ASSERT_TRUE(settings.Write(model));
    }
};

// File > New Help Book with nothing but the folders chosen, saved and built: the settings file
// holds the font and size the Text page showed, and no style sheet of the build sets a size of 0.
TEST_F(SettingsWindowAppTest, ANewBookIsBuiltInTheBodyFontAndSizeItsTextPageShows)
{
    const QString folder = QDir(dir.path()).filePath(S("Manual"));
    ASSERT_TRUE(QDir().mkpath(folder + S("/source")));
    ASSERT_TRUE(QDir().mkpath(Site()));
    StartApp();
    const QString file = folder + S("/Manual.zo5i");
    appPrompts.queuedSaveFiles = { file };
    Command(&Main(), S("FileNewHelpBook"));
    QPointer<winSettings> window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    const QString shownFont = window->TextCont()->FontSelector()->currentText();
    const QString shownSize = window->TextCont()->SizeMenu()->currentText();
    ASSERT_FALSE(shownFont.isEmpty());
    window->FolderCont()->SourceFolderChosen(folder + S("/source"), false);
    window->FolderCont()->DestinationFolderChosen(Site());
    ASSERT_NO_FATAL_FAILURE(Save(window));
    ASSERT_TRUE(Main().HasBook());
    ASSERT_EQ(Main().CurrentBook()->File(), file);
    EXPECT_EQ(QString::number(Main().CurrentBook()->Size()), shownSize);
    EXPECT_EQ(QString(Main().CurrentBook()->Font()).remove(u'"'), shownFont);

    // A page, so that the build writes a contents page with its own style sheet.
    appPrompts.queuedTexts = { S("Getting Started") };
    Command(&Main(), MenuCommands::kNewNewPageItem);
    appPrompts.queuedConfirms = { false };
    Command(&Main(), MenuCommands::kFileExport);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Building(); }, 30000));
    const QRegularExpression zeroSize(S("font-size:\\s*0+(\\.0*)?(pt|px|em)?\\s*[;}]"));
    QStringList sheets;
    for (QDirIterator it(Site(), { S("*.css") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString sheet = it.next();
        sheets.append(QFileInfo(sheet).fileName());
        const QString css = QString::fromUtf8(TestSupport::ReadFile(sheet));
        EXPECT_FALSE(css.contains(zeroSize)) << sheet.toStdString() << "\n" << css.toStdString();
    }
    EXPECT_TRUE(sheets.contains(S("styles.css"))) << sheets.join(u',').toStdString();
    EXPECT_TRUE(sheets.contains(S("tocstyles.css"))) << sheets.join(u',').toStdString();
}

// With three index pages, the book's own and one chosen in the window to replace it are never
// offered for deletion; a page deleted goes only at Save, Cancel keeps it, and the book builds
// throughout.
TEST_F(SettingsWindowAppTest, DeleteIndexFileOffersOnlySparePagesAndDeletesAtSave)
{
    ASSERT_NO_FATAL_FAILURE(GiveTheBookASite());
    const QString source = QFileInfo(book).dir().filePath(S("source"));
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    // Three index pages, each the book's for a while: "Live" is the book's at the end.
    qint32 oldId = 0;
    for (const QString& name : { S("Spare"), S("Old"), S("Live") }) {
        QPointer<winSettings> window = OpenSettings();
        ASSERT_NE(window, nullptr);
        appPrompts.queuedTexts = { name };
        ASSERT_NO_FATAL_FAILURE(ChooseInMenu(window, S("Create New Index File")));
        ASSERT_NO_FATAL_FAILURE(Save(window));
        ASSERT_TRUE(StoredIndexPage(book).startsWith(name + u'@')) << StoredIndexPage(book).toStdString();
        if (name == u"Old")
            oldId = Main().CurrentBook()->IndexFileID;
    }
    const QString oldFile = QDir(source).filePath(QString::number(oldId) + S(".xml"));
    const QString live = StoredIndexPage(book);
    const QByteArray settingsBefore = TestSupport::ReadFile(book);

    for (const bool save : { false, true }) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        QPointer<winSettings> window = OpenSettings();
        ASSERT_NE(window, nullptr);
        ASSERT_NO_FATAL_FAILURE(ChooseInMenu(window, S("Spare")));
        QStringList offered;
        WhenShown<ListChooserWin>([&offered](ListChooserWin& chooser) {
            EXPECT_EQ(chooser.windowTitle(), S("Delete Index File"));
            EXPECT_EQ(chooser.lbl()->text(), S("Choose Index file to delete"));
            EXPECT_EQ(chooser.btns()->OKBtn()->text(), S("Delete"));
            EXPECT_EQ(chooser.btns()->CancelBtn()->text(), S("Close"));
            for (int row = 0; row < chooser.lb()->count(); ++row)
                offered.append(chooser.lb()->item(row)->text());
            QTest::mouseClick(chooser.btns()->OKBtn(), Qt::LeftButton);
        });
        appPrompts.queuedConfirms = { true };
        ASSERT_NO_FATAL_FAILURE(ChooseInMenu(window, S("Delete Index File")));
        EXPECT_EQ(offered, QStringList { S("Old") });
        // Nothing is gone yet, and the menu no longer offers the page.
        EXPECT_TRUE(QFileInfo::exists(oldFile));
        EXPECT_TRUE(HasRow(*Main().CurrentBook(), oldId));
        {
            QMenu menu;
            window->FolderCont()->IndexFileControls()->BuildMenu(menu);
            for (const QAction* action : menu.actions())
                EXPECT_NE(action->text(), S("Old"));
        }
        if (save) {
            ASSERT_NO_FATAL_FAILURE(Save(window));
        } else {
            QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
            QTRY_VERIFY(window == nullptr);
        }
        EXPECT_EQ(QFileInfo::exists(oldFile), !save);
        EXPECT_EQ(HasRow(*Main().CurrentBook(), oldId), !save);
        if (!save) {
            EXPECT_EQ(TestSupport::ReadFile(book), settingsBefore);
            EXPECT_EQ(StoredIndexPage(book), live);
        } else {
            EXPECT_TRUE(StoredIndexPage(book).startsWith(S("Spare@"))) << StoredIndexPage(book).toStdString();
        }
        EXPECT_TRUE(Main().HasBookRoot());
    }
}

// Auto-Tag Exclusion hides the settings window while the exclusion window is up, and shows it
// again once that closes.
TEST_F(SettingsWindowAppTest, TheSettingsWindowStepsAsideForTheExclusionWindow)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    auto product = std::make_shared<GlossaryEntry>(S("Product"), S("Quillory"));
    app->WritableLibrary()->PlaceholderDict.SetValue(product->KeyName(), product);
    QPointer<winSettings> window = OpenSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    window->SelectChooserRow(2);
    bool shown = false;
    bool settingsVisible = true;
    WhenShown<PlaceholderTranslationExclusionWin>([&](PlaceholderTranslationExclusionWin& dialog) {
        shown = true;
        settingsVisible = window->isVisible();
        QTest::mouseClick(dialog.btns()->CancelBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(window->TextCont()->AutoExclusionBtn(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(settingsVisible);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
}

// A hand copy of the sample book has no destination folder beside it: its settings show none,
// and the folder dialog of Choose makes one, after which the settings save.
TEST_F(SettingsWindowAppTest, AHandCopyOfTheSampleBookSavesOnceChooseMakesItsDestination)
{
    const QString copy = QDir(dir.path()).filePath(S("sample-book"));
    ASSERT_TRUE(TestSupport::CopyBookFolder(S(QUILLORY_SAMPLE_BOOK), copy));
    const QString file = QDir(copy).filePath(S("Quillory Sample Book.zo5i"));
    StartApp({ file });
    ASSERT_TRUE(Main().HasBook());
    appPrompts.alerts.clear();
    QPointer<winSettings> window = OpenSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(appPrompts.alerts.join(u'|').contains(S("The destination folder setting is invalid")))
        << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_FALSE(window->btns()->OKBtn()->isEnabled());

    const QString made = QDir(dir.path()).filePath(S("New Folder"));
    bool couldMake = false;
    QString buttonName;
    WhenShown<QDialog>([&](QDialog& shown) {
        auto* chooser = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(chooser, nullptr);
        QFileDialog& dialog = *chooser;
        dialog.setDirectory(dir.path());
        auto* newFolder = dialog.findChild<QToolButton*>(S("newFolderButton"));
        couldMake = newFolder != nullptr && newFolder->isEnabled() && newFolder->isVisible();
        if (newFolder != nullptr)
            buttonName = newFolder->toolTip();
        if (couldMake)
            newFolder->click();
        QTRY_VERIFY(QFileInfo(made).isDir());
        dialog.selectFile(made);
        shown.accept();
    });
    QTest::mouseClick(window->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    EXPECT_TRUE(couldMake);
    // The button the guide names.
    EXPECT_EQ(buttonName, S("Create New Folder"));
    ASSERT_TRUE(QFileInfo(made).isDir());
    Save(window);
    ModelContext model;
    BookSettings saved(file);
    ASSERT_TRUE(saved.Read(model));
    EXPECT_EQ(saved.DestFolder(), made);
}

// The settings window closes only through its Save and Cancel, so a quit while it is open asks
// nothing and closes nothing, whichever way it comes; once it is gone the quit goes ahead.
// Cancel in the settings window opened by the Settings button leaves the project window as it
// was: the book chosen, its tree shown with the row the writer was on. So for the sample book,
// and for a book whose destination folder is not made yet, after the window said so.
TEST_F(SettingsWindowAppTest, CancelLeavesTheProjectWindowAsItWas)
{
    struct Case {
        const char* name;
        bool sample;
        bool site;
    };
    for (const Case c : { Case { "with its site", false, true }, Case { "the sample", true, true },
             Case { "site not made yet", false, false } }) {
        SCOPED_TRACE(c.name);
        QString file = book;
        if (c.sample) {
            // Its destination is the folder beside it named after it.
            const QString copy = QDir(dir.path()).filePath(S("sample-book"));
            ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
            file = QDir(copy).filePath(S("Quillory Sample Book.zo5i"));
            ASSERT_TRUE(QDir().mkpath(copy + S("-site")));
        } else if (c.site) {
            GiveTheBookASite();
        } else {
            ASSERT_TRUE(QDir(Site()).removeRecursively());
        }
        StartApp({ file });
        ASSERT_TRUE(Main().HasBook());
        ASSERT_GT(Main().PageList()->ListCount(), 2);
        Main().PageList()->SetListIndex(2);
        const int selectedBook = Main().SelectedBook();
        const int rows = Main().PageList()->ListCount();
        ASSERT_GE(selectedBook, 0);
        QPushButton* settings = nullptr;
        for (QPushButton* button : Main().findChildren<QPushButton*>()) {
            if (button->text() == S("Settings"))
                settings = button;
        }
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(settings->isEnabled());
        appPrompts.alerts.clear();

        QTest::mouseClick(settings, Qt::LeftButton);
        QPointer<winSettings> window = app->SettingsWindow;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(appPrompts.alerts.size(), c.site ? 0 : 1) << appPrompts.alerts.join(u'|').toStdString();
        QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);

        EXPECT_EQ(Main().SelectedBook(), selectedBook);
        EXPECT_TRUE(Main().HasBook());
        EXPECT_EQ(Main().PageList()->ListCount(), rows);
        EXPECT_EQ(Main().PageList()->ListIndex(), 2);
        StopApp();
    }
}

TEST_F(SettingsWindowAppTest, AQuitWhileTheSettingsWindowIsOpenClosesNothing)
{
    const struct {
        const char* name;
        std::function<void()> quit;
    } cases[] = {
        { "File > Quit", [this] { Command(&Main(), MenuCommands::kFileQuit); } },
        { "the project window's close box", [this] { Main().close(); } },
        { "the end of the desktop session", [this] { EXPECT_FALSE(app->CommitData()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
        QPointer<winSettings> window = OpenSettings();
        ASSERT_NE(window, nullptr);
        appPrompts.asked.clear();
        c.quit();
        QTest::qWait(50);
        EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'|').toStdString();
        EXPECT_FALSE(app->QuitInited);
        EXPECT_FALSE(app->isQuitting);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        ASSERT_NE(app->MainWin, nullptr);
        EXPECT_TRUE(Main().isVisible());
        EXPECT_TRUE(Main().HasBook());

        // Cancel closes the settings window, and the quit goes ahead.
        QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);
        Command(&Main(), MenuCommands::kFileQuit);
        EXPECT_TRUE(app->QuitInited);
        StopApp();
    }
}

} // namespace
