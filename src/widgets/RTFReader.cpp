/*
 * Turns a stream of RTF tokens into text, character looks and paragraphs in a QTextDocument. The
 * entry points at the bottom set up a cursor and a Parser, whose Run() pulls the tokens and sends
 * each to a handler. Formatting lives on a stack of group states, so a closing brace brings back
 * what held before it. Text passes through two buffers: escaped bytes wait in pBytes until a run
 * of them can be decoded, and decoded text waits in pPending until something such as a new look or
 * a paragraph end writes it out. Font and colour numbers are looked up only at that point.
 */
#include "widgets/RTFReader.h"

#include "foundation/Color.h"
#include "widgets/RTFTokenizer.h"
#include "widgets/StyledTextFormat.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// Destinations whose text is not part of the document's text.
const QSet<QString>& SkippedDestinations()
{
    // Word() compares these names with the whole control word, case included, and a match drops
    // the rest of the group, nested groups too. A word that is not listed, and has no \* before
    // it, loses only itself: \fldinst hides a field's instruction, while \fldrslt is absent here,
    // so the text of the field's result stays.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* name :
            { "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn", "atnid", "atnparent",
                "atnref", "atntime", "atrfend", "atrfstart", "author", "bkmkend", "bkmkstart", "buptim", "category",
                "colorschememapping", "comment", "company", "creatim", "datafield", "datastore", "defchp", "defpap",
                "do", "doccomm", "docvar", "falt", "fchars", "ffdeftext", "ffentrymcr", "ffexitmcr", "ffformat",
                "ffhelptext", "ffl", "ffname", "ffstattext", "fldinst", "fontemb", "fontfile", "footer", "footerf",
                "footerl", "footerr", "footnote", "formfield", "ftncn", "ftnsep", "ftnsepc", "generator", "header",
                "headerf", "headerl", "headerr", "hlinkbase", "info", "keywords", "latentstyles", "lchars",
                "listoverridetable", "listpicture", "listtable", "manager", "mmathPr", "nonshppict", "objalias",
                "objclass", "objdata", "object", "objname", "objsect", "objtime", "operator", "panose", "pgdsctbl",
                "pict", "pn", "pnseclvl", "pntxta", "pntxtb", "printim", "private", "revtbl", "revtim", "rsidtbl",
                "shpinst", "sp", "stylesheet", "subject", "tc", "template", "themedata", "title", "txe", "userprops",
                "wgrffmtfilter", "writereservation", "writereservhash", "xe", "xmlnstbl", "xmlopen" }) {
            set.insert(QString::fromLatin1(name));
        }
        return set;
    }();
    return names;
}

// Underline words other than \ul itself; each turns underline on (off with a 0).
const QSet<QString>& UnderlineWords()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* name : { "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
                 "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave" })
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

// Words that stand for one character.
const QHash<QString, char16_t>& CharacterWords()
{
    // \cell gives a tab here and \row a paragraph end in Word(), so the table row "a\cell
    // b\cell\row" becomes one paragraph: "a", tab, "b", tab.
    static const QHash<QString, char16_t> words {
        { QStringLiteral("tab"), u'\t' },
        { QStringLiteral("cell"), u'\t' },
        { QStringLiteral("nestcell"), u'\t' },
        { QStringLiteral("line"), QChar::LineSeparator },
        { QStringLiteral("emdash"), 0x2014 },
        { QStringLiteral("endash"), 0x2013 },
        { QStringLiteral("bullet"), 0x2022 },
        { QStringLiteral("lquote"), 0x2018 },
        { QStringLiteral("rquote"), 0x2019 },
        { QStringLiteral("ldblquote"), 0x201C },
        { QStringLiteral("rdblquote"), 0x201D },
        { QStringLiteral("emspace"), 0x2003 },
        { QStringLiteral("enspace"), 0x2002 },
        { QStringLiteral("qmspace"), 0x2005 },
        { QStringLiteral("zwj"), 0x200D },
        { QStringLiteral("zwnj"), 0x200C },
        { QStringLiteral("ltrmark"), 0x200E },
        { QStringLiteral("rtlmark"), 0x200F },
    };
    return words;
}

// Maps the number after \fcharset to the code page of the font's bytes, 204 to 1251 for example.
// Zero means the font brings no code page of its own, and CurrentCodepage() goes on to the
// document's.
int CodepageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0; // the document's code page
    }
}

