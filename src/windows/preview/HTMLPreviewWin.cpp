/*
 * Wires a web engine view, a strip of buttons, a status line and the menus to the rules kept in
 * PreviewNavigation. A load started by init, a link or Back reaches PreviewPage, which asks
 * ApplyLoad; that may have the page rendered first, then lets pNav decide and carries the decision
 * out. Refresh copies the title and Back state from pNav to the window after such steps. Open
 * registers the window and creates the size list, which the Default Size menu reads and changes.
 * Printing outlives the call that starts it, so the printer is held in pPrinter until the view
 * reports the end.
 */
#include "windows/preview/HTMLPreviewWin.h"

#include "foundation/UserPrompts.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/PreferencesHost.h"
#include "ui/PreviewHost.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/ApplicationResolver.h"
#include "ui/dialogs/ListChooserWin.h"
#include "windows/preview/CustomPreviewSizeWin.h"
#include "windows/preview/StatusCanvas.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The strip of buttons above the viewer.
constexpr int kButtonStrip = 32;
// The largest side a preview size may give the window.
constexpr int kMaxSide = 32000;

// Every load the viewer starts passes the window's rules first.
class PreviewPage final : public QWebEnginePage {
public:
    PreviewPage(HTMLPreviewWin& window, QObject* parent)
        : QWebEnginePage(parent)
        , pWindow(window)
    {
    }

protected:
    // Returning false makes the engine drop the load, so the page shown stays until some later
    // load is accepted.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return pWindow.ApplyLoad(url, type == NavigationTypeLinkClicked, isMainFrame);
    }

    // A link that asks for a new window is examined here like any other.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    HTMLPreviewWin& pWindow;
};

QPushButton* StripButton(const QString& caption, const QString& name, int width, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    // Without focus of their own, the buttons leave the keyboard with the viewer when they are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(width);
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    button->setFont(small);
    return button;
}

// Both ends are allowed: 1 and 32000 pass, 0 and 32001 do not.
bool UsableSide(int side) { return side >= 1 && side <= kMaxSide; }

// The application chosen to show preview HTML: the stored text up to its first tab.
QString ViewerAppName()
{
    // For a stored "Editor", a tab and more text, this gives "Editor"; text without a tab comes
    // back whole, trimmed. An empty result means that no viewer is chosen.
    return Preferences::StringValue(PreferenceKeys::kHTMLViewerApp, QString()).section(u'\t', 0, 0).trimmed();
}

} // namespace

