// The library palette: listing and previews per kind, the buttons' states, new, edit and delete
// through the editors, the set menu and its commands, the CSS import, applying items to the
// front page editor, and the window over its core.

#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/ContextMenuKey.h"
#include "ui/LibrariesHost.h"
#include "ui/LibraryPaletteHost.h"
#include "ui/controls/ObjectDragger.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "windows/library/LibraryPaletteCore.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/library/StyleEditorCC.h"

#include "TestPrompts.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tests the palette on two levels: LibraryPaletteCore alone, and LibraryPaletteWin over its own
// core. Both use the same fakes, as the window's fixture derives from the core's. A test fills the
// store, shows a kind, which fills the list, and selects a row by its key. Answers to prompts,
// editors and menus are queued before the action, since the fakes give them out while it runs.
// Afterwards the test reads the store, the list, the recorded questions and the files in a
// temporary folder. What is put straight into the store later needs UpdateList to be listed.
const QString kQS = LibrarySets::kQuickStyle;
const QString kGL = LibrarySets::kGlossary;
const QString kPH = LibrarySets::kPlaceholder;
const QString kCSS = LibrarySets::kCSSDefinitions;
const QString kHTML = LibrarySets::kHTMLSnippets;

std::shared_ptr<GlossaryEntry> Entry(const QString& key, const QString& text)
{
    return std::make_shared<GlossaryEntry>(key, text);
}

// The constructor takes font and size only, so the name is set afterwards. Styles made for
// glossary entries pass an empty name.
std::shared_ptr<StyleDef> QuickStyle(const QString& name, const QString& font, qint32 size)
{
    auto style = std::make_shared<StyleDef>(font, size);
    style->StyleName = name;
    return style;
}

// Always the same two attributes, so definitions differ by name alone, and the preview has the
// fixed lines "color:red" and "margin:0".
std::shared_ptr<UserDefCSS> Definition(const QString& name)
{
    auto definition = std::make_shared<UserDefCSS>(name);
    definition->AddAttributeValue(QStringLiteral("color"), QStringLiteral("red"));
    definition->AddAttributeValue(QStringLiteral("margin"), QStringLiteral("0"));
    return definition;
}

// One store for reading and writing, so that changes made by the palette show at once in what it
// lists and in what the tests look up.
class FakeLibraries final : public LibrariesHost {
public:
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
    std::shared_ptr<LibraryStore> WritableLibrary() override { return store; }
};

// Stands for the page editor in front and records each call in place of changing a text. Tests set
// the selection themselves, and an insertion or a wrap uses it up.
class FakeTarget final : public LibraryTarget {
public:
    QString selection;
    QStringList inserted;
    QStringList styled;
    QStringList placeholders;
    int updates = 0;
    int wraps = 0;
    int focused = 0;
    int fronted = 0;
    QString SelText() const override { return selection; }
    // Leaves the wrap count alone. Both ways end up in the inserted list, so that count is what
    // tells replaced text from wrapped text.
    void SetSelText(const QString& text) override
    {
        inserted.append(text);
        selection.clear();
    }
    // A wrap keeps the selection where it is; what the text becomes is recorded as an insertion.
    void WrapSelText(const QString& open, const QString& close) override
    {
        inserted.append(open + selection + close);
        ++wraps;
        selection.clear();
    }
    // The flag goes into the recorded string, so a plain "Warm" also proves that the style was
    // applied with its tag.
    void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool withoutTag) override
    {
        styled.append(style->StyleName + (withoutTag ? QStringLiteral(" untagged") : QString()));
    }
    void UpdateStyles() override { ++updates; }
    void ApplyPlaceHolder(const QString& name) override { placeholders.append(name); }
    void FocusText() override { ++focused; }
    void ShowFront() override { ++fronted; }
    QTextEdit* TextField() override { return nullptr; }
};

// Stands for the application around the palette. Tests change its fields between two calls to take
// away the window, the editor or the book.
class FakeHost final : public LibraryPaletteHost {
public:
    bool mainWin = true;
    FakeTarget* target = nullptr;
    std::shared_ptr<BookSettings> book;
    bool writeBook = true;
    int bookWrites = 0;
    QString folder;
    QStringList help;
    bool HasMainWin() const override { return mainWin; }
    // There are two ways to have no editor: no main window at all, or a main window without a
    // target.
    LibraryTarget* FrontWindow() override { return mainWin ? target : nullptr; }
    std::shared_ptr<BookSettings> CurrentBook() const override { return book; }
    // Counts the attempt before it answers, so a write that fails is counted too.
    bool WriteBookSettings(BookSettings& /*book*/) override
    {
        ++bookWrites;
        return writeBook;
    }
    QString LibraryFolder() const override { return folder; }
    void ShowHelpFor(const QString& key) override { help.append(key); }
};

// Answers for the dialogs and menus that the core would open, and records what each was given.
class FakeDialogs final : public LibraryPaletteDialogs {
public:
    // The editor's answers in order; an empty queue cancels.
    QList<std::shared_ptr<DictionaryItemInterface>> results;
    QStringList edited;
    // Not a queue: the same answer is given each time until the test sets another.
    QString setAnswer;
    QList<QStringList> offered;
    // Taken from the front, one for each menu; once they run out, the menu is left without a
    // choice.
    QStringList menuAnswers;
    QList<QList<PaletteMenuItem>> menus;
    int cssPanels = 0;
    int tableHelpers = 0;
    // Records "kind:key", or "kind:new" when no item is passed, before it answers. An answer is
    // the item as the writer would have left it, and null stands for Cancel.
    std::shared_ptr<DictionaryItemInterface> EditItem(
        const QString& kind, const std::shared_ptr<DictionaryItemInterface>& item) override
    {
        edited.append(kind + u':' + (item ? item->KeyName() : QStringLiteral("new")));
        return results.isEmpty() ? nullptr : results.takeFirst();
    }
    QString ChooseSet(const QStringList& names) override
    {
        offered.append(names);
        return setAnswer;
    }
    // Records the items even when there is no answer, so a test can open a menu just to read it.
    QString PopupMenu(const QList<PaletteMenuItem>& items, MenuPlace /*place*/) override
    {
        menus.append(items);
        return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
    }
    void GetCSSFile() override { ++cssPanels; }
    void OpenTableHelper(LibraryTarget& /*target*/) override { ++tableHelpers; }

    // The texts of the latest menu, with " (off)" after a disabled one, so that one list compares
    // wording, order and state. At least one menu must have been shown before.
    QStringList LastMenu() const
    {
        QStringList texts;
        for (const PaletteMenuItem& item : menus.last())
            texts.append(item.text + (item.enabled ? QString() : QStringLiteral(" (off)")));
        return texts;
    }
};

// Holds the core and its fakes, fresh for each test, with a temporary folder for preferences,
// library files and sets.
class LibraryPaletteTest : public ::testing::Test {
protected:
    // The preferences are moved to a file in the temporary folder first, as the core writes to
    // them and the user's own must stay untouched. Reading the library comes last; after it the
    // built-in items are there, which the tests count on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        host.folder = dir.filePath(QStringLiteral("Library Files"));
        ASSERT_TRUE(QDir().mkpath(host.folder));
        host.target = &target;
        host.book = std::make_shared<BookSettings>();
        Library().ReadLibraryFolder(QString());
    }
    // The preferences are shared by the whole process, so they are loaded anew before the
    // temporary folder goes.
    void TearDown() override { Preferences::Load(); }

    LibraryStore& Library() { return *libraries.store; }
    // Takes the way of a click on the kind's button, which also records the kind in the
    // preferences.
    void Show(const QString& kind) { core.SetPaletteTypeFromButton(kind, LibraryPaletteCore::KindIndex(kind)); }
    // Finds the row anew by its key, since rows move with each refill. The key has to be spelled
    // as listed. A missing key ends this helper only, not the test that called it.
    void Select(const QString& key)
    {
        const int row = core.Keys().indexOf(key);
        ASSERT_GE(row, 0) << key.toStdString();
        core.lb_Change(row);
    }
    // The file of a named set: each kind has its own folder of sets below the host's folder.
    QString SetFile(const QString& kind, const QString& name) const
    {
        return LibrarySets::SetFilePath(LibrarySets::GetSetFolder(host.folder, kind), name);
    }

    QTemporaryDir dir;
    TestPrompts prompts;
    FakeLibraries libraries;
    FakeTarget target;
    FakeHost host;
    FakeDialogs dialogs;
    // Takes references to the fakes above, so it has to be declared after them; it is then also
    // destroyed before them.
    LibraryPaletteCore core { libraries, host, prompts, dialogs };
};

