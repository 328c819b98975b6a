/*
 * Converts a page's meta data between the MetaDataInfo record and the "metadata" element of its
 * page file. SaveXML encodes the texts for HTML on the way out and the constructor decodes them on
 * the way in, so the two must change together. FromPageDocument keeps "no record" apart from an
 * empty one, a difference LoadMetaData drops.
 */
#include "model/MetaDataInfo.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/PageMarkup.h"
#include "platform/HtmlEntities.h"

namespace {

QString MetaUtf8(const char* text) { return QString::fromUtf8(text); }

void AppendCDATAChild(pugi::xml_node parent, const char* name, const QString& value)
{
    pugi::xml_node child = parent.append_child(name);
    child.append_child(pugi::node_cdata).set_value(Globals::EncodeForHTML(value).toUtf8().constData());
}

} // namespace

MetaDataInfo::MetaDataInfo(const pugi::xml_node& node)
{
    Indexing = Utilities::IntegerVal(MetaUtf8(node.attribute("indexing").value()));
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // The text comes from the first child node alone, which is the one CDATA section
        // AppendCDATAChild writes.
        const pugi::xml_node content = child.first_child();
        if (!content)
            continue;
        const QString name = MetaUtf8(child.name());
        // SaveXML writes these names in lower case, so the match relies on Text::Equals ignoring
        // letter case.
        if (Text::Equals(name, QStringLiteral("Keywords")))
            Keywords = HtmlEntities::DecodingFromHTML(MetaUtf8(content.value()));
        else if (Text::Equals(name, QStringLiteral("Description")))
            Description = HtmlEntities::DecodingFromHTML(MetaUtf8(content.value()));
    }
}

// Attributes and children are appended, not replaced: a second call on the same node would leave
// each of them twice.
void MetaDataInfo::SaveXML(pugi::xml_node node) const
{
    node.append_attribute("indexing").set_value(Utilities::FormatAsInteger(Indexing).toUtf8().constData());
    AppendCDATAChild(node, "keywords", Keywords);
    AppendCDATAChild(node, "description", Description);
}

std::optional<MetaDataInfo> MetaDataInfo::FromPageDocument(const pugi::xml_document* doc)
{
    if (doc == nullptr)
        return std::nullopt;
    const pugi::xml_node root = doc->document_element();
    if (!root)
        return std::nullopt;
    const pugi::xml_node meta = root.child("metadata");
    if (!meta)
        return std::nullopt;
    return MetaDataInfo(meta);
}

MetaDataInfo MetaDataInfo::LoadMetaData(const pugi::xml_document* doc)
{
    return FromPageDocument(doc).value_or(MetaDataInfo());
}
