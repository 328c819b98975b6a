#include "platform/Tidy.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// An unclosed <b> that Tidy must close before the table, and an element Tidy does not know,
// which it counts as an error.
const char* kMalformed = "<html><head><title>t</title></head><body><p>x<b>bold<table><tr><td>cell</table>"
                         "<blink2>y</blink2></body></html>";

TEST(TidyDocument, MalformedInputWritesNothingUnlessOutputIsForced)
{
    Tidy::Document tidy;
    tidy.SetBool(TidyXhtmlOut, true);
    EXPECT_EQ(tidy.ParseString(S(kMalformed)), 2);
    tidy.CleanAndRepair();
    int result = 0;
    EXPECT_TRUE(tidy.Save(&result).isEmpty());
    EXPECT_EQ(tidy.Status(), 2);
    EXPECT_GE(tidy.ErrorCount(), 1);

    Tidy::Document forced;
    forced.SetBool(TidyXhtmlOut, true);
    forced.ParseString(S(kMalformed));
    forced.CleanAndRepair();
    forced.SetBool(TidyForceOutput, true);
    const QString output = QString::fromUtf8(forced.Save());
    ASSERT_FALSE(output.isEmpty());
    EXPECT_TRUE(output.contains(S("<b>bold</b>")));
    EXPECT_TRUE(output.contains(S("<td>cell</td>")));
    EXPECT_TRUE(output.contains(S("xmlns=\"http://www.w3.org/1999/xhtml\"")));
}

