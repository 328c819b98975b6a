// The application's answers to the core's questions: the dialog each kind of question shows,
// and what pressing each of its buttons answers.

#include "DialogTestSupport.h"
#include "FieldTestSupport.h"

#include "ui/DialogPrompts.h"
#include "ui/dialogs/Asker.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/dialogs/SaveCancelCC.h"
#include "ui/dialogs/SaveConfirm.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/SelectAllEditField.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using DialogTestSupport::WhenShown;

namespace {

using AlertTypes = UserPrompts::AlertTypes;

// The captions of the buttons the box shows, sorted.
QStringList Captions(QMessageBox* box)
{
    QStringList captions;
    // buttons() lists what was added to the box, visible or not. A button without a caption must
    // therefore be left out of the box altogether, or an empty string would turn up in the list.
    for (QAbstractButton* button : box->buttons())
        captions.append(button->text());
    // The order of the buttons in a message box depends on the platform, so the tests compare
    // sorted captions.
    captions.sort();
    return captions;
}

// Compares the whole text, mnemonic included: "&No" is found, "No" is not. It returns null if
// there is no match, so the caption has to be one the box has unless the caller checks.
QAbstractButton* ButtonCaptioned(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// A window of its own that is active, as the window asking would be.
class ActiveWindow {
public:
    ActiveWindow()
    {
        window.setGeometry(100, 100, 600, 400);
        window.show();
        Activate();
    }
    // Waits until the window is really active, because the prompts take the active window as the
    // parent of their dialogs. It can be called again after a dialog has closed, when the
    // activation may not have come back yet.
    void Activate()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Public, so that the tests can compare a dialog's parent with its address.
    QWidget window;
};

// The answer follows the role of the button and not its caption. In the first two rows the action
// is captioned "Cancel" and the cancel button "Submit", so pressing "Submit" must give
// kCancelButton and pressing "Cancel" kActionButton.
TEST(DialogPrompts, AnAlertShowsOnlyItsCaptionsAndAnswersTheButtonPressed)
{
    struct Case {
        AlertTypes type;
        const char* action;
        const char* cancel;
        const char* alternate;
        const char* pressed;
        QMessageBox::Icon icon;
        QStringList shown; // sorted
        qint32 answer;
    };
    const Case cases[] = {
        { AlertTypes::Caution, "Cancel", "Submit", "", "Submit", QMessageBox::Warning,
            { QStringLiteral("Cancel"), QStringLiteral("Submit") }, UserPrompts::kCancelButton },
        { AlertTypes::Caution, "Cancel", "Submit", "", "Cancel", QMessageBox::Warning,
            { QStringLiteral("Cancel"), QStringLiteral("Submit") }, UserPrompts::kActionButton },
        { AlertTypes::Stop, "Edit", "Close", "Later", "Later", QMessageBox::Critical,
            { QStringLiteral("Close"), QStringLiteral("Edit"), QStringLiteral("Later") },
            UserPrompts::kAlternateButton },
        // A button without a caption stays hidden, and the others keep their answers.
        { AlertTypes::Note, "Save", "", "Later", "Later", QMessageBox::Information,
            { QStringLiteral("Later"), QStringLiteral("Save") }, UserPrompts::kAlternateButton },
        // An empty action caption shows "OK" rather than a blank button.
        { AlertTypes::Question, "", "", "", "OK", QMessageBox::Question, { QStringLiteral("OK") },
            UserPrompts::kActionButton },
        { AlertTypes::Question, "Go", "", "", "Go", QMessageBox::Question, { QStringLiteral("Go") },
            UserPrompts::kActionButton },
        { AlertTypes::None, "Go", "", "", "Go", QMessageBox::NoIcon, { QStringLiteral("Go") },
            UserPrompts::kActionButton },
    };
    // One object answers all the questions in turn, so nothing from one alert may show in the
    // next.
    DialogPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        QStringList shown;
        QString message;
        QString explanation;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            // The box is read while it is up and before the click, and the values are compared
            // after Alert has returned.
            shown = Captions(box);
            message = box->text();
            explanation = box->informativeText();
            icon = box->icon();
            QAbstractButton* button = ButtonCaptioned(box, QString::fromUtf8(c.pressed));
            // Leaves only the handler, before the null pointer is used; the test function itself
            // goes on.
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(prompts.Alert(c.type, QStringLiteral("Invalid"), QStringLiteral("Edit them?"),
                      QString::fromUtf8(c.action), QString::fromUtf8(c.cancel), QString::fromUtf8(c.alternate)),
            c.answer);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(message, QStringLiteral("Invalid"));
        EXPECT_EQ(explanation, QStringLiteral("Edit them?"));
    }
}

// A single text goes into the informative text and leaves the main text empty. With two texts, the
// first is the main one and the second explains it.
TEST(DialogPrompts, AYesNoQuestionShowsItsOneTextAsTheExplanation)
{
    struct Case {
        const char* name;
        // A function for each row, because the plain and the explained question are different
        // methods with different arguments.
        std::function<bool(DialogPrompts& prompts)> ask;
        const char* pressed;
        QString message;
        QString explanation;
        bool answer;
    };
    const Case cases[] = {
        { "plain", [](DialogPrompts& p) { return p.MyConfirm(QStringLiteral("Quit?"), false); }, "&No", QString(),
            QStringLiteral("Quit?"), false },
        { "plain, Yes", [](DialogPrompts& p) { return p.MyConfirm(QStringLiteral("Quit?"), false); }, "Yes", QString(),
            QStringLiteral("Quit?"), true },
        { "explained",
            [](DialogPrompts& p) {
                return p.MyConfirmExplained(
                    QStringLiteral("Move to trash?"), QStringLiteral("It cannot be undone."), false);
            },
            "Yes", QStringLiteral("Move to trash?"), QStringLiteral("It cannot be undone."), true },
    };
    DialogPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        // Starts as "unset", because the plain rows expect an empty text, and an untouched empty
        // variable would pass for it.
        QString message = QStringLiteral("unset");
        QString explanation;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = Captions(box);
            message = box->text();
            explanation = box->informativeText();
            ButtonCaptioned(box, QString::fromUtf8(c.pressed))->click();
        });
        EXPECT_EQ(c.ask(prompts), c.answer);
        // The extra parentheses keep the macro from taking the comma in the list for one between
        // its own arguments.
        EXPECT_EQ(shown, (QStringList { QStringLiteral("&No"), QStringLiteral("Yes") }));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(explanation, c.explanation);
    }
}