TEST_F(LibraryPaletteTest, EachKindListsItsKeysSortedWithBuiltInsMarkedOrHidden)
{
    // Stored out of order, so that the sorted list below cannot come from the order of storing.
    for (const char* key : { "beta", "Alpha", "gamma" })
        Library().GlossaryDict.SetValue(QString::fromLatin1(key), Entry(QString::fromLatin1(key), QStringLiteral("t")));
    Library().CSSDict.SetValue(QStringLiteral("aaa"), Definition(QStringLiteral("aaa")));

    Show(kGL);
    EXPECT_EQ(core.Keys(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    EXPECT_EQ(core.ApplyCaption(), QStringLiteral("Insert"));
    EXPECT_FALSE(core.HideDefaultsShown());
    // The palette keeps the kind as its button's index: 1 is the glossary, the value that Init
    // reads back at the next start.
    EXPECT_EQ(Preferences::IntegerValue(PreferenceKeys::kLastLibraryPaletteType, -1), 1);

    Show(kCSS);
    EXPECT_EQ(core.ApplyCaption(), QStringLiteral("Apply"));
    EXPECT_TRUE(core.HideDefaultsShown());
    // The built-ins plus the one definition stored above. "aaa" sorts before them and so takes the
    // first row.
    ASSERT_EQ(core.lb.ListCount(), LibraryBuiltIns::CSSNames().size() + 1);
    EXPECT_EQ(core.lb.Cell(0, 0), QStringLiteral("aaa"));
    EXPECT_FALSE(core.lb.CellTag(0, 0).toBool());
    // The tag marks a built-in row; the writer's own row above has it false.
    EXPECT_TRUE(core.lb.CellTag(core.Keys().indexOf(QStringLiteral("zovshadowbox")), 0).toBool());
    core.HideDefaultCSSCB_Action(true);
    // Hiding takes away the built-in rows and leaves the writer's own. The choice is kept in the
    // preferences, so it holds for the next kind shown and at the next start.
    EXPECT_EQ(core.Keys(), QStringList { QStringLiteral("aaa") });
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kHideLibraryDefaultItems, false));
    // The same box hides the built-in snippets; placeholders are never hidden.
    Show(kHTML);
    EXPECT_TRUE(core.Keys().isEmpty());
    Show(kPH);
    EXPECT_EQ(core.lb.ListCount(), LibraryBuiltIns::PlaceholderNames().size());
    core.HideDefaultCSSCB_Action(false);

    // Another kind's refill changes nothing of the list or the selection.
    Select(QStringLiteral("ZOV-Next-Page-Link"));
    core.UpdateList(kGL);
    EXPECT_EQ(core.SelectedKey(), QStringLiteral("ZOV-Next-Page-Link"));
    // The kind's own refill leaves no selection and no preview.
    core.UpdateList(QStringLiteral("placeholder"));
    EXPECT_EQ(core.lb.ListIndex(), -1);
    // Selection, preview and buttons go together: a refill that kept one of them would show the
    // state of a row no longer chosen.
    EXPECT_TRUE(core.Preview().text.isEmpty());
    EXPECT_FALSE(core.EditEnabled());
}

TEST_F(LibraryPaletteTest, InitShowsTheKindShownLast)
{
    // The stored number may be out of range: -3 falls back to the first kind, while 7 leaves the
    // palette with no kind at all.
    const std::pair<qint32, QString> cases[] = { { 1, kGL }, { 4, kHTML }, { -3, kQS }, { 7, QString() } };
    for (const auto& [stored, kind] : cases) {
        SCOPED_TRACE(stored);
        FakeDialogs fresh;
        LibraryPaletteCore palette(libraries, host, prompts, fresh);
        // Has to be set before Init, which reads it; each number therefore gets a palette of its
        // own.
        Preferences::SetIntegerValue(PreferenceKeys::kLastLibraryPaletteType, stored);
        palette.Init();
        EXPECT_EQ(palette.Type(), kind);
    }
}

TEST_F(LibraryPaletteTest, TheSelectionDecidesTheButtons)
{
    Library().GlossaryDict.SetValue(QStringLiteral("qy"), Entry(QStringLiteral("qy"), QStringLiteral("Quillory")));
    Library().CSSDict.SetValue(QStringLiteral("mine"), Definition(QStringLiteral("mine")));
    Library().HTMLEntriesDict.SetValue(QStringLiteral("Aside"), Entry(QStringLiteral("Aside"), QStringLiteral("<a>")));
    // An ordinary entry with an empty text under this key. The table expects it to be protected
    // like a built-in, which here can come from its key alone.
    Library().PlaceholderDict.SetValue(
        QStringLiteral("Apple-style Home"), Entry(QStringLiteral("Apple-style Home"), {}));
    struct Case {
        QString kind;
        QString key;
        bool minus, edit, misc;
    };
    // Minus is off for built-ins. Edit stays on for built-in CSS and snippets, which can be
    // restored, but is off for protected placeholders. The further actions are on for any CSS row,
    // and among snippets for a built-in only.
    const Case cases[] = {
        { kGL, QStringLiteral("qy"), true, true, false },
        { kQS, QStringLiteral("Default style"), true, true, false },
        { kCSS, QStringLiteral("zovshadowbox"), false, true, true },
        { kCSS, QStringLiteral("mine"), true, true, true },
        { kHTML, QStringLiteral("Table"), false, true, true },
        { kHTML, QStringLiteral("Aside"), true, true, false },
        { kPH, QStringLiteral("ZOV-Next-Page-Link"), false, false, false },
        { kPH, QStringLiteral("Apple-style Home"), false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.kind + u' ' + c.key).toStdString());
        Show(c.kind);
        Select(c.key);
        EXPECT_EQ(core.MinusEnabled(), c.minus);
        EXPECT_EQ(core.EditEnabled(), c.edit);
        EXPECT_EQ(core.MiscEnabled(), c.misc);
        // Applying does not depend on the kind or on protection, only on there being a row and an
        // editor.
        EXPECT_TRUE(core.ApplyEnabled());
    }
    // Apply needs a project window with an editor in it.
    host.target = nullptr;
    // The buttons are worked out when the selection changes, so the row is chosen again after each
    // change to the host.
    core.lb_Change(0);
    EXPECT_FALSE(core.ApplyEnabled());
    host.target = &target;
    host.mainWin = false;
    core.lb_Change(0);
    EXPECT_FALSE(core.ApplyEnabled());
    core.lb_Change(-1);
    // Row -1 means no selection, and it turns off all four buttons.
    EXPECT_FALSE(core.MinusEnabled() || core.EditEnabled() || core.MiscEnabled() || core.ApplyEnabled());
}

TEST_F(LibraryPaletteTest, PreviewsPerKind)
{
    auto styled = Entry(QStringLiteral("styled"), QStringLiteral("Styled text"));
    styled->Style = QuickStyle(QString(), QStringLiteral("Helvetica"), 12);
    styled->Style->Bold = true;
    // Set to show a difference between kinds: the glossary preview still uses Helvetica, the
    // entry's own font, whereas the quick style further down gives way to the base font.
    styled->Style->UseBaseFont = true;
    styled->Style->FontColor = Color(0xFF0000);
    Library().GlossaryDict.SetValue(QStringLiteral("styled"), styled);
    auto sizeless = Entry(QStringLiteral("plain"), QStringLiteral("Plain text"));
    // A style of size 0 counts as none: the preview is unstyled and asks for the base look to be
    // put back, or the look of the item shown before would stay.
    sizeless->Style = QuickStyle(QString(), QStringLiteral("Helvetica"), 0);
    Library().GlossaryDict.SetValue(QStringLiteral("plain"), sizeless);

    Show(kGL);
    Select(QStringLiteral("styled"));
    PalettePreview preview = core.Preview();
    EXPECT_EQ(preview.text, QStringLiteral("Styled text"));
    EXPECT_TRUE(preview.styled);
    EXPECT_EQ(preview.font, QStringLiteral("Helvetica"));
    EXPECT_EQ(preview.size, 12);
    EXPECT_TRUE(preview.bold);
    EXPECT_EQ(preview.color.rgb, 0xFF0000u);
    Select(QStringLiteral("plain"));
    EXPECT_FALSE(core.Preview().styled);
    EXPECT_TRUE(core.Preview().resetBase);

    Show(kPH);
    Select(QStringLiteral("ZOV-Next-Page-Link"));
    EXPECT_EQ(core.Preview().text, QStringLiteral("(Pre-defined default placeholder)"));
    // The entry's own text is not shown for a built-in placeholder; a fixed remark is, flagged as
    // a note.
    EXPECT_TRUE(core.Preview().note);

    Preferences::SetStringValue(PreferenceKeys::kDefaultTextFont, QStringLiteral("Georgia"));
    auto heading = QuickStyle(QStringLiteral("Heading-Blue"), QStringLiteral("Times"), 20);
    heading->UseBaseFont = true;
    Library().SetQuickStyle(heading->StyleName, heading);
    Show(kQS);
    Select(QStringLiteral("Heading-Blue"));
    EXPECT_EQ(core.Preview().text, QStringLiteral("Sample of Heading-Blue"));
    // UseBaseFont replaces "Times" by the font from the preferences. The size of 20 is still the
    // style's own.
    EXPECT_EQ(core.Preview().font, QStringLiteral("Georgia"));
    EXPECT_EQ(core.Preview().size, 20);

    Library().CSSDict.SetValue(QStringLiteral("mine"), Definition(QStringLiteral("mine")));
    Show(kCSS);
    Select(QStringLiteral("mine"));
    // One line for each attribute, in the order in which they were added.
    EXPECT_EQ(core.Preview().text, QStringLiteral("color:red\nmargin:0"));

    Show(kHTML);
    Select(QStringLiteral("Span"));
    EXPECT_EQ(core.Preview().text, QStringLiteral("<span class=\"\"> </span>"));
    EXPECT_FALSE(core.Preview().styled);
}