// Needs no decoder from Qt, so it can serve as the fallback. Only bytes 0x80 to 0x9F go through
// the table, 0x93 to high[0x13] for example; the others are their own code points.
QString DecodeWindows1252(const QByteArray& bytes)
{
    static constexpr char16_t high[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // char may be signed: without the cast a byte such as 0xE9 would be negative and fail the
        // comparison with 0x80.
        const auto b = static_cast<unsigned char>(byte);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b)));
    }
    return text;
}

// Wants a whole run of bytes, since one character of a code page such as 932 may take two of them.
QString DecodeBytes(const QByteArray& bytes, int codepage)
{
    const char* name = nullptr;
    switch (codepage) {
    case 65001:
        return QString::fromUtf8(bytes);
    case 437:
        name = "IBM437";
        break;
    case 850:
        name = "IBM850";
        break;
    case 852:
        name = "IBM852";
        break;
    case 866:
        name = "IBM866";
        break;
    case 874:
        name = "windows-874";
        break;
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 949:
        name = "windows-949";
        break;
    case 950:
        name = "Big5";
        break;
    case 1250:
        name = "windows-1250";
        break;
    case 1251:
        name = "windows-1251";
        break;
    case 1253:
        name = "windows-1253";
        break;
    case 1254:
        name = "windows-1254";
        break;
    case 1255:
        name = "windows-1255";
        break;
    case 1256:
        name = "windows-1256";
        break;
    case 1257:
        name = "windows-1257";
        break;
    case 1258:
        name = "windows-1258";
        break;
    case 10000:
        name = "macintosh";
        break;
    default:
        break;
    }
    if (name) {
        // Which of these encodings exist depends on how Qt was built, so the decoder is tested
        // before use.
        QStringDecoder decoder(name);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // Code page 1252 is the usual one, and stands in for those this system cannot decode.
    return DecodeWindows1252(bytes);
}

// Unpaired surrogates (from escapes that split a pair badly) and NULs cannot stand in text.
QString CleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
        } else if (c.isSurrogate()) {
            clean.append(QChar(QChar::ReplacementCharacter));
        } else if (!c.isNull()) {
            clean.append(c);
        }
    }
    return clean;
}

// The look of text at one point of the RTF. AddText() compares two of these to decide whether text
// may join the pending run. A property added here takes part in that through the defaulted
// operator, but needs its own line in FormatOf().
struct CharState {
    int font = -1; // number in the font table
    int halfPoints = 0; // 0: the document's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = -1; // index in the colour table; -1 the default colour

    friend bool operator==(const CharState&, const CharState&) = default;
};

enum class Destination { Body, FontTable, ColorTable, Skip };

// What an opening brace copies and a closing one drops. Alignment is kept outside CharState, so
// \plain leaves it alone and \pard leaves the character look alone.
struct GroupState {
    CharState chars;
    // 0 for \ql, \qj and \qd, 2 for \qc, 3 for \qr
    int alignment = 0;
    int unicodeSkip = 1; // \uc: fallback characters after each \u
    Destination destination = Destination::Body;
};

struct FontEntry {
    QString name;
    int codepage = 0;
};

class Parser {
public:
    // The cursor is held by reference and moved, so it must outlive the parser. The first state on
    // the stack belongs to no brace; it lets Top() work before the first one. When inserting, the
    // paragraph's format is taken now, before the RTF can change it.
    Parser(QTextCursor& cursor, bool insert, bool rawBytes)
        : pCursor(cursor)
        , pInsert(insert)
        , pRawBytes(rawBytes)
    {
        pStack.append(GroupState {});
        if (pInsert)
            pHostBlockFormat = pCursor.blockFormat();
    }

