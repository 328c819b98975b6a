#pragma once

// The page editor's find commands over its text area: Find Again, a current-window search, the
// n-th hit a book search counted, and selecting a given text. They only search and select.

#include "ui/FindHandler.h"

class EditorTextArea;

// What the find commands need of the editor window around the text area.
class EditorFindView {
public:
    virtual ~EditorFindView() = default;
    // Shows the window and brings it to the front.
    virtual void ShowFront() = 0;
    // Scrolls so that the line holding the 0-based position is the first visible line.
    virtual void ScrollToLineOf(int position) = 0;
    // The editor's work after the user changed the selection.
    virtual void HandleSelChange() = 0;
    // Runs with the selection-change work switched off.
    virtual void SelectQuietly(int start, int length) = 0;
    virtual void Beep() = 0;
    // The application's current request is dropped.
    virtual void ClearAppFind() = 0;
};

class EditorFind {
public:
    EditorFind(EditorTextArea& area, EditorFindView& view);
    EditorFind(const EditorFind&) = delete;
    EditorFind& operator=(const EditorFind&) = delete;

    // The window's Find Again request; null until a find ran in this window.
    const FindHandlerPtr& FindHdlr() const { return pFindHdlr; }

    // Edit > Find Again: repeats the window's request from the end of the selection.
    bool _EditFindAgain_Action();
    // Selects the next counting hit from start (-1: from the end of the selection); without
    // one, the caret goes to the start with a beep and the result is false.
    bool FindInWindow(const FindHandlerPtr& handler, int start);
    // Selects the count-th counting hit; 0 when there are fewer (with a beep), -1 for no handler.
    int FindText(const FindHandlerPtr& handler, int count);
    // Selects the hit at the 1-based position; position + length + 1, or 0 / -1 without one.
    int FindTextShowFind(int position, const FindHandler& handler);
    // Selects the first occurrence of text exactly, quietly; nothing when there is none.
    void HiliteText(const QString& text);

private:
    EditorTextArea& pArea;
    EditorFindView& pView;
    FindHandlerPtr pFindHdlr;
    int pLastFindOffset = 0;
};
