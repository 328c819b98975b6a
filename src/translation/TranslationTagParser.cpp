/*
 * Wraps the translatable text of an RTF page in numbered translation tags and keeps the rest of
 * its markup. The constructor does all the work: Preparse splits off the header and reads its
 * fonts and colours, then ParseRTF cuts the body at its backslashes and gathers text into runs
 * while it tracks the current looks. Each finished run goes to AddText, whose emitters read that
 * state and add pieces to the output through Write. TaggedData joins the header and the pieces, or
 * returns the input unchanged when it has no complete colour table.
 */
#include "translation/TranslationTagParser.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "model/StyleDef.h"

namespace {

// Stand for an escaped backslash inside the scanner, and for a paragraph mark inside a
// collected raw-HTML block.
constexpr QChar kEscapedBackslash = QChar(8);
// Must equal the mark that AppendToBlock and AddText put into a block, or TaggedData would leave
// it in the text.
constexpr QChar kParserParagraphMark = QChar(7);

const QString kPar = QStringLiteral("\\par");

QString ParserNumber(qint64 value) { return QString::number(value); }

bool IsParserDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The decimal number after name at the start of word, up to the word's first blank.
qint32 NumberAfter(const QString& word, const QString& name)
{
    if (!Text::StartsWith(word, name))
        return 0;
    // Capped at every step, so a very long row of digits can't overflow. "fs24 " gives 24; a word
    // without digits gives 0.
    qint64 value = 0;
    for (qsizetype i = name.size(); i < word.size() && IsParserDigit(word.at(i)); ++i)
        value = std::min<qint64>(value * 10 + (word.at(i).unicode() - u'0'), 1 << 30);
    return qint32(value);
}

// "f" and digits that end the piece or are followed by a blank.
bool IsFontWord(const QString& piece)
{
    // The digit right after the "f" keeps words such as "fs24" from being read as a font change.
    if (piece.size() < 2 || piece.at(0).toLower() != u'f' || !IsParserDigit(piece.at(1)))
        return false;
    qsizetype i = 1;
    while (i < piece.size() && IsParserDigit(piece.at(i)))
        ++i;
    return i == piece.size() || piece.at(i) == u' ';
}

// A word of the piece that stands alone or is followed by a blank: "b", "b " + text.
bool IsBareWord(const QString& piece, const QString& name)
{
    // The blank or the end of the piece tells "b" from longer words that start with the same
    // letter, such as "bullet".
    return Text::Equals(piece, name)
        || (piece.size() > name.size() && Text::StartsWith(piece, name) && piece.at(name.size()) == u' ');
}

bool IsUnicodeWord(const QString& piece)
{
    // True for "u233" and "u-10187". "ul" and "uc0" have no number right after the "u" and are
    // left to the later tests.
    if (piece.size() < 2 || piece.at(0).toLower() != u'u')
        return false;
    if (IsParserDigit(piece.at(1)))
        return true;
    return piece.at(1) == u'-' && piece.size() > 2 && IsParserDigit(piece.at(2));
}

QString EscapeBraces(QString text)
{
    // Splitting the body at its backslashes takes the one before an escaped brace away, and this
    // puts it back.
    text.replace(u'{', QStringLiteral("\\{"));
    text.replace(u'}', QStringLiteral("\\}"));
    return text;
}

// Whether the text ends in a control word with nothing to end it ("\b0", "\u233"), or in a
// paragraph mark: plain text put right after it would be read as part of the word.
bool EndsWithOpenWord(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (text.back() == kParserParagraphMark)
        return true;
    // Reads backwards: digits, a minus sign, ASCII letters, then the backslash that starts the
    // word. A text that ends in a blank fails at the letters, as its word is already closed.
    qsizetype i = text.size();
    while (i > 0 && IsParserDigit(text.at(i - 1)))
        --i;
    if (i > 0 && text.at(i - 1) == u'-')
        --i;
    const qsizetype lettersEnd = i;
    while (i > 0 && text.at(i - 1).isLetter() && text.at(i - 1).unicode() < 0x80)
        --i;
    if (i == lettersEnd || i == 0 || text.at(i - 1) != u'\\')
        return false;
    // The backslash starts a word only when it is not itself escaped.
    qsizetype backslashes = 0;
    // An odd count means the last backslash starts a word; an even count means they are pairs of
    // escaped backslashes followed by ordinary text.
    for (qsizetype j = i - 1; j >= 0 && text.at(j) == u'\\'; --j)
        ++backslashes;
    return backslashes % 2 == 1;
}

} // namespace

