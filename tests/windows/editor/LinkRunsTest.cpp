/*
 * Exercises LinkRuns against an editor field, where a link is a stretch of text with the link look
 * plus a PageLinks record keyed by that text. A typical test sets the text, paints the look,
 * stores records, places the selection and then calls LinkRuns; painting moves the selection, so
 * the selection under test has to be made last. Field selections count offsets from 0, while
 * TextStart and LinkStarts count from 1, so a run at offset 3 is reported as 4. Results are read
 * back from the shared state (PageLinks, LinkStarts, badLinks) and from the field's styles.
 */
#include "EditorFixture.h"

#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "windows/editor/LinkRuns.h"

#include <gtest/gtest.h>

namespace {

class LinkRunsTest : public ::testing::Test {
protected:
    EditorFixture f;
    // Must stay declared after f: members are built in declaration order, and this one is
    // constructed from f.context.
    LinkRuns links { f.context };

    // Styles apply to the current selection, so the run is selected first and is still selected on
    // return.
    void LinkLook(int start, int length)
    {
        f.area.Select(start, length);
        f.area.SetSelBold(true);
        f.area.SetSelUnderline(true);
        f.area.SetSelTextColor(LinkRuns::kLinkColor);
    }
    // Moves the selection to the character it reads, so check any expected selection before
    // calling this.
    Color ColourAt(int offset)
    {
        f.area.Select(offset, 1);
        return f.area.SelStyle().color;
    }
    // A fresh record book for the page with one link of that text to that page.
    void FreshRecords(const QString& text, const QString& target = QStringLiteral("7"))
    {
        // Replaces the whole dictionary, so records from an earlier loop pass or call are gone.
        // Start and length are stored as 0; a parse fills in the position.
        f.state.PageLinks = LinkDict();
        f.state.PageLinks->SetValue(text, LinkRef(target, text, 0, 0, QString(), false));
    }
    // "Setup" and "Other" both look like links; only "Setup" has a record.
    void SetupRecordedOtherNot()
    {
        f.SetText(QStringLiteral("ab Setup cd Other"));
        LinkLook(3, 5);
        LinkLook(12, 5);
        FreshRecords(QStringLiteral("Setup"));
    }
};

TEST_F(LinkRunsTest, RunsWithOneTextShareTheirRecord)
{
    // "Setup" at positions 10 and 40, one record.
    QString text = QStringLiteral("123456789Setup");
    // The first part is 14 characters and the dots add 25, which puts the second run at offset 39,
    // position 40.
    text += QString(25, u'.') + QStringLiteral("Setup.");
    f.SetText(text);
    LinkLook(9, 5);
    LinkLook(39, 5);
    FreshRecords(QStringLiteral("Setup"));
    f.area.Select(3, 2);

    links.ParseFieldForLinks(0);
    ASSERT_EQ(f.state.LinkDetectArr.size(), 2);
    EXPECT_EQ(f.state.LinkStarts, QList<int>({ 10, 40 }));
    // Both runs write to the one record, so after the parse it holds the position of the later
    // run.
    EXPECT_EQ(f.state.PageLinks->Value(QStringLiteral("Setup")).TextStart, 40);
    EXPECT_EQ(f.area.SelStart(), 3) << "the selection is put back";
    EXPECT_EQ(f.area.SelLength(), 2);

    QString linkText;
    const auto found = links.LinkRefFromPosition(10, &linkText);
    ASSERT_TRUE(found.has_value());
    // The lookup answers with the position of the run that was asked for, though the shared record
    // says 40.
    EXPECT_EQ(found->TextStart, 10);
    EXPECT_EQ(linkText, QStringLiteral("Setup"));
}

TEST_F(LinkRunsTest, DeletingASelectionDropsTheRecordsOfTheRunsWhollyInsideIt)
{
    // "Setup" at offsets 3 to 8.
    struct Case {
        const char* what;
        int start;
        int length;
        bool kept;
    };
    const Case cases[] = {
        { "exactly the run", 3, 5, false },
        { "the run and its neighbours", 2, 7, false },
        { "all but its first letter", 4, 4, true },
        { "all but its last letter", 3, 4, true },
        { "a caret at its start", 3, 0, true },
    };
    for (const Case& c : cases) {
        f.SetText(QStringLiteral("ab Setup cd"));
        LinkLook(3, 5);
        FreshRecords(QStringLiteral("Setup"));
        f.area.Select(c.start, c.length);
        // No parse comes before this call, so the handler has to work from the selection and the
        // field's present styles. The case 4, 4 covers offsets 4 to 8 and leaves the "S", so the
        // record stays.
        links.HandleLinkDelete();
        EXPECT_EQ(f.state.PageLinks->HasKey(QStringLiteral("Setup")), c.kept) << c.what;
    }
}

TEST_F(LinkRunsTest, TheParseKeepsABackwardSelectionBackward)
{
    SetupRecordedOtherNot();
    // Made from the end towards the start, as Shift+Left makes it.
    f.area.Select(10, -8);
    ASSERT_EQ(f.area.SelAnchor(), 10);

    links.ParseFieldForLinks(0);
    EXPECT_EQ(f.area.SelStart(), 2);
    EXPECT_EQ(f.area.SelLength(), 8);
    EXPECT_EQ(f.area.SelAnchor(), 10);
}

TEST_F(LinkRunsTest, LinksWithinReadsWithoutChangingAnything)
{
    SetupRecordedOtherNot();
    f.area.Select(9, -7);
    // Compared as a whole afterwards, because a parse would recolour "Other", which has no record.
    const QString rtf = f.area.RTFData();

    // Wholly inside counts; a run without a record and a run cut by the span's edge do not.
    const QList<LinkRef> inside = links.LinksWithin(3, 5);
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(inside.front().TextStart, 4);
    EXPECT_EQ(inside.front().TextLen, 5);
    // The span 4 to 17 cuts off the "S" of "Setup"; "Other" at 12 to 17 fits but has no record, so
    // nothing is left.
    EXPECT_TRUE(links.LinksWithin(4, 13).isEmpty());
    EXPECT_EQ(links.LinksWithin(0, 17).size(), 1);

    EXPECT_TRUE(f.state.LinkDetectArr.isEmpty());
    EXPECT_EQ(f.area.RTFData(), rtf) << "the run without a record keeps its colour";
    EXPECT_EQ(f.area.SelAnchor(), 9);
    EXPECT_EQ(f.area.SelStart(), 2);
}

TEST_F(LinkRunsTest, TheEndOfARunFindsItOnlyWithoutParsing)
{
    f.SetText(QStringLiteral("ab Setup cd"));
    LinkLook(3, 5);
    FreshRecords(QStringLiteral("Setup"));
    // The run covers positions 4 to 8. Position 9, just past its last letter, counts as part of it
    // for SearchFieldLinks but not for a parse.
    EXPECT_FALSE(links.ParseFieldForLinks(9).has_value());
    EXPECT_TRUE(links.ParseFieldForLinks(8).has_value());
    EXPECT_TRUE(links.SearchFieldLinks(9).has_value());
    EXPECT_FALSE(links.SearchFieldLinks(10).has_value());
}

TEST_F(LinkRunsTest, RunsWithoutARecordOrTargetAreReported)
{
    f.SetText(QStringLiteral("Lost and Gone"));
    LinkLook(0, 4);
    LinkLook(9, 4);
    FreshRecords(QStringLiteral("Gone"), QStringLiteral("55"));
    f.context.hooks.pageExists = [](qint32 id) { return id == 7; };

    // "Lost" has no record and turns red at once. "Gone" has one, but page 55 does not exist: this
    // parse drops the record and keeps the colour, so the next parse finds a run without a record
    // and reddens it.
    links.ParseFieldForLinks(0);
    EXPECT_EQ(f.state.badLinks,
        QStringList({ Globals::Enquote(QStringLiteral("Lost")), Globals::Enquote(QStringLiteral("Gone")) }));
    EXPECT_EQ(ColourAt(0), Globals::MissingColor);
    EXPECT_EQ(ColourAt(9), LinkRuns::kLinkColor) << "a missing target stays blue once";
    EXPECT_FALSE(f.state.PageLinks->HasKey(QStringLiteral("Gone")));

    links.ParseFieldForLinks(0);
    EXPECT_EQ(ColourAt(9), Globals::MissingColor);
    links.ParseFieldForLinks(0);
    // The list describes the latest parse alone; earlier findings do not pile up in it.
    EXPECT_TRUE(f.state.badLinks.isEmpty()) << "a red run is no link any more";
}

// A stored target is read by its leading number, as every other reader of links reads it: "7.0"
// and "7abc" are page 7, which is there; only a target that does not begin with one is page 0.
TEST_F(LinkRunsTest, TheTargetIsTheValueOfItsLeadingNumber)
{
    const struct {
        const char* target;
        bool found;
    } cases[] = { { "7", true }, { "7.0", true }, { "7abc", true }, { " 7", true }, { "abc7", false }, { "", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        f.SetText(QStringLiteral("go Setup"));
        LinkLook(3, 5);
        FreshRecords(QStringLiteral("Setup"), QString::fromLatin1(c.target));
        f.context.hooks.pageExists = [](qint32 id) { return id == 7; };

        links.ParseFieldForLinks(0);
        EXPECT_EQ(f.state.badLinks.isEmpty(), c.found);
        // A missing target's record goes; its row follows when the page is saved.
        EXPECT_EQ(f.state.PageLinks->HasKey(QStringLiteral("Setup")), c.found);
    }
}

TEST_F(LinkRunsTest, LinkStyleExcludesItalicAndWebLinksSetTheFlag)
{
    f.SetText(QStringLiteral("site"));
    LinkLook(0, 4);
    f.state.PageLinks = LinkDict();
    // Position 1 and length 4 are given here because no parse runs in this test to fill them in.
    f.state.PageLinks->SetValue(QStringLiteral("site"),
        LinkRef(QStringLiteral("https://example.org"), QStringLiteral("site"), 1, 4, QString(), true));
    f.area.Select(2, 0);
    EXPECT_TRUE(links.IsLinkStyle());
    EXPECT_TRUE(links.isWebLink());
    EXPECT_TRUE(f.state.SelectionIsLink);
    // Reset by hand, so that the check below shows isAHVLink leaving the flag unset for a web
    // link.
    f.state.SelectionIsLink = false;
    EXPECT_FALSE(links.isAHVLink());
    EXPECT_FALSE(f.state.SelectionIsLink);

    f.area.Select(0, 4);
    f.area.SetSelItalic(true);
    EXPECT_FALSE(links.IsLinkStyle());
    // The static check ignores italic, so the same text is still a run by its look while
    // IsLinkStyle refuses it.
    EXPECT_TRUE(LinkRuns::IsLinkRun(f.area.SelStyle()));
}

TEST_F(LinkRunsTest, ClearLinkDropsTheRecordAndTheLook)
{
    f.SetText(QStringLiteral("go Setup"));
    LinkLook(3, 5);
    FreshRecords(QStringLiteral("Setup"));
    // A bare caret inside the run is enough: ClearLink widens the selection to the whole run,
    // offsets 3 to 8, and leaves it selected.
    f.area.Select(5, 0);
    links.ClearLink();
    EXPECT_FALSE(f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(f.area.SelStart(), 3);
    EXPECT_EQ(f.area.SelLength(), 5);
    const auto style = f.area.SelStyle();
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.underline);
    EXPECT_EQ(style.color, Constants::gColors.value(0));
    EXPECT_TRUE(f.state.pIsDirty);
}

TEST_F(LinkRunsTest, ParagraphEndsSplitRuns)
{
    f.SetText(QStringLiteral("ab\rcd"));
    // The look also covers the CR. Taken as one run, the text would be "ab\rcd", which matches
    // neither record; split at the CR it gives "ab" at 1 and "cd" at 4.
    LinkLook(0, 5);
    FreshRecords(QStringLiteral("ab"));
    f.state.PageLinks->SetValue(
        QStringLiteral("cd"), LinkRef(QStringLiteral("8"), QStringLiteral("cd"), 0, 0, QString(), false));
    links.ParseFieldForLinks(0);
    EXPECT_EQ(f.state.LinkStarts, QList<int>({ 1, 4 }));
    EXPECT_TRUE(f.state.badLinks.isEmpty());
}

} // namespace
