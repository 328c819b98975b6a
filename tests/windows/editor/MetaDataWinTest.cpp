/*
 * Drives a keyword and description palette with simulated keys, input-method commits, pastes and
 * clicks, and checks what reaches a fake page editor. The fixture shows the palette unbound. A
 * test then binds it with init(), which fills the fields from the editor's meta data, and edits
 * flow back through Meta() and MetaDirty(). HandleTextWinClosing() ends the binding when it is
 * given the bound editor. Beeps are counted by the shared prompts object, so tests can tell a
 * silent refusal from an audible one.
 */
#include "windows/editor/MetaDataWin.h"
#include "../../ui/DialogTestSupport.h"
#include "TestText.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/MetaDataInfo.h"
#include "ui/SpellChecker.h"
#include "ui/SpellHighlighter.h"

#include "TestPrompts.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// A page editor as the palette sees it.
class MetaFakeEditor final : public PageMetaDataHost {
public:
    MetaFakeEditor(const QString& windowTitle, const QString& pageName)
        : title(windowTitle)
        , name(pageName)
    {
    }

    MetaDataInfo meta;
    QString title;
    std::optional<QString> name;
    // Repeats meta.Dirty as a plain flag that a test can reset between steps without touching the
    // meta data.
    bool dirty = false;
    // Counts calls, not changes: marking an already dirty editor still adds one, so an unchanged
    // count proves that the palette made no call at all.
    int dirtyMarks = 0;
    // Null unless a test sets it, which stands for an editor without a book.
    std::shared_ptr<BookSettings> book;
    QString html;
    // Tells whether the Auto button got as far as rendering the page, even when no keywords come
    // out of it.
    int renders = 0;

    // Hands out the address of the member itself, so whatever the palette stores can be read in
    // meta at once.
    MetaDataInfo* Meta() override { return &meta; }
    void MetaDirty(bool value) override
    {
        meta.Dirty = value;
        dirty = value;
        ++dirtyMarks;
    }
    QString Title() const override { return title; }
    std::optional<QString> PageDisplayName() const override { return name; }
    std::shared_ptr<BookSettings> CurrentBook() const override { return book; }
    QString RenderPageForKeywords(BookSettings&) override
    {
        ++renders;
        return html;
    }
};

// Text as an input method or a dead key commits it.
void Commit(QWidget* field, const QString& text)
{
    // An input method delivers text without a key press, so this takes another route into the
    // field than QTest::keyClicks. sendEvent is synchronous: the palette has dealt with the text
    // when Commit returns.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Returns the first checked button's index, 0 to 2, or -1 when none is checked. The result can be
// compared with the stored Indexing value, since button 1 stands for IndexingKeywords and button 2
// for IndexingNone.
int CheckedIndex(const MetaDataWin& palette)
{
    for (int i = 0; i < 3; ++i) {
        if (palette.IndexBtn[i]->isChecked())
            return i;
    }
    return -1;
}

using DialogTestSupport::SavePicture;

// The two editors differ in keywords, description and indexing, so a value shown from or written
// to the wrong one is noticed. Tests may change a and b freely before binding, because SetUp fills
// them in but leaves the palette unbound.
class MetaDataWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        glossary.SetValue(S("tm"), std::make_shared<GlossaryEntry>(QStringLiteral("tm"), QStringLiteral("Trademark")));
        // The lookup returns a raw pointer to an entry that the glossary member owns. TearDown
        // deletes the palette before the members are destroyed, so the lambda does not outlive the
        // dictionary it reads.
        palette = new MetaDataWin(prompts, QString(), [this](const QString& key) -> const GlossaryEntry* {
            return glossary.HasKey(key) ? glossary.Value(key).get() : nullptr;
        });
        palette->show();
        a.meta.Keywords = S("apple banana");
        a.meta.Description = S("About apples");
        a.meta.Indexing = MetaDataInfo::IndexingKeywords;
        b.meta.Keywords = S("cherry");
        b.meta.Description = S("About cherries");
        b.meta.Indexing = MetaDataInfo::IndexingNone;
    }
    // A test may have closed the palette already. The QPointer is null then, and deleting null
    // does nothing.
    void TearDown() override { delete palette; }

    TestPrompts prompts;
    LibraryStore::EntryDict glossary;
    // A QPointer, because the palette can delete itself when closed; it turns null at that moment
    // instead of dangling.
    QPointer<MetaDataWin> palette;
    MetaFakeEditor a { S("100001: Apples"), S("Apples") };
    MetaFakeEditor b { S("100002: Cherries"), S("Cherries") };
};

} // namespace

