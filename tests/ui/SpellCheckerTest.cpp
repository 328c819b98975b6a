// Spelling: which words of a paragraph are checked and found misspelt, finding the dictionary for
// the desktop's language, and the highlighter's marks, which must never touch the text itself.

#include "ui/SpellChecker.h"
#include "TestText.h"
#include "ui/SpellHighlighter.h"

#include "QtPrinting.h"
#include "TestSupport.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

using TestSupport::DataPath;
using TestSupport::WriteFile;

std::shared_ptr<const SpellChecker> FixtureChecker()
{
    return SpellChecker::Shared(DataPath(QStringLiteral("ui/spelling/en_TEST")));
}

// The misspelt words as "start:word" items, so that a failure shows what was marked.
QStringList Misspelt(const SpellChecker& checker, const QString& text, bool* inRawHTML = nullptr)
{
    QStringList found;
    for (const SpellWords::Range& range : checker.MisspeltRanges(text, inRawHTML))
        found.append(QString::number(range.start) + u':' + text.mid(range.start, range.length));
    return found;
}

// The spell marks the highlighter laid over a paragraph, as "start:word".
QStringList Marks(const QTextBlock& block)
{
    QStringList found;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        EXPECT_EQ(range.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        EXPECT_EQ(range.format.underlineColor(), QColor(Qt::red));
        found.append(QString::number(range.start) + u':' + block.text().mid(range.start, range.length));
    }
    return found;
}

} // namespace

TEST(SpellCheckerTest, TheFixtureDictionaryOpensAndAnswers)
{
    const auto checker = FixtureChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->IsCorrect(S("quick")));
    EXPECT_FALSE(checker->IsCorrect(S("qick")));
    // One checker per dictionary for the whole application.
    EXPECT_EQ(FixtureChecker(), checker);
    EXPECT_EQ(SpellChecker::Shared(DataPath(QStringLiteral("ui/spelling/missing"))), nullptr);
}

TEST(SpellCheckerTest, MisspeltRangesSkipMarkupNumbersAcronymsAndAddresses)
{
    const auto checker = FixtureChecker();
    ASSERT_NE(checker, nullptr);
    struct Case {
        const char* text;
        QStringList misspelt;
    };
    const Case cases[] = {
        { "the qick brown fox", { S("4:qick") } },
        { "Teh quick", { S("0:Teh") } },
        { "", {} },
        { "  ... , ;", {} },
        // Page markup: the words inside tags are the tag's own.
        { "see [[lnik]] page", {} },
        { "[[style=\"Hedline\"]]the[[/style]] qick", { S("33:qick") } },
        { "the[[anchr name=\"x\"]]dgo", { S("21:dgo") } },
        { "a tag being typed [[anchr nme", { S("0:a"), S("2:tag"), S("6:being"), S("12:typed") } },
        // An image's settings and a placeholder's name are markup, the words after them are not.
        { "[[IMAGELINK]]src=pictre.png; id=\"1\"[[/IMAGELINK]] qick", { S("50:qick") } },
        { "[[placeholder]]ProdctName[[/placeholder]] dgo", { S("42:dgo") } },
        { "[[placeholder]]ProdctName", {} },
        // Numbers and acronyms.
        { "fox2 3rd 42 the", {} },
        { "NASA HTML the", {} },
        // Apostrophes, straight and typographic.
        { "don't dont", { S("6:dont") } },
        { "don\u2019t it\u2019s", {} },
        { "'the' \"fox\"", {} },
        // Letters beyond ASCII, and a character outside the BMP before a word: two UTF-16 units.
        { "café cafè naïve", { S("5:cafè") } },
        { "\U0001F600 qick", { S("3:qick") } },
        { "\U0001D4B3 the bröwn", { S("7:bröwn") } },
        // Addresses.
        { "see https://exmple.com/pge and www.exmple.com", {} },
        { "mail me@exmple.com or mailto:yu@exmple.com", { S("0:mail"), S("19:or") } },
        // Raw HTML sections.
        { "the <ZOVHTML><dvi>qick</dvi></ZOVHTML> brwn", { S("39:brwn") } },
        { "the <zovhtml><dvi>qick", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Misspelt(*checker, S(c.text)), c.misspelt) << c.text;
}

TEST(SpellCheckerTest, ARawHTMLSectionCarriesOverParagraphs)
{
    const auto checker = FixtureChecker();
    ASSERT_NE(checker, nullptr);
    bool inRawHTML = false;
    EXPECT_EQ(Misspelt(*checker, S("the <ZOVHTML><p>"), &inRawHTML), QStringList());
    EXPECT_TRUE(inRawHTML);
    EXPECT_EQ(Misspelt(*checker, S("<b>qick</b>"), &inRawHTML), QStringList());
    EXPECT_TRUE(inRawHTML);
    EXPECT_EQ(Misspelt(*checker, S("qick</ZOVHTML> brwn"), &inRawHTML), QStringList { S("15:brwn") });
    EXPECT_FALSE(inRawHTML);
}

TEST(SpellCheckerTest, ADictionaryInALegacyEncodingChecksConvertedWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).filePath(QStringLiteral("fr_TEST"));
    ASSERT_TRUE(WriteFile(base + QStringLiteral(".aff"), QByteArray("SET ISO8859-1\n")));
    ASSERT_TRUE(WriteFile(base + QStringLiteral(".dic"), S("2\ncafé\nnaïve\n").toLatin1()));
    const SpellChecker checker(base);
    ASSERT_TRUE(checker.IsOpen());
    EXPECT_TRUE(checker.IsCorrect(S("café")));
    EXPECT_TRUE(checker.IsCorrect(S("naïve")));
    EXPECT_FALSE(checker.IsCorrect(S("cafè")));
    // Not even writable in the dictionary's encoding.
    EXPECT_FALSE(checker.IsCorrect(S("caf\u0113")));
    EXPECT_EQ(Misspelt(checker, S("café naive")), QStringList { S("5:naive") });
}

