// Times the page editor on the largest page of a generated 10,000-page book: opening the page in
// its editor until it shows, saving it, and typed keys in the middle of its text, each key both
// through the whole widget and in the editor's own work (guards, tracking, undo). Prints the
// times; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "ui/DialogPrompts.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-editor-bench: %s\n", what);
    return 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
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
    window.HandleOpenFile(report.settingsFile, false);
    if (!window.HasBook())
        return Fail("the book did not open");
    window.ExpandAll(true);

    // The largest page file of the book.
    QFileInfo largest;
    QDirIterator files(report.sourceFolder, { QStringLiteral("*.xml") }, QDir::Files);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.size() > largest.size() && file.completeBaseName().toInt() > 0)
            largest = file;
    }
    const FolderRefPtr node = window.GetRefFromID(largest.completeBaseName().toInt());
    if (!node)
        return Fail("the largest page is not in the tree");

    BookGenerator::CollectingPrompts editorPrompts;
    PageClips clips;
    TextWinHosts services;
    services.model = &window.Context();
    services.prompts = &editorPrompts;
    services.clips = &clips;

    std::vector<double> opens;
    std::vector<double> saves;
    std::vector<double> keys;
    std::vector<double> ownWork;
    int length = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        auto* editor = new TextWin(node, window.CurrentBook(), services);
        editor->init();
        editor->show();
        QApplication::processEvents();
        opens.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (editor->EditorWidget() == nullptr || !editorPrompts.messages.isEmpty())
            return Fail("the page did not open");
        PageEditorCore& core = editor->Core();
        length = core.context.area.Length();
        core.context.area.Select(length / 2, 0);

        for (int key = 0; key < 40; ++key) {
            const QString letter(QChar(u'a' + key % 26));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + key % 26, Qt::NoModifier, letter);
            clock.restart();
            QApplication::sendEvent(editor->ef(), &press);
            keys.push_back(double(clock.nsecsElapsed()) / 1e6);
            // The editor's own share: the key's checks and history, then the tracking that
            // follows the change.
            clock.restart();
            core.KeyDown(letter, false);
            core.tracking.TrackSelection();
            core.tracking.ef_TextChange();
            ownWork.push_back(double(clock.nsecsElapsed()) / 1e6);
        }

        editor->IsDirty(true);
        clock.restart();
        const bool saved = editor->SaveFile();
        saves.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!saved)
            return Fail("the page was not saved");
        editor->IsDirty(false);
        editor->close();
        QApplication::processEvents();
    }

    std::printf("largest page: id %d, %lld bytes, %d characters\n", int(node->id),
        static_cast<long long>(largest.size()), length);
    std::printf("open in its editor: %.1f ms (median of %zu)\n", Median(opens), opens.size());
    std::printf("save:               %.1f ms (median of %zu)\n", Median(saves), saves.size());
    std::printf("typed key, widget:  %.2f ms (median of %zu)\n", Median(keys), keys.size());
    std::printf("typed key, editor:  %.2f ms (median of %zu)\n", Median(ownWork), ownWork.size());
    return 0;
}
