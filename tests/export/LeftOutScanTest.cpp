#include "BuildFixture.h"

#include "export/BookBuild.h"
#include "model/LibraryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace BuildTesting;

namespace {

// Before its pages are converted a build looks at every page file: those it cannot read and
// those the target leaves out (their omit placeholders) are left out of the whole build. On many
// jobs the files are looked at side by side; the pages must still be left out in the tree's order.
//
// The book: 150 pages in chapters of 10. Every seventh page is left out of the web, every
// eleventh of Apple Help and every thirteenth of CHM; other pages carry placeholders that leave
// nothing out, some of them a navigation link, which reads the book's database. Three pages
// cannot be read: two without a file, one whose file is a folder.
class LeftOutScanTest : public BuildThroughBookBuild {
public:
    static constexpr int kPages = 150;
    static constexpr qint32 kFirst = 200000;

    void SetUp() override
    {
        BuildThroughBookBuild::SetUp();
        auto next = std::make_shared<GlossaryEntry>(QStringLiteral("ZOV-Next-Page-Link"), QString());
        placeholders.SetValue(next->KeyName(), next);
        library.PlaceholderDict = placeholders;

        qint32 sort = 100;
        qint32 chapter = 0;
        for (int n = 0; n < kPages; ++n) {
            if (n % 10 == 0) {
                chapter = kFirst + 1000 + n;
                names.push_back("Chapter " + QByteArray::number(n));
                ASSERT_NO_FATAL_FAILURE(
                    FixtureBook::SaveRow(*book, { chapter, 1, names.back().constData(), true }, sort));
                WritePage(chapter, S("Chapter text."));
            }
            const qint32 page = kFirst + n;
            names.push_back("Page " + QByteArray::number(n));
            ASSERT_NO_FATAL_FAILURE(
                FixtureBook::SaveRow(*book, { page, chapter, names.back().constData(), false }, sort));
            if (Unreadable(n)) {
                if (n == 77) {
                    ASSERT_TRUE(QDir().mkpath(PageFile(page)));
                }
                continue;
            }
            QString text = S("Page ") + QString::number(n) + S(" of [[placeholder]]Product[[/placeholder]]. ");
            if (n % 7 == 3)
                text += S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]]");
            if (n % 11 == 5)
                text += S("[[placeholder]]zov-omit-from-ahv[[/placeholder]]");
            if (n % 13 == 6)
                text += S("[[PLACEHOLDER]]ZOV-Omit-From-CHM[[/PLACEHOLDER]]");
            if (n % 4 == 1)
                text += S("[[placeholder]]ZOV-Next-Page-Link[[/placeholder]]");
            WritePage(page, text);
        }
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
        root->isIndex = true;
    }

    static bool Unreadable(int n) { return n == 12 || n == 77 || n == 141; }

    // The pages the target leaves out, in the tree's order: the fixture's own page 100003 for
    // Apple Help, then the generated ones.
    static QList<qint32> Expected(const QString& target)
    {
        QList<qint32> expected;
        if (target == kAppleTarget)
            expected.append(100003);
        for (int n = 0; n < kPages; ++n) {
            if (Unreadable(n))
                continue;
            if ((target == kWebTarget && n % 7 == 3) || (target == kAppleTarget && n % 11 == 5)
                || (target == kCHMTarget && n % 13 == 6))
                expected.append(kFirst + n);
        }
        return expected;
    }

    std::vector<QByteArray> names;
};

