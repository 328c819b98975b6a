// The update check: the version comparison, the appcast walk, its stored values, and the search
// against a server the test runs.

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"

#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "update/UpdaterEngine.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace UpdateTestSupport;

namespace {

// One row: the running version, the version on offer, and whether the second counts as newer than
// the first. Several pairs appear in both orders, so a comparison that answers true for any
// difference fails.
struct VersionCase {
    const char* current;
    const char* candidate;
    bool newer;
};

// Digit runs compare as numbers, so 1.10 is newer than 1.9 because 10 beats 9, where a text
// comparison would say the opposite. When the shared runs are equal, the version with more runs
// wins: 5.0.0 is newer than 5.0, and 5.0b1 is too, with its extra run 1. Leading zeros don't
// count, so 05.000 equals 5.0.
TEST(VersionIsNewer, ComparesDigitRuns)
{
    const VersionCase cases[] = {
        { "5.0.2", "5.0.3", true },
        { "5.0.3", "5.0.2", false },
        { "5.0", "5.0.1", true },
        { "5.0.1", "5.0", false },
        { "5.0", "5.0.0", true },
        { "5.0.0", "5.0", false },
        { "5.0", "5.0", false },
        { "1.9", "1.10", true },
        { "5.0b2", "5.0b3", true },
        { "5.0", "5.0b1", true },
        { "", "1", true },
        { "", "", false },
        { "5.0", "", false },
        { "05.000", "5.0", false },
        // Runs beyond 32 bits are clamped, so both read as the largest part.
        { "99999999999", "2147483647", false },
        { "2147483646", "99999999999", true },
    };
    for (const VersionCase& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports all failing pairs. The
        // message names the pair, since the compared values are bare booleans.
        EXPECT_EQ(UpdaterEngine::VersionIsNewer(QString::fromUtf8(c.current), QString::fromUtf8(c.candidate)), c.newer)
            << c.current << " -> " << c.candidate;
    }
}

TEST(UpdaterEngine, HostPartAndLeadingNumber)
{
    // The host part runs from after the scheme to the next slash or the end, and a port stays in
    // it. Without a scheme the result is empty. Qt compares a null and an empty QString as equal,
    // so this doesn't tell the two apart.
    EXPECT_EQ(UpdaterEngine::findDomainName(QStringLiteral("http://quillory.org/zov/appcast.xml")),
        QStringLiteral("quillory.org"));
    EXPECT_EQ(UpdaterEngine::findDomainName(QStringLiteral("http://host:8080")), QStringLiteral("host:8080"));
    EXPECT_EQ(UpdaterEngine::findDomainName(QStringLiteral("quillory.org/zov")), QString());

    // Digits count from the first character on, so "abc12" gives 0, the same as empty text. A
    // number too big for an int stops at 2147483647.
    EXPECT_EQ(UpdaterEngine::LeadingNumber(QStringLiteral("1234abc")), 1234);
    EXPECT_EQ(UpdaterEngine::LeadingNumber(QStringLiteral("abc12")), 0);
    EXPECT_EQ(UpdaterEngine::LeadingNumber(QString()), 0);
    EXPECT_EQ(UpdaterEngine::LeadingNumber(QStringLiteral("99999999999")), 2147483647);
}

// An appcast with the given items in a channel of the language "?".
QByteArray Feed(const QByteArray& items, const QByteArray& language = "?")
{
    // The language and the items go in as raw XML, so they must be well formed unless a test wants
    // a broken page. The sparkle prefix is declared here because the attributes built by Item use
    // it.
    return "<?xml version=\"1.0\"?>\n<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Quillory</title><language>"
        + language + "</language>" + items + "</channel></rss>";
}

// The version also forms the title and the notes address, so "5.1" yields an address ending in
// notes-5.1.html. Nothing is escaped: a quote or an ampersand in an argument would break the XML.
QByteArray Item(const QByteArray& version, const QByteArray& url = "http://127.0.0.1/install.bin",
    const QByteArray& length = "1234")
{
    return "<item><title>Quillory " + version + "</title><description>http://127.0.0.1/notes-" + version
        + ".html</description><enclosure sparkle:version=\"" + version + "\" urlWin32=\"" + url + "\" lengthWin32=\""
        + length + "\" MD5Win32=\"ABCDEF\" sparkle:dsaSignature=\"c2ln\"/></item>";
}

// Hands a page and a status straight to the engine, with no server and no waiting. Google Test
// builds a new fixture for each test, so stored values and recorded offers don't carry over
// between tests, but they do between two walks in one test.
class FeedWalk : public ::testing::Test {
protected:
    void Walk(const QByteArray& feed, bool manual, int status = 200)
    {
        // The mode must be set before the page is handed over, because it decides whether the
        // outcome is told to the user.
        engine.SetManually(manual);
        engine.GotXML(status, feed);
    }
    // Declared first so that the test's own preferences file is loaded before the engine exists.
    // The host likewise comes before the engine, which is given its address.
    TemporaryPreferences prefs;
    RecordingEngineHost host;
    UpdaterEngine engine { &host };
};

TEST_F(FeedWalk, OffersTheFirstNewerItemOfTheChannelInItsLanguage)
{
    // The German channel is passed over although its 9.0 is the highest. In the other one 4.0 is
    // older than the running 5.0, 5.1 is taken, and 5.2 shows that the walk stops at the first
    // newer item rather than looking for the best.
    const QByteArray feed = "<rss><channel><language>de</language>" + Item("9.0")
        + "</channel><channel><language>?</language>" + Item("4.0") + Item("5.1") + Item("5.2") + "</channel></rss>";
    Walk(feed, false);
    // This has to be an ASSERT: first() on an empty list isn't allowed, so the test must end here
    // if no offer was made.
    ASSERT_EQ(host.offers.size(), 1);
    const UpdateOffer& offer = host.offers.first();
    EXPECT_EQ(offer.version, QStringLiteral("5.1"));
    EXPECT_EQ(offer.notes, QStringLiteral("http://127.0.0.1/notes-5.1.html"));
    EXPECT_EQ(offer.downloadURL, QStringLiteral("http://127.0.0.1/install.bin"));
    EXPECT_EQ(offer.length, 1234);
    EXPECT_EQ(offer.checksum, QStringLiteral("ABCDEF"));
    EXPECT_EQ(offer.signature, QStringLiteral("c2ln"));
    EXPECT_TRUE(engine.FoundUpdate());
    // Making the offer also stores its version. That stored value is what keeps a later automatic
    // walk from repeating the offer.
    EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QStringLiteral("5.1"));
    EXPECT_TRUE(host.prompts.asked.isEmpty());
}

