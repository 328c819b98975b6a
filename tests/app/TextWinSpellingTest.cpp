// Spelling marks in a page editor of a running application: they show on misspelt words and
// leave the page alone: its saved text, its undo history and its changed flag.

#include "TestSupport.h"
#include "TextWinFixture.h"
#include "ui/SpellChecker.h"
#include "ui/SpellHighlighter.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

class TextWinSpellingTest : public TextWinFixture {
protected:
    // The spell marks of a paragraph, as "start:word".
    static QStringList Marks(const QTextBlock& block)
    {
        QStringList found;
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            EXPECT_EQ(range.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
            found.append(QString::number(range.start) + u':' + block.text().mid(range.start, range.length));
        }
        return found;
    }
};

} // namespace

TEST_F(TextWinSpellingTest, MarksLeaveThePageItsHistoryAndItsChangedFlagAlone)
{
    // A page with a bold misspelt word, saved and opened afresh.
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("The qick brown fox jumps over the lazy dgo"));
    area.Select(4, 4);
    area.SetSelBold(true);
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    // Whatever Qt queued when the marks were attached has run by now.
    QCoreApplication::processEvents();
    EXPECT_FALSE(again->IsDirty());
    auto* highlighter = again->ef()->document()->findChild<SpellHighlighter*>();
    ASSERT_NE(highlighter, nullptr);

    PageEditorCore& core = again->Core();
    const QString rtf = core.context.area.RTFData();
    const qsizetype undos = core.history.Undos().size();
    QSignalSpy textChanged(again->ef(), &QTextEdit::textChanged);
    highlighter->SetChecker(SpellChecker::Shared(TestSupport::DataPath(QStringLiteral("ui/spelling/en_TEST"))));
    QCoreApplication::processEvents();

    const QTextBlock block = again->ef()->document()->firstBlock();
    EXPECT_EQ(Marks(block), (QStringList { QStringLiteral("4:qick"), QStringLiteral("39:dgo") }));
    EXPECT_EQ(textChanged.count(), 0);
    EXPECT_FALSE(again->IsDirty());
    EXPECT_FALSE(again->isWindowModified());
    EXPECT_EQ(core.history.Undos().size(), undos);
    EXPECT_EQ(core.context.area.RTFData(), rtf);
    QTextCursor at(again->ef()->document());
    at.setPosition(6);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);

    // Typing is still a change, with its history, and its word is checked as it is typed.
    core.context.area.Select(core.context.area.Length(), 0);
    again->ef()->setFocus();
    QTest::keyClicks(again->ef(), QStringLiteral(" adn"));
    EXPECT_TRUE(again->IsDirty());
    EXPECT_GT(core.history.Undos().size(), undos);
    EXPECT_EQ(
        Marks(block), (QStringList { QStringLiteral("4:qick"), QStringLiteral("39:dgo"), QStringLiteral("43:adn") }));
    SavePicture(again, QStringLiteral("TextWin-spelling"));
}
