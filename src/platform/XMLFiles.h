#pragma once

// Writing XML documents to files. WriteCDATAXML writes the one-line form of XMLToString (every
// page file); WriteXML writes the document model's own text. Both write atomically and answer
// false, leaving the old file intact, when the file could not be written. XMLToString writes
// values as the model holds them, except that a tab or line break in an attribute value becomes
// a character reference, so that a reader gives it back unchanged.

#include <QString>
#include <pugixml.hpp>

#include <cstddef>

namespace XMLToString {

QString ParseNode(const pugi::xml_node& node);
QString NodeToXMLStr(const pugi::xml_node& node);
QString ParseAttributes(const pugi::xml_node& node);

} // namespace XMLToString

namespace Globals {

bool WriteCDATAXML(const QString& file, const pugi::xml_document* document);
bool WriteXML(const QString& file, const pugi::xml_document* document);

} // namespace Globals

namespace XMLBounds {

// At least as many nodes and attributes as a parser builds from the text, counted in one pass
// without building any: each tag with the text before it, each attribute, each comment, CDATA
// section and instruction. A reader compares it with its bound before it parses.
qint64 TreeSize(const char* data, std::size_t size);

} // namespace XMLBounds
