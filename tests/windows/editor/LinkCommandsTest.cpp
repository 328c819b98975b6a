/*
 * Drives the link and anchor commands over a headless editor, with pages and dialogs replaced by
 * fakes. A command takes the selection, gets its target from a dialog, looks the page up, then
 * enters a record in state.PageLinks under the linked text and gives that text the link look. The
 * two must agree, so the tests check the record and the look together, also after undo and redo.
 * Inside raw HTML sections the link is written as markup and no record is made. A test sets the
 * dialog answers before it calls the command.
 */
#include "EditorCoreFixture.h"

#include "model/FolderRef.h"
#include "ui/LinkDialogsHost.h"
#include "ui/controls/HCMenu.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Pages and anchors come from maps that a test fills. A page that is not in the map is a missing
// page, for which the lookup gives null.
class FakeTargets final : public LinkTargets {
public:
    std::map<qint32, FolderRefPtr> pages;
    std::map<qint32, QStringList> anchors;
    bool tree = true;
    bool database = true;
    FolderRefPtr hilited;

    FolderRefPtr GetRefFromID(qint32 id) const override
    {
        const auto it = pages.find(id);
        return it != pages.end() ? it->second : nullptr;
    }
    QString DisplayName(const FolderRef& node) const override { return node.name; }
    bool HasPageTree() const override { return tree; }
    FolderRefPtr HilitedPage() override { return hilited; }
    std::optional<QStringList> StoredAnchorNames(qint32 pageId) override
    {
        // No value means that there is no database to ask, while an empty list means a page
        // without anchors. The commands treat the two differently: the first makes them beep.
        if (!database)
            return std::nullopt;
        // The count is checked first because operator[] would add an empty entry for an unknown
        // page.
        return anchors.count(pageId) ? anchors[pageId] : QStringList();
    }
};

// Answers from fields and logs each question with the values it was given. The ids are a queue
// used up from the front; web and helpViewer stay as set and answer again until a test changes
// them.
class LinkFakeDialogs final : public LinkDialogsHost {
public:
    QStringList ids;
    std::optional<WebLinkAnswer> web;
    QString helpViewer;
    QStringList asked;

    QString AskID(const QString& prompt) override
    {
        asked.append(prompt);
        // An empty queue gives an empty string, which is Cancel. A test that forgets to queue an
        // id therefore tests the cancelled dialog.
        return ids.isEmpty() ? QString() : ids.takeFirst();
    }
    std::optional<WebLinkAnswer> AskWebLink(const QString& url, const QString& prompt, bool newWindow) override
    {
        asked.append(prompt + u'|' + url + u'|' + QString::number(int(newWindow)));
        return web;
    }
    QString AskHelpViewerLink(const QString& existing) override
    {
        asked.append(QStringLiteral("help|") + existing);
        return helpViewer;
    }
};

class LinkCommandsTest : public ::testing::Test, protected EditorCoreFixture {
protected:
    FakeTargets targets;
    LinkFakeDialogs dialogs;
    // The commands under test. They are not core.links, which is the parser that finds link runs
    // and fills badLinks; the tests use both.
    LinkCommands& links = core.linkCommands;

    LinkCommandsTest()
    {
        // Just these three pages exist, so ids such as 0, 40 and 99 in the tests stand for missing
        // pages.
        for (const qint32 id : { 7, 8, 12 }) {
            auto page = std::make_shared<FolderRef>();
            page->id = id;
            page->name = QStringLiteral("Page %1").arg(id);
            targets.pages[id] = page;
        }
        core.linkCommands.SetTargets(&targets, &dialogs);
        // The page being edited. It is written to the PageID of new links, as the first test
        // checks, while LinkID holds the target.
        core.linkCommands.pageId = 3;
        core.anchors.SetTargets(&targets);
        // PageLinks is optional, and the Record helper reads through it without a check, so it
        // must hold a dictionary before any test starts.
        state.PageLinks = LinkDict();
    }

