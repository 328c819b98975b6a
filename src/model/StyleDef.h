#pragma once

// A set of character formatting. Named, it is a quick style of the quick style library; unnamed,
// it is the style of a glossary entry, the formatting of a selection, a book's link style or the
// running state of the page-to-HTML conversion. Shared by reference: holders change it in place.

#include "foundation/Color.h"
#include "model/DictionaryItemInterface.h"

#include <QString>

class UserDefCSS;

class StyleDef : public DictionaryItemInterface {
public:
    // The preferences that a style converted from CSS starts from ("defaultTextSize" and
    // "defaultTextFont"); percentages and size keywords are taken against the size.
    struct TextDefaults {
        qint32 size = 0;
        QString font;
        // Reads both preferences; a missing one is stored with 0 or the empty text.
        static TextDefaults FromPreferences();
    };

    // Set nowhere and read nowhere; it is neither copied, compared nor stored.
    qint32 Alignment = 0;
    bool Bold = false;
    Color FontColor;
    // Empty: no font of its own. A style made from CSS holds the normalised CSS font list.
    QString FontName;
    bool Italic = false;
    // Points; 0: no size of its own.
    qint32 Size = 0;
    QString StyleName;
    bool Underline = false;
    bool UseBaseFont = false;
    bool UseBaseSize = false;

    StyleDef() = default;
    // The text is the font name, not the style name.
    StyleDef(const QString& fontName, qint32 size);
    StyleDef(
        const QString& fontName, qint32 size, bool bold, bool italic, bool underline, Color colour, bool useBaseFont);
    // Copies the formatting only: the copy has no StyleName and Alignment 0, so a copy of a
    // quick style is an unnamed formatting record.
    StyleDef(const StyleDef& other);
    StyleDef& operator=(const StyleDef&) = delete;
    // The quick style equivalent of a CSS definition, unnamed.
    explicit StyleDef(const UserDefCSS& css);
    StyleDef(const UserDefCSS& css, const TextDefaults& defaults);

    QString KeyName() const override { return StyleName; }

    // True when other has this style's bold, italic, underline and colour and no font or size
    // of its own. This style's own font and size are not consulted.
    bool Operator_And(const StyleDef& other) const;

private:
    static Color CSSColorToRBColor(const QString& value);
    static qint32 FixedSizeToPx(const QString& keyword, qint32 base);
    static qint32 PercentToPx(qint32 percent, qint32 base);
    static qint32 PtsToPx(qint32 points);
};
