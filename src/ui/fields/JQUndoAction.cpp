/*
 * Each constructor fills one half of Content and leaves the other null; a null argument makes an
 * empty entry.
 */
#include "ui/fields/JQUndoAction.h"

JQUndoAction::JQUndoAction(std::shared_ptr<const JQTextClip> clip, const QString& type)
    : Content { std::move(clip), nullptr }
    , Type(type)
{
}

JQUndoAction::JQUndoAction(std::shared_ptr<FolderRef> node, const QString& type)
    : Content { nullptr, std::move(node) }
    , Type(type)
{
}
