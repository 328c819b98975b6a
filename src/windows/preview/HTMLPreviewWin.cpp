#include "windows/preview/HTMLPreviewWin.h"

#include "foundation/UserPrompts.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/PreviewHost.h"
#include "ui/WindowMenuBar.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Every load the viewer starts passes the window's rules first.
class PreviewPage final : public QWebEnginePage {
public:
    PreviewPage(HTMLPreviewWin& window, QObject* parent)
        : QWebEnginePage(parent)
        , pWindow(window)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return pWindow.ApplyLoad(url, type == NavigationTypeLinkClicked, isMainFrame);
    }

    // A link that asks for a new window is examined here like any other.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    HTMLPreviewWin& pWindow;
};

} // namespace

HTMLPreviewWin::HTMLPreviewWin(
    PreviewHost& host, UserPrompts& prompts, MenusHost* menus, BooksHost* books, QWidget* parent)
    : WinCheckWin(QStringLiteral("HTMLPreviewWin"), parent)
    , pHost(host)
    , pPrompts(prompts)
    , pNav(
          [this](const QUrl& url) -> std::optional<PreviewNavigation::Page> {
              const auto page = pHost.PrepareHTMLPreview(url);
              if (!page)
                  return std::nullopt;
              return PreviewNavigation::Page { page->id, page->title };
          },
          [this](qint32 id) {
              PreviewNavigation::InStep inStep;
              inStep.file = pHost.PreviewFileFor(id, inStep.index);
              return inStep;
          })
{
    setObjectName(QStringLiteral("HTMLPreviewWin"));
    setWindowTitle(QStringLiteral("HTML Preview: "));
    resize(800, 600);
    AutoSizePosition = true;

    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
    pHandlers.Bind(MenuCommands::kViewHTMLSource, [this] { return ShowHTMLSource(); });
    pHandlers.Bind(MenuCommands::kViewZOVSource, [this] { return ShowZOVSource(); });
    if (menus != nullptr && books != nullptr)
        pMenuBar = new WindowMenuBar(MenuDescription::PreviewMenu(), this, *menus, *books);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(6, 4, 6, 4);
    pBackBtn = new QPushButton(QStringLiteral("Back"), central);
    pBackBtn->setAccessibleName(QStringLiteral("Back"));
    pBackBtn->setEnabled(false);
    pBackBtn->installEventFilter(this);
    pHTMLBtn = new QPushButton(QStringLiteral("HTML Source"), central);
    pSourceBtn = new QPushButton(QStringLiteral("Edit Page"), central);
    pStatus = new QLabel(central);
    pStatus->setAccessibleName(QStringLiteral("Status"));
    pStatus->setTextFormat(Qt::PlainText);
    strip->addWidget(pBackBtn);
    strip->addWidget(pHTMLBtn);
    strip->addWidget(pSourceBtn);
    strip->addWidget(pStatus, 1);
    layout->addLayout(strip);
    pView = new QWebEngineView(central);
    pView->setAccessibleName(QStringLiteral("Preview"));
    pView->setPage(new PreviewPage(*this, pView));
    layout->addWidget(pView, 1);
    setCentralWidget(central);

    connect(pBackBtn, &QPushButton::clicked, this, &HTMLPreviewWin::BackBtn_Action);
    connect(pHTMLBtn, &QPushButton::clicked, this, &HTMLPreviewWin::ShowHTMLSource);
    connect(pSourceBtn, &QPushButton::clicked, this, &HTMLPreviewWin::ShowZOVSource);
    connect(pView->page(), &QWebEnginePage::linkHovered, this,
        [this](const QString& link) { pStatus->setText(pNav.StatusText(link)); });
    connect(pView, &QWebEngineView::loadFinished, this, &HTMLPreviewWin::PageLoaded);
}

void HTMLPreviewWin::init(const QString& file, const QString& title, qint32 id)
{
    pNav.init(file, title, id);
    Refresh();
    LoadPage();
}

void HTMLPreviewWin::SetPageID(qint32 id, const QString& title)
{
    pNav.SetPageID(id, title);
    Refresh();
}

void HTMLPreviewWin::LoadPage()
{
    if (pNav.file.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    pNav.LoadingOwnFile();
    pView->setUrl(QUrl::fromLocalFile(pNav.file));
}

bool HTMLPreviewWin::ApplyLoad(const QUrl& url, bool userClick, bool mainFrame)
{
    const PreviewNavigation::Decision decision = pNav.CancelLoad(url, userClick, mainFrame);
    Refresh();
    // Nothing may load or ask while the viewer waits for the answer: those wait for the loop.
    const QPointer<HTMLPreviewWin> self(this);
    if (decision.openExternally)
        QTimer::singleShot(0, this, [url] { QDesktopServices::openUrl(url); });
    if (!decision.alert.isEmpty()) {
        const QString alert = decision.alert;
        QTimer::singleShot(0, this, [this, alert] { pPrompts.myAlert(alert, true); });
    } else if (decision.beep)
        pPrompts.Beep();
    if (decision.loadFileLater)
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->pView->setUrl(QUrl::fromLocalFile(self->pNav.file));
        });
    return decision.load;
}

void HTMLPreviewWin::Refresh()
{
    setWindowTitle(pNav.WindowTitle());
    pBackBtn->setEnabled(pNav.BackBtnEnabled);
}

void HTMLPreviewWin::BackBtn_Action()
{
    const QString target = pNav.Back();
    Refresh();
    if (target.isEmpty())
        return;
    // The page shown is read again from its file, never from the viewer's cache.
    if (QUrl(target) == pView->url())
        pView->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    else
        pView->setUrl(QUrl(target));
}

bool HTMLPreviewWin::ShowHTMLSource()
{
    if (pNav.file.isEmpty() || !QFileInfo(pNav.file).isFile()) {
        pPrompts.Beep();
        return true;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(pNav.file));
    return true;
}

bool HTMLPreviewWin::ShowZOVSource()
{
    if (pNav.PageID == 0 || !pHost.EditPreviewedPage(pNav.PageID))
        pPrompts.Beep();
    return true;
}

void HTMLPreviewWin::EnableMenuItems(MenuState& state)
{
    state.Enable(MenuCommands::kFileClose, true);
    state.Enable(MenuCommands::kViewHTMLSource, !pNav.file.isEmpty());
    state.Enable(MenuCommands::kViewZOVSource, pNav.PageID != 0);
}

bool HTMLPreviewWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pBackBtn && event->type() == QEvent::Enter)
        pStatus->setText(pNav.BackStatusText());
    else if (watched == pBackBtn && event->type() == QEvent::Leave)
        pStatus->clear();
    return WinCheckWin::eventFilter(watched, event);
}
