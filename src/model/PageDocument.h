#pragma once

// The page file "<id>.xml": one line of XML whose root carries the page attributes in a fixed
// order, then the page's RTF as an HTML-encoded CDATA section, the "metadata" element and, when
// the page has images, the "images" element. Attribute values are written as they are by the
// page serialiser (Globals::WriteCDATAXML), so everything that can hold a markup character is
// encoded before it is set; the XML parser alone reads it back.

#include "foundation/OrderedDict.h"
#include "model/ImageRef.h"
#include "model/MetaDataInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <memory>
#include <optional>

class FolderRef;
struct ModelContext;

// A page's image records by image id.
using ImageDict = OrderedDict<qint32, ImageRef>;

// What the page editor writes into a page file.
struct PageFileContent {
    QString textFont; // the page's base font
    qint32 fontSize = 0; // the page's base size in points
    QString title; // the page node's name
    bool isIndex = false;
    QList<qint32> paragraphAlignments; // one per paragraph: 0 default, 1 left, 2 center, 3 right
    QString plainText; // the editor's text, for the line map
    QString rtf; // the styled text as RTF
    const MetaDataInfo* metaData = nullptr; // none writes an empty "metadata" element
    const ImageDict* images = nullptr; // none or empty writes no "images" element
};

// The root attributes as readers see them; missing attributes read as empty or 0.
struct PageRootInfo {
    qint32 version = 0; // 0 when the file carries no usable "ZOVFileVersion"
    QString textFont;
    QString font; // the older name of "textfont"
    qint32 fontSize = 0;
    QString title;
    bool isIndex = false; // "1" or "true" in any letter case
    QString paragraphAlignment;
    QString carriageReturns;
    // "textfont", or "font" when that is empty.
    QString BaseFontName() const { return textFont.isEmpty() ? font : textFont; }
};

namespace PageDocument {

inline constexpr qint32 FileVersion = 5;

// The editor's document of a page. Always builds one; an empty RTF text is the caller's to
// refuse.
std::unique_ptr<pugi::xml_document> Build(const PageFileContent& content);

// "paragraphalignment": the alignments as numbers joined with "/".
QString ParagraphAlignmentValue(const QList<qint32>& alignments);
// The alignments of a stored value, one per item in order; an item that is not a number gives 0.
// The empty value (a new page has none) gives none, so that nothing overrides the RTF's own.
QList<qint32> ParagraphAlignments(const QString& value);
// "carriagereturns": per line of the text "1" when it holds a character, else empty, joined
// with "/". CR, LF and CR LF each end one line.
QString CarriageReturnsValue(const QString& plainText);
// The lines of a text, split at CR, LF or CR LF; one empty line for the empty text.
QStringList SplitLines(const QString& text);

// Appends the "images" element with one "image" per record; nothing when there are none.
void SaveImageInfo(pugi::xml_node root, const ImageDict* images);
// The records of the root's first "images" element, kept when their id is above 0 and in the
// filter (when one is given); a later record replaces an earlier one of the same id. Nothing
// when the root has no "images" element.
std::optional<ImageDict> LoadImages(const pugi::xml_node& root, const QSet<qint32>* filter = nullptr);

// The page text of a parsed root: its first child's value decoded from HTML entities, every
// no-break space written back as "&nbsp;".
QString PageText(const pugi::xml_node& root);
// The same value as stored, not decoded; for an element there, its text content.
QString StoredPageText(const pugi::xml_node& root);
PageRootInfo ReadRootInfo(const pugi::xml_node& root);

// The file of a new, empty page: written with the document model's own writer, which escapes
// attribute values itself, so the values are set as they are.
std::unique_ptr<pugi::xml_document> NewPageDocument(const QString& baseFont, const QString& title, qint32 fontSize);
// Writes the new page file of the node (its SourceFile) with the application's base font and
// the preference "defaultTextSize". False when there is no file location or the write failed.
bool MakeFileForRef(const ModelContext& context, const FolderRef* ref);

// The page file's text and its atomic write.
QString ToText(const pugi::xml_document& doc);
bool Write(const QString& file, const pugi::xml_document* doc);

} // namespace PageDocument
