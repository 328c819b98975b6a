// The application's side of the translation commands: the Apply Translation dialog.

#include "app/App.h"

#include "windows/project/winMain.h"
#include "windows/translation/TranslationWin.h"

QString App::ChooseTranslationsFolder(const std::shared_ptr<BookSettings>& book)
{
    TranslationWin dialog(pPrompts, MainWin);
    return dialog.init(book);
}