// Follows one definition through its life, with a set loaded, and checks the store, the list and
// the set's file after each step.
TEST_F(LibraryPaletteTest, NewEditAndDeleteGoThroughTheEditorsAndTheLoadedSet)
{
    Show(kCSS);
    const QString basic = SetFile(kCSS, QStringLiteral("Basic"));
    ASSERT_TRUE(core.SaveSetFile(kCSS, QStringLiteral("Basic"), false));
    // Saving a set also makes its file the current one for the kind; that is what lets the steps
    // below write into it.
    EXPECT_EQ(core.SetFile(), basic);

    // New: the editor's item is stored, listed once and saved into the set.
    dialogs.results = { Definition(QStringLiteral("note")) };
    // The item comes from the queue of the fake editor, as if the writer had filled in the dialog
    // and pressed OK.
    core.PlusBtn_Action();
    EXPECT_EQ(dialogs.edited.last(), kCSS + QStringLiteral(":new"));
    EXPECT_TRUE(Library().CSSDict.HasKey(QStringLiteral("note")));
    EXPECT_TRUE(core.Keys().contains(QStringLiteral("note")));
    EXPECT_TRUE(TestSupport::ReadFile(basic).contains("note"));

    // Edit: a rename stores the item under its new name only, selected.
    Select(QStringLiteral("note"));
    dialogs.results = { Definition(QStringLiteral("remark")) };
    core.EditBtn_Action();
    EXPECT_FALSE(Library().CSSDict.HasKey(QStringLiteral("note")));
    EXPECT_TRUE(Library().CSSDict.HasKey(QStringLiteral("remark")));
    EXPECT_EQ(core.SelectedKey(), QStringLiteral("remark"));
    // Searches the whole file for the old name, so the test needs "note" to occur nowhere else in
    // the set.
    EXPECT_FALSE(TestSupport::ReadFile(basic).contains("note"));

    // A rename onto another item's name is refused and changes nothing.
    Select(QStringLiteral("remark"));
    dialogs.results = { Definition(QStringLiteral("zovshadowbox")) };
    core.EditBtn_Action();
    EXPECT_TRUE(Library().CSSDict.HasKey(QStringLiteral("remark")));
    // The flag is still set, so the built-in definition is the old one and was not replaced by the
    // editor's.
    EXPECT_TRUE(Library().CSSDict.Value(QStringLiteral("zovshadowbox"))->DefaultStyle);
    EXPECT_TRUE(prompts.alerts.last().contains(QStringLiteral("zovshadowbox")));

    // Cancel stores nothing.
    Select(QStringLiteral("remark"));
    // The queue of results is empty by now, so the fake editor answers with null, which is Cancel.
    core.EditBtn_Action();
    EXPECT_TRUE(Library().CSSDict.HasKey(QStringLiteral("remark")));

    // Delete: a built-in definition is refused, the writer's own goes from library, list and set.
    Select(QStringLiteral("zovshadowbox"));
    core.MinusBtn_Action();
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("This is a default style which cannot be deleted."));
    // A refused deletion leaves the item in the list as well, not just in the library.
    EXPECT_TRUE(core.Keys().contains(QStringLiteral("zovshadowbox")));
    Select(QStringLiteral("remark"));
    core.MinusBtn_Action();
    EXPECT_FALSE(Library().CSSDict.HasKey(QStringLiteral("remark")));
    EXPECT_FALSE(core.Keys().contains(QStringLiteral("remark")));
    EXPECT_FALSE(TestSupport::ReadFile(basic).contains("remark"));
    // After a deletion no neighbouring row is chosen, so a second click on minus cannot take
    // another item with it.
    EXPECT_EQ(core.lb.ListIndex(), -1);
}

