#include "html/StylesToHTML.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "model/BookSettings.h"
#include "model/PageMarkup.h"

#include <QStringView>

namespace {

// Stands in for an escaped backslash of the text while the body is split at backslashes.
constexpr QChar kBackslashMark = QChar(0x0008);

bool StartsWithAny(QStringView text, std::initializer_list<const char16_t*> prefixes)
{
    for (const char16_t* prefix : prefixes) {
        if (Text::StartsWith(text, prefix))
            return true;
    }
    return false;
}

bool EndsWithAny(QStringView text, std::initializer_list<const char16_t*> suffixes)
{
    for (const char16_t* suffix : suffixes) {
        if (Text::EndsWith(text, suffix))
            return true;
    }
    return false;
}

bool ContainsAny(QStringView text, std::initializer_list<const char16_t*> parts)
{
    for (const char16_t* part : parts) {
        if (Text::Contains(text, part))
            return true;
    }
    return false;
}

// The number after the control word, read from the token's text before its first blank.
qint32 WordNumber(const QString& token, const QString& word)
{
    const qsizetype blank = token.indexOf(u' ');
    const QString head = blank < 0 ? token : token.left(blank);
    // The parser only asks for the number of a token that opens with its word.
    if (Text::StartsWith(head, word))
        return Utilities::IntegerVal(head.mid(word.size()));
    return Utilities::IntegerVal(Text::ReplaceFirst(head, word, QString()));
}

} // namespace

// ---- Body parser -------------------------------------------------------------------------------

qint32 StylesToHTML::GetColor(const QString& token) { return WordNumber(token, QStringLiteral("cf")); }

qint32 StylesToHTML::GetFont(const QString& token) { return WordNumber(token, QStringLiteral("f")); }

// Half-point sizes are rounded down; the editor writes whole points only.
qint32 StylesToHTML::GetSize(const QString& token) { return WordNumber(token, QStringLiteral("fs")) / 2; }

void StylesToHTML::SetAlignment(const QString& token)
{
    if (token.startsWith(u"qc", Qt::CaseInsensitive))
        State->Alignment = 2;
    else if (token.startsWith(u"ql", Qt::CaseInsensitive))
        State->Alignment = 1;
    else if (token.startsWith(u"qr", Qt::CaseInsensitive))
        State->Alignment = 3;
}

void StylesToHTML::AddParagraph() { AddText(QStringLiteral("<br>")); }

