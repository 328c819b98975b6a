/*
 * Builds, copies and compares sets of character formatting, and converts CSS definitions into
 * them. The conversion starts from default size and font, then lets each recognised property that
 * is present replace its field. Private helpers turn CSS sizes into whole numbers and hex colours
 * into Color values.
 */
#include "model/StyleDef.h"

#include "foundation/Utilities.h"

#include "foundation/TextHelpers.h"
#include "model/UserDefCSS.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <cmath>
#include <limits>

namespace {

// Takes ASCII characters only, where QChar::isDigit would also accept the digits of other scripts.
bool IsHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool AllHex(const QString& text)
{
    for (const QChar c : text) {
        if (!IsHexDigit(c))
            return false;
    }
    // Empty text is refused although the loop finds nothing wrong in it.
    return !text.isEmpty();
}

} // namespace

StyleDef::TextDefaults StyleDef::TextDefaults::FromPreferences()
{
    TextDefaults defaults;
    defaults.size = Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0);
    defaults.font = Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString());
    return defaults;
}

StyleDef::StyleDef(const QString& fontName, qint32 size)
    : FontName(fontName)
    , Size(size)
{
}

// UseBaseSize has no parameter here and stays false.
StyleDef::StyleDef(
    const QString& fontName, qint32 size, bool bold, bool italic, bool underline, Color colour, bool useBaseFont)
    : Bold(bold)
    , FontColor(colour)
    , FontName(fontName)
    , Italic(italic)
    , Size(size)
    , Underline(underline)
    , UseBaseFont(useBaseFont)
{
}

// Fields left out of this list take their in-class defaults, which is how StyleName and Alignment
// are dropped. A new formatting field must be added here, or copies silently lose it.
StyleDef::StyleDef(const StyleDef& other)
    : DictionaryItemInterface()
    , Bold(other.Bold)
    , FontColor(other.FontColor)
    , FontName(other.FontName)
    , Italic(other.Italic)
    , Size(other.Size)
    , Underline(other.Underline)
    , UseBaseFont(other.UseBaseFont)
    , UseBaseSize(other.UseBaseSize)
{
}

StyleDef::StyleDef(const UserDefCSS& css)
    : StyleDef(css, TextDefaults::FromPreferences())
{
}

// A property the definition lacks leaves its field at the default. The size is always taken
// relative to defaults.size, never to a parent element's size.
StyleDef::StyleDef(const UserDefCSS& css, const TextDefaults& defaults)
{
    Size = defaults.size;
    FontName = defaults.font;

    if (css.HasKey(QStringLiteral("font-size"))) {
        const QString value = css.Value(QStringLiteral("font-size"));
        const QString keywords = QStringLiteral("xx-small,x-small,small,medium,large,x-large,xx-large");
        if (Text::EndsWith(value, QStringLiteral("px")))
            Size = Utilities::IntegerVal((value.chopped(2)));
        else if (Text::EndsWith(value, QStringLiteral("pt")))
            Size = PtsToPx(Utilities::IntegerVal((value.chopped(2))));
        else if (value.endsWith(u'%'))
            Size = PercentToPx(Utilities::IntegerVal((value.chopped(1))), defaults.size);
        else if (Text::InStr(keywords, value) > 0)
            // A fragment of the list that is no whole keyword ("all", "x-", the empty text) gives 0.
            Size = FixedSizeToPx(value, defaults.size);
        // Relative sizes (em, ex, smaller, larger) keep the default size.
    }

    if (css.HasKey(QStringLiteral("font-family")))
        FontName = css.FontDef();

    if (css.HasKey(QStringLiteral("font-weight"))) {
        const QString value = css.Value(QStringLiteral("font-weight"));
        // "bold" and "bolder" match by text; a numeric weight counts from 700 up, so "600" is not
        // bold.
        Bold = Text::Contains(value, QStringLiteral("bold")) || Utilities::Val(value) >= 700;
    }

    if (css.HasKey(QStringLiteral("font-style"))) {
        const QString value = css.Value(QStringLiteral("font-style"));
        // There is one flag for slanted text, so oblique is stored as italic.
        Italic = Text::Equals(value, QStringLiteral("italic")) || Text::Equals(value, QStringLiteral("oblique"));
    }

    if (css.HasKey(QStringLiteral("text-decoration")))
        Underline = Text::Equals(css.Value(QStringLiteral("text-decoration")), QStringLiteral("underline"));

    if (css.HasKey(QStringLiteral("color")))
        FontColor = CSSColorToRBColor(css.Value(QStringLiteral("color")));
}

// The test is not symmetrical: a style with a font can accept a fontless one, while the reverse
// call gives false. The names and the UseBaseFont and UseBaseSize flags play no part.
bool StyleDef::Operator_And(const StyleDef& other) const
{
    return Bold == other.Bold && Italic == other.Italic && Underline == other.Underline && FontColor == other.FontColor
        && other.FontName.isEmpty() && other.Size == 0;
}

Color StyleDef::CSSColorToRBColor(const QString& value)
{
    const QString lastSix = value.right(6);
    // QString::right gives the whole text when it is shorter than six, so the length test is what
    // sends "#f80" on to the short form, where it becomes "ff8800".
    if (lastSix.size() == 6 && AllHex(lastSix))
        return Color(lastSix.toUInt(nullptr, 16));
    // The short form "#rgb" (the built-in definitions use it) doubles each digit.
    QString shortForm = value.trimmed();
    if (shortForm.startsWith(u'#'))
        shortForm.remove(0, 1);
    if (shortForm.size() == 3 && AllHex(shortForm)) {
        const QString expanded
            = QString(shortForm[0]) + shortForm[0] + shortForm[1] + shortForm[1] + shortForm[2] + shortForm[2];
        return Color(expanded.toUInt(nullptr, 16));
    }
    // Colour names and functional forms are not understood.
    return Color();
}

// Each keyword scales the base: "x-large" against 10 gives 12. Text that equals no keyword gives
// 0.
qint32 StyleDef::FixedSizeToPx(const QString& keyword, qint32 base)
{
    struct Step {
        const char16_t* keyword;
        double factor;
    };
    static constexpr Step steps[] = {
        { u"xx-small", 0.7 },
        { u"x-small", 0.8 },
        { u"small", 0.9 },
        { u"medium", 1.0 },
        { u"large", 1.1 },
        { u"x-large", 1.2 },
        { u"xx-large", 1.3 },
    };
    for (const Step& step : steps) {
        if (Text::Equals(keyword, QString::fromUtf16(step.keyword)))
            return Utilities::ToInt32(base * step.factor);
    }
    return 0;
}

qint32 StyleDef::PercentToPx(qint32 percent, qint32 base)
{
    // The product is a 32-bit integer before the division, as stored sizes are.
    const qint32 product = qint32(quint32(qint64(percent) * qint64(base)));
    return Utilities::ToInt32(double(product) / 100);
}

// 20 points give 18.
qint32 StyleDef::PtsToPx(qint32 points) { return Utilities::ToInt32(points * 0.9); }