TEST_F(MetaDataWinTest, AnUnboundPaletteIsEmptyAndRefusesKeysSilently)
{
    EXPECT_EQ(palette->windowTitle(), S("Keywords"));
    // A new palette has no button checked at all, whereas one whose editor has closed shows button
    // 0.
    EXPECT_EQ(CheckedIndex(*palette), -1);
    EXPECT_EQ(palette->size(), QSize(277, 323));
    QTest::keyClicks(palette->KeyWdFld, S("typed"));
    QTest::keyClicks(palette->DescFld, S("typed"));
    EXPECT_TRUE(palette->KeyWdFld->toPlainText().isEmpty());
    EXPECT_TRUE(palette->DescFld->toPlainText().isEmpty());
    EXPECT_EQ(prompts.beeps, 0);
    // The buttons are as silent as the keys while nothing is bound; the Auto button's beep belongs
    // to a bound editor that has no book.
    palette->AutoFillBtn->click();
    palette->IndexBtn[2]->click();
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(MetaDataWinTest, BindingShowsTheEditorsMetaDataAndTitle)
{
    palette->init(&a);
    EXPECT_EQ(palette->BoundEditor(), &a);
    // The number before the colon is left out: "100001: Apples" gives "Apples" after the palette's
    // own prefix, which ends in two blanks.
    EXPECT_EQ(palette->windowTitle(), S("Keywords:  Apples"));
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("apple banana"));
    EXPECT_EQ(palette->DescFld->toPlainText(), S("About apples"));
    EXPECT_EQ(CheckedIndex(*palette), 1);
    // Filling a text field emits textChanged just as typing does, so the palette has to tell its
    // own loading from an edit.
    EXPECT_EQ(a.dirtyMarks, 0) << "loading writes nothing back";

    palette->init(&b);
    EXPECT_EQ(palette->windowTitle(), S("Keywords:  Cherries"));
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("cherry"));
    EXPECT_EQ(CheckedIndex(*palette), 2);
    // Switching to another editor leaves the previous one's values as they were.
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));
    EXPECT_EQ(b.dirtyMarks, 0);

    palette->init(nullptr);
    EXPECT_EQ(palette->BoundEditor(), &b) << "no editor changes nothing";
}

TEST_F(MetaDataWinTest, TitlesOfTheIndexPageAndOfANameWithAColon)
{
    struct Case {
        const char* editorTitle;
        const char* paletteTitle;
    };
    // The name is the part between the first and the second colon: "100005: Step 1: Install" gives
    // "Step 1". With no colon, or with nothing behind it, the plain title is shown.
    const Case cases[] = {
        { "Welcome", "Keywords" },
        { "100005: Step 1: Install", "Keywords:  Step 1" },
        { "100006:", "Keywords" },
    };
    for (const Case& c : cases) {
        MetaFakeEditor editor(S(c.editorTitle), S("x"));
        palette->init(&editor);
        EXPECT_EQ(palette->windowTitle(), S(c.paletteTitle)) << c.editorTitle;
    }
}

TEST_F(MetaDataWinTest, ValuesEqualIgnoringCaseKeepTheFieldAndItsCaret)
{
    palette->init(&a);
    QTextCursor caret = palette->KeyWdFld->textCursor();
    // Refilling the field would put the caret back to 0, so a caret still at 3 shows that the text
    // was left in place.
    caret.setPosition(3);
    palette->KeyWdFld->setTextCursor(caret);
    MetaFakeEditor upper(S("100003: Upper"), S("Upper"));
    upper.meta.Keywords = S("APPLE BANANA");
    upper.meta.Description = S("about APPLES");
    // "APPLE BANANA" and "apple banana" are equal when case is ignored, so the field goes on
    // showing the first editor's spelling while the second keeps its own.
    palette->init(&upper);
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("apple banana"));
    EXPECT_EQ(palette->DescFld->toPlainText(), S("About apples"));
    EXPECT_EQ(palette->KeyWdFld->textCursor().position(), 3);
    EXPECT_EQ(upper.meta.Keywords, S("APPLE BANANA")) << "nothing is written until the field changes";
}

