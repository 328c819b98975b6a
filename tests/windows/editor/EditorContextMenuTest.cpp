/*
 * Builds the editor's context menu for different selections, chooses items from it and checks what
 * they do to the text, the undo history and the outside commands. The tracked flags that Place
 * sets decide which items appear, so a selection has to be placed before a menu is built. A choice
 * travels back as the menu or submenu it was made in, with SelectedItem set to the item's index,
 * and a null menu means nothing was chosen. Commands that reach outside the editor are replaced by
 * recorders: they add a line to ran or use a clipboard held by the fixture.
 */
#include "EditorCoreFixture.h"

#include "ui/controls/HCMenu.h"

#include <gtest/gtest.h>

namespace {

class EditorContextMenuTest : public ::testing::Test, protected EditorCoreFixture {
protected:
    QStringList ran;
    PageClipData systemClipboard;

    EditorContextMenuTest()
    {
        ContextMenuCommands& commands = core.contextMenu.commands;
        // Adds a single item, so that the lists below show where the placeholder group falls in
        // the menu.
        commands.HandleCCMenuPlaceholderItems
            = [](HCMenu& menu) { menu.Items.push_back(std::make_shared<ConItem>(QStringLiteral("Placeholders"))); };
        commands.AddTextToGlossary = [this](const QString& text) { ran.append(QStringLiteral("glossary ") + text); };
        commands.GoToSourcePage = [this](qint32 id) { ran.append(QStringLiteral("go %1").arg(id)); };
        commands.Refresh = [this] { ran.append(QStringLiteral("redraw")); };
        // Writing and reading share one variable, so what Copy or Cut puts there is what a later
        // Paste gets.
        commands.SetClipboard = [this](const PageClipData& clip) { systemClipboard = clip; };
        commands.ClipboardData = [this] { return systemClipboard; };
        // Gives the QuickStyles submenu a "Heading" entry to choose.
        Heading();
    }

