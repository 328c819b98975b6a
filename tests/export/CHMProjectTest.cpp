/*
 * Pins the text of the CHM project file byte by byte, along with the two inputs that shape it
 * most: the window definition line and the locale table that supplies the language code. Most
 * tests start from a book with its options off, switch on what they examine, save into a temporary
 * folder and compare the bytes read back with CRLF lines in Windows-1252. Others call the text
 * builders directly, so no file is involved. The last group checks how the locale table is parsed
 * and searched, first on small literal tables and then on the one in the resources folder.
 */
#include "export/CHMProject.h"
#include "export/MSLocaleTable.h"
#include "export/Windows1252.h"
#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::CrLf;

// Shared by the project tests, which hand out both references and pointers to it, so the table has
// to outlive each call.
const MSLocaleTable& FixtureLocales()
{
    // One row per locale, ended by a carriage return: language, region and hexadecimal code,
    // separated by tabs. The first row is looked up as "English (United States)" and gives 409.
    static const MSLocaleTable table = MSLocaleTable::FromText(
        QStringLiteral("English\tUnited States\t409\rGerman\tGermany\t407\rFrench\tFrance\t40c\r"));
    return table;
}

// Every CHM option off; the tests switch on what they need.
void PlainBook(BookSettings& book, const QString& title)
{
    book.Title(title);
    book.HasCHMIndex = false;
    book.HasCHMContents = false;
    book.HasCHMFullSearch = false;
    // With no language set, the Language line falls back to English (United States), which is why
    // the plain expectations below contain 0x409.
    book.CHMBaseLanguage.clear();
    book.NavWidth(200);
    // The window line holds corners, not sizes: from 0, 0, 640 and 480 it gets [0,0,640,480].
    book.WinLeft = 0;
    book.WinTop = 0;
    book.WinWidth = 640;
    book.WinHeight = 480;
    book.HasShowHideBtn = book.HasBackBtn = book.HasForwardBtn = false;
    book.HasRefreshBtn = book.HasOptionsBtn = book.HasPrintBtn = false;
}

class CHMProjectTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each one starts with an empty
    // folder, which is removed with the fixture.
    QTemporaryDir dir;
    // The project file is written beside this folder, in its parent. The folder itself is not
    // created here, and saving succeeds without it.
    QString PageFolder() const { return dir.filePath(QStringLiteral("html")); }
    QByteArray Written(const QString& name) const { return TestSupport::ReadFile(dir.filePath(name)); }
};

TEST_F(CHMProjectTest, WritesTheWholeProjectOfABookWithEveryOption)
{
    BookSettings book;
    PlainBook(book, QStringLiteral("Sample Book"));
    book.HasCHMIndex = book.HasCHMContents = book.HasCHMFullSearch = true;
    // The full name as the table builds it, language and then region in parentheses; that is what
    // finds code 407 and gives 0x407.
    book.CHMBaseLanguage = QStringLiteral("German (Germany)");
    book.NavWidth(250);
    // Offsets that are not zero show that the size is added to the origin: 10 + 800 and 20 + 600
    // give the corners 810 and 620 in the expected line.
    book.WinLeft = 10;
    book.WinTop = 20;
    book.WinWidth = 800;
    book.WinHeight = 600;
    // The six button bits combine to 0x2 + 0x4 + 0x8 + 0x20 + 0x1000 + 0x2000 = 0x302E, the word
    // after the pane width 250.
    book.HasShowHideBtn = book.HasBackBtn = book.HasForwardBtn = true;
    book.HasRefreshBtn = book.HasOptionsBtn = book.HasPrintBtn = true;

    int yields = 0;
    // Counts how often saving gives way to the caller's callback; the two listed pages are
    // expected to give two calls.
    const BusyScope busy([&yields] { ++yields; });
    ASSERT_TRUE(CHMProject::SaveCHMProjectFile(
        PageFolder(), { QStringLiteral("100001.htm"), QStringLiteral("100002.htm") }, book, FixtureLocales()));
    EXPECT_EQ(yields, 2);
    // Order, spelling and blank lines are all compared. The pages are passed as bare names and
    // listed under html/, and the last line, [INFOTYPES], has no line ending.
    EXPECT_EQ(Written(QStringLiteral("Sample Book HHP File.hhp")),
        CrLf({ "[OPTIONS]", "Auto Index=Yes", "Binary Index=Yes", "Compatibility=1.1 or later",
            "Compiled file=Sample Book.chm", "Contents file=contents.hhc", "Default Window=mainwindow",
            "Default topic=html/index.htm", "Display compile progress=No", "Full-text search=Yes",
            "Index file=helpindex.hhk", "Language=0x407 German (Germany)", "Title=Sample Book", "", "[WINDOWS]",
            "mainwindow=\"Sample Book\",\"contents.hhc\",helpindex.hhk,\"html/index.htm\",\"html/index.htm\","
            ",,,,0x42520,250,0x302E,[10,20,810,620],0x0,0x0,,0,0,0,",
            "", "", "[FILES]", "html/100001.htm", "html/100002.htm", "", "", "[INFOTYPES]" }));
}

