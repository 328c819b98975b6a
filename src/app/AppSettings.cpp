// The application's side of the book settings window: opening the one window, and what the
// window asks of the project window.

#include "app/App.h"
#include "model/HierList.h"
#include "windows/project/winMain.h"
#include "windows/settings/winSettings.h"

#include <QFileInfo>

winSettings* App::SettingsWin()
{
    if (SettingsWindow == nullptr) {
        SettingsWindow = new winSettings(*this, this, this, pPrompts);
        SettingsWindow->SetPreferencesHost(this);
        SettingsWindow->SetColorPalette(this);
        // It opens over the project window, not where the screen begins.
        if (MainWin != nullptr)
            SettingsWindow->move(MainWin->geometry().center() - SettingsWindow->rect().center());
        InstallTranslationChoosers(*SettingsWindow);
    }
    return SettingsWindow;
}

bool App::QuitRefusedByAWindow()
{
    // The settings window closes only through its Save and Cancel: a quit would close everything
    // around it and leave it behind.
    if (SettingsWindow == nullptr || !SettingsWindow->isVisible())
        return false;
    SettingsWindow->raise();
    SettingsWindow->activateWindow();
    pPrompts.Beep();
    return true;
}

void App::EditBookSettings(const QString& file, int row)
{
    if (file.isEmpty())
        return;
    winSettings* window = SettingsWin();
    ++pSettingsShown;
    window->init(file);
    window->SelectChooserRow(row);
}

void App::RaiseSettingsShownSince(quint64 shown)
{
    // The settings window an opening put up (to mend its folders) is what the writer acts on
    // next: it stays in front of the project window.
    if (pSettingsShown != shown && SettingsWindow != nullptr && SettingsWindow->isVisible()) {
        SettingsWindow->raise();
        SettingsWindow->activateWindow();
    }
}

void App::NewBookSettings(const QString& name, const QString& folder)
{
    ++pSettingsShown;
    SettingsWin()->initNewBook(name, folder);
}

ModelContext* App::ProjectModel() { return MainWin != nullptr ? &MainWin->Context() : nullptr; }

void App::HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool isNewBook)
{
    if (MainWin == nullptr)
        return;
    // The project window may show the saved settings' tree until it has read the file again.
    pSavedSettings = book;
    MainWin->HandlewinSettingsSave(book, isNewBook);
}

void App::HandleOpenFile(const QString& file, bool reload)
{
    if (MainWin != nullptr)
        MainWin->HandleOpenFile(file, reload);
}
