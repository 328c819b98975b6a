#pragma once

// What the project window needs of a page editor: its page, its unsaved state, its save and its
// window. Page editors implement it; the windows that act on pages reach editors through it.

#include "foundation/Color.h"
#include "model/FolderRef.h"

#include <QString>

#include <memory>

class FindEditor;
class PageMetaDataHost;
class StyleDef;
class QWidget;

class PageEditorWindow {
public:
    virtual ~PageEditorWindow() = default;
    // The editor's window; null when it was never built.
    virtual QWidget* EditorWidget() = 0;
    virtual FolderRefPtr SourceRef() const = 0;
    virtual bool IsDirty() const = 0;
    // Writes the page when it holds unsaved changes; false when that failed.
    virtual bool SaveFile() = 0;
    // After a SaveFile that failed: whether the editor told the writer why.
    virtual bool SaveFailureTold() const { return true; }
    // A quit asks before it closes anything: an editor with unsaved changes asks its save question
    // now. False when the writer cancels (or the save failed); after Don't Save the editor closes
    // without asking again, unless KeepChanges comes first.
    virtual bool AgreesToClose() { return true; }
    // The quit did not happen: the editor keeps its changes and asks again at its next close.
    virtual void KeepChanges() { }
    // Shows the node's name in the title; the editor's page takes the name, which its saves write.
    virtual void SetTitle(const FolderRef& node) = 0;
    // The page tree was read again: the editor's page is now that node, the tree's own.
    virtual void TakeSourceRef(const FolderRefPtr& /*node*/) { }
    // The book, read again, numbers another page as this editor's: the editor holds none of the
    // book's pages until its text is saved under a number of its own.
    virtual bool PageNumberTaken() const { return false; }
    // What the keyword palette shows and edits of the editor's page; null when it has none.
    virtual PageMetaDataHost* MetaHost() { return nullptr; }
    // A build started (true) or ended: the editor's controls that write the book follow it.
    virtual void ShowBookLocked(bool /*locked*/) { }
    // The project window is going: the editor no longer calls it.
    virtual void DetachProject() { }
    // A new style describing the selection's looks; null when the editor has no text.
    virtual std::shared_ptr<StyleDef> GetCurrentStyle() { return nullptr; }
    // Colours the selection as one step to undo; false when nothing was coloured.
    virtual bool ColorSelection(Color /*color*/) { return false; }
    // Inserts the tag of a placeholder the library holds at the selection; nothing for another
    // name.
    virtual void ApplyPlaceHolder(const QString& /*name*/) { }
    // The editor's find commands; null when it has none.
    virtual FindEditor* Find() { return nullptr; }
    // What the page tree's contextual menu and drag need: whether text is selected and whether
    // the selection lies inside a markup tag, the link field's width, and the link strip's
    // "Link from list".
    virtual bool HasSelectedText() const { return false; }
    virtual bool SelectionInTag() const { return false; }
    virtual int LinkFieldWidth() const { return 0; }
    virtual void LinkFromList() { }
};
