// The page editor's load and save in a running application: a page that cannot be read, the
// page tree saved with the page, the raw-HTML sections at load and at save, the quick-style
// check at load, the preview command's first steps, the controls that act only where the user
// is, and the editor while a build reads the book.

#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "TextWinFixture.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/PageDocument.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/HCMenu.h"
#include "widgets/StyledTextFormat.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

namespace {

// Takes page editors through load, save, preview and close on a book on disk, then compares the
// page file, the database rows and the messages shown. An editor from OpenFromTree belongs to the
// project window and speaks through the application's prompts. One from OpenWithPrompts is bound
// to TreeOnly and Previewer instead, so a test can read its questions, lock the book and see which
// previews were requested. PageBytes and Sql read the disk at each call, so they show what a save
// wrote and not what the editor holds in memory.
class TextWinLoadSaveTest : public TextWinFixture {
protected:
    // An editor with prompts the test reads, bound to the project window as the application
    // binds it; the previews asked for are recorded.
    std::unique_ptr<TextWin> OpenWithPrompts(qint32 id, TestPrompts& prompts)
    {
        // The editor gets plain pointers to the prompts and to two members of this fixture; tests
        // declare their prompts before the editor, so that the editor is destroyed first.
        TextWinHosts services = ServicesWith(prompts);
        services.project = &tree;
        services.editor = &previewer;
        auto editor = std::make_unique<TextWin>(Main().GetRefFromID(id), Main().CurrentBook(), services);
        EXPECT_TRUE(editor->init());
        return editor;
    }

    QString PageFile(qint32 id) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/%1.xml").arg(id));
    }
    // A file that cannot be opened gives an empty array, just as an empty file does, so an
    // equality check alone does not prove that the file exists.
    QByteArray PageBytes(qint32 id) const
    {
        QFile file(PageFile(id));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One query through the sqlite3 program, so that the check reads what is on disk.
    QString Sql(const QString& query) const
    {
        // The program prints columns separated by "|" and ends with a newline, which is trimmed so
        // that a single value compares as "1" or "0". If the program does not run, the expectation
        // fails and the result is empty.
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            { QDir(dir.path()).filePath(QStringLiteral("Test Book/source/Test_Book.zodb")), query });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }
    QString DontIndexRow(qint32 id) const
    {
        return Sql(QStringLiteral("SELECT dontIndex FROM FolderRefs WHERE id = %1").arg(id));
    }

    static void Command(TextWin* editor, const char* name)
    {
        // The refresh brings the items up to the editor's present state first; a QAction that is
        // disabled ignores the trigger.
        WindowMenuBar::Of(editor)->Refresh();
        WindowMenuBar::Of(editor)->Action(QString::fromLatin1(name))->trigger();
    }

    // The looks of one character of the editor's text.
    static StyledTextFormat::CharStyle LooksAt(TextWin* editor, int position)
    {
        // This moves the editor's selection to the one character, so a test that checks where the
        // selection stands has to do so before it asks for looks.
        EditorTextArea& area = editor->Core().context.area;
        area.Select(position, 1);
        return area.SelStyle();
    }

    // The defaulted comparison lets a whole list of previews be checked at once, order and force
    // flag included.
    struct Preview {
        qint32 id;
        bool force;
        bool operator==(const Preview&) const = default;
    };
    QList<Preview> previews;

    // The project window's tree saves, without entering the test's editors in its list.
    struct TreeOnly final : ProjectHost {
        explicit TreeOnly(TextWinLoadSaveTest& owner)
            : test(owner)
        {
        }
        std::optional<QPoint> EditorOpened(PageEditorWindow*) override { return std::nullopt; }
        void EditorActivated(PageEditorWindow*) override { }
        void FindInList(const FolderRefPtr&) override { }
        void SaveAll() override { }
        // Tree changes and tree saves go to the real project window, so a flag set on a node
        // reaches the database as it does in the application.
        void TreeChanged() override { test.Main().SetDirtyFile(true); }
        bool HasBookRoot() const override { return test.Main().BookRef() != nullptr; }
        bool SaveTree() override { return test.Main().SaveFolder(); }
        bool BookLocked() const override { return locked; }
        TextWinLoadSaveTest& test;
        // Set by a test to stand for a build in progress; the editor learns of it through
        // BookLocked.
        bool locked = false;
    };
    TreeOnly tree { *this };

    // Records the previews asked for.
    struct Previewer final : PageEditorHost {
        explicit Previewer(QList<Preview>& shown)
            : previews(shown)
        {
        }
        PageMetaDataPalette* KeywordPalette() const override { return nullptr; }
        void ShowHTMLPreview(const FolderRefPtr& node, bool force) override { previews.append({ node->id, force }); }
        const GlossaryEntry* GlossaryEntryFor(const QString&) const override { return nullptr; }
        void CheckStyles(PageData&) override { }
        QList<Preview>& previews;
    };
    Previewer previewer { previews };
};