    // The menu's items as "text" or "(text)" when disabled.
    QStringList Items(const ContextMenuInputs& inputs)
    {
        // Builds the menu without choosing from it, so a test can look at the items and leave the
        // text alone.
        const auto menu = core.contextMenu.BuildMenu(inputs);
        QStringList texts;
        for (const auto& item : menu->Items)
            texts.append(item->Enabled ? item->Text : QStringLiteral("(") + item->Text + QStringLiteral(")"));
        return texts;
    }
    // Chooses the item of that text in the menu (or in the submenu of title).
    bool Choose(const QString& text, const QString& title = QString(), ContextMenuInputs inputs = {})
    {
        // The callback plays the user. It gets the finished menu and answers with the menu holding
        // the choice.
        return core.HandleEditFieldContextualClick(inputs, [&](HCMenu& menu) -> HCMenu* {
            HCMenu* target = &menu;
            if (!title.isEmpty()) {
                // An unknown title leaves no target, so a missing submenu ends as a dismissed menu
                // instead of a choice from the top level.
                target = nullptr;
                for (const auto& item : menu.Items) {
                    if (item->Text == title)
                        target = item->HierMenu.get();
                }
            }
            if (!target)
                return nullptr;
            for (std::size_t i = 0; i < target->Items.size(); ++i) {
                // A disabled item is passed over as if it were absent, so a true result from
                // Choose also shows that the item could be chosen.
                if (target->Items[i]->Text == text && target->Items[i]->Enabled) {
                    // The index counts the dividers too, since they are items in the same list.
                    target->SelectedItem = qint32(i);
                    return target;
                }
            }
            return nullptr;
        });
    }
};

TEST_F(EditorContextMenuTest, ItemsFollowTheSelection)
{
    struct Case {
        const char* name;
        const char* text;
        const char* selected; // selection start found in the text
        int length;
        ContextMenuInputs inputs;
        const char* expected; // the items joined by "|"
    };
    // The first two cases differ just in the first input, which brings in Cut, Copy, Paste and the
    // divider. Within a picture's tag the image items replace the whole list, even with that input
    // set. An anchor around the words takes away Create Anchor, while a caret without a selection
    // disables it.
    const Case cases[] = {
        { "selection in plain text of a help-viewer book", "some plain words", "plain", 5, { true, true, true, false },
            "Cut|Copy|Paste|-|Add selection to glossary|QuickStyles|Placeholders|Add translation tag|Add Web Link|Add "
            "Apple Help Viewer Search link...|Create Anchor" },
        { "the same from the toolbar button", "some plain words", "plain", 5, { false, true, true, false },
            "Add selection to glossary|QuickStyles|Placeholders|Add translation tag|Add Web Link|Add Apple Help Viewer "
            "Search link...|Create Anchor" },
        { "caret from the toolbar in a web book", "some plain words", "plain", 0, { false, true, false, false },
            "(Add selection to glossary)|Placeholders|(Create Anchor)|Insert Image" },
        { "caret in a picture's tag", "a [[IMAGELINK]]src=p.png; id=\"3\"[[/IMAGELINK]]", "src", 0,
            { true, true, false, false }, "Edit image attributes|Delete image|View image|Image Info" },
        { "a selection holding a translation tag", "a [[str-de]]b c", "a [[", 8, { false, false, false, false },
            "Add selection to glossary|QuickStyles|Placeholders|(Add translation tag)|Add Web Link|Create Anchor" },
        { "words of a quick style", "a [[style=\"Heading\"]]big words[[/style]] b", "words", 5,
            { false, false, false, false }, "QuickStyles|Placeholders|Add translation tag|Create Anchor" },
        { "words of a quick style in an anchor",
            "[[anchor name=\"a\"]][[style=\"Heading\"]]big words[[/style]][[/anchor]]", "words", 5,
            { false, false, false, false }, "QuickStyles|Placeholders|Add translation tag" },
        { "inside raw HTML", "<ZOVHTML>one</ZOVHTML>", "one", 0, { false, false, false, false },
            "(Add selection to glossary)|Placeholders|(Create Anchor)|CSS Definitions|Insert Image" },
    };
    // The definition exists for all the cases, yet "CSS Definitions" is expected for raw HTML
    // alone.
    AddCSS(QStringLiteral("box"));
    ImageRef picture;
    picture.id = 3;
    picture.ImageName = QStringLiteral("p.png");
    // The tag in the text carries id 3, and this record is what that id leads to.
    state.imageDict.SetValue(3, picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(QString::fromUtf8(c.text));
        Place(Pos(QString::fromUtf8(c.selected)), c.length);
        EXPECT_EQ(Items(c.inputs).join(u'|').toStdString(), std::string(c.expected));
    }
}

TEST_F(EditorContextMenuTest, AMovieOffersItsDeleteOnly)
{
    ImageRef movie;
    movie.id = 4;
    // The record, not the ".mov" in the text, is marked as a movie; the menu then shrinks to the
    // one item.
    movie.isQTMovie = true;
    state.imageDict.SetValue(4, movie);
    SetText(QStringLiteral("[[IMAGELINK]]src=m.mov; id=\"4\"[[/IMAGELINK]]"));
    Place(Pos(QStringLiteral("src")));
    EXPECT_EQ(Items({}), QStringList { QStringLiteral("Delete Movie") });
}

TEST_F(EditorContextMenuTest, ContextualPasteGoesThroughTheGuardsAndUndo)
{
    SetText(QStringLiteral("one two"));
    Place(0, 4);
    ASSERT_TRUE(Choose(QStringLiteral("Copy")));
    EXPECT_EQ(systemClipboard.text, QStringLiteral("one "));

    // The caret goes to the end, so the copied "one ", with its space, lands after "two".
    Place(7);
    ASSERT_TRUE(Choose(QStringLiteral("Paste"), QString(), { true, true, false, false }));
    EXPECT_EQ(area.Text(), QStringLiteral("one twoone "));
    // Copy records nothing, so the single step is the paste.
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Paste"));
    core.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("one two"));

    // A paste that would form "[[" at the seam is refused as the Edit menu's is.
    systemClipboard = PageClipData { QStringLiteral("[x"), QString(), QString(), QString() };
    SetText(QStringLiteral("a[ b"));
    // The caret is right after the "[", where pasting "[x" would make "a[[x b" and so open a tag
    // that nobody typed as one.
    Place(2);
    Choose(QStringLiteral("Paste"), QString(), { true, true, false, false });
    EXPECT_EQ(area.Text(), QStringLiteral("a[ b"));
    EXPECT_GE(prompts.beeps, 1);
}

