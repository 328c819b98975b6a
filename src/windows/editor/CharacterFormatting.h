#pragma once

// Font, size, colour, bold, italic, underline and alignment of the selection, from the menus and
// the style strip. In page text they set the selection's looks; inside a raw-HTML section they
// wrap the selection in HTML tags instead. Each records "Text Change" first.

#include "model/StyleDef.h"
#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/SelectionTracking.h"

#include <QVariant>

class CharacterFormatting {
public:
    CharacterFormatting(
        EditorContext& context, RawHTMLSections& sections, EditorUndoHistory& history, SelectionTracking& tracking)
        : pContext(context)
        , pSections(sections)
        , pHistory(history)
        , pTracking(tracking)
    {
    }

    // Keys "textfont", "textsize", "TextColor" (a Color's 0xRRGGBB), "bold", "italic",
    // "underline", "textalign" (0 left, 1 centre, 2 right), letter case ignored.
    void ApplyTextStyling(const QString& key, const QVariant& value);

    // The style strip's events.
    void StyleCont_FontChanged(const QString& name);
    void StyleCont_SizeChanged(qint32 size);
    void StyleCont_ColorChanged(Color color);
    void StyleCont_StyleButtonPressed(int index, bool state);
    void StyleCont_AlignChanged(int index);

    // The menus; every handler reports the command handled. A Style item beeps on an image tag
    // or inside a style element. The size steps act only with the focus on the text.
    bool StyleBold();
    bool StyleItalic();
    bool StyleUnderline();
    bool SizeLarger(bool focusOnText);
    bool SizeSmaller(bool focusOnText);
    bool Alignment(int index);

    // The selection's looks as a style without a name.
    StyleDef GetCurrentStyle() const;

private:
    bool ToggleFromMenu(const QString& key, bool current);

    EditorContext& pContext;
    RawHTMLSections& pSections;
    EditorUndoHistory& pHistory;
    SelectionTracking& pTracking;
};