// The writer hears which file and what in it stops the reading: the line and what stands there.
TEST_F(TextWinLoadSaveTest, APageThatCannotBeReadIsToldAndLeavesNoEditor)
{
    const struct {
        const char* content;
        const char* cause;
    } cases[] = {
        { "this is not a page",
            " is not well-formed XML: No document element found at line 1, which reads \"this "
            "is not a page\"." },
        { "", " is not well-formed XML: No document element found at line 1, which is empty." },
        { "<root title=\"T\">\n<![CDATA[{\\rtf1 x}]]>\n<metadata>\n</root>",
            " is not well-formed XML: Start-end tags mismatch at line 4, which reads \"</root>\"." },
        { "<root title=\"T\">\n<<<<<<< HEAD\n<![CDATA[{\\rtf1 mine}]]>\n=======\n<![CDATA[{\\rtf1 theirs}]]>\n"
          ">>>>>>> other\n</root>",
            " holds the conflict markers of a merge that was not finished: line 2 is \"<<<<<<< HEAD\"." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        {
            // The inner block closes the file, which writes out its buffer before the editor reads
            // the page.
            QFile file(PageFile(100005));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
        }
        appPrompts.asked.clear();
        EXPECT_EQ(OpenFromTree(100005), nullptr);
        // Posted events run before the messages are compared, so a second message that came late
        // would show up in the list and fail the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(appPrompts.asked,
            QStringList({ QStringLiteral("There was a problem with the source for this page\n\nThe page file \"")
                + QDir::toNativeSeparators(PageFile(100005)) + u'"' + QString::fromUtf8(c.cause) }));
        EXPECT_TRUE(Main().OpenEditors().isEmpty());
        for (const WindowMenuEntry& entry : app->WindowMenuEntries())
            EXPECT_FALSE(entry.text.contains(QStringLiteral("100005"))) << qPrintable(entry.text);
        // Qt lists hidden top-level windows here too, so an editor that was made but not shown
        // would be found.
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TextWin*>(window), nullptr);
        EXPECT_EQ(PageBytes(100005), QByteArray(c.content));
    }
}

// A page in an encoding this system cannot read opens no editor, and the writer hears which file
// and which encoding; the file stays as it was.
TEST_F(TextWinLoadSaveTest, APageInAnEncodingThatCannotBeReadIsToldByName)
{
    // The XML is well-formed apart from the encoding it names, so the encoding is what stops the
    // reading.
    const QByteArray content
        = "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><root title=\"T\"><![CDATA[x]]></root>";
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100005), content));
    appPrompts.asked.clear();
    EXPECT_EQ(OpenFromTree(100005), nullptr);
    QCoreApplication::processEvents();
    // This has to stop the test when no message came, because the checks below take the first
    // entry of the list.
    ASSERT_EQ(appPrompts.asked.size(), 1);
    EXPECT_TRUE(appPrompts.asked.first().contains(PageFile(100005))) << appPrompts.asked.first().toStdString();
    EXPECT_TRUE(appPrompts.asked.first().contains(QStringLiteral("\"x-unheard-of\"")))
        << appPrompts.asked.first().toStdString();
    EXPECT_TRUE(Main().OpenEditors().isEmpty());
    EXPECT_EQ(PageBytes(100005), content);
}

TEST_F(TextWinLoadSaveTest, APageThatCannotBeReadLeavesTheFrontEditorInFront)
{
    TextWin* open = OpenFromTree(100006);
    ASSERT_NE(open, nullptr);
    // Establishes that this editor is in front before the failed opening, so that the last check
    // shows it kept its place.
    ASSERT_EQ(Main().FrontWindow(), open);
    {
        QFile file(PageFile(100005));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("this is not a page");
    }
    EXPECT_EQ(OpenFromTree(100005), nullptr);
    // Before the window system has had a word: the editor in front never lost its place.
    EXPECT_EQ(Main().FrontWindow(), open);
}

TEST_F(TextWinLoadSaveTest, SavingAPageSavesThePageTreeAtOnce)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"))->click();
    // The click has changed the flag in memory while the stored row still reads 0, so the 1 found
    // later was written by the save.
    ASSERT_EQ(DontIndexRow(100002), QStringLiteral("0"));
    Command(editor, "FileSave");
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_EQ(DontIndexRow(100002), QStringLiteral("1"));
    // The page's save has written the tree as well, so the project window has nothing left to
    // save.
    EXPECT_FALSE(Main().DirtyFile());
}