TEST_F(MetaDataWinTest, AnEmptyDescriptionShowsThePageNameWithoutStoringIt)
{
    a.meta.Description.clear();
    palette->init(&a);
    // The page name is a display fallback at this point. It becomes the stored description when
    // the bound editor closes.
    EXPECT_EQ(palette->DescFld->toPlainText(), S("Apples"));
    EXPECT_TRUE(a.meta.Description.isEmpty());
    EXPECT_FALSE(a.dirty);
}

TEST_F(MetaDataWinTest, TypedKeysGoToTheBoundEditor)
{
    palette->init(&a);
    // Binding a second editor replaces the first, so the keys below must reach b and leave a
    // untouched.
    palette->init(&b);
    palette->KeyWdFld->moveCursor(QTextCursor::End);
    QTest::keyClicks(palette->KeyWdFld, S(" pie"));
    EXPECT_EQ(b.meta.Keywords, S("cherry pie"));
    EXPECT_TRUE(b.dirty);
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));
    EXPECT_FALSE(a.dirty);

    palette->DescFld->moveCursor(QTextCursor::End);
    // The field turns Return into a line break, which reads back as "\n" in the plain text.
    QTest::keyClick(palette->DescFld, Qt::Key_Return);
    QTest::keyClicks(palette->DescFld, S("More"));
    EXPECT_EQ(b.meta.Description, S("About cherries\nMore")) << "a description may hold line breaks";
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(MetaDataWinTest, QuotesAndLineEndsAreRefusedWithABeep)
{
    struct Case {
        const char* what;
        bool keywords;
        Qt::Key key;
        char text;
        Qt::KeyboardModifiers modifiers;
        // True when the key must leave the text as it was and sound a beep; false when it must
        // change the text in silence.
        bool refused;
    };
    const Case cases[] = {
        { "quote in keywords", true, Qt::Key_QuoteDbl, '"', Qt::NoModifier, true },
        { "Return in keywords", true, Qt::Key_Return, '\r', Qt::NoModifier, true },
        { "Enter in keywords", true, Qt::Key_Enter, '\r', Qt::KeypadModifier, true },
        { "Shift+Return in keywords", true, Qt::Key_Return, '\r', Qt::ShiftModifier, true },
        { "Ctrl+Return in keywords", true, Qt::Key_Return, '\r', Qt::ControlModifier, true },
        { "quote in the description", false, Qt::Key_QuoteDbl, '"', Qt::NoModifier, true },
        { "Return in the description", false, Qt::Key_Return, '\r', Qt::NoModifier, false },
    };
    for (const Case& c : cases) {
        // The beep counter runs on through all rows, so each row compares it with the value taken
        // just before its key.
        palette->init(&a);
        QPlainTextEdit* field = c.keywords ? palette->KeyWdFld : palette->DescFld;
        const QString before = field->toPlainText();
        const int beeps = prompts.beeps;
        // A quote is sent as a character, so that the event carries its text. The other rows are
        // sent by key code, because Enter and the modifiers matter there.
        if (c.key == Qt::Key_QuoteDbl)
            QTest::keyClick(field, c.text);
        else
            QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(field->toPlainText() == before, c.refused) << c.what;
        EXPECT_EQ(prompts.beeps > beeps, c.refused) << c.what;
        // The accepted Return has altered the text; putting the old text back lets a further row
        // start from the same state.
        field->setPlainText(before);
    }
}

