#include "export/Windows1252.h"

namespace Windows1252 {

namespace {

// Characters 0x80 to 0x9F of the code page; 0 where it defines none.
constexpr char16_t kHighCodes[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161,
    0x203A, 0x0153, 0, 0x017E, 0x0178 };

void AppendReference(QByteArray& out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(quint32(codePoint));
    out += ';';
}

} // namespace

int Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighCodes[i] != 0 && kHighCodes[i] == c)
            return 0x80 + i;
    }
    return -1;
}

namespace {

// The text in the code page, handing each character it lacks to `unmapped` as one code point:
// a surrogate pair as the character it makes, a lone surrogate as U+FFFD.
template <typename Unmapped> QByteArray Encode(const QString& text, Unmapped unmapped)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        const int byte = Byte(c);
        if (byte >= 0) {
            out += char(byte);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            unmapped(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            unmapped(out, 0xFFFD);
        } else {
            unmapped(out, c);
        }
    }
    return out;
}

} // namespace

QByteArray WithReferences(const QString& text) { return Encode(text, AppendReference); }

QByteArray WithReplacement(const QString& text, char replacement, bool* replaced)
{
    bool any = false;
    QByteArray out = Encode(text, [replacement, &any](QByteArray& bytes, char32_t) {
        bytes += replacement;
        any = true;
    });
    if (replaced != nullptr)
        *replaced = any;
    return out;
}

} // namespace Windows1252
