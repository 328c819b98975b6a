/*
 * Drives a PromptRelay from two threads: a Worker asks the blocking questions while the test's
 * thread plays the part of the user interface. The tests steer the order by how they wait.
 * WaitUntil sleeps without handling events, so a question stays posted and unshown, while
 * QTest::qWaitFor and processEvents let the relay show it through TestPrompts or real dialogs. The
 * worker writes its answers into plain locals of the test, which are read only after its done flag
 * is seen set.
 */
#include "windows/project/PromptRelay.h"

#include "TestPrompts.h"
#include "ui/DialogPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs the call on a thread of its own; the test's thread shows what it asks.
class Worker {
public:
    // done is declared before pThread and the thread starts in the constructor's body, so both
    // members exist before the thread can touch them. The lambda holds this, so a Worker must stay
    // where it was built.
    explicit Worker(std::function<void()> call)
        : pThread(QThread::create([this, call = std::move(call)] {
            call();
            // Stored last: whoever loads true also sees everything the call wrote.
            done.store(true);
        }))
    {
        pThread->start();
    }
    ~Worker()
    {
        // Blocks until the call has returned, since a QThread must not be deleted while it runs.
        // Declare a Worker after the variables its call captures, so that it is destroyed before
        // them.
        pThread->wait();
        delete pThread;
    }
    std::atomic_bool done { false };

private:
    QThread* pThread;
};

// Waits without running the event loop, so that nothing queued to this thread is handled.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tried before the clock, so one that already holds returns without a sleep.
    // After ten seconds the answer is false, which the callers turn into a failed assertion.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PromptRelay, AWorkersQuestionsAreShownOnTheRelaysThreadAndTheWorkerGetsTheAnswers)
{
    TestPrompts shown;
    // Taken in order: the first confirm gets true, the second false.
    shown.queuedConfirms = { true, false };
    shown.choiceAnswer = 2;
    shown.saveFileAnswer = QStringLiteral("/tmp/out.rtf");
    shown.dataIndexAnswer = QStringLiteral("b.zodb");
    PromptRelay relay(shown);
    int asking = 0;
    // With the relay as context the count runs on the relay's thread, so a plain int will do.
    QObject::connect(&relay, &PromptRelay::Asking, &relay, [&asking] { ++asking; });

    // Each variable starts with a value other than the expected answer, so a call that never
    // delivers is noticed.
    bool yes = false;
    bool no = true;
    qint32 chosen = -1;
    QString file;
    QString index;
    Worker worker([&] {
        relay.myAlert(QStringLiteral("Told"), true);
        yes = relay.MyConfirm(QStringLiteral("First?"), false);
        no = relay.MyConfirmExplained(QStringLiteral("Second?"), QStringLiteral("Because."), true);
        chosen = relay.ChooseFromList(QStringLiteral("Which?"), { QStringLiteral("a"), QStringLiteral("b") });
        file = relay.ChooseSaveFile(QStringLiteral("Save as"), QStringLiteral("Book.rtf"));
        index = relay.DataIndexSearchInit({ QStringLiteral("a.zodb"), QStringLiteral("b.zodb") });
    });
    // Nothing is asked until this thread's event loop runs: the worker waits for it.
    ASSERT_TRUE(WaitUntil([&relay] { return relay.Waiting(); }));
    // The worker is held at its first call, the alert, so an alert blocks it just as a question
    // does.
    EXPECT_FALSE(worker.done.load());
    EXPECT_TRUE(shown.alerts.isEmpty());
    // Runs the event loop, so the six calls are shown and answered one after another.
    ASSERT_TRUE(QTest::qWaitFor([&worker] { return worker.done.load(); }, 10000));

    EXPECT_EQ(shown.alerts, QStringList { QStringLiteral("Told") });
    EXPECT_EQ(shown.questions, (QStringList { QStringLiteral("First?"), QStringLiteral("Second?") }));
    EXPECT_EQ(shown.explanations.last(), QStringLiteral("Because."));
    // One flag for each confirm, in order: false came with "First?", true with "Second?".
    EXPECT_EQ(shown.questionBeeps, (QList<bool> { false, true }));
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(file, QStringLiteral("/tmp/out.rtf"));
    EXPECT_EQ(index, QStringLiteral("b.zodb"));
    // One alert, two confirms, a list, a save dialog and a data index make six.
    EXPECT_EQ(asking, 6);
    EXPECT_FALSE(relay.Waiting());
}