TEST(TidyDocument, CollectsMessagesInsteadOfPrintingThem)
{
    Tidy::Document tidy;
    tidy.ParseString(S(kMalformed));
    tidy.CleanAndRepair();
    const QString messages = tidy.Messages();
    EXPECT_TRUE(messages.contains(S("missing </b> before <table>"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(S("<blink2> is not recognized"))) << messages.toStdString();
    EXPECT_GE(tidy.WarningCount(), 1);

    Tidy::Document clean;
    clean.ParseString(S("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>"));
    clean.CleanAndRepair();
    EXPECT_EQ(clean.Messages(), QString());
    EXPECT_EQ(clean.Status(), 0);
}

TEST(TidyDocument, OptionsByNameAndById)
{
    Tidy::Document tidy;
    EXPECT_TRUE(tidy.SetOption(S("wrap"), S("0")));
    EXPECT_EQ(tidy.OptionValue(S("wrap")), S("0"));
    EXPECT_TRUE(tidy.SetOption(S("output-xhtml"), S("yes")));
    EXPECT_EQ(tidy.OptionValue(S("output-xhtml")), S("yes"));
    EXPECT_TRUE(tidy.SetBool(TidyXhtmlOut, false));
    EXPECT_EQ(tidy.OptionValue(S("output-xhtml")), S("no"));
    EXPECT_TRUE(tidy.SetValue(TidyAltText, S("picture")));
    EXPECT_EQ(tidy.OptionValue(S("alt-text")), S("picture"));
    EXPECT_FALSE(tidy.SetOption(S("no-such-option"), S("yes")));
    EXPECT_FALSE(tidy.SetOption(S("output-xhtml"), S("perhaps")));
    EXPECT_FALSE(tidy.SetOutputEncoding(S("klingon")));
}

TEST(TidyDocument, ReadsUtf8AndWritesTheChosenEncoding)
{
    const QString page = S("<!DOCTYPE html><html><head><title>t</title></head><body><p>Caf\xc3\xa9 "
                           "\xe6\x97\xa5</p></body></html>");
    Tidy::Document utf8;
    utf8.ParseString(page);
    utf8.CleanAndRepair();
    EXPECT_TRUE(QString::fromUtf8(utf8.Save()).contains(S("Caf\xc3\xa9 \xe6\x97\xa5")));

    Tidy::Document latin1;
    ASSERT_TRUE(latin1.SetOutputEncoding(S("latin1")));
    latin1.ParseString(page);
    latin1.CleanAndRepair();
    const QByteArray bytes = latin1.Save();
    EXPECT_TRUE(bytes.contains("Caf\xe9 &#26085;")) << bytes.constData();
}

TEST(TidyDocument, ReadsTheWholeTextPastANul)
{
    Tidy::Document tidy;
    tidy.SetBool(TidyForceOutput, true);
    QString page = S("<html><body><p>before");
    page += QChar(0);
    page += S("after</p></body></html>");
    tidy.ParseString(page);
    EXPECT_TRUE(QString::fromUtf8(tidy.Save()).contains(S("after")));
}

TEST(TidyDocument, BodyTextsInDocumentOrder)
{
    Tidy::Document tidy;
    tidy.ParseString(S("<html><head><title>not body</title></head><body>a<div>b<p>c<i>d</i></p>e</div>"
                       "<!-- comment --><p>&lt;f&gt; &amp; g&nbsp;h</p></body></html>"));
    EXPECT_EQ(tidy.BodyTexts(),
        (QStringList { S("a"), S("b"), S("c"), S("d"), S("e"), S("<f> & g") + QChar(0x00A0) + S("h") }));

    Tidy::Document unparsed;
    EXPECT_TRUE(unparsed.BodyTexts().isEmpty());
    Tidy::Document malformed;
    malformed.ParseString(S(kMalformed));
    EXPECT_EQ(malformed.BodyTexts(), (QStringList { S("x"), S("bold"), S("cell"), S("y") }));
}

// Blocks whose place the doctype decides: HTML 4.01 keeps a <div> out of an <a>, a <p> out of a
// <button>, a <caption> and an <object>; HTML5 lets them in. libtidy keeps these rules in a table
// that each parse rewrites for its own doctype.
QString MixedPage(bool html5, int number)
{
    const char* doctype = html5 ? "<!DOCTYPE html>"
                                : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                  "\"http://www.w3.org/TR/html4/loose.dtd\">";
    return S(doctype) + S("<html><head><title>t</title></head><body><p><a href=\"x\"><div>in a ")
        + QString::number(number)
        + S("</div></a> <button><p>in button</p></button></p><table><caption><p>in caption</p></caption>"
            "<tr><td>1</td></tr></table><object><p>in object</p></object></body></html>");
}

QByteArray Tidied(const QString& page, QString* messages = nullptr)
{
    Tidy::Document tidy;
    tidy.ParseString(page);
    tidy.CleanAndRepair();
    const QByteArray output = tidy.Save();
    if (messages != nullptr)
        *messages = tidy.Messages();
    return output;
}

TEST(TidyDocument, ThreadsTidyingPagesOfBothDoctypesGetWhatOneThreadGets)
{
    constexpr int kThreads = 4;
    constexpr int kPages = 400;
    QString messages[2];
    const QByteArray expected[2]
        = { Tidied(MixedPage(false, 0), &messages[0]), Tidied(MixedPage(true, 0), &messages[1]) };
    ASSERT_NE(expected[0], expected[1]);
    std::vector<std::future<int>> differing;
    for (int t = 0; t < kThreads; ++t) {
        differing.push_back(std::async(std::launch::async, [&, t] {
            int wrong = 0;
            for (int i = 0; i < kPages; ++i) {
                const bool html5 = (i + t) % 2 == 1;
                QString said;
                wrong += Tidied(MixedPage(html5, 0), &said) != expected[html5] || said != messages[html5] ? 1 : 0;
            }
            return wrong;
        }));
    }
    for (auto& count : differing)
        EXPECT_EQ(count.get(), 0);
}

TEST(TidyDocument, ADocumentBetweenParseAndSaveDoesNotHoldBackOtherThreads)
{
    // Every thread has its own copy of libtidy, so pages are tidied side by side.
    Tidy::Document held;
    held.ParseString(MixedPage(false, 1));
    auto other = std::async(std::launch::async, [] { return Tidied(MixedPage(false, 2)); });
    const bool sideBySide = other.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    held.CleanAndRepair();
    EXPECT_TRUE(held.Save().contains("in a 1"));
    EXPECT_TRUE(sideBySide);
    EXPECT_TRUE(other.get().contains("in a 2"));
}

// The copies of libtidy loaded from memory files (the first one is loaded from its own file):
// one memory file each, told apart by inode.
int PrivateCopies()
{
    QFile maps(S("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> inodes;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/memfd:libtidy"))
            inodes.insert(line.simplified().split(' ').value(4));
    }
    return int(inodes.size());
}

// Copies made at once by several callers are ready for that many threads: each thread's first
// document takes one without a new copy being made, and every thread has a copy of its own (all
// hold a document between parse and save at the same time, which threads sharing a copy cannot)
// that tidies as one thread does.
TEST(TidyDocument, CopiesPreparedAtOnceServeThatManyThreadsEachWithItsOwn)
{
    constexpr int kThreads = 6;
    const QByteArray expected[2] = { Tidied(MixedPage(false, 0)), Tidied(MixedPage(true, 0)) };
    const int before = PrivateCopies();
    ASSERT_GE(before, 0);
    {
        std::vector<std::thread> preparing;
        for (int i = 0; i < 3; ++i)
            preparing.emplace_back([] { Tidy::PrepareCopies(kThreads); });
        for (std::thread& thread : preparing)
            thread.join();
    }
    const int prepared = PrivateCopies();
    // Three callers asking for the same threads share the work: no copy more than the threads need.
    EXPECT_LE(prepared - before, kThreads);

    std::mutex mutex;
    std::condition_variable allParsed;
    int parsed = 0;
    std::vector<std::future<bool>> results;
    for (int t = 0; t < kThreads; ++t) {
        results.push_back(std::async(std::launch::async, [&, t] {
            const bool html5 = t % 2 == 1;
            Tidy::Document held;
            held.ParseString(MixedPage(html5, 0));
            bool together = false;
            {
                std::unique_lock lock(mutex);
                ++parsed;
                allParsed.notify_all();
                together = allParsed.wait_for(lock, std::chrono::seconds(10), [&] { return parsed == kThreads; });
            }
            held.CleanAndRepair();
            return together && held.Save() == expected[html5] && Tidied(MixedPage(!html5, 0)) == expected[!html5];
        }));
    }
    for (auto& result : results)
        EXPECT_TRUE(result.get());
    EXPECT_EQ(PrivateCopies(), prepared);
}

// While loading is paused no copy is loaded, and threads start as ever; once it ends, the copies
// asked for meanwhile are made.
TEST(TidyDocument, CopiesAskedForWhileLoadingIsPausedAreMadeOnceItEnds)
{
    Tidied(MixedPage(false, 0));
    const int before = PrivateCopies();
    ASSERT_GE(before, 0);
    std::future<void> preparing;
    {
        const Tidy::CopyLoadingPause pause;
        // More than there are: the one loaded from its own file and every private copy, all free.
        preparing = std::async(std::launch::async, [before] { Tidy::PrepareCopies(before + 4); });
        std::vector<std::thread> started(4);
        for (std::thread& thread : started)
            thread = std::thread([] {});
        for (std::thread& thread : started)
            thread.join();
        EXPECT_EQ(PrivateCopies(), before);
    }
    ASSERT_EQ(preparing.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_GE(PrivateCopies(), before + 3);
    EXPECT_TRUE(Tidy::CopiesPrepared(before + 4));
}

// Copies no thread holds are unloaded, but not one a document made on an ended thread still
// uses; threads that tidy afterwards make copies again and get what one thread gets.
TEST(TidyDocument, UnloadingLeavesTheCopiesInUseAndLaterThreadsMakeTheirOwn)
{
    const QByteArray expected = Tidied(MixedPage(false, 0));
    constexpr int kThreads = 3;
    Tidy::PrepareCopies(kThreads + 1);
    std::vector<std::thread> used;
    for (int t = 0; t < kThreads; ++t)
        used.emplace_back([] { Tidied(MixedPage(false, 0)); });
    for (std::thread& thread : used)
        thread.join();
    // A document is used on the thread that made it, but may be ended on another.
    std::unique_ptr<Tidy::Document> outlived;
    QByteArray saved;
    std::thread([&outlived, &saved] {
        outlived = std::make_unique<Tidy::Document>();
        outlived->ParseString(MixedPage(false, 0));
        outlived->CleanAndRepair();
        saved = outlived->Save();
    }).join();
    EXPECT_EQ(saved, expected);
    const int loaded = PrivateCopies();
    ASSERT_GE(loaded, kThreads);

    Tidy::UnloadFreeCopies();
    const int kept = PrivateCopies();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, loaded);
    // Its copy is still loaded: the document still answers and ends through it.
    EXPECT_EQ(outlived->ErrorCount(), 0);
    outlived.reset();
    Tidy::UnloadFreeCopies();
    EXPECT_EQ(PrivateCopies(), kept - 1);

    std::vector<std::future<QByteArray>> later;
    for (int t = 0; t < 2; ++t)
        later.push_back(std::async(std::launch::async, [] { return Tidied(MixedPage(false, 0)); }));
    for (auto& result : later)
        EXPECT_EQ(result.get(), expected);
    EXPECT_GE(PrivateCopies(), kept);
}

// A library file that another user could change is never copied: every thread then tidies
// through the one library the loader found, one document at a time, and gets what one thread
// gets. Run in a process of its own that finds libtidy in a folder anybody may write to.
TEST(TidyDocument, ALibraryOthersCouldChangeIsSharedByEveryThread)
{
    const QByteArray folder = qgetenv("QUILLORY_TIDY_TEST_UNSAFE_FOLDER");
    if (!folder.isEmpty()) {
        const QByteArray expected[2] = { Tidied(MixedPage(false, 0)), Tidied(MixedPage(true, 0)) };
        QFile maps(S("/proc/self/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        ASSERT_TRUE(maps.readAll().contains(QByteArray(folder + "/" QUILLORY_TIDY_SONAME)));
        Tidy::PrepareCopies(4);
        EXPECT_TRUE(Tidy::CopiesPrepared(4));
        std::vector<std::future<bool>> results;
        for (int t = 0; t < 4; ++t) {
            results.push_back(std::async(std::launch::async, [&, t] {
                bool same = true;
                for (int i = 0; i < 50; ++i) {
                    const bool html5 = (i + t) % 2 == 1;
                    same = same && Tidied(MixedPage(html5, 0)) == expected[html5];
                }
                return same;
            }));
        }
        for (auto& result : results)
            EXPECT_TRUE(result.get());
        EXPECT_EQ(PrivateCopies(), 0);
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    // The file the loader finds, wherever the system keeps it.
    Tidied(MixedPage(false, 0));
    QFile maps(S("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    QString library;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray path = line.simplified().split(' ').value(5);
        if (path.startsWith('/') && path.contains("libtidy") && !path.startsWith("/memfd:"))
            library = QString::fromUtf8(path);
    }
    ASSERT_FALSE(library.isEmpty());
    ASSERT_TRUE(QFile::copy(library, dir.filePath(S(QUILLORY_TIDY_SONAME))));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("LD_LIBRARY_PATH"), dir.path());
    environment.insert(S("QUILLORY_TIDY_TEST_UNSAFE_FOLDER"), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { S("--gtest_filter=TidyDocument.ALibraryOthersCouldChangeIsSharedByEveryThread") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

TEST(TidyEncodings, NamesAndCharsets)
{
    struct Case {
        const char* name;
        const char* normal;
        const char* charset;
        bool declaration;
    };
    const Case cases[] = {
        { "", "utf8", "utf-8", false },
        { "utf8", "utf8", "utf-8", false },
        { "UTF8", "utf8", "utf-8", false },
        { "ascii", "ascii", "us-ascii", false },
        { "latin1", "latin1", "iso-8859-1", true },
        { "mac", "mac", "macintosh", true },
        { "utf16", "utf16", "utf-16", false },
        { "iso2022", "iso2022", "iso-2022-jp", true },
        { "shiftjis", "shiftjis", "shift_jis", true },
        { "win1252", "win1252", "windows-1252", true },
        { "klingon", "", "utf-8", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tidy::NormalEncodingName(S(c.name)), S(c.normal));
        EXPECT_EQ(Tidy::CharsetName(S(c.name)), S(c.charset));
        EXPECT_EQ(Tidy::NeedsXMLDeclaration(S(c.name)), c.declaration);
    }
}

TEST(TidyEncodings, EncodeTextWritesReferencesForWhatTheEncodingCannotHold)
{
    struct Case {
        const char* encoding;
        const char* text;
        QByteArray expected;
    };
    const Case cases[] = {
        { "utf8", "Caf\xc3\xa9", QByteArray("Caf\xc3\xa9") },
        { "", "\xe6\x97\xa5", QByteArray("\xe6\x97\xa5") },
        { "ascii", "Caf\xc3\xa9!", QByteArray("Caf&#233;!") },
        { "latin1", "Caf\xc3\xa9 \xe2\x82\xac", QByteArray("Caf\xe9 &#8364;") },
        { "mac", "\xc3\xa9\xe2\x82\xac\xe6\x97\xa5x", QByteArray("\x8e\xdb&#26085;x") },
        { "win1252", "\xe2\x82\xac", QByteArray("\x80") },
        { "shiftjis", "A\xe6\x97\xa5", QByteArray("A\x93\xfa") },
        // The reference must stand in ASCII, after the shift back out of JIS X 0208.
        { "iso2022", "\xe6\x97\xa5\xe2\x82\xac", QByteArray("\x1b$BF|\x1b(B&#8364;") },
        { "utf16", "A\xc3\xa9", QByteArray("\xfe\xff\x00\x41\x00\xe9", 6) },
        // Outside the basic plane: one reference for the whole character, not two halves.
        { "latin1", "\xf0\x9f\x98\x80", QByteArray("&#128512;") },
        { "klingon", "\xc3\xa9", QByteArray("\xc3\xa9") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(Tidy::EncodeText(S(c.text), S(c.encoding)), c.expected);
    }
}

TEST(TidyEncodings, LongTextIsEncodedWhole)
{
    // More than one conversion chunk, with a refused character at the seam and at the end.
    QString text = QString(5000, u'a') + S("\xe6\x97\xa5") + QString(5000, u'b') + S("\xe6\x97\xa5");
    const QByteArray bytes = Tidy::EncodeText(text, S("latin1"));
    EXPECT_EQ(bytes, QByteArray(5000, 'a') + "&#26085;" + QByteArray(5000, 'b') + "&#26085;");
}

} // namespace
