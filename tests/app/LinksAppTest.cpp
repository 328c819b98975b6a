/*
 * Drives the application's editor windows with commands, key presses, menus and drops, and checks
 * what becomes of a page's links and anchors. A test opens a page from the tree, puts text in its
 * editing area, selects a word and acts on it. The result is then followed from the editor's
 * PageLinks to the LinksTable and AnchorsTable rows, the links report, the anchors palette and the
 * built site. Edits stay in the editor until a save writes the rows, so the order of edit, save
 * and check matters. Answers to dialogs and prompts have to be in place before the command that
 * asks for them.
 */
#include "TextWinFixture.h"

#include "model/BookSettings.h"
#include "platform/Database.h"
#include "ui/FontFamilies.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/HCMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/editor/LinkContainer.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/LinksWin.h"
#include "windows/links/MacHelpLinksWin.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Types the text into the next modal dialog's field and presses its OK.
void AnswerNextDialog(const QString& text)
{
    // A modal dialog holds up the command that opens it, so the answer is scheduled first and runs
    // from the event loop while the dialog is up. Called after the command, it would come too
    // late. The text is captured by value because the lambda outlives this function.
    QTimer::singleShot(0, qApp, [text] {
        // The timer may fire before the dialog is active, so this processes events until a modal
        // widget appears. A timeout leaves only the lambda.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* dialog = QApplication::activeModalWidget();
        // Hidden and read-only fields are skipped: a dialog may hold line edits that are not the
        // one to fill in. The first field that fits takes the text.
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (field->isVisible() && !field->isReadOnly()) {
                field->setText(text);
                break;
            }
        }
        dialog->findChild<OKCancelCC*>()->OKBtn()->click();
    });
}

// Adds to the fixture the three things these tests repeat: reaching the book's database, counting
// rows and selecting a word the way the editor expects.
class LinksAppTest : public TextWinFixture {
protected:
    // Looks the book up on each call instead of keeping a reference, so it follows the main
    // window's current book. A book has to be open.
    Database& DB() { return *Main().Context().CurrentBook->DB(); }
    // Counts by stepping through the record set. The values fill the query's question marks in
    // order. A null record set gives 0, the same as an empty one.
    int Rows(const QString& sql, const QVariantList& values)
    {
        auto rs = DB().SQLSelect(sql, values);
        int count = 0;
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            ++count;
        return count;
    }
    // Selects the first occurrence of the text, which must be in the page. In "See Setup here.
    // Steps follow." the word "Setup" starts at 4 and has 5 characters, so the call is Select(4,
    // 5). TrackSelection then passes the new selection on to the editor's tracking, which the link
    // strip and the commands work with.
    void Select(TextWin* editor, const QString& text)
    {
        EditorTextArea& area = editor->Core().context.area;
        area.Select(int(area.Text().indexOf(text)), int(text.size()));
        editor->Core().tracking.TrackSelection();
    }
};

