/*
 * Shows the help book in a web view with a small navigation bar, and gives up in favour of the
 * system's browser when the view fails. ShowPage records the address it loads, and a failed load
 * or a dead render process leads to FallBack, which opens that recorded address outside and closes
 * the window. Each navigation of the main frame passes through the page object, which compares it
 * with the window's list of folders.
 */
#include "app/HelpWin.h"

#include "app/AppHelp.h"
#include "ui/AppHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"

#include <QAction>
#include <QChildEvent>
#include <QDesktopServices>
#include <QDir>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Follows links inside the window's folders; hands every other link to the system.
class HelpPage final : public QWebEnginePage {
public:
    HelpPage(const QString& bookFolder, QObject* parent)
        : QWebEnginePage(parent)
        , pFolders { bookFolder }
    {
    }

    // Skips a folder already listed, so repeated calls do not lengthen the search made for each
    // link.
    void Add(const QString& folder)
    {
        if (!pFolders.contains(folder))
            pFolders.append(folder);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // Frames inside a page load freely; only a change of the whole page is checked against the
        // folders.
        if (!isMainFrame)
            return true;
        for (const QString& folder : pFolders) {
            if (AppHelp::StaysInViewer(url, folder))
                return true;
        }
        // Returning false stops the view from leaving its page while the system opens the link.
        QDesktopServices::openUrl(url);
        return false;
    }

    // A link that asks for a new window comes here, where it is followed or handed on.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    QStringList pFolders;
};

} // namespace

HelpWin::HelpWin(const QString& bookFolder, AppHost& host, QWidget* parent)
    : WinCheckWin(QStringLiteral("HelpWin"), parent)
    , pBookFolder(bookFolder)
{
    setObjectName(QStringLiteral("HelpWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillory Help"));
    resize(820, 640);
    AutoSizePosition = true;
    pView = new QWebEngineView(this);
    pView->setAccessibleName(QStringLiteral("Help Page"));
    // The page is drawn, and takes the focus, in a child the view makes as it loads.
    pView->installEventFilter(this);
    // The view is the page's parent, so the page goes with it. FollowLinksIn relies on this being
    // a HelpPage.
    pView->setPage(new HelpPage(bookFolder, pView));
    setCentralWidget(pView);

    auto* tools = addToolBar(QStringLiteral("Navigation"));
    tools->setMovable(false);
    tools->addAction(pView->pageAction(QWebEnginePage::Back));
    tools->addAction(pView->pageAction(QWebEnginePage::Forward));
    QAction* home = tools->addAction(QStringLiteral("Home"));
    connect(home, &QAction::triggered, this,
        [this] { ShowPage(QUrl::fromLocalFile(QDir(pBookFolder).filePath(AppHelp::kStartPage))); });
    QAction* contents = tools->addAction(QStringLiteral("Contents"));
    connect(contents, &QAction::triggered, this,
        [this] { ShowPage(QUrl::fromLocalFile(QDir(pBookFolder).filePath(AppHelp::kContentsPage))); });

    connect(
        pView, &QWebEngineView::titleChanged, this, [this](const QString& title) { setWindowTitle(TitleFor(title)); });
    connect(pView, &QWebEngineView::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            // A normal end of the render process is no failure and leaves the window open.
            if (status != QWebEnginePage::NormalTerminationStatus)
                FallBack();
        });
    connect(pView, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok)
            FallBack();
    });

    new WindowMenuBar(MenuDescription::AppMenu(), this, host, host);
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return true;
    });
}

// A page titled "quillory help", in whatever case, or without a title gives "Quillory Help"; one
// titled "Styles" gives "Quillory Help - Styles".
QString HelpWin::TitleFor(const QString& pageTitle)
{
    const QString title = QStringLiteral("Quillory Help");
    // The book's front page bears the window's own name.
    if (pageTitle.isEmpty() || pageTitle.compare(title, Qt::CaseInsensitive) == 0)
        return title;
    return title + QStringLiteral(" - ") + pageTitle;
}

bool HelpWin::eventFilter(QObject* watched, QEvent* event)
{
    // ChildPolished arrives once the child is fully built, so the cast to a widget works; the
    // child then gets the view's accessible name, which assistive tools read from the focused
    // widget.
    if (watched == pView && event->type() == QEvent::ChildPolished) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->setAccessibleName(pView->accessibleName());
    }
    return WinCheckWin::eventFilter(watched, event);
}

void HelpWin::ShowPage(const QUrl& url)
{
    pRequested = url;
    pView->load(url);
}

// The cast is unchecked: it holds because the constructor installs a HelpPage and the window sets
// no other.
void HelpWin::FollowLinksIn(const QString& folder) { static_cast<HelpPage*>(pView->page())->Add(folder); }

void HelpWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

void HelpWin::FallBack()
{
    // A crash and a failed load can both be reported for one page; the flag lets only the first
    // open the browser. Before any ShowPage there is no address to hand on.
    if (pFellBack || pRequested.isEmpty())
        return;
    pFellBack = true;
    // This is the address last given to ShowPage, not a page reached since by following links.
    QDesktopServices::openUrl(pRequested);
    // Signalled before close(), since closing also deletes the window.
    Q_EMIT FellBack(pRequested);
    close();
}