// Each item the editors store, and each deletion, reaches the kind's library file at once: a
// kill before the quit loses nothing. A library that a book's set holds is the book's, and its
// file keeps the user's own items.
TEST_F(LibraryPaletteTest, EveryStoredChangeReachesTheLibraryFileAtOnce)
{
    // One item added and then edited for a kind, with the text to look for in the file after each
    // of the two steps.
    struct Case {
        QString kind;
        std::shared_ptr<DictionaryItemInterface> added;
        std::shared_ptr<DictionaryItemInterface> edited;
        const char* addedText;
        const char* editedText;
    };
    // The first three kinds keep their key and change the text; the last two change the name. Both
    // ways of editing have to reach the file.
    const Case cases[] = {
        { kGL, Entry(QStringLiteral("qy"), QStringLiteral("Quillory")),
            Entry(QStringLiteral("qy"), QStringLiteral("Quillory Pro")), "Quillory", "Quillory Pro" },
        { kPH, Entry(QStringLiteral("Product"), QStringLiteral("First")),
            Entry(QStringLiteral("Product"), QStringLiteral("Second")), "First", "Second" },
        { kHTML, Entry(QStringLiteral("Aside"), QStringLiteral("aside one")),
            Entry(QStringLiteral("Aside"), QStringLiteral("aside two")), "aside one", "aside two" },
        { kCSS, Definition(QStringLiteral("note")), Definition(QStringLiteral("remark")), "note", "remark" },
        { kQS, QuickStyle(QStringLiteral("Warm"), QStringLiteral("Serif"), 14),
            QuickStyle(QStringLiteral("Hot"), QStringLiteral("Serif"), 16), "Warm", "Hot" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The kind's library file, which lies in the host's folder itself. The sets have files of
        // their own.
        const QString file = QDir(host.folder).filePath(LibraryStore::FileOfKind(c.kind));
        // The glossary's own editor stores its entry and writes the file through the application
        // (the application's tests); the palette writes it itself only for a deletion.
        const bool byEditor = c.kind == kGL;
        Show(c.kind);
        dialogs.results = { c.added };
        core.PlusBtn_Action();
        // Comparing for inequality turns the expectation round for the glossary: the text must be
        // in the file for the other kinds and must not be there for this one.
        EXPECT_NE(TestSupport::ReadFile(file).contains(c.addedText), byEditor);
        core.UpdateList(c.kind);
        // Selected by name after the refill, because storing a new item leaves no row chosen.
        Select(c.added->KeyName());
        dialogs.results = { c.edited };
        core.EditBtn_Action();
        EXPECT_NE(TestSupport::ReadFile(file).contains(c.editedText), byEditor);
        Select(c.edited->KeyName());
        core.MinusBtn_Action();
        // Holds for the glossary too, as its deletions are written by the palette.
        EXPECT_FALSE(TestSupport::ReadFile(file).contains(c.editedText));
    }

    // Held by a book's set, the placeholders go into the set's file, and the placeholders' file
    // stays as the user's library left it.
    const QString placeholders = QDir(host.folder).filePath(LibraryStore::kPlaceholdersFile);
    const QString teamSet = QDir(host.folder).filePath(QStringLiteral("Team.xml"));
    // Taken before the change, so that the comparison below covers the file byte for byte.
    const QByteArray own = TestSupport::ReadFile(placeholders);
    Library().HoldBookSet(kPH, teamSet);
    Show(kPH);
    dialogs.results = { Entry(QStringLiteral("Team"), QStringLiteral("The team's")) };
    core.PlusBtn_Action();
    // The library in memory takes the new placeholder in either case; what the held set changes is
    // the file it is written to.
    EXPECT_TRUE(Library().PlaceholderDict.HasKey(QStringLiteral("Team")));
    EXPECT_EQ(TestSupport::ReadFile(placeholders), own);
    EXPECT_TRUE(TestSupport::ReadFile(teamSet).contains("Team"));
    // A new library is the writer's own again, and its file takes it.
    prompts.queuedTexts = { QString() };
    // The empty answer to the question for a name creates the library without saving it as a set.
    core.HandleCreateNewLib();
    EXPECT_FALSE(Library().HoldsBookSet(kPH));
    EXPECT_FALSE(TestSupport::ReadFile(placeholders).contains("Second"));
}

// "Default set?" follows a new library's name unless the writer declined to replace a set of the
// name first and gave another.
TEST_F(LibraryPaletteTest, ANewLibraryAsksForTheDefaultOnlyForAFirstAcceptedName)
{
    // Its existence is what makes the name "Taken" count as taken. The first two rows leave the
    // file alone.
    ASSERT_TRUE(TestSupport::WriteFile(SetFile(kGL, QStringLiteral("Taken")), "<root/>"));
    // Read the confirms in the order of the questions. In the second row the one No declines the
    // replacement, and "Other" is then saved without a further question. In the third, Yes
    // replaces the set and No declines the default.
    const struct {
        QStringList names;
        QList<bool> confirms;
        QStringList questions;
    } cases[] = {
        { { QStringLiteral("Fresh") }, { false }, { QStringLiteral("Default set?") } },
        { { QStringLiteral("Taken"), QStringLiteral("Other") }, { false }, { QStringLiteral("Replace set?") } },
        { { QStringLiteral("Taken") }, { true, false },
            { QStringLiteral("Replace set?"), QStringLiteral("Default set?") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        Show(kGL);
        // The prompts are shared by the rows, so the questions of the row before are dropped
        // first.
        prompts.questions.clear();
        prompts.queuedTexts = c.names;
        prompts.queuedConfirms = c.confirms;
        core.HandleCreateNewLib();
        EXPECT_EQ(prompts.questions, c.questions);
        // The last name given is the accepted one, and it becomes the current set whatever was
        // answered about the default.
        EXPECT_EQ(core.CurrentLibraryFileName(), c.names.last());
        EXPECT_TRUE(QFileInfo::exists(SetFile(kGL, c.names.last())));
    }
}

TEST_F(LibraryPaletteTest, ProtectedItemsAreNeitherEditedNorDeleted)
{
    Show(kPH);
    Select(QStringLiteral("ZOV-Omit-From-CHM"));
    // Called directly, since the edit button is off for this row. The key in lower case shows that
    // protection does not depend on its spelling.
    core.EditEntry(QStringLiteral("zov-omit-from-chm"));
    // A protected placeholder gets a beep only, whereas the default quick style below gets an
    // alert with words.
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(dialogs.edited.isEmpty());
    // The deletion guards itself as well and does not rely on the minus button being off.
    core.HandleDeleteDictionaryItem(QStringLiteral("ZOV-Omit-From-CHM"));
    EXPECT_TRUE(Library().PlaceholderDict.HasKey(QStringLiteral("ZOV-Omit-From-CHM")));

    Show(kQS);
    Select(QStringLiteral("Default style"));
    core.EditEntry(QStringLiteral("default STYLE"));
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("The default is automatically generated and cannot be edited."));
    EXPECT_TRUE(prompts.alertBeeps.last());
    // The refusal comes before the editor is opened, so no dialog was asked for.
    EXPECT_TRUE(dialogs.edited.isEmpty());
    Select(QStringLiteral("Default style"));
    core.MinusBtn_Action();
    EXPECT_EQ(
        prompts.alerts.last(), QStringLiteral("The default style is automatically generated and cannot be deleted."));
    EXPECT_NE(Library().GetQuickStyle(QStringLiteral("Default style")), nullptr);
    // Minus is enabled for the default style, so it is this refusal that keeps it in the library
    // and in the list.
    EXPECT_TRUE(core.Keys().contains(QStringLiteral("Default style")));
}

// Three states of the front editor decide what follows a stored style: selected text leads to a
// question, an editor without a selection is refreshed, and no editor means that nothing is done
// there.
TEST_F(LibraryPaletteTest, AChangedQuickStyleIsOfferedToTheFrontEditor)
{
    Show(kQS);
    // With text selected the writer is asked; Yes wraps it and brings the editor forward.
    target.selection = QStringLiteral("words");
    dialogs.results = { QuickStyle(QStringLiteral("Warm"), QStringLiteral("Serif"), 14) };
    prompts.queuedConfirms = { true };
    core.PlusBtn_Action();
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Apply style?"));
    EXPECT_EQ(prompts.explanations.last(), QStringLiteral("Would you like to apply Warm to the selected text?"));
    // Recorded without "untagged", so the style was applied together with its tag.
    EXPECT_EQ(target.styled, QStringList { QStringLiteral("Warm") });
    EXPECT_EQ(target.fronted, 1);
    EXPECT_NE(Library().GetQuickStyle(QStringLiteral("Warm")), nullptr);
    // Without a selection the page's quick styles take their looks again.
    target.selection.clear();
    Select(QStringLiteral("Warm"));
    dialogs.results = { QuickStyle(QStringLiteral("Warm"), QStringLiteral("Serif"), 16) };
    core.EditBtn_Action();
    // An update in place of an application: the list of applied styles does not grow, the page
    // just takes the new look.
    EXPECT_EQ(target.updates, 1);
    EXPECT_EQ(Library().GetQuickStyle(QStringLiteral("Warm"))->Size, 16);
    EXPECT_EQ(core.SelectedKey(), QStringLiteral("Warm"));
    // Without an editor nothing is asked.
    host.target = nullptr;
    dialogs.results = { QuickStyle(QStringLiteral("Cool"), QStringLiteral("Serif"), 14) };
    core.PlusBtn_Action();
    // Still the one question from the first step.
    EXPECT_EQ(prompts.questions.size(), 1);
}

TEST_F(LibraryPaletteTest, AQuickStyleStoredWithABlankTakesItsDashedNameInItsPlace)
{
    // Put into the library directly, as the name with its blank is not one the editor would give
    // back.
    Library().SetQuickStyle(
        QStringLiteral("Odd Font"), QuickStyle(QStringLiteral("Odd Font"), QStringLiteral("Verdana"), 15));
    Show(kQS);
    const QString set = SetFile(kQS, QStringLiteral("Mine"));
    // Loads a set, so that the rename can be checked in its file as well.
    ASSERT_TRUE(core.SaveSetFile(kQS, QStringLiteral("Mine"), false));

    // The editor gives the name "-" for its blank: the one style is stored under that name.
    Select(QStringLiteral("Odd Font"));
    dialogs.results = { QuickStyle(QStringLiteral("Odd-Font"), QStringLiteral("Verdana"), 15) };
    core.EditBtn_Action();
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
    // The new name is another key, so the old one has to go, or the style would be listed twice.
    EXPECT_EQ(Library().GetQuickStyle(QStringLiteral("Odd Font")), nullptr);
    ASSERT_NE(Library().GetQuickStyle(QStringLiteral("Odd-Font")), nullptr);
    EXPECT_EQ(Library().GetQuickStyle(QStringLiteral("Odd-Font"))->Size, 15);
    EXPECT_FALSE(core.Keys().contains(QStringLiteral("Odd Font")));
    // Exactly one row: the renamed style takes the place of the old one.
    EXPECT_EQ(core.Keys().count(QStringLiteral("Odd-Font")), 1);
    EXPECT_EQ(core.SelectedKey(), QStringLiteral("Odd-Font"));
    const QByteArray written = TestSupport::ReadFile(set);
    EXPECT_TRUE(written.contains("Odd-Font"));
    EXPECT_FALSE(written.contains("Odd Font"));

    // When another style holds the dashed name, both stay as they were.
    Library().SetQuickStyle(
        QStringLiteral("Odd Font"), QuickStyle(QStringLiteral("Odd Font"), QStringLiteral("Serif"), 9));
    // The style was put into the store behind the core's back; without the refill Select would not
    // find its row.
    core.UpdateList(kQS);
    Select(QStringLiteral("Odd Font"));
    dialogs.results = { QuickStyle(QStringLiteral("Odd-Font"), QStringLiteral("Serif"), 30) };
    core.EditBtn_Action();
    // Compares the whole list, which shows at the same time that nothing before this raised an
    // alert.
    EXPECT_EQ(prompts.alerts,
        QStringList { QStringLiteral("You already have an item named \"Odd-Font\", so the change was not kept.") });
    // The sizes tell the three styles apart: 9 and 15 are the stored ones, and the 30 from the
    // editor arrived nowhere.
    EXPECT_EQ(Library().GetQuickStyle(QStringLiteral("Odd Font"))->Size, 9);
    EXPECT_EQ(Library().GetQuickStyle(QStringLiteral("Odd-Font"))->Size, 15);
}

// The set menu's two saving commands depend on how many rows are listed. The table therefore
// varies the writer's own item and the hiding of the built-ins.
TEST_F(LibraryPaletteTest, TheSetMenuEnablesSavingByRowCount)
{
    struct Case {
        // With an extra item and the built-ins hidden, one row is left: too few for CSS and
        // snippets, so saving is off although there is an item of the writer's own.
        QString kind;
        bool extra;
        bool hideBuiltIns;
        bool enabled;
    };
    // Hidden built-ins still count against twelve and six: the rule reads the rows.
    const Case cases[] = {
        { kGL, false, false, false },
        { kGL, true, false, true },
        { kCSS, false, false, false },
        { kCSS, true, false, true },
        { kCSS, true, true, false },
        { kHTML, false, false, false },
        { kHTML, true, false, true },
        { kHTML, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.kind + u' ' + QString::number(c.extra) + QString::number(c.hideBuiltIns)).toStdString());
        // The library lives on from case to case, so the extras of the one before are taken out
        // first. Clearing the glossary leaves it empty, as its first case needs.
        Library().GlossaryDict.Clear();
        Library().CSSDict.Remove(QStringLiteral("extra"));
        Library().HTMLEntriesDict.Remove(QStringLiteral("extra"));
        if (c.extra) {
            Library().GlossaryDict.SetValue(
                QStringLiteral("extra"), Entry(QStringLiteral("extra"), QStringLiteral("x")));
            Library().CSSDict.SetValue(QStringLiteral("extra"), Definition(QStringLiteral("extra")));
            Library().HTMLEntriesDict.SetValue(
                QStringLiteral("extra"), Entry(QStringLiteral("extra"), QStringLiteral("x")));
        }
        // Set before the kind is shown, because showing it builds the rows that the menu counts.
        Preferences::SetBooleanValue(PreferenceKeys::kHideLibraryDefaultItems, c.hideBuiltIns);
        Show(c.kind);
        core.SetLoadSavePop_MouseDown();
        // Marks the first two commands together; loading, creating and help stay on in each case.
        // No line names a current library, since no set is loaded.
        const QString off = c.enabled ? QString() : QStringLiteral(" (off)");
        EXPECT_EQ(dialogs.LastMenu(),
            (QStringList { QStringLiteral("Save Current Library") + off, QStringLiteral("Duplicate This Library") + off,
                QStringLiteral("Load Saved Library"), QStringLiteral("Create New Library"), QStringLiteral("-"),
                QStringLiteral("Help") }));
    }
    // Help opens the help on libraries.
    dialogs.menuAnswers = { QStringLiteral("help") };
    core.SetLoadSavePop_MouseDown();
    // The answer was "help" in lower case, so the command is found without regard to case.
    EXPECT_EQ(host.help, QStringList { QStringLiteral("Using libraries") });
}

// Leads the three queued names through one question asked again and again: the first is refused,
// the second declined and the third accepted.
TEST_F(LibraryPaletteTest, SavingASetAsksForANameUntilOneIsAccepted)
{
    Library().GlossaryDict.SetValue(QStringLiteral("qy"), Entry(QStringLiteral("qy"), QStringLiteral("Quillory")));
    ASSERT_TRUE(TestSupport::WriteFile(SetFile(kGL, QStringLiteral("Taken")), "<root/>"));
    Show(kGL);
    // A pasted name with a bracket is refused; a taken one asks, and No asks again.
    prompts.queuedTexts = { QStringLiteral("a]]b"), QStringLiteral("Taken"), QStringLiteral("Terms") };
    // A single answer is enough, since of the three names just "Taken" has a file that could be
    // replaced.
    prompts.queuedConfirms = { false };
    dialogs.menuAnswers = { QStringLiteral("Save Current Library") };
    core.SetLoadSavePop_MouseDown();
    // Ends the test if the count is wrong, as the lines below read the questions by index.
    ASSERT_EQ(prompts.textQuestions.size(), 3);
    EXPECT_EQ(prompts.textQuestions[0].prompt, QStringLiteral("Save this Glossary library as..."));
    // The characters that the prompt keeps out while typing. Square brackets are not among them,
    // so a name with "]]" is turned down only after it was given.
    EXPECT_EQ(prompts.textQuestions[0].refused, QStringLiteral(":\\/."));
    EXPECT_EQ(prompts.textQuestions[0].maxLength, 32);
    EXPECT_TRUE(prompts.alerts.first().contains(QStringLiteral("a]]b")));
    EXPECT_EQ(prompts.questions, QStringList { QStringLiteral("Replace set?") });
    EXPECT_TRUE(TestSupport::ReadFile(SetFile(kGL, QStringLiteral("Terms"))).contains("Quillory"));
    // The No left the other set as it was, down to the byte.
    EXPECT_EQ(TestSupport::ReadFile(SetFile(kGL, QStringLiteral("Taken"))), QByteArray("<root/>"));
    EXPECT_EQ(core.CurrentLibraryFileName(), QStringLiteral("Terms"));
    core.SetLoadSavePop_MouseDown();
    // With a set loaded the menu starts with its name, in italics and disabled: a heading and not
    // a command.
    EXPECT_EQ(dialogs.LastMenu().first(), QStringLiteral("Current library: Terms (off)"));
    EXPECT_TRUE(dialogs.menus.last().first().italic);

    // Later changes of the kind go into the set; another kind's changes do not.
    Library().GlossaryDict.SetValue(QStringLiteral("zz"), Entry(QStringLiteral("zz"), QStringLiteral("Zed")));
    // The entry went straight into the store, so the list is refilled before the changes are
    // saved.
    core.UpdateList(kGL);
    core.SaveChangesToSavedSet();
    EXPECT_TRUE(TestSupport::ReadFile(SetFile(kGL, QStringLiteral("Terms"))).contains("Zed"));
    Show(kPH);
    dialogs.results = { Entry(QStringLiteral("Product"), QStringLiteral("Quillory")) };
    core.PlusBtn_Action();
    // Each kind has its own current set. Storing a placeholder must not write into the glossary's,
    // even though that was the last one saved.
    EXPECT_FALSE(TestSupport::ReadFile(SetFile(kGL, QStringLiteral("Terms"))).contains("Product"));
}

// Differs from a new library: here the question about the default comes even after a first name
// was declined.
TEST_F(LibraryPaletteTest, DuplicatingAlwaysAsksForTheDefaultAndRecordsTheCopy)
{
    Library().HTMLEntriesDict.SetValue(QStringLiteral("Aside"), Entry(QStringLiteral("Aside"), QStringLiteral("<a>")));
    Show(kHTML);
    ASSERT_TRUE(core.SaveSetFile(kHTML, QStringLiteral("Basic"), false));
    prompts.queuedTexts = { QStringLiteral("Basic"), QStringLiteral("Copy") };
    // The first No keeps the existing "Basic" and asks for another name; the second declines
    // "Copy" as the book's default.
    prompts.queuedConfirms = { false, false };
    dialogs.menuAnswers = { QStringLiteral("Duplicate This Library") };
    core.SetLoadSavePop_MouseDown();
    EXPECT_EQ(prompts.textQuestions.first().prompt, QStringLiteral("Name for this set"));
    EXPECT_EQ(prompts.questions, (QStringList { QStringLiteral("Replace set?"), QStringLiteral("Default set?") }));
    EXPECT_EQ(prompts.explanations.first(),
        QStringLiteral("You already have a HTML Snippets library by the name of \"Basic\". Do you want to replace it "
                       "with the current list?"));
    EXPECT_TRUE(prompts.questionBeeps.first());
    EXPECT_TRUE(TestSupport::ReadFile(SetFile(kHTML, QStringLiteral("Copy"))).contains("Aside"));
    EXPECT_EQ(core.CurrentLibraryFileName(), QStringLiteral("Copy"));
    // Declining the default means that the book's settings are not written at all.
    EXPECT_EQ(host.bookWrites, 0);

    // A file that is not there leaves the kind's record as it was.
    core.InitListFile(kHTML, dir.filePath(QStringLiteral("gone.xml")), true);
    // The missing file is not recorded as the current set, so later changes still go into "Copy".
    EXPECT_EQ(core.CurrentLibraryFileName(), QStringLiteral("Copy"));
}

// Takes a set through a good load, a book that cannot be written, no book at all, a file of the
// wrong kind and a missing file, and checks what the writer is told each time.
TEST_F(LibraryPaletteTest, LoadingASetReplacesTheLibraryAndOffersItAsTheBooksDefault)
{
    Library().GlossaryDict.SetValue(QStringLiteral("qy"), Entry(QStringLiteral("qy"), QStringLiteral("Quillory")));
    Show(kGL);
    ASSERT_TRUE(core.SaveSetFile(kGL, QStringLiteral("Basic"), false));
    const QString folder = LibrarySets::GetSetFolder(host.folder, kGL);
    // Of these, the backup file adds a second "Basic" to the names offered below, while "a.b.xml"
    // and "readme" add nothing.
    for (const char* name : { "Basic.XML.bak", "a.b.xml", "readme" })
        ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(QString::fromLatin1(name)), "<root/>"));
    // Emptied so that the entry listed after the load can have come from the file only.
    Library().GlossaryDict.Clear();
    core.UpdateList(kGL);

    dialogs.setAnswer = QStringLiteral("Basic");
    prompts.queuedConfirms = { true };
    core.HandleLoadSet();
    EXPECT_EQ(dialogs.offered.last(), (QStringList { QStringLiteral("Basic"), QStringLiteral("Basic") }));
    EXPECT_EQ(core.Keys(), QStringList { QStringLiteral("qy") });
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Default set?"));
    EXPECT_EQ(prompts.explanations.last(),
        QStringLiteral("Would you iike to make \"Basic\" the default Glossary set for this Help book?"));
    // The book holds the set by its name, without folder or extension.
    EXPECT_EQ(host.book->GlossarySet, QStringLiteral("Basic"));
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("Any subsequent changes can now be saved in Basic"));

    // A book file that cannot be written: told, and no promise of later saves.
    host.writeBook = false;
    prompts.queuedConfirms = { true };
    // Kept to show that exactly one alert follows: the one about the failure, without the promise
    // about later changes.
    const int alerts = int(prompts.alerts.size());
    core.HandleLoadSet();
    ASSERT_EQ(prompts.alerts.size(), alerts + 1);
    EXPECT_EQ(
        prompts.alerts.last(), QStringLiteral("There was a problem saving changes to the Help book settings file."));

    // No book to make it the default of.
    host.book = nullptr;
    // The last argument asks for the set to be made the book's default. Without a book that part
    // fails, and so does the call.
    EXPECT_FALSE(core.SaveSetFile(kGL, QStringLiteral("Basic"), true));
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("There is a problem saving the set as the Help book default."));

    // A set of another kind is refused and the glossary stays as it was.
    Library().CSSDict.SetValue(QStringLiteral("note"), Definition(QStringLiteral("note")));
    // Writes a sound CSS set into the glossary's folder. The file is found and can be read, but
    // its kind does not match.
    ASSERT_TRUE(LibrarySets::WriteSetFile(
        Library(), kCSS, { QStringLiteral("note") }, QDir(folder).filePath(QStringLiteral("Styles.xml"))));
    dialogs.setAnswer = QStringLiteral("Styles");
    core.HandleLoadSet();
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("There was a problem loading the saved library."));
    // The load must not empty the library before it knows that the file fits.
    EXPECT_EQ(Library().GlossaryDict.Keys(), QStringList { QStringLiteral("qy") });
    // A chosen set that has gone.
    dialogs.setAnswer = QStringLiteral("Gone");
    core.HandleLoadSet();
    // A missing file has a message of its own, apart from the one for a file that does not fit.
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("There is a problem accessing the file you selected."));
}

