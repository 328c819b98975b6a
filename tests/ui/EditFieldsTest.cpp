/*
 * Drives the edit fields with synthetic keys, input-method events, drops, clicks and Edit
 * commands, and checks the text, caret, beeps and undo history that result. Make puts a field into
 * the fixture's window and gives it the fixture's clock, which stands still until a test adds
 * ticks, so that pauses between keys are exact. Commands reach a field directly through
 * RunEditCommand or its handler table, or through MenuHost, which routes them from a menu bar to
 * the focused control. The glossary tests add two entry dictionaries and a scripted popup menu.
 */
#include "FieldTestSupport.h"
#include "QuietAppHost.h"
#include "model/GlossaryEntry.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/URLEditField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using FieldTestSupport::kTag;

// A window to type into, a clock the test moves and a count of beeps.
class EditFieldTest : public ::testing::Test {
protected:
    // The window owns the field and deletes it. The field is created before show(), which
    // therefore shows it too; a child added to a window already on screen needs its own show().
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a reference.
    template <typename Field> Field& Make()
    {
        auto* field = new Field(&window);
        field->SetTickSource([this] { return now; });
        window.resize(300, 40);
        field->resize(280, 30);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        return *field;
    }

    // Gives the step names in the order of the list; in the undo list the newest step is at the
    // back.
    static QStringList Types(const std::deque<JQUndoAction>& list)
    {
        QStringList types;
        for (const JQUndoAction& entry : list)
            types.append(entry.Type);
        return types;
    }

    QWidget window;
    qint64 now = 1000;
    FieldTestSupport::BeepCounter beeps;
};

// Keys share a step as long as each follows the one before by no more than 45 ticks: a and b at
// 1000 and c at 1045 form the first step, and d at 1091 comes 46 ticks later and opens the second.
TEST_F(EditFieldTest, TypingRunsAreOneStepEachAndUndoRedoThemWithTheRedoListKept)
{
    auto& field = Make<SelectAllEditField>();
    QTest::keyClicks(&field, QStringLiteral("ab"));
    now += 45;
    QTest::keyClicks(&field, QStringLiteral("c"));
    now += 46;
    QTest::keyClicks(&field, QStringLiteral("d"));
    EXPECT_EQ(field.text(), QStringLiteral("abcd"));
    EXPECT_EQ(Types(field.History().Undos()), (QStringList { QStringLiteral("Typing"), QStringLiteral("Typing") }));

    // The caret is moved off the end first, to tell a restored selection start from a caret left
    // at the end of the text.
    field.setCursorPosition(2);
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditUndo")));
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    // The selection start is put back.
    EXPECT_EQ(field.cursorPosition(), 2);

    MenuState state(MenuDescription::AppMenu());
    field.EnableMenuItems(state);
    EXPECT_TRUE(state.Item(QStringLiteral("EditRedo"))->enabled);
    EXPECT_EQ(state.Item(QStringLiteral("EditRedo"))->text, QStringLiteral("Redo Typing"));
    EXPECT_TRUE(state.Item(QStringLiteral("EditUndo"))->enabled);
    EXPECT_TRUE(state.Item(QStringLiteral("EditSelectAll"))->enabled);

    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditUndo")));
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.RunEditCommand(QStringLiteral("EditUndo")));
    field.EnableMenuItems(state);
    EXPECT_FALSE(state.Item(QStringLiteral("EditUndo"))->enabled);
    EXPECT_EQ(state.Item(QStringLiteral("EditUndo"))->text, QStringLiteral("Undo"));

    // A new action leaves the redo list alone; Redo brings back the text as it was before the undo.
    now += 100;
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.History().Redos().size(), 2u);
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditRedo")));
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    // Redo puts the text it replaces on the undo list, so the x typed in between is not lost.
    EXPECT_EQ(field.History().Undos().back().TextClip()->fldRTFData, QStringLiteral("x"));
}

