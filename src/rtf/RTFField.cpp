#include "rtf/RTFField.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "rtf/RTFHelpers.h"

namespace {

constexpr Color kLinkColor = Globals::LinkColor();

// Each bracket of a marker's "[[" or "]]" while the RTF is scanned: private-use characters, one
// for one, so positions stay those of the displayed text and the plain text gets them back.
constexpr QChar kOpenMark(u'\xE000');
constexpr QChar kCloseMark(u'\xE001');

QString Unmasked(QString text)
{
    text.replace(kOpenMark, u'[');
    text.replace(kCloseMark, u']');
    return text;
}

bool Begins(const QString& piece, const QString& word) { return Text::StartsWith(piece, word); }

} // namespace

RTFField::RTFField(const QString& rtf, const QString& baseFont, qint32 baseSize)
    : BaseFont(baseFont)
    , BaseSize(baseSize)
    , rtfText(rtf)
{
    InitParse();
}

void RTFField::InitParse()
{
    PlainState = RTFState(BaseFont, BaseSize, false, false, false, Color());
    State = PlainState;

    rtfText.chop(1); // the brace that closes the document group
    Colors = RTFHelpers::RTFParseColors(rtfText);

    const int table = Text::InStr(rtfText, QStringLiteral("{\\colortbl"));
    if (table == 0)
        return;
    const int tableEnd = Text::InStr(table, rtfText, QStringLiteral("}"));
    if (tableEnd == 0)
        return;
    rtfText = Text::Mid(rtfText, tableEnd + 1);

    // The editor's marker brackets must not look like markers to CompleteTags; same length, so
    // positions do not move.
    rtfText.replace(PageMarkup::kTagStart, QString(2, kOpenMark));
    rtfText.replace(PageMarkup::kTagEnd, QString(2, kCloseMark));

    // An escaped backslash is set aside before escapes are decoded: "\\u233 " is the text
    // "\u233 ", not an escape.
    rtfText.replace(QStringLiteral("\\\\"), QString(RTFHelpers::kEscapedBackslash));
    if (rtfText.contains(QStringLiteral("\\u"), Qt::CaseInsensitive))
        rtfText = RTFHelpers::PreParseUnicode(rtfText);

    ParseRTF();
}

void RTFField::ParseRTF()
{
    rtfText.replace(QStringLiteral("\\\\"), QString(RTFHelpers::kEscapedBackslash));
    QStringList pieces = rtfText.split(u'\\');
    pieces.removeFirst();
    CompleteTags(pieces);

    for (QString piece : pieces) {
        if (piece.isEmpty())
            continue;
        piece.replace(RTFHelpers::kEscapedBackslash, u'\\');

        // The text after an alignment word is plain text, never a control word of its own.
        if (Begins(piece, QStringLiteral("ql")) || Begins(piece, QStringLiteral("qc"))
            || Begins(piece, QStringLiteral("qr"))) {
            inited = true;
            AddText(RTFHelpers::CleanTag(piece, QStringLiteral("q"), false));
            continue;
        }

        if (Begins(piece, QStringLiteral("u")) && !Begins(piece, QStringLiteral("ul"))
            && !Begins(piece, QStringLiteral("uc")))
            piece = RTFHelpers::CheckUTF(piece);

        const auto after
            = [&piece](const char16_t* word) { return RTFHelpers::CleanTag(piece, QStringView(word), false); };

        QString pending;
        if (Begins(piece, QStringLiteral("par")) && inited) {
            AddParagraph(QString());
            pending = after(u"par");
        } else if (Begins(piece, QStringLiteral("fs")) && inited) {
            pending = after(u"fs");
        } else if (Begins(piece, QStringLiteral("f"))) {
            if (inited)
                pending = after(u"f");
        } else if (Begins(piece, QStringLiteral("cf"))) {
            const qint64 index = GetColor(piece);
            if (inited && index >= 0 && index < Colors.size()) {
                State.TextColor = Colors[qsizetype(index)];
                pending = after(u"cf");
            }
        } else if (Begins(piece, QStringLiteral("b0")) && inited) {
            State.Bold = false;
            pending = after(u"b0");
        } else if (Text::Equals(piece, QStringLiteral("b")) || (Begins(piece, QStringLiteral("b ")) && inited)) {
            State.Bold = true;
            pending = after(u"b");
        } else if (Begins(piece, QStringLiteral("i0")) && inited) {
            State.Italic = false;
            pending = after(u"i0");
        } else if (Text::Equals(piece, QStringLiteral("i")) || (Begins(piece, QStringLiteral("i ")) && inited)) {
            State.Italic = true;
            pending = after(u"i");
        } else if (Begins(piece, QStringLiteral("ul0")) && inited) {
            State.Underline = false;
            pending = after(u"ul0");
        } else if (Begins(piece, QStringLiteral("ul")) && inited) {
            State.Underline = true;
            pending = after(u"ul");
        } else if (Begins(piece, QStringLiteral("uc0"))) {
            // dropped with any text in it
        } else if (inited) {
            pending = piece;
        }
        AddText(pending);
    }
}

void RTFField::CompleteTags(QStringList& pieces) const
{
    // Index of the first piece at or after each index that holds a closing marker, so that the
    // search stays linear however many opening markers there are.
    const qsizetype count = pieces.size();
    QList<qsizetype> nextClose(count + 1, -1);
    for (qsizetype i = count - 1; i >= 0; --i)
        nextClose[i] = pieces[i].contains(PageMarkup::kClosingTagStart) ? i : nextClose[i + 1];

    for (qsizetype i = 0; i < count; ++i) {
        const QString& piece = pieces[i];
        if (!piece.contains(PageMarkup::kTagStart) || piece.contains(PageMarkup::kClosingTagStart))
            continue;
        const qsizetype k = nextClose[i + 1];
        if (k < 0)
            continue;
        QString joined = pieces[i];
        for (qsizetype j = i + 1; j <= k; ++j) {
            joined += pieces[j];
            pieces[j].clear();
        }
        pieces[i] = joined;
        i = k;
    }
}

qint64 RTFField::GetColor(const QString& piece) const
{
    if (!Begins(piece, QStringLiteral("cf")))
        return 0;
    const qsizetype blank = piece.indexOf(u' ');
    const QString word = Text::ReplaceFirst(blank < 0 ? piece : piece.left(blank), QStringLiteral("cf"), QString());
    qint64 value = 0;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 0x7FFFFFFF)
            return -1; // no table is that long
    }
    return value;
}

void RTFField::AddText(const QString& text)
{
    if (text.isEmpty())
        return;
    if (State.TextColor == kLinkColor && State.Bold && State.Underline)
        AddLink(text);
    else
        AddStyleRun(text);
}

void RTFField::AddLink(const QString& text)
{
    pStyles.SetValue(TxtLen, QStringLiteral("Link"));
    TxtLen += qint32(text.size());
    pPlainText += Unmasked(text);
    ++LinkCount;
}

void RTFField::AddStyleRun(const QString& text)
{
    const QString style = State.ToString(BaseSize, BaseFont);
    pStyles.SetValue(TxtLen, style.isEmpty() ? QStringLiteral("plain") : style);
    TxtLen += qint32(text.size());
    pPlainText += Unmasked(text);
}

void RTFField::AddParagraph(const QString& text) { AddText(text + u'\r'); }