// Goes through the five kinds in one library, so creating one kind anew must leave the kinds still
// to come in order.
TEST_F(LibraryPaletteTest, ANewLibraryHoldsOnlyTheKindsBuiltIns)
{
    Library().CSSDict.SetValue(QStringLiteral("note"), Definition(QStringLiteral("note")));
    Library().PlaceholderDict.SetValue(
        QStringLiteral("Product"), Entry(QStringLiteral("Product"), QStringLiteral("Q")));
    // Glossary and quick styles start with no rows; the other three start with their built-ins.
    // The "note" and "Product" stored above must not be counted.
    const std::pair<QString, qsizetype> cases[] = {
        { kCSS, LibraryBuiltIns::CSSNames().size() },
        { kHTML, LibraryBuiltIns::SnippetNames().size() },
        { kPH, LibraryBuiltIns::PlaceholderNames().size() },
        { kGL, 0 },
        { kQS, 0 },
    };
    for (const auto& [kind, count] : cases) {
        SCOPED_TRACE(kind.toStdString());
        Show(kind);
        prompts.queuedTexts = { QString() };
        core.HandleCreateNewLib();
        EXPECT_EQ(core.lb.ListCount(), count);
        // The empty name creates the library without a set, so there is neither a name nor a file
        // to save later changes into.
        EXPECT_TRUE(core.CurrentLibraryFileName().isEmpty());
        EXPECT_TRUE(core.SetFile().isEmpty());
    }
    // One question for each of the five kinds: an empty name is accepted at once and not asked for
    // again.
    EXPECT_EQ(prompts.textQuestions.size(), 5);
}

