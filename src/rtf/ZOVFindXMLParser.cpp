#include "rtf/ZOVFindXMLParser.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/PageFiles.h"
#include "rtf/RTFHelpers.h"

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

// A "\uN" escape: appends the character N (negative N as the writers of signed escapes mean it)
// and the text after the blank that ends it; false, with nothing appended, when the token is no
// escape.
bool AppendUnicode(QStringView token, QString& out)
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
        out += QChar(char16_t(code));
    else
        out += QChar::fromUcs4(char32_t(code));
    out += AfterDelimiter(token.mid(i));
    return true;
}

// What one token adds to the text, appended to out once inited; inited turns true at the first
// alignment word. The words are told apart by their first letter (no other character folds to
// these ASCII letters), then tested in the order of the table, where one word may start another.
void AppendTokenText(QStringView token, bool& inited, QString& out)
{
    const char16_t first = token.isEmpty() ? u'\0' : char16_t(token[0].unicode() | 0x20);
    switch (first) {
    case u'p':
        if (StartsWithWord(token, u"par") && (token.size() == 3 || !token[3].isLetter())) {
            if (inited) {
                out += u'\r';
                out += AfterDelimiter(token.mid(3));
            }
            return;
        }
        break;
    case u'q':
        if (StartsWithWord(token, u"ql") || StartsWithWord(token, u"qc") || StartsWithWord(token, u"qr")) {
            inited = true;
            out += AfterDelimiter(token.mid(2));
            return;
        }
        break;
    case u'f':
    case u'c':
        for (const QStringView word : { u"fs", u"f", u"cf" }) {
            if (StartsWithWord(token, word)) {
                if (inited)
                    out += AfterFirstBlank(token.mid(word.size()));
                return;
            }
        }
        break;
    case u'b':
    case u'i':
    case u'u':
        for (const QStringView word : { u"b0", u"b", u"i0", u"i", u"ul0", u"ul" }) {
            if (StartsWithWord(token, word)) {
                if (inited)
                    out += AfterDelimiter(token.mid(word.size()));
                return;
            }
        }
        if (StartsWithWord(token, u"uc0"))
            return;
        if (!inited)
            return;
        if (AppendUnicode(token, out))
            return;
        break;
    default:
        break;
    }
    if (inited)
        out += token;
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
    // text and stay inside their token. A token is a view into the body unless an escape split
    // it, and the text is appended to as the tokens come, without a copy of each token.
    QString text;
    text.reserve(body.size());
    bool inited = wholeBody;
    // The pieces of a token that an escape split, joined.
    QString pieces;
    bool first = true;
    qsizetype tokens = 0;
    const qsizetype size = body.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype slash = body.indexOf(u'\\', from);
        const qsizetype end = slash < 0 ? size : slash;
        const QChar next = slash >= 0 && slash + 1 < size ? body[slash + 1] : QChar();
        if (slash >= 0 && (next == u'\\' || next == u'{' || next == u'}')) {
            pieces += QStringView(body).mid(from, end - from);
            pieces += next;
            from = slash + 2;
            continue;
        }
        QStringView token = QStringView(body).mid(from, end - from);
        if (!pieces.isEmpty()) {
            pieces += token;
            token = pieces;
        }
        if (!first)
            AppendTokenText(token, inited, text);
        else if (wholeBody)
            // The text before the first backslash is no control word.
            text += token;
        pieces.resize(0);
        if (slash < 0)
            break;
        first = false;
        from = slash + 1;
        if (++tokens % 4096 == 0)
            BusyScope::Yield();
    }
    return text;
}