// pNav gets two callbacks into pHost, one to prepare the page of an address and one to find the
// file of a page ID. pHost is declared before pNav in the class and so is set before pNav is
// built; keep that order. The std::function members receive their real dialogs here and can be
// replaced afterwards.
HTMLPreviewWin::HTMLPreviewWin(PreviewHost& host, UserPrompts& prompts, MenusHost* menus, BooksHost* books,
    PreferencesHost* preferences, QWidget* parent)
    : WinCheckWin(QStringLiteral("HTMLPreviewWin"), parent)
    , pHost(host)
    , pPrompts(prompts)
    , pMenus(menus)
    , pPreferences(preferences)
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
    setWindowTitle(QStringLiteral("Untitled"));
    setMinimumSize(200, 200);
    setMaximumSize(kMaxSide, kMaxSide);
    askCustomSize = [this](int width, int height) {
        CustomPreviewSizeWin dialog(pPrompts, this);
        return dialog.init(width, height);
    };
    chooseSizeToRemove = [this](const QStringList& names) {
        ListChooserWin chooser(this);
        return chooser.init(names, QString(), QStringLiteral("Delete Custom Size"),
            QStringLiteral("Custom HTML Preview size to delete"), QStringLiteral("Delete"), QStringLiteral("Close"));
    };
    launch = [](const LaunchCommand& command) { return QProcess::startDetached(command.program, command.arguments); };
    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
    pHandlers.Bind(MenuCommands::kFilePrint, [this] { return PrintPage(); });
    pHandlers.Bind(MenuCommands::kEditPreferences, [this] { return _EditPreferences_Action(); });
    pHandlers.Bind(MenuCommands::kViewHTMLSource, [this] { return ShowHTMLSource(false); });
    pHandlers.Bind(MenuCommands::kViewZOVSource, [this] { return ShowZOVSource(); });
    // The viewer answers the Edit menu: the page's text can be selected and copied.
    const std::pair<const QString&, QWebEnginePage::WebAction> pageActions[] = {
        { MenuCommands::kEditCut, QWebEnginePage::Cut },
        { MenuCommands::kEditCopy, QWebEnginePage::Copy },
        { MenuCommands::kEditPaste, QWebEnginePage::Paste },
        { MenuCommands::kEditSelectAll, QWebEnginePage::SelectAll },
    };
    for (const auto& [name, action] : pageActions) {
        // The action is captured by value because the loop variable is gone by the time the menu
        // item is chosen.
        pHandlers.Bind(name, [this, action] {
            pView->triggerPageAction(action);
            return true;
        });
    }
    pHandlers.Bind(MenuCommands::kEditClear, [this] {
        // QWebEnginePage offers no delete action beside Cut, Copy and Paste, so the page is asked
        // by script.
        pView->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"));
        return true;
    });
    if (menus != nullptr && books != nullptr)
        pMenuBar = new WindowMenuBar(MenuDescription::PreviewMenu(), this, *menus, *books);

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette white = central->palette();
    white.setColor(QPalette::Window, Qt::white);
    central->setPalette(white);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(central);
    strip->setFixedHeight(kButtonStrip);
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(7, 5, 20, 5);
    buttons->setSpacing(6);
    pBackBtn = StripButton(QStringLiteral("< Back"), QStringLiteral("Back"), 60, strip);
    pBackBtn->setEnabled(false);
    pBackBtn->installEventFilter(this);
    pHTMLBtn = StripButton(QStringLiteral("HTML"), QStringLiteral("HTML source"), 60, strip);
    // The clicked signal does not tell which modifier keys were held, so eventFilter notes them
    // from the mouse release.
    pHTMLBtn->installEventFilter(this);
    pSourceBtn = StripButton(QStringLiteral("Source"), QStringLiteral("Edit the page"), 60, strip);
    pDefaultSizeBtn = StripButton(QStringLiteral("Default Size"), QStringLiteral("Default size"), 100, strip);
    pSizeMenu = new QMenu(pDefaultSizeBtn);
    pDefaultSizeBtn->setMenu(pSizeMenu);
    buttons->addWidget(pBackBtn);
    buttons->addStretch(1);
    buttons->addWidget(pHTMLBtn);
    buttons->addWidget(pSourceBtn);
    buttons->addSpacing(12);
    buttons->addWidget(pDefaultSizeBtn);
    layout->addWidget(strip);
    pView = new QWebEngineView(central);
    pView->setAccessibleName(QStringLiteral("Preview"));
    // The page has to be in place before the linkHovered connection below, which is made to
    // pView->page() as it is at that moment.
    pView->setPage(new PreviewPage(*this, pView));
    // A right click does nothing: the engine's own menu (Back, Reload, View page source) would go
    // round the window's history.
    pView->setContextMenuPolicy(Qt::PreventContextMenu);
    // The view draws through a child it makes as it loads; that child is what takes the focus.
    pView->installEventFilter(this);
    layout->addWidget(pView, 1);
    pStatus = new StatusCanvas(central);
    layout->addWidget(pStatus);
    setCentralWidget(central);
    resize(504, 505);

    // Escape closes the window, as it closes the other dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(pBackBtn, &QPushButton::clicked, this, &HTMLPreviewWin::BackBtn_Action);
    // The filter sees the release before the button does, so pHTMLBtnHeld is set when clicked
    // arrives. Taking the value also clears it: an Alt click followed by a click made without the
    // mouse does not count as Alt twice.
    connect(pHTMLBtn, &QPushButton::clicked, this, [this] { HTMLBtn_Action(std::exchange(pHTMLBtnHeld, {})); });
    connect(pSourceBtn, &QPushButton::clicked, this, &HTMLPreviewWin::ShowZOVSource);
    connect(pSizeMenu, &QMenu::aboutToShow, this, &HTMLPreviewWin::BuildSizeMenu);
    // Each action carries its row number as data, put there by BuildSizeMenu.
    connect(pSizeMenu, &QMenu::triggered, this,
        [this](QAction* action) { DefaultSizeBtn_Action(action->data().toInt(), action->text()); });
    connect(pView->page(), &QWebEnginePage::linkHovered, this,
        [this](const QString& link) { pStatus->SetText(pNav.StatusText(link)); });
    // Made hidden, the window comes up, or forward, with each page it has loaded: never empty.
    connect(pView, &QWebEngineView::loadFinished, this, [this] {
        // The load's result is not looked at, so the window also comes up after a load that
        // failed. This connection is made before the one to PageLoaded, so the window is already
        // shown when listeners hear that signal.
        show();
        raise();
        activateWindow();
    });
    connect(pView, &QWebEngineView::loadFinished, this, &HTMLPreviewWin::PageLoaded);
    connect(pView, &QWebEngineView::printFinished, this, [this](bool ok) {
        // Released before Printed is emitted, so a listener that starts the next print is not
        // turned away by PrintPage's test of pPrinter.
        pPrinter.reset();
        if (!ok)
            pPrompts.Beep();
        Q_EMIT Printed(ok);
    });
}

