// Every way text enters a page editor's text area in a running application: the X11 selection
// and drags, drops, Option keys, Qt's own editing and clipboard keys, and input-method text all
// pass the editor's checks and history.

#include "TestPrompts.h"
#include "TextWinFixture.h"
#include "model/ImageRef.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextCursor>

#include <memory>

namespace {

// What Qt offers the X11 selection and a drag: the field's mime data for its selection.
struct SelectionOffer : QTextEdit {
    static QMimeData* Of(const QTextEdit& edit) { return (edit.*(&SelectionOffer::createMimeDataFromSelection))(); }
};

class TextWinFieldTest : public TextWinFixture {
protected:
    void TearDown() override
    {
        for (auto& editor : editors)
            editor->IsDirty(false);
        editors.clear();
        TextWinFixture::TearDown();
    }

    // A shown editor of the app's book, with prompts the test reads.
    TextWin* Open(qint32 id)
    {
        TextWinHosts services = ServicesWith(prompts);
        editors.push_back(std::make_unique<TextWin>(Main().GetRefFromID(id), Main().CurrentBook(), services));
        TextWin* editor = editors.back().get();
        editor->init();
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        editor->ef()->setFocus();
        return editor;
    }
    static EditorTextArea& Area(TextWin* editor) { return editor->Core().context.area; }
    static void Run(TextWin* editor, const char* command)
    {
        editor->ef()->Handlers().Run(QString::fromLatin1(command), -1);
    }
    // Where the caret would stand before the character at offset, in the viewport.
    static QPoint PointAt(TextWin* editor, int offset)
    {
        QTextCursor cursor(editor->ef()->document());
        cursor.setPosition(offset);
        return editor->ef()->cursorRect(cursor).center();
    }
    static QString TagText()
    {
        ImageRef image;
        image.ImageName = QStringLiteral("pic.png");
        image.id = 5;
        return image.TextWinRef();
    }
    // The bindings of a standard key, the one given left out.
    static QList<QKeySequence> Bindings(QKeySequence::StandardKey key, const QKeySequence& without = QKeySequence())
    {
        QList<QKeySequence> found = QKeySequence::keyBindings(key);
        found.removeAll(without);
        return found;
    }

    TestPrompts prompts;
    // An editor of page 100001 holding "See Setup here" with "Setup" a link to page 100002, all of
    // it selected.
    TextWin* OpenWithALink()
    {
        TextWin* editor = Open(100001);
        EditorTextArea& area = Area(editor);
        area.SetSelText(QStringLiteral("See Setup here"));
        area.Select(4, 5);
        area.SetSelTextColor(LinkRuns::kLinkColor);
        area.SetSelBold(true);
        area.SetSelUnderline(true);
        editor->Core().state.PageLinks->SetValue(QStringLiteral("Setup"),
            LinkRef(QStringLiteral("100002"), QStringLiteral("Setup"), 5, 5, QString(), false));
        area.Select(0, 14);
        return editor;
    }

