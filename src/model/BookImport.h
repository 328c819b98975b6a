#pragma once

// Brings a chapter (with everything below it) or one page of another book into the open book:
// the page files under new ids, the images they show, and for a chapter its link and anchor
// rows with their page ids translated. The other book is only read: its database is opened
// read-only and its files are never repaired or rewritten.

#include "model/FolderRef.h"
#include "model/LinkRef.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BookSettings;
struct ModelContext;

namespace BookImport {

// The other book for the length of one command.
struct OtherBook {
    std::shared_ptr<BookSettings> settings;
    FolderRefPtr root;
    QString sourceFolder;
    QString imageFolder;
};

// Old page id (in the other book) to the id of its copy.
using IdMap = QHash<qint32, qint32>;
// An image of the other book (its file name) to the name its copy has in this book, where this
// book already held another picture of that name.
using ImageNames = QHash<QString, QString>;

// What the imports from one other book made while the open book is open: the ids of the copies
// of its pages, and the links of copies that led to pages not imported yet, which get their rows
// once those pages are imported too.
struct Memory {
    struct FromBook {
        IdMap copies;
        // Rows of copies (PageID is the copy's) whose LinkID still names the other book's page.
        QList<LinkRef> waiting;
        // The text of a copy's page file before its dropped links lost their look, and what the
        // import wrote, so that the look comes back with the row while the page is unchanged.
        struct Look {
            QString linked;
            QString written;
            QSet<QString> plainTexts;
        };
        QHash<qint32, Look> looks;
    };
    // By the other book's settings file.
    QHash<QString, FromBook> books;
};

// A link of an imported page left as its text: what it reads and where it led.
struct DroppedLink {
    QString text;
    qint32 target = 0;
    // The copy whose row it was; 0 for a link of a raw-HTML section.
    qint32 page = 0;
};

// Reads the settings file, opens the database read-only and reads the tree; null after the
// Part's alert when any of it fails.
std::unique_ptr<OtherBook> OpenOtherBook(const QString& settingsFile, const ModelContext& context);

// The chooser's rows: "<id>-<name>" of every node below the root (chapters only unless
// pagesToo), in tree order, with their ids.
struct Candidates {
    QStringList lines;
    QList<qint32> ids;
};
Candidates CandidateLines(const FolderRef& root, bool pagesToo);

// Copies the page files of the copied subtree (each copy's temp holds its old id) from the other
// book's source folder into the open book's, with the images they show; fills the id map for
// every page whose file was copied. Files that could not be copied are named in failed. The
// copies are not synced one by one: the caller syncs once before it records them.
struct Copies {
    QStringList pages; // the paths of the page files written
    QStringList images; // the names of the images written
    ImageNames renamed; // the images copied under a free name
};
// The copied pages then name their copies: see PointAtCopies.
// Links of their raw HTML lead to the copies this import made and to those of earlier, else they
// are added to dropped (when given) and become their text.
Copies CopyImportedFiles(const FolderRefPtr& copied, const OtherBook& other, const ModelContext& context, IdMap& map,
    QStringList& failed, const IdMap& earlier = {}, QList<DroppedLink>* dropped = nullptr);
// Writes the source page file's text to the destination with every line end made "\n"; a file
// that is not UTF-8 has only its line ends changed. The destination is written whole or not at all.
bool CopyFileData(const QString& source, const QString& destination);
// Where the page text names pictures after the images folder's placeholder, as raw HTML does
// ("<img src= [IMAGEFOLDER]/a.png>", or quoted and in any letter case): the start and length of
// each name.
QList<std::pair<qsizetype, qsizetype>> RawHTMLImageNames(const QString& text);
// Copies the image files the page's image tags and raw HTML name from the other book's images
// folder into the open book's. A file of the name already there with the same bytes is used as it is; one with
// other bytes is kept, and the imported picture is copied under a free name ("pic-2.png"),
// entered in renamed, which earlier pages of the command may have filled already. Names that are
// not one plain file name are skipped. Like the pages, the images are left for the caller to
// sync; gives the names of those copied.
QStringList ImportCopyImages(const QString& pageFile, const QString& otherImages, const ModelContext& context,
    ImageNames& renamed, QStringList& failed);

// The page text with each page reference href="[id]" of its raw-HTML sections made the reference
// to the copy of that page; a link to a page that was not imported keeps its text alone, as its
// link row is dropped, since the id names nothing or an unrelated page in this book. Such links
// are added to dropped when it is given.
QString RemapPageReferences(const QString& rtf, const IdMap& map, QList<DroppedLink>* dropped = nullptr);
// The page file's bytes with its raw-HTML page references remapped, and its image records and
// tags naming the copies of renamed images; nullopt when nothing changes or it does not parse.
std::optional<QByteArray> PointAtCopies(
    QByteArray pageFile, const IdMap& map, const ImageNames& renamed, QList<DroppedLink>* dropped = nullptr);

// The commands. chooseSettingsFile asks for the other book's settings file (empty: cancelled).
void ImportXMLFolder(ModelContext& context, const std::function<QString()>& chooseSettingsFile);
void ImportXMLPage(ModelContext& context, const std::function<QString()>& chooseSettingsFile);

} // namespace BookImport