    // Nothing is reset at the start, so each RTF needs a parser of its own.
    RTFReader::Result Run(QStringView rtf)
    {
        RTFTokenizer tokenizer(rtf);
        bool done = false;
        bool closed = false;
        while (!done) {
            const RTFToken token = tokenizer.Next();
            // Bytes must be decoded before the next token can change the font or close the group,
            // as both decide the code page. Neighbouring hex bytes stay together: in code page
            // 932, \'82\'a0 is one character.
            if (token.kind != RTFToken::Kind::HexByte)
                FlushBytes();
            // Taken and cleared before the token is handled, so \* holds for the very next token
            // only.
            const bool ignorable = pIgnorableNext;
            pIgnorableNext = false;
            switch (token.kind) {
            case RTFToken::Kind::End:
                done = true;
                break;
            case RTFToken::Kind::GroupStart:
                GroupStart();
                break;
            case RTFToken::Kind::GroupEnd:
                // True ends the loop, so whatever follows the document's closing brace is not
                // read.
                done = closed = GroupEnd();
                break;
            case RTFToken::Kind::ControlWord:
                Word(token, ignorable, tokenizer);
                break;
            case RTFToken::Kind::ControlSymbol:
                Symbol(token.symbol);
                break;
            case RTFToken::Kind::HexByte:
                Byte(token.parameter);
                break;
            case RTFToken::Kind::Text:
                Text(token.text);
                break;
            }
        }
        FlushBytes();
        FlushText();
        // When inserting, the last paragraph runs on into the host's text and keeps the host's
        // format.
        if (!pInsert)
            EndBlock();
        if (!closed && pStack.size() > 1)
            pResult.warnings.append(
                QStringLiteral("The RTF ends with %1 groups not closed.").arg(pStack.size() - 1 + pOverflow));
        return pResult;
    }

private:
    GroupState& Top() { return pStack.last(); }

    // Keeps each message once, however often its cause comes up.
    void Warn(const QString& warning)
    {
        if (!pResult.warnings.contains(warning))
            pResult.warnings.append(warning);
    }

    void GroupStart()
    {
        pUnicodeSkipLeft = 0;
        // The base state counts too, so 255 groups fit. From the next brace on only pOverflow
        // rises, and changes made inside such a group stay in force in the deepest real one.
        if (pStack.size() >= RTFReader::kMaxDepth) {
            ++pOverflow;
            Warn(QStringLiteral("Groups nested deeper than %1 levels are read as one.").arg(RTFReader::kMaxDepth));
            return;
        }
        pStack.append(pStack.last());
    }

    // True when the outermost group closed: the document ends there.
    bool GroupEnd()
    {
        pUnicodeSkipLeft = 0;
        // The overflowed groups are the innermost, so their closing braces come first. Popping the
        // stack for them would close real groups too early.
        if (pOverflow > 0) {
            --pOverflow;
            return false;
        }
        if (pStack.size() == 1) {
            Warn(QStringLiteral("A closing brace has no opening brace."));
            return false;
        }
        // Stores a font whose entry ended without a semicolon. After a complete entry the name is
        // empty and the number known, so this changes nothing.
        if (Top().destination == Destination::FontTable)
            CommitFont();
        // The document's own group stays: its last paragraph ends in its state.
        if (pStack.size() == 2)
            return true;
        pStack.removeLast();
        return false;
    }

