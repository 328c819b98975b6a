/*
 * Drives a glossary text field through real key, input method and context menu events and checks
 * its text, caret and selection afterwards. The fixture fills a glossary and a placeholder
 * library, hands both to the field and shows it in a window; each test then sets a text and caret,
 * sends events and reads the field back. Abbreviations expand while typing, and a placeholder tag
 * behaves as one unit that is selected as soon as the caret enters it. The last test runs the edit
 * commands through the field's own handler table and compares the menu state with what can be
 * done.
 */
#include "FieldTestSupport.h"
#include "model/GlossaryEntry.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using FieldTestSupport::kTag;

// The menu test sets `choose` to answer the placeholders menu and reads `shownItems` for what it
// offered; both are inherited, not declared here.
class GlossaryTextAreaTest : public ::testing::Test, protected FieldTestSupport::PlaceholderMenuPicker {
protected:
    void SetUp() override
    {
        FieldTestSupport::FillGlossary(glossary, placeholders);
        // The window is the parent and deletes the field, so the fixture keeps a plain pointer.
        field = new PlaceholderAwareGlossaryTextArea(&window);
        // An unknown key has to give null, which tells the field that the typed word is no
        // abbreviation.
        field->init([this](const QString& key) -> const GlossaryEntry* {
            return glossary.HasKey(key) ? glossary.Value(key).get() : nullptr;
        });
        // The field is given the address of the fixture's dictionary, so a test can change the
        // library later by assigning to the member.
        field->SetPlaceholders(&placeholders);
        window.resize(300, 120);
        field->setGeometry(10, 10, 280, 100);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
    }

    // Sets the text without typing it, so no abbreviation expands. setPlainText() also clears the
    // undo history, so an undo in a test cannot reach back before this call.
    void SetText(const QString& text, int caret)
    {
        field->setPlainText(text);
        // textCursor() returns a copy: moving it does nothing to the field until it is set again.
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(caret);
        field->setTextCursor(cursor);
    }
    int Caret() const { return field->textCursor().position(); }
    QString Selected() const { return field->textCursor().selectedText(); }
    // Delivers text as an input method does, with a commit string and no key press.
    void Commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    }

    QWidget window;
    PlaceholderAwareGlossaryTextArea* field = nullptr;
    LibraryStore::EntryDict glossary;
    LibraryStore::EntryDict placeholders;
    FieldTestSupport::BeepCounter beeps;
};

// A name that the state does not know counts as not enabled.
bool Enabled(const MenuState& state, const char* name)
{
    const MenuItemState* item = state.Item(QString::fromUtf8(name));
    return item != nullptr && item->enabled;
}

} // namespace

