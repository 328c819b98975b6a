// Times the project window on a generated 10,000-page book: opening the book until its tree
// shows, Expand All until the whole tree is expanded, the window painting in between, and one
// page moved a few rows down its chapter (Alt-drag) with the tree saved, and back.
// Prints the times; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "model/HierList.h"
#include "ui/DialogPrompts.h"
#include "windows/project/PageListContainer.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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
    const int pages = BenchPages(argc, argv);
    BookReport report;
    if (const char* failed = PrepareBenchBook(folder, pages, report))
        return Fail(failed);

    BenchHost host;
    DialogPrompts prompts;
    winMain window(host, prompts);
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

    // A page in the middle of the tree, moved three rows down within its chapter, then back.
    HierList& list = *window.PageCont()->list();
    int page = list.ListCount() / 2;
    while (page < list.ListCount() - 4 && (list.RowIsFolder(page) || list.RowIndent(page + 4) != list.RowIndent(page)))
        ++page;
    int chapter = page;
    while (chapter > 0 && list.RowIndent(chapter) >= list.RowIndent(page))
        --chapter;
    qint64 moves[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int from = i == 0 ? page : page + 3;
        const int to = i == 0 ? page + 3 : page;
        list.SetListIndex(from);
        clock.restart();
        list.DragReorderRows(to, chapter);
        QApplication::processEvents();
        moves[i] = clock.elapsed();
    }

    clock.restart();
    window.ExpandAll(false);
    QApplication::processEvents();
    const qint64 collapsed = clock.elapsed();

    std::printf("book of %d pages (%d nodes)\n", pages, report.pageFiles);
    std::printf("open until the tree shows: %lld ms (%d rows)\n", static_cast<long long>(opened), shownAfterOpen);
    std::printf("expand all:                %lld ms (%d rows)\n", static_cast<long long>(expanded), shownAfterExpand);
    std::printf("move a page down, back:    %lld ms, %lld ms\n", static_cast<long long>(moves[0]),
        static_cast<long long>(moves[1]));
    std::printf("collapse all:              %lld ms (%d rows)\n", static_cast<long long>(collapsed),
        window.PageCont()->ListCount());
    return shownAfterExpand == report.pageFiles ? 0 : Fail("expand all left rows collapsed");
}