// The Contents file and Index file lines disappear altogether, but their places in the window line
// stay as empty fields between commas, so the later fields keep their positions.
TEST_F(CHMProjectTest, LeavesOutContentsAndIndexLinesWhenTheyAreOff)
{
    BookSettings book;
    PlainBook(book, QStringLiteral("Plain"));

    ASSERT_TRUE(CHMProject::SaveCHMProjectFile(PageFolder(), {}, book, FixtureLocales()));
    EXPECT_EQ(Written(QStringLiteral("Plain HHP File.hhp")),
        CrLf({ "[OPTIONS]", "Auto Index=No", "Binary Index=No", "Compatibility=1.1 or later", "Compiled file=Plain.chm",
            "Default Window=mainwindow", "Default topic=html/index.htm", "Display compile progress=No",
            "Full-text search=No", "Language=0x409 English (United States)", "Title=Plain", "", "[WINDOWS]",
            "mainwindow=\"Plain\",,,\"html/index.htm\",\"html/index.htm\",,,,,0x42120,200,0x0,[0,0,640,480],"
            "0x0,0x0,,0,0,0,",
            "", "", "[FILES]", "", "", "[INFOTYPES]" }));
}

TEST_F(CHMProjectTest, ReplacesAnOlderProjectFile)
{
    BookSettings book;
    PlainBook(book, QStringLiteral("Plain"));
    const QString path = dir.filePath(QStringLiteral("Plain HHP File.hhp"));
    // Longer than the new project text, so a save that overwrote without truncating would leave a
    // tail of x bytes and fail the comparison.
    ASSERT_TRUE(TestSupport::WriteFile(path, QByteArray(4096, 'x')));

    ASSERT_TRUE(CHMProject::SaveCHMProjectFile(PageFolder(), {}, book, FixtureLocales()));
    EXPECT_EQ(TestSupport::ReadFile(path), CHMProject::ProjectFileText({}, book, FixtureLocales()));
}

