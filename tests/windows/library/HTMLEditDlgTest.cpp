// The HTML snippet editor, typed into and pressed as a writer would, over fake hosts.

#include "LibraryEditorFakes.h"

#include "../../ui/DialogTestSupport.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/HTMLEditDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the real HTMLEditDlg with simulated keys and clicks, then looks at the entry it gives
// back, the alerts and beeps, and the count of stamps. A test fills the fake library, builds a
// dialog from Hosts() and either calls Prepare and show to work on it step by step, or calls init,
// which gives its result once the dialog is closed. For init the writer's actions have to be
// registered with WhenShown beforehand. The fakes are a base of the fixture, so every test starts
// with an empty library and counts of zero.
class HTMLEditDlgTest : public ::testing::Test, protected LibraryEditorFakes {
protected:
    // Goes through the button itself, so the press has an effect only while the button is enabled,
    // as with a real mouse.
    static void PressOK(HTMLEditDlg& dialog) { QTest::mouseClick(dialog.btns()->OKBtn(), Qt::LeftButton); }
};

TEST_F(HTMLEditDlgTest, ANewSnippetNeedsBothFieldsAndAFreeName)
{
    // Stored in lower case so that "Footer" further down can clash by its letters alone, whatever
    // their case.
    AddEntry(libraries.store->HTMLEntriesDict, QStringLiteral("footer"));
    HTMLEditDlg dialog(Hosts());
    dialog.Prepare(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HTML snippet item"));
    EXPECT_EQ(dialog.st(0)->text(), QStringLiteral("HTML snippet name"));
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());

    // Blanks are typed in the name; brackets in neither field.
    QTest::keyClicks(dialog.NameField(), QStringLiteral(" "));
    // The name now holds one blank, but the text is still empty, and OK needs both.
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    // Ten keys are pressed and eight arrive: each refused bracket costs one beep, hence the two
    // beeps below.
    QTest::keyClicks(dialog.TextField(), QStringLiteral("<p>[x]</p>"));
    EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral("<p>x</p>"));
    EXPECT_EQ(prompts.beeps, 2);
    // The single blank counts as a name, so the name is not trimmed before the check.
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
    dialog.TextField()->clear();
    // The button follows the text both ways: emptying a field turns OK off again.
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());

    dialog.NameField()->setText(QStringLiteral("Footer"));
    dialog.TextField()->setPlainText(QStringLiteral("<div>[x]</div>"));
    DialogTestSupport::SavePicture(&dialog, QStringLiteral("HTMLEditDlg"));
    PressOK(dialog);
    // The clash is looked for when OK is pressed, not while the name is entered. The alert quotes
    // the writer's spelling, "Footer", not the stored "footer".
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a HTML snippet entry for Footer") });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.NameField()->text(), QStringLiteral("Footer"));
    // A refused press leaves the dialog open with its input and stamps nothing; the stamp belongs
    // to an accepted entry.
    EXPECT_EQ(libraries.stamps, 0);

    dialog.NameField()->setText(QStringLiteral("Header bar"));
    // The same dialog accepts the second press, so a refusal must leave nothing behind that blocks
    // a later one.
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    // Brackets that came in otherwise than typed are kept.
    EXPECT_EQ(dialog.Result()->FullText(), QStringLiteral("<div>[x]</div>"));
    EXPECT_EQ(dialog.Result()->KeyName(), QStringLiteral("Header bar"));
    EXPECT_FALSE(dialog.Result()->Style);
    EXPECT_EQ(libraries.stamps, 1);
    // The caller stores it.
    EXPECT_FALSE(libraries.store->HTMLEntriesDict.HasKey(QStringLiteral("Header bar")));
    // A snippet does not go through the glossary host, although it is a GlossaryEntry too.
    EXPECT_TRUE(glossary.stores.isEmpty());
}

