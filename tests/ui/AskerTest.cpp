// The text question: when OK may be pressed, what each entry point answers.

#include "DialogTestSupport.h"
#include "FieldTestSupport.h"

#include "ui/AlertAskConfirmMethods.h"
#include "ui/dialogs/Asker.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/SelectAllEditField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using DialogTestSupport::WhenShown;

namespace {

// Questions are run for real and answered from inside. A test first hands WhenShown a callback,
// then calls an entry point such as init or GlossaryInit, which returns only when the dialog has
// closed. The order matters: the callback is what types into the field and presses a button, so it
// has to be registered before the call and has to close the dialog itself. What can be seen only
// while the dialog is open, such as the state of OK, is stored in locals by the callback and
// checked after the answer is returned.
bool OKEnabled(Asker* dialog) { return dialog->btns()->OKBtn()->isEnabled(); }

using FieldTestSupport::BeepCounter;

// Chooses both the entry point and the field to type into, so that one test body can hold the two
// forms to the same behaviour.
enum class Form { Plain, Glossary };

// Runs one question in the form; answer gets the dialog and the field in use.
QString AskIn(Form form, Asker& dialog, const std::function<void(Asker*, QLineEdit*)>& answer)
{
    // The question starts with Page selected, so typing replaces it unless the callback presses
    // End first. The callback must close the dialog, or the call below does not return.
    WhenShown<Asker>([form, answer](Asker* shown) {
        // The two fields are of different classes; the cast gives both branches the common
        // QLineEdit type.
        QLineEdit* field = form == Form::Plain ? static_cast<QLineEdit*>(shown->ef()) : shown->glossFld();
        answer(shown, field);
    });
    if (form == Form::Plain)
        return dialog.init(QStringLiteral("Page"), QStringLiteral("Name?"), false);
    return dialog.GlossaryInit(QStringLiteral("Page"), QStringLiteral("Name?"), {});
}

TEST(Asker, OKFollowsTheWholeTextOfTheField)
{
    Asker dialog;
    dialog.SetDontAllow(QStringLiteral(":\\/."));
    dialog.SetLimitText(32);
    std::vector<bool> states;
    WhenShown<Asker>([&](Asker* shown) {
        states.push_back(OKEnabled(shown)); // empty default
        QTest::keyClicks(shown->ef(), QStringLiteral("Intro"));
        states.push_back(OKEnabled(shown));
        DialogTestSupport::SavePicture(shown, QStringLiteral("Asker"));
        // Text put in by code is not held to the typed keys' rules.
        shown->ef()->selectAll();
        // The text holds a point and a slash, both refused when typed, yet OK stays on: it depends
        // on the field having text, not on which characters are in it.
        shown->ef()->insert(QStringLiteral("../x"));
        states.push_back(OKEnabled(shown));
        shown->ef()->clear();
        states.push_back(OKEnabled(shown));
        QTest::keyClicks(shown->ef(), QStringLiteral("Chapter two"));
        states.push_back(OKEnabled(shown));
        QTest::keyClick(shown->ef(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.init(QString(), QStringLiteral("Name of the new page:"), false), QStringLiteral("Chapter two"));
    // In order: empty, Intro, the inserted ../x, cleared, Chapter two.
    EXPECT_EQ(states, (std::vector<bool> { false, true, true, false, true }));
}

TEST(Asker, CancelAndEscapeAnswerEmptyWhateverTheField)
{
    // Key_unknown is never pressed; it selects the Cancel button branch.
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_unknown }) {
        Asker dialog;
        WhenShown<Asker>([key](Asker* shown) {
            EXPECT_TRUE(OKEnabled(shown)); // a default text enables OK from the start
            if (key == Qt::Key_Escape)
                QTest::keyClick(shown->ef(), key);
            else
                shown->btns()->CancelBtn()->click();
        });
        // The default text is not handed back on cancel. As OK is off while the field is empty, an
        // empty answer tells the caller that the question was cancelled.
        EXPECT_EQ(dialog.init(QStringLiteral("Intro"), QStringLiteral("Name?"), false), QString());
    }
}

TEST(Asker, URLTestKeepsOKOffUntilTheTextLooksLikeAnAddress)
{
    Asker dialog;
    std::vector<bool> states;
    WhenShown<Asker>([&](Asker* shown) {
        for (const char* text : { "example", "example.com", "http://example.com" }) {
            shown->ef()->setText(QString::fromLatin1(text));
            states.push_back(OKEnabled(shown));
        }
        shown->btns()->OKBtn()->click();
    });
    // The last argument turns the address check on; the other tests pass false.
    EXPECT_EQ(dialog.init(QString(), QStringLiteral("Address:"), true), QStringLiteral("http://example.com"));
    EXPECT_EQ(states, (std::vector<bool> { false, false, true }));
}

TEST(Asker, NumberInitTakesDigitsAndTheDecimalSeparatorOnly)
{
    Asker dialog;
    WhenShown<Asker>([](Asker* shown) {
        // The separator comes from the current locale, so the test also holds where it is a comma.
        // With a point, the keys -1a2.5 leave 12.5: the minus and the letter are dropped.
        QTest::keyClicks(shown->ef(), QStringLiteral("-1a2") + QLocale().decimalPoint() + QStringLiteral("5"));
        shown->btns()->OKBtn()->click();
    });
    EXPECT_EQ(dialog.NumberInit(QString(), QStringLiteral("Width:")),
        QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("5"));
}

TEST(Asker, GlossaryFormShowsTheGlossaryFieldInThePlainOnesPlace)
{
    Asker dialog;
    QPoint plainPlace;
    QPoint glossaryPlace;
    bool plainHidden = false;
    WhenShown<Asker>([&](Asker* shown) {
        plainPlace = shown->ef()->pos();
        glossaryPlace = shown->glossFld()->pos();
        plainHidden = !shown->ef()->isVisible();
        // The default text starts selected.
        EXPECT_EQ(shown->glossFld()->selectedText(), QStringLiteral("Page"));
        // End clears the selection, so the typed words are added to Page instead of replacing it.
        QTest::keyClick(shown->glossFld(), Qt::Key_End);
        QTest::keyClicks(shown->glossFld(), QStringLiteral(" more"));
        shown->btns()->OKBtn()->click();
    });
    EXPECT_EQ(
        dialog.GlossaryInit(QStringLiteral("Page"), QStringLiteral("Item name?"), {}), QStringLiteral("Page more"));
    EXPECT_TRUE(plainHidden);
    EXPECT_EQ(glossaryPlace, plainPlace);
    // Equal places alone would still pass if both fields moved together; this fixes the spot
    // itself.
    EXPECT_EQ(glossaryPlace, QPoint(96, 70));
}

TEST(Asker, AskIDTakesDigitsAndMinusOnly)
{
    WhenShown<Asker>([](Asker* shown) {
        EXPECT_EQ(shown->ST()->text(), QStringLiteral("Item ID to link to:"));
        // Keys are judged one by one and not as a number, so a minus is kept even between digits:
        // 1x2-3. becomes 12-3. NumberInit does the reverse, refusing the minus and keeping the
        // decimal separator.
        QTest::keyClicks(shown->ef(), QStringLiteral("1x2-3."));
        shown->btns()->OKBtn()->click();
    });
    EXPECT_EQ(Globals::AskID(QStringLiteral("Item ID to link to:"), QString()), QStringLiteral("12-3"));
}

TEST(Asker, AskOverAWindowIsCentredOnIt)
{
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    QPoint centreOffset;
    WhenShown<Asker>([&](Asker* shown) {
        // Measured while the dialog is open, against the parent's place on the screen.
        centreOffset = shown->geometry().center() - parent.geometry().center();
        QTest::keyClicks(shown->ef(), QStringLiteral("a:b"));
        // The field drops the typed colon itself.
        EXPECT_EQ(shown->ef()->text(), QStringLiteral("ab"));
        shown->btns()->CancelBtn()->click();
    });
    EXPECT_EQ(AlertAskConfirmMethods::ask(QStringLiteral("Name?"), QString(), QStringLiteral(":"), 0, false, &parent),
        QString());
    // geometry() leaves out the window frame, so a title bar can shift the two centres apart; up
    // to 40 pixels either way is accepted.
    EXPECT_LE(std::abs(centreOffset.x()), 40);
    EXPECT_LE(std::abs(centreOffset.y()), 40);
}

TEST(Asker, TypedRefusedKeysAndKeysPastTheLimitBeepAndAreDropped)
{
    for (const Form form : { Form::Plain, Form::Glossary }) {
        SCOPED_TRACE(form == Form::Plain ? "plain" : "glossary");
        // Made anew for each form, before any key is typed, so the count below belongs to one
        // question only.
        BeepCounter beeps;
        Asker dialog;
        dialog.SetDontAllow(QStringLiteral(":/"));
        dialog.SetLimitText(6);
        bool okOn = false;
        const QString answer = AskIn(form, dialog, [&okOn](Asker* shown, QLineEdit* field) {
            // Keeps the default text, whose four characters then count towards the limit.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, QStringLiteral(":a/bcd"));
            okOn = OKEnabled(shown);
            shown->btns()->OKBtn()->click();
        });
        // "Page" plus "ab" reaches the limit of six: the colon, the slash, "c" and "d" beep.
        EXPECT_EQ(answer, QStringLiteral("Pageab"));
        EXPECT_EQ(beeps.count, 4);
        EXPECT_TRUE(okOn);
    }
}

TEST(Asker, PastedTextStaysWholeAndCanBeConfirmed)
{
    struct Case {
        const char* pasted;
        bool okOn;
    };
    // A refused slash, seven characters against a limit of six, and exactly six. The limits on
    // typing neither trim pasted text nor turn OK off.
    const Case cases[] = { { "../x", true }, { "abcdefg", true }, { "abcdef", true } };
    for (const Form form : { Form::Plain, Form::Glossary }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pasted);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            Asker dialog;
            dialog.SetDontAllow(QStringLiteral("/"));
            dialog.SetLimitText(6);
            // Stays empty if the callback does not run, which the comparison with the pasted text
            // would show.
            QString text;
            bool okOn = true;
            // The returned answer is ignored, because the callback cancels once it has noted the
            // text and the state of OK.
            AskIn(form, dialog, [&](Asker* shown, QLineEdit* field) {
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); // replaces the selected default
                text = field->text();
                okOn = OKEnabled(shown);
                shown->btns()->CancelBtn()->click();
            });
            EXPECT_EQ(text, QString::fromLatin1(c.pasted));
            EXPECT_EQ(okOn, c.okOn);
        }
    }
}