// A page renamed in the project window while its editor is open keeps the new name: the editor's
// title shows it, and every save from the editor writes it into the page file. A new chapter made
// meanwhile reads the tree again, so the tree's items are no longer those the editor was opened on.
TEST_F(TextWinLoadSaveTest, ARenameWhileTheEditorIsOpenIsWhatTheEditorSaves)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    // The queued text answers the next request for a name: first the new chapter's, further down
    // the page's new one.
    appPrompts.queuedTexts = { QStringLiteral("Appendix") };
    Main().PageCont()->NewChapterBtn()->click();
    // Rename works on the selected row, so the page is selected again after the new chapter was
    // made.
    Main().FindInList(Main().GetRefFromID(100002), false);
    appPrompts.queuedTexts = { QStringLiteral("Setting Up") };
    Main().PageCont()->RenameBtn()->click();
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("100002: Setting Up")))
        << editor->windowTitle().toStdString();
    // The second save would reveal an editor that wrote the new name once and then went back to
    // the one it was opened with.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        // A typed character gives each pass a change to save.
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("x"));
        Command(editor, "FileSave");
        ASSERT_FALSE(editor->IsDirty());
        const QByteArray bytes = PageBytes(100002);
        EXPECT_TRUE(bytes.contains("title=\"Setting Up\"")) << bytes.left(300).toStdString();
        EXPECT_FALSE(bytes.contains("title=\"Setup\""));
    }
    EXPECT_EQ(Sql(QStringLiteral("SELECT name FROM FolderRefs WHERE id = 100002")), QStringLiteral("Setting Up"));
}

// Every reading of the tree makes new nodes; the open editor takes its page's, so that its
// "Omit from Contents" box sets the flag on the node the tree saves.
TEST_F(TextWinLoadSaveTest, TheOmitBoxSetsTheTreesNodeAfterTheTreeWasReadAgain)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    auto* omit = editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"));
    // The box is set in the first pass and cleared in the second, each time after a new chapter
    // had the tree read again, so both directions are checked on a fresh node.
    for (const bool checked : { true, false }) {
        SCOPED_TRACE(checked);
        appPrompts.queuedTexts = { checked ? QStringLiteral("Appendix") : QStringLiteral("Glossary") };
        Main().PageCont()->NewChapterBtn()->click();
        // This compares pointers: the editor has to hold the very node the tree holds, since a
        // flag set on an older node with the same id would be missing from the saved tree.
        EXPECT_EQ(editor->SourceRef(), Main().GetRefFromID(100002));
        omit->click();
        ASSERT_EQ(omit->isChecked(), checked);
        EXPECT_EQ(Main().GetRefFromID(100002)->dontIndex, checked);
        Command(editor, "FileSave");
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_EQ(DontIndexRow(100002), checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// The page file keeps each paragraph's alignment beside the RTF; an opened page takes it for the
// paragraphs it names, leaving the alignment its RTF gives to the paragraphs after the last item.
TEST_F(TextWinLoadSaveTest, TheStoredParagraphAlignmentsAlignThePagesParagraphs)
{
    // Three paragraphs, of which the RTF aligns the third to the right with \qr.
    const QString body = QStringLiteral("one\\par two\\par \\qr three");
    // With four stored codes for three paragraphs, the fourth has nothing to align and the third
    // paragraph's 1 overrides its \qr. With the single code 2, the second paragraph keeps the
    // RTF's default, 0, and the third keeps the 3 that \qr gives.
    const struct {
        QList<qint32> stored;
        QList<int> shown;
    } cases[] = {
        { { 2, 3, 1, 2 }, { 2, 3, 1 } },
        { { 2 }, { 2, 0, 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size());
        PageFileContent content = FixtureBook::PageContent(100002, QStringLiteral("one\ntwo\nthree"),
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Lucida Grande;}}{\\colortbl\\red0\\green0\\blue0;}"
                           "\\uc0 \\f0\\cf0\\fs24 ")
                + body + u'}');
        content.textFont = QStringLiteral("Lucida Grande");
        content.paragraphAlignments = c.stored;
        ASSERT_TRUE(PageDocument::Write(PageFile(100002), PageDocument::Build(content).get()));
        TextWin* editor = OpenFromTree(100002);
        ASSERT_NE(editor, nullptr) << appPrompts.alerts.join(u'|').toStdString();
        QList<int> shown;
        // The alignments are read from the document's blocks, so this sees what the editor shows
        // and not the list in the file.
        for (QTextBlock block = editor->ef()->document()->begin(); block.isValid(); block = block.next())
            shown.append(StyledTextFormat::AlignmentCode(block.blockFormat()));
        EXPECT_EQ(shown, c.shown);
        // Aligning the paragraphs is part of loading and must not count as a change by the writer.
        EXPECT_FALSE(editor->IsDirty());
        // The next case rewrites this page's file, and a page whose editor is still open would not
        // be loaded from it.
        CloseEditor(editor, 100002);
    }
}