TranslationTagParser::TranslationTagParser(
    const QString& rtf, const QString& baseFont, qint32 baseSize, TranslationTagInputs inputs)
    : BaseFont(baseFont)
    , BaseSize(baseSize)
    , pInputs(std::move(inputs))
{
    InitParse(rtf);
}

void TranslationTagParser::InitParse(const QString& rtf)
{
    PlainState = RTFState(BaseFont, BaseSize, false, false, false, Color());
    State = PlainState;
    pHalfPoints = BaseSize * 2;
    const QString body = Preparse(rtf);
    // No table means an empty or incomplete document, which TaggedData gives back as it came.
    if (colorTableStr.isEmpty()) {
        pUnchanged = rtf;
        return;
    }
    if (!body.isEmpty())
        ParseRTF(body);
}

QString TranslationTagParser::Preparse(const QString& rtf)
{
    if (rtf.isEmpty())
        return {};
    // The last character is taken for the document's closing brace; TaggedData puts one back at
    // the end.
    const QString text = rtf.chopped(1);
    FontDict = RTFHelpers::RTFParseFonts(text);
    for (const auto& [key, name] : FontDict) {
        if (Text::Equals(name, BaseFont)) {
            plainFontNum = NumberAfter(key, QStringLiteral("f"));
            break;
        }
    }
    Colors = RTFHelpers::RTFParseColors(text);
    // The first entry equal to the default colour is the one the emitters return to after a link
    // or a unit.
    for (qsizetype i = 0; i < Colors.size(); ++i) {
        if (Colors.at(i) == Color()) {
            BlackNum = qint32(i);
            break;
        }
    }
    const int table = Text::InStr(text, QStringLiteral("{\\colortbl"));
    const int end = table == 0 ? 0 : Text::InStr(table, text, QStringLiteral("}"));
    if (end == 0)
        return {};
    // The position counts from 1, so with the brace at 120 the header takes 120 characters, brace
    // included, and the body starts right after it.
    colorTableStr = text.left(end);
    return text.mid(end);
}

