// The application's side of links and anchors: the link dialogs the page editors ask through,
// the links report and the anchors palette.

#include "app/App.h"
#include "model/BookSettings.h"
#include "platform/Database.h"
#include "ui/AlertAskConfirmMethods.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/LinkRows.h"
#include "windows/links/LinksWin.h"
#include "windows/links/MacHelpLinksWin.h"
#include "windows/links/URLAsker.h"
#include "windows/project/winMain.h"

QString App::AskID(const QString& prompt) { return Globals::AskID(prompt, QString()); }

std::optional<WebLinkAnswer> App::AskWebLink(const QString& url, const QString& prompt, bool newWindow)
{
    URLAsker dialog(activeWindow());
    return dialog.init(url, prompt, newWindow);
}

QString App::AskHelpViewerLink(const QString& existing)
{
    MacHelpLinksWin dialog(pPrompts, MainWin != nullptr ? &MainWin->Context() : nullptr, activeWindow());
    return dialog.init(existing);
}

QString App::AskQuickTimeMovie()
{
    MacHelpLinksWin dialog(pPrompts, MainWin != nullptr ? &MainWin->Context() : nullptr, activeWindow());
    return dialog.initQT();
}

bool App::_WindowShowLinksWindow_Action()
{
    if (LinksWindow != nullptr)
        LinksWindow->close();
    else
        ShowLinksWin();
    return true;
}

void App::ShowLinksWin()
{
    BookSettings* book = MainWin != nullptr ? MainWin->Context().CurrentBook.get() : nullptr;
    Database* db = book != nullptr ? book->DB() : nullptr;
    if (db == nullptr || !db->IsConnected()) {
        pPrompts.Beep();
        return;
    }
    const std::optional<LinkRows::LinksByPage> links = LinkRows::ReadLinks(*db);
    if (!links)
        return;
    LinksWindow = new LinksWin(MainWin->Context(), this, pPrompts);
    LinksWindow->init(*links, QStringLiteral("link"));
}

bool App::_WindowShowAnchorsWindow_Action()
{
    if (AnchorsWindow != nullptr)
        AnchorsWindow->close();
    else
        ShowAnchorsWin();
    return true;
}

void App::ShowAnchorsWin()
{
    if (MainWin == nullptr)
        return;
    if (AnchorsWindow == nullptr) {
        AnchorsWindow = new AnchorListWin(MainWin->Context(), this, pPrompts);
        AnchorsWindow->show();
    }
    AnchorsWindow->LoadBookAnchors(MainWin->Context().CurrentBook, false);
}
