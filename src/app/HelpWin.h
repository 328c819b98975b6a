#pragma once

// The help viewer: the application's help book in a window of its own, at a page and anchor.
// Links inside the book, and inside the other folders it is given (the tutorial's, when no program
// opens web pages), are followed here; web and mail addresses and other files open with the
// system. When the viewer cannot show the book (its web engine fails), the page opens in the
// web browser and the window closes.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <QUrl>

class AppHost;
class QWebEngineView;

class HelpWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    HelpWin(const QString& bookFolder, AppHost& host, QWidget* parent = nullptr);

    // Shows the page (a file URL inside the book, with its anchor as the fragment).
    void ShowPage(const QUrl& url);
    QUrl RequestedPage() const { return pRequested; }
    // Links into this folder are followed in the window too.
    void FollowLinksIn(const QString& folder);

    QWebEngineView* view() const { return pView; }
    // The window's title while it shows a page of that title.
    static QString TitleFor(const QString& pageTitle);

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    // The viewer gave up on the page and handed it to the browser.
    void FellBack(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FallBack();

    QString pBookFolder;
    QWebEngineView* pView = nullptr;
    QUrl pRequested;
    bool pFellBack = false;
    MenuHandlerTable pHandlers;
};