    void Word(const RTFToken& token, bool ignorable, RTFTokenizer& tokenizer)
    {
        const QString& word = token.word;
        const int param = token.parameter;
        if (word == u"bin") {
            // Binary data is skipped wherever it stands; it may hold braces and backslashes.
            if (token.hasParameter)
                tokenizer.SkipData(param);
            return;
        }
        GroupState& group = Top();
        if (group.destination == Destination::Skip)
            return;
        // A whole control word counts as one fallback character and is not carried out.
        if (pUnicodeSkipLeft > 0) {
            --pUnicodeSkipLeft;
            return;
        }
        // Tested before ignorable, so a table marked with \* is read too. Only this group's copy
        // of the destination changes, and the closing brace brings the old one back.
        if (word == u"fonttbl") {
            group.destination = Destination::FontTable;
            pFontNumber = -1;
            pFontName.clear();
            return;
        }
        if (word == u"colortbl") {
            group.destination = Destination::ColorTable;
            ResetColorEntry();
            return;
        }
        if (ignorable || SkippedDestinations().contains(word)) {
            FlushText();
            group.destination = Destination::Skip;
            return;
        }

        if (group.destination == Destination::FontTable) {
            // \f begins a new entry, so the one before is stored first. In {\f0\fnil Arial;} it
            // sets number 0, AddText() gathers "Arial", and the semicolon stores the name under 0.
            if (word == u"f") {
                CommitFont();
                pFontNumber = param;
                pFontCodepage = 0;
            } else if (word == u"fcharset") {
                pFontCodepage = CodepageOfCharset(param);
            } else if (word == u"cpg") {
                pFontCodepage = param;
            }
            return;
        }
        if (group.destination == Destination::ColorTable) {
            const int value = std::clamp(param, 0, 255);
            if (word == u"red")
                pRed = value;
            else if (word == u"green")
                pGreen = value;
            else if (word == u"blue")
                pBlue = value;
            else
                return;
            // One component is enough to make the entry a colour; the others stay 0.
            pColorSet = true;
            return;
        }

        CharState& chars = group.chars;
        // \b and \b1 turn a property on, \b0 turns it off.
        const bool on = !token.hasParameter || param != 0;
        if (word == u"u") {
            AddCodePoint(param);
            pUnicodeSkipLeft = group.unicodeSkip;
        } else if (word == u"par" || word == u"row" || word == u"nestrow") {
            Paragraph();
        } else if (const auto it = CharacterWords().constFind(word); it != CharacterWords().constEnd()) {
            AddText(QString(QChar(it.value())));
        } else if (word == u"b") {
            chars.bold = on;
        } else if (word == u"i") {
            chars.italic = on;
        } else if (word == u"ul" || UnderlineWords().contains(word)) {
            chars.underline = on;
        } else if (word == u"ulnone") {
            chars.underline = false;
        } else if (word == u"f") {
            if (token.hasParameter)
                chars.font = param;
        } else if (word == u"fs") {
            // Half points: \fs25 is 12.5 pt. Zero and negative sizes are ignored, so 0 stays free
            // to mean that no size was given.
            if (token.hasParameter && param > 0)
                chars.halfPoints = std::min(param, 3276);
        } else if (word == u"cf") {
            if (token.hasParameter)
                chars.color = param;
        } else if (word == u"plain") {
            chars = CharState {};
            chars.font = pDefaultFont;
        } else if (word == u"pard" || word == u"ql" || word == u"qj" || word == u"qd") {
            group.alignment = 0;
        } else if (word == u"qc") {
            group.alignment = 2;
        } else if (word == u"qr") {
            group.alignment = 3;
        } else if (word == u"uc") {
            group.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == u"deff") {
            pDefaultFont = param;
            // Groups opened later copy this font from their parent. A font already chosen is kept.
            if (chars.font < 0)
                chars.font = param;
        } else if (word == u"ansi") {
            pCodepage = 1252;
        } else if (word == u"mac") {
            pCodepage = 10000;
        } else if (word == u"pc") {
            pCodepage = 437;
        } else if (word == u"pca") {
            pCodepage = 850;
        } else if (word == u"ansicpg") {
            pCodepage = param;
        }
    }

    void Symbol(QChar symbol)
    {
        if (Top().destination == Destination::Skip)
            return;
        // Handled before the fallback count, so \* does not use up a fallback character.
        if (symbol == u'*') {
            pIgnorableNext = true;
            return;
        }
        if (pUnicodeSkipLeft > 0) {
            --pUnicodeSkipLeft;
            return;
        }
        switch (symbol.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            AddText(QString(symbol));
            break;
        case u'~':
            AddText(QString(QChar(0x00A0)));
            break;
        case u'_':
            AddText(QString(QChar(0x2011)));
            break;
        // A backslash before a raw line end acts as \par. With CR LF the CR arrives as the symbol
        // and the tokenizer drops the LF, so only one paragraph ends.
        case u'\n':
        case u'\r':
            if (Top().destination == Destination::Body)
                Paragraph();
            break;
        default:
            break; // "\-" optional hyphen, index symbols and unknown ones
        }
    }

    void Byte(int value)
    {
        if (Top().destination == Destination::Skip)
            return;
        if (pUnicodeSkipLeft > 0) {
            --pUnicodeSkipLeft;
            return;
        }
        pBytes.append(char(value));
    }

    void Text(const QString& text)
    {
        if (Top().destination == Destination::Skip)
            return;
        // Each character uses up one fallback, and a short run leaves the rest for the next token:
        // with three to skip, "ab" goes whole and one remains.
        qsizetype from = 0;
        if (pUnicodeSkipLeft > 0) {
            from = std::min<qsizetype>(pUnicodeSkipLeft, text.size());
            pUnicodeSkipLeft -= int(from);
        }
        if (!pRawBytes) {
            AddText(text.mid(from));
            return;
        }
        // Bytes read as Latin-1: those above 127 are characters of the RTF's code page.
        qsizetype plainStart = from;
        // Goes one step past the end, so the last plain stretch is written by the same code. For
        // "a", byte 0xE9, "b": at 1 the "a" is added and the byte stored; at 3 the byte is decoded
        // first and then "b" added, which keeps the order. High bytes at the end of the run stay
        // in pBytes, where hex bytes that follow can join them.
        for (qsizetype i = from; i <= text.size(); ++i) {
            if (i < text.size() && text.at(i).unicode() < 0x80)
                continue;
            if (i > plainStart) {
                FlushBytes();
                AddText(text.mid(plainStart, i - plainStart));
            }
            if (i < text.size())
                pBytes.append(char(text.at(i).unicode()));
            plainStart = i + 1;
        }
    }

