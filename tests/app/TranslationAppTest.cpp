// File > Translation from the project window, as a writer uses it: a page tagged in its editor,
// the book's translation file written, the book built, a translator's language file applied.

#include "AppFixture.h"
#include "TestSupport.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "translation/TranslationApplier.h"
#include "translation/TranslationFile.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"
#include "windows/reports/LogWindow.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/winSettings.h"
#include "windows/translation/BaseLanguageSettings.h"
#include "windows/translation/LanguagePop.h"
#include "windows/translation/PlaceholderTranslationExclusionWin.h"
#include "windows/translation/TranslationWin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <pugixml.hpp>

namespace {

// Drives the translation round trip through menu commands and dialogs, as a user would, instead of
// calling the translation classes directly. SetUp turns on localization in the book's settings
// before an application runs; each test then starts one, issues its commands and reads the outcome
// from output files, the log window, saved settings or the prompts recorded in appPrompts. A modal
// dialog blocks the call that opens it, so a test arms WhenDialogShows first and gives the command
// or click second. Builds and translation runs go on after their command returns, so WaitForEnd
// comes before their output is read.
class TranslationAppTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The paths and settings below use dir and book, which come from the base fixture, so its
        // set-up has to run first.
        AppFixture::SetUp();
        site = QDir(dir.path()).filePath(QStringLiteral("Site"));
        languages = QDir(dir.path()).filePath(QStringLiteral("Languages"));
        // Only the languages folder is created. The site folder stays absent, because one test
        // checks that a cancelled dialog does not create it; the settings test makes it for
        // itself.
        ASSERT_TRUE(QDir().mkpath(languages));
        BookSettings settings(book);
        ModelContext context;
        // Reading before changing means that Write starts from the book's own values and not from
        // a blank settings object.
        ASSERT_TRUE(settings.Read(context));
        settings.Target(kWebTarget);
        settings.DestFolder(site);
        settings.exportForLocalization = true;
        settings.baselanguage = QStringLiteral("English");
        ASSERT_TRUE(settings.Write(context));
    }

    // Triggers a menu command of the window by name. The bar is refreshed first so that the
    // enabled state matches the window as it is now, and that state is asserted because triggering
    // a disabled QAction silently does nothing. A failed assertion returns from this helper only;
    // the calling test goes on unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
    static void Command(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        bar->Refresh();
        QAction* action = bar->Action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    }

    // Turns the event loop until the running job ends, for at most 30 seconds, and returns false
    // on a timeout, so callers assert the result. It returns true at once when nothing is running,
    // so it has to follow the command that starts the job.
    bool WaitForEnd()
    {
        return QTest::qWaitFor([this] { return !Main().Building(); }, 30000);
    }

    // Once a modal dialog of the type shows, act runs on it; a dialog left open is closed.
    template <typename Dialog = TranslationWin> static void WhenDialogShows(std::function<void(Dialog&)> act)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        // The action is captured by value because this helper returns before the dialog opens.
        // Whatever the action itself captures by reference must still exist when the dialog shows.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            // The cast gives null both when no modal widget is up and when it is of another type,
            // so polling goes on past unrelated dialogs.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Stopped before the action runs: an action that turns the event loop would otherwise
            // let the next timeout run it a second time.
            poll->stop();
            poll->deleteLater();
            // Armed before the action, so that a dialog the action fails to close is rejected
            // after two seconds and the blocked command can return. With the dialog as context
            // object, the call is dropped if the dialog is destroyed earlier.
            QTimer::singleShot(2000, dialog, [dialog] { dialog->done(QDialog::Rejected); });
            act(*dialog);
        });
        poll->start();
    }

    // The page "About" with the text typed and tagged in its editor, saved.
    void TagAboutPage(const QString& text)
    {
        // The page is selected first, since the Edit button carries no page of its own and the
        // editor looked up below is the one for this page.
        Main().FindInList(Main().GetRefFromID(kAbout), false);
        Main().PageCont()->EditBtn()->click();
        auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(kAbout));
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), text);
        Command(editor, MenuCommands::kTranslationTagsAutoGenerateTags);
        // The whole text is compared, so the page has to be empty beforehand. "Good morning"
        // becomes "[[str-1]]Good morning[[/str-1]]", and that number 1 is the section number
        // expected later in the translation file.
        EXPECT_EQ(
            editor->Core().context.area.Text(), QStringLiteral("[[str-1]]") + text + QStringLiteral("[[/str-1]]"));
        Command(editor, MenuCommands::kFileSave);
        editor->close();
        // Polled because the window may leave the list of open windows only after the event loop
        // has run again.
        QTRY_VERIFY(Main().GetOpenTextWin(kAbout) == nullptr);
    }

    // The built page of the base language, or of a language folder.
    QString BuiltPage(const QString& language) const
    {
        // For "French" this reads Site/French/Test Book/html/100006.html. A check that some text
        // is absent would also hold for an empty result, so the callers pair it with a check for
        // text that must be there.
        return QString::fromUtf8(TestSupport::ReadFile(
            QDir(site).filePath(language + QStringLiteral("/Test Book/html/%1.html").arg(kAbout))));
    }

    // The same number appears as a literal in the XML and the log lines of the tests below, so a
    // change here has to be made there too.
    static constexpr qint32 kAbout = 100006;
    QString site;
    QString languages;
};