// One long walk in which later steps use what earlier ones left: page 100001 gets a link and an
// anchor, the report and the palette show them, and the palette's row is then dropped on page
// 100002.
TEST_F(LinksAppTest, ALinkAndAnAnchorReachTheDatabaseAndTheirWindows)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    // With an empty selection at 0, SetSelText inserts at the start of the page and replaces
    // nothing.
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("See Setup here. Steps follow."));

    // Link To Page ID, through the application's own dialog.
    Select(editor, QStringLiteral("Setup"));
    AnswerNextDialog(QStringLiteral("100002"));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditMakeHyperLink, -1));
    const LinkRef* link = editor->Core().state.PageLinks->Find(QStringLiteral("Setup"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->LinkID, QStringLiteral("100002"));
    // Only the page number and separator are compared, so the test does not depend on the target's
    // title.
    EXPECT_TRUE(editor->linkCont()->FieldText().startsWith(QStringLiteral("100002: ")));

    // Create Anchor, then save: both rows are written.
    Select(editor, QStringLiteral("Steps"));
    // The queued text answers the prompt for the anchor's name, so it has to be there before
    // AddAnchor runs.
    appPrompts.queuedTexts = { QStringLiteral("steps") };
    editor->Core().anchors.AddAnchor();
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ? AND LinkText = ? AND LinkID = ?"),
                  { 100001, QStringLiteral("Setup"), QStringLiteral("100002") }),
        1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM AnchorsTable WHERE PageID = ? AND Name = ?"),
                  { 100001, QStringLiteral("steps") }),
        1);

    // The links report lists the page and its target.
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowLinksWindow, -1));
    // The QPointer turns null when the window is destroyed. The same command closes the window
    // when it is sent again below, and the wait allows for a deletion that comes later from the
    // event loop.
    QPointer<LinksWin> links = app->LinksWindow();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Rows().ListCount(), 1);
    EXPECT_EQ(links->Rows().Cell(0, 0), QStringLiteral("100001"));
    EXPECT_EQ(links->Rows().Cell(0, 1), QStringLiteral("100002"));
    SavePicture(links, QStringLiteral("LinksWin"));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowLinksWindow, -1));
    QTRY_VERIFY(links == nullptr);

    // The anchors palette lists the anchor under its page; its drag links text in another page.
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
    AnchorListWin* anchors = app->AnchorsWindow();
    ASSERT_NE(anchors, nullptr);
    const ListBoxModel& rows = anchors->Rows();
    // Row 0 is the page's heading and row 1 its anchor; the drag checks below address them by
    // these indexes.
    ASSERT_EQ(rows.ListCount(), 3);
    EXPECT_TRUE(rows.Cell(0, 0).startsWith(QStringLiteral("100001 \u2014 ")));
    EXPECT_EQ(rows.Cell(1, 0), QStringLiteral("steps"));
    EXPECT_FALSE(anchors->DragText(0).has_value()) << "a heading is not dragged";
    // The payload is text with tabs between its parts, ending in "anchorlist". The drop tests
    // further down write such payloads by hand, as in "top", a tab, the page, a tab, "anchorlist".
    const std::optional<QString> payload = anchors->DragText(1);
    ASSERT_TRUE(payload.has_value());
    EXPECT_TRUE(payload->endsWith(QStringLiteral("\tanchorlist")));
    SavePicture(anchors, QStringLiteral("AnchorListWin"));

    // A dragged row carries its text and a picture of it, one row high; a heading drags nothing.
    EXPECT_EQ(anchors->NewDrag(0), nullptr);
    // The drag is never executed here, so the test owns it and has to delete it.
    const std::unique_ptr<QDrag> drag(anchors->NewDrag(1));
    ASSERT_NE(drag, nullptr);
    const QImage picture = drag->pixmap().toImage();
    const QByteArray carried = drag->mimeData()->data(QStringLiteral("application/x-quillory-lnkd"));
    EXPECT_EQ(carried, payload->toUtf8());
    ASSERT_FALSE(picture.isNull()) << "the drag carries no picture";
    const QFontMetrics metrics(FontFamilies::SmallSystem());
    // The picture is as wide as the payload in the small system font plus 4 pixels, so the same
    // font must be used for measuring and drawing.
    EXPECT_EQ(picture.width(), metrics.horizontalAdvance(*payload) + 4);
    EXPECT_EQ(picture.height(), anchors->lb()->rowHeight(1));
    // A picture of the right size could still be fully transparent. The scan looks for one pixel
    // with some opacity, and both loops stop at the first.
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; ++y) {
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = qAlpha(picture.pixel(x, y)) > 0;
    }
    EXPECT_TRUE(drawn) << "the picture is empty";

    TextWin* other = OpenFromTree(100002);
    ASSERT_NE(other, nullptr);
    EditorTextArea& otherArea = other->Core().context.area;
    otherArea.Select(0, 0);
    otherArea.SetSelText(QStringLiteral("Back to the install steps."));
    // The selection starts with a space on purpose. The link must be found under "install steps",
    // without it, since PageLinks is keyed by the link's text.
    Select(other, QStringLiteral(" install steps"));
    // Emitting the signal takes the place of a mouse drop. False asks for a link on the selected
    // text; true, used in AnAnchorDropRefusesBadPayloads, asks for a "See also" line.
    Q_EMIT other->linkCont()->Dropped(*payload, false);
    const LinkRef* dropped = other->Core().state.PageLinks->Find(QStringLiteral("install steps"));
    ASSERT_NE(dropped, nullptr) << "the selection is narrowed to its text";
    EXPECT_EQ(dropped->LinkID, QStringLiteral("100001"));
    EXPECT_EQ(dropped->anchor, QStringLiteral("steps"));

    // A saved page's new anchor shows in the open palette.
    Select(other, QStringLiteral("Back"));
    appPrompts.queuedTexts = { QStringLiteral("back") };
    other->Core().anchors.AddAnchor();
    ASSERT_TRUE(app->RouteCommand(other, MenuCommands::kFileSave, -1));
    QStringList names;
    // The rows reference was taken before this save and still points at the open palette's model,
    // so finding the new name here shows that the save refreshed the palette without reopening it.
    for (int row = 0; row < rows.ListCount(); ++row)
        names.append(rows.Cell(row, 0));
    EXPECT_TRUE(names.contains(QStringLiteral("back"))) << names.join(u'|').toStdString();

    // Clear All Links takes it off again; its row goes with the save.
    ASSERT_TRUE(app->RouteCommand(other, MenuCommands::kEditClearlinks, -1));
    // The command empties the editor's links at once, while the stored row is still counted. Only
    // the save that follows brings the table from 1 to 0.
    EXPECT_EQ(other->Core().state.PageLinks->Count(), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ?"), { 100002 }), 1);
    ASSERT_TRUE(app->RouteCommand(other, MenuCommands::kFileSave, -1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ?"), { 100002 }), 0);

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
    QTRY_VERIFY(app->AnchorsWindow() == nullptr);
}

// Saving a page several times must leave one row for its link and one for its anchor, neither
// piling up copies nor losing them.
TEST_F(LinksAppTest, APagesRowsMatchItsLinksAndAnchorsAfterEverySave)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    QWidget* field = editor->ef();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("See Setup. Keep titles."));
    Select(editor, QStringLiteral("Setup"));
    AnswerNextDialog(QStringLiteral("100002"));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditMakeHyperLink, -1));
    Select(editor, QStringLiteral("titles"));
    appPrompts.queuedTexts = { QStringLiteral("keeptitles") };
    editor->Core().anchors.AddAnchor();
    // A table name cannot be bound to a question mark, so it is put into the text of the query,
    // while the page number is bound.
    const auto rows = [this](const char* table) {
        return Rows(QStringLiteral("SELECT * FROM %1 WHERE PageID = ?").arg(QLatin1String(table)), { 100001 });
    };
    // The typing after each save makes the page dirty, so that the next save has a change to
    // write. The third round leaves it dirty as well, which the save after the loop relies on.
    for (int save = 1; save <= 3; ++save) {
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        EXPECT_EQ(rows("AnchorsTable"), 1) << "save " << save;
        EXPECT_EQ(rows("LinksTable"), 1) << "save " << save;
        editor->ef()->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral(" More."));
        ASSERT_TRUE(editor->IsDirty());
    }
    // Duplicates that earlier saves stored go at the next save.
    for (const char* sql : { "INSERT INTO AnchorsTable (PageID, Name) VALUES (100001, 'keeptitles')",
             "INSERT INTO LinksTable (PageID, LinkText, LinkID) VALUES (100001, 'Setup', '100002')" })
        ASSERT_TRUE(DB().SQLExecute(QString::fromLatin1(sql)));
    // The two inserts went past the editor and brought both tables to 2 rows for this page. The
    // save has to bring them back to the one link and one anchor the editor holds.
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(rows("AnchorsTable"), 1);
    EXPECT_EQ(rows("LinksTable"), 1);
}