TEST_F(EditorContextMenuTest, ContextualCutRecordsCutAndFillsTheClipboard)
{
    SetText(QStringLiteral("one two"));
    Place(4, 3);
    ASSERT_TRUE(Choose(QStringLiteral("Cut")));
    EXPECT_EQ(area.Text(), QStringLiteral("one "));
    // The clipboard has to be filled from the selection before the text is deleted, or the word
    // would be lost to a later paste.
    EXPECT_EQ(systemClipboard.text, QStringLiteral("two"));
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Cut"));
    EXPECT_TRUE(state.pIsDirty);
    core.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("one two"));
}

TEST_F(EditorContextMenuTest, LibraryItemsApplyTheirEntries)
{
    SetText(QStringLiteral("say Hello"));
    Place(4, 5);
    Choose(QStringLiteral("Heading"), QStringLiteral("QuickStyles"));
    EXPECT_EQ(area.Text(), QStringLiteral("say [[style=\"Heading\"]]Hello[[/style]]"));
    // Applying a style asks for one redraw and calls no other outside command.
    EXPECT_EQ(ran, QStringList { QStringLiteral("redraw") });

    // A caret one character into the word is enough to remove the style; the words need not be
    // selected.
    Place(Pos(QStringLiteral("Hello")) + 1);
    ASSERT_TRUE(state.InStyle);
    Choose(QStringLiteral("Remove Quick Style"), QStringLiteral("QuickStyles"));
    EXPECT_EQ(area.Text(), QStringLiteral("say Hello"));

    AddCSS(QStringLiteral("box"));
    Place(4, 5);
    // The same definition gives two results depending on the submenu. Under QuickStyles it becomes
    // an editor tag around a span; under CSS Definitions, below, it becomes an HTML element, here
    // a div because a "<p>" stands before the word.
    Choose(QStringLiteral("box"), QStringLiteral("QuickStyles"));
    EXPECT_EQ(area.Text(), QStringLiteral("say [[CSSQuickStyle name=\"box\" type=\"span\"]]Hello[[/CSSQuickStyle]]"));

    SetText(QStringLiteral("<ZOVHTML><p>Hello</ZOVHTML>"));
    Place(Pos(QStringLiteral("Hello")), 5);
    Choose(QStringLiteral("box"), QStringLiteral("CSS Definitions"));
    EXPECT_EQ(area.Text(), QStringLiteral("<ZOVHTML><p><div class=\"box\">Hello</div></ZOVHTML>"));
}

TEST_F(EditorContextMenuTest, RemoveQuickStyleOutsideAStyleChangesNothing)
{
    SetText(QStringLiteral("plain"));
    Place(0, 5);
    HCMenu menu;
    // The menu is made by hand because the real one would not offer this item in plain text. The
    // handler has to check for itself and not rely on the menu having done so.
    menu.Items.push_back(std::make_shared<ConItem>(QStringLiteral("Remove Quick Style")));
    menu.SelectedItem = 0;
    EXPECT_TRUE(core.HandleEditFieldContextualSelection(&menu));
    EXPECT_EQ(area.Text(), QStringLiteral("plain"));
    // No menu at all counts as handled too, the same as a choice that changes nothing.
    EXPECT_TRUE(core.HandleEditFieldContextualSelection(nullptr));
}

TEST_F(EditorContextMenuTest, DeletingTheSelectedPlaceholderTracksWhatIsLeft)
{
    SetText(QStringLiteral("a [[placeholder]]P[[/placeholder]] b"));
    Place(Pos(QStringLiteral("P[[")));
    ASSERT_TRUE(state.inPlaceholder);
    HCMenu menu;
    menu.Items.push_back(std::make_shared<ConItem>(QStringLiteral("Delete Selected Placeholder")));
    menu.SelectedItem = 0;
    EXPECT_TRUE(core.HandleEditFieldContextualSelection(&menu));
    EXPECT_EQ(area.Text(), QStringLiteral("a  b"));
    EXPECT_FALSE(state.inPlaceholder);
    EXPECT_FALSE(state.WithinTag);
    // Return goes into the text again instead of being held by a tag.
    EXPECT_FALSE(core.KeyDown(QStringLiteral("\r"), false));
    EXPECT_EQ(prompts.beeps, 0);
}

