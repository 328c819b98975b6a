// The editor's markup commands beside links, quick styles and anchors, in the running
// application: a picture put in right after a link, a translation tag around a sentence holding
// a link and several looks, a quick style applied from the palette over an anchor, and an anchor
// made on styled text. Each page is saved and built; its rows and its built page keep what the
// writer made.

#include "TextWinFixture.h"

#include "../ui/DialogTestSupport.h"
#include "TestSupport.h"
#include "export/BookBuild.h"
#include "model/BookSettings.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "windows/editor/LinkContainer.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The page that the fixture opens for each test. Its id also filters the row counts and names the
// built file, 100003.html.
const qint32 kMarkupPage = 100003;
// The link target in the "id: title" form that is handed to the link strip's signal.
const QString kSetupLink = QStringLiteral("100002: Setup");

// Picks the item of that text in the next popup menu, with the keyboard.
void ChooseInPopup(const QString& text)
{
    // Call this before the action that opens the menu, because a popup runs its own event loop and
    // the caller cannot act until it closes. The timer fires inside that loop. It lives on the
    // heap because it must outlast this function.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup is open yet, so the timer stays alive and looks again in 5 ms.
        if (menu == nullptr)
            return;
        // Stopped before the item is chosen: the command may open an event loop of its own, and a
        // running timer would fire again there. The timer is deleted later because this code is
        // still running from its signal.
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled()) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no enabled menu item " << text.toStdString();
        // Closing the menu lets the blocked caller return, so a missing or disabled item gives a
        // failed test and not a hang.
        menu->close();
    });
    poll->start();
}

// Works on one open page through the same commands, signals and buttons that the user interface
// has. Edits reach the tables on Save, so a test saves before it counts rows or reads the built
// page. After a change to the caret or selection the helpers call TrackSelection themselves, so
// that the next command sees the new selection.
class EditorMarkupAppTest : public TextWinFixture {
protected:
    void SetUp() override
    {
        TextWinFixture::SetUp();
        editor = OpenFromTree(kMarkupPage);
        // A fatal failure here keeps the test body from running, so the tests use the editor
        // without a null check.
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
    }

    EditorTextArea& Area() { return editor->Core().context.area; }
    int Rows(const QString& table)
    {
        Database& db = *Main().Context().CurrentBook->DB();
        // A table name cannot be a bound parameter in SQL, so it is joined into the statement; the
        // page id is bound.
        auto rs = db.SQLSelect(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PageID = ?"), { kMarkupPage });
        int count = 0;
        // A null record set counts as no rows.
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            ++count;
        return count;
    }
    // Types at the end of the page, where the caret stays.
    void TypeAtEnd(const QString& words)
    {
        editor->ef()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->ef(), words);
        editor->Core().tracking.TrackSelection();
    }
    // Selects the first occurrence of the text as the writer would.
    void Select(const QString& text, int length = -1)
    {
        // The search runs over the raw text, tags included, so a word that also stands in a tag's
        // attribute is found there first. A longer search text with an explicit length gets past
        // that.
        const int at = int(Area().Text().indexOf(text));
        // A fatal assertion ends only this helper, not the test that called it.
        ASSERT_GE(at, 0) << text.toStdString();
        Area().Select(at, length < 0 ? int(text.size()) : length);
        editor->Core().tracking.TrackSelection();
    }
    // Links the words to the page Setup, as a drop on the link strip does.
    void LinkWords(const QString& words)
    {
        Select(words);
        // Emitting the strip's signal takes the place of a real drag. The check after it looks at
        // the links held in the editor; LinksTable is read only after a save.
        Q_EMIT editor->linkCont()->Dropped(kSetupLink, false);
        ASSERT_NE(editor->Core().state.PageLinks->Find(words), nullptr);
    }
    void Save()
    {
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        // A page that is still dirty was not saved, and row counts taken after it would mean
        // nothing.
        ASSERT_FALSE(editor->IsDirty());
    }
    // The page built for the web, read back from disk.
    QString BuiltPage()
    {
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("Web"));
        // This helper returns a value, and gtest's ASSERT macros work only in void functions,
        // hence EXPECT.
        EXPECT_TRUE(QDir().mkpath(folder));
        BookSettings& settings = *Main().Context().CurrentBook;
        // This changes the open book's own settings, and the web target stays set after the build.
        settings.Target(kWebTarget);
        TestProgress progress;
        BuildBookParams params;
        params.book = &settings;
        params.model = &Main().Context();
        params.prompts = &appPrompts;
        params.progress = &progress;
        params.library = app->Library().get();
        params.destination = folder;
        params.quiet = true;
        const ExportToHTMLResult result = BookBuild::BuildBook(params);
        EXPECT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
        // The search goes through subfolders, so the tests do not depend on where in the output
        // the build puts the page. With no such file the result is an empty string, and the
        // callers' contains checks fail.
        QDirIterator files(
            folder, { QStringLiteral("%1.html").arg(kMarkupPage) }, QDir::Files, QDirIterator::Subdirectories);
        // Runs of white space become single spaces, so line breaks in the built HTML do not affect
        // the matches.
        return files.hasNext() ? QString::fromUtf8(TestSupport::ReadFile(files.next())).simplified() : QString();
    }
    // A quick style in the library, chosen in the palette and applied as the Apply button does.
    void ApplyFromPalette(const QString& style)
    {
        // The command shows the palette, or hides it when it is open.
        if (app->ToolsPalette == nullptr || !app->ToolsPalette->isVisible()) {
            ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
        }
        ASSERT_NE(app->ToolsPalette, nullptr);
        LibraryPaletteWin& palette = *app->ToolsPalette;
        // The kind is chosen first because the row is then looked up among the keys the palette
        // holds. That index serves as the row in the list view, so keys and list must be in the
        // same order.
        QTest::mouseClick(palette.KindButton(0), Qt::LeftButton);
        const int row = int(palette.Core().Keys().indexOf(style));
        ASSERT_GE(row, 0) << style.toStdString();
        palette.lb()->setCurrentIndex(palette.lb()->model()->index(row, 0));
        // The button may become enabled only after events are processed, and click() on a disabled
        // button does nothing.
        ASSERT_TRUE(QTest::qWaitFor([&palette] { return palette.ApplyBtn()->isEnabled(); }));
        palette.ApplyBtn()->click();
    }
    std::shared_ptr<StyleDef> AddWarmStyle()
    {
        auto warm = std::make_shared<StyleDef>(QStringLiteral("Serif"), 14);
        warm->StyleName = QStringLiteral("Warm");
        warm->Bold = true;
        warm->FontColor = Color(0x993300);
        app->WritableLibrary()->SetQuickStyle(warm->StyleName, warm);
        // The same object that was given to the library, so a test can compare the text's look
        // with it.
        return warm;
    }

    TextWin* editor = nullptr;
};

} // namespace