// Covers a window destroyed without an accepted close; after such a close pId is already 0 and
// nothing happens.
HTMLPreviewWin::~HTMLPreviewWin() { Unregister(); }

void HTMLPreviewWin::Unregister()
{
    // The ID is set to 0 before UnregisterWindow runs, so a second call, even one made from within
    // it, does nothing.
    if (pMenus != nullptr && pId != 0)
        pMenus->UnregisterWindow(std::exchange(pId, 0));
}

void HTMLPreviewWin::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If it refuses the close, the window stays registered and keeps
    // its Window menu item.
    WinCheckWin::closeEvent(event);
    if (event->isAccepted())
        Unregister();
}

void HTMLPreviewWin::Open()
{
    AutoSizePosition = true;
    // An ID of 0 means not registered, so opening twice does not register twice, while opening
    // after a close registers anew.
    if (pMenus != nullptr && pId == 0) {
        pId = pMenus->RegisterWindow(this, false);
        pMenus->AddToWindowMenu(pId);
    }
    // The sizes file is read once per window; without a support folder there is no list.
    pSizes = std::make_unique<PreviewSizes>(Globals::GetSupportFolder(&pPrompts));
}

void HTMLPreviewWin::init(const QString& file, const QString& title, qint32 id)
{
    // pNav must know the file and title first: Refresh shows them and LoadPage loads pNav.file.
    pNav.init(file, title, id);
    Refresh();
    LoadPage();
}

void HTMLPreviewWin::SetPageID(qint32 id, const QString& title)
{
    // The title follows when that page's load is examined: until then it names the page shown.
    pNav.SetPageID(id, title);
}