TEST_F(MetaDataWinTest, GlossaryKeysTypedIntoTheDescriptionExpand)
{
    palette->init(&a);
    palette->DescFld->moveCursor(QTextCursor::End);
    // The line break makes the typed key a word of its own; without it "tm" would be joined to
    // "apples".
    QTest::keyClick(palette->DescFld, Qt::Key_Return);
    // The expansion happens as soon as the second letter completes the key, with no blank or
    // Return needed after it.
    QTest::keyClicks(palette->DescFld, S("tm"));
    EXPECT_EQ(palette->DescFld->toPlainText(), S("About apples\nTrademark"));
    EXPECT_EQ(a.meta.Description, S("About apples\nTrademark"));
    EXPECT_TRUE(a.dirty);

    // The palette sees each key first: a quote is still refused, and the keywords never expand.
    QTest::keyClick(palette->DescFld, '"');
    // Exactly one beep in total, so typing and expanding "tm" made none.
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(a.meta.Description, S("About apples\nTrademark"));
    palette->KeyWdFld->moveCursor(QTextCursor::End);
    QTest::keyClicks(palette->KeyWdFld, S(" tm"));
    EXPECT_EQ(a.meta.Keywords, S("apple banana tm"));

    palette->HandleTextWinClosing(&a);
    QTest::keyClicks(palette->DescFld, S("tm"));
    EXPECT_TRUE(palette->DescFld->toPlainText().isEmpty()) << "unbound, the keys are refused before expanding";
}

TEST_F(MetaDataWinTest, TextFromAnInputMethodCountsAsTyped)
{
    palette->init(&a);
    palette->KeyWdFld->moveCursor(QTextCursor::End);
    Commit(palette->KeyWdFld, S(" café"));
    EXPECT_EQ(a.meta.Keywords, S("apple banana café"));
    EXPECT_TRUE(a.dirty) << "closing the editor must not lose the edit";
    EXPECT_EQ(prompts.beeps, 0);

    struct Case {
        const char* what;
        bool keywords;
        QString committed;
        QString added;
    };
    // Committed text is filtered rather than refused whole: "a"b" adds "ab" and beeps once. A line
    // break is dropped from keywords but kept in the description, the same split as for typed
    // keys.
    const Case cases[] = {
        { "a quote alone in keywords", true, S("\""), QString() },
        { "a quote among letters in keywords", true, S("a\"b"), S("ab") },
        { "a line break in keywords", true, S("x\ny"), S("xy") },
        { "a quote in the description", false, S("\""), QString() },
        { "a line break in the description", false, S("\"x\ny"), S("x\ny") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows that add text leave the editor dirty, so the flag is cleared to show what this row
        // alone does.
        a.dirty = false;
        QPlainTextEdit* field = c.keywords ? palette->KeyWdFld : palette->DescFld;
        const QString before = field->toPlainText();
        field->moveCursor(QTextCursor::End);
        const int beeps = prompts.beeps;
        Commit(field, c.committed);
        EXPECT_EQ(field->toPlainText(), before + c.added);
        EXPECT_EQ(prompts.beeps, beeps + 1);
        // A commit of which nothing remains, such as a lone quote, beeps but does not mark the
        // editor.
        EXPECT_EQ(a.dirty, !c.added.isEmpty());
        EXPECT_FALSE((c.keywords ? a.meta.Keywords : a.meta.Description).contains(u'"'));
    }

    palette->HandleTextWinClosing(&a);
    const int beeps = prompts.beeps;
    Commit(palette->KeyWdFld, S("é"));
    Commit(palette->DescFld, S("é"));
    EXPECT_TRUE(palette->KeyWdFld->toPlainText().isEmpty());
    EXPECT_TRUE(palette->DescFld->toPlainText().isEmpty());
    EXPECT_EQ(prompts.beeps, beeps) << "unbound, refused without a sound";
}

TEST_F(MetaDataWinTest, ArrowKeysMarkTheEditorChanged)
{
    palette->init(&a);
    // The caret is already at the start, so nothing moves and no text changes, yet the key press
    // marks the editor.
    QTest::keyClick(palette->KeyWdFld, Qt::Key_Left);
    EXPECT_TRUE(a.dirty);
    a.dirty = false;
    QTest::keyClick(palette->DescFld, Qt::Key_Down);
    EXPECT_TRUE(a.dirty);
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));
}

