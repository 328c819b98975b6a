#pragma once

// Loading and saving one page as its editor holds it: the page file (PageDocument), the page's
// link and anchor rows in the book's index database, the batch page check's read, the page
// text for translation and the book-wide font update. These are the editor window's
// operations without the window: the editor keeps a PageData, fills what its styled-text field
// knows (RTF, plain text, alignments, the link runs it found) and plugs its own checks into
// PageEditorHooks. Showing windows, carets and dirty marks stay with the editor.

#include "foundation/OrderedDict.h"
#include "model/AnchorRef.h"
#include "model/BookFolders.h"
#include "model/FolderRef.h"
#include "model/LinkRef.h"
#include "model/MetaDataInfo.h"
#include "model/PageDocument.h"
#include "platform/FileStamp.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>

class BookSettings;
struct ModelContext;

// A page's links by link text and anchors by name. They mirror database rows, which tell texts
// apart exactly, letter case included.
using LinkDict = OrderedDict<QString, LinkRef, ExactKeys<QString>>;
using AnchorDict = OrderedDict<QString, AnchorRef, ExactKeys<QString>>;

// The page state of one editor.
struct PageData {
    FolderRefPtr SourceRef; // the page's node
    BookSettings* book = nullptr; // the page's book, owned by the project window

    // The page's base font and size; when unset the editor field's own font and size are
    // written instead.
    QString BaseFont;
    qint32 BaseSize = 0;
    QString fieldFont;
    qint32 fieldSize = 0;

    // What the editor field holds.
    QString rtf;
    QString plainText;
    // One per paragraph from its first; as read, the stored ones, which the field applies.
    QList<qint32> paragraphAlignments;

    std::optional<MetaDataInfo> MetaData;
    ImageDict imageDict;
    // Absent until the page's rows were read; an absent dictionary leaves its rows untouched.
    std::optional<LinkDict> PageLinks;
    std::optional<AnchorDict> PageAnchors;
    // The records whose link text the last link scan found in the text, in text order.
    QList<LinkRef> LinkDetectArr;

    QStringList badLinks;
    QStringList badImages;
    QStringList badPlaceholders;
    QStringList badQuickStyles;
    QString PageCheckResult;
    QString SaveErrors;
    // Set when the last save failed and told the user why (the raw-HTML check or the write), or
    // when the user chose not to save.
    bool saveFailureTold = false;
    // The page file as it was read or last written; unset when the page was not read from its
    // file. A save that finds the file otherwise asks before writing over it.
    std::optional<FileStamp> diskStamp;
    // Set when the book, read again, holds another page under this page's number: a save then
    // asks where the text goes, and never writes it into that page.
    bool numberTaken = false;
};

// What the editor adds to these operations. A check without a function is skipped; without
// rtfToPlainText the RTF text itself serves as the plain text (tags are plain in RTF).
struct PageEditorHooks {
    // The selected book's folders, where image tags find their files.
    BookFolderState folders;
    std::function<QString(const QString& rtf)> rtfToPlainText;
    // The raw-HTML section check before a save; it tells the user itself when it fails. Without
    // it, unbalanced sections are found in the plain text and reported through the context.
    std::function<bool(PageData& page)> preprocessZOVHTML;
    // Rebuilds LinkDetectArr and badLinks from the link runs of the text and PageLinks.
    std::function<void(PageData& page)> parseFieldForLinks;
    std::function<void(PageData& page)> checkStyles;
    std::function<void(PageData& page)> checkTextForPlaceholders;
    std::function<void(PageData& page)> checkZOVLinks;
    // Shows the page as its file now holds it, dropping the editor's changes: offered when a
    // save finds that another program changed the file.
    std::function<void(PageData& page)> reloadFromDisk;
};

