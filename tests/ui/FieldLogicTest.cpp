/*
 * Exercises the text fields' editing logic through plain values: clips and undo lists, typing
 * runs, key codes, glossary expansion and placeholder tags. A fake text area supplies the string
 * that a clip captures, and the undo tests build their entries from such clips, so an entry can be
 * recognised by its label or by its text. Most of the other tests run a table of cases through one
 * function, with a scoped trace naming the case at fault. No state passes between tests; each
 * builds its own lists, runs and lookups.
 */
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "ui/fields/GlossaryExpansion.h"
#include "ui/fields/JQTextClip.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/PlaceholderTags.h"
#include "ui/fields/StyledTextArea.h"
#include "ui/fields/UndoLists.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Its data is public so a test can set the text directly. Until then it is an empty optional,
// which is how an area answers when it has nothing to give.
class FakeArea final : public StyledTextArea {
public:
    std::optional<QString> RTFData() const override { return data; }
    void SetRTFData(const QString& rtf) override { data = rtf; }
    std::optional<QString> data;
};

// Uses the one string as both the clip's text and the entry's label, so a test can check either.
// The area dies on return while the entry lives on, so the clip has to hold the text itself.
JQUndoAction Entry(const QString& type)
{
    FakeArea area;
    area.data = type;
    return JQUndoAction(std::make_shared<const JQTextClip>(area), type);
}

// Keeps the list's order, oldest first, so one comparison checks both which entries are left and
// how they are arranged.
QStringList Types(const std::deque<JQUndoAction>& list)
{
    QStringList types;
    for (const JQUndoAction& entry : list)
        types.append(entry.Type);
    return types;
}

TEST(JQTextClip, TakesTheWholeTextOrNothing)
{
    FakeArea area;
    // An area without data still yields a usable clip: its text is empty and its binary part null.
    EXPECT_TRUE(JQTextClip(area).fldRTFData.isEmpty());
    EXPECT_EQ(JQTextClip(area).BinaryData, nullptr);
    area.data = QStringLiteral("{\\rtf1 text}");
    EXPECT_EQ(JQTextClip(area).fldRTFData, QStringLiteral("{\\rtf1 text}"));
}

TEST(UndoLists, KeepSeventeenEntriesDroppingTheOldest)
{
    UndoLists lists;
    // Eighteen entries are one more than a list keeps, so "1" falls off the front and "2" to "18"
    // remain. Filling both lists in the same loop also shows that appending to one leaves the
    // other alone; otherwise the sizes below would fall short.
    for (int i = 1; i <= 18; ++i) {
        lists.AppendUndo(Entry(QString::number(i)));
        lists.AppendRedo(Entry(QString::number(i)));
    }
    // Fatal on purpose: front() and back() below are undefined on an empty deque.
    ASSERT_EQ(lists.Undos().size(), 17u);
    ASSERT_EQ(lists.Redos().size(), 17u);
    EXPECT_EQ(lists.Undos().front().Type, QStringLiteral("2"));
    EXPECT_EQ(lists.Undos().back().Type, QStringLiteral("18"));
    EXPECT_EQ(lists.Redos().front().Type, QStringLiteral("2"));

    // A seventeenth entry still fits without a drop.
    UndoLists fresh;
    for (int i = 1; i <= 17; ++i)
        fresh.AppendUndo(Entry(QString::number(i)));
    EXPECT_EQ(fresh.Undos().front().Type, QStringLiteral("1"));
}

TEST(UndoLists, TakeTheNewestAndNameTheMenuItems)
{
    UndoLists lists;
    // Taking from an empty list answers an empty optional. With no entry to name, the menu items
    // fall back to the bare verbs.
    EXPECT_FALSE(lists.TakeNewestUndo());
    EXPECT_EQ(lists.UndoItemText(), QStringLiteral("Undo"));
    EXPECT_EQ(lists.RedoItemText(), QStringLiteral("Redo"));
    lists.AppendUndo(Entry(QStringLiteral("Typing")));
    lists.AppendUndo(Entry(QStringLiteral("Paste")));
    lists.AppendRedo(Entry(QStringLiteral("Cut")));
    EXPECT_EQ(lists.UndoItemText(), QStringLiteral("Undo Paste"));
    EXPECT_EQ(lists.RedoItemText(), QStringLiteral("Redo Cut"));
    // Taking removes the entry as well as returning it, so only "Typing" is left in the list
    // afterwards.
    const std::optional<JQUndoAction> newest = lists.TakeNewestUndo();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Type, QStringLiteral("Paste"));
    EXPECT_EQ(newest->TextClip()->fldRTFData, QStringLiteral("Paste"));
    EXPECT_EQ(Types(lists.Undos()), QStringList { QStringLiteral("Typing") });
    // An entry with a null clip counts as empty even though it carries a label.
    EXPECT_TRUE(JQUndoAction(std::shared_ptr<const JQTextClip>(), QStringLiteral("Typing")).IsEmpty());
}

