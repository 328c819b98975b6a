#pragma once

// Writes a complete help book of any size in the application's own formats, through the book
// model: the settings file, the index database with the page tree and every page's link and
// anchor rows, one page file per node (index page, chapters, pages) in the stored page RTF
// form, the pictures in the images folder and a placeholder library. Everything comes from one
// seed, so the same options give the same book.
//
// The book folder holds the settings file and the placeholder library; the source folder, a
// folder of its own inside it, holds the page files, the index database and the images folder.
// The settings window refuses every folder setting of a book whose settings file lies inside
// its source folder, so a book laid out that way could never be given another destination.

#include "foundation/UserPrompts.h"

#include <QString>
#include <QStringList>

class BookSettings;

struct BookOptions {
    QString folder; // created; must be empty or missing
    int pages = 10;
    int chapters = 0; // 0: about the square root of the pages
    quint32 seed = 1;
    QString title = QStringLiteral("Sample Help Book");
};

struct BookReport {
    QString settingsFile;
    QString sourceFolder;
    QString databaseFile;
    int pageFiles = 0; // index page, chapters and pages
    int links = 0;
    int anchors = 0;
    int images = 0; // picture files written
};

namespace BookGenerator {

// Collects what the model tells the user; the generator reports it as its error. Nobody is
// there to answer a question or choose anything.
class CollectingPrompts final : public UserPrompts {
public:
    void myAlert(const QString& message, bool) override { messages.append(message); }
    bool MyConfirm(const QString&, bool) override { return false; }
    bool MyConfirmExplained(const QString&, const QString&, bool) override { return false; }
    qint32 Alert(AlertTypes, const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return kNoButton;
    }
    QString ask(const QString&, const QString&, const QString&, qint32) override { return {}; }
    QString GlossaryAsk(const QString&, const QString&, const QString&, qint32) override { return {}; }
    SaveChoice AskSaveChanges(const QString&) override { return SaveChoice::Cancel; }
    qint32 ChooseFromList(const QString&, const QStringList&) override { return -1; }
    QString ChooseSaveFile(const QString&, const QString&) override { return {}; }
    QString DataIndexSearchInit(const QStringList&) override { return {}; }
    void Beep() override { }
    QStringList messages;
};

// A book of the web target with its pages in sourceFolder, its pictures in "images" there, the
// output in destFolder, and every setting that a new book would take from the preferences
// fixed, so that the book does not depend on who writes it.
void SetBookSettings(BookSettings& book, const QString& sourceFolder, const QString& title, const QString& destFolder);

// The source folder of a book written into folder: "pages" inside it, apart from the settings
// file.
QString SourceFolderFor(const QString& folder);

// Where a generated book builds: a folder beside the book's, named after it with "-site", so that
// the build never lands in the book's own folder.
QString SiteFolderFor(const QString& folder);

// The chapters a book of that many pages gets when none are asked for.
int DefaultChapterCount(int pages);

// The name of the placeholder library written into the book folder.
QString PlaceholderLibraryName();

// The command that builds a book written into folder cleanly, as one line for a POSIX shell:
// program with the book's own placeholder library (its pages use those placeholders) and the
// settings file. Each argument that a shell would split or read is quoted.
QString BuildCommand(const QString& program, const QString& folder, const QString& settingsFile);

// Writes the book; false with the reason in error (also what the model reported).
bool Generate(const BookOptions& options, BookReport* report, QString* error);

} // namespace BookGenerator
