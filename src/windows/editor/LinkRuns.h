#pragma once

// The page's links as runs of text in the link look, each bound by its text to a record of
// PageLinks: the parse that binds runs to records and marks runs without one, the lookups of the
// link under a position, and the link clearing that typing and deleting rely on.

#include "foundation/Globals.h"
#include "windows/editor/EditorContext.h"

#include <optional>

class LinkRuns {
public:
    static constexpr Color kLinkColor = Globals::LinkColor();

    explicit LinkRuns(EditorContext& context)
        : pContext(context)
    {
    }

    // A run the parse takes for a link: link colour, bold, underlined; italic not looked at.
    static bool IsLinkRun(const StyledTextFormat::CharStyle& style);
    // The selection (or typing style) has the link look, italic excluded.
    bool IsLinkStyle() const;

    // Rebuilds LinkDetectArr, LinkStarts and badLinks and recolours the runs; the record of the
    // run holding the 1-based position, if any. The selection is put back.
    std::optional<LinkRef> ParseFieldForLinks(int position);
    // The records of the runs wholly inside a 0-based span, placed where the runs stand, read
    // without parsing: nothing changes, neither the text, the lists nor the selection.
    QList<LinkRef> LinksWithin(int start, int length) const;
    // The listed run at a 1-based position, both ends counting, without parsing.
    std::optional<LinkRef> SearchFieldLinks(int position) const;
    // The link under a 0-based offset, parsing only when the listed runs do not answer.
    std::optional<LinkRef> LinkRefFromPosition(int offset, QString* linkText = nullptr);
    // Set SelectionIsLink when the caret is on a web link or a help-viewer search link.
    bool isWebLink();
    bool isAHVLink();

    // Drops the record under linkText from PageLinks; its database row goes when the page is
    // saved, so that closing without saving keeps it.
    void ClearLinkReferences(const QString& linkText);
    // Before Backspace or Delete: the records of runs wholly inside the selection go.
    void HandleLinkDelete();
    // The link at the caret loses its record, and the selection the link look.
    void ClearLink();

private:
    struct Segment {
        int start = 0; // 0-based
        int length = 0;
        QString text;
    };
    // Each run in the link look, split at paragraph ends, in text order.
    QList<Segment> LinkSegments() const;

    EditorContext& pContext;
};
