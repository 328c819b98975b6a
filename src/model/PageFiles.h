#pragma once

// Reading the book's XML files: page files "<id>.xml" and the settings file. The bytes XML
// forbids are left out of what is read; reading never writes the file, so that commands that
// only read leave the book as it was. Failures come back as null or the empty text; nothing
// here shows a message.

#include <QString>
#include <pugixml.hpp>

#include <memory>

class FolderRef;
struct ModelContext;

namespace PageFiles {

// The parsed document; null when the file is missing or does not parse even without the bytes
// XML forbids. A file that is a link, a FIFO or anything else but a regular file counts as
// missing, and so does one larger than RegularFiles::kMaxPageFileBytes. When such bytes were
// left out, repaired (if given) is set, so that the caller can tell the user. A file that cannot
// be read in the encoding it declares (XMLEncoding) gives null, and refusal (if given) says why.
std::unique_ptr<pugi::xml_document> GetXMLDocForFile(
    const QString& file, bool* repaired = nullptr, QString* refusal = nullptr);
// The parsed page file of the node (FolderRef::SourceFile); null when there is none. A repair
// or a refused encoding is told through the context's alert, once for each file as long as it
// stays unchanged.
std::unique_ptr<pugi::xml_document> GetXMLDocForFolderRef(const ModelContext& context, const FolderRef* ref);
// What the writer is told of a page whose file holds bytes XML forbids.
QString RepairMessage(const FolderRef& page);
// Why the bytes of a page file are no page document, as the end of a sentence naming the file
// (" holds bytes that are not text in its encoding ..."): empty when GetXMLDocForFile would give
// a document for them. The bytes are left in UTF-8.
QString NoPageDocumentReason(QByteArray& bytes);
// Why the file gives no document, naming the file, and for XML that is not well-formed the line
// and what stands there (a merge's conflict markers said as such); empty when it parses.
QString UnreadableReason(const QString& file);

// The RTF text a parsed page holds (the root's first child), its character references decoded
// and every no-break space written back as "&nbsp;"; empty when there is none.
QString PageRTFFromDoc(const pugi::xml_document* doc);
// The RTF text to convert a parsed page from: as above, and for a new page, whose text is still
// the empty "rtfData" element it was made with, the text of an empty page; a text stored without
// its RTF header as the plain text it is (PlainTextAsRTF). Empty when the page holds no text.
QString PageRTFToConvert(const pugi::xml_document* doc);
// An RTF document of the plain text, with the empty font and colour tables that the page's
// readers expect: its paragraphs, its braces and backslashes escaped.
QString PlainTextAsRTF(const QString& text);
QString PageRTFForFile(const QString& file);
QString PageRTFForFolderRef(const ModelContext& context, const FolderRef* ref);

// The value of the root element's attribute; empty when the file, the root or the attribute is
// missing.
QString GetPageRootAttribute(const QString& file, const QString& name);

// Keeps the file as it is now beside it, as "<name>.orig" (or the next free "<name>.orig-N"),
// before a page read without its forbidden bytes is saved over it: the path of the copy, or
// empty when the file could not be read or the copy not written.
QString KeepOriginal(const QString& file);

// The path under which KeepOriginal keeps a file's original: the first free one.
QString RepairBackupPath(const QString& file);

} // namespace PageFiles
