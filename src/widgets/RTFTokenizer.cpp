/*
 * Cuts RTF into tokens by moving one position, pPos, through a view of the text, which must
 * outlive the tokenizer. Next() deals with braces, raw line ends and text runs, and hands a
 * backslash to ReadControl(), which reads one word, symbol or hex byte. SkipData() moves the same
 * position, so it has to be called before the next token is read.
 */
#include "widgets/RTFTokenizer.h"

#include <limits>

namespace {

bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int HexValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Letters beyond this are still read past, so they do not turn up as text.
constexpr qsizetype kMaxWordLength = 32;

} // namespace

RTFTokenizer::RTFTokenizer(QStringView input)
    : pInput(input)
{
}

void RTFTokenizer::SkipData(qint64 count)
{
    if (count <= 0)
        return;
    // Compares with what is left instead of adding first, so a huge count stops at the end of the
    // input and cannot overflow.
    pPos = count >= pInput.size() - pPos ? pInput.size() : pPos + qsizetype(count);
}

RTFToken RTFTokenizer::Next()
{
    RTFToken token;
    while (pPos < pInput.size()) {
        const QChar c = pInput.at(pPos);
        if (c == u'{') {
            ++pPos;
            token.kind = RTFToken::Kind::GroupStart;
            return token;
        }
        if (c == u'}') {
            ++pPos;
            token.kind = RTFToken::Kind::GroupEnd;
            return token;
        }
        if (c == u'\\')
            return ReadControl();
        if (c == u'\r' || c == u'\n') {
            // Raw line ends only wrap the RTF's own lines.
            ++pPos;
            continue;
        }
        token.kind = RTFToken::Kind::Text;
        const qsizetype begin = pPos;
        while (pPos < pInput.size()) {
            const QChar t = pInput.at(pPos);
            if (t == u'{' || t == u'}' || t == u'\\' || t == u'\r' || t == u'\n')
                break;
            ++pPos;
        }
        token.text = pInput.mid(begin, pPos - begin).toString();
        return token;
    }
    return token;
}

RTFToken RTFTokenizer::ReadControl()
{
    RTFToken token;
    ++pPos; // the backslash
    if (pPos >= pInput.size()) {
        token.kind = RTFToken::Kind::End;
        return token;
    }
    const QChar c = pInput.at(pPos);
    if (!IsLetter(c)) {
        ++pPos;
        // \'e9 gives 14 * 16 + 9 = 233. Without two hex digits it becomes a plain symbol, and what
        // follows is read as usual.
        if (c == u'\'') {
            const int high = pPos < pInput.size() ? HexValue(pInput.at(pPos)) : -1;
            const int low = pPos + 1 < pInput.size() ? HexValue(pInput.at(pPos + 1)) : -1;
            if (high >= 0 && low >= 0) {
                pPos += 2;
                token.kind = RTFToken::Kind::HexByte;
                token.parameter = high * 16 + low;
                return token;
            }
        }
        token.kind = RTFToken::Kind::ControlSymbol;
        token.symbol = c;
        return token;
    }

    token.kind = RTFToken::Kind::ControlWord;
    const qsizetype begin = pPos;
    while (pPos < pInput.size() && IsLetter(pInput.at(pPos)))
        ++pPos;
    token.word = pInput.mid(begin, std::min(pPos - begin, kMaxWordLength)).toString();

    bool negative = false;
    // The minus belongs to the number only when a digit follows; otherwise it is left for the next
    // token.
    if (pPos + 1 < pInput.size() && pInput.at(pPos) == u'-' && IsDigit(pInput.at(pPos + 1))) {
        negative = true;
        ++pPos;
    }
    if (pPos < pInput.size() && IsDigit(pInput.at(pPos))) {
        token.hasParameter = true;
        // Held down after each digit, the 64-bit value cannot overflow, however many digits come.
        qint64 value = 0;
        constexpr qint64 limit = std::numeric_limits<int>::max();
        while (pPos < pInput.size() && IsDigit(pInput.at(pPos))) {
            // Held to the 32-bit range: a huge number is as good as the largest one.
            value = std::min(limit, value * 10 + (pInput.at(pPos).unicode() - u'0'));
            ++pPos;
        }
        token.parameter = int(negative ? -value : value);
    }
    // Only one blank is taken; a second one is text.
    if (pPos < pInput.size() && pInput.at(pPos) == u' ')
        ++pPos; // the delimiter belongs to the word
    return token;
}
