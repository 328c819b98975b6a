// The page editor's placeholder commands over a headless editor: inserting tags, marking the
// tags whose placeholder is missing, the Placeholders submenu and the text a glossary entry is
// made from.

#include "EditorCoreFixture.h"

#include "foundation/Globals.h"
#include "model/GlossaryEntry.h"
#include "ui/controls/HCMenu.h"

#include <gtest/gtest.h>

namespace {

class PlaceholderCommandsTest : public ::testing::Test, protected EditorCoreFixture {
protected:
    PlaceholderCommandsTest()
    {
        library.AddBuiltInPlaceholders();
        AddPlaceholder(QStringLiteral("Company"));
    }

    // The entry's text is a dummy: an applied placeholder puts its name between the tags, not this
    // text.
    void AddPlaceholder(const QString& name)
    {
        library.PlaceholderDict.SetValue(name, std::make_shared<GlossaryEntry>(name, QStringLiteral("text")));
    }
    // Reading a style moves the selection, so a test that checks the selection has to do so before
    // calling this.
    StyledTextFormat::CharStyle StyleAt(int position)
    {
        area.Select(position, 1);
        return area.SelStyle();
    }
    // The submenu's item texts, after the caret was placed.
    QStringList SubmenuItems(bool* added = nullptr)
    {
        HCMenu menu;
        const bool result = core.placeholders.HandleCCMenuPlaceholderItems(menu);
        if (added != nullptr)
            *added = result;
        QStringList texts;
        // An empty menu means that nothing was added, and front() on it would be undefined.
        if (menu.Items.empty())
            return texts;
        EXPECT_EQ(menu.Items.front()->Text, QStringLiteral("Placeholders"));
        for (const auto& item : menu.Items.front()->HierMenu->Items)
            texts.append(item->Text);
        return texts;
    }
};

TEST_F(PlaceholderCommandsTest, ApplyingInsertsTheTagAndLeavesTheCaretAfterIt)
{
    SetText(QStringLiteral("ab"));
    area.Select(1, 0);
    core.placeholders.ApplyPlaceHolder(QStringLiteral("company"));
    EXPECT_EQ(area.Text(), QStringLiteral("a[[placeholder]]company[[/placeholder]]b"));
    // The caret stands behind the whole insertion: 1 before it, 15 for the opening tag, 7 for the
    // name and 16 for the closing tag, 39 in all. The name was found although the library spells
    // it "Company", and the tag keeps the caller's spelling.
    EXPECT_EQ(area.SelStart(), 1 + 15 + 7 + 16);
    EXPECT_EQ(area.SelLength(), 0);
    EXPECT_TRUE(state.pIsDirty);
    // The insertion is one undo step, and Undo takes back the tag alone.
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Text Change"));
    core.history.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("ab"));

    // A name the library lacks changes nothing and records nothing.
    SetText(QStringLiteral("ab"));
    core.placeholders.ApplyPlaceHolder(QStringLiteral("Nobody"));
    EXPECT_EQ(area.Text(), QStringLiteral("ab"));
    EXPECT_FALSE(state.pIsDirty);
    EXPECT_FALSE(core.history.CanUndo());
}

