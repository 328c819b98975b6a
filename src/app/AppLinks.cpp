// The application's side of links and anchors: the link dialogs the page editors ask through,
// the links report and the anchors palette.

#include "app/App.h"
#include "app/WindowRegistry.h"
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

namespace {

// The open window of the class among the registered ones; null when none is open.
template <class Window> Window* RegisteredOf(const WindowRegistry* registry)
{
    if (registry == nullptr)
        return nullptr;
    for (RegisteredWindow* window : registry->Windows()) {
        if (auto* found = qobject_cast<Window*>(window->Widget()))
            return found;
    }
    return nullptr;
}

} // namespace

LinksWin* App::LinksWindow() const { return RegisteredOf<LinksWin>(WinDict.get()); }

AnchorListWin* App::AnchorsWindow() const { return RegisteredOf<AnchorListWin>(WinDict.get()); }

bool App::_WindowShowLinksWindow_Action()
{
    if (LinksWindow() != nullptr)
        CloseLinksWin();
    else
        ShowLinksWin();
    return true;
}

void App::CloseLinksWin()
{
    if (LinksWin* links = LinksWindow())
        links->close();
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
    // The report takes the keys, with the application's shortcuts, as the palettes do.
    auto* window = new LinksWin(MainWin->Context(), this, pPrompts, this);
    ShowPalette(window);
    window->init(*links, QStringLiteral("link"));
    window->TakeFocus();
}

bool App::_WindowShowAnchorsWindow_Action()
{
    if (AnchorListWin* anchors = AnchorsWindow())
        anchors->close();
    else
        ShowAnchorsWin();
    return true;
}

void App::ShowAnchorsWin()
{
    if (MainWin == nullptr)
        return;
    AnchorListWin* anchors = AnchorsWindow();
    const bool opening = anchors == nullptr;
    if (opening) {
        anchors = new AnchorListWin(MainWin->Context(), this, pPrompts, this);
        ShowPalette(anchors);
    }
    anchors->LoadBookAnchors(MainWin->Context().CurrentBook, false);
    // Opened by the writer, the palette takes the keys, as the other palettes do.
    if (opening)
        anchors->TakeFocus();
}

void App::TreeSaved()
{
    // A deleted chapter takes its pages' anchors with it.
    if (AnchorListWin* anchors = AnchorsWindow())
        anchors->LoadBookAnchors(CurrentBook(), false);
}