// The steps depend on each other: tagging gives the run its number, the translation file lists the
// run under that number, the build writes the markers, and applying replaces the text between
// them. Applying before the build would find no page to work on.
TEST_F(TranslationAppTest, AWriterMakesATranslationFileAndAppliesALanguageFile)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    Main().show();
    // A failed assertion inside the helper would end only the helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(TagAboutPage(QStringLiteral("Good morning")));

    // The translation file, written on the runner's thread.
    const QString zotf = QDir(dir.path()).filePath(QStringLiteral("Test Book Translation.zotf"));
    // The answer is set before the command because the save prompt is answered while the command
    // runs.
    appPrompts.saveFileAnswer = zotf;
    appPrompts.asked.clear();
    Command(&Main(), MenuCommands::kTranslationSaveTranslationFile);
    ASSERT_TRUE(WaitForEnd());
    // Comparing the whole list fixes the order, the save prompt and then the completion message,
    // and fails on an extra prompt.
    EXPECT_EQ(
        appPrompts.asked, (QStringList { QStringLiteral("Save translation file to..."), TranslationFile::kComplete }));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(zotf.toStdString().c_str()));
    // In pugixml a lookup that finds nothing gives an empty handle, and its attribute value is an
    // empty string. A break anywhere in this chain therefore shows up as a failure of the next
    // assertion and not as a null access.
    pugi::xml_node section
        = doc.child("root").child("data").find_child_by_attribute("page", "page", "100006").child("section");
    ASSERT_STREQ(section.attribute("section").value(), "1");
    EXPECT_STREQ(section.child_value(), "Good morning");

    // The translator's answer: the same file with the run translated, everything else as it was
    // written, originals included.
    section.first_child().set_value("Bonjour");
    // The base name of the file carries the language: French.zolf leads to the output folder
    // French.
    ASSERT_TRUE(doc.save_file(QDir(languages).filePath(QStringLiteral("French.zolf")).toStdString().c_str()));

    // The book built for localization carries the run's markers.
    Command(&Main(), MenuCommands::kFileExport);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(BuiltPage(QStringLiteral("English")).contains(QStringLiteral("<!--str-1-->Good morning<!--/str-1-->")))
        << BuiltPage(QStringLiteral("English")).toStdString();

    // Apply Translation: the folder dropped on the dialog, then OK.
    appPrompts.asked.clear();
    // Tells a dialog that never opened from one that opened but led to no output.
    bool shown = false;
    WhenDialogShows<TranslationWin>([&](TranslationWin& dialog) {
        shown = true;
        dialog.SetFolder(languages);
        SavePicture(&dialog, QStringLiteral("TranslationWin-app"));
        dialog.btns()->OKBtn()->click();
    });
    Command(&Main(), MenuCommands::kTranslationApplyTranslations);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(WaitForEnd());
    // The completion message alone means a run without errors; a run with errors asks about a
    // report instead, as the next test shows.
    EXPECT_EQ(appPrompts.asked, QStringList { TranslationApplier::kComplete })
        << appPrompts.asked.join(u'|').toStdString();
    const QString french = BuiltPage(QStringLiteral("French"));
    EXPECT_TRUE(french.contains(QStringLiteral("Bonjour"))) << french.toStdString();
    EXPECT_FALSE(french.contains(QStringLiteral("Good morning")));
    EXPECT_FALSE(french.contains(QStringLiteral("<!--str-")));
    // The base output keeps its text and loses its markers.
    const QString english = BuiltPage(QStringLiteral("English"));
    EXPECT_TRUE(english.contains(QStringLiteral("Good morning")));
    EXPECT_FALSE(english.contains(QStringLiteral("<!--str-")));
}