TEST_F(EditorMarkupAppTest, APictureRightAfterALinkLeavesTheLinkWhole)
{
    TypeAtEnd(QStringLiteral("See Setup"));
    ASSERT_NO_FATAL_FAILURE(LinkWords(QStringLiteral("Setup")));
    Save();
    // The starting count: one link, one row. The picture must leave it at one.
    ASSERT_EQ(Rows(QStringLiteral("LinksTable")), 1);

    // The caret just after the link run, where typing would take the link's look.
    editor->ef()->moveCursor(QTextCursor::End);
    editor->Core().tracking.TrackSelection();
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("tower.png"));
    QImage pixels(30, 20, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ASSERT_TRUE(pixels.save(picture, "PNG"));
    // Set up before the command runs, because the command is what opens the dialog that this fills
    // in and accepts.
    DialogTestSupport::WhenShown<ImagewinSettings>([&picture](ImagewinSettings* dialog) {
        dialog->HandleImageFileSelection(picture);
        dialog->ef(1)->setText(QStringLiteral("Tower"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditInsertimage, -1));
    const int tag = int(Area().Text().indexOf(QStringLiteral("[[IMAGELINK]]")));
    // The tag must start at offset 9, the length of "See Setup". This holds only when the page
    // began empty and the tag went in behind the link's last letter, not inside it.
    ASSERT_EQ(tag, int(QStringLiteral("See Setup").size())) << Area().Text().toStdString();
    Area().Select(tag, 1);
    // Black and not underlined means that the tag did not take on the look of the link before it.
    // A tag that did would lengthen the link's run.
    EXPECT_EQ(Area().SelStyle().color, Color(0));
    EXPECT_FALSE(Area().SelStyle().underline);
    EXPECT_TRUE(Area().SelStyle().bold);

    TypeAtEnd(QStringLiteral(" More."));
    // Cleared so that the check below sees only what this save reports.
    appPrompts.alerts.clear();
    Save();
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1);
    const QString built = BuiltPage();
    EXPECT_TRUE(built.contains(QStringLiteral(">Setup</a>"))) << built.toStdString();
    EXPECT_TRUE(built.contains(QStringLiteral("title=\"Tower\""))) << built.toStdString();
}

TEST_F(EditorMarkupAppTest, ATranslationTagKeepsTheLinksAndLooksOfItsText)
{
    TypeAtEnd(QStringLiteral("Bold line"));
    // The Return key shows up as \r in the area's text, which is how the expected text below
    // spells it.
    QTest::keyClick(editor->ef(), Qt::Key_Return);
    TypeAtEnd(QStringLiteral("See Setup now, really."));
    Select(QStringLiteral("Bold line"));
    Area().SetSelBold(true);
    Select(QStringLiteral("really"));
    Area().SetSelItalic(true);
    ASSERT_NO_FATAL_FAILURE(LinkWords(QStringLiteral("Setup")));
    Save();

    // The selection covers both paragraphs, so one pair of tags has to span the line break.
    Area().Select(0, Area().Length());
    editor->Core().tracking.TrackSelection();
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kTranslationTagsAddTranslationTag, -1));
    EXPECT_EQ(Area().Text(), QStringLiteral("[[str-1]]Bold line\rSee Setup now, really.[[/str-1]]"));
    // Each word is searched for again because the opening tag moved the text: "[[str-1]]" has 9
    // characters, so "Bold line" now starts at 9 and not at 0.
    Select(QStringLiteral("Bold line"));
    EXPECT_TRUE(Area().SelStyle().bold);
    // The plain words next to the styled ones show that bold and italic did not spread when the
    // tags went in.
    Select(QStringLiteral("See"));
    EXPECT_FALSE(Area().SelStyle().bold);
    Select(QStringLiteral("really"));
    EXPECT_TRUE(Area().SelStyle().italic);
    Select(QStringLiteral("now"));
    EXPECT_FALSE(Area().SelStyle().italic);

    appPrompts.alerts.clear();
    Save();
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1);
    const QString built = BuiltPage();
    EXPECT_TRUE(built.contains(QStringLiteral(">Setup</a>"))) << built.toStdString();
    // In the built page the tag appears as an HTML comment.
    EXPECT_TRUE(built.contains(QStringLiteral("<!--str-1-->"))) << built.toStdString();
}

