/*
 * Builds the XML document of a page file from the editor's content, and takes the page text, root
 * attributes and image records out of a parsed one. Two kinds of document leave here, and each
 * needs its own writer: Build encodes its values beforehand and goes with Write, while
 * NewPageDocument sets them raw and goes with Globals::WriteXML, as in MakeFileForRef. Readers
 * find the page text by its position as the root's first child, so the order in which Build
 * appends is part of the format.
 */
#include "model/PageDocument.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/XMLFiles.h"

namespace PageDocument {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void SetAttribute(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

QString Attribute(const pugi::xml_node& node, const char* name) { return Utf8(node.attribute(name).value()); }

} // namespace

std::unique_ptr<pugi::xml_document> Build(const PageFileContent& content)
{
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("root");
    SetAttribute(root, "ZOVFileVersion", Utilities::FormatAsInteger(FileVersion));
    SetAttribute(root, "textfont", Globals::EncodeForHTML(content.textFont));
    SetAttribute(root, "fontsize", Utilities::FormatAsInteger(content.fontSize));
    SetAttribute(root, "title", Globals::AssureXMLText(content.title));
    SetAttribute(root, "indexfile", Utilities::BoolToString(content.isIndex));
    SetAttribute(root, "paragraphalignment", ParagraphAlignmentValue(content.paragraphAlignments));
    SetAttribute(root, "carriagereturns", CarriageReturnsValue(content.plainText));

    // The encoder leaves no ">" in the text, so "]]>" cannot end the section early.
    root.append_child(pugi::node_cdata).set_value(Globals::EncodeForHTML(content.rtf).toUtf8().constData());

    // Must follow the CDATA section: StoredPageText takes the root's first child as the page text,
    // and would otherwise read the meta data.
    pugi::xml_node meta = root.append_child("metadata");
    if (content.metaData != nullptr)
        content.metaData->SaveXML(meta);

    SaveImageInfo(root, content.images);
    return doc;
}

// Alignments 1, 0, 2 give "1/0/2"; an empty list gives the empty value, which ParagraphAlignments
// turns back into an empty list.
QString ParagraphAlignmentValue(const QList<qint32>& alignments)
{
    QStringList items;
    items.reserve(alignments.size());
    for (const qint32 alignment : alignments)
        items.append(Utilities::FormatAsInteger(alignment));
    return items.join(u'/');
}

QList<qint32> ParagraphAlignments(const QString& value)
{
    QList<qint32> alignments;
    // Splitting the empty text would still give one empty item, and so one alignment of 0 instead
    // of none.
    if (value.isEmpty())
        return alignments;
    const QStringList items = value.split(u'/');
    alignments.reserve(items.size());
    for (const QString& item : items)
        alignments.append(Utilities::IntegerVal(item));
    return alignments;
}

QStringList SplitLines(const QString& text)
{
    QString uniform = text;
    // CR LF has to go first: replacing single CRs before it would turn each pair into two line
    // ends and add an empty line. "a\r\nb\rc" gives a, b and c.
    uniform.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    uniform.replace(u'\r', u'\n');
    return uniform.split(u'\n');
}

// The text "ab\n\ncd" gives "1//1", and "ab\n" gives "1/" because the end after the last LF counts
// as an empty line. A line holding only a space still counts as "1".
QString CarriageReturnsValue(const QString& plainText)
{
    QStringList items = SplitLines(plainText);
    for (QString& line : items) {
        if (!line.isEmpty())
            line = QStringLiteral("1");
    }
    return items.join(u'/');
}

void SaveImageInfo(pugi::xml_node root, const ImageDict* images)
{
    if (images == nullptr || images->IsEmpty())
        return;
    pugi::xml_node list = root.append_child("images");
    for (const auto& [id, image] : *images) {
        Q_UNUSED(id);
        image.SaveXML(list.append_child("image"));
    }
}

// An "images" element whose records are all dropped gives an empty dictionary, not nothing, so a
// caller can tell it from a page without that element.
std::optional<ImageDict> LoadImages(const pugi::xml_node& root, const QSet<qint32>* filter)
{
    const pugi::xml_node list = root.child("images");
    if (!list)
        return std::nullopt;
    ImageDict images;
    for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
        // Child nodes are not matched by name; the id test below decides what is kept.
        const ImageRef image(node);
        if (image.id <= 0 || (filter != nullptr && !filter->contains(image.id)))
            continue;
        images.SetValue(image.id, image);
    }
    return images;
}

