/*
 * Drives the undo history over a headless text area with a clock the tests move by hand. A change
 * is announced to the history before it is made, so that the snapshot holds the text as it was.
 * Undo puts the current text on the redo list and brings the snapshot back, and redo does the
 * reverse. Keys typed close together share one entry, while an added link is undone by its own
 * path, through callbacks into the page's links.
 */
#include "EditorFixture.h"

#include "windows/editor/EditorUndoHistory.h"

#include <gtest/gtest.h>

namespace {

// Holds one history over the fixture's area; tests that need a fresh one build their own on the
// same clock.
class EditorUndoHistoryTest : public ::testing::Test {
protected:
    EditorFixture f;
    qint64 now = 10000;
    // The clock is read through the lambda at each call, so changing now is all it takes to let
    // time pass.
    EditorUndoHistory history { f.area, [this] { return now; } };

    // Types one key, gap ticks after the last. The history is told first, because it has to
    // snapshot the text without the key.
    void Type(const QString& key, qint64 gap)
    {
        now += gap;
        history.KeyTyped(key.at(0).unicode());
        f.area.SetSelText(key);
    }
};

// The gap is measured from the previous key, not from the start of the run. "a" and "b" make one
// step and "c" a second, so the first undo gives "ab" and the next the empty text.
TEST_F(EditorUndoHistoryTest, TypingRunsSplitAfterSixtyTicks)
{
    f.SetText(QString());
    Type(QStringLiteral("a"), 100);
    Type(QStringLiteral("b"), 60);
    EXPECT_EQ(history.Undos().size(), 1) << "60 ticks apart stay in one run";
    Type(QStringLiteral("c"), 61);
    ASSERT_EQ(history.Undos().size(), 2) << "61 ticks start a new run";
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo Typing"));

    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("ab"));
    EXPECT_EQ(history.RedoMenuText(), QStringLiteral("Redo Typing"));
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QString());
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo"));
    // The redo list gives back the newest undone step first, here the run "ab" and not the later
    // "c".
    history.EditRedo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("ab"));
}

TEST_F(EditorUndoHistoryTest, WhichKeysCountAsTyping)
{
    struct Case {
        int code;
        bool counts;
    };
    const Case cases[] = { { 8, true }, { 13, true }, { 32, true }, { 127, true }, { 0x263A, true }, { 3, false },
        { 9, false }, { 27, false }, { 28, false }, { 31, false } };
    for (const Case& c : cases) {
        // A fresh history has nothing to undo, so CanUndo tells whether this one key was recorded.
        EditorUndoHistory alone(f.area, [this] { return now; });
        alone.KeyTyped(c.code);
        EXPECT_EQ(alone.CanUndo(), c.counts) << "key " << c.code;

        // Only a counted key moves the clock: "A", the key 50 ticks later, "B" 50 ticks after it.
        EditorUndoHistory run(f.area, [this] { return now; });
        run.KeyTyped(65);
        now += 50;
        run.KeyTyped(c.code);
        now += 50;
        run.KeyTyped(66);
        EXPECT_EQ(run.Undos().size(), c.counts ? 1 : 2) << "key " << c.code;
    }
}

// Step i is recorded while the text still reads i - 1. The nineteenth entry pushes out Step 1 with
// its snapshot "0", so eighteen undos end at "1", the snapshot of Step 2. The last call finds an
// empty list and still returns true.
TEST_F(EditorUndoHistoryTest, ListsHoldEighteenOldestDropped)
{
    f.SetText(QStringLiteral("0"));
    for (int i = 1; i <= 19; ++i) {
        history.FieldModified(QStringLiteral("Step %1").arg(i));
        f.area.Select(0, f.area.Length());
        f.area.SetSelText(QString::number(i));
    }
    ASSERT_EQ(history.Undos().size(), 18);
    EXPECT_EQ(history.Undos().first().Type, QStringLiteral("Step 2"));
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(history.EditUndo());
    EXPECT_EQ(history.Redos().size(), 18);
    EXPECT_EQ(f.area.Text(), QStringLiteral("1")) << "the oldest snapshot went with its entry";
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo"));
}

TEST_F(EditorUndoHistoryTest, RedoRecordsUnderItsNameAndANewActionKeepsRedo)
{
    f.SetText(QStringLiteral("one"));
    history.FieldModified(QStringLiteral("Cut"));
    f.area.Select(0, 3);
    f.area.SetSelText(QStringLiteral("two"));
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("one"));
    history.EditRedo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("two"));
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo Cut"));
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("one"));

    // At this point the redo list holds "two" under the name Cut, left by the undo just above.
    history.FieldModified(QStringLiteral("Text Change"));
    f.area.Select(0, 3);
    f.area.SetSelText(QStringLiteral("three"));
    ASSERT_EQ(history.Redos().size(), 1) << "a new action keeps the redo list";
    EXPECT_EQ(history.RedoMenuText(), QStringLiteral("Redo Cut"));
    history.ApplyLinkUndo(LinkRef(QStringLiteral("12"), QStringLiteral("one"), 1, 3, QString(), false));
    EXPECT_EQ(history.Redos().size(), 1) << "a new link too";

    // The redo brings back the text as it was before the undo; the text it replaces is the
    // newest undo step, under the redone action's name.
    history.EditRedo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("two"));
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo Cut"));
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("three"));
}