// A page opened while another program holds the book's database cannot read its link rows; its
// save then leaves them as they are, rather than taking the page for one without links.
TEST_F(TextWinLoadSaveTest, LinkRowsThatCouldNotBeReadAreKeptWhenThePageIsSaved)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("See Install here"));
    area.Select(4, 7);
    // A link consists of a run in the link colour, bold and underlined, and of a record in
    // PageLinks under the run's text. Both are made here, so that the save has a link to write to
    // the table.
    area.SetSelTextColor(LinkRuns::kLinkColor);
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    editor->Core().state.PageLinks->SetValue(QStringLiteral("Install"),
        LinkRef(QStringLiteral("100001"), QStringLiteral("Install"), 5, 7, QString(), false));
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100002);
    const QString row = QStringLiteral("SELECT LinkText, LinkID FROM LinksTable WHERE PageID = 100002");
    // The row has to be there before the locked opening, or keeping it would prove nothing.
    ASSERT_EQ(Sql(row), QStringLiteral("Install|100001"));

    QProcess holder;
    holder.start(
        QStringLiteral("sqlite3"), { QDir(dir.path()).filePath(QStringLiteral("Test Book/source/Test_Book.zodb")) });
    ASSERT_TRUE(holder.waitForStarted());
    // SQLite runs the statements in order, so once "held" is printed the exclusive lock has been
    // taken. Opening the page before that could still read the link rows.
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    ASSERT_TRUE(QTest::qWaitFor([&holder] { return holder.readAllStandardOutput().contains("held"); }, 10000));
    appPrompts.alerts.clear();
    editor = OpenFromTree(100002);
    // The lock is given up after the page has opened and before it is saved: the opening must fail
    // to read the rows, while the save must be able to write to the database. Closing the input
    // then lets the program end.
    holder.write("COMMIT;\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_NE(editor, nullptr) << appPrompts.alerts.join(u'|').toStdString();

    // The page needs a change, so that the command really saves it while the editor's link records
    // are incomplete.
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), QStringLiteral("x"));
    Command(editor, "FileSave");
    ASSERT_FALSE(editor->IsDirty());
    EXPECT_EQ(Sql(row), QStringLiteral("Install|100001"));
}

TEST_F(TextWinLoadSaveTest, RawHTMLSectionsAreKnownAsSoonAsThePageIsLoaded)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    editor->Core().context.area.SetSelText(QStringLiteral("a <ZOVHTML>x</ZOVHTML>"));
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    // Nothing has been edited in the reopened page, so what the editor knows of the section comes
    // from the loading.
    ASSERT_FALSE(again->IsDirty());
    EditorTextArea& area = again->Core().context.area;
    // The tag's letters are capitals, so the first small x is the section's content, at offset 11.
    area.Select(int(area.Text().indexOf(u'x')), 1);
    again->ef()->setFocus();
    Command(again, "StyleBold");
    // Inside a raw-HTML section, Bold writes b tags around the selection; had the section not been
    // known, the text would have stayed the same and only its look changed.
    EXPECT_EQ(area.Text(), QStringLiteral("a <ZOVHTML><b>x</b></ZOVHTML>"));
}

TEST_F(TextWinLoadSaveTest, TheSaveChecksTheRawHTMLSections)
{
    TestPrompts prompts;
    const auto editor = OpenWithPrompts(100006, prompts);
    EditorTextArea& area = editor->Core().context.area;
    const QByteArray before = PageBytes(100006);

    // An opening tag without its closing tag: told, the caret put before it, nothing written.
    area.SetSelText(QStringLiteral("ab <ZOVHTML>x"));
    editor->IsDirty(true);
    EXPECT_FALSE(editor->SaveFile());
    EXPECT_EQ(prompts.alerts, QStringList({ QString::fromLatin1(RawHTMLSections::kSaveAlert) }));
    // In "ab <ZOVHTML>x" the opening tag starts at offset 3, so the caret stands right before it
    // with nothing selected.
    EXPECT_EQ(area.SelStart(), 3);
    EXPECT_EQ(area.SelLength(), 0);
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(PageBytes(100006), before);

    // Closed: the section is saved with the plain look, the rest keeps its own, and the
    // selection stays.
    prompts.alerts.clear();
    area.Select(area.Length(), 0);
    area.SetSelText(QStringLiteral("</ZOVHTML> cd"));
    area.Select(0, area.Length());
    // Everything is made bold, the section included, so that the save has a look to take away
    // inside and one to leave alone outside.
    area.SetSelBold(true);
    // A selection away from the section shows whether the save puts the writer's selection back
    // after working on the section.
    area.Select(1, 2);
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_TRUE(prompts.alerts.isEmpty());
    // The selection is checked first, because LooksAt below selects characters of its own.
    EXPECT_EQ(area.SelStart(), 1);
    EXPECT_EQ(area.SelLength(), 2);
    const int inside = int(area.Text().indexOf(u'x'));
    EXPECT_FALSE(LooksAt(editor.get(), inside).bold);
    EXPECT_TRUE(LooksAt(editor.get(), int(area.Text().indexOf(u'c'))).bold);

    TestPrompts morePrompts;
    // A second editor loads the saved file, so these looks come from the disk and not from the
    // first editor's text.
    const auto again = OpenWithPrompts(100006, morePrompts);
    EXPECT_FALSE(LooksAt(again.get(), inside).bold);
    EXPECT_TRUE(LooksAt(again.get(), 0).bold);
}