TEST_F(FeedWalk, NamesInAnyCaseAndPrefixButAttributesAsWritten)
{
    // Element names match whatever their case or prefix, while the attributes are spelled as the
    // engine expects them. The length "77kB" is read by its leading digits as 77.
    Walk("<a:RSS xmlns:a=\"urn:a\"><Channel><LANGUAGE>?</LANGUAGE><ITEM><a:Enclosure sparkle:version=\"6.0\" "
         "urlWin32=\"https://x.example/i\" lengthWin32=\"77kB\"/></ITEM></Channel></a:RSS>",
        false);
    ASSERT_EQ(host.offers.size(), 1);
    EXPECT_EQ(host.offers.first().length, 77);

    host.offers.clear();
    // The first walk stored 6.0. Without clearing it the second walk could stay silent because 6.0
    // was already offered, and the check on the attribute's case would prove nothing.
    UpdaterEngine::SetLastUpdateVersion(QString());
    Walk(Feed("<item><enclosure SPARKLE:VERSION=\"6.0\" urlWin32=\"http://x/i\"/></item>"), false);
    EXPECT_TRUE(host.offers.isEmpty()) << "an attribute in another case is missing, so the version is empty";
}

TEST_F(FeedWalk, ACDATADescriptionIsNoAddressAndAnItemWithoutEnclosureIsSkipped)
{
    // The first item has no enclosure, so the walk goes on to the second. There the address sits
    // in a CDATA section and isn't taken as notes, and the length "x" has no leading digits and
    // becomes 0. Neither stops the offer.
    Walk(Feed("<item><description>http://x/notes</description></item>"
              "<item><description><![CDATA[http://x/notes]]></description><enclosure sparkle:version=\"7\" "
              "urlWin32=\"http://x/i\" lengthWin32=\"x\"/></item>"),
        false);
    ASSERT_EQ(host.offers.size(), 1);
    EXPECT_EQ(host.offers.first().notes, QString());
    EXPECT_EQ(host.offers.first().length, 0);
}