TEST_F(LibraryPaletteTest, CSSImportAddsTheRulesAndTellsWhatWasSkipped)
{
    const QString sheet = dir.filePath(QStringLiteral("site.css"));
    // Four rules with two kinds of duplicates: "zovshadowbox" is already in the library, while the
    // second "note" repeats a name from the sheet itself.
    ASSERT_TRUE(TestSupport::WriteFile(
        sheet, ".note { color: red; }\n.zovshadowbox { padding: 0 }\n.note { color: blue }\n#main{width:50%}"));
    Show(kCSS);
    prompts.queuedTexts = { QStringLiteral("Site") };
    core.HandleChooseCSSFile({ sheet });
    // The first rule of the sheet wins, so the later blue is dropped.
    EXPECT_EQ(Library().CSSDict.Value(QStringLiteral("note"))->Value(QStringLiteral("color")), QStringLiteral("red"));
    // The definition is listed without the "#" of its selector.
    EXPECT_TRUE(core.Keys().contains(QStringLiteral("main")));
    // Counts "zovshadowbox" alone. The repeated "note" is not reported, as the library had no
    // definition of that name.
    EXPECT_EQ(prompts.alerts.first(),
        QStringLiteral(
            "Quillory skipped importing 1 items because there are already CSS definitions with their names."));
    // With no set loaded, the library is saved as a new set.
    EXPECT_EQ(prompts.textQuestions.first().prompt, QStringLiteral("Save this CSS snippets library as..."));
    EXPECT_TRUE(TestSupport::ReadFile(SetFile(kCSS, QStringLiteral("Site"))).contains("main"));

    // What cannot be read as a file beeps and imports nothing.
    core.HandleChooseCSSFile({ dir.filePath(QStringLiteral("missing.css")) });
    core.HandleChooseCSSFile({ dir.path() });
    // One beep each for the path that does not exist and for the folder.
    EXPECT_EQ(prompts.beeps, 2);
    // The misc menu offers the import on any CSS row, and the restore on a built-in one.
    Select(QStringLiteral("zovshadowbox"));
    dialogs.menuAnswers = { QStringLiteral("Import CSS from file") };
    core.MiscOptionsBtn_MouseDown();
    // A built-in CSS row gets both commands, with a separator between them.
    EXPECT_EQ(dialogs.LastMenu(),
        (QStringList { QStringLiteral("Restore Default Definition"), QStringLiteral("-"),
            QStringLiteral("Import CSS from file") }));
    // The menu only opens the file panel; the import itself starts when HandleChooseCSSFile is
    // called with the files.
    EXPECT_EQ(dialogs.cssPanels, 1);
}

// Covers the two ways back to the built-in content, restoring one item and creating the library
// anew. Both are written to the library file straight away.
TEST_F(LibraryPaletteTest, RestoringABuiltInPutsItsOwnContentBack)
{
    // Replaces the built-in under its own key, as an edit would.
    Library().HTMLEntriesDict.SetValue(QStringLiteral("Span"), Entry(QStringLiteral("Span"), QStringLiteral("edited")));
    Show(kHTML);
    Select(QStringLiteral("Span"));
    dialogs.menuAnswers = { QStringLiteral("Restore Default Definition") };
    core.MiscOptionsBtn_MouseDown();
    // Snippets have no import, so the menu holds the one command and no separator.
    EXPECT_EQ(dialogs.LastMenu(), QStringList { QStringLiteral("Restore Default Definition") });
    EXPECT_EQ(Library().HTMLEntriesDict.Value(QStringLiteral("Span"))->FullText(),
        QStringLiteral("<span class=\"\"> </span>"));
    // The library file holds the restored snippet at once, not only after the quit.
    const QString snippets = QDir(host.folder).filePath(LibraryStore::kHTMLSnippetsFile);
    EXPECT_TRUE(TestSupport::ReadFile(snippets).contains("span class"));
    EXPECT_FALSE(TestSupport::ReadFile(snippets).contains("edited"));

    // A new CSS library is its built-ins, written at once too.
    Library().CSSDict.SetValue(QStringLiteral("note"), Definition(QStringLiteral("note")));
    Show(kCSS);
    prompts.queuedTexts = { QString() };
    core.HandleCreateNewLib();
    const QByteArray css = TestSupport::ReadFile(QDir(host.folder).filePath(LibraryStore::kCSSDefinitionsFile));
    // The file is read as bytes, hence the conversion of the name to UTF-8.
    EXPECT_TRUE(css.contains(LibraryBuiltIns::CSSNames().first().toUtf8()));
    EXPECT_FALSE(css.contains("note"));
}