TEST_F(TextWinLoadSaveTest, ASaveKeepsTheViewWhereTheWriterLeftIt)
{
    TestPrompts prompts;
    const auto editor = OpenWithPrompts(100006, prompts);
    editor->show();
    // The window has to be shown and laid out before the field has a scroll range; the check that
    // the maximum is above 0 makes sure that there is somewhere to scroll.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    EditorTextArea& area = editor->Core().context.area;
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("line %1\r").arg(line);
    area.SetSelText(text + QStringLiteral("<ZOVHTML>x</ZOVHTML>"));
    QScrollBar* bar = editor->ef()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The selection and the view are both put at the top, far from the section after the 200
    // lines, so that a save which scrolled there and stayed would be noticed.
    area.Select(0, 0);
    bar->setValue(0);
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_EQ(bar->value(), 0) << "the section at the end was visited, the view stays at the top";
    EXPECT_EQ(area.SelStart(), 0);
}

TEST_F(TextWinLoadSaveTest, TheStyleCheckAtLoadUsesThePagesBaseLooks)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    LibraryStore* library = editor->Core().quickStyles.Library();
    ASSERT_NE(library, nullptr);
    // The style names Courier and 30 but is told to use the page's base font and size, so its own
    // values must not appear in a page that uses it.
    auto base = std::make_shared<StyleDef>(QStringLiteral("Courier"), 30);
    base->StyleName = QStringLiteral("Base");
    base->UseBaseFont = true;
    base->UseBaseSize = true;
    library->SetQuickStyle(base->StyleName, base);

    // A chunk of the known style in a stale look, and one of a style the library lacks in two
    // fonts and sizes.
    EditorTextArea& area = editor->Core().context.area;
    const QString known = QStringLiteral("[[style=\"Base\"]]x[[/style]]");
    area.SetSelText(known + QStringLiteral(" [[style=\"Ghost\"]]ab[[/style]]"));
    // The chunk is saved with the style's unused Courier and 30, so the load has to correct it.
    area.Select(0, int(known.size()));
    area.SetSelFont(QStringLiteral("Courier"));
    area.SetSelSize(30);
    const int ghost = int(area.Text().indexOf(QStringLiteral("[[style=\"Ghost")));
    area.Select(ghost, area.Length() - ghost);
    area.SetSelFont(QStringLiteral("Courier"));
    area.SetSelSize(20);
    // The second letter gets another font and size, so the unknown style's chunk has no single
    // look that the load could take for the style.
    area.Select(int(area.Text().indexOf(u'b')), 1);
    area.SetSelFont(QStringLiteral("Times"));
    area.SetSelSize(14);
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    const StyledTextFormat::CharStyle looks = LooksAt(again, int(known.indexOf(u'x')));
    // The page's base look wins over the Courier 30 that was saved: Lucida Grande at 24
    // half-points, which is 12 points.
    EXPECT_EQ(looks.font, QStringLiteral("Lucida Grande"));
    EXPECT_EQ(looks.halfPoints, 24);
    // The load has added the unknown style to the library. Its chunk held two fonts and two sizes,
    // and the new style has the page's base font and 12 points, not Courier 20 or Times 14.
    const std::shared_ptr<StyleDef> made = library->GetQuickStyle(QStringLiteral("Ghost"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->FontName, QStringLiteral("Lucida Grande"));
    EXPECT_EQ(made->Size, 12);
}

