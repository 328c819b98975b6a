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

constexpr qsizetype kMaxWordLength = 32;

} // namespace

RTFTokenizer::RTFTokenizer(QStringView input)
    : input_(input)
{
}

void RTFTokenizer::SkipData(qint64 count)
{
    if (count <= 0)
        return;
    pos_ = count >= input_.size() - pos_ ? input_.size() : pos_ + qsizetype(count);
}

RTFToken RTFTokenizer::Next()
{
    RTFToken token;
    while (pos_ < input_.size()) {
        const QChar c = input_.at(pos_);
        if (c == u'{') {
            ++pos_;
            token.kind = RTFToken::Kind::GroupStart;
            return token;
        }
        if (c == u'}') {
            ++pos_;
            token.kind = RTFToken::Kind::GroupEnd;
            return token;
        }
        if (c == u'\\')
            return ReadControl();
        if (c == u'\r' || c == u'\n') {
            // Raw line ends only wrap the RTF's own lines.
            ++pos_;
            continue;
        }
        token.kind = RTFToken::Kind::Text;
        const qsizetype begin = pos_;
        while (pos_ < input_.size()) {
            const QChar t = input_.at(pos_);
            if (t == u'{' || t == u'}' || t == u'\\' || t == u'\r' || t == u'\n')
                break;
            ++pos_;
        }
        token.text = input_.mid(begin, pos_ - begin).toString();
        return token;
    }
    return token;
}

RTFToken RTFTokenizer::ReadControl()
{
    RTFToken token;
    ++pos_; // the backslash
    if (pos_ >= input_.size()) {
        token.kind = RTFToken::Kind::End;
        return token;
    }
    const QChar c = input_.at(pos_);
    if (!IsLetter(c)) {
        ++pos_;
        if (c == u'\'') {
            const int high = pos_ < input_.size() ? HexValue(input_.at(pos_)) : -1;
            const int low = pos_ + 1 < input_.size() ? HexValue(input_.at(pos_ + 1)) : -1;
            if (high >= 0 && low >= 0) {
                pos_ += 2;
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
    const qsizetype begin = pos_;
    while (pos_ < input_.size() && IsLetter(input_.at(pos_)))
        ++pos_;
    token.word = input_.mid(begin, std::min(pos_ - begin, kMaxWordLength)).toString();

    bool negative = false;
    if (pos_ + 1 < input_.size() && input_.at(pos_) == u'-' && IsDigit(input_.at(pos_ + 1))) {
        negative = true;
        ++pos_;
    }
    if (pos_ < input_.size() && IsDigit(input_.at(pos_))) {
        token.hasParameter = true;
        qint64 value = 0;
        constexpr qint64 limit = std::numeric_limits<int>::max();
        while (pos_ < input_.size() && IsDigit(input_.at(pos_))) {
            // Held to the 32-bit range: a huge number is as good as the largest one.
            value = std::min(limit, value * 10 + (input_.at(pos_).unicode() - u'0'));
            ++pos_;
        }
        token.parameter = int(negative ? -value : value);
    }
    if (pos_ < input_.size() && input_.at(pos_) == u' ')
        ++pos_; // the delimiter belongs to the word
    return token;
}
