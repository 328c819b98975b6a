/*
 * Holds a working copy of a book's settings and takes it from loading, through the pages' posts,
 * to the written file. Load or LoadNew makes the copy and sets ignore; once the pages are filled,
 * Loaded clears it so that posts count as changes. Post filters by handler and lets SettingsPosts
 * write into the copy. SaveChanges settles the pending index page work, writes the settings
 * through a fresh object and hands the copy to the host; FinishSave acts on its result. Index page
 * work runs on the book DatabaseBook picks, which can be the project window's object instead of
 * the copy.
 */
#include "windows/settings/SettingsSession.h"

#include "foundation/UserPrompts.h"
#include "model/BookDatabaseFile.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "ui/BookSettingsHost.h"
#include "ui/DocumentFontsHost.h"
#include "windows/settings/SettingsChecks.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

SettingsSession::SettingsSession(BookSettingsHost& host, DocumentFontsHost* fonts, UserPrompts& prompts)
    : pHost(host)
    , pFonts(fonts)
    , pPrompts(prompts)
{
    pContext.prompts = &pPrompts;
    // A book of its own shows no tree that would need reloading.
    pContext.readIndex = [](BookSettings& /*book*/) { return qint32(1); };
}

SettingsSession::~SettingsSession() = default;

void SettingsSession::Load(const QString& file)
{
    ignore = true;
    pFile = file;
    pBook = std::make_shared<BookSettings>(file);
    if (!pBook->Read(pContext))
        pPrompts.myAlert(QStringLiteral("There was a problem reading the settings file."), true);
    // Assigned directly and not through a post, so the default alone does not mark the book
    // changed.
    if (pBook->baselanguage.isEmpty())
        pBook->baselanguage = QStringLiteral("English");
}

void SettingsSession::LoadNew(const QString& name, const QString& folder)
{
    ignore = true;
    isNewBook = true;
    // A typed extension is cut before one is added: "Guide.ZO5I" becomes "Guide" and then
    // "Guide.zo5i", and the title gets "Guide".
    QString base = name;
    if (base.right(5).compare(QStringLiteral(".zo5i"), Qt::CaseInsensitive) == 0)
        base.chop(5);
    pFile = QDir(folder).filePath(base + QStringLiteral(".zo5i"));
    pBook = std::make_shared<BookSettings>(pFile);
    pBook->Target(kAppleTarget);
    // Set directly because MakeDirty does nothing while ignore is true; a new book must be savable
    // without an edit.
    pDirty = true;
    pBook->Title(base);
    const QString language = Preferences::StringValue(QStringLiteral("baselanguage"), QString());
    pBook->baselanguage = language.isEmpty() ? QStringLiteral("English") : language;
}

void SettingsSession::Loaded(bool containersInited)
{
    ignore = false;
    // Only ever raised here: a later call with false leaves HTML posts admitted.
    if (containersInited)
        ContainerInited = true;
    inited = true;
}

bool SettingsSession::Post(SettingsPosts::Handler handler, const QString& key, const QVariant& value)
{
    using H = SettingsPosts::Handler;
    if (pBook == nullptr)
        return false;
    // What the pages show while they are filled is no edit; only the CHM viewer window, which a
    // book has none of until its page is first shown, takes the page's defaults then.
    if (filling && !isNewBook && handler != H::CHMContainer)
        return false;
    if ((handler == H::LinkStyleContainer || handler == H::MetaDataAutoGen || handler == H::HTMLContainer) && !inited)
        return false;
    if (handler == H::HTMLContainer && !ContainerInited)
        return false;
    // Apply's result is not used, so a key its table lacks stores nothing but still marks the book
    // changed and returns true.
    SettingsPosts(*pBook).Apply(handler, key, value);
    MakeDirty();
    return true;
}

void SettingsSession::MakeDirty()
{
    if (!ignore)
        pDirty = true;
}

bool SettingsSession::SaveEnabled() const { return SettingsChecks::SaveEnabled(pBook.get(), pDirty); }

QString SettingsSession::SaveRefusal() const { return SettingsChecks::SaveRefusal(pBook.get(), pDirty); }

BookSettings* SettingsSession::DatabaseBook() const
{
    ModelContext* project = pHost.ProjectModel();
    if (project != nullptr && project->CurrentBook != nullptr && pBook != nullptr
        && Globals::Equals(project->CurrentBook->File(), pBook->File()))
        return project->CurrentBook.get();
    return pBook.get();
}

