/*
 * Tests searching in one editor page and across a book on disk, and that both count hits alike.
 * The book side loads a scope of page ids into a FindHandler, scans each page's extracted text and
 * returns FindRef hits; the editor side takes the same kind of request and selects a hit in its
 * own text. Hit positions are one-based while selections are zero-based, so the checks convert
 * between them by one. The editor tests run on a fake view that counts calls, the book tests on
 * page files written to a temporary folder.
 */
#include "PeakMemory.h"
#include "QtPrinting.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "rtf/ZOVFindXMLParser.h"
#include "ui/FindMatching.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/editor/EditorFind.h"
#include "windows/find/BookFind.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// Stands in for the window around the text area. It counts what the search asks for, and only
// SelectQuietly has a real effect, so the tests can check both the selection and how it was made.
class FakeFindView final : public EditorFindView {
public:
    explicit FakeFindView(EditorTextArea& area)
        : pArea(area)
    {
    }
    void ShowFront() override { ++shown; }
    void ScrollToLineOf(int position) override { scrolledTo = position; }
    void HandleSelChange() override { ++selChanges; }
    // Moves the real selection without raising selChanges, which lets a test tell a quiet
    // selection from one that was announced.
    void SelectQuietly(int start, int length) override { pArea.Select(start, length); }
    void Beep() override { ++beeps; }
    void ClearAppFind() override { ++cleared; }

    int shown = 0;
    int scrolledTo = -1;
    int selChanges = 0;
    int beeps = 0;
    int cleared = 0;

private:
    EditorTextArea& pArea;
};

// A page in the editor: plain text, then bold over the given ranges, as the writer styles it.
struct EditorPage {
    // The order of these members matters: area points at document, view keeps a reference to area,
    // and find is built from both.
    QTextDocument document;
    DocumentTextArea area { &document };
    FakeFindView view { area };
    EditorFind find { area, view };

    explicit EditorPage(const QString& text, QList<std::pair<int, int>> bold = {})
    {
        area.Select(0, 0);
        area.SetSelText(text);
        // The ranges are zero-based start and length in the inserted text, so the text has to be
        // in place first.
        for (const auto& [start, length] : bold) {
            area.Select(start, length);
            area.SetSelBold(true);
        }
        // Styling leaves the last range selected; the caret goes back to the top so that a search
        // starts from there.
        area.Select(0, 0);
    }
};

FindHandlerPtr Request(const QString& text, bool matchCase = false, qint32 scope = FindHandler::kEntireFolder)
{
    // The constructor takes the scope before the case flag, the reverse of this helper's
    // parameters.
    return std::make_shared<FindHandler>(text, scope, matchCase);
}

QList<int> ScanHits(const QString& text, const FindHandler& handler)
{
    QList<FindRef> hits;
    // Runs the scan's page loop on bare text, with no page reference, so no file or book is
    // needed.
    BookFind::FindInPageLoop(text, nullptr, 1, handler, hits);
    QList<int> positions;
    for (const FindRef& hit : hits)
        positions.append(hit.start);
    return positions;
}

// The hits are one-based UTF-16 positions and may overlap: "aa" in "aaaa" is found at 1, 2 and 3.
// An emoji takes two units, which puts the second one in the smile row at 15.
struct AgreeCase {
    const char16_t* page;
    QList<std::pair<int, int>> bold;
    const char16_t* find;
    bool matchCase;
    QList<int> hits;
};

