#pragma once

// Named anchors in the page text: made around the selection or at the top of the page, removed
// with their text kept, offered as the targets of a page link, and kept as AnchorRef records in
// PageAnchors for the book's anchor table.

#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"

#include <QList>
#include <QStringList>

class HCMenu;
class LinkCommands;
class LinkRuns;
class LinkTargets;

class AnchorCommands {
public:
    AnchorCommands(EditorContext& context, LinkRuns& links, LinkCommands& linkCommands, EditorUndoHistory& history)
        : pContext(context)
        , pLinks(links)
        , pLinkCommands(linkCommands)
        , pHistory(history)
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

    // A stretch of the text, 0-based, end excluded.
    struct Span {
        int start = 0;
        int end = 0;
    };
    // Every quick style and CSS quick style, from its opening "[[" to the end of its closing tag.
    static QList<Span> StyleChunks(const QString& text);
    // The selection grown until no quick style lies partly inside it.
    static Span WidenOverStyles(const QString& text, Span selection);

private:
    bool NameTaken(const QString& name) const;
    // Puts the tags around the selection, widened over the quick styles it reaches into, with
    // its line ends made blanks; selects the anchor's text and answers it.
    QString WrapInAnchor(const QString& name);

    EditorContext& pContext;
    LinkRuns& pLinks;
    LinkCommands& pLinkCommands;
    EditorUndoHistory& pHistory;
    LinkTargets* pTargets = nullptr;
};