// Each kind of question asked by a worker: what it gets when shown, and when refused.
TEST(PromptRelay, EveryKindOfQuestionReachesTheShowingThreadWhole)
{
    using Choice = UserPrompts::SaveChoice;
    // One kind of question. The answers are held as QVariant so that a single loop can compare
    // buttons, texts and save choices.
    struct Case {
        const char* name;
        // Takes the base class, so the call goes through the virtual interface just as a caller
        // that knows nothing of the relay would make it.
        std::function<QVariant(UserPrompts& prompts)> ask;
        QVariant shownAnswer;
        QVariant refusal;
    };
    const Case cases[] = {
        { "Alert",
            [](UserPrompts& p) {
                return QVariant(p.Alert(UserPrompts::AlertTypes::Caution, QStringLiteral("Invalid"),
                    QStringLiteral("Edit or close?"), QStringLiteral("Edit"), QStringLiteral("Close"), QString()));
            },
            QVariant(UserPrompts::kCancelButton), QVariant(UserPrompts::kNoButton) },
        { "ask",
            [](UserPrompts& p) {
                // The limit of 32 here and 0 in the glossary case let the checks at the end of the
                // loop tell the two apart.
                return QVariant(p.ask(QStringLiteral("Name?"), QStringLiteral("old"), QStringLiteral(":"), 32));
            },
            QVariant(QStringLiteral("typed")), QVariant(QString()) },
        { "GlossaryAsk",
            [](UserPrompts& p) {
                return QVariant(
                    p.GlossaryAsk(QStringLiteral("Item name?"), QStringLiteral("old"), QStringLiteral(":/."), 0));
            },
            QVariant(QStringLiteral("typed")), QVariant(QString()) },
        { "AskSaveChanges", [](UserPrompts& p) { return QVariant(int(p.AskSaveChanges(QStringLiteral("Save?")))); },
            QVariant(int(Choice::DontSave)), QVariant(int(Choice::Cancel)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompts shown;
        // All the canned answers are set for each case; a case uses the one that fits its kind.
        shown.buttonAnswer = UserPrompts::kCancelButton;
        shown.textAnswer = QStringLiteral("typed");
        shown.saveChoice = Choice::DontSave;
        PromptRelay relay(shown);
        QVariant answer;
        {
            // The inner block joins the thread before its answer is compared.
            Worker worker([&] { answer = c.ask(relay); });
            ASSERT_TRUE(WaitUntil([&relay] { return relay.Waiting(); }));
            EXPECT_FALSE(worker.done.load());
            ASSERT_TRUE(QTest::qWaitFor([&worker] { return worker.done.load(); }, 10000));
        }
        EXPECT_EQ(answer, c.shownAnswer);
        // Unlike all the refusals, the empty string among them, so a refused call that wrote
        // nothing would fail.
        QVariant refused = QStringLiteral("unset");
        relay.SetRefusing(true);
        {
            Worker worker([&] { refused = c.ask(relay); });
            // WaitUntil handles no events, so this passes only if a refusal comes back without
            // help from this thread.
            ASSERT_TRUE(WaitUntil([&worker] { return worker.done.load(); }));
        }
        EXPECT_EQ(refused, c.refusal);
        // What was shown arrived with every argument.
        EXPECT_EQ(shown.buttonAlerts.size() + shown.textQuestions.size() + shown.saveQuestions.size(), 1);
        if (!shown.buttonAlerts.isEmpty()) {
            const TestPrompts::ButtonAlert& alert = shown.buttonAlerts.first();
            EXPECT_EQ(alert.type, UserPrompts::AlertTypes::Caution);
            EXPECT_EQ(alert.explanation, QStringLiteral("Edit or close?"));
            EXPECT_EQ(alert.captions, (QStringList { QStringLiteral("Edit"), QStringLiteral("Close"), QString() }));
        }
        if (!shown.textQuestions.isEmpty()) {
            const TestPrompts::TextQuestion& question = shown.textQuestions.first();
            EXPECT_EQ(question.defaultText, QStringLiteral("old"));
            // Only the GlossaryAsk case uses the prompt "Item name?", so the flag must be true
            // there and false for the plain ask.
            EXPECT_EQ(question.glossary, question.prompt == QStringLiteral("Item name?"));
            EXPECT_EQ(question.maxLength, question.glossary ? 0 : 32);
        }
    }
}

// AnswerWaitingNo frees the worker while the request to show its question is still queued to this
// thread. Running the events afterwards proves that the stale request shows nothing.
TEST(PromptRelay, AWaitingQuestionAnsweredNoFromHereIsNeverShown)
{
    TestPrompts shown;
    // The prompts would say yes and pick 1, so the false and -1 checked below can come only from
    // the relay.
    shown.confirmAnswer = true;
    shown.choiceAnswer = 1;
    PromptRelay relay(shown);
    bool answer = true;
    qint32 chosen = 5;
    {
        Worker worker([&] { answer = relay.MyConfirm(QStringLiteral("Empty the folder?"), false); });
        ASSERT_TRUE(WaitUntil([&relay] { return relay.Waiting(); }));
        relay.AnswerWaitingNo();
        ASSERT_TRUE(WaitUntil([&worker] { return worker.done.load(); }));
    }
    {
        Worker worker([&] { chosen = relay.ChooseFromList(QStringLiteral("Which?"), { QStringLiteral("a") }); });
        // The relay waits again here, so the earlier no was used up by its own question and did
        // not turn into lasting refusal.
        ASSERT_TRUE(WaitUntil([&relay] { return relay.Waiting(); }));
        relay.AnswerWaitingNo();
        ASSERT_TRUE(WaitUntil([&worker] { return worker.done.load(); }));
    }
    // The queued showings find their questions answered.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer);
    EXPECT_EQ(chosen, -1);
    EXPECT_TRUE(shown.questions.isEmpty());
    EXPECT_TRUE(shown.listPrompts.isEmpty());
}

// Uses real dialogs, because the point is that one already open closes when its question is
// answered from elsewhere.
TEST(PromptRelay, AQuestionOnScreenAnsweredNoFromHereGoesAway)
{
    DialogPrompts dialogs;
    PromptRelay relay(dialogs);
    bool dialogShown = false;
    // Once the dialog is up, this thread answers for the user, as a quit does.
    QObject::connect(&relay, &PromptRelay::Asking, &relay, [&] {
        // Asking does not mean the dialog is up yet, so the answer is put off by 20 ms. The timer
        // then fires from the event loop that runs while the dialog is shown.
        QTimer::singleShot(20, &relay, [&] {
            dialogShown = QApplication::activeModalWidget() != nullptr;
            relay.AnswerWaitingNo();
        });
    });
    bool answer = true;
    Worker worker([&] { answer = relay.MyConfirm(QStringLiteral("Empty the destination?"), false); });
    ASSERT_TRUE(QTest::qWaitFor([&worker] { return worker.done.load(); }, 10000));
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(answer);
    // The worker may be freed before the dialog has closed, so its going gets a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
}

// The flag is set before the worker starts, so even its first call, the alert, must return at
// once. Every answer the prompts hold is a positive one, which keeps a refusal distinct from a
// shown question.
TEST(PromptRelay, WhileRefusingTheWorkerIsAnsweredAtOnceAndNothingIsShown)
{
    TestPrompts shown;
    shown.confirmAnswer = true;
    shown.saveFileAnswer = QStringLiteral("/tmp/x");
    PromptRelay relay(shown);
    relay.SetRefusing(true);
    bool answer = true;
    QString file = QStringLiteral("unset");
    Worker worker([&] {
        relay.myAlert(QStringLiteral("Dropped"), false);
        answer = relay.MyConfirm(QStringLiteral("Go on?"), false);
        file = relay.ChooseSaveFile(QStringLiteral("Save as"), QStringLiteral("x"));
    });
    ASSERT_TRUE(WaitUntil([&worker] { return worker.done.load(); }));
    // Gives a request queued in spite of the refusal its chance to run, so that the empty lists
    // below mean something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(shown.alerts.isEmpty());
    EXPECT_TRUE(shown.questions.isEmpty());

    // Its own thread asks directly, unless refusing.
    EXPECT_FALSE(relay.MyConfirm(QStringLiteral("Here?"), false));
    relay.SetRefusing(false);
    // No Worker and no event loop here: the call returns with the answer on this same thread.
    EXPECT_TRUE(relay.MyConfirm(QStringLiteral("Here?"), false));
    // One entry from two calls: the refused one was not recorded.
    EXPECT_EQ(shown.questions, QStringList { QStringLiteral("Here?") });
}

// Destroying the relay has to answer the question that is waiting, or the worker would block for
// good. The answer it gives is no, although the prompts would have said yes.
TEST(PromptRelay, ARelayThatGoesAwayLetsItsWaitingWorkerGo)
{
    TestPrompts shown;
    shown.confirmAnswer = true;
    auto relay = std::make_unique<PromptRelay>(shown);
    bool answer = true;
    Worker worker([&] { answer = relay->MyConfirm(QStringLiteral("Still there?"), false); });
    // Once this holds, the worker has already read the pointer out of relay, so emptying relay
    // below does not race with it.
    ASSERT_TRUE(WaitUntil([&relay] { return relay->Waiting(); }));
    // The worker holds the relay's address but never reads it after its answer.
    PromptRelay* gone = relay.release();
    delete gone;
    ASSERT_TRUE(WaitUntil([&worker] { return worker.done.load(); }));
    // A showing left in the queue would run now; none may reach the prompts.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(shown.questions.isEmpty());
}

} // namespace
