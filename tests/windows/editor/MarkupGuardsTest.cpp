#include "EditorFixture.h"

#include "windows/editor/LinkRuns.h"
#include "windows/editor/MarkupGuards.h"
#include "windows/editor/SelectionTracking.h"
#include "windows/editor/TagSelection.h"

#include <gtest/gtest.h>

namespace {

class MarkupGuardsTest : public ::testing::Test {
protected:
    EditorFixture f;
    LinkRuns links { f.context };
    TagSelection tags { f.context };
    SelectionTracking tracking { f.context, links, tags };
    MarkupGuards guards { f.context, links };
    bool option = false;

    MarkupGuardsTest()
    {
        f.context.hooks.optionKeyDown = [this] { return option; };
    }

    // Sets the text with the caret at "|", tracks the selection, then sends the key. True when
    // the key was consumed.
    bool Key(const QString& marked, const QString& key)
    {
        const int caret = int(marked.indexOf(u'|'));
        QString text = marked;
        text.remove(caret, 1);
        const QString baseFont = f.state.BaseFont;
        f.state = EditorState();
        f.state.BaseFont = baseFont;
        f.SetText(text, caret);
        tracking.ef_SelChange();
        return guards.ef_Keydown(key, false);
    }
};

struct KeyCase {
    const char* marked;
    const char* key;
    bool consumed;
    int beeps;
    const char* after; // nullptr: unchanged from the tracked state
};

const QString kBS = QStringLiteral("\b");
const QString kDel = QString(QChar(127));

TEST_F(MarkupGuardsTest, KeysBesideMarkup)
{
    const KeyCase cases[] = {
        // No key forms "[[" or "]]".
        { "a[|b", "[", true, 1, nullptr },
        { "a|[b", "[", true, 1, nullptr },
        { "a]|b", "]", true, 1, nullptr },
        { "a|]b", "]", true, 1, nullptr },
        { "a]|b", "[", false, 0, nullptr },
        { "a|b", "[", false, 0, nullptr },
        // Backspace right after "]]" and Delete right before "[[" are refused.
        { "x]]|y", "\b", true, 1, nullptr },
        { "x|[[y", "\x7f", true, 1, nullptr },
        { "|", "\b", false, 0, nullptr },
        { "ab|", "\x7f", false, 0, nullptr },
        // Delete with a whole tag selected: the selection starts with "[[".
        { "a[|[placeholder]]P[[/placeholder]]b", "\x7f", true, 1, nullptr },
        // Return on a whole style, placeholder or anchor tag beeps.
        { "a[|[anchor name=\"t\"]]x[[/anchor]]", "\r", true, 1, nullptr },
        // A letter on a selected style tag is typed after it.
        { "a[|[style \"N\"]]x[[/style]]", "k", false, 0, "a[[style \"N\"]]|x[[/style]]" },
        // A letter on a selected image tag is typed after it in the plain look.
        { "a[[IMAGELINK]]s|[[/IMAGELINK]]b", "k", true, 0, "a[[IMAGELINK]]s[[/IMAGELINK]]k|b" },
        // Keypad Enter there ends a paragraph, as Return does.
        { "a[[IMAGELINK]]s|[[/IMAGELINK]]b", "\x03", true, 0, "a[[IMAGELINK]]s[[/IMAGELINK]]\r|b" },
        // A selected tag at the end of the text gets a CR after it, and the key goes before the CR.
        { "a[|[placeholder]]P[[/placeholder]]", "k", false, 0, "a[[placeholder]]P[[/placeholder]]|\r" },
        // Left arrow with a tag at the very start only removes the selection.
        { "[|[placeholder]]P[[/placeholder]]b", "\x1c", true, 0, "|[[placeholder]]P[[/placeholder]]b" },
        // Return inside a style element is typed plain.
        { "[[style \"N\"]]ab|c[[/style]]", "\r", true, 0, "[[style \"N\"]]ab\r|c[[/style]]" },
        // Selections holding translation tags are not backspaced away.
        { "[[str-1]]Hi[[/str-1|]]", "\b", true, 1, nullptr },
    };
    for (const KeyCase& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const int beepsBefore = f.prompts.beeps;
        const QString marked = QString::fromUtf8(c.marked);
        const bool consumed = Key(marked, key);
        EXPECT_EQ(consumed, c.consumed) << c.marked << " key " << int(key.at(0).unicode());
        EXPECT_EQ(f.prompts.beeps - beepsBefore, c.beeps) << c.marked << " key " << int(key.at(0).unicode());
        if (c.after) {
            EXPECT_EQ(f.Shown(), QString::fromUtf8(c.after)) << c.marked << " key " << int(key.at(0).unicode());
        }
    }
}

TEST_F(MarkupGuardsTest, TypedLetterBesideAnImageIsPlain)
{
    f.state.BaseFont = QStringLiteral("Geneva");
    Key(QStringLiteral("a[[IMAGELINK]]s|[[/IMAGELINK]]b"), QStringLiteral("k"));
    f.area.Select(29, 1);
    ASSERT_EQ(f.area.SelText(), QStringLiteral("k"));
    EXPECT_EQ(f.area.SelStyle().font, QStringLiteral("Geneva"));
    EXPECT_FALSE(f.area.SelStyle().bold);
    EXPECT_TRUE(f.state.pIsDirty);
    EXPECT_FALSE(f.state.Ignore);
}

TEST_F(MarkupGuardsTest, CommandKeyPassesEverything)
{
    f.SetText(QStringLiteral("a[b"), 2);
    EXPECT_FALSE(guards.ef_Keydown(QStringLiteral("["), true));
    EXPECT_EQ(f.prompts.beeps, 0);
}

TEST_F(MarkupGuardsTest, OptionBackspaceDeletesAWholeTagWithoutAsking)
{
    option = true;
    EXPECT_FALSE(Key(QStringLiteral("a[|[placeholder]]P[[/placeholder]]b"), kBS));
    EXPECT_TRUE(f.prompts.questions.isEmpty());
    EXPECT_EQ(f.prompts.beeps, 0);
}

TEST_F(MarkupGuardsTest, OptionReturnGoesOutsideTheTag)
{
    option = true;
    // An opening tag whose quoted value ends it: the Return goes before it.
    EXPECT_FALSE(Key(QStringLiteral("a[|[anchor name=\"t\"]]x[[/anchor]]"), QStringLiteral("\r")));
    EXPECT_EQ(f.Shown(), QStringLiteral("a|[[anchor name=\"t\"]]x[[/anchor]]"));
    // A closing tag: after it.
    EXPECT_FALSE(Key(QStringLiteral("a[[anchor name=\"t\"]]x[[/anc|hor]]b"), QStringLiteral("\r")));
    EXPECT_EQ(f.Shown(), QStringLiteral("a[[anchor name=\"t\"]]x[[/anchor]]|b"));
}

TEST_F(MarkupGuardsTest, DeletingAnImageAsksFirst)
{
    QStringList offered;
    f.context.hooks.DeleteImage = [&](const QString& name, bool) { offered.append(name); };
    f.prompts.queuedConfirms = { false };
    EXPECT_TRUE(Key(QStringLiteral("a[[IMAGELINK]]src=pic.png; id=\"4\"[[/IMAGEL|INK]]"), kBS));
    EXPECT_EQ(f.prompts.questions, QStringList { QStringLiteral("Delete?") });
    EXPECT_TRUE(offered.isEmpty());

    f.prompts.queuedConfirms = { true };
    EXPECT_FALSE(Key(QStringLiteral("a[[IMAGELINK]]src=pic.png; id=\"4\"[[/IMAGEL|INK]]"), kBS));
    EXPECT_EQ(offered, QStringList { QStringLiteral("pic.png") });
}

class LinkTypingTest : public MarkupGuardsTest {
protected:
    void SetUp() override
    {
        f.SetText(QStringLiteral("go Setup now"));
        f.area.Select(3, 5);
        f.area.SetSelBold(true);
        f.area.SetSelUnderline(true);
        f.area.SetSelTextColor(LinkRuns::kLinkColor);
        LinkDict dict;
        dict.SetValue(
            QStringLiteral("Setup"), LinkRef(QStringLiteral("7"), QStringLiteral("Setup"), 4, 5, QString(), false));
        f.state.PageLinks = dict;
        links.ParseFieldForLinks(0);
    }
};

TEST_F(LinkTypingTest, TypingInsideALinkAsks)
{
    f.prompts.queuedConfirms = { false };
    f.area.Select(5, 0);
    EXPECT_TRUE(guards.ef_Keydown(QStringLiteral("x"), false));
    EXPECT_EQ(f.prompts.questions, QStringList { QStringLiteral("Remove link?") });
    EXPECT_TRUE(f.state.PageLinks->HasKey(QStringLiteral("Setup")));

    f.prompts.queuedConfirms = { true };
    f.area.Select(5, 0);
    EXPECT_FALSE(guards.ef_Keydown(QStringLiteral("x"), false));
    EXPECT_FALSE(f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(f.area.SelStart(), 5);
    f.area.Select(4, 1);
    EXPECT_FALSE(LinkRuns::IsLinkRun(f.area.SelStyle()));
}

// Typing over a selection inside a link, once the link is given up, replaces the selection.
TEST_F(LinkTypingTest, AKeyTypedOverASelectionInALinkReplacesIt)
{
    f.prompts.queuedConfirms = { true };
    f.area.Select(4, 3);
    EXPECT_FALSE(guards.ef_Keydown(QStringLiteral("Q"), false)) << "the key goes on to the field";
    EXPECT_FALSE(f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(f.area.SelStart(), 4);
    EXPECT_EQ(f.area.SelLength(), 3);
    f.area.SetSelText(QStringLiteral("Q"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("go SQp now"));
}

TEST_F(LinkTypingTest, ArrowsNeverAskAndTheKeyAfterALinkLeavesTheLook)
{
    f.area.Select(5, 0);
    EXPECT_FALSE(guards.ef_Keydown(QString(QChar(29)), false));
    EXPECT_TRUE(f.prompts.questions.isEmpty());

    f.area.Select(8, 0); // right after the link, before the blank
    EXPECT_TRUE(guards.ef_Keydown(QStringLiteral("x"), false)) << "the first key only switches the look";
    EXPECT_FALSE(links.IsLinkStyle());
    EXPECT_FALSE(guards.ef_Keydown(QStringLiteral("x"), false));
}

TEST_F(LinkTypingTest, DeleteOverAWholeLinkDropsItsRecord)
{
    f.area.Select(3, 5);
    EXPECT_FALSE(guards.ef_Keydown(kDel, false)) << "the record goes, the key deletes the text";
    EXPECT_FALSE(f.state.PageLinks->HasKey(QStringLiteral("Setup")));
}

} // namespace
