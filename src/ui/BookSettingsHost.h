#pragma once

// The book settings window as the rest of the application reaches it, and what the window needs
// of the application and the project window. The application implements both.

#include <QString>

#include <memory>

class BookSettings;
struct ModelContext;

// Opens the one book settings window, or brings the open one to the new book.
class BookSettingsOpener {
public:
    virtual ~BookSettingsOpener() = default;

    // The settings of the book kept in the settings file, shown on the chooser row given.
    virtual void EditBookSettings(const QString& file, int row) = 0;
    // A new book named name whose settings file is to go into folder.
    virtual void NewBookSettings(const QString& name, const QString& folder) = 0;
};

class BookSettingsHost {
public:
    virtual ~BookSettingsHost() = default;

    // The project window's model (its current book, page tree and source folder); null without
    // the project window.
    virtual ModelContext* ProjectModel() = 0;
    // The project window takes over the saved settings: folders made, database opened.
    virtual void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool isNewBook) = 0;
    // The project window reads the settings file again and shows the book.
    virtual void HandleOpenFile(const QString& file, bool reload) = 0;
    // The navigation-bar style sheet was rewritten or opened for editing.
    virtual void LoadAppleNavStyles() = 0;
    // The help page of a topic of the help-ID table; empty when it holds none.
    virtual QString GetHelpID(const QString& topic) const = 0;
};