    // Reads the look without moving the selection.
    bool LooksLinked(int offset, int length)
    {
        // The style can be read only for the selection, so the range is selected character by
        // character and the caller's selection is put back at the end. An empty range counts as
        // linked.
        const int start = area.SelStart();
        const int selected = area.SelLength();
        bool linked = true;
        for (int i = offset; i < offset + length && linked; ++i) {
            area.Select(i, 1);
            linked = LinkRuns::IsLinkRun(area.SelStyle());
        }
        area.Select(start, selected);
        return linked;
    }
    // Every character of the range without the link look.
    bool LooksPlain(int offset, int length)
    {
        // Not the opposite of LooksLinked: a word that is half linked fails both. After an undo
        // this is the stricter check, as one character left with the look is enough to fail it.
        for (int i = offset; i < offset + length; ++i) {
            if (LooksLinked(i, 1))
                return false;
        }
        return true;
    }
    void Select(const QString& text) { Place(Pos(text), int(text.size())); }
    // Points into the dictionary and is null when the text has no link. Fetch it again after a
    // command that may have replaced the record.
    const LinkRef* Record(const QString& text) { return state.PageLinks->Find(text); }
};

TEST_F(LinkCommandsTest, LinkingByIdTakesTheWordWithoutItsBlanks)
{
    SetText(QStringLiteral("Read  the guide  now"));
    // The selection runs from 5 to 15 with a blank at either end. Trimmed, it is "the guide" at 6
    // with nine characters, and counted from 1 that gives the TextStart of 7.
    Place(5, 11); // " the guide "
    dialogs.ids = { QStringLiteral("007") };
    links.MakeLink();

    const LinkRef* link = Record(QStringLiteral("the guide"));
    ASSERT_NE(link, nullptr);
    // The zeros of "007" are gone: the id is stored in its plain form, so the same page does not
    // appear under two spellings.
    EXPECT_EQ(link->LinkID, QStringLiteral("7"));
    EXPECT_EQ(link->PageID, 3);
    EXPECT_EQ(link->TextStart, 7) << "the parse after the link counts from 1";
    EXPECT_TRUE(LooksLinked(6, 9));
    EXPECT_FALSE(LooksLinked(5, 1)) << "the blanks keep their look";
    EXPECT_TRUE(state.pIsDirty);
    EXPECT_EQ(core.history.UndoMenuText(), QStringLiteral("Undo Add Link"));

    core.EditUndo();
    EXPECT_FALSE(state.PageLinks->HasKey(QStringLiteral("the guide"))) << "undo takes the link back";
    EXPECT_TRUE(LooksPlain(6, 9)) << "every character of the word goes plain";
    EXPECT_TRUE(LooksPlain(5, 1));
}

TEST_F(LinkCommandsTest, RedoBringsALinkBackWithItsRecord)
{
    SetText(QStringLiteral("Read the guide now"));
    Select(QStringLiteral("guide"));
    dialogs.ids = { QStringLiteral("7") };
    links.MakeLink();
    // The row id is set as saving would set it. Finding 41 again after redo shows that the record
    // itself comes back; one built anew from text and target would have lost it.
    state.PageLinks->Find(QStringLiteral("guide"))->id = 41; // saved meanwhile
    const int at = Pos(QStringLiteral("guide"));

    // The second round checks that a redo leaves the history in a state from which the same undo
    // works again.
    for (int round = 1; round <= 2; ++round) {
        core.EditUndo();
        EXPECT_FALSE(state.PageLinks->HasKey(QStringLiteral("guide"))) << "round " << round;
        EXPECT_TRUE(LooksPlain(at, 5)) << "round " << round;
        EXPECT_EQ(core.history.RedoMenuText(), QStringLiteral("Redo Add Link"));

        core.EditRedo();
        const LinkRef* link = Record(QStringLiteral("guide"));
        ASSERT_NE(link, nullptr) << "round " << round;
        EXPECT_EQ(link->LinkID, QStringLiteral("7"));
        EXPECT_EQ(link->id, 41) << "the record keeps its row";
        EXPECT_EQ(link->TextStart, at + 1);
        EXPECT_TRUE(LooksLinked(at, 5)) << "round " << round;
        EXPECT_TRUE(state.badLinks.isEmpty()) << "the run is bound, not lost";
        EXPECT_EQ(core.history.UndoMenuText(), QStringLiteral("Undo Add Link"));
    }
    // Typing after the link is undone and redone around it too.
    Place(Pos(QStringLiteral("now")) + 3);
    // The history is told before the text changes, so the step holds the text without the "!" and
    // can go back to it.
    core.history.FieldModified(QStringLiteral("Typing"));
    area.SetSelText(QStringLiteral("!"));
    // The first undo takes back the typing and the second the link. The two redos run the other
    // way, and the parse at the end shows that run and record still belong together.
    core.EditUndo();
    core.EditUndo();
    EXPECT_FALSE(state.PageLinks->HasKey(QStringLiteral("guide")));
    core.EditRedo();
    core.EditRedo();
    EXPECT_TRUE(area.Text().endsWith(u'!'));
    ASSERT_NE(Record(QStringLiteral("guide")), nullptr);
    EXPECT_TRUE(LooksLinked(at, 5));
    core.links.ParseFieldForLinks(0);
    EXPECT_TRUE(state.badLinks.isEmpty());
}