// Deleting the placeholder from its menu is a step Undo takes back. After Select All on a page
// that begins with a placeholder, the menu's check, which reads the caret alone, offers it: the
// whole page is no placeholder, so it beeps and keeps the page.
TEST_F(EditorContextMenuTest, DeletingTheSelectedPlaceholderUndoesAndNeverTakesThePage)
{
    const QString text = QStringLiteral("a [[placeholder]]P[[/placeholder]] b");
    SetText(text);
    Place(Pos(QStringLiteral("P[[")));
    HCMenu menu;
    menu.Items.push_back(std::make_shared<ConItem>(QStringLiteral("Delete Selected Placeholder")));
    menu.SelectedItem = 0;
    EXPECT_TRUE(core.HandleEditFieldContextualSelection(&menu));
    ASSERT_EQ(area.Text(), QStringLiteral("a  b"));
    EXPECT_EQ(core.history.UndoMenuText(), QStringLiteral("Undo Delete"));
    core.EditUndo();
    EXPECT_EQ(area.Text(), text);

    const QString page = QStringLiteral("[[placeholder]]P[[/placeholder]] and the rest of the page");
    SetText(page);
    Place(Pos(QStringLiteral("P[[")));
    core.EditSelectAll();
    // Called for what building the menu sets up, so its list is dropped. The handler then runs
    // with the selection covering the page, as it would after a real click.
    Items({});
    const int beeps = prompts.beeps;
    // The menu from the first half is used again, still with item 0 chosen.
    EXPECT_TRUE(core.HandleEditFieldContextualSelection(&menu));
    EXPECT_EQ(area.Text(), page);
    EXPECT_EQ(prompts.beeps, beeps + 1);
}

TEST_F(EditorContextMenuTest, GlossaryGetsTheSelectedText)
{
    SetText(QStringLiteral("keep this"));
    Place(5, 4);
    Choose(QStringLiteral("Add selection to glossary"));
    // The order counts: the text goes to the glossary first and the redraw follows.
    EXPECT_EQ(ran, QStringList({ QStringLiteral("glossary this"), QStringLiteral("redraw") }));
}

TEST_F(EditorContextMenuTest, APageLinkOffersItsSourcePage)
{
    SetText(QStringLiteral("see Intro here"));
    area.Select(4, 5);
    // Bold, underlined and blue is the look given to a page link here, and it must be in place
    // before the links are parsed below.
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    area.SetSelTextColor(Color(0x0000FF));
    state.PageLinks = LinkDict();
    state.PageLinks->SetValue(
        QStringLiteral("Intro"), LinkRef(QStringLiteral("12"), QStringLiteral("Intro"), 0, 0, QString(), false));
    // Comes after the text, its look and the dictionary are ready, since it matches them up. The
    // caret at 6 then lies inside "Intro", which covers 4 to 8.
    core.links.ParseFieldForLinks(0);
    Place(6);
    const QStringList items = Items({});
    EXPECT_TRUE(items.contains(QStringLiteral("Go To Source Page")));
    EXPECT_FALSE(items.contains(QStringLiteral("Add Web Link")));
    Choose(QStringLiteral("Go To Source Page"));
    // The link keeps its page id as the text "12", and the command gets it as a number. The first
    // entry is checked, which leaves room for a redraw after it.
    EXPECT_EQ(ran.first(), QStringLiteral("go 12"));
}

TEST_F(EditorContextMenuTest, ADismissedMenuRunsNothing)
{
    SetText(QStringLiteral("words"));
    Place(0, 5);
    EXPECT_TRUE(core.HandleEditFieldContextualClick({}, [](HCMenu&) -> HCMenu* { return nullptr; }));
    // Even the redraw that follows a chosen item is left out when the menu is dismissed.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(area.Text(), QStringLiteral("words"));
}

} // namespace