TEST_F(HTMLEditDlgTest, EditingKeepsOrChangesTheNameButNeverToAnothersName)
{
    AddEntry(libraries.store->HTMLEntriesDict, QStringLiteral("footer"), QStringLiteral("<p>f</p>"));
    AddEntry(libraries.store->HTMLEntriesDict, QStringLiteral("header"), QStringLiteral("<p>h</p>"));
    // Held to the end of the test, to show that the dialog builds a new entry and leaves this one
    // unchanged.
    const auto stored = libraries.store->HTMLEntriesDict.Value(QStringLiteral("footer"));
    {
        HTMLEditDlg dialog(Hosts());
        dialog.Prepare(stored);
        dialog.show();
        EXPECT_EQ(dialog.NameField()->text(), QStringLiteral("footer"));
        EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral("<p>f</p>"));
        // Where the platform does not activate the test's window, there is no focus widget at all,
        // and that is accepted too.
        EXPECT_TRUE(dialog.NameField()->hasFocus() || QApplication::focusWidget() == nullptr);
        EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
        // "HEADER" matches another entry and is refused, while "FOOTER" below matches only the
        // entry being edited and is taken.
        dialog.NameField()->setText(QStringLiteral("HEADER"));
        PressOK(dialog);
        EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a HTML snippet entry for HEADER") });
        EXPECT_FALSE(dialog.Result());
        dialog.NameField()->setText(QStringLiteral("FOOTER"));
        PressOK(dialog);
        ASSERT_TRUE(dialog.Result());
        EXPECT_EQ(dialog.Result()->KeyName(), QStringLiteral("FOOTER"));
    }
    {
        // Unchanged: a new entry equal to the old one, still stamped.
        HTMLEditDlg dialog(Hosts());
        dialog.Prepare(stored);
        dialog.show();
        PressOK(dialog);
        ASSERT_TRUE(dialog.Result());
        // Compares the pointers, not the contents: the result has to be another object even when
        // nothing was changed.
        EXPECT_NE(dialog.Result(), stored);
        EXPECT_EQ(dialog.Result()->KeyName(), stored->KeyName());
        EXPECT_EQ(dialog.Result()->FullText(), stored->FullText());
        // One stamp from each block; the refused "HEADER" added none.
        EXPECT_EQ(libraries.stamps, 2);
    }
    EXPECT_EQ(stored->KeyName(), QStringLiteral("footer"));
}

// A snippet's name is free text: double quotes and double brackets that came in otherwise than
// typed are taken, also by a snippet stored so named and saved unchanged. The name's spelling is
// checked while typing, as the text's is.
TEST_F(HTMLEditDlgTest, AnyNameIsTakenAndItsSpellingChecked)
{
    // Each of these names holds a double quote or a pair of brackets, which the rules refuse in
    // glossary and placeholder keys.
    for (const QString& name :
        { QStringLiteral("say \"hi\""), QStringLiteral("a [[b"), QStringLiteral("c]] d"), QStringLiteral("[[x]]") }) {
        HTMLEditDlg dialog(Hosts());
        dialog.Prepare(nullptr);
        dialog.show();
        EXPECT_NE(dialog.NameField()->Spelling(), nullptr);
        dialog.NameField()->setText(name);
        dialog.TextField()->setPlainText(QStringLiteral("<p>x</p>"));
        PressOK(dialog);
        // The name and the alerts are printed on failure, since the loop alone would not tell
        // which name was refused.
        ASSERT_TRUE(dialog.Result()) << name.toStdString() << " " << prompts.alerts.join(u'|').toStdString();
        EXPECT_EQ(dialog.Result()->KeyName(), name);
    }
    AddEntry(libraries.store->HTMLEntriesDict, QStringLiteral("say \"hi\" [[now]]"), QStringLiteral("<p>h</p>"));
    HTMLEditDlg dialog(Hosts());
    dialog.Prepare(libraries.store->HTMLEntriesDict.Value(QStringLiteral("say \"hi\" [[now]]")));
    dialog.show();
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.Result()->KeyName(), QStringLiteral("say \"hi\" [[now]]"));
    // The prompts are shared by all the dialogs above, so this covers the four new names as well.
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
}