TEST_F(LinkCommandsTest, AnIdWithoutAPageIsToldAndChangesNothing)
{
    SetText(QStringLiteral("some words"));
    Select(QStringLiteral("words"));
    dialogs.ids = { QStringLiteral("0") };
    links.MakeLink();
    // The missing page is reported once and the command ends there, without asking again and
    // without marking the page as changed.
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You do not have a file whose ID is 0.") });
    EXPECT_EQ(state.PageLinks->Count(), 0);
    EXPECT_FALSE(state.pIsDirty);

    dialogs.ids.clear(); // Cancel
    links.MakeLink();
    // Still one alert: an empty answer is Cancel and not an id that could be missing.
    EXPECT_EQ(prompts.alerts.size(), 1);
    EXPECT_EQ(state.PageLinks->Count(), 0);
}

TEST_F(LinkCommandsTest, ReplacingALinkKeepsTheOldOneUntilTheNewOneIsMade)
{
    SetText(QStringLiteral("see Setup here"));
    Select(QStringLiteral("Setup"));
    dialogs.ids = { QStringLiteral("7") };
    links.MakeLink();
    state.PageLinks->Find(QStringLiteral("Setup"))->id = 41; // saved meanwhile

    // Yes to "Replace link?", then Cancel in the id dialog: nothing is lost.
    Select(QStringLiteral("Setup"));
    prompts.confirmAnswer = true;
    // The id 7 was used up by the first link, so the dialog now answers with an empty string. The
    // old link may therefore be removed only once a new target is known.
    links.MakeLink();
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Replace link?"));
    ASSERT_NE(Record(QStringLiteral("Setup")), nullptr);
    EXPECT_EQ(Record(QStringLiteral("Setup"))->LinkID, QStringLiteral("7"));
    EXPECT_TRUE(LooksLinked(4, 5));

    // A missing page after Yes: nothing is lost either.
    dialogs.ids = { QStringLiteral("99") };
    links.MakeLink();
    EXPECT_EQ(Record(QStringLiteral("Setup"))->LinkID, QStringLiteral("7"));

    // "&No" leaves it too; Yes with a page replaces it (the old row goes when the page is saved).
    prompts.queuedConfirms = { false };
    dialogs.ids = { QStringLiteral("8") };
    links.MakeLink();
    EXPECT_EQ(Record(QStringLiteral("Setup"))->LinkID, QStringLiteral("7"));
    dialogs.ids = { QStringLiteral("8") };
    links.MakeLink();
    EXPECT_EQ(Record(QStringLiteral("Setup"))->LinkID, QStringLiteral("8"));
    EXPECT_TRUE(LooksLinked(4, 5));
}

// Link texts are keys compared exactly, so replacing the link of Setup leaves the link of SETUP,
// a record of its own, with its look.
TEST_F(LinkCommandsTest, ReplacingALinkLeavesALinkWhoseTextDiffersInCase)
{
    SetText(QStringLiteral("Setup SETUP Setup"));
    // Links the words at 0 and 6 to pages 7 and 8. Two records result, since "Setup" and "SETUP"
    // are different keys.
    for (const auto& [start, id] : { std::pair { 0, 7 }, std::pair { 6, 8 } }) {
        Place(start, 5);
        dialogs.ids = { QString::number(id) };
        links.MakeLink();
    }
    ASSERT_EQ(state.PageLinks->Count(), 2);

    // The word at 12 is still plain, yet the question comes up because its text is already a key.
    // One text has one record, so the run at 0 must lose its look when the one at 12 takes over.
    Place(12, 5);
    prompts.confirmAnswer = true;
    dialogs.ids = { QStringLiteral("12") };
    links.MakeLink();
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Replace link?"));
    EXPECT_EQ(Record(QStringLiteral("Setup"))->LinkID, QStringLiteral("12"));
    EXPECT_TRUE(LooksPlain(0, 5)) << "the replaced run loses the look";
    EXPECT_TRUE(LooksLinked(6, 5)) << "the other link keeps it";
    ASSERT_NE(Record(QStringLiteral("SETUP")), nullptr);
    EXPECT_EQ(Record(QStringLiteral("SETUP"))->LinkID, QStringLiteral("8"));
    EXPECT_TRUE(LooksLinked(12, 5));
}