// The book scan numbers hits in the text extracted from the stored page; the editor selects the
// n-th hit in its own text. Both must land on the same characters.
TEST(FindAgreement, ScanAndEditorCountAlike)
{
    const AgreeCase cases[] = {
        { u"aaaa", {}, u"aa", false, { 1, 2, 3 } },
        { u"Word word Word", {}, u"Word", true, { 1, 11 } },
        { u"Word word Word", {}, u"word", false, { 1, 6, 11 } },
        { u"Hello World!\rNext world", { { 6, 5 } }, u"world", false, { 7, 19 } },
        { u"Caf\u00e9 and CAF\u00c9\rcaf\u00e9", {}, u"caf\u00e9", false, { 1, 10, 15 } },
        { u"Caf\u00e9 and CAF\u00c9", {}, u"CAF\u00c9", true, { 10 } },
        { u"smile \U0001F600 then \U0001F600x", {}, u"\U0001F600", false, { 7, 15 } },
        { u"line one\r\rline [[style name=\"x\"]]two", { { 0, 4 } }, u"line", false, { 1, 11 } },
        { u"a\\b {brace}", {}, u"{brace}", false, { 5 } },
        { u"bold in the mid dle", { { 12, 3 } }, u"mid dle", false, { 13 } },
    };
    for (const AgreeCase& c : cases) {
        const QString pageText = QString::fromUtf16(c.page);
        EditorPage page(pageText, c.bold);
        const QString extracted = ZOVFindXMLParser::StripRTF(page.area.RTFData());
        // Positions can be compared only if both sides hold the same text. A paragraph end or
        // brace lost in extraction would shift each later hit, so the row ends the test here.
        ASSERT_EQ(extracted, page.area.Text()) << pageText.toStdString();

        const FindHandlerPtr handler = Request(QString::fromUtf16(c.find), c.matchCase);
        EXPECT_EQ(ScanHits(extracted, *handler), c.hits) << pageText.toStdString();
        // The count starts at the top of the page, not at the selection: hit 2 is asked for while
        // hit 1 is still selected and must still be the second.
        for (int n = 1; n <= c.hits.size(); ++n) {
            const int position = c.hits.at(n - 1);
            // The result is the one-based position plus the length plus one: the third "aa" in
            // "aaaa" gives 3 + 2 + 1 = 6.
            EXPECT_EQ(page.find.FindText(handler, n), position + int(handler->FindStr.size()) + 1);
            EXPECT_EQ(page.area.SelStart(), position - 1) << pageText.toStdString() << " hit " << n;
            EXPECT_EQ(page.area.SelLength(), handler->FindStr.size());
        }
        // Without this the last hit would still be selected, and the check below could not tell
        // that a failed search moves nothing.
        page.area.Select(0, 0);
        EXPECT_EQ(page.find.FindText(handler, int(c.hits.size()) + 1), 0);
        EXPECT_EQ(page.area.SelStart(), 0) << "a failed count leaves the selection";
    }
}

TEST(FindMatching, DisplayTextIsTheRestOfTheLine)
{
    const QString line30 = QStringLiteral("0123456789abcdefghijklmnopqrst");
    // The position is one-based, so 10 means the text from index 9 on, and the paragraph end cuts
    // off "next".
    EXPECT_EQ(FindMatching::DisplayText(line30 + u'\r' + u"next", 10), line30.mid(9));
    const QString longLine = QString(150, u'x');
    // From position 5 there are 146 characters left, which are cut to 100.
    EXPECT_EQ(FindMatching::DisplayText(longLine, 5).size(), 100);
    EXPECT_EQ(FindMatching::DisplayText(QStringLiteral("end hit"), 5), QStringLiteral("hit"));

    QList<FindRef> hits;
    const FindHandler handler(QStringLiteral("ab"), 0, false);
    BookFind::FindInPageLoop(QStringLiteral("ab ab\rAB"), nullptr, 1, handler, hits);
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0].displayText, QStringLiteral("ab ab"));
    EXPECT_EQ(hits[1].displayText, QStringLiteral("ab")) << "a later hit of the same line";
    EXPECT_EQ(hits[2].displayText, QStringLiteral("AB"));
    // PageIndex numbers the hits within the page from 1, the same count the editor uses to find
    // the n-th hit.
    EXPECT_EQ((QList<int> { hits[0].PageIndex, hits[1].PageIndex, hits[2].PageIndex }), (QList<int> { 1, 2, 3 }));
}

TEST(EditorFind, FindAgainWalksThenWrapsWithABeep)
{
    EditorPage page(QStringLiteral("xax\raxa"));
    EXPECT_TRUE(page.find._EditFindAgain_Action()) << "handled even with no find yet";
    EXPECT_EQ(page.view.beeps, 0);

    // The letter stands at 1, 4 and 6, the last two after the paragraph end.
    const FindHandlerPtr handler = Request(QStringLiteral("a"), false, FindHandler::kCurrentWindow);
    QList<int> starts;
    EXPECT_TRUE(page.find.FindInWindow(handler, -1));
    starts.append(page.area.SelStart());
    for (int i = 0; i < 2; ++i) {
        page.find._EditFindAgain_Action();
        starts.append(page.area.SelStart());
    }
    EXPECT_EQ(starts, (QList<int> { 1, 4, 6 }));
    // With -1 the search goes on from the selection, and nothing follows 6. The wrap is a step of
    // its own: it beeps, puts the caret at 0 and returns false, and only the next Find Again
    // selects the first hit.
    EXPECT_FALSE(page.find.FindInWindow(handler, -1));
    EXPECT_EQ(page.view.beeps, 1);
    EXPECT_EQ(page.area.SelStart(), 0);
    EXPECT_EQ(page.area.SelLength(), 0);
    EXPECT_EQ(page.view.scrolledTo, 0);
    page.find._EditFindAgain_Action();
    EXPECT_EQ(page.area.SelStart(), 1) << "after the wrap the search starts at the top";
}