TEST_F(MetaDataWinTest, PastedTextIsStoredWithoutQuotes)
{
    palette->init(&a);
    // A paste is not filtered like typed or committed text. The quotes get into the field and are
    // taken out on the way to the meta data, so field and stored value differ here.
    QApplication::clipboard()->setText(S("\"quoted\" words"));
    palette->KeyWdFld->selectAll();
    QTest::keyClick(palette->KeyWdFld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("\"quoted\" words")) << "the field shows them until it reloads";
    EXPECT_EQ(a.meta.Keywords, S("quoted words"));
    EXPECT_TRUE(a.dirty) << "pasted keywords mark the editor, so closing it asks to save them";

    palette->DescFld->selectAll();
    QTest::keyClick(palette->DescFld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a.meta.Description, S("quoted words"));
    EXPECT_TRUE(a.dirty) << "a changed description marks it";
}

TEST_F(MetaDataWinTest, ARadioButtonStoresItsIndex)
{
    palette->init(&a);
    // The button's index is the stored value: button 2 gives IndexingNone and button 0 gives
    // IndexingNA.
    QTest::mouseClick(palette->IndexBtn[2], Qt::LeftButton);
    EXPECT_EQ(a.meta.Indexing, MetaDataInfo::IndexingNone);
    EXPECT_TRUE(a.dirty);
    QTest::mouseClick(palette->IndexBtn[0], Qt::LeftButton);
    EXPECT_EQ(a.meta.Indexing, MetaDataInfo::IndexingNA);
}

TEST_F(MetaDataWinTest, IndexingOutsideTheButtonsIsKeptWithNoButtonShown)
{
    // The buttons cover 0 to 2. The values lie just above, just below and far outside that range.
    for (const qint32 indexing : { 3, -1, 1000 }) {
        MetaFakeEditor odd(S("100009: Odd"), S("Odd"));
        odd.meta.Indexing = indexing;
        // Binding an editor with button 1 checked comes first, so the -1 below shows that the old
        // check was cleared and not just absent from the start.
        palette->init(&a);
        ASSERT_EQ(CheckedIndex(*palette), 1);
        palette->init(&odd);
        EXPECT_EQ(CheckedIndex(*palette), -1) << indexing;
        QTest::keyClicks(palette->KeyWdFld, S("x"));
        // The bound editor is odd, so the closing of a must not make the palette write its buttons
        // back; with none checked, there is no index that could stand for the value 3.
        palette->HandleTextWinClosing(&a);
        EXPECT_EQ(odd.meta.Indexing, indexing) << "typing and another editor's closing keep the value";
        QTest::mouseClick(palette->IndexBtn[1], Qt::LeftButton);
        EXPECT_EQ(odd.meta.Indexing, MetaDataInfo::IndexingKeywords) << "a click still chooses";
    }
}

TEST_F(MetaDataWinTest, ABackgroundEditorsClosingLeavesTheBoundOneAlone)
{
    // An empty description makes the field show "Apples", a text found in neither record. If the
    // palette wrote its fields for the wrong closing, that text would turn up in a or b.
    a.meta.Description.clear();
    palette->init(&b);
    b.meta.Description.clear();
    palette->init(&a);
    // The palette shows a's page name as a's description; b is closing in the background.
    palette->HandleTextWinClosing(&b);
    EXPECT_EQ(palette->BoundEditor(), &a);
    EXPECT_TRUE(a.meta.Description.isEmpty());
    EXPECT_FALSE(a.dirty);
    EXPECT_TRUE(b.meta.Description.isEmpty());
    EXPECT_EQ(b.meta.Keywords, S("cherry"));
    EXPECT_FALSE(b.dirty);
    EXPECT_EQ(palette->windowTitle(), S("Keywords:  Apples"));
    QTest::keyClicks(palette->KeyWdFld, S("z"));
    EXPECT_TRUE(a.dirty) << "the palette stays bound and working";
}

