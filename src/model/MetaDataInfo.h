#pragma once

// The meta data of one page: keywords, description and indexing option, kept in the page
// file's "metadata" element. The Apple Help title and icon are filled by the HTML page head
// from the book and never stored.

#include <QString>
#include <pugixml.hpp>

#include <optional>

class MetaDataInfo {
public:
    // The indexing option is the position of the meta-data palette's radio button.
    enum IndexingOption : qint32 { IndexingNA = 0, IndexingKeywords = 1, IndexingNone = 2 };

    QString AppleIcon; // a file path; empty for none
    QString AppleTitle;
    QString Description;
    bool Dirty = false;
    qint32 Indexing = IndexingNA;
    QString Keywords;

    MetaDataInfo() = default;
    // Reads a "metadata" element: "indexing" by its exact name, "keywords" and "description"
    // children ignoring letter case; an empty child is skipped and a later one overrides.
    explicit MetaDataInfo(const pugi::xml_node& node);

    // Fills a "metadata" element the caller has appended: the "indexing" attribute, then
    // "keywords" and "description", each holding one CDATA section, also when empty.
    void SaveXML(pugi::xml_node node) const;

    // The record of a parsed page file: its root's first child named exactly "metadata";
    // nothing when the document, its root or that child is missing.
    static std::optional<MetaDataInfo> FromPageDocument(const pugi::xml_document* doc);
    // What an editor holds after reading its page: the page's record, or an empty one.
    static MetaDataInfo LoadMetaData(const pugi::xml_document* doc);
};