void StylesToHTML::ParseRTF(const QString& text)
{
    // QString::replace with a text builds a search table per call: replace only where needed.
    QString protectedText = text;
    if (Text::ContainsExact(protectedText, u"\\\\"))
        protectedText.replace(QStringLiteral("\\\\"), QString(kBackslashMark));
    // Each piece between two backslashes (or after the last) is a control word with its text;
    // whatever stands before the first backslash is not.
    const QStringView all(protectedText);
    const auto pieceAt = [all](qsizetype backslash) {
        const qsizetype end = all.indexOf(u'\\', backslash + 1);
        return all.mid(backslash + 1, (end < 0 ? all.size() : end) - backslash - 1);
    };
    for (qsizetype at = all.indexOf(u'\\'); at >= 0; at = all.indexOf(u'\\', at + 1)) {
        const QStringView piece = pieceAt(at);
        if (piece.isEmpty())
            continue;
        const qsizetype nextAt = at + 1 + piece.size();
        QString token = piece.toString();
        token.replace(kBackslashMark, u'\\');
        if (token.contains(u'<') && Text::ContainsExact(token, u"\\<"))
            token.replace(QStringLiteral("\\<"), QStringLiteral("&lt;"));
        if (token.startsWith(u'u', Qt::CaseInsensitive) && !StartsWithAny(token, {u"ul", u"uc"}))
            token = RTFHelpers::CheckUTF(token);
        // An alignment word opens the next token: it applies already to this token's text and
        // to the paragraph break this token may carry.
        if (nextAt + 1 < all.size() && QChar::toCaseFolded(all[nextAt + 1].unicode()) == u'q')
            SetAlignment(pieceAt(nextAt).toString());

        // The words below are in lower case; their folded first letter rules most out cheaply.
        const char16_t first = token.isEmpty() ? u'\0' : char16_t(QChar::toCaseFolded(token.at(0).unicode()));
        const auto starts = [&token, first](const char16_t* word) {
            return first == word[0] && Text::StartsWith(token, word);
        };
        const auto clean = [&token](const char16_t* word, bool keepIndent = false) {
            return RTFHelpers::CleanTag(token, QStringView(word), keepIndent);
        };

        QString pending;
        if (inited && starts(u"par")) {
            AddParagraph();
            pending = clean(u"par", true);
        } else if (starts(u"uc0")) {
            inited = true;
        } else if (inited && starts(u"qc")) {
            pending = clean(u"qc");
        } else if (inited && starts(u"ql")) {
            pending = clean(u"ql");
        } else if (inited && starts(u"qr")) {
            pending = clean(u"qr");
        } else if (inited && starts(u"fs")) {
            State->Size = GetSize(token);
            pending = clean(u"fs");
        } else if (starts(u"f")) {
            if (FontDict && inited) {
                const QString key = QStringLiteral("f") + Utilities::FormatAsInteger(GetFont(token));
                State->FontName = FontDict->Value(key).trimmed();
            } else {
                State->FontName = BaseFont;
            }
            pending = clean(u"f");
        } else if (starts(u"cf")) {
            const qint32 n = GetColor(token);
            State->FontColor = (n >= 0 && n < Colors.size() && inited) ? Colors.at(n) : Color();
            pending = clean(u"cf");
        } else if (inited && starts(u"b0")) {
            State->Bold = false;
            pending = clean(u"b0");
        } else if (inited && starts(u"b")) {
            State->Bold = true;
            pending = clean(u"b");
        } else if (inited && starts(u"i0")) {
            State->Italic = false;
            pending = clean(u"i0");
        } else if (inited && starts(u"i")) {
            State->Italic = true;
            pending = clean(u"i");
        } else if (inited && starts(u"ul0")) {
            State->Underline = false;
            pending = clean(u"ul0");
        } else if (inited && starts(u"ul")) {
            State->Underline = true;
            pending = clean(u"ul");
        } else if (inited) {
            // Escaped braces, the ampersands set aside by the pre-parse and words the editor
            // never writes go into the page as they stand.
            pending = token;
        }

        if (convertAllSpaces && Text::ContainsExact(pending, u"  ")) {
            pending.replace(QStringLiteral("  <li"), QStringLiteral("<li"));
            pending.replace(QStringLiteral("  <div"), QStringLiteral("<div"));
            pending.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
        }
        AddText(pending);
    }
}

void StylesToHTML::AddText(const QString& text)
{
    if (text.isEmpty())
        return;

    if (PageMarkup::IsLinkRun(State->FontColor, State->Bold, State->Underline)) {
        LinkRef* link = pLinkDict ? pLinkDict->Find(text.trimmed()) : nullptr;
        if (link != nullptr) {
            CompleteLink(*link);
            AddLink(text, *link);
        } else {
            AddHTML(text, false);
        }
        return;
    }

    // Most runs are plain words; every marker below but the image link holds an angle bracket,
    // and the case-blind searches cost more than all the rest of a run.
    const bool hasMarkup = text.contains(u'<') || text.contains(u'>');
    if (hasMarkup && StartsWithAny(text, {u"<style", u"<span class=", u"<div class="}))
        InStyleBlock = true;
    const QStringView trimmed = QStringView(text).trimmed();
    const bool isHTML = InStyleBlock
        || (hasMarkup
            && (StartsWithAny(text, {u"<div", u"<span", u"<!--"}) || EndsWithAny(text, {u"/div>", u"</span>"})
                || ContainsAny(text, {u"<tr>", u"</tr>", u"<table", u"</table>", u"<td", u"</td>", u"<img src="})
                || StartsWithAny(trimmed, {u"<ul>", u"<ol>", u"<li>"})))
        || StartsWithAny(trimmed, {u"[[IMAGELINK]]"});
    if (hasMarkup && ContainsAny(text, {u"</style>", u"</span>", u"</div>"}))
        InStyleBlock = false;
    AddHTML(text, isHTML);
}