void HTMLPreviewWin::LoadPage()
{
    if (pNav.file.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    // Told before setUrl, because that load comes back through ApplyLoad, where pNav decides on
    // it.
    pNav.LoadingOwnFile();
    pView->setUrl(QUrl::fromLocalFile(pNav.file));
    pView->setFocus();
}

bool HTMLPreviewWin::ApplyLoad(const QUrl& url, bool userClick, bool mainFrame)
{
    // A followed page whose file is stale is rendered off the GUI thread first; its load comes
    // back once the file is written, and only the newest such load does.
    const bool rendered = std::exchange(pRenderedFor, QUrl()) == url;
    // Rendering is tried for file addresses in the main frame, unless pNav has StringLoad or
    // HasSource set. Take a link to a stale page: RenderForLoad returns true and this load is
    // refused. When the file is written, the callback marks the address in pRenderedFor and loads
    // it again; the second pass finds the mark, skips this block and goes on to pNav. The mark is
    // used up by the next load, whichever address that has.
    if (mainFrame && !rendered && !pNav.StringLoad && !pNav.HasSource && PreviewNavigation::IsFile(url.toString())) {
        // The callback can run after the window is gone, hence the guarded pointer.
        const QPointer<HTMLPreviewWin> self(this);
        const bool later = pHost.RenderForLoad(url, [self, url] {
            if (!self)
                return;
            // The mark must be set before LoadAddress, since that load looks for it; without it
            // the page would be offered for rendering again.
            self->pRenderedFor = url;
            self->LoadAddress(url);
        });
        // pNav is not told of this attempt, so title and Back state stay with the page shown until
        // the load returns.
        if (later)
            return false;
    }
    const PreviewNavigation::Decision decision = pNav.CancelLoad(url, userClick, mainFrame);
    // pNav may have changed its title or Back state while deciding, whether or not the load goes
    // on.
    Refresh();
    // Nothing may load or ask while the viewer waits for the answer: those wait for the loop.
    const QPointer<HTMLPreviewWin> self(this);
    if (decision.openExternally)
        QTimer::singleShot(0, this, [url] { QDesktopServices::openUrl(url); });
    // An alert takes the place of the beep; the two do not both happen.
    if (!decision.alert.isEmpty()) {
        const QString alert = decision.alert;
        QTimer::singleShot(0, this, [this, alert] { pPrompts.myAlert(alert, true); });
    } else if (decision.beep)
        pPrompts.Beep();
    // The file is read from pNav when the timer fires, not now, so a change made in between is
    // followed.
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
    // pNav steps back first and names the address to load; an empty one means there is nothing to
    // load, but the button is still brought up to date.
    const QString target = pNav.Back();
    Refresh();
    if (!target.isEmpty())
        LoadAddress(QUrl(target));
}

void HTMLPreviewWin::LoadAddress(const QUrl& url)
{
    // The page shown is read again from its file, never from the viewer's cache.
    if (url == pView->url())
        pView->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    else
        pView->setUrl(url);
}

void HTMLPreviewWin::HTMLBtn_Action(Qt::KeyboardModifiers held)
{
    // Either key is enough, and other modifiers such as Ctrl make no difference.
    ShowHTMLSource(held.testAnyFlags(Qt::AltModifier | Qt::ShiftModifier));
}

bool HTMLPreviewWin::_EditPreferences_Action()
{
    if (pPreferences != nullptr)
        pPreferences->ShowPrefs();
    return true;
}

bool HTMLPreviewWin::PrintPage()
{
    // One print at a time: the viewer holds the printer until it has finished.
    if (pNav.file.isEmpty() || pPrinter || !askPrinter) {
        pPrompts.Beep();
        return true;
    }
    // The printer stays local while the dialog is up, so cancelling destroys it and leaves
    // pPrinter null for the next try. Once accepted it moves to the member, because print()
    // returns before the view has finished drawing into it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(windowTitle());
    if (!askPrinter(*printer))
        return true;
    pPrinter = std::move(printer);
    pView->print(pPrinter.get());
    return true;
}

bool HTMLPreviewWin::ShowHTMLSource(bool chooseFirst)
{
    // The file is looked for on disk as well, since a preview file may have been removed after it
    // was loaded.
    if (pNav.file.isEmpty() || !QFileInfo(pNav.file).isFile()) {
        pPrompts.Beep();
        return true;
    }
    QString name = ViewerAppName();
    if (name.isEmpty() || chooseFirst) {
        pPrompts.myAlert(
            QStringLiteral("Choose a text editor to view preview HTML with in Quillory Preferences."), false);
        // The preferences window is not modal: with no viewer chosen yet the writer asks again.
        if (pPreferences != nullptr)
            pPreferences->ShowPreferencesTab(PreferencesHost::kTroubleshootingTab);
        // Read again after the preferences were brought up. With chooseFirst and a viewer already
        // stored, the launch therefore goes on at once with whatever is stored at this moment.
        name = ViewerAppName();
        if (name.isEmpty())
            return true;
    }
    const std::optional<LaunchCommand> command = ApplicationResolver::Resolve(name, pNav.file);
    // No command, no launch function and a failed start all end in the same alert.
    if (!command || !launch || !launch(*command))
        pPrompts.myAlert(QStringLiteral("Couldn't find the launch application."), true);
    return true;
}

bool HTMLPreviewWin::ShowZOVSource()
{
    // A page ID of 0 means no page of the book, and the host is not asked then.
    if (pNav.PageID == 0 || !pHost.EditPreviewedPage(pNav.PageID))
        pPrompts.Beep();
    return true;
}

// The central widget holds the button strip and the status line too, so a content height of 600
// leaves the viewer less than 600.
QSize HTMLPreviewWin::ContentSize() const { return centralWidget()->size(); }

void HTMLPreviewWin::SetViewerSize(int width, int height)
{
    // The window's frame beside the content area: its menu bar, when it shows one inside.
    if (QLayout* own = layout())
        own->activate();
    // Window size less content size gives what must be added back. With a window of 504 by 505 and
    // a content area of 504 by 480, the frame is 0 by 25, so asking for 800 by 600 resizes the
    // window to 800 by 625. A side of 0 or below keeps its present length.
    const QSize frame = size() - ContentSize();
    QSize wanted = size();
    if (width > 0)
        wanted.setWidth(width + frame.width());
    if (height > 0)
        wanted.setHeight(height + frame.height());
    if (wanted != size())
        resize(wanted);
    pView->update();
}

QStringList HTMLPreviewWin::SizeMenuRows() const
{
    // Before Open there is no pSizes, so a temporary list supplies the rows.
    return pSizes ? pSizes->MenuRows() : PreviewSizes(QString()).MenuRows();
}

void HTMLPreviewWin::BuildSizeMenu()
{
    // The rows are made anew each time the menu opens, so a size just added or removed needs no
    // other update.
    pSizeMenu->clear();
    const QStringList rows = SizeMenuRows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.at(row) == u"-") {
            pSizeMenu->addSeparator();
            // A separator gets no action but still counts as a row, so the numbers stored below
            // match the positions in SizeMenuRows.
            continue;
        }
        // The captions are names, never mnemonics.
        QAction* action = pSizeMenu->addAction(QString(rows.at(row)).replace(u'&', QStringLiteral("&&")));
        action->setData(int(row));
    }
}

