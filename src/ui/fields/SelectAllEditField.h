#pragma once

// An undoable edit field that selects its whole text when it gets the focus (not when the focus
// comes back from a menu or another window) and on Select All, and that can hold its text to the
// characters of a key filter: a typed key outside the filter is refused, and pasted, dropped or
// assigned text loses every character outside it.

#include "ui/fields/UndoableEditfield.h"

class SelectAllEditField : public UndoableEditfield {
    Q_OBJECT
public:
    explicit SelectAllEditField(QWidget* parent = nullptr);

    // Both set the key filter; letters match it ignoring case. Empty filters nothing.
    void init(const QString& filter) { SetFilter(filter); }
    void SetFilter(const QString& filter);
    QString KeyFilter() const { return keyfilter; }

    // Selects the whole text.
    void SelectAll();
    void Hilite() { SelectAll(); }

    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    // Before the field selects its text on getting the focus.
    void GotFocus();
    // The text changed, after the key filter cleaned it.
    void TextChange();

protected:
    // The key filter; keys it lets through go on to KeyDown.
    bool Keydown(const QString& key) override;
    // The field's KeyDown: subclasses answer it; here it asks the holder.
    virtual bool KeyDown(const QString& key);
    void focusInEvent(QFocusEvent* event) override;

private:
    void CheckText();

    QString keyfilter;
};