TEST(EditorFind, MatchCaseAndCountRules)
{
    EditorPage page(QStringLiteral("word Word xaaaa"));
    EXPECT_TRUE(page.find.FindInWindow(Request(QStringLiteral("Word"), true), -1));
    EXPECT_EQ(page.area.SelStart(), 5);
    EXPECT_TRUE(page.find.FindInWindow(Request(QStringLiteral("Word"), false), 1));
    EXPECT_EQ(page.area.SelStart(), 0);

    // Overlapping hits count, so the second "aa" begins at index 12, one after the first. The
    // one-based position is 13, and the result is 16.
    EXPECT_EQ(page.find.FindText(Request(QStringLiteral("aa")), 2), 13 + 2 + 1);
    EXPECT_EQ(page.area.SelStart(), 12);

    EXPECT_EQ(page.find.FindText(nullptr, 1), -1);
    // A count of zero selects nothing. For a folder search the answer is 0 and the application's
    // find stays; for a search of the current window it is -1 and ClearAppFind is called.
    EXPECT_EQ(page.find.FindText(Request(QStringLiteral("aa")), 0), 0);
    EXPECT_EQ(page.view.cleared, 0);
    EXPECT_EQ(page.find.FindText(Request(QStringLiteral("aa"), false, FindHandler::kCurrentWindow), 0), -1);
    EXPECT_EQ(page.view.cleared, 1);
    EXPECT_EQ(page.find.FindHdlr()->FindStr, QStringLiteral("aa")) << "the request stays for Find Again";
}

TEST(EditorFind, BracketsOfMarkupAreNoHit)
{
    EditorPage page(QStringLiteral("[[anchor name=\"a\"]] [x]"));
    const int beeps = page.view.beeps;
    // The first "[" belongs to the anchor tag. The search gives up there, without a beep and
    // without going on to the plain bracket at 20.
    EXPECT_FALSE(page.find.FindInWindow(Request(QStringLiteral("[")), -1));
    EXPECT_EQ(page.view.beeps, beeps);
    EXPECT_EQ(page.area.SelStart(), 0);
    // The second argument is a place to start and not a number of hits, for the text has only
    // three such brackets. The tag takes 0 to 19, so starting at 19 leaves the plain one.
    EXPECT_TRUE(page.find.FindInWindow(Request(QStringLiteral("[")), 19));
    EXPECT_EQ(page.area.SelStart(), 20);
}

TEST(EditorFind, HiliteTextSelectsTheFirstOccurrenceQuietly)
{
    EditorPage page(QStringLiteral("[[anchor name=\"top\"]] text [[anchor name=\"top\"]]"));
    // The caret stands inside the second tag, which begins at 27, so ending up at 0 shows that the
    // search starts from the top.
    page.area.Select(40, 0);
    // A text that is not found changes nothing: the window is not even brought to the front.
    page.find.HiliteText(QStringLiteral("absent"));
    EXPECT_EQ(page.area.SelStart(), 40);
    EXPECT_EQ(page.view.shown, 0);
    EXPECT_EQ(page.view.beeps, 0);
    // The capitals show that case is ignored.
    page.find.HiliteText(QStringLiteral("[[ANCHOR name=\"top\"]]"));
    EXPECT_EQ(page.area.SelStart(), 0);
    EXPECT_EQ(page.area.SelLength(), 21);
    EXPECT_EQ(page.view.selChanges, 0);
    EXPECT_EQ(page.view.shown, 1);
}

