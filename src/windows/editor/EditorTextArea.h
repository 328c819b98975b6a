#pragma once

// The page editor's text area as the editing logic sees it: the whole text, the selection, the
// selection's looks and the styled text as stored page RTF. Positions are UTF-16 units with one
// position per paragraph end, as the page RTF counts them; Text() gives every paragraph or
// line end as a CR, so a position in Text() is a position in the area.

#include "foundation/Color.h"
#include "widgets/StyledTextFormat.h"

#include <QList>
#include <QString>

#include <functional>

class EditorTextArea {
public:
    struct StyleRun {
        int start = 0; // 0-based
        int length = 0;
        StyledTextFormat::CharStyle style;
    };
    // A look drawn over characters that is not theirs.
    struct Mark {
        int start = 0; // 0-based
        int length = 0;
        Color color;
        bool bold = false;
    };
    // The marks of one paragraph, given its text; their starts count from the paragraph's start.
    using MarkFinder = std::function<QList<Mark>(const QString& paragraph)>;
    // The checks whose marks are drawn; each gives its own finder.
    enum class MarkSource { MissingPlaceholders, MissingImages, MissingPages };

    virtual ~EditorTextArea() = default;

    virtual QString Text() const = 0;
    virtual int Length() const = 0;

    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual QString SelText() const = 0;
    // The end of the selection that stays put while the user extends it: SelStart, or the
    // selection's end when it was made backwards.
    virtual int SelAnchor() const = 0;
    // Clamped to the text; a negative length selects backwards from start, which stays the
    // anchor.
    virtual void Select(int start, int length) = 0;
    // Replaces the selection in the typing style of its start; CR, LF, CR LF and U+2028 become
    // paragraph ends. The caret ends after the new text with nothing selected.
    virtual void SetSelText(const QString& text) = 0;

    // The look of the first selected character; for an empty selection, the typing style.
    virtual StyledTextFormat::CharStyle SelStyle() const = 0;
    virtual void SetSelFont(const QString& family) = 0;
    virtual void SetSelSize(int points) = 0;
    virtual void SetSelBold(bool on) = 0;
    virtual void SetSelItalic(bool on) = 0;
    virtual void SetSelUnderline(bool on) = 0;
    virtual void SetSelTextColor(Color color) = 0;
    // Paragraph alignment of the selection's first paragraph: 0 default, 1 left, 2 centre,
    // 3 right; setting it sets every paragraph the selection touches.
    virtual int SelAlignment() const = 0;
    virtual void SetSelAlignment(int code) = 0;

    // The whole styled text as stored page RTF; setting it replaces everything.
    virtual QString RTFData() const = 0;
    virtual void SetRTFData(const QString& rtf) = 0;
    // The selection as RTF, and RTF inserted in place of the selection (caret after it).
    virtual QString SelRTFData() const = 0;
    virtual void InsertRTF(const QString& rtf) = 0;

    // Runs of one look covering the whole text, in order.
    virtual QList<StyleRun> StyleRuns() const = 0;

    // Marks drawn over the text that never become its looks: the RTF, the looks read back and
    // copies leave them out. The finder is asked again for each paragraph that changes, so the
    // marks follow the text through edits, undo and a text set in whole. Replaces the finder
    // the source gave before; an empty one removes the source's marks.
    virtual void SetMarkFinder(MarkSource source, MarkFinder finder) = 0;
    // The marks drawn now, with positions in the text, in text order.
    virtual QList<Mark> Marks() const = 0;

    // Changes made between the two are laid out once, at the end: many small ones in a row,
    // such as colouring every tag of a page, would otherwise lay out the text again each time.
    // They nest.
    virtual void BeginChanges() = 0;
    virtual void EndChanges() = 0;
};

// BeginChanges for as long as it lives.
class ChangeBatch {
public:
    explicit ChangeBatch(EditorTextArea& area)
        : pArea(area)
    {
        pArea.BeginChanges();
    }
    ~ChangeBatch() { pArea.EndChanges(); }
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

private:
    EditorTextArea& pArea;
};