// A page made with a point in its name is renamed from a question that refuses a typed point:
// the name it starts from can still be confirmed, or added to, and only the typed point beeps.
TEST(Asker, ADefaultTextHoldingARefusedCharacterCanBeConfirmed)
{
    for (const Form form : { Form::Plain, Form::Glossary }) {
        SCOPED_TRACE(form == Form::Plain ? "plain" : "glossary");
        BeepCounter beeps;
        Asker dialog;
        dialog.SetDontAllow(QStringLiteral(":/."));
        std::vector<bool> states;
        // Registered directly and not through AskIn, whose default text is fixed to Page.
        WhenShown<Asker>([&states, form](Asker* shown) {
            QLineEdit* field = form == Form::Plain ? static_cast<QLineEdit*>(shown->ef()) : shown->glossFld();
            states.push_back(OKEnabled(shown));
            QTest::keyClick(field, Qt::Key_End);
            // The typed point is dropped with a beep and the rest goes in, so Release 2.0 becomes
            // Release 2.0 beta. The point already in the name stays and does not hold OK back.
            QTest::keyClicks(field, QStringLiteral(". beta"));
            states.push_back(OKEnabled(shown));
            QTest::keyClick(field, Qt::Key_Return);
        });
        const QString answer = form == Form::Plain
            ? dialog.init(QStringLiteral("Release 2.0"), QStringLiteral("Item name?"), false)
            : dialog.GlossaryInit(QStringLiteral("Release 2.0"), QStringLiteral("Item name?"), {});
        EXPECT_EQ(states, (std::vector<bool> { true, true }));
        EXPECT_EQ(answer, QStringLiteral("Release 2.0 beta"));
        EXPECT_EQ(beeps.count, 1);
    }
}

