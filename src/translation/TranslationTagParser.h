#pragma once

// Marks the translatable text of a page automatically. Takes the page's RTF exactly as the
// editor's RTF writer produces it (header, font table, colour table, "\uc0 ", then per style run
// the changed words and the run's text) and gives the same RTF with every run of translatable
// text wrapped in a numbered translation tag pair. Tables and formatting come back unchanged;
// markup (anchors, image tags, quick styles, raw-HTML elements, excluded or styled
// placeholders) stays outside the tags, and every character of the page reaches the output once,
// in its order.
//
// One parser serves one page: the constructor runs the whole pass.

#include "foundation/OrderedDict.h"
#include "rtf/RTFHelpers.h"
#include "rtf/RTFState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class StyleDef;

struct TranslationTagInputs {
    // The book's placeholder exclusion list: these placeholders never join a tag.
    QStringList placeholderExclusions;
    // The style of a placeholder of the library; null when the library has no such placeholder
    // or it has no style of its own. Unset: no placeholder is styled.
    std::function<std::shared_ptr<const StyleDef>(const QString& name)> placeholderStyle;
};

class TranslationTagParser {
public:
    TranslationTagParser(
        const QString& rtf, const QString& baseFont, qint32 baseSize, TranslationTagInputs inputs = {});

    // The tagged RTF. RTF without a closed colour table is not the editor's and comes back as it
    // was given.
    QString TaggedData() const;
    // The number of the last pair written; 0 when nothing was tagged.
    qint32 lastTranslationID = 0;

private:
    void InitParse(const QString& rtf);
    QString Preparse(const QString& rtf);
    void ParseRTF(const QString& body);

    // The scanner's runs: text and character words gather into one run until a word that
    // formats or ends a paragraph comes.
    void StartRun(const QString& word, const QString& text);
    void AppendToRun(const QString& text);
    void FlushRun();

    // The emitters.
    static QString CleanTag(const QString& piece, QString& word);
    static QString CleanUnicodeTag(const QString& piece, QString& word);
    void AddText(const QString& word, const QString& text);
    void AddAnchor(const QString& word, const QString& text);
    void AddLink(const QString& word, const QString& text);
    void AddPlaceholder(const QString& word, const QString& text);
    void AddQuickStyle(const QString& word, const QString& text);
    static QString GetTextFromTag(const QString& text, int& position);
    void TagZOVBlock(const QString& block);
    QString AddTranslationTags(const QString& text);
    bool IsLinkState() const;
    bool IsStyledPlaceholder(const QString& name) const;
    QString StateWords() const;
    // Appends one output piece, with the blank that keeps a control word before it whole.
    void Write(const QString& piece);

    QString BaseFont;
    qint32 BaseSize = 0;
    TranslationTagInputs pInputs;
    RTFState PlainState;
    RTFState State;
    // Kept beside State: the size words are written back in the half points they were read in.
    qint32 pHalfPoints = 0;
    RTFFontTable FontDict;
    qint32 plainFontNum = 0;
    QList<Color> Colors;
    qint32 BlackNum = 0;
    QString colorTableStr;
    QString pUnchanged;
    QStringList RTFData;
    QString PlainStyleRTF;
    bool inLink = false;
    bool inZOVHTML = false;
    QString ZOVBuffer;
    bool pRunOpen = false;
    QString pRunWord;
    QString pRunText;
};