// After an undo or redo even a gap of 0 ticks must not join the earlier run; otherwise the new key
// would have no snapshot of its own and could not be undone.
TEST_F(EditorUndoHistoryTest, KeysRightAfterAnUndoOrRedoStartANewRun)
{
    f.SetText(QStringLiteral("Kept"), 4);
    Type(QStringLiteral("!"), 100);
    history.EditUndo();
    ASSERT_EQ(f.area.Text(), QStringLiteral("Kept"));
    f.area.Select(4, 0);
    Type(QStringLiteral("?"), 0);
    ASSERT_TRUE(history.CanUndo()) << "the key after the undo recorded its own step";
    EXPECT_EQ(history.Redos().size(), 1);
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("Kept"));

    history.EditRedo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("Kept?"));
    f.area.Select(5, 0);
    Type(QStringLiteral("."), 0);
    // One step was recorded by the redo and one by the full stop typed after it.
    EXPECT_EQ(history.Undos().size(), 2) << "the key after the redo too";
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("Kept?"));
}

// Of two recorded steps one is undone, so both lists hold an entry when UndoInit is called.
TEST_F(EditorUndoHistoryTest, UndoInitEmptiesUndosOnly)
{
    f.SetText(QStringLiteral("x"));
    history.FieldModified(QStringLiteral("Paste"));
    history.FieldModified(QStringLiteral("Paste"));
    history.EditUndo();
    history.UndoInit();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    EXPECT_TRUE(history.EditUndo()) << "an empty list still reports the command handled";
}

// The caret was at 0 when the step was recorded and at 4 when it was undone. The undo keeps the 4,
// although it replaces the text.
TEST_F(EditorUndoHistoryTest, UndoKeepsTheCaretOffset)
{
    f.SetText(QStringLiteral("abcdef"));
    history.FieldModified(QStringLiteral("Typing"));
    f.area.Select(4, 0);
    history.EditUndo();
    EXPECT_EQ(f.area.SelStart(), 4);
    EXPECT_EQ(f.area.SelLength(), 0);
}

// The link's looks are set before ApplyLinkUndo, so a snapshot taken there would bring them back.
// Undo has to strip bold, underline and colour from the run itself, and take the record out
// through the callback.
TEST_F(EditorUndoHistoryTest, UndoingAddLinkTakesTheLinkBack)
{
    f.SetText(QStringLiteral("see Setup here"), 2);
    LinkDict links;
    int parses = 0;
    QList<QString> removed;
    // The callbacks hold references to locals, so the undo that calls them must run inside this
    // test body.
    history.SetEvents({ [&] { ++parses; }, [&] { return &links; },
        [&](const LinkRef& link) {
            removed.append(link.LinkText);
            links.Remove(link.LinkText);
        } });
    f.area.Select(4, 5);
    f.area.SetSelBold(true);
    f.area.SetSelUnderline(true);
    f.area.SetSelTextColor(Color(0x0000FF));
    // The link's start is counted from 1: "Setup" is at offset 4 in the area and at 5 in the
    // record.
    LinkRef link(QStringLiteral("12"), QStringLiteral("Setup"), 5, 5, QString(), false);
    links.SetValue(link.LinkText, link);
    history.ApplyLinkUndo(link);
    f.area.Select(2, 0);

    history.EditUndo();
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(removed, QList<QString> { QStringLiteral("Setup") });
    EXPECT_FALSE(links.HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(f.area.SelStart(), 2);
    f.area.Select(5, 1);
    const auto style = f.area.SelStyle();
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.underline);
    EXPECT_EQ(style.color, Color(0));
    EXPECT_EQ(history.RedoMenuText(), QStringLiteral("Redo Add Link"));
}

// The link is missing from the dictionary here, and the undo adds it instead of removing it. The
// parse and removal callbacks are left empty, so undo has to manage without them.
TEST_F(EditorUndoHistoryTest, UndoingAddLinkPutsAMissingRecordBack)
{
    f.SetText(QStringLiteral("Setup"));
    LinkDict links;
    history.SetEvents({ {}, [&] { return &links; }, {} });
    LinkRef link(QStringLiteral("12"), QStringLiteral("Setup"), 1, 5, QString(), false);
    history.ApplyLinkUndo(link);
    history.EditUndo();
    ASSERT_TRUE(links.HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(links.Value(QStringLiteral("Setup")).LinkID, QStringLiteral("12"));
}

} // namespace
