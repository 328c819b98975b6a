// The application's side of translation: the Apply Translation dialog, and the base language
// chooser and placeholder exclusion dialog of the settings window's Text page.

#include "app/App.h"

#include "model/LibraryStore.h"
#include "windows/project/winMain.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/winSettings.h"
#include "windows/translation/BaseLanguageSettings.h"
#include "windows/translation/PlaceholderTranslationExclusionWin.h"
#include "windows/translation/TranslationWin.h"

#include <QLayout>
#include <QPointer>

// The dialog lives only for this call; its init() supplies the folder returned.
QString App::ChooseTranslationsFolder(const std::shared_ptr<BookSettings>& book)
{
    TranslationWin dialog(pPrompts, MainWin);
    return dialog.init(book);
}

// Puts the base language chooser into the Text page and wires the page's hooks to it, so the page
// itself needs no knowledge of the chooser or the exclusion dialog.
void App::InstallTranslationChoosers(winSettings& window)
{
    FontSettingsBookContainer* text = window.TextCont();
    auto* chooser = new BaseLanguageSettings(text->BaseLangCC());
    text->BaseLangCC()->layout()->addWidget(chooser);
    // The chooser may ask for the book while the settings window is being torn down; the guarded
    // pointer then yields null instead of a dangling window.
    QPointer<winSettings> settings(&window);
    chooser->Book = [settings]() -> BookSettings* { return settings ? settings->Book() : nullptr; };
    connect(chooser, &BaseLanguageSettings::BaseLangChange, text, &FontSettingsBookContainer::BaseLangChange);
    text->InitBaseLang = [chooser](const BookSettings& book) { chooser->init(book); };
    // The placeholder names are read from the library at each opening, so the dialog sees its
    // current entries.
    text->ChooseExclusions = [this, text](const QStringList& names) {
        PlaceholderTranslationExclusionWin dialog(text);
        return dialog.init(names, Library()->PlaceholderDict.Keys());
    };
}
