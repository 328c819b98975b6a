#pragma once

// A field that expands glossary abbreviations as they are typed: when the key just typed
// completes the word around the caret into a key of the glossary, the word becomes the entry's
// text and the key itself is not inserted. It also tells single clicks from double clicks.

#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/fields/SelectAllEditField.h"

#include <optional>

class GlossaryEntry;

class GlossaryEditfield : public SelectAllEditField {
    Q_OBJECT
public:
    explicit GlossaryEditfield(QWidget* parent = nullptr);

    // The glossary, held by reference: later changes to it count at once. It must outlive the
    // field; null expands nothing.
    void init(const LibraryStore::EntryDict* glossary) { Glossary = glossary; }
    using SelectAllEditField::init;

    // A single click at the field's own coordinates: true consumes it.
    std::function<bool(int x, int y)> OnMouseDown;

Q_SIGNALS:
    // An entry with a style was inserted; the inserted text is selected meanwhile.
    void ApplyStyleDef(std::shared_ptr<StyleDef> style);
    // The second click of a pair, which then goes on as usual.
    void DoubleClick();

protected:
    // The expansion.
    bool KeyDown(const QString& key) override;
    // The first step of the expansion; here it asks the holder.
    virtual bool ExpansionKeydown(const QString& key);
    // A single click, contextual or not: true consumes it. Here it asks the holder.
    virtual bool MouseDown(const QPoint& local, const QPoint& global, bool contextual);
    // The Menu key: true when the field showed a menu of its own; otherwise the Edit menu shows.
    virtual bool MenuKey(const QPoint& /*global*/) { return false; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::shared_ptr<GlossaryEntry> GetGlossaryEntry(const QString& word) const;
    // True when the click was consumed.
    bool HandleClick(QMouseEvent* event);

    const LibraryStore::EntryDict* Glossary = nullptr;
    std::optional<qint64> lastClickTicks;
    int lastClickX = 0;
    int lastClickY = 0;
    // A contextual click taken on the press: the context menu event that follows is spent.
    bool pContextClickTaken = false;
};
