#pragma once

// Every rendering of a page passes through here: ConvertToHTML makes the page converter and
// returns the finished document; the preview, the single-page Save As HTML and the keyword fill
// take the self-contained form from GetPreviewOrSingleSaveHTML.
//
// The caller owns the run: it makes the RunState (BeginBuild or BeginPreview) and passes it in
// the ConvertContext. The contents list that a preview puts into a page is written by the export
// library, which sits above this one, so it comes in through PreviewContents.

#include "html/ConvertContext.h"
#include "model/FolderRef.h"
#include "model/PageStore.h"

#include <QString>

#include <functional>
#include <optional>

class BookSettings;

namespace PageRendering {

// The contents writers a preview needs, filled by whoever links the export library (the
// application binds them to the project window's tree, run and omit list). A missing function
// gives the empty text, or failure for saveUpDownGIFs.
struct PreviewContents {
    // The contents list of the book's tree (SaveHTMLGetContentsText).
    std::function<QString(const BookSettings& book, bool collapsible, bool isInline)> contentsText;
    // The collapsible contents fragment (SaveCollapsibleHTMLContents).
    std::function<QString(const BookSettings& book, bool isInline)> collapsibleContents;
    // The script element of the collapsible contents (SaveCollapsibleHTMLScripts).
    std::function<QString(const BookSettings& book)> collapsibleScripts;
    // The rules of the collapsible contents, without a style element (SaveCollapsibleHTMLStyles).
    std::function<QString(const BookSettings& book, bool isInline)> collapsibleStyles;
    // The rules of the contents page, without a style element (SaveHTMLContentsStyles).
    std::function<QString(const BookSettings& book, bool collapsible)> contentsStyles;
    // Copies the arrow pictures of the collapsible contents into the folder (SaveUpDownGIFs).
    std::function<bool(const QString& imageFolder)> saveUpDownGIFs;
};

// Separates the sections of the collapsible inline contents text.
inline constexpr QChar kContentsSectionSeparator = QChar(5);
// What a writer types into a page to have the contents list shown there.
inline const QString kContentsPlaceholder = QStringLiteral("kContentsPlaceholder");

// The page's finished document (fullPage: with navigation box, sub-page links, images and the
// navigation and contents links). Empty for a null page and for a page the book's target leaves
// out. A page whose text cannot be read adds "Error converting content for page ID <id>" to the
// run's error log, with the file and its fault when the file does not parse, and still gives a
// document with an empty body.
QString ConvertToHTML(const FolderRefPtr& ref, BookSettings& book, bool fullPage, const ConvertContext& ctx);

// Whether the book's target leaves the page out (its omit placeholder), read from the bytes of its
// page file without converting it; false when they are no page document. Bytes that XML forbids
// are passed over in memory: the file is repaired, and that told, when the page is converted. The
// pass runs in a run of its own, so ctx.run, the omit list and the class registry of the build
// are not touched.
bool LeftOutOfTarget(const FolderRefPtr& ref, BookSettings& book, const ConvertContext& ctx, QByteArray pageFile);

// The page's link records by link text, read from the current book's database; the later of two
// rows with one text wins. Empty when the page has none; nothing without a project window
// (ctx.model), a database, or when the query fails.
std::optional<LinkDict> SetFolderRefLinks(const FolderRef* ref, const ConvertContext& ctx);

// The inline contents text: the plain contents list, or with the book's CollapsedIndex the
// collapsible fragment, its scripts and its rules joined by kContentsSectionSeparator.
QString GetInlineContents(const BookSettings& book, const PreviewContents& contents);

// A page as one self-contained document: the run is reset (BookInit), the page converted, the
// book's whole style sheet put into the page's style element, and the contents list inserted
// where the book asks for it. The run must be in preview mode (BeginPreview) so that the head
// carries a style element. Empty when the page has no page file (also after looking its id up in
// the project window's tree), without a run, or when the conversion gives nothing. Errors of the
// run are shown in one alert through the project window and the page is returned all the same.
QString GetPreviewOrSingleSaveHTML(BookSettings& book, FolderRefPtr page, bool fullPage, const ConvertContext& ctx,
    const PreviewContents& contents = {});

// --- Save As HTML of one page ---

// ".htm" for the CHM target, ".html" for the others.
QString SingleSaveSuffix(const BookSettings& book);
// The file name the save dialog suggests: the page id and the suffix, "untitled" for id 0.
QString SuggestedHTMLFileName(qint32 pageID, const QString& suffix);

// The page editor's Save As HTML command without its window: renders the page of the project
// window's current book in preview mode, asks for a file and writes the page in the book's
// encoding, atomically. The save dialog and the messages go through the project window's prompts
// (ctx.model). True when the file was written or the user cancelled; false when anything stopped
// the command (no page, unsaved changes, no project window or book, no run, no HTML, a failed
// write), and then no file changes.
bool SaveAsHTML(
    const FolderRefPtr& page, bool isDirty, const ConvertContext& ctx, const PreviewContents& contents = {});

} // namespace PageRendering
