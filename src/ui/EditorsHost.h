#pragma once

// The open page editors, as the windows that act on pages reach them: opening a page, the editor
// in front, closing one or all of them. The application keeps them in its one registry of open
// windows.

#include "model/FolderRef.h"

#include <QList>

#include <memory>

class BookSettings;
class PageEditorWindow;

class EditorsHost {
public:
    virtual ~EditorsHost() = default;

    // The editor open on the page (ids compared), else a new one, not yet shown; null when none
    // could be made.
    virtual PageEditorWindow* OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> book) = 0;
    // The editor activated last while it stays open; null from its closing until another editor
    // is activated.
    virtual PageEditorWindow* FrontEditor() const = 0;
    // The open editors, in the order they opened.
    virtual QList<PageEditorWindow*> OpenEditors() const = 0;
    // The open editors, the frontmost first.
    virtual QList<PageEditorWindow*> EditorsFrontToBack() const = 0;
    // Closes one editor, which may ask to save; false when it stayed open.
    virtual bool CloseEditor(PageEditorWindow* editor) = 0;
    // Closes every editor, the back-most first; false when one stays open.
    virtual bool CloseAllTextWins() = 0;
    // For a quit: asks every editor with unsaved changes, in the order CloseAllTextWins closes
    // them, and closes none; false when one is cancelled, and then every editor keeps its changes.
    virtual bool EditorsAgreeToQuit() { return true; }
    // The quit stopped after the editors agreed: each keeps its changes.
    virtual void EditorsKeepChanges() { }
};