TEST_F(LinksAppTest, ClearedLinksKeepTheirRowsUntilThePageIsSaved)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("See Setup and Options."));
    // Both links go to the same page. They are told apart by their text, so they make two rows.
    for (const char* text : { "Setup", "Options" }) {
        Select(editor, QString::fromLatin1(text));
        AnswerNextDialog(QStringLiteral("100002"));
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditMakeHyperLink, -1));
    }
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    const auto rows = [this] { return Rows(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ?"), { 100001 }); };
    ASSERT_EQ(rows(), 2);

    // Clear one link, clear them all: closing with Don't Save keeps the page and its rows.
    Select(editor, QStringLiteral("Setup"));
    // The strip's button clears the link of the selected text, here "Setup", and leaves "Options"
    // for the Clear All Links command below.
    QTest::mouseClick(editor->linkCont()->ClearBtn(), Qt::LeftButton);
    EXPECT_FALSE(editor->Core().state.PageLinks->HasKey(QStringLiteral("Setup")));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditClearlinks, -1));
    EXPECT_EQ(rows(), 2);
    // Closing a changed page asks whether to save, so the answer is queued first. The editor
    // pointer is not used again until OpenFromTree has given a new one.
    appPrompts.queuedSaveChoices = { UserPrompts::SaveChoice::DontSave };
    CloseEditor(editor, 100001);
    EXPECT_EQ(rows(), 2);

    // Opened again, both links are whole, and nothing is reported missing.
    appPrompts.alerts.clear();
    // The alerts were emptied just before, so whatever is listed afterwards comes from opening the
    // page.
    editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(editor->Core().state.PageLinks->Count(), 2);

    // Cleared and saved, the rows go.
    Select(editor, QStringLiteral("Setup"));
    QTest::mouseClick(editor->linkCont()->ClearBtn(), Qt::LeftButton);
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    // Clearing one link and saving takes away that link's row alone, from 2 to 1. The second save,
    // after clearing the rest, reaches 0.
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditClearlinks, -1));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(rows(), 0);
}

