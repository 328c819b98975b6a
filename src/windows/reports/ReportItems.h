#pragma once

// The items of a batch report, each a block of lines under a key, and the rows they show as: the
// item's first line as a bold heading, its other non-empty lines, and an empty row after each.

#include <QHash>
#include <QString>

#include <vector>

class ReportItems {
public:
    struct Row {
        QString text;
        // Empty for the separator row after an item.
        QString key;
        bool heading = false;
    };

    // Stores the text under the key; a later text under the same key replaces it in its place.
    void Append(const QString& text, const QString& key);
    // The rows of the items in the order they were first appended. An empty item shows nothing,
    // and an item whose text an earlier item already showed is left out.
    std::vector<Row> Rows() const;
    // The text a row's page is searched for: trimmed, without "<" and ">".
    static QString SearchText(const QString& rowText);

private:
    struct Item {
        QString key;
        QString text;
    };
    std::vector<Item> pItems;
    // Where each key's item is: a check of a large book appends thousands.
    QHash<QString, std::size_t> pIndex;
};
