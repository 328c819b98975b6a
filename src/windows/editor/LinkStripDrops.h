#pragma once

// What the link strip's buttons and drops do to the page: a page row or an anchor dropped on the
// strip links the selected text to it, or, in see-also mode, a page inserts a see-also line at
// the caret and links the page's name in it. Payloads are the "LNKD" texts of the page list
// ("id: name") and of the anchors palette ("name<TAB>page entry<TAB>anchorlist").

#include "windows/editor/EditorContext.h"

class LinkCommands;
class LinkTargets;
class RawHTMLLinks;
class TagSelection;

class LinkStripDrops {
public:
    LinkStripDrops(EditorContext& context, LinkCommands& links, RawHTMLLinks& rawLinks, TagSelection& tags)
        : pContext(context)
        , pLinks(links)
        , pRawLinks(rawLinks)
        , pTags(tags)
    {
    }

    void SetTargets(LinkTargets* targets) { pTargets = targets; }

    // What a drop came to: a link made, nothing done, or a refusal after which the strip's field
    // is emptied.
    enum class Outcome { Linked, Ignored, Refused };
    // seeAlso: the drop was made in see-also mode; seeAlsoText: the preference's text.
    Outcome DropObject(const QString& payload, bool seeAlso, const QString& seeAlsoText);

    // A page row's payload: its id and name; none unless the id is a positive decimal number.
    struct PagePayload {
        qint32 id = 0;
        QString name;
    };
    static std::optional<PagePayload> ParsePagePayload(const QString& payload);
    // An anchor's payload: name, page entry; none unless the third field is "anchorlist".
    struct AnchorPayload {
        QString name;
        QString entry;
    };
    static std::optional<AnchorPayload> ParseAnchorPayload(const QString& payload);

private:
    Outcome HandleLinkDrop(const PagePayload& page, const QString& linkText, bool seeAlso, const QString& seeAlsoText);
    Outcome HandleAnchorDrop(const AnchorPayload& anchor, const QString& linkText);

    EditorContext& pContext;
    LinkCommands& pLinks;
    RawHTMLLinks& pRawLinks;
    TagSelection& pTags;
    LinkTargets* pTargets = nullptr;
};