// No parent is passed to Alert, so the box has to find the active window itself. Window modal
// means that it blocks that window and leaves unrelated ones usable.
TEST(DialogPrompts, AnAlertBlocksTheActiveWindowAlone)
{
    ActiveWindow asking;
    // Both start with values that the checks reject, so a handler that never ran cannot pass.
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        parent = box->parentWidget();
        modality = box->windowModality();
        ButtonCaptioned(box, QStringLiteral("Close File"))->click();
    });
    DialogPrompts prompts;
    EXPECT_EQ(prompts.Alert(AlertTypes::Caution, QStringLiteral("Invalid File/Folder Settings"), QString(),
                  QStringLiteral("Edit Settings"), QStringLiteral("Close File"), QString()),
        UserPrompts::kCancelButton);
    EXPECT_EQ(parent, &asking.window);
    EXPECT_EQ(modality, Qt::WindowModal);
}

TEST(DialogPrompts, AskRefusesTheCharactersAndTheLengthItIsGiven)
{
    QString prompt;
    WhenShown<Asker>([&prompt](Asker* shown) {
        prompt = shown->ST()->text();
        // Selects "old", so that the typing replaces it; otherwise its three letters would count
        // towards the limit of 4.
        shown->ef()->selectAll();
        // Typed key by key, so the field can refuse single characters: a and b go in, the colon is
        // refused, c goes in, the slash is refused, d makes four, and e and f are over the limit.
        // The answer is "abcd".
        QTest::keyClicks(shown->ef(), QStringLiteral("ab:c/def"));
        shown->btns()->OKBtn()->click();
    });
    DialogPrompts prompts;
    EXPECT_EQ(
        prompts.ask(QStringLiteral("Name?"), QStringLiteral("old"), QStringLiteral(":/"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(prompt, QStringLiteral("Name?"));

    WhenShown<Asker>([](Asker* shown) { shown->btns()->CancelBtn()->click(); });
    // Cancel answers an empty string and not the "old" that the field started with.
    EXPECT_EQ(prompts.ask(QStringLiteral("Name?"), QStringLiteral("old"), QString(), 0), QString());
}

TEST(DialogPrompts, GlossaryAskExpandsFromTheLibraryReadWhenItIsAsked)
{
    auto library = std::make_shared<LibraryStore>();
    LibraryStore::EntryDict placeholders;
    // Fills the library's own glossary with the test entries, among them the "tm" used below. The
    // second dictionary is only there because the call needs one.
    FieldTestSupport::FillGlossary(library->GlossaryDict, placeholders);
    std::shared_ptr<const LibraryStore> current;
    // The function is kept and asked at each question, so the library may arrive later than the
    // prompts. It refers to current, which is declared first and therefore outlives prompts.
    DialogPrompts prompts([&current] { return current; });
    // Used for both questions, so the only thing that differs between the two answers is the
    // library.
    const auto typeTm = [](Asker* shown) {
        shown->glossFld()->selectAll();
        QTest::keyClicks(shown->glossFld(), QStringLiteral("tm"));
        shown->btns()->OKBtn()->click();
    };

    // Before the libraries are read there is nothing to expand.
    WhenShown<Asker>(typeTm);
    EXPECT_EQ(
        prompts.GlossaryAsk(QStringLiteral("Page name?"), QString(), QStringLiteral("\"/:"), 0), QStringLiteral("tm"));

    // From here on the same prompts object finds the library, and the same typing gives
    // "Trademark". The 0 passed as the length does not cut its nine letters.
    current = library;
    WhenShown<Asker>(typeTm);
    EXPECT_EQ(prompts.GlossaryAsk(QStringLiteral("Page name?"), QString(), QStringLiteral("\"/:"), 0),
        QStringLiteral("Trademark"));

    // The refused characters hold in the glossary field too.
    WhenShown<Asker>([](Asker* shown) {
        shown->glossFld()->selectAll();
        // The dot and the slash are among the refused characters, so "a.b/c" leaves "abc", and the
        // "x" it started with was selected and replaced.
        QTest::keyClicks(shown->glossFld(), QStringLiteral("a.b/c"));
        shown->btns()->OKBtn()->click();
    });
    EXPECT_EQ(prompts.GlossaryAsk(QStringLiteral("Item name?"), QStringLiteral("x"), QStringLiteral(":/."), 0),
        QStringLiteral("abc"));
}

TEST(DialogPrompts, TheSaveQuestionAnswersTheButtonPressedOverTheActiveWindow)
{
    using Choice = UserPrompts::SaveChoice;
    struct Case {
        const char* name;
        // A pointer to the strip's accessor and not to a button, because the dialog and its
        // buttons do not exist until the question is asked.
        QPushButton* (SaveCancelCC::*button)() const;
        Choice answer;
    };
    const Case cases[] = {
        { "Save", &SaveCancelCC::OKBtn, Choice::Save },
        { "Don't Save", &SaveCancelCC::DontSaveBtn, Choice::DontSave },
        { "Cancel", &SaveCancelCC::CancelBtn, Choice::Cancel },
    };
    ActiveWindow asking;
    DialogPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each dialog takes the activation, so the window is made active again before the next
        // question; its parent is checked in each round.
        asking.Activate();
        QString text;
        QWidget* parent = nullptr;
        WhenShown<SaveConfirm>([&](SaveConfirm* shown) {
            text = shown->ST()->text();
            parent = shown->parentWidget();
            (shown->btns()->*c.button)()->click();
        });
        // The dialog's own result is translated into a SaveChoice, and each of the three buttons
        // must keep its own meaning.
        EXPECT_EQ(prompts.AskSaveChanges(QStringLiteral("Save changes?")), c.answer);
        EXPECT_EQ(text, QStringLiteral("Save changes?"));
        EXPECT_EQ(parent, &asking.window);
    }
}

} // namespace

namespace {

// A save dialog asked for with its title, folder and file types shows them, and answers the
// file the writer accepts.
TEST(DialogPrompts, ASaveDialogStartsInItsFolderWithItsTitleAndFileTypes)
{
    // A fresh, empty folder, so the suggested file cannot exist yet and accepting does not lead to
    // a question about replacing it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SaveFileRequest request;
    request.prompt = QStringLiteral("Save translation file to...");
    request.title = QStringLiteral("Save Translation File");
    request.folder = folder.path();
    request.suggestedName = QStringLiteral("Guide Translation.zotf");
    request.filter = QStringLiteral("Quillory 5 Translation (*.zotf)");
    QString title;
    QString directory;
    QStringList filters;
    // Watched as a QDialog, because accept() is public there but protected in QFileDialog. The
    // call is virtual, so the file dialog's own accept still runs. If some other dialog came up,
    // the cast would fail and the title would stay empty.
    WhenShown<QDialog>([&](QDialog* shown) {
        if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
        }
        shown->accept();
    });
    DialogPrompts prompts;
    const QString chosen = prompts.ChooseSaveFileFor(request);
    EXPECT_EQ(title, request.title);
    // Both sides go through QDir's absolutePath, so that they are written in the same form.
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    EXPECT_EQ(filters, QStringList { request.filter });
    // Nothing was typed, so the answer has to be made of the requested folder and the suggested
    // name.
    EXPECT_EQ(chosen, QDir(folder.path()).filePath(request.suggestedName));
}

} // namespace
