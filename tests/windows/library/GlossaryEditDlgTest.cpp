// The glossary entry and placeholder editor, typed into and pressed as a writer would, over fake
// hosts.

#include "LibraryEditorFakes.h"

#include "../../ui/DialogTestSupport.h"
#include "TestSupport.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/LineSpelling.h"
#include "ui/SpellChecker.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/StyleEditorCC.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs the dialog against the fakes it inherits: tests fill libraries and front beforehand, then
// read prompts, glossary and libraries to see what the dialog told, stored or stamped. GoogleTest
// builds a new fixture for each test, so recorded calls do not carry over.
class GlossaryEditDlgTest : public ::testing::Test, protected LibraryEditorFakes {
protected:
    void SetUp() override
    {
        // Preferences are reached through static calls rather than through the fixture, so they
        // are set before each test. A style that is newly switched on takes its font and size from
        // these two values.
        Preferences::SetStringValue(PreferenceKeys::kDefaultTextFont, QStringLiteral("Serif"));
        Preferences::SetIntegerValue(PreferenceKeys::kDefaultTextSize, 14);
    }
    // Sends one key event per character, so the fields can refuse characters singly. Tests that
    // call setText instead replace the whole key at once.
    static void Type(QWidget* field, const QString& text) { QTest::keyClicks(field, text); }
    // Clicks the real button, so a disabled OK does nothing, just as for a user.
    static void PressOK(GlossaryEditDlg& dialog) { QTest::mouseClick(dialog.btns()->OKBtn(), Qt::LeftButton); }
};

TEST_F(GlossaryEditDlgTest, ANewEntryIsTypedCheckedAndStored)
{
    // Stored in lower case so that the "Abc" typed below clashes with it only if keys are compared
    // without regard to case.
    AddEntry(libraries.store->GlossaryDict, QStringLiteral("abc"));
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(nullptr, QStringLiteral("Glossary"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Glossary Item"));
    EXPECT_EQ(dialog.st(0)->text(), QStringLiteral("Abbreviation"));
    EXPECT_EQ(dialog.height(), GlossaryEditDlg::kShortHeight);
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());

    // Brackets are refused in both fields, a blank only in the key field.
    Type(dialog.KeyField(), QStringLiteral("A[b c]"));
    EXPECT_EQ(dialog.KeyField()->text(), QStringLiteral("Abc"));
    // One beep for each refused character: the opening bracket, the blank and the closing bracket.
    EXPECT_EQ(prompts.beeps, 3);
    // A key alone is not enough; OK waits until the text field holds something as well.
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    // Blanks count as text.
    Type(dialog.TextField(), QStringLiteral(" [x] "));
    EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral(" x "));
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());

    // A clash is found on OK, not while typing. It alerts with a beep, leaves the dialog open for
    // another try and stores nothing.
    PressOK(dialog);
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a glossary entry for Abc") });
    EXPECT_EQ(prompts.alertBeeps, QList<bool> { true });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(glossary.stores.isEmpty());

    dialog.KeyField()->setText(QStringLiteral("Abd"));
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.Result()->KeyName(), QStringLiteral("Abd"));
    EXPECT_EQ(dialog.Result()->FullText(), QStringLiteral(" x "));
    EXPECT_FALSE(dialog.Result()->Style);
    // The fake records the new key, a bar and the old key. A new entry has no old key, so nothing
    // follows the bar; a rename from abc to abx reads "abx|abc".
    EXPECT_EQ(glossary.stores, QStringList { QStringLiteral("Abd|") });
    // Looking up "abd" finds "Abd", and the dictionary holds the very object that Result()
    // returns, not a copy.
    EXPECT_EQ(libraries.store->GlossaryDict.Value(QStringLiteral("abd")), dialog.Result());
    // A glossary entry is no change that previews follow.
    EXPECT_EQ(libraries.stamps, 0);
    EXPECT_FALSE(dialog.isVisible());
}

