#pragma once

// The page editor's translation tags: adding a pair around the selection, removing the pair whose
// tag is selected, generating the whole page's tags or clearing them, colouring the tag text and
// keeping the next free tag number. Positions found in the text are 1-based; the area's
// selection start is 0-based.

#include "translation/TranslationTagParser.h"
#include "windows/editor/EditorContext.h"

#include <QList>

#include <functional>

class EditorUndoHistory;
class LinkRuns;
class RawHTMLSections;

class EditorTranslationTags {
public:
    EditorTranslationTags(
        EditorContext& context, EditorUndoHistory& history, LinkRuns& links, RawHTMLSections& sections)
        : pContext(context)
        , pHistory(history)
        , pLinks(links)
        , pSections(sections)
    {
    }

    // The highest tag number seen in this editor; the next pair gets one more.
    qint32 LastTranslationID = 0;
    // The book's exclusion list and the placeholder library, read when tags are generated.
    std::function<TranslationTagInputs()> taggerInputs;
    // The preference "translationtagcolor"; unset: read from the preferences.
    std::function<QString()> tagColorText;

    void AddTranslationTag();
    // The pair whose opening or closing tag begins at the selection start.
    void RemoveTranslationTag();
    void ApplyAutoTranslationTags(bool clear);
    bool IsWithinTranslationTag() const;
    // Every opening ("[[str-") or closing ("[[/str") tag position; nothing while Ignore is set.
    void BuildTranslationOpenArray(QList<int>& positions, bool closing) const;
    // Raises LastTranslationID to the highest number in the text, then colours the tags.
    void ParseFieldForTranslationIDs();
    void ParseFieldForTranslationTags();

    // Before text is put at a caret that stands right after a translation or picture tag, or
    // before one at a paragraph's start: the text to come takes the look of the text beside the
    // tags (before them, else after them, else the plain look), not the tag's colour or bold,
    // which are the editor's marking and not the writer's. Text to come over a selection takes
    // the look of the selection's last character.
    static void TakeLookBesideTag(EditorContext& context);

private:
    EditorContext& pContext;
    EditorUndoHistory& pHistory;
    LinkRuns& pLinks;
    RawHTMLSections& pSections;
};