    int CurrentCodepage() const
    {
        // Inside the font table the entry being read decides, as its name is written in its own
        // character set. Otherwise the current font's code page counts, and failing that the
        // document's.
        const GroupState& group = pStack.last();
        if (group.destination == Destination::FontTable && pFontCodepage > 0)
            return pFontCodepage;
        const auto it = pFonts.constFind(group.chars.font);
        if (it != pFonts.constEnd() && it->codepage > 0)
            return it->codepage;
        return pCodepage;
    }

    void FlushBytes()
    {
        if (pBytes.isEmpty())
            return;
        const QString text = DecodeBytes(pBytes, CurrentCodepage());
        pBytes.clear();
        AddText(text);
    }

    void AddCodePoint(int value)
    {
        qint64 code = value;
        if (code < 0)
            code += 65536; // RTF writes 16-bit units as signed numbers
        if (code <= 0)
            return;
        if (code > 0x10FFFF) {
            AddText(QString(QChar(QChar::ReplacementCharacter)));
        } else if (code > 0xFFFF) {
            const char32_t ucs4 = char32_t(code);
            AddText(QString::fromUcs4(&ucs4, 1));
        } else {
            AddText(QString(QChar(char16_t(code))));
        }
    }

    void AddText(const QString& text)
    {
        if (text.isEmpty())
            return;
        switch (Top().destination) {
        case Destination::Body: {
            // Text in the same look joins the pending run, even across braces, which saves
            // insertions and keeps split surrogate pairs together. The run is compared only when
            // new text arrives, so "\b\b0" between two words does not split it.
            if (!pPending.isEmpty() && !(pPendingState == Top().chars))
                FlushText();
            pPendingState = Top().chars;
            // Qt would make paragraphs of these behind the reader's back; make them here.
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t c = text.at(i).unicode();
                if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
                    // Paragraph() writes pPending out, so the text before the mark must be in it
                    // first.
                    pPending += text.mid(from, i - from);
                    Paragraph();
                    from = i + 1;
                } else if (c == 0xFDD0 || c == 0xFDD1) { // Qt's frame marks
                    pPending += text.mid(from, i - from);
                    pPending += QChar(QChar::ReplacementCharacter);
                    from = i + 1;
                }
            }
            pPending += text.mid(from);
            break;
        }
        case Destination::FontTable:
            for (const QChar c : text) {
                if (c == u';')
                    CommitFont();
                else
                    pFontName.append(c);
            }
            break;
        // The semicolon closes an entry, even an empty one: {\colortbl;\red255;} stores no colour
        // at 0 and red at 1, so \cf0 gives the default colour and \cf1 red.
        case Destination::ColorTable:
            for (const QChar c : text) {
                if (c == u';') {
                    pColors.append(
                        pColorSet ? std::optional<Color>(Color::FromRGB(pRed, pGreen, pBlue)) : std::nullopt);
                    ResetColorEntry();
                }
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void CommitFont()
    {
        // A named entry replaces an earlier one with its number. A nameless one is stored only for
        // a new number: its code page then counts, and no known name is lost.
        if (pFontNumber >= 0 && !pFontName.trimmed().isEmpty())
            pFonts.insert(pFontNumber, FontEntry { pFontName.trimmed(), pFontCodepage });
        else if (pFontNumber >= 0 && !pFonts.contains(pFontNumber))
            pFonts.insert(pFontNumber, FontEntry { {}, pFontCodepage });
        pFontName.clear();
    }

    void ResetColorEntry()
    {
        pRed = pGreen = pBlue = 0;
        pColorSet = false;
    }

    // A number missing from its table, or an entry without a name or colour, sets nothing here, so
    // the document's default shows.
    QTextCharFormat FormatOf(const CharState& state) const
    {
        QTextCharFormat format;
        const auto font = pFonts.constFind(state.font);
        if (font != pFonts.constEnd() && !font->name.isEmpty())
            format.setFontFamilies(QStringList { font->name });
        if (state.halfPoints > 0)
            format.setFontPointSize(state.halfPoints / 2.0);
        format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.italic);
        format.setFontUnderline(state.underline);
        if (state.color >= 0 && state.color < pColors.size() && pColors.at(state.color))
            format.setForeground(QColor(QRgb(0xFF000000u | pColors.at(state.color)->rgb)));
        return format;
    }