    std::vector<std::unique_ptr<TextWin>> editors;
};

TEST_F(TextWinFieldTest, TheX11SelectionLeavesTheCopiedRecordsAndTheSelection)
{
    TextWin* one = OpenWithALink();
    Run(one, "EditCopy");
    ASSERT_FALSE(clips.LinkClip.isEmpty());

    TextWin* two = Open(100002);
    EditorTextArea& to = Area(two);
    to.SetSelText(QStringLiteral("hello world"));
    QTest::keyClick(two->ef(), Qt::Key_Left, Qt::ShiftModifier);
    // Qt hands every new selection to the X11 selection.
    delete SelectionOffer::Of(*two->ef());
    QTest::keyClick(two->ef(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(to.SelText(), QStringLiteral("ld")) << "the second Shift+Left extends the selection";

    to.Select(0, 0);
    Run(two, "EditPaste");
    EXPECT_TRUE(to.Text().startsWith(QStringLiteral("See Setup here")));
    ASSERT_TRUE(two->Core().state.PageLinks.has_value());
    EXPECT_TRUE(two->Core().state.PageLinks->HasKey(QStringLiteral("Setup"))) << "the copy's link record arrives";
}

TEST_F(TextWinFieldTest, ADropCopiesAndIsCheckedWhereItLands)
{
    TextWin* editor = Open(100001);
    EditorTextArea& area = Area(editor);
    area.SetSelText(QStringLiteral("see ") + TagText() + QStringLiteral(" here"));
    area.Select(0, 3);
    ASSERT_FALSE(editor->Core().state.WithinTag);
    const QString before = area.Text();

    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    // Shift proposes a move, as dragging a selection does.
    const auto drop = [&](int offset) {
        const QPoint where = PointAt(editor, offset);
        QDragEnterEvent enter(where, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(editor->ef()->viewport(), &enter);
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent event(where, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(event.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(editor->ef()->viewport(), &event);
        return event.dropAction();
    };

    // Into the image tag: the tag is what the checks see, and the drop is refused.
    EXPECT_EQ(drop(8), Qt::CopyAction);
    EXPECT_EQ(area.Text(), before);
    EXPECT_EQ(prompts.beeps, 1);

    const int here = int(before.indexOf(QStringLiteral("here")));
    EXPECT_EQ(drop(here + 1), Qt::CopyAction) << "the source keeps its text";
    EXPECT_EQ(area.Text(), QStringLiteral("see ") + TagText() + QStringLiteral(" hxere"));
    Run(editor, "EditUndo");
    EXPECT_EQ(area.Text(), before);
}

TEST_F(TextWinFieldTest, ADropFromAnotherPageBringsTheLinkRecordsItCarries)
{
    TextWin* one = OpenWithALink();
    // What a drag of the selection carries; nothing was copied.
    const std::unique_ptr<QMimeData> mime(SelectionOffer::Of(*one->ef()));
    ASSERT_TRUE(clips.LinkClip.isEmpty());

    TextWin* two = Open(100002);
    Area(two).SetSelText(QStringLiteral("end"));
    QDragEnterEvent enter(PointAt(two, 0), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(two->ef()->viewport(), &enter);
    QDropEvent event(PointAt(two, 0), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(two->ef()->viewport(), &event);
    EXPECT_TRUE(Area(two).Text().contains(QStringLiteral("See Setup here")));
    ASSERT_TRUE(two->Core().state.PageLinks.has_value());
    EXPECT_TRUE(two->Core().state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_TRUE(clips.LinkClip.isEmpty()) << "a drop is no copy";
}

TEST_F(TextWinFieldTest, OptionKeysTheGuardsLetThroughReachTheText)
{
    TextWin* editor = Open(100001);
    editor->Core().context.hooks.optionKeyDown = [] { return true; };
    EditorTextArea& area = Area(editor);
    const QString text = QStringLiteral("a [[placeholder]]Name[[/placeholder]] b");
    struct Case {
        Qt::Key key;
        QString after;
    };
    const Case cases[] = {
        { Qt::Key_Backspace, QStringLiteral("a  b") },
        { Qt::Key_Return, QStringLiteral("a [[placeholder]]Name[[/placeholder]]\r b") },
    };
    for (const Case& c : cases) {
        area.Select(0, area.Length());
        area.SetSelText(text);
        area.Select(5, 0);
        ASSERT_TRUE(editor->Core().state.WithinTag);
        QTest::keyClick(editor->ef(), c.key, Qt::AltModifier);
        EXPECT_EQ(area.Text(), c.after) << c.key;
    }

    // With nothing selected, Option-Backspace deletes nothing, not even a tag's bracket.
    const QString brackets = QStringLiteral("a [[b]] c");
    area.Select(0, area.Length());
    area.SetSelText(brackets);
    area.Select(7, 0);
    ASSERT_FALSE(editor->Core().state.WithinTag);
    QTest::keyClick(editor->ef(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(area.Text(), brackets);
}

TEST_F(TextWinFieldTest, QtsWordAndLineDeletionsDoNothing)
{
    TextWin* editor = Open(100001);
    EditorTextArea& area = Area(editor);
    area.SetSelText(QStringLiteral("one two three"));
    editor->IsDirty(false);
    QList<QKeySequence> keys;
    for (const auto key : { QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
             QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine })
        keys += Bindings(key);
    ASSERT_FALSE(keys.isEmpty());
    for (const QKeySequence& key : keys) {
        area.Select(6, 0);
        QTest::keySequence(editor->ef(), key);
        EXPECT_EQ(area.Text(), QStringLiteral("one two three")) << key.toString().toStdString();
    }
    EXPECT_FALSE(editor->IsDirty());
}

TEST_F(TextWinFieldTest, QtsClipboardKeysRunTheEditCommands)
{
    TextWin* editor = Open(100001);
    EditorTextArea& area = Area(editor);
    area.SetSelText(QStringLiteral("one two"));
    editor->Core().history.UndoInit();

    const QList<QKeySequence> cuts = Bindings(QKeySequence::Cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    ASSERT_FALSE(cuts.isEmpty());
    area.Select(4, 3);
    QTest::keySequence(editor->ef(), cuts.front());
    EXPECT_EQ(area.Text(), QStringLiteral("one "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    EXPECT_EQ(editor->Core().history.UndoMenuText(), QStringLiteral("Undo Cut"));
    Run(editor, "EditUndo");
    EXPECT_EQ(area.Text(), QStringLiteral("one two")) << "the cut is in the editor's history";

    // Copying nothing leaves the clipboard alone.
    const QList<QKeySequence> copies = Bindings(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    ASSERT_FALSE(copies.isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    area.Select(1, 0);
    QTest::keySequence(editor->ef(), copies.front());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    area.Select(0, 3);
    QTest::keySequence(editor->ef(), copies.front());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
}

TEST_F(TextWinFieldTest, InputMethodTextIsTypedThroughTheGuardsAndTheHistory)
{
    TextWin* editor = Open(100001);
    EditorTextArea& area = Area(editor);
    const auto send = [editor](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(editor->ef(), &event);
    };

    send(QString(), QStringLiteral("ab["));
    EXPECT_EQ(area.Text(), QStringLiteral("ab["));
    send(QString(), QStringLiteral("["));
    EXPECT_EQ(prompts.beeps, 1) << "no \"[[\" by composing either";
    EXPECT_EQ(area.Text(), QStringLiteral("ab["));
    Run(editor, "EditUndo");
    EXPECT_EQ(area.Text(), QString()) << "composed text is typing";

    // Composing over a selected image tag starts after the tag and leaves it whole.
    area.SetSelText(QStringLiteral("see ") + TagText() + QStringLiteral(" here"));
    area.Select(8, 0);
    ASSERT_TRUE(editor->Core().state.InImage);
    send(QStringLiteral("e"), QString());
    EXPECT_EQ(area.Text(), QStringLiteral("see ") + TagText() + QStringLiteral(" here"));
    // Text around the caret that an input method asks to replace stays.
    QInputMethodEvent replacing(QStringLiteral("e"), {});
    replacing.setCommitString(QString(), -3, 3);
    QCoreApplication::sendEvent(editor->ef(), &replacing);
    EXPECT_EQ(area.Text(), QStringLiteral("see ") + TagText() + QStringLiteral(" here"));
    send(QString(), QString::fromUtf8("é"));
    EXPECT_EQ(area.Text(), QStringLiteral("see ") + TagText() + QString::fromUtf8("é here"));
    SavePicture(editor, QStringLiteral("TextWinField-composed-after-tag"));

    // Over an ordinary selection the committed text replaces it, as a typed key does; given up,
    // composing leaves the selection as it was.
    area.Select(0, area.Length());
    area.SetSelText(QStringLiteral("the teh fox"));
    area.Select(7, -3);
    send(QStringLiteral("e"), QString());
    send(QString(), QString());
    EXPECT_EQ(area.SelStart(), 4);
    EXPECT_EQ(area.SelLength(), 3);
    send(QStringLiteral("e"), QString());
    send(QString(), QString::fromUtf8("é"));
    EXPECT_EQ(area.Text(), QString::fromUtf8("the é fox"));
}

} // namespace