// Undo brings a page's links back with their text: their records too, so that a save keeps
// their rows and their look, and the build their links.
TEST_F(LinksAppTest, UndoingADeletionBringsTheLinksBackWithTheirRows)
{
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Test Book/source"));
    // Counts with the sqlite3 program instead of the application's own connection. A separate
    // process sees only what has been committed to the file, so this proves more than Rows would.
    // The program has to be on the path.
    const auto rows = [&source] {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            { QDir(source).filePath(QStringLiteral("Test_Book.zodb")),
                QStringLiteral("SELECT COUNT(*) FROM LinksTable WHERE PageID = 100001") });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed().toInt();
    };
    const auto pageFile = [&source] {
        QFile file(QDir(source).filePath(QStringLiteral("100001.xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // This is how an RTF colour table writes pure red, the colour the editor gives a link whose
    // target is lost. Finding it in the saved page would mean that a restored link was taken for a
    // broken one.
    const QByteArray missingColour = "\\red255\\green0\\blue0";
    const QString text = QStringLiteral("See Setup, Open, About and Commands.");

    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), text);
    // The table serves twice: the links are made from it here, and the built page is checked
    // against it at the end.
    const std::pair<const char*, const char*> links[]
        = { { "Setup", "100002" }, { "Open", "100005" }, { "About", "100006" }, { "Commands", "100004" } };
    for (const auto& [linkText, target] : links) {
        Select(editor, QString::fromLatin1(linkText));
        AnswerNextDialog(QString::fromLatin1(target));
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditMakeHyperLink, -1));
    }
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    ASSERT_EQ(rows(), 4);
    CloseEditor(editor, 100001);

    // Opened again from its file and rows: Ctrl+A, Backspace, Ctrl+Z, Ctrl+S.
    editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    // Keyboard shortcuts such as Ctrl+S reach their actions only in the active window, so the
    // editor is activated before keys are sent.
    ASSERT_TRUE(Activate(editor));
    editor->ef()->setFocus();
    QTest::keyClick(editor->ef(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor->ef(), Qt::Key_Backspace);
    ASSERT_EQ(editor->Core().context.area.Text(), QString());
    QTest::keyClick(editor->ef(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(editor->Core().context.area.Text(), text);
    // Equal text is not enough: the deletion also removed the link records, and Undo has to bring
    // back the four of them, with none listed as bad.
    EXPECT_EQ(editor->Core().state.PageLinks->Count(), 4);
    EXPECT_TRUE(editor->Core().state.badLinks.isEmpty()) << editor->Core().state.badLinks.join(u'|').toStdString();
    QTest::keyClick(editor->ef(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_EQ(rows(), 4);
    EXPECT_FALSE(pageFile().contains(missingColour)) << "a link saved in the colour of a lost one";

    // Redo takes them away again, and Undo brings them back once more.
    QTest::keyClick(editor->ef(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(editor->Core().context.area.Text(), QString());
    QTest::keyClick(editor->ef(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(editor->Core().context.area.Text(), text);
    EXPECT_EQ(editor->Core().state.PageLinks->Count(), 4);
    // If closing asks about saving, nothing more is written, so the build reads the page as Ctrl+S
    // stored it.
    appPrompts.saveChoice = UserPrompts::SaveChoice::DontSave;
    CloseEditor(editor, 100001);

    // The build links the four texts.
    const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
    QProcess build;
    // The build is a program of its own, expected beside the test's executable. It reads the book
    // from disk, so it sees the saved files and rows and not the editor's state.
    build.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build")),
        { QStringLiteral("--target"), QStringLiteral("web"), QStringLiteral("--dest"), site, QStringLiteral("--yes"),
            book });
    ASSERT_TRUE(build.waitForFinished(60000));
    // Only exit code 1 counts as failure here; other codes are let through, and the page's
    // contents decide.
    EXPECT_NE(build.exitCode(), 1) << build.readAllStandardError().constData();
    QFile built(QDir(site).filePath(QStringLiteral("html/100001.html")));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << qPrintable(built.fileName());
    const QString html = QString::fromUtf8(built.readAll());
    // For the first pair the page must contain 100002.html">Setup</a>. What stands before the file
    // name in the address is left open.
    for (const auto& [linkText, target] : links)
        EXPECT_TRUE(
            html.contains(QStringLiteral("%1.html\">%2</a>").arg(QLatin1String(target), QLatin1String(linkText))))
            << linkText << "\n"
            << html.toStdString();
}

// Anchor Links > an anchor: the link strip shows the link with its anchor at once and as the
// caret moves along the link, and the save stores it.
TEST_F(LinksAppTest, TheAnchorChosenForALinkShowsInTheLinkStrip)
{
    // The anchor is made and saved in page 100002 first, so that it exists when page 100001 links
    // there and its menu lists the target's anchors.
    TextWin* target = OpenFromTree(100002);
    ASSERT_NE(target, nullptr);
    target->Core().context.area.SetSelText(QStringLiteral("Steps follow."));
    Select(target, QStringLiteral("Steps"));
    appPrompts.queuedTexts = { QStringLiteral("steps") };
    target->Core().anchors.AddAnchor();
    ASSERT_TRUE(app->RouteCommand(target, MenuCommands::kFileSave, -1));
    CloseEditor(target, 100002);

    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("See Setup here."));
    Select(editor, QStringLiteral("Setup"));
    AnswerNextDialog(QStringLiteral("100002"));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditMakeHyperLink, -1));
    QTextEdit* ef = editor->ef();
    QTextCursor cursor(ef->document());
    // "Setup" covers positions 4 to 9 of "See Setup here.", so 6 puts the caret inside the link
    // with nothing selected.
    cursor.setPosition(6);
    ef->setTextCursor(cursor);
    const LinkContainer& strip = *editor->linkCont();
    // Before an anchor is chosen the strip names the page without a "#". This makes the later
    // "#steps" a result of the menu choice.
    ASSERT_TRUE(strip.FieldText().startsWith(QStringLiteral("100002: "))) << strip.FieldText().toStdString();
    ASSERT_FALSE(strip.FieldText().contains(u'#'));

    bool offered = false;
    // The tracker takes the place of showing the menu: it receives the filled menu and returns the
    // action to be treated as chosen, or null for none. The previous tracker is kept because the
    // setting outlasts this test.
    const HCMenu::Tracker previous = HCMenu::SetTracker([&offered](QMenu& menu, const QPoint&, QAction*) -> QAction* {
        for (QAction* item : menu.actions()) {
            // Menu texts can hold an ampersand that marks the shortcut letter, so it is removed
            // before comparing. Items without a submenu are passed over.
            if (item->menu() == nullptr || item->text().remove(u'&') != QStringLiteral("Anchor Links"))
                continue;
            for (QAction* entry : item->menu()->actions()) {
                if (entry->text() == QStringLiteral("steps")) {
                    offered = true;
                    return entry;
                }
            }
        }
        return nullptr;
    });
    // The event goes to the viewport, whose coordinates cursorRect uses, at the caret inside the
    // link. sendEvent returns after the event has been handled, so the tracker has had its turn by
    // then.
    const QPoint at = ef->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, ef->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(ef->viewport(), &event);
    // Restored before the first check that can leave the test, because the lambda refers to the
    // local variable offered.
    HCMenu::SetTracker(previous);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(editor->IsDirty());

    // Position 6 is where the caret already stood, so it checks the strip after the choice itself;
    // 7 and 5 move it right and left within "Setup".
    for (const int caret : { 6, 7, 5 }) {
        cursor.setPosition(caret);
        ef->setTextCursor(cursor);
        EXPECT_TRUE(strip.FieldText().endsWith(QStringLiteral("#steps")))
            << "caret " << caret << ": " << strip.FieldText().toStdString();
    }
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM LinksTable WHERE PageID = ? AND LinkText = ? AND Anchor = ?"),
                  { 100001, QStringLiteral("Setup"), QStringLiteral("steps") }),
        1);
}

TEST_F(LinksAppTest, AnAnchorDropRefusesBadPayloads)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("Some words"));
    // The first three have the palette's tabbed form: an anchor name with a space, a page of
    // another book with letters in its number, and a page number this book lacks. The last has the
    // plain "page: title" form with letters in the number.
    const QString payloads[] = {
        QStringLiteral("bad name\t100002 \u2014 Setup:\tanchorlist"),
        QStringLiteral("top\t<Other Book>12x \tanchorlist"),
        QStringLiteral("top\t999999 \u2014 Gone:\tanchorlist"),
        QStringLiteral("12abc: Name"),
    };
    for (const QString& payload : payloads) {
        // Adds the payload to the message of a failure in this round, since the rounds share the
        // same lines.
        SCOPED_TRACE(payload.toStdString());
        Select(editor, QStringLiteral("words"));
        Q_EMIT editor->linkCont()->Dropped(payload, false);
        EXPECT_EQ(editor->Core().state.PageLinks->Count(), 0);
    }
    // Nothing selected: the alert, and no link.
    area.Select(0, 0);
    Q_EMIT editor->linkCont()->Dropped(QStringLiteral("100002: Setup"), false);
    EXPECT_EQ(appPrompts.alerts.last(), QStringLiteral("You must make a text selection to apply the link to."));
    // See also: the line goes in at the caret and its page name is linked.
    Q_EMIT editor->linkCont()->Dropped(QStringLiteral("100002: Setup"), true);
    // The selection is still empty, which raised the alert a moment ago, yet this form needs none:
    // it inserts a line at the caret, here position 0. The area's text marks the end of a line
    // with a carriage return.
    EXPECT_TRUE(area.Text().startsWith(QStringLiteral(" Setup\r")));
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("Setup")), nullptr);
}