// Linking a whole line that holds a link takes the place of that link, for a page link and a web
// link alike; a link elsewhere on the page stays.
TEST_F(LinkCommandsTest, ALinkOverTextThatHoldsOneReplacesIt)
{
    const QString line = QStringLiteral("Inkwell Notes keeps your notes");
    for (const bool web : { false, true }) {
        // Both rounds start with an empty dictionary, as the line linked in the first would
        // otherwise still be a key in the second.
        state.PageLinks = LinkDict();
        SetText(line + QStringLiteral(" and more words"));
        Select(QStringLiteral("Inkwell Notes"));
        dialogs.ids = { QStringLiteral("7") };
        links.MakeLink();
        // A second link outside the line, there to show that the replacement reaches no further
        // than the selected text.
        Select(QStringLiteral("words"));
        dialogs.ids = { QStringLiteral("12") };
        links.MakeLink();
        ASSERT_NE(Record(QStringLiteral("Inkwell Notes")), nullptr);

        Select(line);
        if (web) {
            dialogs.web = WebLinkAnswer { QStringLiteral("https://example.org/"), QStringLiteral("false") };
            links.MakeWebLink();
        } else {
            dialogs.ids = { QStringLiteral("8") };
            links.MakeLink();
        }
        // The order tells the story: "Inkwell Notes" is gone, "words" is untouched, and the whole
        // line was added after it.
        EXPECT_EQ(state.PageLinks->Keys(), QStringList({ QStringLiteral("words"), line })) << web;
        EXPECT_TRUE(LooksLinked(0, int(line.size()))) << web;
        if (web)
            continue;
        // Undone, the page link gives the one it replaced back; redone, it takes its place again.
        core.EditUndo();
        ASSERT_NE(Record(QStringLiteral("Inkwell Notes")), nullptr);
        EXPECT_EQ(Record(QStringLiteral("Inkwell Notes"))->LinkID, QStringLiteral("7"));
        // Undo must work on both records in one step, taking away that of the line and giving back
        // that of the shorter text with its target 7.
        EXPECT_EQ(Record(line), nullptr);
        EXPECT_TRUE(LooksLinked(0, int(QStringLiteral("Inkwell Notes").size())));
        core.EditRedo();
        EXPECT_EQ(Record(QStringLiteral("Inkwell Notes")), nullptr);
        ASSERT_NE(Record(line), nullptr);
        EXPECT_EQ(Record(line)->LinkID, QStringLiteral("8"));
    }
}

