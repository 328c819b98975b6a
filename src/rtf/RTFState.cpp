#include "rtf/RTFState.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"

RTFState::RTFState(const RTFState& other)
    : Bold(other.Bold)
    , Font(other.Font)
    , Italic(other.Italic)
    , Size(other.Size)
    , TextColor(other.TextColor)
    , Underline(other.Underline)
{
}

RTFState& RTFState::operator=(const RTFState& other)
{
    Bold = other.Bold;
    Font = other.Font;
    Italic = other.Italic;
    Size = other.Size;
    TextColor = other.TextColor;
    Underline = other.Underline;
    TextAlign = 0;
    return *this;
}

RTFState::RTFState(const QString& font, qint32 size, bool bold, bool italic, bool underline, Color color)
    : Bold(bold)
    , Font(font)
    , Italic(italic)
    , Size(size)
    , TextColor(color)
    , Underline(underline)
{
}

QString RTFState::ToRTF() const
{
    QString rtf;
    rtf += Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    rtf += Italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    rtf += Underline ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
    rtf += QStringLiteral("\\fs") + Utilities::FormatAsInteger(qint32(qint64(Size) * 2));
    return rtf;
}

QString RTFState::ToString(qint32 baseSize, const QString& baseFont) const
{
    QString text;
    if (!Text::Equals(Font, baseFont))
        text += Font + u'/';
    if (Size != baseSize)
        text += Utilities::FormatAsInteger(Size) + u'/';
    if (Bold)
        text += QStringLiteral("bold/");
    if (Italic)
        text += QStringLiteral("Italic/");
    if (Underline)
        text += QStringLiteral("underline/");
    if (!(TextColor == Color()))
        text += Utilities::ColorToString(TextColor) + u'/';
    text.chop(1);
    return text;
}
