#pragma once

// The single HTML preview window: one page of the open book, or its contents, rendered as a
// build renders it. Links to the book's pages are followed here after the page is rendered when
// stale; web and mail links the writer clicks go to the browser; the window keeps its own Back
// history. The rules live in PreviewNavigation; this is the view and its wiring.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"
#include "windows/preview/PreviewNavigation.h"

class BooksHost;
class MenusHost;
class PreviewHost;
class QLabel;
class QPushButton;
class QWebEngineView;
class UserPrompts;
class WindowMenuBar;

class HTMLPreviewWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    // menus and books: the window's menu bar (both, or no bar).
    HTMLPreviewWin(
        PreviewHost& host, UserPrompts& prompts, MenusHost* menus, BooksHost* books, QWidget* parent = nullptr);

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
    QLabel* status() const { return pStatus; }

    // Opens the preview file with the system's viewer of HTML text.
    bool ShowHTMLSource();
    // Opens the page shown in its editor.
    bool ShowZOVSource();
    void BackBtn_Action();

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    // The page subclass applies a load decision here.
    bool ApplyLoad(const QUrl& url, bool userClick, bool mainFrame);

Q_SIGNALS:
    // The viewer finished a load (DocumentComplete).
    void PageLoaded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();

    PreviewHost& pHost;
    UserPrompts& pPrompts;
    PreviewNavigation pNav;
    QWebEngineView* pView = nullptr;
    QPushButton* pBackBtn = nullptr;
    QPushButton* pHTMLBtn = nullptr;
    QPushButton* pSourceBtn = nullptr;
    QLabel* pStatus = nullptr;
    WindowMenuBar* pMenuBar = nullptr;
    MenuHandlerTable pHandlers;
};