TEST_F(GlossaryTextAreaTest, AbbreviationsExpandOnAnyLineAndUndoAsOneStep)
{
    // The second letter completes the key and expands it at once, with no blank needed.
    // "Trademark" has nine letters, hence caret 9.
    QTest::keyClicks(field, QStringLiteral("tm"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Trademark"));
    EXPECT_EQ(Caret(), 9);

    // A line break starts a word, and Return itself types a line break.
    QTest::keyClick(field, Qt::Key_Return);
    // In "xtm" the key does not start a word, so it stays as typed; after the blank it does, and
    // expands.
    QTest::keyClicks(field, QStringLiteral("xtm tm"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Trademark\nxtm Trademark"));

    // Return right after a pasted key expands it and is swallowed.
    SetText(QStringLiteral("a\ntm"), 4);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\nTrademark"));
    // A single undo brings back the abbreviation, so removing the key and inserting its text must
    // form one edit block.
    field->undo();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\ntm"));

    // A Control key completes no word.
    SetText(QStringLiteral("t"), 1);
    QTest::keyClick(field, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("t"));

    // The entry for "bb" carries a style as well as a text: expanding it must emit the signal
    // exactly once and leave nothing selected.
    QSignalSpy styled(field, &PlaceholderAwareGlossaryTextArea::ApplyStyleDef);
    SetText(QString(), 0);
    QTest::keyClicks(field, QStringLiteral("bb"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Bold text"));
    EXPECT_EQ(styled.count(), 1);
    EXPECT_FALSE(field->textCursor().hasSelection());
}

TEST_F(GlossaryTextAreaTest, ACharacterFromAnInputMethodExpandsAsATypedOne)
{
    SetText(QStringLiteral("t"), 1);
    Commit(QStringLiteral("m"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Trademark"));
    // A committed character that completes no key is simply added after the expanded word.
    Commit(QStringLiteral("é"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Trademarké"));
}

TEST_F(GlossaryTextAreaTest, ACaretInATagSelectsItAndKeysTreatItAsOneUnit)
{
    const QString text = QStringLiteral("first line\nx") + kTag + u'y';
    // "first line" fills 0 to 9, the line break is 10 and the x is 11, so the tag starts at 12.
    const int tagStart = 12;
    SetText(text, tagStart);
    EXPECT_FALSE(field->InPlaceholder());
    EXPECT_FALSE(field->textCursor().hasSelection());

    // The position before the tag is still outside it; one further is inside, and the field widens
    // the caret to a selection of the whole tag.
    SetText(text, tagStart + 1);
    EXPECT_TRUE(field->InPlaceholder());
    EXPECT_EQ(Selected(), kTag);

    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_FALSE(field->InPlaceholder());
    EXPECT_EQ(Caret(), tagStart);

    // The position right after the tag counts as inside too, unlike the one before it. The right
    // arrow therefore has to go one character further, past the y, or the tag would be selected
    // again.
    SetText(text, tagStart + int(kTag.size()));
    EXPECT_TRUE(field->InPlaceholder());
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_FALSE(field->InPlaceholder());
    EXPECT_EQ(Caret(), int(text.size()));

    SetText(text, tagStart + 2);
    // The z does not replace the selected tag: the caret first moves past the tag and the y, so
    // the letter lands at the end.
    QTest::keyClicks(field, QStringLiteral("z"));
    EXPECT_EQ(field->toPlainText(), text + u'z');

    SetText(text, tagStart + 2);
    // Backspace alone only beeps, so a tag is not lost by accident; with Control it removes the
    // whole tag and leaves the caret where the tag began.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(field->toPlainText(), text);
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("first line\nxy"));
    EXPECT_EQ(Caret(), tagStart);
    EXPECT_FALSE(field->InPlaceholder());

    // A tag at the very end: the right arrow stops at the end of the text.
    SetText(u'x' + kTag, 2);
    // Nothing follows this tag, so the caret cannot step beyond it and rests on its end: 1 for the
    // x plus the length of the tag.
    ASSERT_TRUE(field->InPlaceholder());
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(Caret(), 1 + int(kTag.size()));
}

TEST_F(GlossaryTextAreaTest, ASelectedTagSurvivesComposedTextAndKeysStayOnItsLine)
{
    const QString text = QStringLiteral("a") + kTag + QStringLiteral("\nB");
    SetText(text, 2);
    ASSERT_TRUE(field->InPlaceholder());
    // Here a line break follows the tag, and the step past the next character must not cross it:
    // the full stop goes directly behind the tag, not to the start of the next line.
    QTest::keyClicks(field, QStringLiteral("."));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a") + kTag + QStringLiteral(".\nB"));

    // Text composed over a selected tag, or committed in more than one unit, goes after it.
    SetText(text, 2);
    ASSERT_TRUE(field->InPlaceholder());
    // The preedit text comes first, as when a writer composes an accented letter; it must not wipe
    // out the selected tag before the commit arrives.
    QInputMethodEvent composing(QStringLiteral("n"), {});
    QApplication::sendEvent(field, &composing);
    Commit(QStringLiteral("\u00F1\u00F1"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a") + kTag + QStringLiteral("\u00F1\u00F1\nB"));
    SetText(text, 2);
    // One visible character, but two UTF-16 units, so code that looks only for a single-unit
    // commit would miss it.
    Commit(QStringLiteral("\U0001F600"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a") + kTag + QStringLiteral("\U0001F600\nB"));

    // A line end typed on a selected tag starts the next line after it.
    SetText(text, 2);
    ASSERT_TRUE(field->InPlaceholder());
    QTest::keyClick(field, Qt::Key_Return);
    // The new break goes between the tag and the old break, which gives an empty line before the
    // B.
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a") + kTag + QStringLiteral("\n\nB"));
}

TEST_F(GlossaryTextAreaTest, TheContextualClickOffersThePlaceholdersMenu)
{
    SetText(QStringLiteral("a\nb"), 2);
    choose = [](const QStringList& items) { return std::optional<int>(int(items.indexOf(QStringLiteral("Name")))); };
    // A mouse click reaches a scrolling text field through its viewport, the menu key through the
    // field itself, hence the two different receivers in this test.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 10), field->mapToGlobal(QPoint(50, 10)));
    QApplication::sendEvent(field->viewport(), &click);
    EXPECT_EQ(shownItems, QStringList { QStringLiteral("Name") });
    // The chosen placeholder goes in at caret 2, before the b.
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\n") + kTag + u'b');

    // The tag now starts at 2, so 3 lies inside it and the menu gains an entry to remove it, which
    // choice 0 picks.
    SetText(field->toPlainText(), 3);
    ASSERT_TRUE(field->InPlaceholder());
    choose = [](const QStringList&) { return std::optional<int>(0); };
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &menuKey);
    EXPECT_EQ(shownItems.mid(0, 2), (QStringList { QStringLiteral("Remove Placeholder"), QStringLiteral("-") }));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\nb"));

    // No library and no tag: no menu, and the click is still taken.
    placeholders = LibraryStore::EntryDict();
    shownItems.clear();
    QApplication::sendEvent(field->viewport(), &click);
    EXPECT_TRUE(shownItems.isEmpty());
    EXPECT_TRUE(click.isAccepted());
}

TEST_F(GlossaryTextAreaTest, TheEditCommandsAreTheFieldsOwn)
{
    const MenuHandlerTable* handlers = field->MenuHandlers();
    ASSERT_NE(handlers, nullptr);
    // Each command must be bound by the field itself.
    for (const char* name : { "EditSelectAll", "EditCopy", "EditCut", "EditPaste", "EditUndo", "EditRedo" })
        EXPECT_TRUE(handlers->Binds(QString::fromUtf8(name))) << name;

    MenuState state(MenuDescription::AppMenu());
    // The state is a snapshot: it has to be filled again after the edits below before it can be
    // checked once more.
    field->EnableMenuItems(state);
    EXPECT_FALSE(Enabled(state, "EditUndo")) << "nothing to undo yet";
    EXPECT_FALSE(Enabled(state, "EditCut"));

    QTest::keyClicks(field, QStringLiteral("one tm"));
    EXPECT_TRUE(handlers->Run(QStringLiteral("EditSelectAll"), -1));
    EXPECT_EQ(Selected(), QStringLiteral("one Trademark"));
    field->EnableMenuItems(state);
    EXPECT_TRUE(Enabled(state, "EditUndo"));
    EXPECT_TRUE(Enabled(state, "EditCut"));
    EXPECT_TRUE(Enabled(state, "EditCopy"));

    // Cut fills the clipboard for the paste that follows. Cut and paste are separate undo steps,
    // so one undo takes back the paste alone and leaves the field empty.
    EXPECT_TRUE(handlers->Run(QStringLiteral("EditCut"), -1));
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_TRUE(handlers->Run(QStringLiteral("EditPaste"), -1));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("one Trademark"));
    EXPECT_TRUE(handlers->Run(QStringLiteral("EditUndo"), -1));
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_TRUE(handlers->Run(QStringLiteral("EditRedo"), -1));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("one Trademark"));
}