TEST_F(MetaDataWinTest, TheBoundEditorsClosingWritesTheFieldsAndUnbinds)
{
    a.meta.Description.clear();
    palette->init(&a);
    palette->HandleTextWinClosing(&a);
    // Closing stores what the fields show, so the page name that was a mere fallback while loading
    // is now written as the description and marks the editor.
    EXPECT_EQ(a.meta.Description, S("Apples"));
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));
    EXPECT_TRUE(a.dirty);
    EXPECT_EQ(palette->BoundEditor(), nullptr);
    EXPECT_EQ(palette->windowTitle(), S("Keywords"));
    EXPECT_TRUE(palette->KeyWdFld->toPlainText().isEmpty());
    EXPECT_TRUE(palette->DescFld->toPlainText().isEmpty());
    // Button 0 is checked after a closing, unlike in a new palette, where none is.
    EXPECT_EQ(CheckedIndex(*palette), 0);

    // The flag is already true after the closing, so the count of calls is what shows that late
    // keys do not reach the closed editor.
    const int marks = a.dirtyMarks;
    QTest::keyClicks(palette->KeyWdFld, S("late"));
    EXPECT_TRUE(palette->KeyWdFld->toPlainText().isEmpty());
    EXPECT_EQ(a.dirtyMarks, marks);
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));

    palette->init(&b);
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("cherry"));
    QTest::keyClicks(palette->KeyWdFld, S("s"));
    EXPECT_TRUE(b.dirty) << "binding again ends the closed state";
}

TEST_F(MetaDataWinTest, AutoPutsThePagesWordsBeforeTheKeywords)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    a.book = std::make_shared<BookSettings>(tmp.filePath(S("Book.zo5i")));
    a.book->SrcFolder(tmp.path());
    // Words shorter than this are left out; "rays" with four letters and "Gamma" with five pass.
    a.book->minAutoKeyWordLen = 3;
    a.html = S("<html><body><p>Gamma rays, gamma.</p></body></html>");
    a.meta.Keywords = S("alpha beta");
    a.meta.Indexing = MetaDataInfo::IndexingNA;
    palette->init(&a);

    palette->AutoFillBtn->click();
    // The words come in page order without punctuation, and the second "gamma" is dropped because
    // it equals "Gamma" when case is ignored. They go before the old keywords, joined by a blank.
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("Gamma rays alpha beta"));
    EXPECT_EQ(a.meta.Keywords, S("Gamma rays alpha beta"));
    // Adding words also switches indexing from IndexingNA to IndexingKeywords, and the checked
    // button follows.
    EXPECT_EQ(a.meta.Indexing, MetaDataInfo::IndexingKeywords);
    EXPECT_EQ(CheckedIndex(*palette), 1);
    EXPECT_TRUE(a.dirty);
    // The exclusion file did not exist before; pressing the button creates it in the book's source
    // folder.
    EXPECT_TRUE(QFileInfo(tmp.filePath(S("Keyword_Exclusion.txt"))).isFile());

    palette->AutoFillBtn->click();
    EXPECT_EQ(a.meta.Keywords, S("Gamma rays Gamma rays alpha beta")) << "pressed twice, inserted twice";

    MetaFakeEditor empty(S("100004: Empty"), S("Empty"));
    empty.book = a.book;
    empty.html = a.html;
    palette->init(&empty);
    palette->AutoFillBtn->click();
    EXPECT_EQ(empty.meta.Keywords, S("Gamma rays"));
    EXPECT_EQ(palette->KeyWdFld->toPlainText(), S("Gamma rays")) << "no blank after the words in an empty field";
}

TEST_F(MetaDataWinTest, AutoWithNoWordsOrNoBookChangesNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    a.book = std::make_shared<BookSettings>(tmp.filePath(S("Book.zo5i")));
    a.book->SrcFolder(tmp.path());
    a.book->minAutoKeyWordLen = 3;
    // Written before the button is pressed, so that "Click" is excluded. The words "it", "or" and
    // "go" have two letters and fall below the minimum of 3, so nothing is left.
    ASSERT_TRUE(TestSupport::WriteFile(tmp.filePath(S("Keyword_Exclusion.txt")), "Click"));
    a.html = S("<html><body><p>Click it, or go</p></body></html>");
    a.meta.Indexing = MetaDataInfo::IndexingNone;
    palette->init(&a);
    palette->AutoFillBtn->click();
    // One render shows that the words were read and filtered out, not that the button gave up
    // early. An empty result is silent and leaves keywords and indexing alone.
    EXPECT_EQ(a.renders, 1);
    EXPECT_EQ(a.meta.Keywords, S("apple banana"));
    EXPECT_EQ(a.meta.Indexing, MetaDataInfo::IndexingNone);
    EXPECT_FALSE(a.dirty);
    EXPECT_EQ(prompts.beeps, 0);

    palette->init(&b);
    palette->AutoFillBtn->click();
    EXPECT_EQ(prompts.beeps, 1) << "no book: a beep";
    EXPECT_EQ(b.renders, 0);
    EXPECT_FALSE(b.dirty);
}

