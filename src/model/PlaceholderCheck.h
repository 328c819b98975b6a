#pragma once

// The placeholder tags of a page's text ("[[placeholder]]" + name + "[[/placeholder]]") and the
// names among them that the placeholder library lacks. The page editor marks those tags; the
// batch page check lists them. Positions count from 1.

#include "model/LibraryStore.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace PlaceholderCheck {

inline const QString kMissingPrefix = QStringLiteral("Missing placeholder: ");

struct Tag {
    // Of the tag's first "[", and just past its last "]".
    int start = 0;
    int end = 0;
    QString name;
};

// The complete tags, in text order. An opening tag (known by "[[placeholder") whose closing tag
// comes only after another opening tag, or never, is no tag. The name is the text after the first
// "]]" of the tag up to the next "[[".
QList<Tag> FindTags(const QString& text);

// The name of every tag the library does not hold (ignoring case), once per tag, in text order.
QStringList MissingNames(const QString& text, const LibraryStore::EntryDict& placeholders);
// The same as the lines the page check reports: "Missing placeholder: " and the name.
QStringList MissingLines(const QString& text, const LibraryStore::EntryDict& placeholders);

} // namespace PlaceholderCheck