const ModelContext& SettingsSession::DatabaseContext()
{
    ModelContext* project = pHost.ProjectModel();
    // A book other than the copy can only be the project's, so it goes with the project's model.
    if (project != nullptr && DatabaseBook() != pBook.get())
        return *project;
    // A book of its own still takes the application's base font, which the page editors set, for
    // the index page it makes.
    pContext.baseFont = project != nullptr ? project->baseFont : QString();
    return pContext;
}

QString SettingsSession::IndexCommandRefusal() const
{
    if (DatabaseBook() == nullptr)
        return QStringLiteral("Can't access the current Book Settings file.");
    ModelContext* project = pHost.ProjectModel();
    // DatabaseBook is not null here, so a project without a current book cannot match, and the
    // working copy needs no BookRef.
    if (project != nullptr && DatabaseBook() == project->CurrentBook.get() && project->BookRef == nullptr)
        return QStringLiteral("Can't access information on current index.");
    return {};
}

qint32 SettingsSession::SaveChanges(const QString& target)
{
    if (!pDirty)
        return 1;
    if (pBook == nullptr)
        return 0;
    BookSettings& book = *pBook;
    book.Target(target);
    if (isNewBook) {
        const QString name = BookDatabaseFile::DataIndexFileName(&book);
        // Without an existing source folder and a name, DBFile stays as it was, and FinishSave
        // alerts if it is empty.
        if (!book.SrcFolder().isEmpty() && QFileInfo(book.SrcFolder()).isDir() && !name.isEmpty())
            book.DBFile(QDir(book.SrcFolder()).filePath(name));
    }
    // The project window reads the book again after the save, so the tree is not reloaded here.
    if (pendingIndex && !IndexPages(DatabaseBook(), DatabaseContext(), pPrompts).Apply(*pendingIndex, book))
        return 0;
    pendingIndex.reset();
    // After the new index page is in place, so that no deletion can take the page it replaces.
    IndexPages deletions(DatabaseBook(), DatabaseContext(), pPrompts);
    // The list is emptied before the first deletion, so a Save repeated after a later failure does
    // not delete the same pages twice.
    for (const IndexPages::Entry& entry : std::exchange(pendingDeletions, {}))
        deletions.Delete(entry, book);
    if (!SettingsChecks::AssureIndexFile(DatabaseContext(), &book)) {
        pPrompts.myAlert(QStringLiteral("There was a problem creating the index file for this Help book."), true);
        return 0;
    }
    BookSettings newBook(pFile);
    newBook.CopySettingsToSave(book);
    if (!newBook.Write(pContext))
        return 0;
    // Written, but the project window cannot take a book whose source folder is gone.
    if (newBook.SrcFolder().isEmpty() || !QFileInfo(newBook.SrcFolder()).isDir())
        return kWrittenWithoutSource;
    pHost.HandlewinSettingsSave(pBook, isNewBook);
    if (pFonts != nullptr) {
        // The quotes are removed from a temporary, so "Open Sans" in quotes is added without them
        // while the book keeps its own text.
        pFonts->AddDocumentFont(QString(book.Font()).remove(u'"'));
        pFonts->AddDocumentFont(QString(book.CaptionFont()).remove(u'"'));
    }
    if (!newBook.ImageFolder.isEmpty() && !QFileInfo::exists(newBook.ImageFolder))
        Globals::CreatePublicFolder(newBook.ImageFolder);
    pDirty = false;
    return 1;
}

void SettingsSession::FinishSave(qint32 result)
{
    if (result == 0) {
        pPrompts.myAlert(QStringLiteral("Couldn't save changes."), true);
        return;
    }
    // kWrittenWithoutSource ends here without an alert. A result of 1 also comes from a save with
    // nothing to write, and the file is then opened again all the same.
    if (result != 1 || pBook == nullptr || pBook->SrcFolder().isEmpty())
        return;
    if (pBook->DBFile().isEmpty()) {
        pPrompts.myAlert(QStringLiteral("Couldn't create a reference for the help folder index file."), true);
        return;
    }
    pHost.HandleOpenFile(pFile, true);
}

void SettingsSession::Close()
{
    if (NavCSSChanged)
        pHost.LoadAppleNavStyles();
    Closing = true;
}