TEST_F(FeedWalk, TheRunningVersionIsNotedAndALaterNewerItemStillOffered)
{
    // 5.0 equals the running version, which sets the flag but doesn't end the walk, so 5.0.1
    // behind it is still reached.
    Walk(Feed(Item("5.0") + Item("5.0.1")), false);
    EXPECT_TRUE(engine.FoundCurrentVersion());
    ASSERT_EQ(host.offers.size(), 1);
    EXPECT_EQ(host.offers.first().version, QStringLiteral("5.0.1"));
}

TEST_F(FeedWalk, AnOfferIsMadeOnceAutomaticallyAndAgainWhenAsked)
{
    Walk(Feed(Item("5.1")), false);
    // The same page again: 5.1 is now the stored version, so the count stays at 1 and nothing is
    // asked.
    Walk(Feed(Item("5.1")), false);
    EXPECT_EQ(host.offers.size(), 1);
    EXPECT_TRUE(host.prompts.asked.isEmpty());

    // With the stored version cleared, the manual walk makes the second offer.
    UpdaterEngine::SetLastUpdateVersion(QString());
    Walk(Feed(Item("5.1")), true);
    EXPECT_EQ(host.offers.size(), 2);
}

TEST_F(FeedWalk, TheManualSearchTellsWhatItFound)
{
    struct Case {
        QByteArray feed;
        int status;
        QString told;
    };
    // The rows cover an equal version, an older one, a channel in another language, download
    // addresses that aren't web addresses, pages that are cut off, not XML or empty, and a good
    // page under an error status. Only the equal version gets the message about being current.
    const Case cases[] = {
        { Feed(Item("5.0")), 200, QStringLiteral("You have the current version.") },
        { Feed(Item("4.9")), 200, QStringLiteral("Failed to find an update.") },
        { Feed(Item("9.0"), "de"), 200, QStringLiteral("Failed to find an update.") },
        { Feed(Item("9.0", "file:///bin/sh")), 200, QStringLiteral("Failed to find an update.") },
        { Feed(Item("9.0", "javascript:alert(1)")), 200, QStringLiteral("Failed to find an update.") },
        { "<rss><channel>", 200, QStringLiteral("Failed to find an update.") },
        { "not xml at all", 200, QStringLiteral("Failed to find an update.") },
        { "", 200, QStringLiteral("Failed to find an update.") },
        { Feed(Item("9.0")), 404, QStringLiteral("Failed to find an update.") },
        { Feed(Item("9.0")), 500, QStringLiteral("Failed to find an update.") },
    };
    for (const Case& c : cases) {
        // The host is shared by all rows and the whole list of alerts is compared below, so what
        // the row before left behind must go first.
        host.prompts.alerts.clear();
        // Keeps the stored version out of the result: a 9.0 item must be refused for its address,
        // language or status, not because it was offered before.
        UpdaterEngine::SetLastUpdateVersion(QString());
        Walk(c.feed, true, c.status);
        EXPECT_TRUE(host.offers.isEmpty()) << c.feed.constData();
        EXPECT_EQ(host.prompts.alerts, QStringList { c.told }) << c.feed.constData() << " " << c.status;

        host.prompts.alerts.clear();
        // The same page and status once more, now as an automatic search, which must not raise an
        // alert for any of the rows.
        Walk(c.feed, false, c.status);
        EXPECT_TRUE(host.prompts.alerts.isEmpty()) << "the automatic search stays quiet";
    }
}

TEST_F(FeedWalk, ThePageIsJudgedByItsStatusNotItsText)
{
    // mid(6) cuts the six characters of "<item>" off the built item, so the misleading title lands
    // inside the same item, ahead of its real one. The status is 200, so 5.5 is offered.
    Walk(Feed("<item><title>404 Not Found</title>" + Item("5.5").mid(6)), false);
    EXPECT_EQ(host.offers.size(), 1);
}