TEST_F(LinkCommandsTest, WebLinksAreMadeAndTheirAddressEdited)
{
    SetText(QStringLiteral("visit the site today"));
    Select(QStringLiteral("the site"));
    // The dialog cancelled: no link and no undo step.
    links.MakeWebLink();
    EXPECT_EQ(Record(QStringLiteral("the site")), nullptr);
    EXPECT_FALSE(core.history.CanUndo());
    dialogs.web = WebLinkAnswer { QStringLiteral("https://example.org"), QStringLiteral("1") };
    links.MakeWebLink();
    // A web link leaves one undo step of the type "Text Change", whereas a page link made by
    // MakeLink is shown as "Add Link".
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Text Change"));
    const LinkRef* link = Record(QStringLiteral("the site"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isWebLink);
    EXPECT_TRUE(link->ShowInNewWindow);
    // A web link carries its address both as its target and as WebURL, so a change of address has
    // to reach the two.
    EXPECT_EQ(link->LinkID, QStringLiteral("https://example.org"));
    EXPECT_EQ(link->WebURL, QStringLiteral("https://example.org"));
    // Nothing is filled in for a new link: the address between the bars is empty and the window
    // flag is 0.
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Web link URL?||0"));

    // A caret within the run is enough for editing; the linked text need not be selected. The
    // dialog must then start from the stored address and flag.
    Place(Pos(QStringLiteral("site")));
    EXPECT_TRUE(core.links.isWebLink());
    dialogs.web = WebLinkAnswer { QStringLiteral("https://example.com/new"), QStringLiteral("0") };
    links.EditWebLinkAdddress(area.SelStart());
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Edit Web link|https://example.org|1"));
    // Looked up again, because the edit may have put a new record in place of the one the pointer
    // refers to.
    link = Record(QStringLiteral("the site"));
    EXPECT_EQ(link->WebURL, QStringLiteral("https://example.com/new"));
    EXPECT_FALSE(link->ShowInNewWindow);
    EXPECT_TRUE(link->isWebLink);
    EXPECT_TRUE(LooksLinked(Pos(QStringLiteral("the site")), 8));

    // A page link's address cannot be edited.
    SetText(QStringLiteral("a page"));
    state.PageLinks = LinkDict();
    Select(QStringLiteral("page"));
    dialogs.ids = { QStringLiteral("7") };
    links.MakeLink();
    // The web answer from before is still set, so a dialog would have been answered. The beep
    // shows that the command stopped at the page link.
    const int beeps = prompts.beeps;
    links.EditWebLinkAdddress(area.SelStart());
    EXPECT_EQ(prompts.beeps, beeps + 1);
}

TEST_F(LinkCommandsTest, SearchLinksKeepTheirTermsInTheStoredTarget)
{
    SetText(QStringLiteral("about printing  "));
    // Unlike MakeLink, this command does not trim: the two blanks at the end are part of the
    // linked text and so of the record's key.
    Place(6, 10); // "printing  ", trailing blanks kept
    dialogs.helpViewer = QStringLiteral("Search Link: printing=Book One");
    links.AddAppleHelpViewerLink();
    const LinkRef* link = Record(QStringLiteral("printing  "));
    ASSERT_NE(link, nullptr);
    // The prefix "Search Link: " is replaced by the stored form help:search='...', and the terms
    // with their "=" go in unchanged. WebURL stays empty, which sets this apart from a web link.
    EXPECT_EQ(link->LinkID, QStringLiteral("help:search='printing=Book One'"));
    EXPECT_TRUE(link->isAHVLink);
    EXPECT_TRUE(link->WebURL.isEmpty());

    // Editing hands the dialog the stored target.
    Place(8);
    // With an empty answer the dialog is cancelled, but the question is logged first, and that is
    // what is checked.
    dialogs.helpViewer.clear();
    links.AddAppleHelpViewerLink();
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("help|help:search='printing=Book One'"));
}

TEST_F(LinkCommandsTest, ClearAllLinksTakesEveryLinkAndKeepsTheSelection)
{
    SetText(QStringLiteral("one two one three"));
    for (const auto& [start, id] : { std::pair { 0, 7 }, std::pair { 12, 8 } }) {
        Place(start, start == 0 ? 3 : 5);
        dialogs.ids = { QString::number(id) };
        links.MakeLink();
    }
    // Selects "two", which is not linked, while the links are at 0 and 12. The command must reach
    // the whole page and not just the selection, and must leave that selection in place.
    Place(4, 3);
    links.ClearLinkStyles();
    EXPECT_EQ(area.SelStart(), 4);
    EXPECT_EQ(area.SelLength(), 3);
    EXPECT_EQ(state.PageLinks->Count(), 0);
    EXPECT_FALSE(LooksLinked(0, 3));
    EXPECT_FALSE(LooksLinked(12, 5));
}