// The key field marks a misspelt word as the text field does, under the word, without touching
// the text.
TEST_F(GlossaryEditDlgTest, TheKeyFieldMarksMisspeltWords)
{
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(nullptr, QStringLiteral("Glossary"));
    dialog.show();
    LineSpelling* spelling = dialog.KeyField()->Spelling();
    ASSERT_NE(spelling, nullptr);
    // Uses the test dictionary, so the outcome does not depend on what is installed on the
    // machine.
    spelling->SetChecker(SpellChecker::Shared(TestSupport::DataPath(QStringLiteral("ui/spelling/en_TEST"))));
    // Counts clearly red pixels in a picture of the field. The limits are loose so that blended
    // edges of the mark still count.
    const auto redPixels = [&dialog] {
        const QImage picture = dialog.KeyField()->grab().toImage();
        int red = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                red += c.red() > 160 && c.green() < 110 && c.blue() < 110 ? 1 : 0;
            }
        }
        return red;
    };

    Type(dialog.KeyField(), QStringLiteral("qick"));
    // The single range covers all four letters of "qick". It is read straight after typing, so
    // marking must not wait for a later event.
    EXPECT_EQ(spelling->Marks(), QList<SpellWords::Range>({ { 0, 4 } }));
    EXPECT_GT(redPixels(), 0);
    EXPECT_EQ(dialog.KeyField()->text(), QStringLiteral("qick"));

    dialog.KeyField()->clear();
    Type(dialog.KeyField(), QStringLiteral("quick"));
    EXPECT_TRUE(spelling->Marks().isEmpty());
    // The counterpart of the check on "qick": with a correct word nothing is red, so the red found
    // there came from the mark and not from the field's own drawing.
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(GlossaryEditDlgTest, EditingRenamesWithoutTakingAnotherEntrysKey)
{
    AddEntry(libraries.store->GlossaryDict, QStringLiteral("abc"), QStringLiteral("first"));
    AddEntry(libraries.store->GlossaryDict, QStringLiteral("other"), QStringLiteral("second"));
    const auto stored = libraries.store->GlossaryDict.Value(QStringLiteral("abc"));
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(stored, QStringLiteral("Glossary"));
    dialog.show();
    EXPECT_EQ(dialog.KeyField()->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral("first"));
    // The cursor opens behind the last character, "first" being five characters long.
    EXPECT_EQ(dialog.TextField()->textCursor().position(), 5);
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());

    // An edited entry may keep its own key but not take another's; "OTHER" matches "other" despite
    // its case, and that entry keeps its text.
    dialog.KeyField()->setText(QStringLiteral("OTHER"));
    PressOK(dialog);
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a glossary entry for OTHER") });
    EXPECT_EQ(libraries.store->GlossaryDict.Value(QStringLiteral("other"))->FullText(), QStringLiteral("second"));

    dialog.KeyField()->setText(QStringLiteral("abx"));
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(glossary.stores, QStringList { QStringLiteral("abx|abc") });
    // A rename moves the entry: the old key goes as the new one arrives, so the two never stand
    // side by side.
    EXPECT_FALSE(libraries.store->GlossaryDict.HasKey(QStringLiteral("abc")));
    EXPECT_TRUE(libraries.store->GlossaryDict.HasKey(QStringLiteral("abx")));
    // The item given is never changed.
    EXPECT_EQ(stored->KeyName(), QStringLiteral("abc"));
    // The result is a separate object, so callers must use it rather than expect the item they
    // passed in to change.
    EXPECT_NE(dialog.Result(), stored);
}

TEST_F(GlossaryEditDlgTest, AnEntryFromSelectedTextOpensWithAnEmptyKeyAndCountsAsAnEdit)
{
    AddEntry(libraries.store->GlossaryDict, QStringLiteral("abc"));
    GlossaryEditDlg dialog(Hosts());
    // An entry with text but no key is how selected text arrives. Typing the key is enough to
    // enable OK, since the text is already filled in, and the clash check still applies.
    dialog.Prepare(
        std::make_shared<GlossaryEntry>(QString(), QStringLiteral("selected words")), QStringLiteral("Glossary"));
    dialog.show();
    EXPECT_TRUE(dialog.KeyField()->text().isEmpty());
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    Type(dialog.KeyField(), QStringLiteral("ABC"));
    PressOK(dialog);
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a glossary entry for ABC") });
}

