// Times the project window on a generated 10,000-page book: opening the book until its tree
// shows, and Expand All until the whole tree is expanded, the window painting in between.
// Prints the times; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"
#include "QuietAppHost.h"

#include "model/LibraryStore.h"
#include "platform/Preferences.h"
#include "ui/MenuState.h"
#include "windows/project/PageListContainer.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Only what the project window asks while a book opens and expands.
class BenchHost final : public QuietAppHost {
public:
    MenuState& StateOf(const MenuBarDesc& bar) override
    {
        auto found = pStates.find(&bar);
        if (found == pStates.end())
            found = pStates.emplace(&bar, std::make_unique<MenuState>(bar)).first;
        return *found->second;
    }
    WindowId RegisterWindow(RegisteredWindow*, bool) override { return ++pLastId; }
    std::shared_ptr<const LibraryStore> Library() const override { return pLibrary; }

private:
    std::map<const MenuBarDesc*, std::unique_ptr<MenuState>> pStates;
    std::shared_ptr<const LibraryStore> pLibrary = std::make_shared<LibraryStore>();
    WindowId pLastId = 0;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-window-bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail("no temporary folder");
    Preferences::Load(QDir(folder.path()).filePath(Preferences::FileName()));
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    BookOptions options;
    options.folder = QDir(folder.path()).filePath(QStringLiteral("book"));
    options.pages = pages;
    BookReport report;
    QString error;
    if (!BookGenerator::Generate(options, &report, &error))
        return Fail("the book was not generated");

    BenchHost host;
    SetAppHost(&host);
    winMain window(host);
    window.resize(712, 596);
    window.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    window.HandleOpenFile(report.settingsFile, false);
    QApplication::processEvents();
    const qint64 opened = clock.elapsed();
    if (!window.HasBook())
        return Fail("the book did not open");
    const int shownAfterOpen = window.PageCont()->ListCount();

    clock.restart();
    window.ExpandAll(true);
    QApplication::processEvents();
    const qint64 expanded = clock.elapsed();
    const int shownAfterExpand = window.PageCont()->ListCount();

    clock.restart();
    window.ExpandAll(false);
    QApplication::processEvents();
    const qint64 collapsed = clock.elapsed();

    std::printf("book of %d pages (%d nodes)\n", pages, report.pageFiles);
    std::printf("open until the tree shows: %lld ms (%d rows)\n", static_cast<long long>(opened), shownAfterOpen);
    std::printf("expand all:                %lld ms (%d rows)\n", static_cast<long long>(expanded), shownAfterExpand);
    std::printf("collapse all:              %lld ms (%d rows)\n", static_cast<long long>(collapsed),
        window.PageCont()->ListCount());
    SetAppHost(nullptr);
    return shownAfterExpand == report.pageFiles ? 0 : Fail("expand all left rows collapsed");
}
