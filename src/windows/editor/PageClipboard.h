#pragma once

// Copy, Cut and Paste of page text with the link and image records behind its link runs and
// image tags. A copy carries the records as two extra flavours beside the text and keeps them
// application-wide; a paste re-creates them in the target page, renumbers pasted images whose
// ids the page already uses (rewriting their tags in the pasted text), and refuses a paste over
// a selected tag or one that would form "[[" or "]]" at a seam.

#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/LinkRuns.h"

#include <QList>
#include <QPair>

// What one copy puts on the clipboard. An empty member is a flavour left out.
struct PageClipData {
    QString text; // plain text, paragraphs ended by LF
    QString rtf; // the styled selection as page RTF; a Cut has none
    QString link; // the "LINK" records
    QString imag; // the "IMAG" records
};

// The records of the last Copy or Cut in any page editor (LinkClip) and of the last Copy
// (ImageClip), shared by every editor of the application.
struct PageClips {
    QString LinkClip;
    QString ImageClip;
};

class PageClipboard {
public:
    static constexpr const char* kLinkMimeType = "application/x-quillory-link";
    static constexpr const char* kImageMimeType = "application/x-quillory-imag";
    static constexpr const char* kRTFMimeType = "text/rtf";
    // Ends the lines of both record flavours.
    static constexpr char16_t kEndOfLine = u'\n';

    PageClipboard(EditorContext& context, LinkRuns& links, EditorUndoHistory& history, PageClips& clips)
        : pContext(context)
        , pLinks(links)
        , pHistory(history)
        , pClips(clips)
    {
    }

    // The "LINK" records of the links wholly inside the selection, each line ended.
    QString LinkData() const;
    // The "IMAG" records of the image tags in the selection, one per tag, lines joined.
    QString ImageData() const;

    // The selection's flavours, as drags and the X11 selection offer them: nothing changes, not
    // the saved records, the text or the selection.
    PageClipData Flavours() const;
    // The Edit menu's Copy: the flavours, whose records become the saved ones.
    PageClipData Copy();
    // Records "Cut", takes the selection out and gives its plain text with its link records.
    PageClipData Cut();
    // The Clear command: records "Cut" and marks the page changed; the area deletes.
    void Clear();
    // Pastes the clipboard's content unless the paste trap refuses it; true when pasted. The
    // copy's records apply only while the clipboard holds that copy's flavours; records carried
    // by a drag or the X11 selection come with their own text and always apply.
    bool Paste(const PageClipData& clip, bool recordsCarried = false);

    // Before anything is inserted: true refuses the paste. Records to apply go into the page;
    // renames receives each image tag to rewrite in the pasted text, old tag first.
    bool ef_PasteTrap(const QString& text, const QString& linkData, const QString& imageData,
        QList<QPair<QString, QString>>& renames);
    // Gives the image the first id from its own up that the page does not hold, when its tag
    // occurs in text; the text with that tag rewritten.
    QString ChangeClipboardImageReference(ImageRef& image, const QString& text) const;

private:
    // Enters the anchors of the pasted text [start, end) in PageAnchors, so that they get their
    // rows; one whose name another anchor of the page holds is renamed to a free name. The
    // pasted text's end after the renames.
    int AdoptPastedAnchors(int start, int end);

    EditorContext& pContext;
    LinkRuns& pLinks;
    EditorUndoHistory& pHistory;
    PageClips& pClips;
};