TEST_F(EditorMarkupAppTest, AQuickStyleFromThePaletteGoesInsideAnAnchor)
{
    AddWarmStyle();
    TypeAtEnd(QStringLiteral("Intro. Steps follow."));
    Select(QStringLiteral("Steps follow."));
    // The answer to the prompt for the anchor's name, queued before the command asks.
    appPrompts.queuedTexts = { QStringLiteral("steps") };
    editor->Core().anchors.AddAnchor();
    const QString anchor = QStringLiteral("[[anchor name=\"steps\"]]Steps follow.[[/anchor]]");
    ASSERT_TRUE(Area().Text().endsWith(anchor)) << Area().Text().toStdString();

    // The anchor and more: told why, nothing changes.
    Select(QStringLiteral("Intro. [[anchor"), int(QStringLiteral("Intro. ").size() + anchor.size()));
    // The selection above starts 7 characters before the anchor and runs to its end: 7 + 47 = 54
    // characters. Old alerts are dropped because the whole list is compared next.
    appPrompts.alerts.clear();
    ASSERT_NO_FATAL_FAILURE(ApplyFromPalette(QStringLiteral("Warm")));
    EXPECT_EQ(appPrompts.alerts,
        QStringList({ QStringLiteral("A quick style cannot hold an anchor. Select the anchor's text, or the whole "
                                     "anchor on its own, and apply the style again.") }));
    EXPECT_EQ(Area().Text(), QStringLiteral("Intro. ") + anchor);

    // The whole anchor: the style goes inside it.
    Select(anchor);
    // The palette is still open from the refused attempt, so the helper does not send the show
    // command again, which would hide it.
    ASSERT_NO_FATAL_FAILURE(ApplyFromPalette(QStringLiteral("Warm")));
    EXPECT_EQ(Area().Text(),
        QStringLiteral("Intro. [[anchor name=\"steps\"]][[style=\"Warm\"]]Steps follow.[[/style]][[/anchor]]"));
    Save();
    EXPECT_EQ(Rows(QStringLiteral("AnchorsTable")), 1);
    const QString built = BuiltPage();
    EXPECT_TRUE(built.contains(QStringLiteral("\"steps\""))) << built.toStdString();
    // The closing span directly after the words shows that the style was built around the anchor's
    // text.
    EXPECT_TRUE(built.contains(QStringLiteral("Steps follow.</span>"))) << built.toStdString();
}

