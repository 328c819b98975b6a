#pragma once

// The editor's commands that make, edit and clear links: a page by its id or from the page
// list, an anchor of another book, a web address, a help viewer search, and replacing a link of
// the same text. Each leaves either nothing changed or a run in the link look with its record
// in PageLinks. Links inside raw-HTML sections are written as HTML (RawHTMLLinks) instead.

#include "model/FolderRef.h"
#include "windows/editor/EditorContext.h"

#include <QStringList>

#include <optional>

class EditorUndoHistory;
class LinkDialogsHost;
struct WebLinkAnswer;
class LinkRuns;
class RawHTMLLinks;
class SelectionTracking;
class TagSelection;

// What the link commands need of the open book.
class LinkTargets {
public:
    virtual ~LinkTargets() = default;
    // The node of an id of the open book; null for none.
    virtual FolderRefPtr GetRefFromID(qint32 id) const = 0;
    virtual QString DisplayName(const FolderRef& node) const = 0;
    // A project window showing a page tree.
    virtual bool HasPageTree() const = 0;
    // The page selected in the page list, the first row selected when none is; null for an
    // empty list.
    virtual FolderRefPtr HilitedPage() = 0;
    // The names of the stored anchors of a page; none without a book database.
    virtual std::optional<QStringList> StoredAnchorNames(qint32 pageId) = 0;
};

class LinkCommands {
public:
    LinkCommands(EditorContext& context, LinkRuns& links, TagSelection& tags, RawHTMLLinks& rawLinks,
        EditorUndoHistory& history, SelectionTracking& tracking)
        : pContext(context)
        , pLinks(links)
        , pTags(tags)
        , pRawLinks(rawLinks)
        , pHistory(history)
        , pTracking(tracking)
    {
    }

    // Unset, no page is found and no dialog answers.
    void SetTargets(LinkTargets* targets, LinkDialogsHost* dialogs)
    {
        pTargets = targets;
        pDialogs = dialogs;
    }
    // The page the links belong to; 0 while none.
    qint32 pageId = 0;

    void SetLinkStyle();
    void MakeLink();
    bool CreateLinkFromID(const QString& id, int start, int length, const QString& linkText, const QString& anchor,
        const QString& externalBook);
    void HandleLinkFromHilite();
    // target: "<book>" followed by the page id.
    bool CreateExternalLink(
        const QString& target, const QString& anchor, int start, int length, const QString& linkText);
    void MakeWebLink();
    void CreateWebLink(int start, int length, const QString& linkText, const WebLinkAnswer& answer);
    void EditWebLinkAdddress(int position);
    void SelectWebLink(int position);
    void AddAppleHelpViewerLink();
    // Asks before a link of the same text is replaced. The old link goes only when the new one
    // is about to be made, so a cancel later on leaves it as it was.
    bool CheckForDuplicateLink(const QString& linkText);
    void ClearExistingLinkTextStyle(const QString& linkText);
    void ClearLinkStyles();

    // The link strip: the selection's link and the text of a page link's target.
    void ShowSelectionLink();
    QString FullLinkFromID(const QString& idText);
    void SwapLinkInDectArr(const LinkRef& link);

private:
    // The selection narrowed to its text without blanks around it; false after a beep.
    bool SelectTrimmed(QString& text, int& start, int& length);
    // Drops the link the user agreed to replace, when it has this text.
    void DropReplacedLink(const QString& linkText);
    // Stores the link in place of every link its text overlaps; those replaced.
    QList<LinkRef> StoreLink(const LinkRef& link);
    bool HasLinkLook(int offset);

    EditorContext& pContext;
    LinkRuns& pLinks;
    TagSelection& pTags;
    RawHTMLLinks& pRawLinks;
    EditorUndoHistory& pHistory;
    SelectionTracking& pTracking;
    LinkTargets* pTargets = nullptr;
    LinkDialogsHost* pDialogs = nullptr;
    std::optional<QString> pReplacing;
};