TEST_F(CHMProjectTest, FailsWhenTheOutputFolderIsMissing)
{
    BookSettings book;
    PlainBook(book, QStringLiteral("Plain"));
    // The parent folder "gone" does not exist. Saving must report failure and not create it, as
    // the last check confirms; an empty page folder fails as well.
    EXPECT_FALSE(CHMProject::SaveCHMProjectFile(dir.filePath(QStringLiteral("gone/html")), {}, book, FixtureLocales()));
    EXPECT_FALSE(CHMProject::SaveCHMProjectFile(QString(), {}, book, FixtureLocales()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

TEST(CHMWindowDefinition, ButtonWordAndPaneStyle)
{
    // The button is a pointer to a member of the settings, so a single loop can switch on one flag
    // at a time; null stands for no button.
    struct Case {
        bool BookSettings::*button;
        const char* word;
    };
    const Case cases[] = {
        { nullptr, "0x0" },
        { &BookSettings::HasShowHideBtn, "0x2" },
        { &BookSettings::HasBackBtn, "0x4" },
        { &BookSettings::HasForwardBtn, "0x8" },
        { &BookSettings::HasRefreshBtn, "0x20" },
        { &BookSettings::HasOptionsBtn, "0x1000" },
        { &BookSettings::HasPrintBtn, "0x2000" },
    };
    for (const Case& c : cases) {
        BookSettings book;
        PlainBook(book, QStringLiteral("T"));
        if (c.button)
            book.*c.button = true;
        const QString line = CHMProject::CHMWindowDefinition(book);
        // The commas and the bracket around the word make the match exact: without them 0x2 would
        // also be found in 0x20 and 0x2000.
        EXPECT_TRUE(line.contains(QStringLiteral(",0x42120,200,") + QLatin1StringView(c.word) + QStringLiteral(",[")))
            << c.word << ": " << line.toStdString();
    }

    BookSettings book;
    PlainBook(book, QStringLiteral("T"));
    // Full-text search changes the pane style from 0x42120 to 0x42520, a difference of 0x400.
    book.HasCHMFullSearch = true;
    book.WinLeft = -5;
    // Top plus height is 2147484000, above the largest 32-bit signed value 2147483647, so the sum
    // must be formed in a wider type. The negative left edge gives -5 + 100 = 95.
    book.WinTop = 2147483000;
    book.WinWidth = 100;
    book.WinHeight = 1000;
    EXPECT_EQ(CHMProject::CHMWindowDefinition(book),
        QStringLiteral("mainwindow=\"T\",,,\"html/index.htm\",\"html/index.htm\",,,,,0x42520,200,0x0,"
                       "[-5,2147483000,95,2147484000],0x0,0x0,,0,0,0,"));
}

TEST(CHMProjectLanguage, NameAndCodeOfTheLanguageLine)
{
    // The default language is looked up too: a table listing it as 1409 yields 0x1409, and one
    // without it yields the built-in 0x409.
    const MSLocaleTable withoutEnglish = MSLocaleTable::FromText(QStringLiteral("German\tGermany\t407\r"));
    const MSLocaleTable otherEnglish = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t1409\r"));
    struct Case {
        const char* language;
        const MSLocaleTable* table;
        const char* line;
    };
    // An unknown name keeps its text but gets code 0x409. "French" alone counts as unknown here,
    // because this lookup needs the whole name "French (France)", unlike FirstLocaleMatch.
    const Case cases[] = {
        { "", &FixtureLocales(), "Language=0x409 English (United States)" },
        { "", &otherEnglish, "Language=0x1409 English (United States)" },
        { "", &withoutEnglish, "Language=0x409 English (United States)" },
        { "French (France)", &FixtureLocales(), "Language=0x40c French (France)" },
        // The table's names compare ignoring case; the book's spelling is what is written.
        { "german (GERMANY)", &FixtureLocales(), "Language=0x407 german (GERMANY)" },
        { "Klingon", &FixtureLocales(), "Language=0x409 Klingon" },
        { "French", &FixtureLocales(), "Language=0x409 French" },
    };
    for (const Case& c : cases) {
        BookSettings book;
        PlainBook(book, QStringLiteral("T"));
        book.CHMBaseLanguage = QString::fromUtf8(c.language);
        const QByteArray text = CHMProject::ProjectFileText({}, book, *c.table);
        // The line break in front and the Title line behind make this match the complete Language
        // line, not a part of it.
        const QByteArray expected = QByteArray("\r\n") + c.line + "\r\nTitle=T\r\n";
        EXPECT_TRUE(text.contains(expected)) << c.language;
    }
}

// Titles and names come from the book and must neither break a line of the project file, nor
// the quoted window title, nor become a path outside the output folder.
TEST_F(CHMProjectTest, AwkwardTitlesStayInTheirLinesAndFileNames)
{
    struct Case {
        const char* title;
        const char* fileName;
        const char* titleLine;
        const char* windowTitle;
    };
    // Some literals are split after a hex escape because a following letter such as b would be
    // read as another hex digit. In file names, reserved characters become "_", trailing dots and
    // spaces go, and an empty title becomes "Help". In the lines, a CR LF pair becomes one space,
    // and so does U+2028, which is why "Hilfe" is followed by three spaces.
    const Case cases[] = {
        { "Say \"Hi\"", "Say _Hi_ HHP File.hhp", "Title=Say \"Hi\"", "mainwindow=\"Say 'Hi'\"," },
        { "Two\r\nLines\n[FILES]", "Two Lines [FILES] HHP File.hhp", "Title=Two Lines [FILES]",
            "mainwindow=\"Two Lines [FILES]\"," },
        { "Tab\there", "Tab here HHP File.hhp", "Title=Tab here", "mainwindow=\"Tab here\"," },
        { "../../etc/passwd", ".._.._etc_passwd HHP File.hhp", "Title=../../etc/passwd",
            "mainwindow=\"../../etc/passwd\"," },
        { "a:b*c?<d>|e\\f", "a_b_c__d__e_f HHP File.hhp", "Title=a:b*c?<d>|e\\f", "mainwindow=\"a:b*c?<d>|e\\f\"," },
        { "Guide, Volume 2", "Guide, Volume 2 HHP File.hhp", "Title=Guide, Volume 2",
            "mainwindow=\"Guide, Volume 2\"," },
        { "Notes. ", "Notes HHP File.hhp", "Title=Notes. ", "mainwindow=\"Notes. \"," },
        { "", "Help HHP File.hhp", "Title=", "mainwindow=\"\"," },
        // The file names are UTF-8 on disk; the lines are Windows-1252, and what it lacks is
        // "_" in a file name and "?" elsewhere.
        { "\xC3\x9C"
          "ber Hilfe \xE2\x80\xA8 x",
            "\xC3\x9C"
            "ber Hilfe   x HHP File.hhp",
            "Title=\xDC"
            "ber Hilfe   x",
            "mainwindow=\"\xDC"
            "ber Hilfe   x\"," },
        { "\xE2\x98\x83 Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "_ Caf\xC3\xA9 \xE2\x82\xAC _ HHP File.hhp",
            "Title=? Caf\xE9 \x80 ?", "mainwindow=\"? Caf\xE9 \x80 ?\"," },
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        BookSettings book;
        PlainBook(book, QString::fromUtf8(c.title));
        // A line break in the language must not start a new line either; it becomes a space, and
        // since the name is not in the table the code is 0x409.
        book.CHMBaseLanguage = QStringLiteral("Odd\nLanguage");
        ASSERT_TRUE(CHMProject::SaveCHMProjectFile(
            out.filePath(QStringLiteral("html")), { QStringLiteral("100001.htm") }, book, FixtureLocales()))
            << c.title;
        // Exactly one entry may appear, directly in the output folder. Hidden files are included
        // because a name such as ".._.._etc_passwd" starts with a dot and would otherwise be
        // missed on Unix.
        const QStringList entries = QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        ASSERT_EQ(entries, QStringList { QString::fromUtf8(c.fileName) }) << c.title;

        const QByteArray text = TestSupport::ReadFile(out.filePath(QString::fromUtf8(c.fileName)));
        const QList<QByteArray> lines = text.split('\n');
        // Fixed by the plain book with one page: 11 lines from [OPTIONS] to Title, a blank, two
        // for the window, two blanks, two for the files, two blanks and [INFOTYPES]. The indexes
        // below rely on it, so the count is asserted first.
        ASSERT_EQ(lines.size(), 21) << c.title;
        // Stops before the last line, which has no ending. Elsewhere the only carriage return is
        // the one before the line feed.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith('\r') && lines[i].indexOf('\r') == lines[i].size() - 1) << c.title;
        // The help file shares the cleaned base name of the project file, so "Say _Hi_ HHP
        // File.hhp" goes with "Say _Hi_.chm".
        const QString compiled
            = QString::fromUtf8(c.fileName).replace(QStringLiteral(" HHP File.hhp"), QStringLiteral(".chm"));
        EXPECT_EQ(lines[4], "Compiled file=" + Windows1252::WithReferences(compiled) + '\r') << c.title;
        EXPECT_EQ(lines[9], QByteArray("Language=0x409 Odd Language\r"));
        EXPECT_EQ(lines[10], QByteArray(c.titleLine) + '\r');
        EXPECT_TRUE(lines[13].startsWith(c.windowTitle)) << lines[13].toStdString();
        // Two quotes around the title and two around each of the two topic paths. A quote inside
        // the title has become an apostrophe, so it adds none.
        EXPECT_EQ(lines[13].count('"'), 6) << c.title;
        // The real section header is still at its place, even for the title that contains
        // "[FILES]" after a line break.
        EXPECT_EQ(lines[16], "[FILES]\r");
        EXPECT_EQ(lines[17], "html/100001.htm\r");
    }
}

// The extras follow the pages under their own paths; one the code page cannot name is left out
// and told, rather than listed under a name that would be a different, missing file.
TEST_F(CHMProjectTest, ExtrasAreListedAfterThePagesWhenTheCodePageNamesThem)
{
    BookSettings book;
    PlainBook(book, QStringLiteral("Plain"));
    QStringList log;
    // The first extra has a character the code page holds as the byte E9, the second a snowman it
    // lacks, the third plain ASCII. Only the second is dropped, leaving one log line that names
    // it.
    ASSERT_TRUE(
        CHMProject::SaveCHMProjectFile(PageFolder(), { QStringLiteral("100001.htm") }, book, FixtureLocales(), &log,
            { QStringLiteral("extras/Caf\u00e9.mov"), QStringLiteral("extras/\u2603.mov"),
                QStringLiteral("extras/scripts/open.scpt") }));
    const QByteArray text = Written(QStringLiteral("Plain HHP File.hhp"));
    EXPECT_TRUE(text.endsWith("[FILES]\r\nhtml/100001.htm\r\nextras/Caf\xE9.mov\r\nextras/scripts/open.scpt\r\n"
                              "\r\n\r\n[INFOTYPES]"))
        << text.toStdString();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("extras/\u2603.mov"))) << log.first().toStdString();
    // A line break in a path would split the entry in two, so such a file cannot be listed.
    EXPECT_FALSE(CHMProject::CanListFile(QStringLiteral("extras/a\nb.mov")));
}

TEST_F(CHMProjectTest, CharactersOutsideTheCodePageAreReplacedAndNoted)
{
    struct Case {
        const char* title;
        const char* language;
        bool noted;
    };
    // The accented letter, the dash and the euro sign are all in Windows-1252 and need no note. A
    // snowman in the title or a Cyrillic language name does.
    const Case cases[] = {
        { "Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC", "", false },
        { "\xE2\x98\x83", "", true },
        { "Plain", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", true },
    };
    for (const Case& c : cases) {
        QTemporaryDir out;
        BookSettings book;
        PlainBook(book, QString::fromUtf8(c.title));
        book.CHMBaseLanguage = QString::fromUtf8(c.language);
        // A line already in the log must survive: the note is appended after it, and the list is
        // not cleared.
        QStringList log { QStringLiteral("earlier line") };
        ASSERT_TRUE(
            CHMProject::SaveCHMProjectFile(out.filePath(QStringLiteral("html")), {}, book, FixtureLocales(), &log))
            << c.title;
        QStringList expected { QStringLiteral("earlier line") };
        if (c.noted)
            expected.append(QString::fromUtf16(CHMProject::kReplacedNote));
        EXPECT_EQ(log, expected) << c.title;
        // The name is asked for rather than built from the title, since the snowman title is saved
        // under a changed name.
        const QByteArray text = TestSupport::ReadFile(out.filePath(CHMProject::ProjectFileName(book)));
        // Works as a test for replacement because none of the titles or languages above contains a
        // question mark itself.
        EXPECT_EQ(text.contains('?'), c.noted) << c.title;
        // Nothing of the file is UTF-8 any more: every byte is one character of the code page.
        for (const char byte : text)
            EXPECT_NE(byte, '\xE2') << c.title;
    }
    // The emoji takes two UTF-16 units but gives one "?", as does the single unit U+0100. The
    // check after it covers half of such a pair standing alone, which also gives one.
    EXPECT_EQ(Windows1252::WithReplacement(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                             "b\xC4\x80"),
                  '?'),
        QByteArray("a?b?"));
    EXPECT_EQ(Windows1252::WithReplacement(QString(QChar(0xDC00)), '?'), QByteArray("?"));
}

TEST(MSLocaleTable, ParsesTheLinesOfTheTable)
{
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, const char*>> entries;
    };
    // The last field is the code. An empty region adds no parentheses, a row of four fields keeps
    // just its first as the name, and a line without a tab is skipped. A name repeated in other
    // case keeps its first spelling and place but takes the later code: X 1, Y 2, x 3 gives X 3, Y
    // 2. Rows may end in CR, LF or both, the last needs no ending, and spaces are kept.
    const Case cases[] = {
        { "English\tUnited States\t409\r", { { "English (United States)", "409" } } },
        { "Basque\t42d\r", { { "Basque", "42d" } } },
        { "Basque\t\t42d\r", { { "Basque", "42d" } } },
        { "A\tB\tC\t4\r", { { "A", "4" } } },
        { "no tab here\r\r\rX\t1", { { "X", "1" } } },
        { "X\t1\rY\t2\rx\t3\r", { { "X", "3" }, { "Y", "2" } } },
        { "English\tUnited States\t409\nGerman\tGermany\t407\r\nFrench\tFrance\t40c",
            { { "English (United States)", "409" }, { "German (Germany)", "407" }, { "French (France)", "40c" } } },
        { " Padded \t 9 ", { { " Padded ", " 9 " } } },
        { "", {} },
    };
    for (const Case& c : cases) {
        const MSLocaleTable table = MSLocaleTable::FromText(QString::fromUtf8(c.text));
        // Asserted, not just expected, because the loop uses the table's count to index the
        // expected entries.
        ASSERT_EQ(table.Count(), int(c.entries.size())) << c.text;
        for (int i = 0; i < table.Count(); ++i) {
            EXPECT_EQ(table.Name(i), QString::fromUtf8(c.entries[std::size_t(i)].first)) << c.text;
            EXPECT_EQ(table.Code(table.Name(i), {}), QString::fromUtf8(c.entries[std::size_t(i)].second)) << c.text;
        }
    }
}