void HTMLPreviewWin::DefaultSizeBtn_Action(int row, const QString& caption)
{
    QString name = caption;
    // Undoes the doubling from BuildSizeMenu: "Wide & low" is shown from "Wide && low" and becomes
    // "Wide & low" again, the name the list knows. A caption with single ampersands passes
    // unchanged.
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const PreviewSizes::Choice choice = pSizes ? pSizes->Choose(row, name) : PreviewSizes(QString()).Choose(row, name);
    switch (choice.kind) {
    case PreviewSizes::Choice::Kind::None:
        break;
    case PreviewSizes::Choice::Kind::Size:
        // The first rows are the built-in sizes and are applied directly. Later ones are looked up
        // by name in SetToCustomSize, which also checks their range.
        if (row < int(std::size(PreviewSizes::kBuiltIns)))
            SetViewerSize(choice.size.width(), choice.size.height());
        else
            SetToCustomSize(name);
        break;
    case PreviewSizes::Choice::Kind::Add:
        AddCustomSize();
        break;
    case PreviewSizes::Choice::Kind::Remove:
        RemoveCustomSize();
        break;
    }
}

void HTMLPreviewWin::SetToCustomSize(const QString& name)
{
    if (!pSizes || !pSizes->HasList()) {
        pPrompts.Beep();
        return;
    }
    // A name that is not in the list is passed over without a beep; the beep above is for having
    // no list at all.
    const std::optional<QSize> size = pSizes->SizeOf(name);
    if (!size)
        return;
    // A hand-edited file may hold sizes no window can take.
    if (!UsableSide(size->width()) || !UsableSide(size->height())) {
        pPrompts.Beep();
        return;
    }
    SetViewerSize(size->width(), size->height());
}

