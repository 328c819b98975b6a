#pragma once

// The single HTML preview window: one page of the open book, or its contents, rendered as a
// build renders it. Links to the book's pages are followed here after the page is rendered when
// stale; web and mail links the writer clicks go to the browser; the window keeps its own Back
// history, takes preset and custom sizes, and opens the HTML or the page itself elsewhere. The
// rules live in PreviewNavigation and PreviewSizes; this is the view and its wiring.

#include "ui/CommandRouter.h"
#include "ui/MenusHost.h"
#include "ui/WinCheckWin.h"
#include "windows/preview/PreviewNavigation.h"
#include "windows/preview/PreviewSizes.h"

#include <functional>
#include <memory>
#include <optional>

class BooksHost;
class MenusHost;
class PreferencesHost;
class PreviewHost;
class QMenu;
class QPrinter;
class QPushButton;
class QWebEngineView;
class StatusCanvas;
class UserPrompts;
class WindowMenuBar;
struct LaunchCommand;

class HTMLPreviewWin final : public WinCheckWin, public CommandTarget, public RegisteredWindow {
    Q_OBJECT
public:
    // menus and books: the window's menu bar (both, or no bar); preferences: where the writer
    // chooses the viewer of the HTML (null: nowhere).
    HTMLPreviewWin(PreviewHost& host, UserPrompts& prompts, MenusHost* menus, BooksHost* books,
        PreferencesHost* preferences, QWidget* parent = nullptr);
    ~HTMLPreviewWin() override;

    // Shows the page's preview file under its name.
    void init(const QString& file, const QString& title, qint32 id);
    void SetPageID(qint32 id, const QString& title);
    // Loads the window's file; a beep when it has none.
    void LoadPage();

    PreviewNavigation& Navigation() { return pNav; }
    QWebEngineView* HView() const { return pView; }
    QPushButton* BackBtn() const { return pBackBtn; }
    QPushButton* HTMLBtn() const { return pHTMLBtn; }
    QPushButton* SourceBtn() const { return pSourceBtn; }
    QPushButton* DefaultSizeBtn() const { return pDefaultSizeBtn; }
    StatusCanvas* status() const { return pStatus; }

    // Opens the preview file with the application chosen in the preferences. chooseFirst, or
    // none chosen yet: the writer is sent to the preferences to choose one first.
    bool ShowHTMLSource(bool chooseFirst = false);
    // The HTML button: with Alt (or Shift) held the writer chooses the viewer first.
    void HTMLBtn_Action(Qt::KeyboardModifiers held);
    bool _EditPreferences_Action();
    // Prints the page shown, through the print dialog; false while no page is shown.
    bool PrintPage();
    // Opens the page shown in its editor.
    bool ShowZOVSource();
    void BackBtn_Action();

    // The content area takes the size given on each side above 0, and the viewer is laid out in it.
    void SetViewerSize(int width, int height);
    // The named sizes; empty until the window opened.
    PreviewSizes* Sizes() const { return pSizes.get(); }
    // The rows of the Default Size menu, rebuilt as it opens ("-" a separator).
    QStringList SizeMenuRows() const;
    // A row of the Default Size menu was chosen.
    void DefaultSizeBtn_Action(int row, const QString& caption);
    void AddCustomSize();
    void RemoveCustomSize();
    void SetToCustomSize(const QString& name);

    // How the dialogs of the sizes are answered; the real dialogs unless a test sets them.
    std::function<std::shared_ptr<DefaultHTMLPreviewStyle>(int width, int height)> askCustomSize;
    std::function<QString(const QStringList& names)> chooseSizeToRemove;
    // Starts an application on the preview file; false when it could not start.
    std::function<bool(const LaunchCommand& command)> launch;
    // Sets up the printer for a print; false when the writer cancelled. The print dialog unless
    // a test sets it.
    std::function<bool(QPrinter& printer)> askPrinter;

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    // RegisteredWindow: its Window menu item from the time it opens until it closes.
    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return QStringLiteral("HTML Preview"); }

    // The page subclass applies a load decision here.
    bool ApplyLoad(const QUrl& url, bool userClick, bool mainFrame);

Q_SIGNALS:
    // The viewer finished a load (DocumentComplete).
    void PageLoaded(bool ok);
    // A print went to the printer, or failed.
    void Printed(bool ok);

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Unregister();
    // Loads an address in the viewer; the page shown is read again from its file.
    void LoadAddress(const QUrl& url);
    void BuildSizeMenu();
    // The content area's size now.
    QSize ContentSize() const;

    PreviewHost& pHost;
    UserPrompts& pPrompts;
    MenusHost* pMenus;
    PreferencesHost* pPreferences;
    WindowId pId = 0;
    // The printer of the print under way; the viewer prints into it after the call returns.
    std::unique_ptr<QPrinter> pPrinter;
    // The keys held as the HTML button was released.
    Qt::KeyboardModifiers pHTMLBtnHeld;
    // The address whose page was just rendered for it: its load goes on without another try.
    QUrl pRenderedFor;
    PreviewNavigation pNav;
    std::unique_ptr<PreviewSizes> pSizes;
    QWebEngineView* pView = nullptr;
    QPushButton* pBackBtn = nullptr;
    QPushButton* pHTMLBtn = nullptr;
    QPushButton* pSourceBtn = nullptr;
    QPushButton* pDefaultSizeBtn = nullptr;
    QMenu* pSizeMenu = nullptr;
    StatusCanvas* pStatus = nullptr;
    WindowMenuBar* pMenuBar = nullptr;
    MenuHandlerTable pHandlers;
};
