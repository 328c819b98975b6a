#include "rtf/ZOVFindXMLParser.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/PageFiles.h"
#include "rtf/RTFHelpers.h"

#include <QStringList>

#include <utility>

namespace {

bool StartsWithWord(QStringView token, QStringView word) { return Text::StartsWith(token, word); }

// The token's text after the control word and its number: whatever follows the first blank.
QStringView AfterFirstBlank(QStringView rest)
{
    const qsizetype blank = rest.indexOf(u' ');
    return blank < 0 ? QStringView() : rest.mid(blank + 1);
}

// The token's text after a word whose delimiter is one blank.
QStringView AfterDelimiter(QStringView rest) { return rest.startsWith(u' ') ? rest.mid(1) : rest; }

// A "\uN" escape: the character N (negative N as the writers of signed escapes mean it) and the
// text after the blank that ends it; false when the token is no escape.
bool DecodeUnicode(QStringView token, QString& out)
{
    if (token.size() < 2 || token[0].toLower() != u'u')
        return false;
    qsizetype i = 1;
    const bool negative = token[i] == u'-';
    if (negative)
        ++i;
    const qsizetype digitsStart = i;
    while (i < token.size() && token[i].isDigit() && i - digitsStart < 7)
        ++i;
    if (i == digitsStart)
        return false;
    bool ok = false;
    qint64 code = token.mid(digitsStart, i - digitsStart).toLongLong(&ok);
    if (!ok)
        return false;
    if (negative)
        code = 65536 - code;
    if (code <= 0 || code > 0x10FFFF)
        return false;
    // A signed escape may be one half of a pair; the next escape brings the other half.
    if (code <= 0xFFFF)
        out = QChar(char16_t(code));
    else {
        const char32_t point = char32_t(code);
        out = QString::fromUcs4(&point, 1);
    }
    out += AfterDelimiter(token.mid(i));
    return true;
}

// What one token adds to the text; inited turns true at the first alignment word.
QString TokenText(QStringView token, bool& inited)
{
    if (StartsWithWord(token, u"par") && (token.size() == 3 || !token[3].isLetter()))
        return QStringLiteral("\r") + AfterDelimiter(token.mid(3));
    if (StartsWithWord(token, u"ql") || StartsWithWord(token, u"qc") || StartsWithWord(token, u"qr")) {
        inited = true;
        return AfterDelimiter(token.mid(2)).toString();
    }
    for (const QStringView word : { u"fs", u"f", u"cf" }) {
        if (StartsWithWord(token, word))
            return AfterFirstBlank(token.mid(word.size())).toString();
    }
    for (const QStringView word : { u"b0", u"b", u"i0", u"i", u"ul0", u"ul" }) {
        if (StartsWithWord(token, word))
            return AfterDelimiter(token.mid(word.size())).toString();
    }
    if (StartsWithWord(token, u"uc0"))
        return {};
    QString decoded;
    if (DecodeUnicode(token, decoded))
        return decoded;
    return token.toString();
}

} // namespace

ZOVFindXMLParser::ZOVFindXMLParser(const ModelContext& context, const FolderRef* node)
    : pContext(context)
    , pNode(node)
{
}

QString ZOVFindXMLParser::Parse() const
{
    if (pNode == nullptr)
        return {};
    return StripRTF(PageFiles::PageRTFForFolderRef(pContext, pNode));
}

QString ZOVFindXMLParser::StripRTF(const QString& rtf, BodyStart start)
{
    const bool hasHeader = Text::Contains(rtf, u"{\\colortbl");
    QString body = hasHeader ? RTFHelpers::PreParseRTFColor(rtf) : rtf;
    // Without a colour table the header cannot be told from the text.
    const bool wholeBody = hasHeader && start == BodyStart::AfterHeader;
    if (body.endsWith(u'}'))
        body.chop(1);

    // Split at every backslash that starts a control word; the escaped "\\", "\{" and "\}" are
    // text and stay inside their token.
    QStringList kept;
    bool inited = wholeBody;
    QString token;
    const auto take = [&]() {
        const QString text = TokenText(token, inited);
        if (inited && !text.isEmpty())
            kept.append(text);
        token.clear();
    };
    bool first = true;
    qsizetype tokens = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'\\') {
            const QChar next = i + 1 < body.size() ? body[i + 1] : QChar();
            if (next == u'\\' || next == u'{' || next == u'}') {
                token += next;
                ++i;
                continue;
            }
            if (!first)
                take();
            else if (wholeBody && !token.isEmpty())
                // The text before the first backslash is no control word.
                kept.append(std::exchange(token, QString()));
            else
                token.clear();
            first = false;
            if (++tokens % 4096 == 0)
                BusyScope::Yield();
            continue;
        }
        token += c;
    }
    if (!first)
        take();
    else if (wholeBody)
        kept.append(token);
    return kept.join(QString());
}
