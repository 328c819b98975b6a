#pragma once

// What every page of the book settings window implements, and what a page reaches of the
// window: its posts, its questions and dialogs, the fonts, and the book whose database the
// page's commands use.

#include "windows/settings/IndexPages.h"
#include "windows/settings/SettingsPosts.h"

#include "foundation/Color.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class BookSettings;
class ColorPaletteHost;
class DocumentFontsHost;
class UserPrompts;
struct ModelContext;

class SettingsContainerInterface {
public:
    virtual ~SettingsContainerInterface() = default;
    // Fills the page from the book; safe to repeat.
    virtual void init(BookSettings* book) = 0;
};

// The file, folder and colour dialogs of the pages; tests answer them.
class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // A folder; the empty text when cancelled.
    virtual QString ChooseFolder(const QString& prompt, const QString& initialFolder) = 0;
    // A file to open among the name patterns ("*.css"); the empty text when cancelled.
    virtual QString ChooseFile(const QString& prompt, const QStringList& patterns) = 0;
    // A colour; none when cancelled.
    virtual std::optional<Color> ChooseColor(const QString& prompt, Color initial) = 0;
    // The row of the index page to delete among the names; -1 when closed.
    virtual qint32 ChooseIndexPageToDelete(const QStringList& names) = 0;
};

class SettingsPageHost {
public:
    virtual ~SettingsPageHost() = default;
    // A page's edit, to one of the window's six handlers.
    virtual void HandleSettingsPost(SettingsPosts::Handler handler, const QString& key, const QVariant& value) = 0;
    virtual UserPrompts& Prompts() = 0;
    virtual SettingsDialogs& Dialogs() = 0;
    virtual DocumentFontsHost* Fonts() = 0;
    // The floating colour palette, which the colour picker repaints; null when there is none.
    virtual ColorPaletteHost* Palette() = 0;
    // The book whose database and source folder the index page commands use, and its model.
    virtual BookSettings* DatabaseBook() = 0;
    virtual const ModelContext& DatabaseContext() = 0;
    // Why the index page commands cannot run now; empty when they can.
    virtual QString IndexCommandRefusal() = 0;
    // The index page the writer chose, made the book's when the settings are saved.
    virtual void IndexPageChosen(const IndexPages::Choice& choice) = 0;
    // The index pages the window has so far: the chosen one and those to delete at Save.
    virtual IndexPages::Pending PendingIndexPages() = 0;
    // An index page the writer deleted, deleted when the settings are saved.
    virtual void IndexPageDeleted(const IndexPages::Entry& entry) = 0;
    // A page wrote into the working settings a value it shows that the book lacked: the
    // settings are changed, so that Save stores it.
    virtual void ShownValuesStored() = 0;
    // The saved sets of a library kind; none (after an alert) when they cannot be listed.
    virtual std::optional<QStringList> GetSetFiles(const QString& kind) = 0;
};