// KeyAt answers true when a key begins a new undo step and false when it joins the current one. A
// gap of 45 ticks still joins and 46 does not. In the last case the gaps are 40, 40, 40 and 46, so
// only the first and last keys start a step; measured from the first key, the one at 180 would
// already be 80 ticks away and start one too.
TEST(TypingRun, GapsUpToFortyFiveTicksStayInOneStep)
{
    struct Case {
        const char* name;
        std::vector<qint64> ticks;
        // Runs parallel to ticks and must be as long, because the loop indexes both with the same
        // i.
        std::vector<bool> starts;
    };
    const Case cases[] = {
        { "the first key starts a step, even at tick 0", { 0 }, { true } },
        { "45 ticks apart", { 100, 145 }, { true, false } },
        { "46 ticks apart", { 100, 146 }, { true, true } },
        { "measured from the previous key, not the first", { 100, 140, 180, 220, 266 },
            { true, false, false, false, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run remembers earlier keys, so each case needs a new one. The tick 0 case relies on
        // this: a run that took 0 for its previous tick would see no gap and miss the first step.
        TypingRun run;
        for (std::size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_EQ(run.KeyAt(c.ticks[i]), c.starts[i]) << "key " << i;
    }
}

// Conversion takes two steps: KeyString turns the Qt key, its text and the Shift state into a
// string, and Code turns that string into a number, 0 when the key has none. Enter and Return both
// arrive with the text "\r" yet must give 3 and 13, so the text alone cannot decide. Backtab gives
// the same 9 as Tab.
TEST(KeyCodes, QtKeysBecomeTheFieldsCodes)
{
    struct Case {
        int key;
        QString text;
        bool shift;
        int code;
    };
    const Case cases[] = {
        { Qt::Key_Enter, QStringLiteral("\r"), false, 3 },
        { Qt::Key_Backspace, QStringLiteral("\b"), false, 8 },
        { Qt::Key_Tab, QStringLiteral("\t"), false, 9 },
        { Qt::Key_Backtab, QString(), true, 9 },
        { Qt::Key_Return, QStringLiteral("\r"), false, 13 },
        { Qt::Key_Escape, QStringLiteral("\x1b"), false, 27 },
        { Qt::Key_Left, QString(), false, 28 },
        { Qt::Key_Right, QString(), false, 29 },
        { Qt::Key_Up, QString(), false, 30 },
        { Qt::Key_Down, QString(), false, 31 },
        { Qt::Key_Delete, QStringLiteral("\x7f"), false, 127 },
        { Qt::Key_A, QStringLiteral("a"), false, 'a' },
        { Qt::Key_A, QStringLiteral("A"), true, 'A' },
        // With Control held the text is a control character; the key's own letter stands in.
        { Qt::Key_Z, QStringLiteral("\x1a"), false, 'z' },
        { Qt::Key_Slash, QStringLiteral("/"), false, '/' },
        { Qt::Key_Shift, QString(), true, 0 },
        { Qt::Key_F5, QString(), false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyCodes::Code(KeyCodes::KeyString(c.key, c.text, c.shift)), c.code);
    }
}

TEST(GlossaryExpansion, TheWordAroundTheCaretWithTheKeyAdded)
{
    struct Case {
        const char* text;
        int caret;
        const char* key;
        const char* candidate;
        // start and length cover the characters already in the text, without the typed key: "xt"
        // plus "m" gives the candidate "xtm" but a length of 2.
        int start;
        int length;
    };
    // A letter is added at the end of the word, not at the caret: in "tmp" with the caret at 1,
    // "m" gives "tmpm" and not "tmmp". Space and Return end the word instead, so they are left out
    // of the candidate. A line break bounds a word as a space does, which is why "a\nt" yields a
    // start of 2.
    const Case cases[] = {
        { "", 0, "t", "t", 0, 0 },
        { "t", 1, "m", "tm", 0, 1 },
        { "xt", 2, "m", "xtm", 0, 2 },
        // The word runs on past the caret.
        { "tmp", 1, "m", "tmpm", 0, 3 },
        { "a tm", 4, " ", "tm", 2, 2 },
        { "a tm", 4, "\r", "tm", 2, 2 },
        // After a space the candidate is the key alone, put in at the caret.
        { "tm ", 3, "x", "x", 3, 0 },
        // A bracket ends the word on the right of the caret, not on its left.
        { "t[x]", 1, "m", "tm", 0, 1 },
        { "[t", 2, "m", "[tm", 0, 2 },
        { "a\nt", 3, "m", "tm", 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GlossaryExpansion::Word word
            = GlossaryExpansion::WordAt(QString::fromUtf8(c.text), c.caret, QString::fromUtf8(c.key));
        EXPECT_EQ(word.candidate, QString::fromUtf8(c.candidate));
        EXPECT_EQ(word.start, c.start);
        EXPECT_EQ(word.length, c.length);
    }
}

TEST(GlossaryExpansion, AKeyThatCompletesAnAbbreviationGivesItsEntry)
{
    GlossaryEntry plain(QStringLiteral("tm"), QStringLiteral("Trademark"));
    GlossaryEntry styled(QStringLiteral("bb"), QStringLiteral("Bold text"));
    styled.Style = std::make_shared<StyleDef>();
    QStringList asked;
    // Notes each key it is asked for, so a test can tell a lookup that found nothing from one that
    // was never made. It returns pointers to the two local entries, which must outlive its use.
    const GlossaryExpansion::Lookup lookup = [&](const QString& key) -> const GlossaryEntry* {
        asked.append(key);
        return key == u"tm" ? &plain : key == u"bb" ? &styled : nullptr;
    };
    struct Case {
        const char* what;
        const char* text;
        int caret;
        QString key;
        bool command;
        bool expands;
        int start;
        int length;
    };
    // In "Line one\nt" the line break is at 8 and the "t" at 9, so the replaced range starts at 9
    // with length 1: positions count from the start of the whole text, not of the line. The
    // Control case has the same text and key as the first, so only the command flag stops it.
    const Case cases[] = {
        { "last letter typed", "t", 1, QStringLiteral("m"), false, true, 0, 1 },
        { "on a line of its own", "Line one\nt", 10, QStringLiteral("m"), false, true, 9, 1 },
        { "space after a pasted key", "a tm", 4, QStringLiteral(" "), false, true, 2, 2 },
        { "Return after a pasted key", "a tm", 4, QStringLiteral("\r"), false, true, 2, 2 },
        { "another word", "x", 1, QStringLiteral("m"), false, false, 0, 0 },
        { "Control key", "t", 1, QStringLiteral("m"), true, false, 0, 0 },
        { "Tab", "tm", 2, QString(QChar(KeyCodes::kTab)), false, false, 0, 0 },
        { "right arrow", "tm", 2, QString(QChar(KeyCodes::kRight)), false, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<GlossaryExpansion::Expansion> expansion
            = GlossaryExpansion::Expand(QString::fromUtf8(c.text), c.caret, c.key, c.command, lookup);
        ASSERT_EQ(expansion.has_value(), c.expands);
        // Without an expansion the optional is empty and must not be dereferenced below.
        if (!c.expands)
            continue;
        EXPECT_EQ(expansion->start, c.start);
        EXPECT_EQ(expansion->length, c.length);
        EXPECT_EQ(expansion->text, QStringLiteral("Trademark"));
        EXPECT_EQ(expansion->style, nullptr);
    }

    // The table above has filled the record, so it is emptied before checking that these keys make
    // no lookup at all, even beside the complete abbreviation "tm".
    asked.clear();
    for (const QString& key : { QString(QChar(KeyCodes::kTab)), QString(QChar(KeyCodes::kUp)) })
        GlossaryExpansion::Expand(QStringLiteral("tm"), 2, key, false, lookup);
    EXPECT_TRUE(asked.isEmpty()) << "Tab and the arrows look nothing up";

    const std::optional<GlossaryExpansion::Expansion> withStyle
        = GlossaryExpansion::Expand(QStringLiteral("b"), 1, QStringLiteral("b"), false, lookup);
    ASSERT_TRUE(withStyle.has_value());
    // Compares pointers: the expansion shares the entry's style object and does not carry a copy
    // of it.
    EXPECT_EQ(withStyle->style, styled.Style);
    // The empty braces pass a lookup with nothing in it. The same text and key expanded above, so
    // the missing glossary alone makes the difference.
    EXPECT_FALSE(GlossaryExpansion::Expand(QStringLiteral("t"), 1, QStringLiteral("m"), false, {}))
        << "no glossary expands nothing";
}

TEST(PlaceholderTags, ACaretAfterTheTagsFirstCharacterUpToItsEndIsInIt)
{
    const QString tag = QStringLiteral("[[placeholder]]Name[[/placeholder]]");
    const QString text = u'x' + tag + u'y';
    // One past the tag's last character. The tag has 35 characters and starts at 1, so end is 36:
    // carets 2 to 36 are in it, while 1, just before the first bracket, and 37 are not.
    const int end = 1 + int(tag.size());
    struct Case {
        int caret;
        bool in;
    };
    const Case cases[] = { { 0, false }, { 1, false }, { 2, true }, { 20, true }, { end, true }, { end + 1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        const std::optional<PlaceholderTags::Span> found = PlaceholderTags::TagAtCaret(text, c.caret);
        ASSERT_EQ(found.has_value(), c.in);
        if (found) {
            EXPECT_EQ(found->start, 1);
            EXPECT_EQ(found->end, end);
        }
    }
    // Letter case does not matter; an unclosed tag holds no caret; the second of two tags.
    EXPECT_TRUE(PlaceholderTags::TagAtCaret(QStringLiteral("[[PLACEHOLDER]]a[[/Placeholder]]"), 3));
    EXPECT_FALSE(PlaceholderTags::TagAtCaret(QStringLiteral("ab [[placeholder]]Name"), 6));
    // The caret is at 37, two past the start of the second tag at 35, so the search has to go on
    // beyond the first match.
    const std::optional<PlaceholderTags::Span> second = PlaceholderTags::TagAtCaret(tag + tag, int(tag.size()) + 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->start, int(tag.size()));
}

TEST(PlaceholderTags, KeysMoveAndDeleteASelectedTagAsOneUnit)
{
    struct Case {
        const char* name;
        int code;
        bool command;
        // When false, the field still handles the key itself after any caret move.
        bool consumed;
        bool beep;
        // Empty means the selection stays as it is, as for a plain backspace or Return.
        std::optional<int> caret;
        bool removes;
    };
    // The tag is selected from 1 for 35 characters.
    const Case cases[] = {
        { "left arrow: before the tag", 28, false, true, false, 1, false },
        { "up arrow: before the tag", 30, false, true, false, 1, false },
        { "right arrow: one past the tag's end", 29, false, true, false, 37, false },
        { "down arrow", 31, false, true, false, 37, false },
        { "typed character: moves, then goes on", 'z', false, false, false, 37, false },
        { "backspace beeps", 8, false, true, true, std::nullopt, false },
        { "command-backspace deletes", 8, true, true, false, 1, true },
        { "return goes on with the tag selected", 13, false, false, false, std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tag runs from 1 to 36. The arrows land at 1 or 37, the nearest carets that
        // TagAtCaret does not count as inside; stopping at 36 would leave the caret in the tag.
        const PlaceholderTags::KeyOutcome outcome = PlaceholderTags::KeyOnSelectedTag(1, 35, c.code, c.command);
        EXPECT_EQ(outcome.consumed, c.consumed);
        EXPECT_EQ(outcome.beep, c.beep);
        EXPECT_EQ(outcome.caret, c.caret);
        ASSERT_EQ(outcome.remove.has_value(), c.removes);
        if (outcome.remove) {
            EXPECT_EQ(outcome.remove->start, 1);
            EXPECT_EQ(outcome.remove->end, 36);
        }
    }
}

TEST(PlaceholderTags, TheMenuListsTheLibrarySortedWithoutTheImageFolder)
{
    LibraryStore::EntryDict library;
    // With no names to list and no tag to remove there is no menu at all, whether the library is
    // empty or null.
    EXPECT_FALSE(PlaceholderTags::MenuItems(&library, false));
    EXPECT_FALSE(PlaceholderTags::MenuItems(nullptr, false));
    EXPECT_EQ(*PlaceholderTags::MenuItems(nullptr, true),
        (QStringList { QStringLiteral("Remove Placeholder"), QStringLiteral("-") }));
    for (const char* name : { "version", "ZOV-Image-Folder-Placeholder", "Author", "build" })
        library.SetValue(
            QString::fromUtf8(name), std::make_shared<GlossaryEntry>(QString::fromUtf8(name), QStringLiteral("text")));
    EXPECT_EQ(*PlaceholderTags::MenuItems(&library, false),
        (QStringList { QStringLiteral("Author"), QStringLiteral("build"), QStringLiteral("version") }));
    // The remove item and the separator come first, so the library's names start at index 2 here
    // and at 0 without them.
    EXPECT_EQ(PlaceholderTags::MenuItems(&library, true)->mid(0, 3),
        (QStringList { QStringLiteral("Remove Placeholder"), QStringLiteral("-"), QStringLiteral("Author") }));
}

} // namespace