TEST_F(LinkCommandsTest, AnAnchorOfAnotherBookIsAnExternalLink)
{
    SetText(QStringLiteral("see the guide"));
    // The reference names the book in angle brackets with the page id behind it. "<Guide>12 " is
    // taken apart into the book "Guide" and the id "12", without the trailing blank.
    EXPECT_TRUE(links.CreateExternalLink(
        QStringLiteral("<Guide>12 "), QStringLiteral("intro"), 4, 9, QStringLiteral("the guide")));
    const LinkRef* link = Record(QStringLiteral("the guide"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->ExternalBook, QStringLiteral("Guide"));
    EXPECT_EQ(link->LinkID, QStringLiteral("12"));
    EXPECT_EQ(link->anchor, QStringLiteral("intro"));
    // A reference to another book comes back as it is, since its pages cannot be looked up here.
    // An own page gets its name added, and the missing page 40 gives an empty string.
    EXPECT_EQ(links.FullLinkFromID(QStringLiteral("<Guide> 12#intro")), QStringLiteral("<Guide> 12#intro"));
    EXPECT_EQ(links.FullLinkFromID(QStringLiteral("12")), QStringLiteral("12: Page 12"));
    EXPECT_EQ(links.FullLinkFromID(QStringLiteral("40")), QString());
}

TEST_F(LinkCommandsTest, LinksInsideRawHTMLSectionsAreWrittenAsHTML)
{
    struct Case {
        const char* what;
        QString select;
        QString reference;
        QString address;
        QString newWindow;
        QString element;
    };
    // A page is written as its id in brackets, with the anchor behind it when there is one; a bare
    // "#" adds nothing. Page 15 is not among the targets and is written all the same, as finding
    // missing pages is left to CheckZOVLinks.
    const Case cases[] = {
        { "a page", QStringLiteral("See also"), QStringLiteral("12"), {}, {},
            QStringLiteral("<a href=\"[12]\">See also</a>") },
        { "an anchor of a page", QStringLiteral("See also"), QStringLiteral("12#intro"), {}, {},
            QStringLiteral("<a href=\"[12]#intro\">See also</a>") },
        { "a bare \"#\"", QStringLiteral("See also"), QStringLiteral("12#"), {}, {},
            QStringLiteral("<a href=\"[12]\">See also</a>") },
        { "a web address, trimmed and escaped", QStringLiteral("See also"), {},
            QStringLiteral(" https://x.org/?a=1&b=\"2\" "), QStringLiteral("1"),
            QStringLiteral("<a href=\"https://x.org/?a=1&amp;b=&quot;2&quot;\" target=\"_blank\">See also</a>") },
        { "inside an element: the element is replaced", QStringLiteral("old"), QStringLiteral("15"), {}, {},
            QStringLiteral("<a href=\"[15]\">old text</a>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(QStringLiteral("x <ZOVHTML><p>See also <a href=\"[3]\">old text</a></p></ZOVHTML> y"));
        // The section limits must be read again in each round, because the previous link changed
        // the text.
        core.sections.ParseFieldForZOVTags(true);
        Select(c.select);
        EXPECT_TRUE(core.rawLinks.LinkWithinZOVHTMLSection(c.reference, c.address, c.newWindow));
        EXPECT_TRUE(area.Text().contains(c.element)) << area.Text().toStdString();
        EXPECT_EQ(state.PageLinks->Count(), 0) << "no link run";
    }

    SetText(QStringLiteral("x <ZOVHTML><p>text</p></ZOVHTML> y"));
    core.sections.ParseFieldForZOVTags(true);
    Select(QStringLiteral("text"));
    // The return value says that the selection lies in a raw HTML section, not that a link was
    // written. It is true here with nothing to link, and true below for the refused address.
    EXPECT_TRUE(core.rawLinks.LinkWithinZOVHTMLSection(QString(), QString(), QString())) << "only answers";
    EXPECT_TRUE(core.rawLinks.LinkWithinZOVHTMLSection(QString(), QStringLiteral("http://a.b/\x01"), QString()));
    EXPECT_EQ(area.Text(), QStringLiteral("x <ZOVHTML><p>text</p></ZOVHTML> y")) << "control characters are refused";
    // Outside the section the answer is false, which leaves the selection to the normal link
    // commands.
    Place(0, 1);
    EXPECT_FALSE(core.rawLinks.LinkWithinZOVHTMLSection(QStringLiteral("12"), QString(), QString()));
}

TEST_F(LinkCommandsTest, MissingRawHTMLPagesAreReportedAndMarked)
{
    SetText(QStringLiteral("<ZOVHTML><a href=\"[40]\">x</a><a href=\"[7]\">y</a></ZOVHTML>"));
    Place(10, 2);
    // The check knows nothing of the page list and asks through the function it is given. Page 7
    // is found and 40 is not, so one message and one mark are expected.
    core.rawLinks.CheckZOVLinks([this](qint32 id) { return targets.GetRefFromID(id) != nullptr; });
    EXPECT_EQ(state.badLinks, QStringList { QStringLiteral("Missing page: 40") });
    // The id is marked red over its own look, which stays.
    const QList<EditorTextArea::Mark> marks = area.Marks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().start, Pos(QStringLiteral("40")));
    // The mark covers the two digits without their brackets.
    EXPECT_EQ(marks.first().length, 2);
    EXPECT_EQ(marks.first().color, Globals::MissingColor);
    for (const EditorTextArea::StyleRun& run : area.StyleRuns())
        EXPECT_NE(run.style.color, Globals::MissingColor) << "at " << run.start;
}