// A small book on disk: root 1 with pages 2 and 3 and chapter 4 holding page 5.
class BookFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        context.SourceFolder = dir.path();
        context.CurrentBook = std::make_shared<BookSettings>();
        context.CurrentBook->SrcFolder(dir.path());
        root = std::make_shared<FolderRef>(1, QStringLiteral("Index"), 0);
        context.BookRef = root;
        // The child map's order, not the ids', decides the scan order.
        AddNode(root, 3, false);
        AddNode(root, 4, true);
        AddNode(root, 2, false);
        // Page 5 hangs under chapter 4, which must already be in the root's map to be looked up
        // here.
        AddNode(root->Value(4), 5, false);
        // AddNode fills only the parent's child map, so the nodes also have to be entered by id in
        // the context's RefDict.
        for (const FolderRefPtr& node :
            { root, root->Value(2), root->Value(3), root->Value(4), root->Value(4)->Value(5) })
            context.RefDict.SetValue(node->id, node);
    }

    void AddNode(const FolderRefPtr& parent, qint32 id, bool chapter)
    {
        auto node = std::make_shared<FolderRef>(id, QStringLiteral("Page %1").arg(id), parent->id);
        node->directory = chapter;
        parent->SetValue(id, node);
    }

    void WritePage(qint32 id, const QString& text)
    {
        // The text goes through an editor page so that the stored RTF is what the text area itself
        // produces, escapes and paragraph marks included.
        EditorPage page(text);
        PageFileContent content;
        content.textFont = QStringLiteral("Helvetica");
        content.fontSize = 12;
        content.title = QString::number(id);
        content.plainText = text;
        content.rtf = page.area.RTFData();
        const auto doc = PageDocument::Build(content);
        const QString file = QDir(dir.path()).filePath(QString::number(id) + QStringLiteral(".xml"));
        ASSERT_TRUE(doc->save_file(file.toUtf8().constData()));
    }

    QTemporaryDir dir;
    ModelContext context;
    FolderRefPtr root;
};

TEST_F(BookFindTest, ScopeFollowsTheChildMap)
{
    FindHandler all(QStringLiteral("x"), 0, false);
    BookFind::LoadScope(all, context);
    // The walk goes depth first: the root, then 3, then 4 with its child 5, and 2 last.
    EXPECT_EQ(all.FindScopeIDs, (QList<qint32> { 1, 3, 4, 5, 2 }));

    FindHandler chapter(QStringLiteral("x"), 0, false);
    chapter.searchChapter = QStringLiteral("4");
    BookFind::LoadScope(chapter, context);
    // A chapter search covers the pages below the chapter, not the chapter's own page.
    EXPECT_EQ(chapter.FindScopeIDs, (QList<qint32> { 5 }));

    // The same handler still holds page 5 from the load before, so an empty list shows that
    // loading replaces the scope even when the chapter is unknown.
    chapter.searchChapter = QStringLiteral("99");
    BookFind::LoadScope(chapter, context);
    EXPECT_TRUE(chapter.FindScopeIDs.isEmpty());
}

TEST_F(BookFindTest, ScanListsEveryHitAndSkipsWhatItCannotRead)
{
    WritePage(1, QStringLiteral("root has the needle"));
    WritePage(3, QStringLiteral("nothing here"));
    WritePage(4, QStringLiteral("chapter needle\rand Needle again"));
    // Page 2's file is missing; page 5's name is a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("5.xml")));

    FindHandler handler(QStringLiteral("needle"), 0, false);
    BookFind::LoadScope(handler, context);
    const QList<FindRef> hits = BookFind::FindLoop(handler, context).hits;
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0].ref->id, 1);
    EXPECT_EQ(hits[1].ref->id, 4);
    EXPECT_EQ(hits[1].displayText, QStringLiteral("needle"));
    EXPECT_EQ(hits[2].displayText, QStringLiteral("Needle again"));
    EXPECT_EQ(hits[2].PageIndex, 2);
    // The scope is 1, 3, 4, 5, 2. Page 4 is third in it and the last with a hit, so the number is
    // 3; it is a place in the scope, not a page id.
    EXPECT_EQ(handler.LastFindFileNum, 3) << "one past the last page with a hit";

    FindHandler exact(QStringLiteral("Needle"), 0, true);
    BookFind::LoadScope(exact, context);
    const QList<FindRef> exactHits = BookFind::FindLoop(exact, context).hits;
    ASSERT_EQ(exactHits.size(), 1);
    // "Needle" begins at index 19, after 14 characters, the paragraph end and "and ", which is 20
    // when counted from one.
    EXPECT_EQ(exactHits[0].start, 20);
    // PageIndex counts matches of this request only, so the lower-case word earlier on the page
    // does not make this hit the second.
    EXPECT_EQ(exactHits[0].PageIndex, 1);
}