// Runs whole searches through Init, with real requests to a local server. Answers arrive through
// the event loop, so a test has to wait with WaitFor or Spin before it looks at the host.
class EngineSearch : public ::testing::Test {
protected:
    TemporaryPreferences prefs;
    RecordingEngineHost host;
    UpdaterEngine engine { &host };
    LocalHttpServer server;
};

TEST_F(EngineSearch, TheFirstInitEverFetchesNothingAndALaterOneDoes)
{
    server.Serve(QStringLiteral("/zov/appcast.xml"), Feed(Item("6.0")));
    const QUrl feed = server.Url(QStringLiteral("/zov/appcast.xml"));

    engine.Init(feed, UpdaterEngine::CheckMode::Automatic);
    // That no request comes can't be waited for, so the loop runs for a fixed time in which one
    // would have shown up.
    Spin(200);
    EXPECT_TRUE(server.targets.isEmpty());
    EXPECT_EQ(Preferences::StringValue(PreferenceKeys::kSecondLaunchFlag, QString()), QStringLiteral("true"));

    engine.Init(feed, UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return !host.offers.isEmpty(); }));
    // Comparing the whole list shows that there was one request in total, the one from the second
    // Init.
    EXPECT_EQ(server.targets, QList<QByteArray> { "/zov/appcast.xml" });
    EXPECT_EQ(host.offers.first().version, QStringLiteral("6.0"));
}

TEST_F(EngineSearch, AManualSearchTellsOfAFailedRequest)
{
    // Without the flag this could count as the first launch, for which the test above shows an
    // automatic Init fetching nothing.
    UpdaterEngine::SetSecondLaunchFlag(true);
    LocalHttpServer::Response stalled;
    stalled.body = Feed(Item("6.0"));
    stalled.stall = true;
    server.Serve(QStringLiteral("/stall.xml"), stalled);
    // The page itself holds a newer version, so it's the status 410 that must turn the search into
    // a failure.
    server.Serve(QStringLiteral("/gone.xml"), Feed(Item("6.0")), 410);

    engine.Init(server.Url(QStringLiteral("/gone.xml")), UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return !host.prompts.alerts.isEmpty(); }));
    EXPECT_EQ(host.prompts.alerts.first(), UpdaterEngine::kFailedToFindUpdate());
    EXPECT_TRUE(host.offers.isEmpty());
}

// A feed that sends a byte now and then never stalls: the search still ends at its deadline and
// the writer hears why it failed.
TEST_F(EngineSearch, ASlowFeedEndsAtTheDeadline)
{
    UpdaterEngine::SetSecondLaunchFlag(true);
    LocalHttpServer::Response slow;
    slow.body = Feed(Item("6.0"));
    // At a byte every 20 ms, a feed of more than 300 bytes needs over six seconds, so the 400 ms
    // deadline falls long before its end.
    slow.dripMilliseconds = 20;
    server.Serve(QStringLiteral("/slow.xml"), slow);
    engine.SetDeadline(400);
    QElapsedTimer clock;
    clock.start();
    engine.Init(server.Url(QStringLiteral("/slow.xml")), UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return !host.prompts.alerts.isEmpty(); }));
    // The bound is loose to allow for a slow machine, yet well under the time the whole feed would
    // take.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(host.prompts.alerts, QStringList { UpdaterEngine::kNoAnswerInTime() });
    EXPECT_TRUE(host.offers.isEmpty());
}