QString StoredPageText(const pugi::xml_node& root)
{
    if (!root || !root.first_child())
        return {};
    const pugi::xml_node text = root.first_child();
    // A CDATA section or text node carries its text as its own value. An element has no value in
    // pugixml, so it goes on to string(.), which joins the text of everything below it.
    if (text.type() != pugi::node_element)
        return Utf8(text.value());
    // Text kept inside an element is that element's text content.
    return QString::fromStdString(pugi::xpath_query("string(.)").evaluate_string(pugi::xpath_node(text)));
}

QString PageText(const pugi::xml_node& root)
{
    // Decoding comes before the replacement below; the other way round, the entities just written
    // would be decoded again.
    QString text = HtmlEntities::DecodingFromHTML(StoredPageText(root));
    // The encoder stores a typed "&nbsp;" as a no-break space; the page's RTF had the entity.
    text.replace(QChar(0x00A0), QStringLiteral("&nbsp;"));
    return text;
}

PageRootInfo ReadRootInfo(const pugi::xml_node& root)
{
    PageRootInfo info;
    // A null root gives the defaults, so version 0 covers both a missing root and a missing
    // version.
    if (!root)
        return info;
    info.version = Utilities::IntegerVal(Attribute(root, "ZOVFileVersion"));
    info.textFont = Attribute(root, "textfont");
    info.font = Attribute(root, "font");
    info.fontSize = Utilities::IntegerVal(Attribute(root, "fontsize"));
    info.title = Attribute(root, "title");
    const QString index = Attribute(root, "indexfile");
    info.isIndex = index == u"1" || Text::Equals(index, QStringLiteral("true"));
    // Both line maps stay in their stored form here; ParagraphAlignments turns the first into
    // numbers.
    info.paragraphAlignment = Attribute(root, "paragraphalignment");
    info.carriageReturns = Attribute(root, "carriagereturns");
    return info;
}

// Sets no "indexfile", "paragraphalignment" or "carriagereturns"; ReadRootInfo reads these as
// false and empty.
std::unique_ptr<pugi::xml_document> NewPageDocument(const QString& baseFont, const QString& title, qint32 fontSize)
{
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("root");
    SetAttribute(root, "ZOVFileVersion", Utilities::FormatAsInteger(FileVersion));
    // The document model's writer escapes these itself; encoding them first as well would make
    // "Tips & Tricks" read back as "Tips &amp; Tricks".
    SetAttribute(root, "textfont", baseFont);
    SetAttribute(root, "title", title);
    SetAttribute(root, "fontsize", Utilities::FormatAsInteger(fontSize));
    // This empty element marks a new page: PageFiles::PageRTFToConvert answers it with an empty
    // RTF document, where a root without children would give no text at all.
    root.append_child("rtfData");
    return doc;
}

bool MakeFileForRef(const ModelContext& context, const FolderRef* ref)
{
    if (ref == nullptr)
        return false;
    const QString file = ref->SourceFile(context);
    if (file.isEmpty())
        return false;
    const auto doc
        = NewPageDocument(context.baseFont, ref->name, Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));
    // The font and the node's name were set unencoded, so this has to be the writer that escapes
    // attribute values, not Write.
    return Globals::WriteXML(file, doc.get());
}

QString ToText(const pugi::xml_document& doc) { return XMLToString::ParseNode(doc); }

// Meant for documents from Build, whose values are already encoded. A raw title such as "A & B"
// would reach the file with its bare "&" and make it ill-formed XML.
bool Write(const QString& file, const pugi::xml_document* doc) { return Globals::WriteCDATAXML(file, doc); }

} // namespace PageDocument