TEST_F(LeftOutScanTest, PagesAreLeftOutInTheTreesOrderOnAnyNumberOfJobs)
{
    const QStringList unreadable {
        S("The page file of \"Page 12\" (200012) is missing or is not a regular file; the page was left out."),
        S("The page file of \"Page 77\" (200077) is missing or is not a regular file; the page was left out."),
        S("The page file of \"Page 141\" (200141) is missing or is not a regular file; the page was left out."),
    };
    for (const QString& target : { kWebTarget, kAppleTarget, kCHMTarget }) {
        book->Target(target);
        QStringList oneJobLog;
        for (const int jobs : { 1, 2, 8 }) {
            const QString what = target + S(", jobs ") + QString::number(jobs);
            const QString folder = dir.filePath(S("out-") + QString::number(jobs));
            QDir(folder).removeRecursively();
            const ExportToHTMLResult result = BuildWith(jobs, folder);
            ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << qPrintable(what);
            EXPECT_EQ(result.omitted, Expected(target)) << qPrintable(what);
            EXPECT_EQ(result.errorLog.mid(0, unreadable.size()), unreadable) << qPrintable(what);
            if (jobs == 1)
                oneJobLog = result.errorLog;
            else
                EXPECT_EQ(result.errorLog, oneJobLog) << qPrintable(what);
            // Nothing leads to a page left out, nor is one written.
            const QString pages = QDir(folder).filePath(S("html"));
            for (const qint32 id : Expected(target)) {
                EXPECT_FALSE(QFileInfo::exists(QDir(pages).filePath(QString::number(id) + S(".htm"))))
                    << qPrintable(what) << ' ' << id;
                EXPECT_FALSE(QFileInfo::exists(QDir(pages).filePath(QString::number(id) + S(".html"))))
                    << qPrintable(what) << ' ' << id;
            }
            EXPECT_EQ(BrokenLocalLinks(folder), QStringList()) << qPrintable(what);
        }
    }
}

// A page file that is no page document, for bytes that are not text in its encoding or for XML
// that does not parse, is left out like a file the build cannot read: named in the log with its
// reason, no empty page written, nothing leading to it, and the links to it logged.
TEST_F(BuildThroughBookBuild, APageFileThatIsNoPageDocumentIsLeftOutAndItsLinksLogged)
{
    const QByteArray original = TestSupport::ReadFile(PageFile(100002));
    ASSERT_TRUE(original.contains(" here."));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString reason;
    };
    QByteArray notText = original;
    notText.replace(" here.", " h\xE9re.");
    const Case cases[] = {
        { "not text", notText, S(" holds bytes that are not text in its encoding \"UTF-8\"") },
        { "not XML", original.left(original.indexOf(" here.")), S(" is not a well-formed page document (") },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TestSupport::WriteFile(PageFile(100002), c.bytes));
        const QString folder = dir.filePath(S("out-") + QString::fromUtf8(c.what));
        const ExportToHTMLResult result = BuildWith(2, folder);
        ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << c.what;
        const QString told = S("The page file of \"Details & More\" (100002)") + c.reason;
        EXPECT_TRUE(std::any_of(result.errorLog.cbegin(), result.errorLog.cend(),
            [&told](
                const QString& line) { return line.startsWith(told) && line.endsWith(S("; the page was left out.")); }))
            << c.what << '\n'
            << qPrintable(result.errorLog.join(u'\n'));
        EXPECT_TRUE(result.errorLog.contains(S("The page \"First Steps\" (100001) links to page 100002, which was "
                                               "left out of the build; the link was written as its text alone.")))
            << c.what << '\n'
            << qPrintable(result.errorLog.join(u'\n'));
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(S("html/100002.html")))) << c.what;
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(S("html/100001.html")))) << c.what;
        EXPECT_EQ(BrokenLocalLinks(folder), QStringList()) << c.what;
    }
}

// A home page whose file gives no document (a merge left unfinished) cannot be left out: the build
// names it and the cause, and writes nothing.
TEST_F(BuildThroughBookBuild, AHomePageThatCannotBeReadStopsTheBuildBeforeAnythingIsWritten)
{
    const QString home = root->SourceFile(model);
    QByteArray bytes = TestSupport::ReadFile(home);
    ASSERT_FALSE(bytes.isEmpty());
    bytes.prepend("<<<<<<< HEAD\n");
    ASSERT_TRUE(TestSupport::WriteFile(home, bytes));
    const QString folder = dir.filePath(S("out-home"));
    const ExportToHTMLResult result = BuildWith(2, folder);
    EXPECT_EQ(result.status, ExportToHTMLResult::Status::Stopped);
    EXPECT_TRUE(result.reason.startsWith(S("The home page cannot be read. The page file \"")))
        << result.reason.toStdString();
    EXPECT_TRUE(result.reason.contains(S("holds the conflict markers of a merge that was not finished: line 1")))
        << result.reason.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

} // namespace