// Glossary, placeholders and quick styles are applied by the click; snippets and CSS open a menu
// on the press. The fake target shows which of its calls each kind uses.
TEST_F(LibraryPaletteTest, ApplyingEachKindToTheFrontEditor)
{
    Library().GlossaryDict.SetValue(QStringLiteral("qy"), Entry(QStringLiteral("qy"), QStringLiteral("Quillory")));
    Library().HTMLEntriesDict.SetValue(QStringLiteral("Empty"), Entry(QStringLiteral("Empty"), QString()));
    Library().CSSDict.SetValue(QStringLiteral("note"), Definition(QStringLiteral("note")));
    Library().SetQuickStyle(QStringLiteral("Warm"), QuickStyle(QStringLiteral("Warm"), QStringLiteral("Serif"), 12));

    Show(kGL);
    Select(QStringLiteral("qy"));
    // False means that the press did nothing and the click that follows has to do the work. True,
    // as for snippets below, means that the press was dealt with by its menu.
    EXPECT_FALSE(core.ApplyBtn_MouseDown());
    core.ApplyBtn_Action();
    Show(kPH);
    Select(QStringLiteral("ZOV-Print-Page-Link"));
    core.ApplyBtn_Action();
    Show(kQS);
    Select(QStringLiteral("Warm"));
    core.ApplyBtn_Action();
    // Just the glossary entry is inserted as text; the other two go through calls of their own.
    EXPECT_EQ(target.inserted, QStringList { QStringLiteral("Quillory") });
    EXPECT_EQ(target.placeholders, QStringList { QStringLiteral("ZOV-Print-Page-Link") });
    EXPECT_EQ(target.styled, QStringList { QStringLiteral("Warm") });
    EXPECT_EQ(target.focused, 1);

    // Snippets: the Table Helper only for "Table", in any case; the wrap on lines of its own.
    Show(kHTML);
    Select(QStringLiteral("Table"));
    dialogs.menuAnswers = { QStringLiteral("Insert with Table Helper") };
    // For the snippet "Table" the press offers one command more than for other snippets.
    EXPECT_TRUE(core.ApplyBtn_MouseDown());
    EXPECT_EQ(dialogs.LastMenu().first(), QStringLiteral("Insert with Table Helper"));
    EXPECT_EQ(dialogs.tableHelpers, 1);
    Select(QStringLiteral("Empty"));
    dialogs.menuAnswers = { QStringLiteral("Insert snippet with ZOVHTML tags") };
    EXPECT_TRUE(core.ApplyBtn_MouseDown());
    EXPECT_EQ(dialogs.LastMenu(),
        (QStringList { QStringLiteral("Insert snippet with ZOVHTML tags"), QStringLiteral("Insert snippet") }));
    // The two line breaks enclose the empty text of the snippet: one follows the opening marker
    // and one comes before the closing marker.
    EXPECT_EQ(target.inserted.last(), QStringLiteral("<ZOVHTML>\n\n</ZOVHTML>"));

    // CSS: the captions follow the selection; the markers are lower case on the same line.
    Show(kCSS);
    Select(QStringLiteral("note"));
    dialogs.menuAnswers = { QStringLiteral("Insert div") };
    core.ApplyBtn_MouseDown();
    EXPECT_EQ(dialogs.LastMenu().first(), QStringLiteral("Insert div"));
    EXPECT_EQ(target.inserted.last(), QStringLiteral("<div class=\"note\"></div>"));
    // With nothing selected the empty element is inserted as text, so it does not count as a wrap.
    EXPECT_EQ(target.wraps, 0);
    target.selection = QStringLiteral("some words");
    dialogs.menuAnswers = { QStringLiteral("Wrap in span with ZOVHTML tags") };
    core.ApplyBtn_MouseDown();
    // For CSS there are four commands. With a selection they speak of wrapping, without one of
    // inserting.
    EXPECT_EQ(dialogs.LastMenu().size(), 4);
    // The markers enclose the span and the span encloses the selection, on one line and without
    // added blanks.
    EXPECT_EQ(target.inserted.last(), QStringLiteral("<zovhtml><span class=\"note\">some words</span></zovhtml>"));
    // The selection is wrapped in place, never retyped.
    EXPECT_EQ(target.wraps, 1);

    // Without an editor a press does nothing at all; a click beeps.
    host.target = nullptr;
    const int menus = int(dialogs.menus.size());
    // Reports the press as dealt with although no menu was opened, as the unchanged count below
    // shows.
    EXPECT_TRUE(core.ApplyBtn_MouseDown());
    core.ApplyBtn_Action();
    EXPECT_EQ(dialogs.menus.size(), menus);
    EXPECT_EQ(prompts.beeps, 1);
}

// The window: sticky kind buttons, the list and preview it shows, the layout per kind, the
// splitter, and the cover over the preview.
class LibraryPaletteWindow : public LibraryPaletteTest {
protected:
    // The base comes first, since the window needs its folder, preferences and library. The fake
    // dialogs are put in before a test calls Init, so that no real dialog opens, and the wait
    // makes sure that geometry and clicks are valid.
    void SetUp() override
    {
        LibraryPaletteTest::SetUp();
        LibraryPaletteHosts hosts;
        hosts.libraries = &libraries;
        hosts.host = &host;
        hosts.prompts = &prompts;
        hosts.styleHosts = [this] { return StyleEditorHosts { prompts }; };
        window = new LibraryPaletteWin(std::move(hosts));
        window->SetDialogs(&dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Deletes the window while the fakes it points to still exist, and before the preferences are
    // loaded anew.
    void TearDown() override
    {
        delete window.data();
        LibraryPaletteTest::TearDown();
    }

    // Has a core of its own, reached by Core(). The member named core in the base fixture is
    // another one and does not follow the window.
    QPointer<LibraryPaletteWin> window;
};

TEST_F(LibraryPaletteWindow, KindButtonsListAndPreview)
{
    Library().GlossaryDict.SetValue(QStringLiteral("qy"), Entry(QStringLiteral("qy"), QStringLiteral("Quillory")));
    Library().GlossaryDict.SetValue(QStringLiteral("ab"), Entry(QStringLiteral("ab"), QStringLiteral("About")));
    window->Init();
    // The new preferences file holds no kind yet, so the palette starts with the first.
    EXPECT_EQ(window->Type(), kQS);
    EXPECT_TRUE(window->KindButton(0)->isChecked());

    QTest::mouseClick(window->KindButton(1), Qt::LeftButton);
    EXPECT_EQ(window->Type(), kGL);
    // The buttons act as a group: pressing one releases the one before.
    EXPECT_FALSE(window->KindButton(0)->isChecked());
    EXPECT_TRUE(window->KindButton(1)->isChecked());
    // Sticky: a second click leaves it down.
    QTest::mouseClick(window->KindButton(1), Qt::LeftButton);
    EXPECT_TRUE(window->KindButton(1)->isChecked());
    EXPECT_EQ(window->ApplyBtn()->text(), QStringLiteral("Insert"));
    EXPECT_FALSE(window->HideDefaultCSSCB()->isVisible());
    ASSERT_EQ(window->lb()->model()->rowCount(), 2);

    // The row's place is given in coordinates of the viewport, so the click has to go there and
    // not to the list itself. Row 1 is "qy", as "ab" sorts before it.
    const QRect second = window->lb()->visualRect(window->lb()->model()->index(1, 0));
    QTest::mouseClick(window->lb()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window->Core().SelectedKey(), QStringLiteral("qy"));
    EXPECT_EQ(window->ef()->toPlainText(), QStringLiteral("Quillory"));
    EXPECT_TRUE(window->MinusBtn()->isEnabled());
    EXPECT_TRUE(window->ApplyBtn()->isEnabled());

    // The cover takes the double click over the preview.
    QTest::mouseDClick(window->DisplayCover(), Qt::LeftButton);
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("This field is for display purposes only."));

    // Apply inserts into the front editor.
    QTest::mouseClick(window->ApplyBtn(), Qt::LeftButton);
    // The double click on the cover inserted nothing; the one insertion comes from the button.
    EXPECT_EQ(target.inserted, QStringList { QStringLiteral("Quillory") });
}

// A new item, sorted in above the selected row, leaves no row chosen: the list takes the keys
// with an empty preview and the buttons off.
TEST_F(LibraryPaletteWindow, ANewItemLeavesNoRowChosenAndTheListTakesTheKeys)
{
    // Of the names used, "a1" sorts before both of these, so it pushes the chosen row down when it
    // is added.
    Library().PlaceholderDict.SetValue(QStringLiteral("m1"), Entry(QStringLiteral("m1"), QStringLiteral("Middle")));
    Library().PlaceholderDict.SetValue(QStringLiteral("z1"), Entry(QStringLiteral("z1"), QStringLiteral("Last")));
    window->Init();
    QTest::mouseClick(window->KindButton(2), Qt::LeftButton);
    ASSERT_EQ(window->Type(), kPH);
    const int chosen = int(window->Core().Keys().indexOf(QStringLiteral("z1")));
    ASSERT_GE(chosen, 0);
    QTest::mouseClick(window->lb()->viewport(), Qt::LeftButton, {},
        window->lb()->visualRect(window->lb()->model()->index(chosen, 0)).center());
    ASSERT_EQ(window->Core().SelectedKey(), QStringLiteral("z1"));

    dialogs.results = { Entry(QStringLiteral("a1"), QStringLiteral("First")) };
    QTest::mouseClick(window->PlusBtn(), Qt::LeftButton);
    // The chosen item is now one row lower. Keeping the old row number would have selected a
    // different item.
    EXPECT_EQ(window->Core().Keys().indexOf(QStringLiteral("z1")), chosen + 1);
    EXPECT_TRUE(window->Core().SelectedKey().isEmpty());
    EXPECT_TRUE(window->lb()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(window->ef()->toPlainText().isEmpty());
    EXPECT_FALSE(window->ApplyBtn()->isEnabled());
    EXPECT_FALSE(window->MinusBtn()->isEnabled());
    EXPECT_FALSE(window->EditBtn()->isEnabled());
    // The focus goes from the plus button to the list, so the arrow keys work at once.
    EXPECT_EQ(window->focusWidget(), window->lb());
}

// The keyboard alone: Tab reaches every control of the palette in its order, Space presses the
// kind and item buttons, and Shift+F10 opens the list's menu with the item commands.
TEST_F(LibraryPaletteWindow, AGlossaryEntryIsMadeByKeysAlone)
{
    // Filters the whole application's events; the Shift+F10 press near the end counts on it.
    ContextMenuKey menuKey;
    qApp->installEventFilter(&menuKey);
    window->Init();
    // Without an active window there would be no focus widget, and the Tab presses below would
    // have nowhere to go.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->lb()->setFocus();
    // The list opens with no row chosen and nothing previewed: the keys make its first row
    // current, and Space chooses it.
    EXPECT_TRUE(window->Core().SelectedKey().isEmpty());
    EXPECT_TRUE(window->lb()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(window->ef()->toPlainText().isEmpty());
    EXPECT_FALSE(window->ApplyBtn()->isEnabled());
    // Current and chosen are two things here: the keys start from row 0, but it is not selected,
    // so preview and buttons stay empty and off.
    EXPECT_EQ(window->lb()->currentIndex().row(), 0);
    QTest::keyClick(window->lb(), Qt::Key_Space);
    // The quick style shown first is chosen: Apply, minus and edit are on, further actions off,
    // and the check box hidden, so that Tab passes those two by.
    ASSERT_FALSE(window->Core().Keys().isEmpty());
    ASSERT_EQ(window->Core().SelectedKey(), window->Core().Keys().first());
    EXPECT_FALSE(window->ef()->toPlainText().isEmpty());
    QStringList order;
    // Twelve steps are one full round: they start at the list and end at "Library items", the list
    // again. A control that could not be reached, or one too many, would shift the whole order.
    for (int i = 0; i < 12; ++i) {
        // Sent to whatever has the focus now, as each press moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        const auto* button = qobject_cast<const QAbstractButton*>(focus);
        // A control is recorded by its accessible name, else by its button text, else by its
        // object name, so that a wrong order can be read from the failure.
        order.append(focus == nullptr                ? QStringLiteral("(none)")
                : !focus->accessibleName().isEmpty() ? focus->accessibleName()
                : button != nullptr                  ? button->text()
                                                     : focus->objectName());
    }
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("Preview"), QStringLiteral("Apply"), QStringLiteral("New item"),
            QStringLiteral("Delete item"), QStringLiteral("Edit item"), QStringLiteral("Display Glossary listings"),
            QStringLiteral("Display Placeholder listings"), QStringLiteral("Display CSS snippets"),
            QStringLiteral("Display HTML snippets"), QStringLiteral("Display QuickStyle listings"),
            QStringLiteral("Manage custom libraries"), QStringLiteral("Library items") }));

