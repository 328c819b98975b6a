// The update check's costs: reading a large appcast, and checking a large installer (length, MD5
// and DSA signature) as the worker thread does before anything is saved.

#include "TestSigningKey.h"

#include "foundation/UserPrompts.h"
#include "platform/Preferences.h"
#include "update/DownloadCheck.h"
#include "update/UpdaterEngine.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Measures two parts of the update check with Google Benchmark. AppcastParse hands one feed to the
// same UpdaterEngine again and again, and InstallerVerify runs DownloadCheck::Verify over one
// in-memory body with its matching checksum, signature and key. Inputs are built before the timed
// loops, so only the parse or the check is measured. The engine is given a BenchHost, whose
// NullPrompts answer at once, so no dialog can stall a run.
class NullPrompts final : public UserPrompts {
public:
    void myAlert(const QString&, bool) override { }
    // Questions get the declining answer: false, no button, Cancel, -1 or an empty string.
    bool MyConfirm(const QString&, bool) override { return false; }
    bool MyConfirmExplained(const QString&, const QString&, bool) override { return false; }
    qint32 Alert(AlertTypes, const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return kNoButton;
    }
    QString ask(const QString&, const QString&, const QString&, qint32) override { return {}; }
    QString GlossaryAsk(const QString&, const QString&, const QString&, qint32) override { return {}; }
    SaveChoice AskSaveChanges(const QString&) override { return SaveChoice::Cancel; }
    qint32 ChooseFromList(const QString&, const QStringList&) override { return -1; }
    QString ChooseSaveFile(const QString&, const QString&) override { return {}; }
    QString DataIndexSearchInit(const QStringList&) override { return {}; }
    void Beep() override { }
};

class BenchHost final : public UpdaterEngineHost {
public:
    NullPrompts prompts;
    int offers = 0;
    UserPrompts& Prompts() override { return prompts; }
    // Must stay above the versions LargeAppcast writes, which run 4.0, 4.1, 4.2 and so on; with
    // 4.1 here, later items would count as newer.
    QString ShortVersion() const override { return QStringLiteral("5.0"); }
    void ShowUpdateWindow(const UpdateOffer&) override { ++offers; }
};

// About a megabyte of items, none newer than the running version, so the whole feed is walked.
QByteArray LargeAppcast()
{
    QByteArray feed = "<?xml version=\"1.0\"?><rss><channel><language>?</language>";
    int n = 0;
    // The size is tested before an item is added, so the feed ends slightly over 1 MiB.
    while (feed.size() < 1024 * 1024) {
        feed += "<item><title>Quillory 4." + QByteArray::number(n)
            + "</title><description>https://quillory.org/notes.html</description><pubDate>Fri, 18 Dec 2026 "
              "07:00:00 +0000</pubDate><enclosure sparkle:version=\"4."
            + QByteArray::number(n)
            + "\" urlWin32=\"https://quillory.org/install.bin\" lengthWin32=\"12345678\" "
              "MD5Win32=\"0123456789abcdef0123456789abcdef\" sparkle:dsaSignature=\"MCwCFQCabc\"/></item>";
        ++n;
    }
    return feed + "</channel></rss>";
}

void AppcastParse(benchmark::State& state)
{
    QTemporaryDir folder;
    // Loads from a file in the temporary folder, so the user's own preferences file is not the one
    // read.
    Preferences::Load(folder.filePath(QStringLiteral("prefs.ini")));
    const QByteArray feed = LargeAppcast();
    BenchHost host;
    UpdaterEngine engine(&host);
    for (auto _ : state)
        engine.GotXML(200, feed);
    state.SetBytesProcessed(qint64(state.iterations()) * feed.size());
}
BENCHMARK(AppcastParse)->Unit(benchmark::kMillisecond);

void InstallerVerify(benchmark::State& state)
{
    QByteArray body(100 * 1024 * 1024, '\0');
    // Sets the first byte of each 4096-byte block to the low eight bits of the block's number, so
    // byte 4096 becomes 1 and byte 8192 becomes 2. This has to come before the checksum and
    // signature are made, because Verify compares them with the final bytes.
    for (qsizetype i = 0; i < body.size(); i += 4096)
        body[i] = char(i / 4096);
    const TestSigningKey& key = TestSigningKey::Shared();
    const QString checksum = DownloadCheck::MD5String(body);
    const QString signature = key.Sign(body);
    const QByteArray publicKey = key.PublicKeyPem();
    for (auto _ : state) {
        const DownloadCheck::Result result = DownloadCheck::Verify(body, body.size(), checksum, signature, publicKey);
        if (result != DownloadCheck::Result::Passed)
            state.SkipWithError("the installer did not verify");
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}
BENCHMARK(InstallerVerify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
