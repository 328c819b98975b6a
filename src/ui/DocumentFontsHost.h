#pragma once

// The open book's document fonts, as the font controls reach them: listed first in every font
// list, and joined by each new font the writer settles on.

#include <QStringList>

class DocumentFontsHost {
public:
    virtual ~DocumentFontsHost() = default;
    // In the order they were added; empty without a book.
    virtual QStringList DocumentFonts() const = 0;
    // Adds the name without its double quotes when the list does not hold it (ignoring case),
    // and marks the book changed, which saves its font table; nothing for a name it holds.
    virtual void AddDocumentFont(const QString& name) = 0;
};