TEST_F(HTMLEditDlgTest, EnterPressesOKAndReturnBreaksTheLine)
{
    HTMLEditDlg dialog(Hosts());
    dialog.Prepare(nullptr);
    dialog.show();
    // Both fields are filled first, because Enter can press OK only while it is enabled.
    QTest::keyClicks(dialog.NameField(), QStringLiteral("n"));
    QTest::keyClicks(dialog.TextField(), QStringLiteral("<br>"));
    QTest::keyClick(dialog.TextField(), Qt::Key_Return);
    EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral("<br>\n"));
    QTest::keyClick(dialog.TextField(), Qt::Key_Enter);
    ASSERT_TRUE(dialog.Result());
    // One line break, the one from Return: Enter closed the dialog without adding its own.
    EXPECT_EQ(dialog.Result()->FullText(), QStringLiteral("<br>\n"));
}

TEST_F(HTMLEditDlgTest, TheWindowGrowsItsTextFieldWithinItsBounds)
{
    HTMLEditDlg dialog(Hosts());
    dialog.Prepare(nullptr);
    dialog.show();
    const int before = dialog.TextField()->height();
    dialog.resize(500, 480);
    // The text field takes all the height gained over 342: at 480 it is 138 taller than before.
    EXPECT_EQ(dialog.TextField()->height(), before + 480 - 342);
    EXPECT_EQ(dialog.NameField()->width(), 500 - 40);
    dialog.resize(900, 900);
    // Asks for 900 by 900, beyond the upper bound of 600 each way.
    EXPECT_LE(dialog.width(), 600);
    EXPECT_LE(dialog.height(), 600);
    dialog.resize(300, 100);
    EXPECT_EQ(dialog.height(), 342);
}

TEST_F(HTMLEditDlgTest, CancelAndTheCloseBoxGiveNothingAndStampNothing)
{
    // This entry is in no library: init takes it as it is given.
    auto entry = std::make_shared<GlossaryEntry>(QStringLiteral("n"), QStringLiteral("t"));
    for (const bool closeBox : { false, true }) {
        DialogTestSupport::WhenShown<HTMLEditDlg>([closeBox](HTMLEditDlg* shown) {
            if (closeBox)
                shown->close();
            else
                QTest::keyClick(shown->TextField(), Qt::Key_Escape);
        });
        HTMLEditDlg dialog(Hosts());
        EditorInterface& editor = dialog;
        EXPECT_FALSE(editor.init(entry));
    }
    EXPECT_EQ(libraries.stamps, 0);
    DialogTestSupport::WhenShown<HTMLEditDlg>(
        [](HTMLEditDlg* shown) { QTest::keyClick(shown->NameField(), Qt::Key_Enter); });
    HTMLEditDlg dialog(Hosts());
    // The kind is not used.
    const auto result = std::dynamic_pointer_cast<GlossaryEntry>(dialog.init(entry, QStringLiteral("Glossary")));
    ASSERT_TRUE(result);
    // Enter in the name field presses OK too; the untouched text comes back.
    EXPECT_EQ(result->FullText(), QStringLiteral("t"));
}

// Ctrl+A selects the whole field in the running dialog, so that typing replaces it.
TEST_F(HTMLEditDlgTest, CtrlASelectsAllInEitherField)
{
    auto snippet = std::make_shared<GlossaryEntry>(QStringLiteral("name"), QStringLiteral("<p>old</p>"));
    DialogTestSupport::WhenShown<HTMLEditDlg>([](HTMLEditDlg* shown) {
        for (QWidget* field :
            { static_cast<QWidget*>(shown->NameField()), static_cast<QWidget*>(shown->TextField()) }) {
            field->setFocus();
            // End drops any selection first. Without a working Ctrl+A the "x" would be appended,
            // giving "namex" in place of "x".
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("x"));
        }
        QTest::mouseClick(shown->btns()->OKBtn(), Qt::LeftButton);
    });
    HTMLEditDlg dialog(Hosts());
    const auto result = std::dynamic_pointer_cast<GlossaryEntry>(dialog.init(snippet));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->KeyName(), QStringLiteral("x"));
    EXPECT_EQ(result->FullText(), QStringLiteral("x"));
}

} // namespace