void HTMLPreviewWin::AddCustomSize()
{
    if (!pSizes || !pSizes->HasList() || !askCustomSize) {
        pPrompts.Beep();
        return;
    }
    // The dialog starts from the content area's present size, so the writer can shape the window
    // first and then name the result.
    const QSize content = ContentSize();
    const std::shared_ptr<DefaultHTMLPreviewStyle> size = askCustomSize(content.width(), content.height());
    if (!size)
        return;
    // No window takes a side below 1 pixel or above the window's largest.
    if (!UsableSide(size->WinWidth) || !UsableSide(size->WinHeight)) {
        const QString limit = QString::number(kMaxSide);
        pPrompts.myAlert(QStringLiteral("A custom size must be from 1 to ") + limit
                + QStringLiteral(" pixels wide and from 1 to ") + limit + QStringLiteral(" pixels high."),
            true);
        return;
    }
    // Adding does not resize the window; the new size is applied when its row is chosen.
    switch (pSizes->Add(size)) {
    case PreviewSizes::Change::Duplicate:
        pPrompts.myAlert(QStringLiteral("You already have a custom size named \"") + size->name + u"\".", false);
        break;
    case PreviewSizes::Change::NotSaved:
        pPrompts.myAlert(QStringLiteral("There was a problem saving your changes."), true);
        break;
    default:
        break;
    }
}

void HTMLPreviewWin::RemoveCustomSize()
{
    if (!pSizes || !pSizes->HasList() || !chooseSizeToRemove) {
        pPrompts.Beep();
        return;
    }
    const QString chosen = chooseSizeToRemove(pSizes->Keys());
    // An empty name means the chooser was left without a choice, and the list stays as it is.
    if (chosen.isEmpty())
        return;
    if (pSizes->Remove(chosen) == PreviewSizes::Change::NotSaved)
        pPrompts.myAlert(QStringLiteral("There was a problem saving your changes."), true);
}

void HTMLPreviewWin::EnableMenuItems(MenuState& state)
{
    state.Enable(MenuCommands::kFileClose, true);
    // The test is for a file name only; whether the file still exists is checked in ShowHTMLSource
    // when the item is chosen.
    state.Enable(MenuCommands::kViewHTMLSource, !pNav.file.isEmpty());
    state.Enable(MenuCommands::kViewZOVSource, pNav.PageID != 0);
    // A shown page is never editable: what can be cut, pasted or deleted is the engine's to say.
    const bool editable = pView->pageAction(QWebEnginePage::Cut)->isEnabled();
    state.Enable(MenuCommands::kEditCut, editable);
    state.Enable(MenuCommands::kEditClear, editable);
    state.Enable(MenuCommands::kEditPaste, pView->pageAction(QWebEnginePage::Paste)->isEnabled());
    // Copy follows the selection in the page, and Select All needs just a loaded address.
    state.Enable(MenuCommands::kEditCopy, pView->hasSelection());
    state.Enable(MenuCommands::kEditSelectAll, !pView->url().isEmpty());
}

bool HTMLPreviewWin::eventFilter(QObject* watched, QEvent* event)
{
    // ChildPolished arrives when the view's inner widget is ready, and the event type is what
    // makes the cast to QChildEvent valid. The inner widget takes over the view's accessible name,
    // as it is the one that holds the focus.
    if (watched == pView && event->type() == QEvent::ChildPolished) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->setAccessibleName(pView->accessibleName());
    }
    if (watched == pHTMLBtn && event->type() == QEvent::MouseButtonRelease)
        pHTMLBtnHeld = static_cast<QMouseEvent*>(event)->modifiers();
    // Entering the Back button shows pNav's text for it in the status line, and leaving clears the
    // line.
    if (watched == pBackBtn && event->type() == QEvent::Enter)
        pStatus->SetText(pNav.BackStatusText());
    else if (watched == pBackBtn && event->type() == QEvent::Leave)
        pStatus->SetText(QString());
    // The cases above only observe. The event is passed on, so the release still reaches the HTML
    // button and produces its click.
    return WinCheckWin::eventFilter(watched, event);
}
