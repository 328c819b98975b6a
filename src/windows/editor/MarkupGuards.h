#pragma once

// Decides for every key that reaches the editor's text whether it is typed, refused with a beep,
// typed in the plain look beside a tag, or first confirmed: no key breaks a tag, forms "[[" or
// "]]", or types into a link without asking. Key codes: 3 Enter, 8 Backspace, 9 Tab, 13
// Return, 28 to 31 the arrows, 127 Delete, 32 and above printable.

#include "windows/editor/EditorContext.h"
#include "windows/editor/LinkRuns.h"

class MarkupGuards {
public:
    MarkupGuards(EditorContext& context, LinkRuns& links)
        : pContext(context)
        , pLinks(links)
    {
    }

    // True consumes the key. With Command (Ctrl) held every key passes.
    bool ef_Keydown(const QString& key, bool commandDown);
    // 1 consumes the key, 0 lets it through after a change the user confirmed, -1 lets it through.
    int TypingBlockCheck(const QString& key);
    // Types the key right after the selection in the plain look.
    void AddPlainChar(const QString& key);
    // The insertions of anchors, CSS quick styles and images call this; it has nothing to do.
    void AppendPlainSpaceToEnd(int /*position*/) { }
    // InStyle, InImage, inPlaceholder or inAnchor from the caret alone, selection unchanged.
    void TagCheck();
    bool TagCheckLoop(const QString& openingTag, const QString& closingTag, int position) const;

    // The file name an image tag names.
    static QString GetImageName(const QString& tagText);

private:
    EditorContext& pContext;
    LinkRuns& pLinks;
};