// Adds the anchor commands to the link fixture, so a test can make a link first and then give it
// an anchor.
class AnchorCommandsTest : public LinkCommandsTest {
protected:
    AnchorCommands& anchors = core.anchors;
};

TEST_F(AnchorCommandsTest, AnAnchorWrapsTheSelectionAndItsNameIsChecked)
{
    SetText(QStringLiteral("[[anchor name=\"taken\"]]x[[/anchor]] Setting\rup here"));
    // Ten characters: "Setting", the return and "up". The return must turn into a blank, as the
    // anchor's text is expected to be "Setting up" on one line.
    Place(Pos(QStringLiteral("Setting")), 10);
    // A pasted name with a blank, a name the text has, then a good one.
    prompts.queuedTexts = { QStringLiteral("two words"), QStringLiteral("taken"), QStringLiteral("Setup") };
    anchors.AddAnchor();
    EXPECT_EQ(prompts.textQuestions.first().refused, QStringLiteral("\"#/ "));
    // Two alerts for two refused names. The command asks again after each of them, until the third
    // name passes.
    ASSERT_EQ(prompts.alerts.size(), 2);
    EXPECT_EQ(prompts.alerts[1],
        QStringLiteral("You already have an anchor on this page named \"taken\". Please try again."));
    EXPECT_TRUE(area.Text().contains(QStringLiteral("[[anchor name=\"Setup\"]]Setting up[[/anchor]] here")));
    EXPECT_EQ(area.SelText(), QStringLiteral("Setting up")) << "the wrapped text stays selected";
    ASSERT_TRUE(state.PageAnchors.has_value());
    EXPECT_EQ(state.PageAnchors->Value(QStringLiteral("Setup")).Text, QStringLiteral("Setting up"));

    // Remove Anchor from inside the opening tag keeps the text.
    Place(Pos(QStringLiteral("name=\"Setup")) + 2);
    anchors.DeleteAnchor();
    EXPECT_TRUE(area.Text().endsWith(QStringLiteral("Setting up here")));
    EXPECT_FALSE(state.PageAnchors->HasKey(QStringLiteral("Setup")));
    const int beeps = prompts.beeps;
    // The end of the text lies in no anchor, so there is nothing to remove and the command beeps.
    Place(area.Length());
    anchors.DeleteAnchor();
    EXPECT_EQ(prompts.beeps, beeps + 1);
}

