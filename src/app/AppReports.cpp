/*
 * Opens the application's logs, its batch check report and its status window, and leads from a
 * reported problem to the page's editor. Plain logs get a new window for each call, while the
 * shared log and the status window are made once and reused. The check report is replaced as a
 * whole.
 */
#include "app/App.h"
#include "model/FolderRef.h"
#include "ui/FindHost.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/winMain.h"
#include "windows/reports/InfoReportWin.h"
#include "windows/reports/LogWindow.h"
#include "windows/reports/StatusWin.h"

#include <QFileInfo>

void App::ShowLog(const QStringList& lines, const QString& title)
{
    auto* log = new LogWindow(*this, pPrompts);
    log->DisplayContentsWithTitle(lines, title);
    // Only the newest log is remembered, for FrontLatestLog; earlier ones stay open by themselves.
    pLatestLog = log;
}

void App::FrontLatestLog()
{
    if (pLatestLog == nullptr)
        return;
    pLatestLog->show();
    pLatestLog->raise();
    pLatestLog->activateWindow();
}

void App::ShowSharedLog(const QStringList& lines, const QString& title)
{
    if (SharedLog == nullptr)
        SharedLog = new LogWindow(*this, pPrompts);
    SharedLog->DisplayContentsWithTitle(lines, title);
}

void App::ShowLinkCheckReport(const std::vector<ReportItem>& items)
{
    // The previous report is closed first, so two runs never mix in one window. Items are all
    // appended before DisplayItems() is called.
    if (LinkCheckWin != nullptr)
        LinkCheckWin->close();
    LinkCheckWin = new InfoReportWin(*this, *this, QStringLiteral("Batch Page Check Report"),
        QStringLiteral("These issues have been found:"), QStringLiteral("LinkCheck"));
    for (const auto& [key, text] : items)
        LinkCheckWin->Append(text, key);
    LinkCheckWin->DisplayItems();
    LinkCheckWin->show();
    LinkCheckWin->raise();
    LinkCheckWin->activateWindow();
}

StatusWin* App::StatusWindow()
{
    if (pStatusWin == nullptr)
        pStatusWin = new StatusWin;
    return pStatusWin;
}

bool App::HasStatusWin() const { return pStatusWin != nullptr; }

void App::CloseStatus()
{
    if (pStatusWin != nullptr)
        pStatusWin->close();
}

// Needs an existing source folder. An editor without a find side still opens, only without the
// highlighted text.
bool App::GoToReportedPage(qint32 id, const QString& text)
{
    if (MainWin == nullptr || MainWin->Context().SourceFolder.isEmpty()
        || !QFileInfo(MainWin->Context().SourceFolder).isDir())
        return false;
    const FolderRefPtr node = MainWin->GetRefFromID(id);
    if (!node)
        return false;
    PageEditorWindow* editor = MainWin->EditText(node);
    if (editor == nullptr)
        return false;
    if (FindEditor* find = editor->Find())
        find->HiliteText(text);
    if (QWidget* window = editor->EditorWidget()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return true;
}