    void FlushText()
    {
        if (pPending.isEmpty())
            return;
        pCursor.insertText(CleanText(pPending), FormatOf(pPendingState));
        pPending.clear();
    }

    // Paragraph properties in force at its end belong to the paragraph, as in RTF.
    void EndBlock()
    {
        // When inserting "a\par b\par c", "a" and "c" keep the host paragraph's format and only
        // "b" takes the RTF's alignment.
        if (!pInsert || pParagraphIndex > 0) {
            QTextBlockFormat format = pCursor.blockFormat();
            StyledTextFormat::SetAlignmentCode(format, Top().alignment);
            pCursor.setBlockFormat(format);
        }
        // An empty first paragraph has no paragraph end before it to carry its look.
        if (!pInsert && pParagraphIndex == 0 && pCursor.block().length() == 1)
            pCursor.setBlockCharFormat(FormatOf(Top().chars));
    }

    void Paragraph()
    {
        // EndBlock() works on the block the cursor is in, so the pending text and the alignment
        // must be in place before insertBlock() moves the cursor into a new one.
        FlushText();
        EndBlock();
        pCursor.insertBlock(pInsert ? pHostBlockFormat : QTextBlockFormat(), FormatOf(Top().chars));
        ++pParagraphIndex;
    }

    QTextCursor& pCursor;
    const bool pInsert;
    const bool pRawBytes;
    QTextBlockFormat pHostBlockFormat;
    RTFReader::Result pResult;

    // Never empty: it starts with the base state, and GroupEnd() pops only when more than two
    // states are there. Top() relies on this.
    QList<GroupState> pStack;
    // open groups beyond kMaxDepth, which have no state on the stack
    int pOverflow = 0;
    bool pIgnorableNext = false;
    int pUnicodeSkipLeft = 0;
    int pCodepage = 1252;
    int pDefaultFont = -1;
    int pParagraphIndex = 0;

    QHash<int, FontEntry> pFonts;
    // -1 until the table's first \f; CommitFont() stores nothing before that
    int pFontNumber = -1;
    int pFontCodepage = 0;
    QString pFontName;

    QList<std::optional<Color>> pColors;
    int pRed = 0;
    int pGreen = 0;
    int pBlue = 0;
    bool pColorSet = false;

    QString pPending;
    // the look of pPending, with a meaning only while that holds text
    CharState pPendingState;
    QByteArray pBytes;
};

RTFReader::Result ReadInto(QStringView rtf, QTextDocument& document, bool rawBytes)
{
    // Reading a page is not an edit that can be undone.
    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also clears the document's history, so no older step can be applied to the
    // new text.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // One edit: whoever watches the document (layout, spelling marks) hears of the new text
    // once, not after every run of it.
    cursor.beginEditBlock();
    Parser parser(cursor, false, rawBytes);
    RTFReader::Result result = parser.Run(rtf);
    cursor.endEditBlock();
    // Switched back only once the edit block is closed, so the reading itself leaves no undo step.
    document.setUndoRedoEnabled(undo);
    return result;
}

} // namespace

RTFReader::Result RTFReader::Read(const QString& rtf, QTextDocument& document)
{
    return ReadInto(rtf, document, false);
}

RTFReader::Result RTFReader::Read(const QByteArray& rtf, QTextDocument& document)
{
    // Latin-1 gives one character for each byte, so Text() can turn it back into that byte and
    // \bin counts stay right. The parser gets only a view, so this string must live until
    // ReadInto() returns.
    const QString text = QString::fromLatin1(rtf);
    return ReadInto(text, document, true);
}

RTFReader::Result RTFReader::Insert(const QString& rtf, QTextCursor& cursor)
{
    if (!cursor.document())
        return {};
    // Removal and insertion make one undo step. The parser is built after the removal, because it
    // takes the format of the paragraph the cursor is in by then.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Parser parser(cursor, true, false);
    Result result = parser.Run(rtf);
    cursor.endEditBlock();
    return result;
}
