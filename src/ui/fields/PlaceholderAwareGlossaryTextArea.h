#pragma once

// The multi-line form of the placeholder-aware glossary field: glossary abbreviations expand as
// their last character is typed, a caret that enters a placeholder tag selects the whole tag,
// the arrows, Backspace and typed characters act on a selected tag as one piece, and a
// contextual click offers the Placeholders menu. It serves the Edit commands itself while it
// has the focus. Line breaks are part of the text.

#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/CommandRouter.h"
#include "ui/fields/GlossaryExpansion.h"

#include <QPlainTextEdit>

#include <memory>

class PlaceholderAwareGlossaryTextArea : public QPlainTextEdit, public CommandTarget {
    Q_OBJECT
public:
    explicit PlaceholderAwareGlossaryTextArea(QWidget* parent = nullptr);

    // The glossary; an empty one expands nothing.
    void init(GlossaryExpansion::Lookup glossary) { Glossary = std::move(glossary); }
    // The placeholder library that the Placeholders menu lists; it must outlive the field. Without
    // one the menu only offers to remove a selected tag.
    void SetPlaceholders(const LibraryStore::EntryDict* placeholders) { pPlaceholders = placeholders; }

    // The tag check selected a whole tag.
    bool InPlaceholder() const { return inPlaceholder; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    // An entry with a style was inserted; the inserted text is selected meanwhile.
    void ApplyStyleDef(std::shared_ptr<StyleDef> style);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A typed key: true when the field dealt with it and the key is not inserted.
    bool HandleKey(const QString& key, bool command);
    bool PlaceholderKeydown(const QString& key, bool command);
    bool Expand(const QString& key, bool command);
    // The caret moved while the tag check was off: it must tell the new place before the next key.
    void AfterKey();
    bool SelectPlaceholderTag();
    void SelectRange(int start, int length);
    void ShowPlaceholdersMenu(const QPoint& globalPos);
    int SelStart() const { return textCursor().selectionStart(); }

    GlossaryExpansion::Lookup Glossary;
    const LibraryStore::EntryDict* pPlaceholders = nullptr;
    MenuHandlerTable pHandlers;
    // On while the field moves the selection itself: the tag check does nothing meanwhile.
    bool ignore = false;
    bool inPlaceholder = false;
    bool pRecheck = false;
};