// An anchor dropped on text that another link of the page already uses asks about replacing it
// before the anchor's page is looked up; a page that is gone then makes no link, the field is
// emptied and the old link stays as it was.
TEST_F(LinksAppTest, AnAnchorDropAsksAboutTheSameTextBeforeItLooksForThePage)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("Some words"));
    Select(editor, QStringLiteral("words"));
    // Makes the link that the second drop collides with: "words" now leads to page 100002 without
    // an anchor.
    Q_EMIT editor->linkCont()->Dropped(QStringLiteral("100002: Setup"), false);
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("words")), nullptr);
    ASSERT_FALSE(editor->linkCont()->FieldText().isEmpty());

    appPrompts.questions.clear();
    // The question is answered with yes, so the old link survives because the page is missing and
    // not because the user declined.
    appPrompts.queuedConfirms = { true };
    Select(editor, QStringLiteral("words"));
    Q_EMIT editor->linkCont()->Dropped(QStringLiteral("top\t999999 \u2014 Gone:\tanchorlist"), false);
    EXPECT_EQ(appPrompts.questions, QStringList { QStringLiteral("Replace link?") });
    EXPECT_TRUE(editor->linkCont()->FieldText().isEmpty());
    // Agreeing to the replacement must not remove the old record before the new target is known to
    // exist; both its page and its empty anchor are compared.
    const LinkRef* kept = editor->Core().state.PageLinks->Find(QStringLiteral("words"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->LinkID, QStringLiteral("100002"));
    EXPECT_TRUE(kept->anchor.isEmpty());
}