TEST_F(MetaDataWinTest, AnExclusionFileThatCannotBeOpenedBeepsOnceAndExcludesNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    a.book = std::make_shared<BookSettings>(tmp.filePath(S("Book.zo5i")));
    a.book->SrcFolder(tmp.path());
    a.book->minAutoKeyWordLen = 3;
    // A folder in the file's place: opening it fails even for root.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(S("Keyword_Exclusion.txt")));
    a.html = S("<html><body><p>Click the button</p></body></html>");
    a.meta.Keywords.clear();
    palette->init(&a);

    palette->AutoFillBtn->click();
    EXPECT_EQ(prompts.beeps, 1);
    // All three words have at least three letters, and none is excluded. The failed read costs one
    // beep but does not stop the fill.
    EXPECT_EQ(a.meta.Keywords, S("Click the button"));
    EXPECT_EQ(a.meta.Indexing, MetaDataInfo::IndexingKeywords);
    EXPECT_TRUE(a.dirty);
    EXPECT_TRUE(QFileInfo(tmp.filePath(S("Keyword_Exclusion.txt"))).isDir()) << "the folder is left alone";
}

TEST_F(MetaDataWinTest, FocusOrderAndPicture)
{
    palette->init(&a);
    palette->activateWindow();
    palette->KeyWdFld->setFocus();
    QList<QWidget*> order;
    QWidget* w = palette->KeyWdFld;
    for (int i = 0; i < 6; ++i) {
        order.append(w);
        // The focus chain is circular and also holds widgets that Tab skips, such as labels and
        // containers, so those without a focus policy or hidden in the palette are passed over.
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(palette))
            w = w->nextInFocusChain();
    }
    // The radio buttons are reached from last to first.
    const QList<QWidget*> expected { palette->KeyWdFld, palette->DescFld, palette->IndexBtn[2], palette->IndexBtn[1],
        palette->IndexBtn[0], palette->AutoFillBtn };
    EXPECT_EQ(order, expected);
    SavePicture(palette, S("MetaDataWin"));
}

TEST_F(MetaDataWinTest, TheCloseBoxEndsThePalette)
{
    palette->init(&a);
    QSignalSpy closed(palette.data(), &MetaDataWin::Closed);
    EXPECT_TRUE(palette->close());
    EXPECT_EQ(closed.count(), 1);
    // Closing schedules the deletion as a deferred event. No event loop runs in the test, so the
    // event has to be delivered by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull()) << "a palette opened again is a new one";
    // Closing the palette, unlike closing the bound editor, writes nothing back.
    EXPECT_EQ(a.dirtyMarks, 0);
}

TEST_F(MetaDataWinTest, MisspeltKeywordsAreMarkedWithoutChangingThePage)
{
    a.meta.Keywords = S("quick brwn fox");
    palette->init(&a);
    // A syntax highlighter is a child of the document it works on, which is how the test reaches
    // it without an accessor on the palette.
    auto* highlighter = palette->KeyWdFld->document()->findChild<SpellHighlighter*>();
    ASSERT_NE(highlighter, nullptr);
    highlighter->SetChecker(SpellChecker::Shared(TestSupport::DataPath(QStringLiteral("ui/spelling/en_TEST"))));
    // Highlighting may be queued, so pending events are run before the marks are read.
    QCoreApplication::processEvents();
    // The marks are formats laid over the block's layout and not part of the text. In "quick brwn
    // fox" the wrong word starts after "quick ", at 6, and is 4 long.
    const QList<QTextLayout::FormatRange> marks = palette->KeyWdFld->document()->firstBlock().layout()->formats();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.at(0).start, 6);
    EXPECT_EQ(marks.at(0).length, 4);
    EXPECT_EQ(marks.at(0).format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    EXPECT_EQ(a.dirtyMarks, 0);
    EXPECT_EQ(a.meta.Keywords, S("quick brwn fox"));
    EXPECT_NE(palette->DescFld->document()->findChild<SpellHighlighter*>(), nullptr);
    SavePicture(palette, S("MetaDataWin-spelling"));
}