TEST_F(EditorMarkupAppTest, StyledTextTakesAnAnchorFromTheContextualMenu)
{
    const auto warm = AddWarmStyle();
    TypeAtEnd(QStringLiteral("Big title"));
    Select(QStringLiteral("Big title"));
    ASSERT_NO_FATAL_FAILURE(ApplyFromPalette(QStringLiteral("Warm")));
    const QString chunk = QStringLiteral("[[style=\"Warm\"]]Big title[[/style]]");
    ASSERT_EQ(Area().Text(), chunk);

    // A word of the styled heading, then Create Anchor from a right click.
    Select(QStringLiteral("title"));
    // Select has run the tracking, which is what tells the editor that the selection lies inside a
    // style.
    ASSERT_TRUE(editor->Core().state.InStyle);
    appPrompts.queuedTexts = { QStringLiteral("top") };
    ChooseInPopup(QStringLiteral("Create Anchor"));
    // The click lands at the caret, beside the selected word. The event needs the point in
    // viewport and in screen coordinates.
    const QPoint at = editor->ef()->cursorRect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, editor->ef()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(editor->ef()->viewport(), &click);
    // Only "title" was selected, yet the anchor goes around the whole styled chunk, so the style's
    // tags stay paired inside it.
    EXPECT_EQ(Area().Text(), QStringLiteral("[[anchor name=\"top\"]]") + chunk + QStringLiteral("[[/anchor]]"));
    // The heading keeps its style's looks inside the anchor.
    Select(QStringLiteral("Big"));
    EXPECT_EQ(Area().SelStyle().color, warm->FontColor);
    EXPECT_TRUE(Area().SelStyle().bold);

    Save();
    EXPECT_EQ(Rows(QStringLiteral("AnchorsTable")), 1);
    const QString built = BuiltPage();
    EXPECT_TRUE(built.contains(QStringLiteral("\"top\""))) << built.toStdString();
    EXPECT_TRUE(built.contains(QStringLiteral("Big title</span>"))) << built.toStdString();
}

// Create Anchor and Remove Anchor from the contextual menu, each undone and redone: the anchor's
// row is saved exactly while the anchor is in the text.
TEST_F(EditorMarkupAppTest, AnAnchorsRowFollowsItsAnchorThroughUndoAndRedo)
{
    // Counted before any edit, so the later checks are relative to the rows the page already had.
    const int before = Rows(QStringLiteral("AnchorsTable"));
    TypeAtEnd(QStringLiteral("Read the notes"));
    Select(QStringLiteral("notes"));
    appPrompts.queuedTexts = { QStringLiteral("notes") };
    const auto rightClick = [this](const QString& item) {
        ChooseInPopup(item);
        const QPoint at = editor->ef()->cursorRect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, editor->ef()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(editor->ef()->viewport(), &click);
    };
    rightClick(QStringLiteral("Create Anchor"));
    const QString anchored = QStringLiteral("Read the [[anchor name=\"notes\"]]notes[[/anchor]]");
    ASSERT_TRUE(Area().Text().endsWith(anchored)) << Area().Text().toStdString();
    Save();
    ASSERT_EQ(Rows(QStringLiteral("AnchorsTable")), before + 1);

    struct Step {
        const char* what;
        // A reference, not a copy; it is bound to the MenuCommands constants, which outlive the
        // steps.
        const QString& command;
        bool anchorInText;
    };
    // The steps build on each other: each undo or redo starts from the text that the one before it
    // left. A fatal assertion ends only this lambda, and the trace names the step that failed.
    const auto run = [&](const std::initializer_list<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            ASSERT_TRUE(app->RouteCommand(editor, step.command, -1));
            ASSERT_EQ(Area().Text().endsWith(anchored), step.anchorInText) << Area().Text().toStdString();
            // Saving between steps also shows that the undo history outlives a save, since the
            // next step goes on from it.
            Save();
            EXPECT_EQ(Rows(QStringLiteral("AnchorsTable")), before + (step.anchorInText ? 1 : 0));
        }
    };
    const QString& undo = MenuCommands::kEditUndo;
    const QString& redo = MenuCommands::kEditRedo;
    run({ { "Create Anchor undone", undo, false }, { "Create Anchor redone", redo, true } });

    // "notes" alone would be found first in the tag's name attribute. With the closing tag added
    // the search finds the anchored word, and length 2 selects just "no", enough for Remove Anchor
    // to find the anchor around it.
    Select(QStringLiteral("notes[[/anchor]]"), 2);
    rightClick(QStringLiteral("Remove Anchor"));
    ASSERT_TRUE(Area().Text().endsWith(QStringLiteral("Read the notes"))) << Area().Text().toStdString();
    Save();
    ASSERT_EQ(Rows(QStringLiteral("AnchorsTable")), before);
    // The last undo comes after a redo, so the row must return a second time, not just once.
    run({ { "Remove Anchor undone", undo, true }, { "Remove Anchor redone", redo, false },
        { "Remove Anchor undone again", undo, true } });
}