void TranslationTagParser::ParseRTF(const QString& body)
{
    QString marked = body;
    // Escaped backslashes are hidden before the split; otherwise the text after one would be read
    // as a control word.
    marked.replace(QStringLiteral("\\\\"), QString(kEscapedBackslash));
    const QStringList pieces = marked.split(u'\\');
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        QString piece = pieces.at(index);
        piece.replace(kEscapedBackslash, QStringLiteral("\\\\"));
        QString word;
        if (piece.isEmpty())
            continue;
        // The first piece stood before any backslash, so it is text without a word.
        if (index == 0) {
            AppendToRun(EscapeBraces(piece));
        } else if (Text::StartsWith(piece, QStringLiteral("ql")) || Text::StartsWith(piece, QStringLiteral("qc"))
            || Text::StartsWith(piece, QStringLiteral("qr"))) {
            FlushRun();
            Write(u'\\' + piece.left(3));
            if (piece.size() > 3)
                StartRun(QString(), EscapeBraces(piece.mid(3)));
        } else if (Text::StartsWith(piece, QStringLiteral("par"))) {
            FlushRun();
            word = QStringLiteral("par");
            const QString text = CleanTag(piece, word);
            StartRun(word, EscapeBraces(text));
        } else if (IsUnicodeWord(piece)) {
            // A character of the text: it stays inside the run it stands in.
            word = QStringLiteral("u");
            const QString text = CleanUnicodeTag(piece, word);
            // A word still one letter long means CleanUnicodeTag could not split the piece, which
            // is then kept as it stood.
            if (word.size() == 1)
                AppendToRun(u'\\' + piece);
            else
                AppendToRun(u'\\' + word + EscapeBraces(text));
        } else if (Text::StartsWith(piece, QStringLiteral("uc0"))) {
            FlushRun();
            Write(u'\\' + piece);
        } else {
            // The character words; each changes the state before its text is handed on.
            FlushRun();
            // The waiting run has been flushed above, before the state changes, because the units
            // made from it read State for their looks.
            if (Text::StartsWith(piece, QStringLiteral("fs"))) {
                pHalfPoints = NumberAfter(piece, QStringLiteral("fs"));
                State.Size = pHalfPoints / 2;
                word = QStringLiteral("fs");
            } else if (IsFontWord(piece)) {
                State.Font = FontDict.Value(QStringLiteral("f") + ParserNumber(NumberAfter(piece, QStringLiteral("f"))))
                                 .trimmed();
                word = QStringLiteral("f");
            } else if (Text::StartsWith(piece, QStringLiteral("cf"))) {
                const qint32 n = NumberAfter(piece, QStringLiteral("cf"));
                // A number outside the table leaves the colour as it was, but the word itself is
                // still written.
                if (n >= 0 && n < Colors.size())
                    State.TextColor = Colors.at(n);
                word = QStringLiteral("cf");
            } else if (Text::StartsWith(piece, QStringLiteral("b0"))) {
                State.Bold = false;
                word = QStringLiteral("b0");
            } else if (IsBareWord(piece, QStringLiteral("b"))) {
                State.Bold = true;
                word = QStringLiteral("b");
            } else if (Text::StartsWith(piece, QStringLiteral("i0"))) {
                State.Italic = false;
                word = QStringLiteral("i0");
            } else if (IsBareWord(piece, QStringLiteral("i"))) {
                State.Italic = true;
                word = QStringLiteral("i");
            } else if (Text::StartsWith(piece, QStringLiteral("ul0"))) {
                State.Underline = false;
                word = QStringLiteral("ul0");
            } else if (IsBareWord(piece, QStringLiteral("ul"))) {
                State.Underline = true;
                word = QStringLiteral("ul");
            }
            // Words not known here stay in the text and so end up inside a unit.
            if (word.isEmpty()) {
                // An escaped brace starts text; anything else keeps its backslash.
                const bool brace = piece.front() == u'{' || piece.front() == u'}';
                AppendToRun(EscapeBraces(brace ? piece : u'\\' + piece));
            } else {
                const QString text = CleanTag(piece, word);
                StartRun(word, EscapeBraces(text));
            }
        }
    }
    FlushRun();
    // A raw-HTML block whose closing tag never came is written as it stood.
    if (inZOVHTML) {
        Write(ZOVBuffer);
        ZOVBuffer.clear();
        inZOVHTML = false;
    }
}

// Replaces whatever run is open, so callers flush first.
void TranslationTagParser::StartRun(const QString& word, const QString& text)
{
    pRunOpen = true;
    pRunWord = word;
    pRunText = text;
}

void TranslationTagParser::AppendToRun(const QString& text)
{
    if (!pRunOpen)
        StartRun(QString(), QString());
    pRunText += text;
}

void TranslationTagParser::FlushRun()
{
    if (!pRunOpen)
        return;
    // A run without text is handed on too, or its control word would be lost.
    pRunOpen = false;
    AddText(pRunWord, pRunText);
}

QString TranslationTagParser::TaggedData() const
{
    if (colorTableStr.isEmpty())
        return pUnchanged;
    QString body = RTFData.join(QString());
    // Turns the marks of raw-HTML blocks back into paragraph words.
    body.replace(kParserParagraphMark, kPar);
    return colorTableStr + body + u'}';
}

void TranslationTagParser::Write(const QString& piece)
{
    // Empty pieces are not stored, so the last entry shows how the output really ends.
    if (piece.isEmpty())
        return;
    if (RTFData.isEmpty()) {
        RTFData.append(piece);
        return;
    }
    // Keeps plain text from running into an open word: "Title" after "\qc" is stored as " Title".
    // RTF readers take that blank as the end of the word and do not show it.
    if (piece.front() != u'\\' && piece.front() != kParserParagraphMark && EndsWithOpenWord(RTFData.last()))
        RTFData.append(u' ' + piece);
    else
        RTFData.append(piece);
}