TEST_F(TextWinLoadSaveTest, ThePreviewSavesFirstAsTheUserSays)
{
    const QString explanation
        = QStringLiteral("Changes need to be saved before proceeding. Would you like to save changes now?");
    // The answer matters only where a question is expected: a clean page needs no save, and with
    // autosave on a changed page is saved without asking, even though the answer stands at no.
    struct Case {
        const char* name;
        bool dirty;
        bool autosave;
        bool answer;
        QStringList questions;
        bool saved;
    };
    const Case cases[] = {
        { "clean", false, false, true, {}, false },
        { "answered yes", true, false, true, { QStringLiteral("Save now?") }, true },
        { "answered no", true, false, false, { QStringLiteral("Save now?") }, false },
        { "saved without asking", true, true, false, {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, c.autosave);
        TestPrompts prompts;
        prompts.confirmAnswer = c.answer;
        // The list belongs to the fixture, so it is emptied for each case.
        previews.clear();
        const auto editor = OpenWithPrompts(100001, prompts);
        const QByteArray before = PageBytes(100001);
        if (c.dirty)
            editor->Core().context.area.SetSelText(QStringLiteral("changed"));
        // A change of the tree that only saving the tree writes.
        const bool flag = DontIndexRow(100003) != QStringLiteral("1");
        // The flag is the opposite of what is stored, whatever the case before left there, so
        // there is a change in the tree to be written or left unwritten.
        Main().GetRefFromID(100003)->dontIndex = flag;

        editor->findChild<QPushButton*>(QStringLiteral("HTMLPreviewBtn"))->click();
        EXPECT_EQ(prompts.questions, c.questions);
        if (!c.questions.isEmpty()) {
            EXPECT_EQ(prompts.explanations, QStringList({ explanation }));
        }
        EXPECT_EQ(PageBytes(100001) != before, c.saved);
        // The preview goes on with a clean page or after a save; of the four cases, "answered no"
        // is the one where it stops.
        const bool goesOn = !c.dirty || c.saved;
        EXPECT_EQ(editor->IsDirty(), !goesOn);
        // If the row held 0, flag is true: going on writes 1 and stopping leaves 0. If it held 1,
        // flag is false: going on writes 0 and stopping leaves 1. In all four combinations the row
        // is 1 exactly when goesOn equals flag.
        EXPECT_EQ(DontIndexRow(100003), goesOn == flag ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(previews, goesOn ? QList<Preview>({ { 100001, false } }) : QList<Preview>());
        EXPECT_TRUE(prompts.alerts.isEmpty());
        EXPECT_EQ(prompts.beeps, 0);
        editor->IsDirty(false);
    }
}

TEST_F(TextWinLoadSaveTest, AFailedSaveBeforeAPreviewIsToldOnce)
{
    // The editor and the book share the application's prompts, as in the running application.
    Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, true);
    const auto editor = OpenWithPrompts(100001, appPrompts);
    editor->Core().context.area.SetSelText(QStringLiteral("changed"));
    QDir folder(QDir(dir.path()).filePath(QStringLiteral("Test Book")));
    // With the folder under another name the page's path no longer exists, so writing the file
    // fails with "No such file or directory".
    ASSERT_TRUE(folder.rename(QStringLiteral("source"), QStringLiteral("away")));
    appPrompts.alerts.clear();
    appPrompts.alertBeeps.clear();
    editor->findChild<QPushButton*>(QStringLiteral("HTMLPreviewBtn"))->click();
    // The menu command is a second way to the same preview. Each way makes its own attempt to
    // save, so the two attempts must give two messages and not four.
    EXPECT_TRUE(editor->MenuHandlers()->Run(MenuCommands::kWindowHTMLPreview, -1));
    // The folder gets its name back before the results are checked, so that the book is whole
    // again for what follows.
    ASSERT_TRUE(folder.rename(QStringLiteral("away"), QStringLiteral("source")));
    const QString failed = QStringLiteral("There was a problem saving this file.\n\nThe text of the page was not saved "
                                          "in \"")
        + folder.filePath(QStringLiteral("source/100001.xml")) + QStringLiteral("\": No such file or directory");
    EXPECT_EQ(appPrompts.alerts, QStringList({ failed, failed }));
    EXPECT_EQ(appPrompts.alertBeeps, QList<bool>({ true, true }));
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(previews.isEmpty());
}

// Runs mount with the arguments; false when it may not.
bool Mount(const QStringList& arguments)
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), arguments);
    return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

// A pages folder that cannot be written (here the source folder mounted again read-only over
// itself) is told once, by name and why, whatever number of links and anchors the page holds;
// nothing of the page is written.
TEST_F(TextWinLoadSaveTest, APagesFolderThatCannotBeWrittenIsToldOnce)
{
    QString text;
    // Each anchor's row starts where its tag will stand, which is the length of the text so far.
    // The first tag with its " and " takes 44 characters, so the rows start at 0 for "first" and
    // 44 for "second".
    for (const char* name : { "first", "second", "third" }) {
        const QString anchor = QString::fromLatin1(name);
        ASSERT_TRUE(Main().CurrentBook()->DB()->SQLExecute(
            QStringLiteral("INSERT INTO AnchorsTable(PageID, Name, Text, start, length) VALUES(100001, ?, ?, ?, ?)"),
            { anchor, anchor, qint32(text.size()), qint32(anchor.size()) }));
        text += QStringLiteral("[[anchor name=\"%1\"]]%1[[/anchor]] and ").arg(anchor);
    }
    // The plain text and the RTF are built from the same string, so the offsets in the rows fit
    // both.
    const auto doc = PageDocument::Build(FixtureBook::PageContent(
        100001, text, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}\\f0\\fs24 ") + text + u'}'));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(PageDocument::Write(PageFile(100001), doc.get()));
    const auto editor = OpenWithPrompts(100001, appPrompts);
    // A save with the folder still writable has to succeed and keep the three rows, so that the
    // failure below is due to the folder alone.
    ASSERT_TRUE(editor->SaveFile());
    ASSERT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM AnchorsTable WHERE PageID = 100001")), QStringLiteral("3"));
    editor->Core().context.area.SetSelText(QStringLiteral("changed"));
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Test Book/source"));
    const QByteArray before = PageBytes(100001);
    // Mounting needs rights that the user running the tests may lack; the test is then skipped,
    // not failed.
    if (!Mount({ QStringLiteral("--bind"), source, source }))
        GTEST_SKIP() << "folders cannot be mounted here";
    // The folder is first bound onto itself and then made read-only by a remount of that binding,
    // which leaves the rest of the file system writable.
    const bool readOnly = Mount({ QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), source });
    appPrompts.alerts.clear();
    // Without the read-only mount no save is attempted, since it would succeed and change the
    // page.
    const bool saved = readOnly && editor->SaveFile();
    // The folder is unmounted before any check that can end the test, so that a failure does not
    // leave the mount behind on the temporary folder.
    ASSERT_EQ(QProcess::execute(QStringLiteral("umount"), { source }), 0);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(saved);
    EXPECT_EQ(appPrompts.alerts,
        QStringList { QStringLiteral("There was a problem saving this file.\n\nThe folder of the book's pages \"")
            + source
            + QStringLiteral("\" cannot be written: Read-only file system. Neither the text of the page nor its "
                             "links and anchors were saved.") })
        << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(PageBytes(100001), before);
    // The three rows are still there: the refused save has not removed the old anchors ahead of
    // writing new ones.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM AnchorsTable WHERE PageID = 100001")), QStringLiteral("3"));
    editor->IsDirty(false);
}

