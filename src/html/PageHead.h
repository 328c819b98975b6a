#pragma once

// The opening of every generated HTML document: document type, head with the page's meta data
// and style reference (or, in a preview, an inline style element), and the body's layout table,
// left open for the caller. Also the page's own head as the page converter puts it in front of
// the body, and the page meta data read from the page file.
//
// Every text taken from the book or the page (title, meta values, keywords) is HTML-encoded
// here, so that a title such as "Q&A <draft>" keeps the document well formed.

#include <QString>

#include <functional>
#include <optional>

class BookSettings;
class FolderRef;
class MetaDataInfo;
struct ModelContext;
struct ParsedPageFile;

namespace HTMLUtils {
class RunState;
}

namespace PageHead {

// Stands in a preview head's style element where the caller puts the page's own rules.
inline const QString kStylesPlaceholder = QStringLiteral("----*****STYLESPLACEHOLDER******--------");

// The document opening up to "<tr><td>" inside the body's layout table. isIndex is set for the
// home and contents pages: it adds the Apple Help title and icon meta tags and keeps the style
// sheet path relative to the output root. meta may be null (no meta tags); without a book the
// base font rule comes from the preferences "HTMLBaseFont" and "HTMLBaseSize", and nothing
// else depends on a book. pageID is not used; the callers pass it.
QString HTMLDocHead(const HTMLUtils::RunState& run, const QString& title, const MetaDataInfo* meta,
    const BookSettings* book, qint32 pageID, bool isIndex);

// The HTML Help keyword object of a page: one keyword per word of its Keywords, commas and
// blanks both separating them, each word once (letter case aside). The event loop may run once
// per word.
QString MetaDataInfoToCHMString(const MetaDataInfo& meta);

// The meta data in the page's file; nothing without a project window (context null), without
// a page file or "metadata" element, or when the file does not parse. parsed: the page file a
// conversion has already parsed, used when it is the file of ref.
std::optional<MetaDataInfo> PageMetaData(
    const ModelContext* context, const FolderRef* ref, const ParsedPageFile* parsed = nullptr);

// The head of a page document as the page converter writes it: the page's meta data with the
// book's Apple Help title and icon, the page's display name as title; in a preview the page's
// rules (GetPreviewOrSingleSaveHTMLStyles) and the navigation-bar rules inside the style
// element; with the book's navigation box on, "<table><tr><td>" and a line end after it. The
// meta data come from parsed when it is the page's file (see PageMetaData).
QString HTMLDocHead(HTMLUtils::RunState& run, const ModelContext* context, const BookSettings& book,
    const FolderRef& page, const ParsedPageFile* parsed = nullptr);

// A preview's page rules: the caption class, the link rules, and one rule per registered class
// ("body" without a leading dot). The event loop may run once per registered class.
QString GetPreviewOrSingleSaveHTMLStyles(const HTMLUtils::RunState& run, const BookSettings& book);

// text with defs put in front of the character just before the first "</style>" (the line end
// that closes the style text); text unchanged without "</style>".
QString ZOVInsertStyleDefs(const QString& defs, const QString& text);

// A "caption" element rule from the book's caption settings; empty without a book. Pages do
// not use it: their caption rule is the ".zov-caption" class of the style sheet.
QString CaptionStyle(const BookSettings* book);

} // namespace PageHead