TEST(Asker, CtrlZUndoesAndCtrlShiftZRedoesInTheField)
{
    for (const Form form : { Form::Plain, Form::Glossary }) {
        SCOPED_TRACE(form == Form::Plain ? "plain" : "glossary");
        Asker dialog;
        std::vector<QString> texts;
        const QString answer = AskIn(form, dialog, [&texts](Asker* shown, QLineEdit* field) {
            // The first key replaces the selected Page. The replacement and the five letters must
            // count as one undo step, since a single Ctrl+Z is expected to bring Page back.
            QTest::keyClicks(field, QStringLiteral("Intro"));
            texts.push_back(field->text());
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            texts.push_back(field->text());
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            texts.push_back(field->text());
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            // The dialog is still open: the key went to the field, not to the dialog.
            texts.push_back(shown->isVisible() ? field->text() : QString());
            // Confirms after the last undo, so the answer must be the restored default and not the
            // text that was typed.
            shown->btns()->OKBtn()->click();
        });
        EXPECT_EQ(texts,
            (std::vector<QString> {
                QStringLiteral("Intro"), QStringLiteral("Page"), QStringLiteral("Intro"), QStringLiteral("Page") }));
        EXPECT_EQ(answer, QStringLiteral("Page"));
    }
}

} // namespace
