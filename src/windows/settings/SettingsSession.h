#pragma once

// The settings window's state without a display: the working copy of the book's settings (a
// fresh settings object on the book's file), the guards that decide which posts of the pages
// count, the changed state, the Save button's rule, and the save itself. Cancel drops the copy;
// only what the pages do at once outside the settings (folders made or renamed, index pages,
// preferences) stays.

#include "model/ModelContext.h"
#include "windows/settings/IndexPages.h"
#include "windows/settings/SettingsPosts.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class BookSettings;
class BookSettingsHost;
class DocumentFontsHost;
class UserPrompts;

class SettingsSession {
public:
    SettingsSession(BookSettingsHost& host, DocumentFontsHost* fonts, UserPrompts& prompts);
    ~SettingsSession();
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    // Loading: a copy of the book kept in the settings file (read from it, with an alert when it
    // cannot be), or a new book named name in folder. Both set ignore until Loaded.
    void Load(const QString& file);
    void LoadNew(const QString& name, const QString& folder);
    // The pages are filled: posts mark the book changed from now on.
    void Loaded(bool containersInited);

    BookSettings* Book() const { return pBook.get(); }
    std::shared_ptr<BookSettings> SharedBook() const { return pBook; }
    QString File() const { return pFile; }

    // A page's post. False when the handler's guard drops it; otherwise the value is stored (when
    // the handler knows the key) and the book is marked changed.
    bool Post(SettingsPosts::Handler handler, const QString& key, const QVariant& value);
    // Marks the book changed unless the window is loading.
    void MakeDirty();
    // A page filled in a value the book lacked: changed even while loading, so that Save writes
    // what the window shows.
    void ShownValuesStored() { pDirty = true; }
    bool Dirty() const { return pDirty; }
    bool SaveEnabled() const;
    QString SaveRefusal() const;

    // Save: 1 when written (or nothing to write) and the project window told, 0 when not, and
    // kWrittenWithoutSource when the file was written but the source folder is gone, which is
    // no failure of the save and keeps the book marked changed.
    static constexpr qint32 kWrittenWithoutSource = 2;
    qint32 SaveChanges(const QString& target);
    // What Save does after SaveChanges: the project window reloads the book, or an alert.
    void FinishSave(qint32 result);
    // The window closes: the navigation styles are reloaded when they changed.
    void Close();

    // The book whose database the index page commands and the folder rules use: the project
    // window's own book when it is this one, else the working copy; and the model that goes
    // with it.
    BookSettings* DatabaseBook() const;
    const ModelContext& DatabaseContext();
    // Why the index page commands cannot run: no book, or the project window's book without
    // its tree. Empty when they can.
    QString IndexCommandRefusal() const;
    // The index page chosen in the window; Save makes it the book's.
    std::optional<IndexPages::Choice> pendingIndex;
    // The index pages deleted in the window; Save deletes them.
    QList<IndexPages::Entry> pendingDeletions;

    // The window's flags, as the Parts name them.
    bool ignore = false;
    bool inited = false;
    bool ContainerInited = false;
    bool Closing = false;
    bool isNewBook = false;
    bool NavCSSChanged = false;
    // The pages are being filled: what they post then is what they show, not an edit, so an
    // existing book keeps its stored values (but for the defaults of a CHM viewer window it has
    // none of).
    bool filling = false;

private:
    BookSettingsHost& pHost;
    DocumentFontsHost* pFonts;
    UserPrompts& pPrompts;
    std::shared_ptr<BookSettings> pBook;
    QString pFile;
    bool pDirty = false;
    ModelContext pContext;
};
