/*
 * Turns pugixml trees into UTF-8 text that goes to SafeFiles::AtomicWrite, and sizes up raw XML
 * without parsing it. WriteCDATAXML takes its text from the recursive ParseNode, which puts
 * character data in CDATA sections and adds no indentation, while WriteXML leaves the layout to
 * pugixml's own serializer. TreeSize is independent of both: it makes one pass over the bytes and
 * builds no tree. No state is kept between calls.
 */
#include "platform/XMLFiles.h"

#include "platform/SafeFiles.h"

#include <cstring>
#include <sstream>
#include <string_view>

namespace XMLToString {

namespace {

QString Utf8(const pugi::char_t* text) { return QString::fromUtf8(text); }

// An XML reader turns a tab or line break inside an attribute value into a blank; as a
// character reference it comes back as it was.
QString AttributeValue(const pugi::char_t* value)
{
    QString text = Utf8(value);
    text.replace(u'\t', QStringLiteral("&#9;"));
    text.replace(u'\n', QStringLiteral("&#10;"));
    text.replace(u'\r', QStringLiteral("&#13;"));
    return text;
}

} // namespace

QString ParseAttributes(const pugi::xml_node& node)
{
    QString text;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (!text.isEmpty())
            text += u' ';
        text += Utf8(attribute.name()) + QStringLiteral("=\"") + AttributeValue(attribute.value()) + u'"';
    }
    return text;
}

QString NodeToXMLStr(const pugi::xml_node& node)
{
    switch (node.type()) {
    case pugi::node_document:
        // Stands for the document node itself, so a declaration node in the tree can yield nothing
        // below without the declaration being lost or doubled.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return QStringLiteral("<![CDATA[") + Utf8(node.value()) + QStringLiteral("]]>");
    case pugi::node_element:
        // The blank after the name is written even without attributes. An element with children is
        // left open here, and ParseNode must add its end tag.
        return u'<' + Utf8(node.name()) + u' ' + ParseAttributes(node)
            + (node.first_child() ? QStringLiteral(">") : QStringLiteral("/>"));
    default:
        // Declarations, comments, processing instructions and document types are not written.
        return {};
    }
}

QString ParseNode(const pugi::xml_node& node)
{
    QString text = NodeToXMLStr(node);
    if (!node.first_child())
        return text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        text += ParseNode(child);
    // The document node has children too, but its opening text is the declaration, which takes no
    // end tag.
    if (node.type() == pugi::node_element)
        text += QStringLiteral("</") + Utf8(node.name()) + u'>';
    return text;
}

} // namespace XMLToString

namespace Globals {

bool WriteCDATAXML(const QString& file, const pugi::xml_document* document)
{
    if (file.isEmpty() || document == nullptr)
        return false;
    return SafeFiles::AtomicWrite(file, XMLToString::ParseNode(*document).toUtf8());
}

bool WriteXML(const QString& file, const pugi::xml_document* document)
{
    if (file.isEmpty() || document == nullptr)
        return false;
    // Serialized in memory first, so that AtomicWrite gets the whole text in one call.
    std::ostringstream out;
    document->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    return SafeFiles::AtomicWrite(file, QByteArray(text.data(), qsizetype(text.size())));
}

} // namespace Globals

namespace XMLBounds {

// Counts two for each piece of markup, end tags included, plus one for each attribute: an element
// a with one attribute and the text x gives 2 + 1 for its start tag and 2 for its end tag, 5 in
// all.
qint64 TreeSize(const char* data, std::size_t size)
{
    const char* at = data;
    const char* const end = data + size;
    // Where the markup that begins at "at" ends: just past its terminator, or the end.
    const auto skipPast = [end](const char* from, const char* terminator) {
        const std::size_t length = std::strlen(terminator);
        const std::string_view rest(from, std::size_t(end - from));
        const std::size_t found = rest.find(terminator);
        // Unterminated markup runs to the end of the data, which also ends the main loop.
        return found == std::string_view::npos ? end : from + found + length;
    };
    const auto startsWith = [end](const char* from, const char* prefix) {
        const std::size_t length = std::strlen(prefix);
        return std::size_t(end - from) >= length && std::memcmp(from, prefix, length) == 0;
    };
    qint64 count = 0;
    while (at < end) {
        at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at)));
        if (at == nullptr)
            break;
        // The markup, and the text node before it.
        count += 2;
        // These forms are tested before the tag branch because their content may hold angle
        // brackets, quotes and equals signs that are not markup.
        if (startsWith(at, "<![CDATA[")) {
            at = skipPast(at, "]]>");
        } else if (startsWith(at, "<!--")) {
            at = skipPast(at, "-->");
        } else if (startsWith(at, "<?")) {
            at = skipPast(at, "?>");
        } else {
            // A tag: each "=" outside its quoted values is one attribute.
            ++at;
            // Holds the quote character that opened the current value, or 0 outside one; a closing
            // angle bracket inside a value therefore does not end the tag.
            char quote = 0;
            for (; at < end; ++at) {
                const char c = *at;
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++count;
                } else if (c == '>') {
                    ++at;
                    break;
                }
            }
        }
    }
    return count;
}

} // namespace XMLBounds
