#pragma once

// A glossary field that treats placeholder tags as units: a caret that enters a tag selects the
// whole tag; the arrows, Backspace and typed characters act on a selected tag as one piece; and
// a contextual click offers a Placeholders menu that inserts a tag or removes the selected one.

#include "ui/fields/GlossaryEditfield.h"

class PlaceholderAwareGlossaryEditField : public GlossaryEditfield {
    Q_OBJECT
public:
    explicit PlaceholderAwareGlossaryEditField(QWidget* parent = nullptr);

    // The placeholder library that the Placeholders menu lists; it must outlive the field. Without
    // one the menu only offers to remove a selected tag.
    void SetPlaceholders(const LibraryStore::EntryDict* placeholders) { pPlaceholders = placeholders; }

    // The tag check selected a whole tag.
    bool InPlaceholder() const { return inPlaceholder; }

protected:
    // The keys on a selected tag, after the holder's own key handler.
    bool ExpansionKeydown(const QString& key) override;
    // A contextual click shows the Placeholders menu; every other click goes on.
    bool MouseDown(const QPoint& local, const QPoint& global, bool contextual) override;
    // The Menu key is a contextual click at the caret.
    bool MenuKey(const QPoint& global) override;
    void AfterKey() override;

private:
    void HandleSelChange() { SelectPlaceholderTag(); }
    bool SelectPlaceholderTag();
    void ShowPlaceholdersMenu(const QPoint& globalPos);

    // On while the field moves the selection itself: the tag check does nothing meanwhile.
    bool ignore = false;
    bool inPlaceholder = false;
    // The key handling moved the caret past the check.
    bool pRecheck = false;
    const LibraryStore::EntryDict* pPlaceholders = nullptr;
};