TEST_F(TextWinLoadSaveTest, APreviewWhoseSaveFailsOrWithoutABookStops)
{
    Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, true);
    // The editor has prompts of its own here while the book speaks through the application's, so
    // the checks can tell which of the two gave the message.
    TestPrompts prompts;
    const auto editor = OpenWithPrompts(100001, prompts);
    editor->Core().context.area.SetSelText(QStringLiteral("changed"));
    QDir folder(QDir(dir.path()).filePath(QStringLiteral("Test Book")));
    ASSERT_TRUE(folder.rename(QStringLiteral("source"), QStringLiteral("away")));
    appPrompts.alerts.clear();
    editor->findChild<QPushButton*>(QStringLiteral("HTMLPreviewBtn"))->click();
    ASSERT_TRUE(folder.rename(QStringLiteral("away"), QStringLiteral("source")));
    // The book's save tells it; the preview adds nothing.
    EXPECT_EQ(appPrompts.alerts,
        QStringList(
            { QStringLiteral("There was a problem saving this file.\n\nThe text of the page was not saved in \"")
                + folder.filePath(QStringLiteral("source/100001.xml"))
                + QStringLiteral("\": No such file or directory") }));
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(previews.isEmpty());

    // Saved, but the book is gone from the project window: a beep and no preview.
    ASSERT_TRUE(editor->SaveFile());
    ASSERT_TRUE(Main().CloseSrcFolder(true));
    ASSERT_EQ(Main().BookRef(), nullptr);
    prompts.alerts.clear();
    editor->findChild<QPushButton*>(QStringLiteral("HTMLPreviewBtn"))->click();
    EXPECT_TRUE(prompts.alerts.isEmpty());
    // The reason is signalled by a beep and no message; the editor learns that the book is gone
    // from HasBookRoot.
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(TextWinLoadSaveTest, TheWindowMenusPreviewAsksItsOwnQuestion)
{
    // With autosave off, the changed page makes the command ask before it saves.
    Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, false);
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    editor->Core().context.area.SetSelText(QStringLiteral("changed"));
    WindowMenuBar::Of(editor)->Refresh();
    QAction* item = WindowMenuBar::Of(editor)->Action(QStringLiteral("WindowHTMLPreview"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    appPrompts.asked.clear();
    appPrompts.queuedConfirms = { false };
    item->trigger();
    // The question differs from the "Save now?" that the editor's own preview button asks, and the
    // answer no leaves the page unsaved.
    EXPECT_EQ(appPrompts.asked, QStringList({ QStringLiteral("Save changes?") }));
    EXPECT_TRUE(editor->IsDirty());

    appPrompts.queuedConfirms = { true };
    item->trigger();
    EXPECT_FALSE(editor->IsDirty());
}

// Save As RTF, chosen with its key in the editor, writes the page's placeholders as the
// library's texts, as Save As HTML does.
TEST_F(TextWinLoadSaveTest, SaveAsRTFByItsKeyWritesThePlaceholdersTexts)
{
    // The text in the library differs from the placeholder's name, so the file shows whether the
    // name or its text was written.
    app->WritableLibrary()->PlaceholderDict.SetValue(QStringLiteral("Product"),
        std::make_shared<GlossaryEntry>(QStringLiteral("Product"), QStringLiteral("Quillory Deluxe")));
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    // The key has to arrive as a menu shortcut, and Qt matches shortcuts against the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EditorTextArea& area = editor->Core().context.area;
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("Buy [[placeholder]]Product[[/placeholder]] today. "));
    ASSERT_TRUE(editor->SaveFile());
    const QString file = dir.filePath(QStringLiteral("page.rtf"));
    // This answers the request for a file name, so no dialog has to be worked.
    appPrompts.saveFileAnswer = file;
    editor->ef()->setFocus();
    QTest::keyClick(editor->ef(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // The file may appear some time after the key, so the test waits for it before reading.
    QTRY_VERIFY(QFileInfo::exists(file));
    const QString rtf = QString::fromUtf8(TestSupport::ReadFile(file));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Buy Quillory Deluxe today."))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("placeholder"))) << rtf.toStdString();
}

TEST_F(TextWinLoadSaveTest, LargerAndSmallerActOnlyWithTheTextFocused)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Some words"));
    editor->IsDirty(false);
    area.Select(0, 4);
    const int size = area.SelStyle().halfPoints;
    // The focus goes to a control outside the text, so the size commands must leave the selected
    // words alone although they are still selected.
    editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"))->setFocus();
    ASSERT_FALSE(editor->ef()->hasFocus());
    Command(editor, "SizeLarger");
    Command(editor, "SizeLarger");
    Command(editor, "SizeSmaller");
    EXPECT_EQ(area.SelStyle().halfPoints, size);
    EXPECT_FALSE(editor->IsDirty());

    editor->ef()->setFocus();
    Command(editor, "SizeLarger");
    Command(editor, "SizeLarger");
    Command(editor, "SizeSmaller");
    // Two steps up and one down come to one step, which is 2 half-points or one point: words at 24
    // half-points end at 26.
    EXPECT_EQ(area.SelStyle().halfPoints, size + 2);
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(TextWinLoadSaveTest, TheActionButtonOpensItsMenuOnPressWhereTheMouseIs)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    auto* button = editor->findChild<QToolButton*>(QStringLiteral("ToolBB"));
    ASSERT_NE(button, nullptr);
    std::optional<QPoint> openedAt;
    QStringList items;
    // The tracker takes the place of the menu's own pop-up, which would wait for the mouse. It
    // notes where the menu was to open and what it holds, and returns null as when nothing is
    // chosen.
    const HCMenu::Tracker previous = HCMenu::SetTracker([&](QMenu& menu, const QPoint& at, QAction*) -> QAction* {
        openedAt = at;
        for (const QAction* action : menu.actions())
            items.append(action->text().remove(u'&'));
        menu.resize(menu.sizeHint());
        SavePicture(&menu, QStringLiteral("TextWinActionMenu"));
        return nullptr;
    });
    // A point near the lower right corner tells a menu opened at the mouse from one opened at the
    // button's origin or its lower left corner.
    const QPoint where(button->width() - 4, button->height() - 3);
    QTest::mousePress(button, Qt::LeftButton, {}, where);
    // The former tracker is put back before the first check that can end the test, because the new
    // one refers to local variables of this test.
    HCMenu::SetTracker(previous);
    ASSERT_TRUE(openedAt.has_value());
    EXPECT_EQ(*openedAt, button->mapToGlobal(where));
    EXPECT_FALSE(items.contains(QStringLiteral("Cut")));
    EXPECT_FALSE(items.contains(QStringLiteral("Paste")));
    QTest::mouseRelease(button, Qt::LeftButton, {}, where);
}

// Find is the application's, but a page editor in front must offer it; Find Again waits for a
// first find.
TEST_F(TextWinLoadSaveTest, TheEditorOffersFindAndFindAgainOnlyAfterAFind)
{
    TestPrompts prompts;
    std::unique_ptr<TextWin> editor = OpenWithPrompts(100005, prompts);
    MenuState state(MenuDescription::AppMenu());
    // Both items start out the opposite of what is expected, so the result can only come from
    // EnableMenuItems.
    state.Enable(MenuCommands::kEditFind, false);
    state.Enable(MenuCommands::kEditFindAgain, true);
    editor->EnableMenuItems(state);
    EXPECT_TRUE(state.Item(MenuCommands::kEditFind)->enabled);
    EXPECT_FALSE(state.Item(MenuCommands::kEditFindAgain)->enabled);
}

TEST_F(TextWinLoadSaveTest, WhileABuildReadsTheBookTheEditorWritesNothing)
{
    TestPrompts prompts;
    tree.locked = true;
    std::unique_ptr<TextWin> editor = OpenWithPrompts(100005, prompts);
    const QByteArray before = PageBytes(100005);
    // The text goes straight into the field and marks the editor as changed: the lock holds back
    // the writing of the page, not the typing.
    editor->ef()->insertPlainText(QStringLiteral("More"));
    ASSERT_TRUE(editor->IsDirty());

    MenuState state(MenuDescription::AppMenu());
    const QStringList writers
        = { MenuCommands::kFileSave, MenuCommands::kFileSaveAll, MenuCommands::kWindowHTMLPreview };
    for (const QString& name : writers)
        state.Enable(name, true);
    // The three commands were switched on just before, so finding them off shows that the editor
    // itself disabled them for the locked book.
    editor->EnableMenuItems(state);
    for (const QString& name : writers)
        EXPECT_FALSE(state.Item(name)->enabled) << qPrintable(name);
    EXPECT_FALSE(editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"))->isEnabled());

    // Neither Save nor the save of a closing editor writes the page; the text stays.
    EXPECT_FALSE(editor->SaveFile());
    prompts.saveChoice = UserPrompts::SaveChoice::Save;
    // The closing editor is told to save, the save is refused, and so CloseMe answers false and
    // the editor keeps its changed text.
    EXPECT_FALSE(editor->CloseMe());
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(PageBytes(100005), before);

    // Once the build has ended the page is saved.
    tree.locked = false;
    // The same editor saves the text typed during the lock without being opened again, since it
    // asks for the lock at each save.
    EXPECT_TRUE(editor->SaveFile());
    EXPECT_TRUE(PageBytes(100005).contains("More"));
}

} // namespace