TEST(MSLocaleTable, FirstLocaleMatchTakesTheNamedLocaleOrTheLanguagesMainRegion)
{
    // The United Kingdom stands before the United States on purpose, so that taking simply the
    // first English row would give 809 and fail. Welsh has two regions and no preferred one.
    const MSLocaleTable table = MSLocaleTable::FromText(QStringLiteral(
        "English\tUnited Kingdom\t809\rEnglish\tUnited States\t409\rGerman\tGermany\t407\rWelsh\tWales\t852\r"
        "Welsh\tPatagonia\t1052\r"));
    // The text is matched from the start of the name, ignoring case: the unfinished "English
    // (United" still gives 409, while "Germany", which is only a region, gives nothing. Empty text
    // fits each name, so the first row answers.
    const std::pair<const char*, const char*> cases[] = {
        // A bare language name gives its main region, wherever the table lists it.
        { "English", "409 English (United States)" },
        { "english (united kingdom)", "809 English (United Kingdom)" },
        { "English (United", "409 English (United States)" },
        // Without a main region, the first in table order.
        { "Welsh", "852 Welsh (Wales)" },
        { "", "809 English (United Kingdom)" },
        { "Germany", "" },
    };
    for (const auto& [language, answer] : cases)
        EXPECT_EQ(table.FirstLocaleMatch(QString::fromUtf8(language)), QString::fromUtf8(answer)) << language;
    EXPECT_EQ(MSLocaleTable().FirstLocaleMatch(QString()), QString());

    // Language files are named after their language: each gets its main region.
    const MSLocaleTable bundled = MSLocaleTable::Load(Globals::ResourcesFolder());
    EXPECT_EQ(bundled.FirstLocaleMatch(QStringLiteral("German")), QStringLiteral("407 German (Germany)"));
    EXPECT_EQ(bundled.FirstLocaleMatch(QStringLiteral("French")), QStringLiteral("40c French (France)"));
    EXPECT_EQ(bundled.FirstLocaleMatch(QStringLiteral("Dutch")), QStringLiteral("413 Dutch (Netherlands)"));
    // The region itself contains parentheses, so a name can end in two closing ones.
    EXPECT_EQ(
        bundled.FirstLocaleMatch(QStringLiteral("Spanish")), QStringLiteral("40a Spanish (Spain (Traditional Sort))"));
}

