// Times the library palette offscreen on large libraries: switching to a kind of 1,000 items,
// selecting one of them (its preview), importing a style sheet of about 1 MB, and loading a set of
// 1,000 items. Prints the medians of five rounds against the aims (100, 50, 200 and 200 ms);
// exits 1 when a step did not do its work. Not part of the test run.

#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/LibrariesHost.h"
#include "ui/LibraryPaletteHost.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Hands out one store as both the read-only and the writable library, so whatever main clears or
// fills directly is what the palette works on.
class Libraries final : public LibrariesHost {
public:
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
    std::shared_ptr<LibraryStore> WritableLibrary() override { return store; }
};

// A palette host with no main window, front window or book. Only the library folder is real, and
// main sets it before the window is made.
class Host final : public LibraryPaletteHost {
public:
    QString folder;
    bool HasMainWin() const override { return false; }
    LibraryTarget* FrontWindow() override { return nullptr; }
    std::shared_ptr<BookSettings> CurrentBook() const override { return nullptr; }
    bool WriteBookSettings(BookSettings& /*book*/) override { return false; }
    QString LibraryFolder() const override { return folder; }
    void ShowHelpFor(const QString& /*key*/) override { }
};

// Answers the set chooser with one name and asks nothing else.
class Dialogs final : public LibraryPaletteDialogs {
public:
    // Must equal the name under which main writes the set file, since ChooseSet returns it without
    // looking at the names offered.
    QString set;
    std::shared_ptr<DictionaryItemInterface> EditItem(
        const QString& /*kind*/, const std::shared_ptr<DictionaryItemInterface>& /*item*/) override
    {
        return nullptr;
    }
    QString ChooseSet(const QStringList& /*names*/) override { return set; }
    QString PopupMenu(const QList<PaletteMenuItem>& /*items*/, MenuPlace /*place*/) override { return {}; }
    void GetCSSFile() override { }
    void OpenTableHelper(LibraryTarget& /*target*/) override { }
};

// Takes the vector by value, so sorting leaves the caller's timings in round order. Five values
// give index 2, the middle one; an empty vector gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Millis(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

// Prepares a glossary of 1,000 entries, a set file holding the same entries and a large style
// sheet, then runs the four timed steps in each of five rounds. Each step is followed by a check
// of its result that returns 1, so a time is printed only when the work was really done. Events
// are processed before each reading of the clock, so that queued work such as repainting is
// counted.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    TestPrompts prompts;
    // Every question is answered No and every name prompt cancelled.
    prompts.confirmAnswer = false;
    Libraries libraries;
    Host host;
    host.folder = dir.filePath(QStringLiteral("Library Files"));
    QDir().mkpath(host.folder);
    Dialogs dialogs;
    dialogs.set = QStringLiteral("Large");
    libraries.store->ReadLibraryFolder(QString());
    for (int index = 0; index < 1000; ++index) {
        // 7919 shares no factor with 1000, so the remainders run through 0 to 999 without a
        // repeat, but out of order: 0, 919, 838, 757. That gives exactly 1,000 distinct keys, the
        // count checked in each round.
        const QString key = QStringLiteral("entry ") + QString::number(index * 7919 % 1000);
        auto entry = std::make_shared<GlossaryEntry>(key, QStringLiteral("The text of ") + key);
        entry->Style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 14);
        libraries.store->GlossaryDict.SetValue(key, entry);
    }
    // Written while the dictionary is full, because the rounds empty it and rely on this file to
    // fill it again.
    if (!LibrarySets::WriteSetFile(*libraries.store, LibrarySets::kGlossary, libraries.store->GlossaryDict.Keys(),
            LibrarySets::SetFilePath(
                LibrarySets::GetSetFolder(host.folder, LibrarySets::kGlossary), QStringLiteral("Large"))))
        return 1;
    // About 1 MB of rules, each a new name.
    QString sheet;
    // A rule takes about 88 characters, so the loop ends after a little more than 11,000 rules.
    // The text is plain ASCII, so characters and UTF-8 bytes are equal in number.
    for (int index = 0; sheet.size() < 1000000; ++index)
        sheet += QStringLiteral(".rule") + QString::number(index)
            + QStringLiteral(" {\n  color: #336699;\n  margin: 0 4px;\n  font-family: \"Lucida Grande\", Arial;\n}\n");
    const QString sheetFile = dir.filePath(QStringLiteral("large.css"));
    QFile out(sheetFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(sheet.toUtf8()) < 0)
        return 1;
    // Flushes what is still buffered, so that the import reads the whole sheet.
    out.close();

    // The hosts refer to locals of main, and so does the dialogs pointer set below. All of them
    // are declared before the window and therefore outlive it.
    LibraryPaletteHosts hosts;
    hosts.libraries = &libraries;
    hosts.host = &host;
    hosts.prompts = &prompts;
    hosts.styleHosts = [&prompts] { return StyleEditorHosts { prompts }; };
    LibraryPaletteWin window(std::move(hosts));
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.SetDialogs(&dialogs);
    window.show();
    QApplication::processEvents();

    std::vector<double> listing;
    std::vector<double> preview;
    std::vector<double> import;
    std::vector<double> load;
    for (int round = 0; round < 5; ++round) {
        // Moves to another kind before the clock starts, so the timed click on button 1 is a real
        // switch whichever kind was showing.
        window.KindButton(0)->click();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window.KindButton(1)->click();
        QApplication::processEvents();
        listing.push_back(Millis(clock));
        if (window.lb()->model()->rowCount() != 1000)
            return 1;

        clock.restart();
        // Row 500 lies in the middle of the list; the check below expects its preview to have put
        // text in the field.
        window.lb()->setCurrentIndex(window.lb()->model()->index(500, 0));
        QApplication::processEvents();
        preview.push_back(Millis(clock));
        if (window.ef()->toPlainText().isEmpty())
            return 1;

        // Without this, later rounds would import names that are already there, and the count
        // check could pass on rules left from the round before.
        libraries.store->CSSDict.Clear();
        window.KindButton(3)->click();
        // Started after the click on button 3, so the import time leaves out the switch of kind.
        clock.restart();
        window.Core().HandleChooseCSSFile({ sheetFile });
        QApplication::processEvents();
        import.push_back(Millis(clock));
        // A floor rather than an exact count, well below the 11,000 or so rules in the sheet.
        if (libraries.store->CSSDict.Count() < 5000)
            return 1;

        window.KindButton(1)->click();
        // Emptied so that the count of 1,000 below can come only from the loaded set. The load
        // also restores the entries that the next round's listing needs.
        libraries.store->GlossaryDict.Clear();
        clock.restart();
        window.Core().HandleLoadSet();
        QApplication::processEvents();
        load.push_back(Millis(clock));
        if (libraries.store->GlossaryDict.Count() != 1000)
            return 1;
    }
    // The aims are only printed for comparison; a slower median does not change the exit code.
    std::printf("switch to 1,000 items:  %.1f ms (median of %zu; aim 100)\n", Median(listing), listing.size());
    std::printf("select and preview one: %.1f ms (median of %zu; aim 50)\n", Median(preview), preview.size());
    std::printf("import 1 MB of CSS:     %.1f ms (median of %zu; aim 200)\n", Median(import), import.size());
    std::printf("load a 1,000-item set:  %.1f ms (median of %zu; aim 200)\n", Median(load), load.size());
    return 0;
}
