#pragma once

// One entry of an undo or redo list: what it restores and the name of the action it undoes.
// An entry never changes once made; undoing or redoing it makes a new entry for the other list.

#include <QString>

#include <memory>

class FolderRef;
class JQTextClip;

class JQUndoAction {
public:
    // What an entry restores: a text field's snapshot, or the page-tree node that the project
    // window cut or pasted. Neither restores nothing.
    struct ContentRef {
        std::shared_ptr<const JQTextClip> clip;
        std::shared_ptr<FolderRef> node;
    };

    JQUndoAction(std::shared_ptr<const JQTextClip> clip, const QString& type);
    JQUndoAction(std::shared_ptr<FolderRef> node, const QString& type);

    bool IsEmpty() const { return Content.clip == nullptr && Content.node == nullptr; }
    // The snapshot it holds; null for any other content.
    std::shared_ptr<const JQTextClip> TextClip() const { return Content.clip; }

    const ContentRef Content;
    // Shown behind "Undo " and "Redo " in the Edit menu.
    const QString Type;
};