// A manual search that takes long says so while it waits, then ends with its answer; one that
// answers in time says nothing of waiting, and an automatic one never speaks.
TEST_F(EngineSearch, ASlowManualSearchSaysItIsStillWaiting)
{
    UpdaterEngine::SetSecondLaunchFlag(true);
    LocalHttpServer::Response slow;
    slow.body = Feed(Item("6.0"));
    slow.dripMilliseconds = 20;
    server.Serve(QStringLiteral("/slow.xml"), slow);
    server.Serve(QStringLiteral("/fast.xml"), Feed(Item("5.0")));
    engine.SetDeadline(1000);
    // The notice is due at 200 ms and the deadline at 1000 ms, so the slow search must raise
    // exactly two alerts, in that order.
    engine.SetStillWaitingAfter(200);

    engine.Init(server.Url(QStringLiteral("/slow.xml")), UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return host.prompts.alerts.size() == 2; }, 4000));
    // The notice is given the deadline in seconds: 1000 ms becomes 1.
    EXPECT_EQ(host.prompts.alerts, QStringList({ UpdaterEngine::kStillWaiting(1), UpdaterEngine::kNoAnswerInTime() }));
    EXPECT_TRUE(host.prompts.alerts.first().contains(QStringLiteral("1 seconds")));

    host.prompts.alerts.clear();
    engine.Init(server.Url(QStringLiteral("/fast.xml")), UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return !host.prompts.alerts.isEmpty(); }));
    // Twice the notice delay: a notice timer still running after the quick answer would add a
    // second alert here.
    Spin(400);
    EXPECT_EQ(host.prompts.alerts, QStringList { UpdaterEngine::kYouhavethecurrentversion() });

    host.prompts.alerts.clear();
    engine.Init(server.Url(QStringLiteral("/slow.xml")), UpdaterEngine::CheckMode::Automatic);
    // Longer than both the 200 ms notice and the 1000 ms deadline, so silence covers both
    // messages.
    Spin(1300);
    EXPECT_TRUE(host.prompts.alerts.isEmpty());
}

TEST_F(EngineSearch, ANewSearchReplacesTheOneUnderWay)
{
    UpdaterEngine::SetSecondLaunchFlag(true);
    LocalHttpServer::Response slow;
    slow.body = Feed(Item("6.0"));
    // The delay keeps the first search open while the second Init is called right after it, with
    // no event processing in between.
    slow.delayMilliseconds = 300;
    server.Serve(QStringLiteral("/slow.xml"), slow);
    server.Serve(QStringLiteral("/fast.xml"), Feed(Item("5.0")));

    engine.Init(server.Url(QStringLiteral("/slow.xml")), UpdaterEngine::CheckMode::Automatic);
    engine.Init(server.Url(QStringLiteral("/fast.xml")), UpdaterEngine::CheckMode::Manual);
    ASSERT_TRUE(WaitFor([&] { return !host.prompts.alerts.isEmpty(); }));
    // Outlasts the 300 ms delay. If the first page were still handled, its 6.0 would appear as an
    // offer by now.
    Spin(500);
    EXPECT_EQ(host.prompts.alerts, QStringList { UpdaterEngine::kYouhavethecurrentversion() });
    EXPECT_TRUE(host.offers.isEmpty()) << "the first search's page never arrives";
}

TEST_F(EngineSearch, AnAppcastAddressThatIsNotWebIsNeverFetched)
{
    UpdaterEngine::SetSecondLaunchFlag(true);
    engine.Init(QUrl(QStringLiteral("file:///etc/passwd")), UpdaterEngine::CheckMode::Manual);
    // Checked without running the event loop, so the refusal must be told before Init returns. The
    // null socket shows that no request was left open.
    EXPECT_EQ(host.prompts.alerts, QStringList { UpdaterEngine::kFailedToFindUpdate() });
    EXPECT_EQ(engine.Socket(), nullptr);
}

TEST(UpdaterEngineValues, StoredAsTextAndReadStrictly)
{
    TemporaryPreferences prefs;
    EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QString());
    EXPECT_FALSE(UpdaterEngine::SecondLaunchFlag());
    // Must come after the two reads above, since it checks that they didn't write their defaults.
    EXPECT_FALSE(Preferences::HasKey(PreferenceKeys::kLastUpdateVersion)) << "reading stores nothing";

    UpdaterEngine::SetLastUpdateVersion(QStringLiteral("5.1b2"));
    EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QStringLiteral("5.1b2"));
    Preferences::SetStringValue(PreferenceKeys::kSecondLaunchFlag, QStringLiteral("TRUE"));
    // The word "true" counts in any case. Other text, such as "yes" below, reads as false.
    EXPECT_TRUE(UpdaterEngine::SecondLaunchFlag());
    Preferences::SetStringValue(PreferenceKeys::kSecondLaunchFlag, QStringLiteral("yes"));
    EXPECT_FALSE(UpdaterEngine::SecondLaunchFlag());

    // Written through to the file at once.
    UpdaterEngine::SetSecondLaunchFlag(true);
    // Reads the file itself rather than asking Preferences, which could answer from memory.
    EXPECT_TRUE(TestSupport::ReadFile(prefs.File()).contains("SecondLaunchFlag=true"));
}

} // namespace
