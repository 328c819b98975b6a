#pragma once

// The page editor's text area: a QTextEdit whose keys, input-method text, pastes, drops and
// middle-click pastes all go to the editor first. Qt's own undo is off (the editor keeps its own
// history); the shortcuts of the Edit menu are left to the menus, and Qt's other clipboard keys
// run the same handlers, so that every change passes the editor's checks and history.

#include "ui/CommandRouter.h"
#include "windows/editor/PageClipboard.h"

#include <QTextEdit>

#include <functional>
#include <optional>
#include <utility>

class QMimeData;

class TextWinEditField final : public QTextEdit, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextWinEditField)
public:
    explicit TextWinEditField(QWidget* parent = nullptr);

    // A key as the editor's logic names it (CR for Return, 8 for Backspace, 28 to 31 for the
    // arrows); true consumes it.
    std::function<bool(const QString& key, bool commandDown)> Keydown;
    // Text offered by the clipboard, a drop or the X11 selection, already at the caret.
    std::function<void(const PageClipData& clip)> PasteTrap;
    // The selection as the clipboard gets it, for drags and the X11 selection: reading it must
    // change nothing.
    std::function<PageClipData()> AboutToCopy;
    // A right-button click or the Menu key, at a point of the field.
    std::function<void(const QPoint& where)> ContextualClick;
    // Whether a left press at a point completes a double click, by the editor's own count.
    std::function<bool(const QPoint& where)> ClickIsDouble;
    // Raised for a press that completes a double click, before the field selects a word.
    std::function<void()> DoubleClick;

    // The field's own menu handlers (Undo, Redo, Cut, Copy, Paste, Clear).
    MenuHandlerTable& Handlers() { return pHandlers; }
    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }

    static PageClipData ClipFromMime(const QMimeData& mime);
    static QMimeData* MimeFromClip(const PageClipData& clip);
    // The editor's name of a key event; empty for keys it does not see.
    static QString KeyText(const QKeyEvent& event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Qt's editing keys that would change the text past the editor: true when the key is one.
    static bool IsWordOrLineDelete(const QKeyEvent& event);
    // Shift with a moving key: the selection grows or shrinks from its anchor.
    static bool IsSelectionMove(const QKeyEvent& event);
    // The Edit menu item that a clipboard key stands for; empty for other keys.
    static QString ClipboardCommand(const QKeyEvent& event);
    void RunClipboardCommand(const QString& name);
    // One character of typed or composed text, through the editor like a key.
    void TypeText(const QString& text);
    // Puts back the selection that composing started over, without telling the editor.
    void RestoreComposedOver();

    MenuHandlerTable pHandlers;
    // The selection (anchor, caret) that composed text will replace, while composing.
    std::optional<std::pair<int, int>> pComposedOver;
    // Where a press inside the selection may start a drag of it.
    std::optional<QPoint> pDragFrom;
};
