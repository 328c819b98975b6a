#pragma once

// The web address field: several lines high, so that a long address shows whole, wrapping
// anywhere. Every key goes to the holder first (OnKeyDown); the first key typed into the empty
// field, h, m or f in either case, puts in "http://", "mailto:" or "ftp://" in its place. It
// selects its whole text when it gets the focus, leaves Tab to move the focus, and serves the
// Edit commands itself while it has the focus. Pasted line breaks stay in the text. A writer who
// goes on to type the scheme that was completed ("http://" then "ttps://") gets it once.

#include "ui/CommandRouter.h"

#include <QPlainTextEdit>

#include <functional>

class URLEditField : public QPlainTextEdit, public CommandTarget {
    Q_OBJECT
public:
    explicit URLEditField(QWidget* parent = nullptr);

    // Every key first, as a key string (ui/fields/KeyCodes.h): true consumes it.
    std::function<bool(const QString& key)> OnKeyDown;

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    int cursorPosition() const { return textCursor().position(); }
    // Selects the whole text.
    void SelectAll() { selectAll(); }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    // After every change of the text: typed, pasted, completed or set by code.
    void TextChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Puts the writer's scheme once in place of a completed scheme they typed again.
    void CollapseRepeatedScheme();

    // The holder's answer, then the scheme completion: true when the key is used up.
    bool KeyDown(const QString& key);

    MenuHandlerTable pHandlers;
};