TEST_F(PlaceholderCommandsTest, TheImageFolderPlaceholderInsertsItsShortcutAndOffersRawHTMLTags)
{
    struct Case {
        const char* name;
        const char* text;
        int caret;
        QList<bool> answers; // the questions' answers, none when no question is expected
        const char* expected;
    };
    // The caret at 10 is behind the 9-character section tag and "a", so the shortcut already has
    // its section. Answered Yes outside a section, the insertion is 9 + 13 + 10 = 32 characters
    // long and the caret moves from 1 to 33, behind the closing tag.
    const Case cases[] = {
        { "inside a raw-HTML section: no question", "<ZOVHTML>ab</ZOVHTML>", 10, {},
            "<ZOVHTML>a[IMAGEFOLDER]b</ZOVHTML>" },
        { "outside, answered Yes", "ab", 1, { true }, "a<ZOVHTML>[IMAGEFOLDER]</ZOVHTML>b" },
        { "outside, answered No", "ab", 1, { false }, "a[IMAGEFOLDER]b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(QString::fromUtf8(c.text));
        // As when the page was loaded.
        core.sections.ParseFieldForZOVTags(true);
        area.Select(c.caret, 0);
        // The recorded questions would otherwise carry over from the row before, and the count
        // below must match this row's answers alone.
        prompts.questions.clear();
        prompts.queuedConfirms = c.answers;
        // Written in another case, the name still means the image folder.
        core.placeholders.ApplyPlaceHolder(QStringLiteral("zov-image-folder-placeholder"));
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(prompts.questions.size(), c.answers.size());
        if (!c.answers.isEmpty()) {
            EXPECT_EQ(prompts.questions.first(), QStringLiteral("Add ZOVHTML tags?"));
            EXPECT_EQ(prompts.explanations.first(),
                QStringLiteral("This shortcut only has meaning within ZOVHTML tags. Would you like to also add ZOVHTML "
                               "tags?"));
        }
        EXPECT_EQ(
            area.SelStart(), c.caret + int(QString::fromUtf8(c.expected).size() - QString::fromUtf8(c.text).size()));
    }
}

// The mark of a missing name is drawn over the tag: the tag keeps its own looks, and so does a
// known tag, which the check leaves alone.
TEST_F(PlaceholderCommandsTest, TheCheckMarksMissingNamesOverTheirOwnLooks)
{
    const QString known = QStringLiteral("[[placeholder]]Company[[/placeholder]]");
    const QString missing = QStringLiteral("[[placeholder]]Gone[[/placeholder]]");
    SetText(QStringLiteral("x ") + known + QStringLiteral(" y ") + missing + QStringLiteral(" z"));
    // Both tags get a look unlike the mark's, so any formatting written by the check would show up
    // in the styles read later.
    area.Select(Pos(known), int(known.size()));
    area.SetSelTextColor(Color(0x0000FF));
    area.Select(Pos(missing), int(missing.size()));
    area.SetSelItalic(true);
    area.SetSelTextColor(Color(0x008000));
    area.Select(1, 3);
    // The styling above counts as preparation. With the flag cleared here, a dirty page after the
    // check could only be the check's doing.
    core.context.SetDirty(false);
    const QString before = area.RTFData();

    core.placeholders.CheckTextForPlaceholders();

    EXPECT_EQ(core.placeholders.BadPlaceholders(), QStringList { QStringLiteral("Missing placeholder: Gone") });
    // The selection is compared before the StyleAt calls, which move it.
    EXPECT_EQ(area.SelStart(), 1);
    EXPECT_EQ(area.SelLength(), 3);
    EXPECT_FALSE(state.pIsDirty);
    EXPECT_FALSE(state.Ignore);
    EXPECT_EQ(area.RTFData(), before);
    const int missingAt = Pos(missing);
    // The mark is held in a list apart from the character formats. That is why the RTF stays the
    // same while the mark carries its own colour and bold, and why the tag still reads as italic
    // and not bold.
    ASSERT_EQ(area.Marks().size(), 1);
    EXPECT_EQ(area.Marks().first().start, missingAt);
    EXPECT_EQ(area.Marks().first().length, int(missing.size()));
    EXPECT_EQ(area.Marks().first().color, Globals::MissingColor);
    EXPECT_TRUE(area.Marks().first().bold);
    EXPECT_EQ(StyleAt(missingAt).color, Color(0x008000));
    EXPECT_FALSE(StyleAt(missingAt).bold);
    EXPECT_TRUE(StyleAt(missingAt).italic);
    EXPECT_EQ(StyleAt(Pos(known)).color, Color(0x0000FF));

    // Each run appends; the list is never emptied.
    core.placeholders.CheckTextForPlaceholders();
    EXPECT_EQ(core.placeholders.BadPlaceholders().size(), 2);
}

// The mark keeps to the tag through edits and an undo, and never reaches the stored text: text
// typed next to the tag is not marked, and no run of the RTF takes the mark's colour.
TEST_F(PlaceholderCommandsTest, TheMarkFollowsTheTagAndIsNeverStored)
{
    const QString missing = QStringLiteral("[[placeholder]]gone[[/placeholder]]");
    SetText(QStringLiteral("a ") + missing + QStringLiteral(" b\rc ") + missing);
    core.placeholders.CheckTextForPlaceholders();
    ASSERT_EQ(area.Marks().size(), 2);

    // A single record is made ahead of three edits, so the one undo below takes back all of them.
    core.history.FieldModified(QStringLiteral("Typing"));
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("New "));
    // The position is looked up anew for each edit because the text shifts: the first tag starts
    // at 2, then at 6 once "New " stands in front. Typing directly at its end and then at its
    // start tries both edges where a mark could grow.
    area.Select(Pos(missing) + int(missing.size()), 0);
    area.SetSelText(QStringLiteral("after"));
    area.Select(Pos(missing), 0);
    area.SetSelText(QStringLiteral("before"));
    // Reads the text under each mark. A mark that had grown would give the tag plus "after" or
    // "before", and one that had not moved along would give a shifted piece.
    const auto marked = [this] {
        QStringList texts;
        for (const EditorTextArea::Mark& mark : area.Marks())
            texts.append(area.Text().mid(mark.start, mark.length));
        return texts;
    };
    EXPECT_EQ(marked(), QStringList({ missing, missing }));
    // The typed words must not inherit the mark either, so no run may be bold or have its colour.
    for (const EditorTextArea::StyleRun& run : area.StyleRuns()) {
        EXPECT_NE(run.style.color, Globals::MissingColor);
        EXPECT_FALSE(run.style.bold);
    }

    core.history.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("a ") + missing + QStringLiteral(" b\rc ") + missing);
    // Undo puts the old text back, and both marks must still cover their tags without another
    // check being run.
    EXPECT_EQ(marked(), QStringList({ missing, missing }));
}