// The Window menu's two items open and close their windows, read "Hide ..." while the window is
// open (also when it was closed by its own close box), and the registry of open windows is what
// tells: a second choice closes the window instead of making another.
TEST_F(LinksAppTest, TheWindowMenuTogglesTheLinksReportAndTheAnchorsPalette)
{
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    ASSERT_NE(bar, nullptr);
    // The names shown and hidden refer to the window's state, not to the verb: shown is the item's
    // text while the window is open, "Hide Links Window", and hidden its text while it is closed.
    // The function open asks the application for the window anew at each call and gives null when
    // there is none.
    struct Case {
        QString item;
        QString shown;
        QString hidden;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        { MenuCommands::kWindowShowLinksWindow, QStringLiteral("Hide Links Window"),
            QStringLiteral("Show Links Window"), [this] { return app->LinksWindow(); } },
        { MenuCommands::kWindowShowAnchorsWindow, QStringLiteral("Hide Anchors Window"),
            QStringLiteral("Show Anchors Window"), [this] { return app->AnchorsWindow(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        QAction* item = bar->Action(c.item);
        ASSERT_NE(item, nullptr);
        // The item's text is brought up to date by Refresh, so the test calls it before each
        // reading.
        bar->Refresh();
        EXPECT_EQ(item->text(), c.hidden);
        EXPECT_TRUE(item->isEnabled());

        item->trigger();
        QPointer<QWidget> window = c.open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        bar->Refresh();
        EXPECT_EQ(item->text(), c.shown);

        // Chosen again: closed, not a second one.
        item->trigger();
        // The application must forget the window at once, while the widget itself may be destroyed
        // a little later. That is why this is a plain check and the next one waits.
        EXPECT_EQ(c.open(), nullptr);
        QTRY_VERIFY(window == nullptr);
        bar->Refresh();
        EXPECT_EQ(item->text(), c.hidden);

        // Its own close box counts the same.
        item->trigger();
        window = c.open();
        ASSERT_NE(window, nullptr);
        // This path does not go through the menu item, so the text can be right afterwards only if
        // it follows the windows that are open.
        window->close();
        EXPECT_EQ(c.open(), nullptr);
        bar->Refresh();
        EXPECT_EQ(item->text(), c.hidden);
        QTRY_VERIFY(window == nullptr);
    }

    // Both go with the book.
    bar->Action(MenuCommands::kWindowShowLinksWindow)->trigger();
    bar->Action(MenuCommands::kWindowShowAnchorsWindow)->trigger();
    ASSERT_NE(app->LinksWindow(), nullptr);
    ASSERT_NE(app->AnchorsWindow(), nullptr);
    // Both windows are open at this point, and the application has to let go of both before the
    // call returns.
    app->BookClosed();
    EXPECT_EQ(app->LinksWindow(), nullptr);
    EXPECT_EQ(app->AnchorsWindow(), nullptr);
}

// "Embed QuickTime movie..." goes through the help viewer links dialog's movie form: the file
// chosen there is copied into "extras" on OK, and the page gets the movie's tag.
TEST_F(LinksAppTest, AMovieIsEmbeddedThroughTheMovieForm)
{
    // The folder lies outside the book, so a file that turns up in "extras" must have been copied
    // there.
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    // The space in the name is what brings up the renaming: "Product Tour.mov" has to become
    // "Product_Tour.mov".
    const QString movie = desktop.filePath(QStringLiteral("Product Tour.mov"));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("moov");
    }
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    editor->Core().context.area.Select(0, 0);
    // Scheduled before the call below, which does not return until the dialog is closed. The wait
    // is for this kind of dialog in particular, because its own members are used next.
    QTimer::singleShot(0, qApp, [movie] {
        QTRY_VERIFY(qobject_cast<MacHelpLinksWin*>(QApplication::activeModalWidget()) != nullptr);
        auto* dialog = qobject_cast<MacHelpLinksWin*>(QApplication::activeModalWidget());
        EXPECT_TRUE(dialog->ChooseBtn()->isVisible());
        // OK stays disabled until a movie has been chosen.
        EXPECT_FALSE(dialog->btns()->OKBtn()->isEnabled());
        // Replaces the file chooser with a function that returns the prepared path, so no second
        // dialog opens.
        dialog->ChooseMovie = [movie] { return movie; };
        dialog->ChooseBtn()->click();
        // The form still shows the file's own name; the changed one appears in the tag and in
        // "extras" after OK.
        EXPECT_EQ(dialog->MainParamEF()->text(), QStringLiteral("Product Tour.mov"));
        dialog->btns()->OKBtn()->click();
    });
    editor->Images().EmbedQuickTimeMovieTag();
    EXPECT_TRUE(editor->Core().context.area.Text().contains(QStringLiteral("src=Product_Tour.mov")));
    const QString extras = QFileInfo(Main().Context().CurrentBook->SrcFolder()).filePath() + QStringLiteral("/extras");
    EXPECT_TRUE(QFileInfo::exists(extras + QStringLiteral("/Product_Tour.mov")));
    EXPECT_TRUE(QFileInfo::exists(movie)) << "the chosen file stays where it was";
    // The question is asked exactly once. No answer is queued for it in this test, so the prompts'
    // default has to be one that goes ahead.
    EXPECT_EQ(appPrompts.questions,
        QStringList {
            QStringLiteral("The file name must be changed to Product_Tour.mov. Would you like to proceed?") });
}

} // namespace
