#pragma once

// Reading the book's XML files: page files "<id>.xml" and the settings file. A file that does
// not parse is repaired once (the bytes XML forbids are removed, the original kept beside it)
// and read again. Failures come back as null or the empty text; nothing here shows a message.

#include <QString>
#include <pugixml.hpp>

#include <memory>

class FolderRef;
struct ModelContext;

namespace PageFiles {

// The parsed document; null when the file is missing or does not parse even after a repair. A
// file that is a link, a FIFO or anything else but a regular file counts as missing, and so does
// one larger than RegularFiles::kMaxPageFileBytes. When the file was repaired, repairBackup (if
// given) receives where its original was kept, so that the caller can tell the user.
std::unique_ptr<pugi::xml_document> GetXMLDocForFile(const QString& file, QString* repairBackup = nullptr);
// The parsed page file of the node (FolderRef::SourceFile); null when there is none. A repair
// is told through the context's alert (RepairMessage).
std::unique_ptr<pugi::xml_document> GetXMLDocForFolderRef(const ModelContext& context, const FolderRef* ref);
// What the writer is told of a page whose file was repaired, naming where its original is kept.
QString RepairMessage(const FolderRef& page, const QString& backup);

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

// Removes the bytes that XML forbids (the C0 controls other than tab, line feed and carriage
// return) and rewrites the file atomically, first keeping the unrepaired original beside it as
// "<name>.orig" (or the next free "<name>.orig-N"). False when there is nothing to remove or a
// write failed; the file is then unchanged. A link or other item that is not a regular file is
// never repaired. On success backup (if given) receives the original's path.
bool RepairFile(const QString& file, QString* backup = nullptr);

// The path under which RepairFile keeps a file's original: the first free one.
QString RepairBackupPath(const QString& file);

} // namespace PageFiles