TEST_F(GlossaryEditDlgTest, APlaceholderIsStampedLeftToItsCallerAndKeepsOffBuiltInNames)
{
    libraries.store->AddBuiltInPlaceholders();
    AddEntry(libraries.store->PlaceholderDict, QStringLiteral("Company"), QStringLiteral("Acme"));
    GlossaryEditDlg dialog(Hosts());
    // The second argument chooses the kind of item, and with it the title, the labels and what OK
    // does.
    dialog.Prepare(libraries.store->PlaceholderDict.Value(QStringLiteral("Company")), QStringLiteral("placeholder"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Placeholder item"));
    EXPECT_EQ(dialog.st(0)->text(), QStringLiteral("Placeholder name"));
    EXPECT_EQ(dialog.st(1)->text(), QStringLiteral("Placeholder text"));
    DialogTestSupport::SavePicture(&dialog, QStringLiteral("GlossaryEditDlg-placeholder"));

    dialog.KeyField()->setText(QStringLiteral("ZOV-Print-Page-Link"));
    PressOK(dialog);
    ASSERT_EQ(prompts.alerts.size(), 1);
    // Only the start is compared, because the message goes on after the blank line.
    EXPECT_TRUE(prompts.alerts.first().startsWith(
        QStringLiteral("There is already a default entry for ZOV-Print-Page-Link which cannot be overwritten.\n\n")));
    EXPECT_EQ(libraries.stamps, 0);

    dialog.KeyField()->setText(QStringLiteral("Firm"));
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.Result()->KeyName(), QStringLiteral("Firm"));
    // Accepting a placeholder stamps the library once, whereas a glossary entry leaves the stamps
    // at 0; the refused built-in name above did not stamp either.
    EXPECT_EQ(libraries.stamps, 1);
    EXPECT_TRUE(glossary.stores.isEmpty());
    // The dialog does not touch the placeholder dictionary: "Company" is still there after the
    // rename to "Firm", and replacing it is up to the caller.
    EXPECT_TRUE(libraries.store->PlaceholderDict.HasKey(QStringLiteral("Company")));
}

TEST_F(GlossaryEditDlgTest, TheStylePaneEditsACopyAndDefineStyleOffDropsIt)
{
    auto styled = std::make_shared<GlossaryEntry>(QStringLiteral("hd"), QStringLiteral("Heading text"));
    // The size differs from the preferred 14, so a style started afresh can be told from this one
    // further down.
    styled->Style = std::make_shared<StyleDef>(QStringLiteral("Serif"), 18);
    styled->Style->Bold = true;
    styled->Style->UseBaseSize = true;
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(styled, QStringLiteral("Glossary"));
    dialog.show();
    EXPECT_TRUE(dialog.FormatCheck()->isChecked());
    EXPECT_EQ(dialog.height(), GlossaryEditDlg::kTallHeight);
    EXPECT_TRUE(dialog.styles()->isVisible());
    EXPECT_TRUE(dialog.DefaultSizeCheck()->isChecked());
    // Using the base size turns off the size menu alone; the font menu stays usable until the base
    // font is chosen too.
    EXPECT_FALSE(dialog.styles()->SizePop()->isEnabled());
    EXPECT_TRUE(dialog.styles()->FontMenu()->isEnabled());
    ASSERT_TRUE(dialog.Style());
    // The dialog works on a copy, so clicks in the pane cannot reach the entry's own style before
    // OK, or at all if the dialog is cancelled.
    EXPECT_NE(dialog.Style(), styled->Style);

    QTest::mouseClick(dialog.styles()->ItalBtn(), Qt::LeftButton);
    QTest::mouseClick(dialog.BaseFontChk(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Style()->Italic);
    EXPECT_TRUE(dialog.Style()->UseBaseFont);
    EXPECT_FALSE(dialog.styles()->FontMenu()->isEnabled());
    EXPECT_FALSE(styled->Style->Italic);
    DialogTestSupport::SavePicture(&dialog, QStringLiteral("GlossaryEditDlg"));

    // Off drops the style; on again starts afresh from the preferences.
    QTest::mouseClick(dialog.FormatCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog.height(), GlossaryEditDlg::kShortHeight);
    EXPECT_FALSE(dialog.Style());
    QTest::mouseClick(dialog.FormatCheck(), Qt::LeftButton);
    ASSERT_TRUE(dialog.Style());
    // These are the values from SetUp. Neither the entry's bold and size 18 nor the italic clicked
    // above comes back.
    EXPECT_EQ(dialog.Style()->FontName, QStringLiteral("Serif"));
    EXPECT_EQ(dialog.Style()->Size, 14);
    EXPECT_FALSE(dialog.Style()->Bold || dialog.Style()->Italic || dialog.Style()->Underline);
    EXPECT_EQ(dialog.Style()->FontColor, Color(0));
    EXPECT_FALSE(dialog.DefaultSizeCheck()->isChecked() || dialog.BaseFontChk()->isChecked());
    EXPECT_TRUE(dialog.styles()->SizePop()->isEnabled());

    // Switched off once more so that OK has no style to hand over; the entry given still keeps its
    // own.
    QTest::mouseClick(dialog.FormatCheck(), Qt::LeftButton);
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    EXPECT_FALSE(dialog.Result()->Style);
    EXPECT_TRUE(styled->Style->Bold);
}

TEST_F(GlossaryEditDlgTest, AfterTheCameraTheStyleFollowsWhatThePaneReports)
{
    // The fake front window reports this as the style of its selection, which the camera button
    // picks up.
    front.selection = std::make_shared<StyleDef>(QStringLiteral("Mono"), 9);
    front.selection->Underline = true;
    front.selection->FontColor = Color(0x123456);
    auto entry = std::make_shared<GlossaryEntry>(QStringLiteral("k"), QStringLiteral("text"));
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(entry, QStringLiteral("Glossary"));
    dialog.show();
    QTest::mouseClick(dialog.FormatCheck(), Qt::LeftButton);
    ASSERT_TRUE(dialog.styles()->CameraBtn()->isVisible());
    QTest::mouseClick(dialog.styles()->CameraBtn(), Qt::LeftButton);
    const auto style = dialog.Style();
    ASSERT_TRUE(style);
    // After the camera the pane holds a different style object from the dialog's, so the dialog
    // has to copy the values over instead of relying on a shared pointer.
    EXPECT_NE(dialog.styles()->Style(), style);
    EXPECT_EQ(style->FontName, QStringLiteral("Mono"));
    EXPECT_EQ(style->Size, 9);
    EXPECT_TRUE(style->Underline);
    EXPECT_EQ(style->FontColor, Color(0x123456));
    // Later changes reach it through the pane's events.
    QTest::mouseClick(dialog.styles()->BoldBtn(), Qt::LeftButton);
    EXPECT_TRUE(style->Bold);
    PressOK(dialog);
    ASSERT_TRUE(dialog.Result());
    // The result carries the same style object that was read before the bold click, so that late
    // change is included.
    EXPECT_EQ(dialog.Result()->Style, style);
}

TEST_F(GlossaryEditDlgTest, EnterPressesOKOnlyWhileItIsEnabled)
{
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(nullptr, QStringLiteral("Glossary"));
    dialog.show();
    // Both fields are empty and OK is disabled, so Enter neither closes the dialog nor gives a
    // result.
    QTest::keyClick(dialog.KeyField(), Qt::Key_Enter);
    EXPECT_FALSE(dialog.Result());
    EXPECT_TRUE(dialog.isVisible());
    Type(dialog.KeyField(), QStringLiteral("k"));
    Type(dialog.TextField(), QStringLiteral("line"));
    // Qt tells the main Return key from the keypad's Enter. In the text field Return adds a line
    // break, while Enter presses OK and adds nothing to the text.
    QTest::keyClick(dialog.TextField(), Qt::Key_Return);
    EXPECT_EQ(dialog.TextField()->toPlainText(), QStringLiteral("line\n"));
    QTest::keyClick(dialog.TextField(), Qt::Key_Enter);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.Result()->FullText(), QStringLiteral("line\n"));
}

TEST_F(GlossaryEditDlgTest, AGlossarySetThatCannotBeWrittenIsToldAndTheEntryStaysStored)
{
    // Makes the fake report a failed write. The entry is already in the dictionary by then and
    // stays there, the dialog still gives its result, and the alert comes without the beep that a
    // clash has.
    glossary.writeSucceeds = false;
    GlossaryEditDlg dialog(Hosts());
    dialog.Prepare(nullptr, QStringLiteral("Glossary"));
    dialog.show();
    Type(dialog.KeyField(), QStringLiteral("k"));
    Type(dialog.TextField(), QStringLiteral("t"));
    PressOK(dialog);
    EXPECT_EQ(
        prompts.alerts, QStringList { QStringLiteral("There was a problem saving changes to the glossary set.") });
    EXPECT_EQ(prompts.alertBeeps, QList<bool> { false });
    ASSERT_TRUE(dialog.Result());
    EXPECT_TRUE(libraries.store->GlossaryDict.HasKey(QStringLiteral("k")));
}

TEST_F(GlossaryEditDlgTest, InitRunsModallyAndCancelGivesNothing)
{
    auto entry = std::make_shared<GlossaryEntry>(QStringLiteral("k"), QStringLiteral("t"));
    {
        // Must be set up before init, which does not return until the dialog closes; the click has
        // to come from inside that modal run.
        DialogTestSupport::WhenShown<GlossaryEditDlg>(
            [](GlossaryEditDlg* shown) { QTest::mouseClick(shown->btns()->CancelBtn(), Qt::LeftButton); });
        GlossaryEditDlg dialog(Hosts());
        EditorInterface& editor = dialog;
        EXPECT_FALSE(editor.init(entry));
    }
    {
        DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* shown) {
            shown->KeyField()->setText(QStringLiteral("new"));
            QTest::mouseClick(shown->btns()->OKBtn(), Qt::LeftButton);
        });
        GlossaryEditDlg dialog(Hosts());
        EditorInterface& editor = dialog;
        // The interface returns a general item, so it is cast back to read the glossary fields;
        // the cast would give null for another type.
        const auto result = std::dynamic_pointer_cast<GlossaryEntry>(editor.init(entry));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->KeyName(), QStringLiteral("new"));
    }
    EXPECT_EQ(entry->KeyName(), QStringLiteral("k"));
}

// Ctrl+A selects the whole field in the running dialog, so that typing replaces it.
TEST_F(GlossaryEditDlgTest, CtrlASelectsAllInEitherField)
{
    auto entry = std::make_shared<GlossaryEntry>(QStringLiteral("key"), QStringLiteral("some text"));
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* shown) {
        // The two fields are different classes, so both are cast to QWidget to share one list.
        for (QWidget* field : { static_cast<QWidget*>(shown->KeyField()), static_cast<QWidget*>(shown->TextField()) }) {
            field->setFocus();
            // End clears any selection and puts the cursor last. If Ctrl+A then failed, the typed
            // x would be appended, giving "keyx", and the checks below would notice.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("x"));
        }
        QTest::mouseClick(shown->btns()->OKBtn(), Qt::LeftButton);
    });
    GlossaryEditDlg dialog(Hosts());
    const auto result = std::dynamic_pointer_cast<GlossaryEntry>(static_cast<EditorInterface&>(dialog).init(entry));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->KeyName(), QStringLiteral("x"));
    EXPECT_EQ(result->FullText(), QStringLiteral("x"));
}

} // namespace