TEST(SpellCheckerTest, ADictionaryThatDoesNotOpenFindsEveryWordRight)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).filePath(QStringLiteral("xx_TEST"));
    ASSERT_TRUE(WriteFile(base + QStringLiteral(".aff"), QByteArray("SET NO-SUCH-ENCODING\n")));
    ASSERT_TRUE(WriteFile(base + QStringLiteral(".dic"), QByteArray("1\nword\n")));
    const SpellChecker unknownEncoding(base);
    EXPECT_FALSE(unknownEncoding.IsOpen());
    EXPECT_TRUE(unknownEncoding.IsCorrect(S("qick")));
    EXPECT_TRUE(unknownEncoding.MisspeltRanges(S("qick brwn")).isEmpty());
    const SpellChecker missing(QDir(dir.path()).filePath(QStringLiteral("none")));
    EXPECT_FALSE(missing.IsOpen());
}

TEST(SpellCheckerTest, TheDictionaryIsFoundForTheLocaleItsLanguageOrElseEnglish)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("personal")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("system")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("bare")));
    const auto pair = [&root](const char* name, bool withDic = true) {
        const QString base = root.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteFile(base + QStringLiteral(".aff"), QByteArray("SET UTF-8\n")));
        if (withDic) {
            EXPECT_TRUE(WriteFile(base + QStringLiteral(".dic"), QByteArray("1\nword\n")));
        }
    };
    pair("personal/en_GB");
    pair("system/en_GB");
    pair("system/en_US");
    pair("system/de_CH");
    pair("system/de_AT");
    pair("system/pt");
    pair("system/fr_FR", false);
    pair("bare/it_IT");
    const QStringList folders { root.filePath(QStringLiteral("personal")), root.filePath(QStringLiteral("system")) };

    struct Case {
        const char* locale;
        QStringList folders;
        const char* found;
    };
    const QStringList bare { root.filePath(QStringLiteral("bare")) };
    const Case cases[] = {
        { "en_GB", folders, "personal/en_GB" },
        { "en-GB", folders, "personal/en_GB" },
        { "en_US", folders, "system/en_US" },
        { "de_CH", folders, "system/de_CH" },
        // The language alone: its plain dictionary, else the first of its regions.
        { "de_DE", folders, "system/de_AT" },
        { "pt_BR", folders, "system/pt" },
        { "en_AU", folders, "personal/en_GB" },
        // No dictionary of the language (an .aff alone is none): English.
        { "fr_FR", folders, "system/en_US" },
        { "C", folders, "system/en_US" },
        { "", folders, "system/en_US" },
        { "fr_FR", bare, "" },
        { "it_IT", bare, "bare/it_IT" },
        { "it_IT", {}, "" },
    };
    for (const Case& c : cases) {
        const QString expected = *c.found == 0 ? QString() : root.filePath(QString::fromLatin1(c.found));
        EXPECT_EQ(SpellChecker::FindDictionary(QString::fromLatin1(c.locale), c.folders), expected) << c.locale;
    }
}

TEST(SpellCheckerTest, TheSystemFoldersIncludeTheDebianOnes)
{
    const QStringList folders = SpellChecker::DictionaryFolders();
    EXPECT_TRUE(folders.contains(QStringLiteral("/usr/share/hunspell")));
    EXPECT_TRUE(folders.contains(QStringLiteral("/usr/share/myspell/dicts")));
    EXPECT_EQ(folders.size(), QSet<QString>(folders.cbegin(), folders.cend()).size());
}