// ---- Run emitter -------------------------------------------------------------------------------

QString StylesToHTML::AlignmentToString(qint32 code)
{
    switch (code) {
    case 2:
        return QStringLiteral("center");
    case 3:
        return QStringLiteral("right");
    default:
        return QStringLiteral("left");
    }
}

void StylesToHTML::AddHTML(const QString& input, bool isHTML)
{
    const bool lineBreak = input == QStringLiteral("<br>");
    if (State->Alignment != BaseAlignment && !lineBreak && !(BaseAlignment == 0 && State->Alignment == 1)
        && !NeedsDivEnd) {
        HTMLStr += QStringLiteral("<div style=\"text-align:") + AlignmentToString(State->Alignment)
            + QStringLiteral("\">");
        NeedsDivEnd = true;
    }

    QString text = input;
    // Both markers open with "[[", which has no case: one plain search rules them out.
    if (Text::ContainsExact(text, u"[[")) {
        if (Text::Contains(text, QStringLiteral("[[style")))
            text = ZOVConvertQuickStyles(text, book, ctx);
        if (Text::Contains(text, QStringLiteral("[[CSSQuickStyle name=")))
            text = ZOVConvertCSSStyles(text, ctx);
    }

    if (text == QStringLiteral("<br>")) {
        if (LastItemWasDiv) {
            // A division or list end already breaks the line.
        } else if (NeedsDivEnd) {
            HTMLStr += QStringLiteral("</div>");
            NeedsDivEnd = false;
        } else {
            HTMLStr += text;
        }
        LastItemWasDiv = false;
        return;
    }

    QString open;
    if (!isHTML && PlainState) {
        StyleDef runStyle;
        runStyle.Bold = State->Bold;
        runStyle.Italic = State->Italic;
        runStyle.Underline = State->Underline;
        if (!Text::Equals(State->FontName, BaseFont))
            runStyle.FontName = ReplaceFontString(State->FontName);
        if (State->Size != BaseSize)
            runStyle.Size = State->Size;
        if (State->FontColor != Color())
            runStyle.FontColor = State->FontColor;

        if (!Text::EndsWith(HTMLStr, QStringLiteral("</a>")) && !PlainState->Operator_And(runStyle)
            && !linkStyle->Operator_And(runStyle)) {
            const QString cls = BookStyleSheet::StyleDefToStylesDict(Run(), runStyle, book);
            if (!cls.isEmpty()) {
                if (NeedsSpanEnd && !Text::EndsWith(HTMLStr, QStringLiteral("</span>")))
                    HTMLStr += QStringLiteral("</span>");
                open = QStringLiteral("<span class=\"") + cls + QStringLiteral("\">");
                NeedsSpanEnd = true;
            }
        }
    }

    HTMLStr += open;
    HTMLStr += text;
    if (NeedsSpanEnd) {
        HTMLStr += QStringLiteral("</span>");
        NeedsSpanEnd = false;
    }
    LastItemWasDiv = EndsWithAny(QStringView(text).trimmed(), {u"</div>", u"</ul>", u"</ol>"});
}

// ---- Raw-HTML sections -------------------------------------------------------------------------

QString StylesToHTML::PreParseForZOVHTML(const QString& input)
{
    if (!Text::Contains(input, PageMarkup::ZOVHTMLOpenTag()))
        return input;
    QString text = Utilities::RemoveSpaces(QStringLiteral("class"), QStringLiteral("="), input);
    text = Utilities::RemoveSpaces(QStringLiteral("="), QStringLiteral("\""), text);
    if (Text::Contains(text, u"class=\""))
        text = AddZOVCSSStyles(text);
    AddZOVHTMLImagesToDict(text);
    const QString prefix = ImageURLPrefix(Run(), SourceRef.get(), book, QStringLiteral("images"), false);
    return PageMarkup::ReadZOVHTMLSections(text, {QStringLiteral("\\par")}, prefix);
}