namespace PageStore {

// --- The page file ---

// The page document of the editor's contents; null when the raw-HTML check fails or the RTF
// text is empty. Replaces the link and anchor rows on the way (SavePageDocument).
std::unique_ptr<pugi::xml_document> EFToXML(PageData& page, const ModelContext& context, const PageEditorHooks& hooks);
// Builds the document from rtf and the page state, and replaces the page's link rows and then
// its anchor rows in one transaction, collecting the errors met in SaveErrors without stopping.
std::unique_ptr<pugi::xml_document> SavePageDocument(PageData& page, const QString& rtf, const PageEditorHooks& hooks);
// Builds and writes the page file, then stamps the page's tree row. False, after telling the
// user when the write failed, when nothing was written. When the file is no longer as it was
// read (diskStamp), the user is asked first: save nothing (the default answer), reload the page
// (reloadFromDisk) or overwrite it. The row errors are told in one alert with the outcome of the
// write: after a failed write, with what was not saved and the system's reason. The editor keeps
// its dirty mark and marks the book dirty after a success.
bool SaveFile(PageData& page, const ModelContext& context, const PageEditorHooks& hooks);

// Fills the page from its parsed root: text, alignments, meta data (display only), image
// records of the tags in the text, and the problems found (PageCheckResult; for the batch
// check each broken link is prefixed "Broken link: " and missing placeholders are listed).
// False only without a root.
bool ReadRTFXML(PageData& page, const pugi::xml_node& root, bool display, const PageEditorHooks& hooks);
// The batch check's reader: the link rows, then ReadRTFXML. False without a document, a page
// node, its file or a root.
bool ReadXMLDoc(PageData& page, const pugi::xml_document* doc, bool batch, const ModelContext& context,
    const PageEditorHooks& hooks);
// The alert a displayed page shows for its broken links; empty when there are none.
QString BrokenLinksMessage(const QStringList& badLinks);

// The batch page check's read of the node's page: its problems text, empty when there are
// none or the page cannot be read.
QString OpenForBatchOperation(
    PageData& page, const FolderRefPtr& node, const ModelContext& context, const PageEditorHooks& hooks);
// The page's stored text (not decoded) as plain text; the image records of its tags are also
// entered into images. Empty when the page cannot be read.
QString TextForPage(PageData& page, ImageDict& images, const ModelContext& context, const PageEditorHooks& hooks);

// Rewrites the node's page file with the application's base font in "textfont" and in the
// RTF font table. True when the page has no file to rewrite; false when its file cannot be read
// or written.
bool UpdatePageFont(const ModelContext& context, const FolderRef* node);
// The same for a page file by its path; false for the empty path (no book folder).
bool UpdatePageFont(const QString& pageFile, const QString& baseFont);
// What UpdatePageFont would write, in text, without writing it.
enum class FontUpdate { NoFile, Failed, Updated };
FontUpdate PageTextWithBaseFont(const QString& pageFile, const QString& baseFont, QByteArray& text);
// The RTF with the first font table entry named oldFont, as a whole name and ignoring case,
// renamed newFont; "Helvetica" is not the name of "Helvetica Neue". The RTF as it was when no
// entry has that name or the table does not close.
QString SetZOVBaseFontInRTF(const QString& rtf, const QString& oldFont, const QString& newFont);

// --- Image tags of the page text ---

// The ids of the complete image tags of a text.
QSet<qint32> ImageTagIds(const QString& text);
// Appends "Missing image: <name>" to badImages for every complete tag whose record is not in
// imageDict or whose file is not found.
void CheckTextForImages(PageData& page, const BookFolderState& folders);
// The folders of the book the project window has selected.
BookFolderState FolderStateOf(const ModelContext& context);

// --- Link and anchor rows ---

// Replace PageLinks / PageAnchors with the page's rows; a failing query leaves them as they
// were.
void ReadPageLinks(PageData& page, BookSettings* book);
void ReadPageAnchors(PageData& page, BookSettings* book);
// Replace the page's rows by the records, in one transaction: rows of links no longer in the
// text (of names no longer in PageAnchors) are deleted, the rest saved. Records that fail add
// a line to SaveErrors.
void SavePageLinks(PageData& page, const PageEditorHooks& hooks);
void SavePageAnchors(PageData& page);

} // namespace PageStore