// The page is left untagged, so its built file has no marker for section 7, and page 123456 has no
// built file at all. Both errors are expected in the report, which shows that the first does not
// end the run.
TEST_F(TranslationAppTest, ALanguageFilesErrorsShowInTheSharedLogWindow)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    Command(&Main(), MenuCommands::kFileExport);
    ASSERT_TRUE(WaitForEnd());
    // A run the page has no marker for, and a page the book does not have.
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(QStringLiteral("French.zolf")),
        "<root><data><page page=\"100006\"><section section=\"7\">Bonjour</section></page>"
        "<page page=\"123456\"><section section=\"1\">Salut</section></page></data></root>"));

    appPrompts.asked.clear();
    WhenDialogShows<TranslationWin>([&](TranslationWin& dialog) {
        dialog.SetFolder(languages);
        dialog.btns()->OKBtn()->click();
    });
    Command(&Main(), MenuCommands::kTranslationApplyTranslations);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(
        appPrompts.asked, QStringList { QStringLiteral("Would you like to review a report of translation errors?") });
    // The pointer is tested before it is used, and the check polls because the window may appear
    // only after the run has ended.
    QTRY_VERIFY(app->SharedLog != nullptr && app->SharedLog->isVisible());
    LogWindow* log = app->SharedLog;
    EXPECT_EQ(log->windowTitle(), TranslationApplier::kReportTitle);
    // The file lists no contents entry and no navigation text: each of the book's is named first.
    const QStringList lines = log->logFld->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 2),
        QStringList({ QStringLiteral("Couldn't find start tag for section 7 in page 100006 for French"),
            QStringLiteral("Missing file: 123456.html in French folder") }));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("No translation for the contents entry \"")))
        << lines.first().toStdString();
    for (const QString& line : lines.first(lines.size() - 2))
        EXPECT_TRUE(line.startsWith(QStringLiteral("No translation for the "))) << line.toStdString();
    SavePicture(log, QStringLiteral("LogWindow-translation"));

    // A second run with the errors not reviewed leaves the window as it was.
    appPrompts.confirmAnswer = false;
    // Known text is put in the window, so that a report written by the second run would be seen to
    // replace it.
    log->DisplayContentsWithTitle({ QStringLiteral("earlier") }, QStringLiteral("Log"));
    WhenDialogShows<TranslationWin>([&](TranslationWin& dialog) {
        dialog.SetFolder(languages);
        dialog.btns()->OKBtn()->click();
    });
    Command(&Main(), MenuCommands::kTranslationApplyTranslations);
    ASSERT_TRUE(WaitForEnd());
    // Delivers events the run may have left queued, so that a late write to the log is caught by
    // the comparison.
    QApplication::processEvents();
    EXPECT_EQ(log->logFld->toPlainText(), QStringLiteral("earlier"));
}

TEST_F(TranslationAppTest, CancelledDialogAppliesNothingAndNoBaseLanguageIsTold)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    WhenDialogShows<TranslationWin>([](TranslationWin& dialog) { dialog.btns()->CancelBtn()->click(); });
    Command(&Main(), MenuCommands::kTranslationApplyTranslations);
    // Checked right after the command without waiting, since waiting would hide a run that had
    // started.
    EXPECT_FALSE(Main().Building());
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(site));

    // A book without a base language gets the alert and no file.
    Main().CurrentBook()->baselanguage.clear();
    // A file name is supplied so that the absence of the file can't be put down to an unanswered
    // save prompt.
    appPrompts.saveFileAnswer = QDir(dir.path()).filePath(QStringLiteral("x.zotf"));
    Command(&Main(), MenuCommands::kTranslationSaveTranslationFile);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(appPrompts.alerts, QStringList { TranslationFile::kNoBaseLanguage });
    EXPECT_FALSE(QFileInfo::exists(appPrompts.saveFileAnswer));
}

TEST_F(TranslationAppTest, TheSettingsTextPageChoosesTheBaseLanguageAndTheExcludedPlaceholders)
{
    // Save stays off while the book's destination folder is missing, and this test saves.
    ASSERT_TRUE(QDir().mkpath(site));
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    auto product = std::make_shared<GlossaryEntry>(QStringLiteral("Product"), QStringLiteral("Quillory"));
    // This is the single entry that the exclusion dialog is expected to list further down.
    app->WritableLibrary()->PlaceholderDict.SetValue(product->KeyName(), product);
    Command(&Main(), QStringLiteral("FileEditHelpBookSettings"));
    // A QPointer turns null when the window is destroyed, which is what the wait after the OK
    // click relies on.
    QPointer<winSettings> window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    window->SelectChooserRow(2);
    FontSettingsBookContainer* text = window->TextCont();
    auto* chooser = text->BaseLangCC()->findChild<BaseLanguageSettings*>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(text->ExportForLocalizationCB()->isChecked());
    EXPECT_TRUE(chooser->isEnabled());
    EXPECT_EQ(chooser->BaseLanguagePop()->currentText(), QStringLiteral("English"));
    SavePicture(window, QStringLiteral("winSettings-text"));

    // French is chosen; the placeholder "Product" is excluded from automatic tagging.
    chooser->BaseLanguagePop()->setCurrentIndex(LanguagePop::Languages().indexOf(QStringLiteral("French")));
    bool shown = false;
    WhenDialogShows<PlaceholderTranslationExclusionWin>([&](PlaceholderTranslationExclusionWin& dialog) {
        shown = true;
        // On failure this leaves only the lambda; the timer in WhenDialogShows then closes the
        // dialog.
        ASSERT_EQ(dialog.lb()->count(), 1);
        dialog.lb()->item(0)->setCheckState(Qt::Checked);
        SavePicture(&dialog, QStringLiteral("PlaceholderTranslationExclusionWin"));
        dialog.btns()->OKBtn()->click();
    });
    text->AutoExclusionBtn()->click();
    EXPECT_TRUE(shown);
    QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);

    // A new settings object is read after the window has gone, so the checks see what was saved
    // and not what the window held.
    BookSettings saved(book);
    ModelContext context;
    ASSERT_TRUE(saved.Read(context));
    EXPECT_EQ(saved.baselanguage, QStringLiteral("French"));
    EXPECT_EQ(saved.translationExclusionList, QStringLiteral("Product"));
}

} // namespace
