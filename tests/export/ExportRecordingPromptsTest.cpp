// A build's prompts: every question reaches the caller's prompts whole and comes back with its
// answer, while the last alert and a No are remembered.

#include "export/ExportRun.h"

#include "TestPrompts.h"

#include <gtest/gtest.h>

namespace {

// A TestPrompts with scripted answers stands behind the recording prompts. Each call has to give
// back the scripted answer and leave its arguments in the caller's lists; a wrapper that answered
// by itself, or that lost an argument on the way, would fail one of the two halves.
TEST(ExportRecordingPrompts, EveryQuestionReachesTheCallersPromptsAndItsAnswerComesBack)
{
    TestPrompts caller;
    // Taken in order, one per MyConfirm: a yes and then a No, so that the first call can show
    // declined still clear and the second can show it set.
    caller.queuedConfirms = { true, false };
    caller.buttonAnswer = UserPrompts::kAlternateButton;
    caller.queuedTexts = { QStringLiteral("typed"), QStringLiteral("expanded") };
    caller.saveChoice = UserPrompts::SaveChoice::DontSave;
    caller.choiceAnswer = 1;
    caller.saveFileAnswer = QStringLiteral("/tmp/book.rtf");
    caller.dataIndexAnswer = QStringLiteral("b.zodb");
    ExportRecordingPrompts prompts(caller);

    prompts.myAlert(QStringLiteral("First"), false);
    prompts.myAlert(QStringLiteral("Stopped"), true);
    EXPECT_TRUE(prompts.MyConfirm(QStringLiteral("Empty it?"), false));
    EXPECT_FALSE(prompts.declined);
    EXPECT_FALSE(prompts.MyConfirm(QStringLiteral("Really?"), true));
    EXPECT_TRUE(prompts.declined);
    // The middle caption is left empty on purpose: it has to arrive as an empty string in its own
    // place, or "C" would move up to the second button.
    EXPECT_EQ(prompts.Alert(UserPrompts::AlertTypes::Stop, QStringLiteral("Which?"), QStringLiteral("Why."),
                  QStringLiteral("A"), QString(), QStringLiteral("C")),
        UserPrompts::kAlternateButton);
    EXPECT_EQ(
        prompts.ask(QStringLiteral("Name?"), QStringLiteral("old"), QStringLiteral(":"), 32), QStringLiteral("typed"));
    EXPECT_EQ(prompts.GlossaryAsk(QStringLiteral("Item name?"), QString(), QStringLiteral("/"), 0),
        QStringLiteral("expanded"));
    EXPECT_EQ(prompts.AskSaveChanges(QStringLiteral("Save?")), UserPrompts::SaveChoice::DontSave);
    EXPECT_EQ(prompts.ChooseFromList(QStringLiteral("Pick"), { QStringLiteral("a"), QStringLiteral("b") }), 1);
    EXPECT_EQ(
        prompts.ChooseSaveFile(QStringLiteral("Save as"), QStringLiteral("book.rtf")), QStringLiteral("/tmp/book.rtf"));
    EXPECT_EQ(
        prompts.DataIndexSearchInit({ QStringLiteral("a.zodb"), QStringLiteral("b.zodb") }), QStringLiteral("b.zodb"));
    prompts.Beep();

    // "First" has been overwritten, and the questions asked since, Alert among them, have not
    // touched the remembered text.
    EXPECT_EQ(prompts.lastAlert, QStringLiteral("Stopped"));
    // One list in call order for alerts and questions alike. DataIndexSearchInit and Beep add
    // nothing to it, hence ten entries.
    EXPECT_EQ(caller.asked,
        (QStringList { QStringLiteral("First"), QStringLiteral("Stopped"), QStringLiteral("Empty it?"),
            QStringLiteral("Really?"), QStringLiteral("Which?"), QStringLiteral("Name?"), QStringLiteral("Item name?"),
            QStringLiteral("Save?"), QStringLiteral("Pick"), QStringLiteral("Save as") }));
    EXPECT_EQ(caller.alertBeeps, (QList<bool> { false, true }));
    EXPECT_EQ(caller.questionBeeps, (QList<bool> { false, true }));
    ASSERT_EQ(caller.buttonAlerts.size(), 1);
    EXPECT_EQ(caller.buttonAlerts.first().type, UserPrompts::AlertTypes::Stop);
    EXPECT_EQ(caller.buttonAlerts.first().explanation, QStringLiteral("Why."));
    EXPECT_EQ(
        caller.buttonAlerts.first().captions, (QStringList { QStringLiteral("A"), QString(), QStringLiteral("C") }));
    ASSERT_EQ(caller.textQuestions.size(), 2);
    EXPECT_EQ(caller.textQuestions.at(0).defaultText, QStringLiteral("old"));
    EXPECT_EQ(caller.textQuestions.at(0).refused, QStringLiteral(":"));
    EXPECT_EQ(caller.textQuestions.at(0).maxLength, 32);
    // ask and GlossaryAsk share the answer queue and this list; the flag alone shows which of the
    // two was called.
    EXPECT_FALSE(caller.textQuestions.at(0).glossary);
    EXPECT_TRUE(caller.textQuestions.at(1).glossary);
    EXPECT_EQ(caller.listItems, (QList<QStringList> { { QStringLiteral("a"), QStringLiteral("b") } }));
    // The dialog's title and suggested file name, joined with a bar.
    EXPECT_EQ(caller.saveDialogs, QStringList { QStringLiteral("Save as|book.rtf") });
    EXPECT_EQ(caller.beeps, 1);
}

} // namespace