    window->KindButton(1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->KindButton(1));
    QTest::keyClick(window->KindButton(1), Qt::Key_Space);
    EXPECT_EQ(window->Type(), kGL);
    EXPECT_TRUE(window->KindButton(1)->isChecked());
    EXPECT_FALSE(window->KindButton(0)->isChecked());

    dialogs.results = { Entry(QStringLiteral("qy"), QStringLiteral("Quillory")) };
    window->PlusBtn()->setFocus();
    QTest::keyClick(window->PlusBtn(), Qt::Key_Space);
    EXPECT_EQ(dialogs.edited, QStringList { QStringLiteral("Glossary:new") });
    EXPECT_TRUE(Library().GlossaryDict.HasKey(QStringLiteral("qy")));
    // The list takes the focus after a new item, so the keys below go on from there.
    ASSERT_EQ(QApplication::focusWidget(), window->lb());
    // The glossary's store tells the palette, as the application does.
    window->UpdateList(kGL);
    QTest::keyClick(window->lb(), Qt::Key_Down);
    ASSERT_EQ(window->Core().SelectedKey(), QStringLiteral("qy"));

    // The edit and the further-actions buttons take the focus once enabled.
    window->EditBtn()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), window->EditBtn());
    // No result is queued, so the edit counts as cancelled; only the request recorded by the fake
    // matters here.
    dialogs.results.clear();
    QTest::keyClick(window->EditBtn(), Qt::Key_Space);
    EXPECT_EQ(dialogs.edited.last(), QStringLiteral("Glossary:qy"));

    QStringList items;
    // Set up before the key press, because an open menu may hold the test in its own event loop.
    // The timer fires there, reads the items and closes the menu, which lets the test go on.
    QTimer::singleShot(0, window, [&items] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                items.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
            menu->close();
        }
    });
    window->lb()->setFocus();
    QTest::keyClick(window->lb(), Qt::Key_Down);
    ASSERT_EQ(window->Core().SelectedKey(), QStringLiteral("qy"));
    QTest::keyClick(window->lb(), Qt::Key_F10, Qt::ShiftModifier);
    // No entry carries "(off)": with a row chosen and an editor in front, all four commands are
    // enabled.
    EXPECT_EQ(items,
        QStringList({ QStringLiteral("Insert"), QStringLiteral("New item"), QStringLiteral("Edit item"),
            QStringLiteral("Delete item") }));
    qApp->removeEventFilter(&menuKey);
}

// Checks the layout as distances between neighbours, from the buttons upwards, so that it holds at
// whatever size the window opens.
TEST_F(LibraryPaletteWindow, TheRowOfButtonsMovesForTheCheckBox)
{
    window->Init();
    QTest::mouseClick(window->KindButton(3), Qt::LeftButton);
    EXPECT_TRUE(window->HideDefaultCSSCB()->isVisible());
    // The row of buttons stands 69 above Apply with the check box and 35 without it, so showing
    // the box lifts the row by 34.
    EXPECT_EQ(window->PlusBtn()->y(), window->ApplyBtn()->y() - 69);
    // The parts are stacked upwards from the buttons: the preview ends at the row, then come a gap
    // of 3, the dragger, another 3 and the list. Moving the row therefore has to move all of them.
    EXPECT_EQ(window->ef()->y() + window->ef()->height(), window->PlusBtn()->y());
    EXPECT_EQ(window->dragger()->y(), window->ef()->y() - window->dragger()->height() - 3);
    EXPECT_EQ(window->lb()->y() + window->lb()->height(), window->dragger()->y() - 3);
    // The cover has to match the preview exactly, or part of it would take clicks itself.
    EXPECT_EQ(window->DisplayCover()->geometry(), window->ef()->geometry());
    QTest::mouseClick(window->KindButton(2), Qt::LeftButton);
    EXPECT_FALSE(window->HideDefaultCSSCB()->isVisible());
    EXPECT_EQ(window->PlusBtn()->y(), window->ApplyBtn()->y() - 35);

    // Taller: the list takes all of it.
    const int list = window->lb()->height();
    const int preview = window->ef()->height();
    window->resize(window->width(), window->height() + 50);
    // Waits for the height, as the new layout may arrive only after events were handled.
    QTRY_COMPARE(window->lb()->height(), list + 50);
    EXPECT_EQ(window->ef()->height(), preview);
    // After a resize the dragger stands 2 below the list, where showing the kind left 3.
    EXPECT_EQ(window->dragger()->y(), window->lb()->y() + window->lb()->height() + 2);

    window->resize(200, 200);
    // A size below the minimum is raised to it: 200 by 200 becomes 289 by 299.
    QTRY_COMPARE(window->size(), QSize(289, 299));
}

// Checks the CSS preview in the window, and saves a picture of it when the environment names a
// folder for that.
TEST_F(LibraryPaletteWindow, Picture)
{
    Library().CSSDict.SetValue(QStringLiteral("callout"), Definition(QStringLiteral("callout")));
    window->Init();
    QTest::mouseClick(window->KindButton(3), Qt::LeftButton);
    // The first row is "callout": the preview below shows the two attributes that Definition gives
    // it.
    const QRect row = window->lb()->visualRect(window->lb()->model()->index(0, 0));
    QTest::mouseClick(window->lb()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(window->ef()->toPlainText(), QStringLiteral("color:red\nmargin:0"));
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    // Without the variable no file is written, and the check of the preview above is the whole
    // test.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(QStringLiteral("LibraryPaletteWin.png")));
    }
}

} // namespace