// Styled text can be a link target: the anchor goes around the whole quick style the selection
// reaches into (a quick style may not hold an anchor), and the style keeps its looks.
TEST_F(AnchorCommandsTest, AnAnchorOnStyledTextGoesAroundTheWholeStyle)
{
    const QString chunk = QStringLiteral("[[style=\"Heading\"]]Big title[[/style]]");
    const QString css = QStringLiteral("[[CSSQuickStyle name=\"note\" type=\"span\"]]aside[[/CSSQuickStyle]]");
    struct Case {
        const char* name;
        QString selected; // found in "Intro " + chunk + " and " + css + " end"
        QString wrapped; // the anchor's text afterwards
    };
    // The selection grows at the ends that cut into a style. "title" becomes the whole heading
    // chunk, and "Intro [[style...]]Big" keeps its start but runs on to the heading's closing tag.
    // A selection from one style into the next takes both styles and the text between them.
    const Case cases[] = {
        { "a word inside the style", QStringLiteral("title"), chunk },
        { "the style's opening tag", QStringLiteral("[[style=\"Heading\"]]"), chunk },
        { "from before the style into it", QStringLiteral("Intro [[style=\"Heading\"]]Big"),
            QStringLiteral("Intro ") + chunk },
        { "from one style into another", QStringLiteral("title[[/style]] and [[CSSQuickStyle"),
            chunk + QStringLiteral(" and ") + css },
        { "plain words beside it", QStringLiteral("end"), QStringLiteral("end") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto heading = Heading();
        SetText(QStringLiteral("Intro ") + chunk + QStringLiteral(" and ") + css + QStringLiteral(" end"));
        area.Select(Pos(chunk), int(chunk.size()));
        // The heading's looks are put on by hand after SetText, so that the colour and size read
        // below can show whether the anchor disturbed them.
        core.quickStyles.SetTextInStyleDef(*heading);
        area.Select(Pos(c.selected), int(c.selected.size()));
        prompts.queuedTexts = { QStringLiteral("target") };
        anchors.AddAnchor();
        const QString open = QStringLiteral("[[anchor name=\"target\"]]");
        EXPECT_TRUE(area.Text().contains(open + c.wrapped + QStringLiteral("[[/anchor]]")))
            << area.Text().toStdString();
        EXPECT_EQ(area.SelText(), c.wrapped);
        EXPECT_EQ(state.PageAnchors->Value(QStringLiteral("target")).Text, c.wrapped);
        // The tags black in the page's look, the style still in its own.
        area.Select(Pos(open), 1);
        EXPECT_EQ(area.SelStyle().color, Color(0));
        // Sizes are in half points, so the page's base size is doubled for the comparison. The tag
        // must not take over the 36 of the heading beside it.
        EXPECT_EQ(area.SelStyle().halfPoints, state.BaseSize * 2);
        area.Select(Pos(QStringLiteral("Big")), 1);
        EXPECT_EQ(area.SelStyle().color, Color(0x336699));
        EXPECT_EQ(area.SelStyle().halfPoints, 36);
        // Every round uses the name "target". Dropping the records lets the next one start without
        // it.
        state.PageAnchors.reset();
    }
}

TEST_F(AnchorCommandsTest, PageAnchorsAreNamedAfterTheTitleAndUnique)
{
    SetText(QStringLiteral("text"));
    anchors.PageTitle = QStringLiteral("Getting Started/#1");
    anchors.AddPageAnchor();
    // The blank, the slash and the "#" may not stand in a name, and each becomes an underscore:
    // "Getting Started/#1" gives "Getting_Started__1". The anchor goes to the start of the page
    // around three blanks.
    EXPECT_TRUE(area.Text().startsWith(QStringLiteral("[[anchor name=\"Getting_Started__1\"]]   [[/anchor]]")));
    anchors.AddPageAnchor();
    // With that name taken, a 1 is added to it, which turns "__1" into "__11".
    EXPECT_TRUE(area.Text().startsWith(QStringLiteral("[[anchor name=\"Getting_Started__11\"]]")))
        << "an anchor of the text holds the name";
}

TEST_F(AnchorCommandsTest, AnchorLinksOfferTheTargetPagesStoredAnchors)
{
    SetText(QStringLiteral("see Setup"));
    Select(QStringLiteral("Setup"));
    dialogs.ids = { QStringLiteral("12") };
    links.MakeLink();
    // Out of order and with a name twice, so that the two entries with "Alpha" first show both the
    // sorting and the dropping of doubles.
    targets.anchors[12] = { QStringLiteral("zeta"), QStringLiteral("Alpha"), QStringLiteral("zeta") };

    HCMenu menu;
    anchors.HandleCCMenuAnchors(menu, *Record(QStringLiteral("Setup")));
    ASSERT_EQ(menu.Items.size(), 1u);
    EXPECT_EQ(menu.Items[0]->Text, QStringLiteral("Anchor Links"));
    const auto& entries = menu.Items[0]->HierMenu->Items;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Text, QStringLiteral("Alpha"));
    EXPECT_EQ(entries[1]->UserData.toString(), QStringLiteral("setanchor"));

    // SetAnchor takes the link at the caret, so the caret is put inside the linked word first.
    Place(Pos(QStringLiteral("Setup")) + 1);
    anchors.SetAnchor(QStringLiteral("Alpha"));
    EXPECT_EQ(Record(QStringLiteral("Setup"))->anchor, QStringLiteral("Alpha"));

    // A copy is changed, so the record on the page keeps pointing to a page of this book for the
    // last check.
    LinkRef external = *Record(QStringLiteral("Setup"));
    external.ExternalBook = QStringLiteral("Other");
    HCMenu none;
    anchors.HandleCCMenuAnchors(none, external);
    EXPECT_TRUE(none.Items.empty()) << "another book's page has other anchors";
    // Without a database the names are unknown, which is not the same as a page without anchors,
    // and the user hears a beep.
    targets.database = false;
    const int beeps = prompts.beeps;
    anchors.HandleCCMenuAnchors(none, *Record(QStringLiteral("Setup")));
    EXPECT_EQ(prompts.beeps, beeps + 1);
}

} // namespace
