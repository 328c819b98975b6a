#pragma once

// Named anchors in the page text: made around the selection or at the top of the page, removed
// with their text kept, offered as the targets of a page link, and kept as AnchorRef records in
// PageAnchors for the book's anchor table.

#include "windows/editor/EditorContext.h"

#include <QStringList>

class HCMenu;
class LinkCommands;
class LinkRuns;
class LinkTargets;

class AnchorCommands {
public:
    AnchorCommands(EditorContext& context, LinkRuns& links, LinkCommands& linkCommands)
        : pContext(context)
        , pLinks(links)
        , pLinkCommands(linkCommands)
    {
    }

    void SetTargets(LinkTargets* targets) { pTargets = targets; }
    // The page's display name, which a page anchor is named after.
    QString PageTitle;

    void AddAnchor();
    void AddAnchorText(const QString& name, const QString& text);
    void AddPageAnchor();
    // base, or base with 1, 2, 3 ... appended: a name no anchor of the page has, in PageAnchors
    // or in the text.
    QString GetUniqueAnchorName(const QString& base) const;
    void DeleteAnchor();
    bool SelectEntireAnchor();
    // The "Anchor Links" submenu for a link to a page of this book with stored anchors.
    void HandleCCMenuAnchors(HCMenu& menu, const LinkRef& link);
    void SetAnchor(const QString& name);

    // The characters an anchor name cannot hold: it goes into a double-quoted tag and a URL.
    static bool IsAllowedName(const QString& name);

private:
    bool NameTaken(const QString& name) const;

    EditorContext& pContext;
    LinkRuns& pLinks;
    LinkCommands& pLinkCommands;
    LinkTargets* pTargets = nullptr;
};
