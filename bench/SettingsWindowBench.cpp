// Times the book settings window on a generated 10,000-page book open in the project window:
// opening it with every page filled, a change of target (the chooser and the target's pages
// rebuilt), and Save with the project window's reload of the book. Prints the times; exits 1
// when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "ui/BookSettingsHost.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/project/winMain.h"
#include "windows/settings/winSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-settings-bench: %s\n", what);
    return 1;
}

// The settings window's side of the project window.
class SettingsBridge final : public BookSettingsHost {
public:
    explicit SettingsBridge(winMain& window)
        : pWindow(window)
    {
    }
    ModelContext* ProjectModel() override { return &pWindow.Context(); }
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool isNewBook) override
    {
        pWindow.HandlewinSettingsSave(book, isNewBook);
    }
    void HandleOpenFile(const QString& file, bool reload) override { pWindow.HandleOpenFile(file, reload); }
    void DeselectBook(const QString& /*file*/) override { }
    void LoadAppleNavStyles() override { }
    QString GetHelpID(const QString& /*topic*/) const override { return {}; }

private:
    winMain& pWindow;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int pages = BenchPages(argc, argv);
    BookReport report;
    if (const char* failed = PrepareBenchBook(folder, pages, report))
        return Fail(failed);

    BenchHost host;
    TestPrompts prompts;
    winMain window(host, prompts);
    window.HandleOpenFile(report.settingsFile, false);
    if (!window.HasBook())
        return Fail("the book did not open");
    SettingsBridge bridge(window);

    QElapsedTimer clock;
    clock.start();
    QPointer<winSettings> settings = new winSettings(bridge, &host, nullptr, prompts);
    settings->init(report.settingsFile);
    QApplication::processEvents();
    const qint64 opened = clock.elapsed();

    QComboBox* target = settings->TargetPop();
    clock.restart();
    target->setCurrentIndex(target->currentIndex() == 2 ? 0 : 2);
    QApplication::processEvents();
    const qint64 changed = clock.elapsed();

    if (!settings->btns()->OKBtn()->isEnabled())
        return Fail("Save stayed off after the target changed");
    clock.restart();
    settings->btns_HandleOKPress();
    QApplication::processEvents();
    const qint64 saved = clock.elapsed();
    if (!window.HasBook())
        return Fail("the book was not reloaded");

    std::printf("book of %d pages (%d nodes)\n", pages, report.pageFiles);
    std::printf("open with every page filled: %lld ms\n", static_cast<long long>(opened));
    std::printf("target change:               %lld ms\n", static_cast<long long>(changed));
    std::printf("save and reload:             %lld ms\n", static_cast<long long>(saved));
    return 0;
}
