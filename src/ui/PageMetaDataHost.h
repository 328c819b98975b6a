#pragma once

// How the page meta-data palette and the page editors reach each other without including each
// other's headers: an editor is a PageMetaDataHost to the palette, and the palette is a
// PageMetaDataPalette to the editors.

#include <QString>

#include <memory>
#include <optional>

class BookSettings;
class MetaDataInfo;

class PageMetaDataHost {
public:
    virtual ~PageMetaDataHost() = default;

    // The editor's meta data, which the palette changes in place; null before the editor has
    // opened.
    virtual MetaDataInfo* Meta() = 0;
    // Sets the meta data's Dirty field and the editor's dirty state to value.
    virtual void MetaDirty(bool value) = 0;
    // The editor's window title: the page id, ": " and the page's name; the name alone for the
    // book's index page.
    virtual QString Title() const = 0;
    // The display name of the editor's page; nothing when the editor has no page.
    virtual std::optional<QString> PageDisplayName() const = 0;

    // The book selected in the project window; null when none is.
    virtual std::shared_ptr<BookSettings> CurrentBook() const = 0;
    // The page as last saved, rendered in preview mode as one document without the navigation
    // box, navigation links and inline contents; empty when it cannot be rendered.
    virtual QString RenderPageForKeywords(BookSettings& book) = 0;
};

class PageMetaDataPalette {
public:
    virtual ~PageMetaDataPalette() = default;

    // Binds the palette to an editor and shows its meta data; null changes nothing. Editors
    // call it when they are activated and when their title is set.
    virtual void init(PageMetaDataHost* editor) = 0;
    // Every closing editor calls it while the palette is open, before it goes away.
    virtual void HandleTextWinClosing(PageMetaDataHost* editor) = 0;
};
