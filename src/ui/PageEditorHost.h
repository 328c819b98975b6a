#pragma once

// What a page editor asks of the application beyond its menus: the windows that show its page
// (the keyword palette and the HTML preview) and the libraries' part in editing (glossary
// abbreviations, the quick-style check before a save).

#include "model/FolderRef.h"

#include <QString>

class GlossaryEntry;
class PageMetaDataPalette;
struct PageData;

class PageEditorHost {
public:
    virtual ~PageEditorHost() = default;

    // The open keyword palette; null while it is closed.
    virtual PageMetaDataPalette* KeywordPalette() const = 0;
    // Builds the page's preview when it is out of date (always with force) and shows it.
    virtual void ShowHTMLPreview(const FolderRefPtr& node, bool force) = 0;
    // The glossary entry of an abbreviation; null when the glossary has none.
    virtual const GlossaryEntry* GlossaryEntryFor(const QString& abbreviation) const = 0;
    // The page's quick-style check before it is saved.
    virtual void CheckStyles(PageData& page) = 0;
};