TEST_F(EditFieldTest, ARefusedKeyBeepsIsDroppedAndLeavesTheClockAlone)
{
    auto& field = Make<SelectAllEditField>();
    field.SetDontAllow(QStringLiteral(":/."));
    QTest::keyClicks(&field, QStringLiteral("a"));
    now += 100;
    QTest::keyClicks(&field, QStringLiteral("/"));
    // 40 ticks are within one typing run, so b would join the step of a if the refused slash had
    // moved the clock.
    now += 40;
    // 140 ticks after the last key let through: a new step.
    QTest::keyClicks(&field, QStringLiteral("b"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(field.History().Undos().size(), 2u);

    // A key the holder consumes is not recorded either.
    field.OnKeyDown = [](const QString& key) { return key == u"q"; };
    now += 100;
    QTest::keyClicks(&field, QStringLiteral("q"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    EXPECT_EQ(field.History().Undos().size(), 2u);
}

TEST_F(EditFieldTest, InputMethodTextCountsAsTyped)
{
    auto& field = Make<NumsOnlyEditField>();
    field.SetDontAllow(QStringLiteral("-"));
    auto commit = [&field](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&field, &event);
    };
    commit(QStringLiteral("1"));
    commit(QStringLiteral("\u00e9"));
    // Committed text is judged whole: "2-3" holds a refused character, so none of it goes in.
    // Dropping only the dash would leave "12323" after the next commit. The accented letter and
    // this text make the two beeps, and since the clock stands still, "1" and "23" share one step.
    commit(QStringLiteral("2-3"));
    commit(QStringLiteral("23"));
    EXPECT_EQ(field.text(), QStringLiteral("123"));
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(field.History().Undos().size(), 1u);
}

TEST_F(EditFieldTest, LimitsAndRefusedCharactersBindTypedKeysButNotPastedText)
{
    auto& field = Make<SelectAllEditField>();
    field.SetDontAllow(QStringLiteral(":/."));
    field.setMaxLength(3);
    EXPECT_EQ(field.maxLength(), 3);
    QTest::keyClicks(&field, QStringLiteral("abcd"));
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    EXPECT_EQ(beeps.count, 1);

    // The dialog checks the whole text; the field passes a paste whole.
    QApplication::clipboard()->setText(QStringLiteral("../x"));
    // The field is already at its limit of 3, and three of the four pasted characters are refused
    // ones, yet the text grows to 7: both checks belong to typing.
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditPaste")));
    EXPECT_EQ(field.text(), QStringLiteral("abc../x"));
}

TEST_F(EditFieldTest, UndoingAPasteTakesThePastedTextOut)
{
    auto& field = Make<SelectAllEditField>();
    QTest::keyClicks(&field, QStringLiteral("name"));
    QApplication::clipboard()->setText(QStringLiteral(" pasted"));
    QSignalSpy changed(&field, &UndoableEditfield::HandleSelTextChange);
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditPaste")));
    EXPECT_EQ(field.text(), QStringLiteral("name pasted"));
    EXPECT_EQ(field.History().Undos().back().Type, QStringLiteral("Paste"));
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditUndo")));
    EXPECT_EQ(field.text(), QStringLiteral("name"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(EditFieldTest, CutRecordsEvenWithoutASelectionAndTrapsStopCutAndPaste)
{
    auto& field = Make<SelectAllEditField>();
    field.setText(QStringLiteral("abc"));
    field.deselect();
    // A cut with nothing selected leaves the text alone but still adds a Cut step, while setText
    // above added none.
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditCut")));
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    EXPECT_EQ(Types(field.History().Undos()), QStringList { QStringLiteral("Cut") });

    field.setSelection(0, 1);
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditCut")));
    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a"));

    // A trap that returns true stops the command before it changes the text or the history. The
    // paste trap is given the clipboard text, here the "a" from the cut above. The commands still
    // return true, as a trapped command counts as handled.
    field.OnCutTrap = [] { return true; };
    field.OnPasteTrap = [](const QString& text) { return text == u"a"; };
    field.setSelection(0, 1);
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditCut")));
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditPaste")));
    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    EXPECT_EQ(field.History().Undos().size(), 2u);

    // A blocked copy beeps, whereas the two traps above stayed silent, so the total is one; the
    // clipboard keeps its earlier text.
    field.OnCopyBlock = [] { return true; };
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditCopy")));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a"));
}

TEST_F(EditFieldTest, ADropIsRecordedAndUndoneLikeAPaste)
{
    auto& field = Make<SelectAllEditField>();
    field.setText(QStringLiteral("ab"));
    QString seen;
    // The callback receives the field's text from before the drop, "ab", not the dropped "XY".
    field.OnPasteText = [&seen](const QString& text) { seen = text; };
    QMimeData mime;
    mime.setText(QStringLiteral("XY"));
    const QPoint at(field.width() - 2, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // QApplication delivers a drop to the widget that accepted the drag enter, so the enter event
    // has to go first.
    QApplication::sendEvent(&field, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &drop);
    EXPECT_EQ(field.text(), QStringLiteral("abXY"));
    EXPECT_EQ(seen, QStringLiteral("ab"));
    ASSERT_EQ(Types(field.History().Undos()), QStringList { QStringLiteral("Drop Text") });
    EXPECT_TRUE(field.RunEditCommand(QStringLiteral("EditUndo")));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
}

TEST_F(EditFieldTest, CtrlZInAWindowWithoutMenusUndoesTheField)
{
    auto& field = Make<SelectAllEditField>();
    QTest::keyClicks(&field, QStringLiteral("abc"));
    // No menu bar claims the shortcut here, so the key arrives at the field, which has to undo by
    // itself. The three letters are one step because the clock stands still.
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QString());
    QTest::keyClick(&field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
}

// Menus as the application runs them: the focused control, then the window.
class MenuHost final : public QuietAppHost {
public:
    MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
    // Resets the items first, a command counting as available if some target's table binds it, and
    // then lets each target adjust the items it knows. In the other order the reset could
    // overwrite what the targets have set.
    void RefreshMenus(QWidget* window, MenuState& menuState) override
    {
        const std::vector<CommandTarget*> targets = Targets(window);
        menuState.ResetEnabling([&targets](const QString& name) {
            for (CommandTarget* target : targets) {
                if (target->MenuHandlers() != nullptr && target->MenuHandlers()->Binds(name))
                    return true;
            }
            return false;
        });
        for (CommandTarget* target : targets)
            target->EnableMenuItems(menuState);
    }
    bool RouteCommand(QWidget* window, const QString& name, int index) override
    {
        // The name is recorded before routing, so the list shows a command even when no handler
        // takes it.
        routed.append(name);
        std::vector<const MenuHandlerTable*> chain;
        for (CommandTarget* target : Targets(window))
            chain.push_back(target->MenuHandlers());
        return CommandRouter(chain).Route(name, index);
    }
    bool HasWinDict() const override { return false; }

    MenuState state { MenuDescription::AppMenu() };
    QStringList routed;

private:
    // Walks from the focus widget outwards and stops short of the window itself, so the innermost
    // target comes first. With no focus widget the list is empty, and no command is bound.
    static std::vector<CommandTarget*> Targets(QWidget* window)
    {
        std::vector<CommandTarget*> targets;
        for (QWidget* w = window->focusWidget(); w != nullptr && w != window; w = w->parentWidget()) {
            if (auto* target = dynamic_cast<CommandTarget*>(w))
                targets.push_back(target);
        }
        return targets;
    }
};

TEST_F(EditFieldTest, CtrlZReachesTheFieldThroughTheEditMenu)
{
    MenuHost host;
    QMainWindow main;
    WindowMenuBar bar(MenuDescription::AppMenu(), &main, host, host);
    auto* field = new SelectAllEditField(&main);
    field->SetTickSource([this] { return now; });
    main.setCentralWidget(field);
    main.show();
    main.activateWindow();
    // Shortcuts fire only in the active window, so being exposed is not enough here, as it is in
    // the tests that send keys straight to a field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    field->setFocus();

    QTest::keyClicks(field, QStringLiteral("abc"));
    bar.Refresh();
    ASSERT_TRUE(bar.Action(QStringLiteral("EditUndo"))->isEnabled());
    EXPECT_EQ(bar.Action(QStringLiteral("EditUndo"))->text(), QStringLiteral("Undo Typing"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The one entry shows that the key went through the menu; a field that took Ctrl+Z by itself
    // would leave this list empty.
    EXPECT_EQ(host.routed, QStringList { QStringLiteral("EditUndo") });
    EXPECT_EQ(field->text(), QString());

    // With nothing to undo the item is off, and the key does nothing at all.
    bar.Refresh();
    EXPECT_FALSE(bar.Action(QStringLiteral("EditUndo"))->isEnabled());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.routed.size(), 1);
    // There is still just the redo step of the first undo: the second Ctrl+Z did not fall through
    // to the field.
    EXPECT_EQ(field->History().Redos().size(), 1u);
}

TEST_F(EditFieldTest, TheKeyFilterRefusesTypedKeysAndCleansPastedText)
{
    auto& field = Make<SelectAllEditField>();
    // Unlike SetDontAllow, this lists the characters that are let in, and it acts on pasted text
    // as well.
    field.SetFilter(QStringLiteral("0123456789-"));
    QStringList hostKeys;
    field.OnKeyDown = [&hostKeys](const QString& key) {
        hostKeys.append(key);
        return false;
    };
    QTest::keyClicks(&field, QStringLiteral("1a2"));
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    EXPECT_EQ(beeps.count, 1);
    // The refused key never reaches the holder.
    EXPECT_EQ(hostKeys, (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    // These keys pass although the filter does not list them. Delete is the exception and is
    // refused with a beep.
    for (const Qt::Key key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape })
        QTest::keyClick(&field, key);
    EXPECT_EQ(beeps.count, 1);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(beeps.count, 2);

    field.clear();
    QSignalSpy changes(&field, &SelectAllEditField::TextChange);
    QApplication::clipboard()->setText(QStringLiteral("12ab3"));
    field.RunEditCommand(QStringLiteral("EditPaste"));
    // The paste is cleaned, not refused: a and b drop out, one beep stands for both, and the caret
    // ends behind the last digit.
    EXPECT_EQ(field.text(), QStringLiteral("123"));
    EXPECT_EQ(field.cursorPosition(), 3);
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_EQ(beeps.count, 3);
    EXPECT_GE(changes.count(), 1);
}

TEST_F(EditFieldTest, FocusAndSelectAllSelectTheWholeText)
{
    auto& field = Make<SelectAllEditField>();
    auto* other = new SelectAllEditField(&window);
    other->setText(QStringLiteral("hello"));
    // The window is already on screen, so the new child stays hidden, and cannot take the focus,
    // until it is shown itself.
    other->show();
    QSignalSpy gotFocus(other, &SelectAllEditField::GotFocus);
    QTest::keyClick(&field, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([other] { return other->hasFocus(); }));
    EXPECT_EQ(gotFocus.count(), 1);
    EXPECT_EQ(other->selectedText(), QStringLiteral("hello"));

    // Drops the selection the focus made, so that the command has to make it again. The false it
    // returns means passed on, not failed.
    other->setCursorPosition(2);
    // The command goes on to the window and the application.
    EXPECT_FALSE(other->RunEditCommand(QStringLiteral("EditSelectAll")));
    EXPECT_EQ(other->selectedText(), QStringLiteral("hello"));
}

TEST_F(EditFieldTest, TheFocusComingBackFromAMenuOrAnotherWindowKeepsTheCaret)
{
    auto& field = Make<SelectAllEditField>();
    field.setText(QStringLiteral("hello"));
    // Only an entry into the field, such as by Tab, selects the text. The loop sends bare focus-in
    // events with the two reasons that do not count as one, without a real change of focus.
    for (const Qt::FocusReason reason : { Qt::PopupFocusReason, Qt::ActiveWindowFocusReason }) {
        field.setCursorPosition(2);
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(&field, &back);
        EXPECT_FALSE(field.hasSelectedText()) << reason;
        EXPECT_EQ(field.cursorPosition(), 2);
    }
    // A text put in from the menu then lands at the caret, not over the whole text.
    field.insert(QStringLiteral("--"));
    EXPECT_EQ(field.text(), QStringLiteral("he--llo"));
}

TEST_F(EditFieldTest, NumbersOnlyTakeDigitsMinusAndTheLocalesSeparator)
{
    // A default-constructed QLocale copies the current default, which is put back at the end.
    // German has the comma as its decimal separator, so a field with the point built in would not
    // pass.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto& field = Make<NumsOnlyEditField>();
    QStringList hostKeys;
    field.OnKeyDown = [&hostKeys](const QString& key) {
        hostKeys.append(key);
        return false;
    };
    field.SetAllowDecimal(false);
    // The dash is taken anywhere and more than once. Point, comma and x are refused while decimals
    // are off, which makes three beeps.
    QTest::keyClicks(&field, QStringLiteral("-1-2.,x"));
    EXPECT_EQ(field.text(), QStringLiteral("-1-2"));
    EXPECT_EQ(beeps.count, 3);
    // The holder sees every key first, refused ones too.
    EXPECT_EQ(hostKeys.size(), 7);
    field.SetAllowDecimal(true);
    QTest::keyClicks(&field, QStringLiteral(".,"));
    EXPECT_EQ(field.text(), QStringLiteral("-1-2,"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Backspace has removed the comma, and Left puts the caret before the 2. Both are silent, so
    // the fourth beep is still that of the refused point, while Delete adds a fifth.
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_EQ(beeps.count, 4);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(beeps.count, 5);
    // Pasted text is not cleaned.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    field.RunEditCommand(QStringLiteral("EditPaste"));
    EXPECT_TRUE(field.text().contains(QStringLiteral("abc")));
    // The default locale belongs to the whole process, so other tests would inherit the German
    // one. The EXPECT checks above do not end the test, and this line is reached even after one
    // fails.
    QLocale::setDefault(previous);
}

TEST_F(EditFieldTest, AURLFieldPutsInTheSchemeForTheFirstKey)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    const Case cases[] = {
        { Qt::Key_H, Qt::ShiftModifier, "http://" },
        { Qt::Key_M, Qt::NoModifier, "mailto:" },
        { Qt::Key_F, Qt::NoModifier, "ftp://" },
        { Qt::Key_W, Qt::NoModifier, "w" },
    };
    window.resize(300, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        URLEditField field(&window);
        field.setFocus();
        // The typed letter is part of the completed scheme, and Shift does not carry over into it.
        // The w starts none of the schemes and goes in as typed.
        QTest::keyClick(&field, c.key, c.modifiers);
        EXPECT_EQ(field.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(field.cursorPosition(), int(field.text().size()));
    }
    URLEditField field(&window);
    field.show();
    field.setFocus();
    field.setText(QStringLiteral("www"));
    // Completion needs an empty field: with the whole text selected, the h just replaces it.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_H);
    EXPECT_EQ(field.text(), QStringLiteral("h"));
}

// The address field keeps the dialog fields' history: keys typed after a pause are a step of
// their own, and Undo and Redo, from the keys or the Edit commands, walk the steps.
TEST_F(EditFieldTest, AURLFieldUndoesTypingAPauseAtATime)
{
    URLEditField& field = Make<URLEditField>();
    EXPECT_FALSE(field.document()->isUndoRedoEnabled()) << "Qt's own history would undo letter by letter";
    QTest::keyClicks(&field, QStringLiteral("hexample"));
    now += 45;
    QTest::keyClicks(&field, QStringLiteral(".org"));
    now += 46;
    QTest::keyClicks(&field, QStringLiteral("/help"));
    ASSERT_EQ(field.text(), QStringLiteral("http://example.org/help"));
    EXPECT_EQ(Types(field.History().Undos()), (QStringList { QStringLiteral("Typing"), QStringLiteral("Typing") }));

    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("http://example.org"));
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditUndo"), -1));
    EXPECT_EQ(field.text(), QStringLiteral("http://")) << "the completed scheme is not a step";
    EXPECT_FALSE(field.MenuHandlers()->Run(QStringLiteral("EditUndo"), -1)) << "nothing left to undo";
    MenuState state(MenuDescription::AppMenu());
    field.EnableMenuItems(state);
    EXPECT_FALSE(state.Item(QStringLiteral("EditUndo"))->enabled);
    EXPECT_TRUE(state.Item(QStringLiteral("EditRedo"))->enabled);
    EXPECT_EQ(state.Item(QStringLiteral("EditRedo"))->text, QStringLiteral("Redo Typing"));

    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field.text(), QStringLiteral("http://example.org"));
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditRedo"), -1));
    EXPECT_EQ(field.text(), QStringLiteral("http://example.org/help"));

    // A cut is a step of its own, taken before the cut.
    field.selectAll();
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditCut"), -1));
    EXPECT_EQ(field.text(), QString());
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditUndo"), -1));
    EXPECT_EQ(field.text(), QStringLiteral("http://example.org/help"));
}

// The holder sees every key first; a long address wraps inside the field, pasted line breaks
// stay, Tab leaves the field, and the Edit commands act on the field's own text and history.
TEST_F(EditFieldTest, AURLFieldHoldsALongAddressOnSeveralLines)
{
    auto* other = new QLineEdit(&window);
    URLEditField field(&window);
    field.resize(248, 59);
    window.resize(300, 120);
    other->move(0, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field.setFocus();
    QStringList seen;
    field.OnKeyDown = [&seen](const QString& key) {
        seen.append(key);
        return key == QStringLiteral("\r");
    };
    QTest::keyClicks(&field, QStringLiteral("hexample.org/a/very/long/path/that/does/not/fit/on/one/line"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(seen.first(), QStringLiteral("h"));
    EXPECT_EQ(seen.last(), QStringLiteral("\r"));
    EXPECT_FALSE(field.text().contains(u'\n')) << "the holder took Return";
    // The wrapping comes from the layout: the text is still one block without a line feed, and
    // only its layout has more than one line.
    EXPECT_GT(field.document()->firstBlock().layout()->lineCount(), 1) << "the address wraps";

    QApplication::clipboard()->setText(QStringLiteral("x\ny"));
    field.moveCursor(QTextCursor::End);
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditPaste"), -1));
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("x\ny")));
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditUndo"), -1));
    EXPECT_FALSE(field.text().contains(u'\n'));
    ASSERT_TRUE(field.MenuHandlers()->Run(QStringLiteral("EditSelectAll"), -1));
    // selectedText() gives U+2029 where the text has a line break, so the two can be equal only
    // after the undo has taken the pasted break out.
    EXPECT_EQ(field.textCursor().selectedText(), field.text());

    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(field.text().contains(u'\t'));
    other->setFocus();
    field.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field.textCursor().selectedText(), field.text()) << "the focus selects the whole address";
}

// Adds the glossary and the placeholder library, filled anew for each test, and a scripted popup
// menu: choose decides which item is picked, and shownItems keeps what was offered.
class GlossaryFieldTest : public EditFieldTest, protected FieldTestSupport::PlaceholderMenuPicker {
protected:
    void SetUp() override { FieldTestSupport::FillGlossary(glossary, placeholders); }
    PlaceholderAwareGlossaryEditField& MakeGlossaryField()
    {
        // The field gets the addresses of the two dictionaries, so a test that replaces the
        // content of one changes what the field offers.
        auto& field = Make<PlaceholderAwareGlossaryEditField>();
        field.init(&glossary);
        field.SetPlaceholders(&placeholders);
        return field;
    }

    LibraryStore::EntryDict glossary;
    LibraryStore::EntryDict placeholders;
};

TEST_F(GlossaryFieldTest, AbbreviationsExpandAsTheirLastCharacterIsTyped)
{
    auto& field = MakeGlossaryField();
    QTest::keyClicks(&field, QStringLiteral("tm"));
    EXPECT_EQ(field.text(), QStringLiteral("Trademark"));
    EXPECT_EQ(field.cursorPosition(), 9);

    // The abbreviation has to start a word: with an x in front, the same two keys stay as typed.
    field.setText(QStringLiteral("x"));
    QTest::keyClicks(&field, QStringLiteral("tm"));
    EXPECT_EQ(field.text(), QStringLiteral("xtm"));

    // A Control key completes no word.
    field.setText(QStringLiteral("t"));
    QTest::keyClick(&field, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("t"));

    // After the key the text before the caret reads "tm", but another letter follows it, so
    // nothing expands.
    field.setText(QStringLiteral("tmp"));
    field.setCursorPosition(1);
    QTest::keyClicks(&field, QStringLiteral("m"));
    EXPECT_EQ(field.text(), QStringLiteral("tmmp"));

    // A space after a pasted abbreviation expands it and is swallowed.
    field.setText(QStringLiteral("a tm"));
    QTest::keyClicks(&field, QStringLiteral(" "));
    EXPECT_EQ(field.text(), QStringLiteral("a Trademark"));

    QSignalSpy styled(&field, &GlossaryEditfield::ApplyStyleDef);
    field.setText(QString());
    QTest::keyClicks(&field, QStringLiteral("bb"));
    EXPECT_EQ(field.text(), QStringLiteral("Bold text"));
    EXPECT_EQ(styled.count(), 1);
}

TEST_F(GlossaryFieldTest, TwoClicksCloseInTimeAndPlaceAreADoubleClick)
{
    auto& field = Make<GlossaryEditfield>();
    int singles = 0;
    // Counts the presses that are not the second half of a double click; false leaves the press to
    // the field.
    field.OnMouseDown = [&singles](int, int) {
        ++singles;
        return false;
    };
    QSignalSpy doubles(&field, &GlossaryEditfield::DoubleClick);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, 10));
    // Five pixels apart in each direction still make a pair, and six do not. The pause of 200
    // ticks keeps the third click from pairing with the second, so it counts as a single one, and
    // so does the fourth, which is too far from it.
    now += 5;
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles.count(), 1);
    now += 200;
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, 10));
    now += 5;
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(16, 10));
    EXPECT_EQ(singles, 3);
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(GlossaryFieldTest, ACaretInATagSelectsItAndKeysTreatItAsOneUnit)
{
    auto& field = MakeGlossaryField();
    const QString text = u'x' + kTag + u'y';
    field.setText(text);
    field.setCursorPosition(1);
    EXPECT_FALSE(field.InPlaceholder());
    EXPECT_FALSE(field.hasSelectedText());

    // The tag check's own selection leaves the flag on.
    field.setCursorPosition(2);
    EXPECT_TRUE(field.InPlaceholder());
    EXPECT_EQ(field.selectedText(), kTag);

    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_FALSE(field.InPlaceholder());
    EXPECT_EQ(field.cursorPosition(), 1);

    // The two edges differ: a caret right behind the tag counts as inside it, while the one at
    // position 1, right before it, did not.
    field.setCursorPosition(1 + int(kTag.size()));
    EXPECT_TRUE(field.InPlaceholder());
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_FALSE(field.InPlaceholder());
    // Right leaves the tag and also steps over the y, so the caret stands at the end of the text.
    EXPECT_EQ(field.cursorPosition(), int(text.size()));

    // A typed letter does not replace the selected tag. The caret first moves on as it does for
    // Right, which is why the z goes in behind the y.
    field.setCursorPosition(3);
    QTest::keyClicks(&field, QStringLiteral("z"));
    EXPECT_EQ(field.text(), text + u'z');

    field.setCursorPosition(3);
    // Plain Backspace beeps and keeps the tag; with Control it removes the whole tag and leaves
    // the caret where the tag began.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(field.text(), text + u'z');
    QTest::keyClick(&field, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("xyz"));
    EXPECT_EQ(field.cursorPosition(), 1);
    EXPECT_FALSE(field.InPlaceholder());
}

TEST_F(GlossaryFieldTest, TheContextualClickOffersThePlaceholdersMenu)
{
    auto& field = MakeGlossaryField();
    field.setText(QStringLiteral("ab"));
    field.setCursorPosition(1);
    choose = [](const QStringList& items) { return std::optional<int>(int(items.indexOf(QStringLiteral("Name")))); };
    QTest::mouseClick(&field, Qt::RightButton, {}, QPoint(200, 10));
    EXPECT_EQ(shownItems, QStringList { QStringLiteral("Name") });
    EXPECT_TRUE(field.text().contains(kTag));

    // The inserted tag is selected: the menu offers to remove it.
    field.setCursorPosition(3);
    ASSERT_TRUE(field.InPlaceholder());
    choose = [](const QStringList&) { return std::optional<int>(0); };
    // The next click is at the same place as the last one, so the clock is what sets the two
    // apart.
    now += 100;
    QTest::mouseClick(&field, Qt::RightButton, {}, QPoint(200, 10));
    EXPECT_EQ(shownItems.mid(0, 2), (QStringList { QStringLiteral("Remove Placeholder"), QStringLiteral("-") }));
    EXPECT_FALSE(field.text().contains(QStringLiteral("placeholder")));

    // The Menu key offers the same menu at the caret.
    shownItems.clear();
    choose = [](const QStringList&) { return std::nullopt; };
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&field, &menuKey);
    EXPECT_EQ(shownItems, QStringList { QStringLiteral("Name") });

    // No library and no tag: no menu, and the click is still taken.
    placeholders = LibraryStore::EntryDict();
    shownItems.clear();
    now += 100;
    QTest::mouseClick(&field, Qt::RightButton, {}, QPoint(200, 10));
    EXPECT_TRUE(shownItems.isEmpty());
}

TEST_F(EditFieldTest, APictureOfEachField)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "no pictures asked for";
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* selectAll = new SelectAllEditField;
    selectAll->setText(QStringLiteral("New Page"));
    auto* numbers = new NumsOnlyEditField;
    numbers->setText(QStringLiteral("-12,5"));
    auto* url = new URLEditField;
    url->setText(QStringLiteral("http://example.org/help"));
    auto* glossaryField = new PlaceholderAwareGlossaryEditField;
    glossaryField->setText(QStringLiteral("Welcome to ") + kTag);
    layout->addRow(QStringLiteral("SelectAllEditField"), selectAll);
    layout->addRow(QStringLiteral("NumsOnlyEditField"), numbers);
    layout->addRow(QStringLiteral("URLEditField"), url);
    layout->addRow(QStringLiteral("PlaceholderAwareGlossaryEditField"), glossaryField);
    form.resize(640, 160);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QDir().mkpath(folder);
    EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("Fields.png"))));
}

} // namespace
