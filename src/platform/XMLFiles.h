#pragma once

// Writing XML documents to files. WriteCDATAXML writes the one-line form of XMLToString (every
// page file); WriteXML writes the document model's own text. Both write atomically and answer
// false, leaving the old file intact, when the file could not be written. XMLToString writes
// values as the model holds them, except that a tab or line break in an attribute value becomes
// a character reference, so that a reader gives it back unchanged.

#include <QString>
#include <pugixml.hpp>

namespace XMLToString {

QString ParseNode(const pugi::xml_node& node);
QString NodeToXMLStr(const pugi::xml_node& node);
QString ParseAttributes(const pugi::xml_node& node);

} // namespace XMLToString

namespace Globals {

bool WriteCDATAXML(const QString& file, const pugi::xml_document* document);
bool WriteXML(const QString& file, const pugi::xml_document* document);

} // namespace Globals