TEST(MSLocaleTable, TheBundledTableGivesTheWindowsCodes)
{
    const MSLocaleTable table = MSLocaleTable::Load(Globals::ResourcesFolder());
    // Guards the loop below, which would pass without checking anything if the table had failed to
    // load.
    ASSERT_GT(table.Count(), 100);
    EXPECT_EQ(table.Code(QStringLiteral("English (United States)"), {}), QStringLiteral("409"));
    EXPECT_EQ(table.Code(QStringLiteral("English (United Kingdom)"), {}), QStringLiteral("809"));
    EXPECT_EQ(table.Code(QStringLiteral("German (Germany)"), {}), QStringLiteral("407"));
    EXPECT_EQ(table.Code(QStringLiteral("Japanese (Japan)"), {}), QStringLiteral("411"));
    EXPECT_EQ(table.Code(QStringLiteral("Chinese (Taiwan)"), {}), QStringLiteral("404"));
    for (int i = 0; i < table.Count(); ++i) {
        bool ok = false;
        // A code that is not hexadecimal clears ok and yields 0; valid ones must lie between 1 and
        // FFFF.
        const uint code = table.Code(table.Name(i), {}).toUInt(&ok, 16);
        EXPECT_TRUE(ok && code > 0 && code <= 0xFFFF) << table.Name(i).toStdString();
        // Names can end up in the Language line of the project file, where a line break would
        // split it.
        EXPECT_FALSE(table.Name(i).contains(u'\n') || table.Name(i).contains(u'\r'));
    }

    // With no folder, or a folder without the table, loading gives an empty table.
    EXPECT_TRUE(MSLocaleTable::Load(QString()).IsEmpty());
    QTemporaryDir empty;
    EXPECT_TRUE(MSLocaleTable::Load(empty.path()).IsEmpty());
}

} // namespace