TEST(SpellHighlighterTest, MarksMisspeltWordsAndLeavesTheDocumentAlone)
{
    QTextDocument document;
    // As in a text area: edits reach the highlighter only through a laid-out document.
    document.documentLayout();
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(S("the "));
    cursor.insertText(S("qick"), bold);
    cursor.insertText(S(" fox"), QTextCharFormat());
    document.setModified(false);
    const QString html = document.toHtml();
    const int undoSteps = document.availableUndoSteps();
    QSignalSpy contents(&document, &QTextDocument::contentsChanged);
    QSignalSpy change(&document, &QTextDocument::contentsChange);
    QSignalSpy undoAdded(&document, &QTextDocument::undoCommandAdded);

    auto* highlighter = new SpellHighlighter(&document);
    highlighter->SetChecker(FixtureChecker());
    // Qt's own first pass would have come from the event loop.
    QCoreApplication::processEvents();

    EXPECT_EQ(Marks(document.firstBlock()), QStringList { S("4:qick") });
    QTextCursor at(&document);
    at.setPosition(6);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(at.charFormat().fontUnderline());
    EXPECT_EQ(at.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_EQ(document.toHtml(), html);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.availableUndoSteps(), undoSteps);
    EXPECT_EQ(contents.count(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(undoAdded.count(), 0);

    // Mending the word takes its mark away; a new misspelling gets one.
    cursor.setPosition(5);
    cursor.insertText(S("u"));
    EXPECT_TRUE(Marks(document.firstBlock()).isEmpty());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(S(" jmps"));
    EXPECT_EQ(Marks(document.firstBlock()), QStringList { S("14:jmps") });

    highlighter->SetChecker(nullptr);
    EXPECT_TRUE(Marks(document.firstBlock()).isEmpty());
}

// The text area's other marks are drawn with the spelling marks, one over the other where they
// meet, and neither reaches the text or tells of a change.
TEST(SpellHighlighterTest, OtherMarksAreDrawnWithTheSpellingMarks)
{
    QTextDocument document(S("the qick fox"));
    document.documentLayout();
    QSignalSpy contents(&document, &QTextDocument::contentsChanged);
    auto* highlighter = new SpellHighlighter(&document);
    highlighter->SetChecker(FixtureChecker());
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    // Marks "e qi", wherever it stands.
    highlighter->SetMarkFinder([&red](const QString& paragraph) {
        QList<QTextLayout::FormatRange> ranges;
        const int at = int(paragraph.indexOf(S("e qi")));
        if (at >= 0)
            ranges.append({ at, 4, red });
        return ranges;
    });
    const auto looks = [&document] {
        QStringList found;
        const QTextBlock block = document.firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            found.append(QString::number(range.start) + u':' + block.text().mid(range.start, range.length)
                + (range.format.foreground().color() == QColor(Qt::red) ? S(" red") : QString())
                + (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline ? S(" wavy") : QString()));
        return found;
    };
    EXPECT_EQ(looks(), (QStringList { S("2:e  red"), S("4:qi red wavy"), S("6:ck wavy") }));
    EXPECT_EQ(contents.count(), 0);

    // The marks follow the text; an empty finder takes them away, and spelling stays.
    QTextCursor(&document).insertText(S("I "));
    EXPECT_EQ(looks(), (QStringList { S("4:e  red"), S("6:qi red wavy"), S("8:ck wavy") }));
    highlighter->SetMarkFinder({});
    EXPECT_EQ(looks(), QStringList { S("6:qick wavy") });
}

TEST(SpellHighlighterTest, ARawHTMLSectionOverParagraphsIsLeftUnmarked)
{
    QTextDocument document(S("<ZOVHTML>\nqick\n</ZOVHTML>\nbrwn"));
    document.documentLayout();
    auto* highlighter = new SpellHighlighter(&document);
    highlighter->SetChecker(FixtureChecker());
    const QTextBlock first = document.firstBlock();
    EXPECT_TRUE(Marks(first.next()).isEmpty());
    EXPECT_EQ(Marks(first.next().next().next()), QStringList { S("0:brwn") });
    // Taking the opening tag out brings the words below it into the check.
    QTextCursor cursor(first);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(Marks(first.next()), QStringList { S("0:qick") });
}

TEST(SpellHighlighterTest, APlainTextFieldIsMarkedWithoutReportingAChange)
{
    QPlainTextEdit field;
    field.setPlainText(S("the qick fox"));
    QSignalSpy changed(&field, &QPlainTextEdit::textChanged);
    auto* highlighter = new SpellHighlighter(field.document());
    highlighter->SetChecker(FixtureChecker());
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Marks(field.document()->firstBlock()), QStringList { S("4:qick") });
    // Typing still reports its change, once per key.
    field.moveCursor(QTextCursor::End);
    QTest::keyClicks(&field, S(" dgo"));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(Marks(field.document()->firstBlock()), (QStringList { S("4:qick"), S("13:dgo") }));
    EXPECT_FALSE(field.document()->isUndoAvailable() && field.document()->availableUndoSteps() > 4);
}