// Without a closing tag there is no name to look up, so nothing is reported and the selection
// stays. Position 4 lies inside the opening tag, where a wrongly applied look would show.
TEST_F(PlaceholderCommandsTest, AnUnclosedOpeningTagIsLeftAlone)
{
    SetText(QStringLiteral("a [[placeholder]]Gone"));
    area.Select(1, 2);
    core.placeholders.CheckTextForPlaceholders();
    EXPECT_TRUE(core.placeholders.BadPlaceholders().isEmpty());
    EXPECT_EQ(area.SelStart(), 1);
    EXPECT_EQ(area.SelLength(), 2);
    EXPECT_FALSE(StyleAt(4).bold);
}

TEST_F(PlaceholderCommandsTest, TheSubmenuListsNamesInOrderAndTheDeleteItemInATag)
{
    AddPlaceholder(QStringLiteral("alpha"));
    SetText(QStringLiteral("x [[placeholder]]Company[[/placeholder]] y"));
    Place(0);
    bool added = false;
    const QStringList names = SubmenuItems(&added);
    EXPECT_TRUE(added);
    QStringList sorted = library.PlaceholderDict.Keys();
    // The submenu sorts without regard to case; by character code "Company" would come before
    // "alpha".
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.first(), QStringLiteral("alpha"));
    // Guards the test itself: if the dictionary already gave its keys in sorted order, the
    // comparison above would not show that the submenu sorts them.
    EXPECT_NE(library.PlaceholderDict.Keys().first(), QStringLiteral("alpha"));

    Place(Pos(QStringLiteral("Company")));
    ASSERT_TRUE(state.inPlaceholder);
    EXPECT_EQ(SubmenuItems().first(), QStringLiteral("Delete Selected Placeholder"));

    // With no placeholder left, even the Placeholders item is left out and the call reports false.
    library.PlaceholderDict.Clear();
    EXPECT_TRUE(SubmenuItems(&added).isEmpty());
    EXPECT_FALSE(added);
}

TEST_F(PlaceholderCommandsTest, ChoosingANameFromTheContextualMenuInsertsItsTag)
{
    SetText(QStringLiteral("ab"));
    Place(1);
    // The lambda plays the user: it finds the Placeholders submenu, stores the 0-based index of
    // "Company" in SelectedItem and returns that submenu as the one chosen from. The core then has
    // to turn the index back into a name and insert the tag. Returning nullptr would stand for a
    // menu closed without a choice.
    const bool handled = core.HandleEditFieldContextualClick({}, [](HCMenu& menu) -> HCMenu* {
        for (const auto& item : menu.Items) {
            if (item->Text != QStringLiteral("Placeholders"))
                continue;
            HCMenu* submenu = item->HierMenu.get();
            for (std::size_t i = 0; i < submenu->Items.size(); ++i) {
                if (submenu->Items[i]->Text == QStringLiteral("Company"))
                    submenu->SelectedItem = qint32(i);
            }
            return submenu;
        }
        return nullptr;
    });
    EXPECT_TRUE(handled);
    EXPECT_EQ(area.Text(), QStringLiteral("a[[placeholder]]Company[[/placeholder]]b"));
}

TEST_F(PlaceholderCommandsTest, ASelectedQuickStyleChunkGivesTheGlossaryItsInnerText)
{
    const QString chunk = QStringLiteral("[[style=\"Heading\"]]Title[[/style]]");
    // The flag is set by hand as no text is loaded. It decides whether the surrounding style tags
    // are stripped; with it off, the text comes back unchanged.
    state.InStyle = true;
    EXPECT_EQ(core.placeholders.GlossaryText(chunk), QStringLiteral("Title"));
    state.InStyle = false;
    EXPECT_EQ(core.placeholders.GlossaryText(QStringLiteral("plain")), QStringLiteral("plain"));
}

} // namespace