// A page written as the editor writes it, then its text put in the file in place of the marker.
void ReplaceInPage(const QString& folder, qint32 id, const QByteArray& marker, const QByteArray& text)
{
    const QString file = QDir(folder).filePath(QString::number(id) + QStringLiteral(".xml"));
    QByteArray bytes = TestSupport::ReadFile(file);
    ASSERT_TRUE(bytes.contains(marker));
    bytes.replace(marker, text);
    ASSERT_TRUE(TestSupport::WriteFile(file, bytes));
}

// A page of one letter searched for two of it has a hit at every letter: the search keeps a
// bounded number of them, says so, and goes no further; the writer can stop it sooner.
TEST_F(BookFindTest, ASearchKeepsABoundedNumberOfHits)
{
    WritePage(3, QStringLiteral("MARKER"));
    // Two million letters give 1,999,999 overlapping hits, far beyond the bound of 100,000.
    ReplaceInPage(dir.path(), 3, "MARKER", QByteArray(2'000'000, 'a'));
    // Page 2 comes last in the scope, after page 3, so a hit on it would show that the search went
    // on past the bound.
    WritePage(2, QStringLiteral("aa on a later page"));
    FindHandler handler(QStringLiteral("aa"), 0, false);
    BookFind::LoadScope(handler, context);
    // The peak is reset after the page has been written, so the figure covers the search and not
    // the making of the file.
    ASSERT_TRUE(PeakMemory::Reset());
    const qint64 before = PeakMemory::MiB();
    QElapsedTimer clock;
    clock.start();
    const BookFind::FindResult found = BookFind::FindLoop(handler, context);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_LT(PeakMemory::MiB() - before, 150) << "the hits and the page's text alone";
    ASSERT_EQ(found.hits.size(), BookFind::kMaxHits);
    EXPECT_TRUE(found.capped);
    EXPECT_FALSE(found.stopped);
    EXPECT_EQ(found.hits.back().ref->id, 3) << "no page after the bound is read";
    // All the kept hits lie on one page, so the last one's number within the page equals the
    // bound.
    EXPECT_EQ(found.hits.back().PageIndex, int(BookFind::kMaxHits));
    EXPECT_EQ(BookFind::EndNote(found), QStringLiteral("The search stopped at the first 100,000 hits."));

    // The flag is already set when the search begins, so there must be no hits at all. A stopped
    // search and a capped one are reported apart, and each has an end note.
    std::atomic_bool stop { true };
    FindHandler stopped(QStringLiteral("aa"), 0, false);
    BookFind::LoadScope(stopped, context);
    const BookFind::FindResult none = BookFind::FindLoop(stopped, context, &stop);
    EXPECT_TRUE(none.stopped);
    EXPECT_FALSE(none.capped);
    EXPECT_TRUE(none.hits.isEmpty());
    EXPECT_FALSE(BookFind::EndNote(none).isEmpty());

    // One hit on the last page means that the search ran to its end, past the huge page, so there
    // is nothing to note.
    FindHandler small(QStringLiteral("later"), 0, false);
    BookFind::LoadScope(small, context);
    const BookFind::FindResult whole = BookFind::FindLoop(small, context);
    EXPECT_EQ(whole.hits.size(), 1);
    EXPECT_TRUE(BookFind::EndNote(whole).isEmpty());
}

// A page file with bytes XML forbids is searched without them and left as it was; the writer is
// told once, by the page's name.
TEST_F(BookFindTest, ARepairedPageIsToldOnce)
{
    WritePage(4, QStringLiteral("the needle and a bell"));
    // The byte 1 is not allowed in XML 1.0, so a strict parser would refuse the page as it stands.
    ReplaceInPage(dir.path(), 4, "needle", "needle\x01");
    const QString page = QDir(dir.path()).filePath(QStringLiteral("4.xml"));
    // Taken after the damage, so the comparison at the end shows that the search did not write the
    // repaired text back.
    const QByteArray bytes = TestSupport::ReadFile(page);
    TestPrompts prompts;
    context.prompts = &prompts;
    for (int run = 0; run < 2; ++run) {
        // Each run has a new handler, so the single alert expected after both cannot depend on
        // something kept in the request.
        FindHandler handler(QStringLiteral("needle"), 0, false);
        BookFind::LoadScope(handler, context);
        EXPECT_EQ(BookFind::FindLoop(handler, context).hits.size(), 1);
    }
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(prompts.alerts[0].contains(QStringLiteral("\"Page 4\" (4)"))) << prompts.alerts[0].toStdString();
    EXPECT_EQ(TestSupport::ReadFile(page), bytes);
    EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral(".orig")));
}

} // namespace
