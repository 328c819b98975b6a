#include "app/App.h"
#include "windows/prefs/winPrefs.h"

winPrefs* App::Prefs()
{
    if (PrefsWindow == nullptr) {
        PrefsWindow = new winPrefs(*this, this, [this](const QString& key) { return GetHelpID(key); });
        // The moment of a check started while the window is open shows at once.
        connect(this, &App::LastUpdateCheckChanged, PrefsWindow, &winPrefs::SetLastThisCheck);
    }
    return PrefsWindow;
}

void App::ShowPrefs()
{
    winPrefs* window = Prefs();
    window->show();
    window->raise();
    window->activateWindow();
}

void App::ShowPreferencesTab(int index) { Prefs()->ShowTab(index); }
