#include "html/StylesToHTML.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "model/BookSettings.h"
#include "model/PageMarkup.h"

#include <QStringView>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Stands in for an escaped backslash of the text while the body is split at backslashes.
constexpr QChar kBackslashMark = QChar(0x0008);

// The words and tags below are string views: their lengths are known when compiled rather than
// counted on every token.
bool StartsWithAny(QStringView text, std::initializer_list<std::u16string_view> prefixes)
{
    for (std::u16string_view prefix : prefixes) {
        if (Text::StartsWith(text, prefix))
            return true;
    }
    return false;
}

bool EndsWithAny(QStringView text, std::initializer_list<std::u16string_view> suffixes)
{
    for (std::u16string_view suffix : suffixes) {
        if (Text::EndsWith(text, suffix))
            return true;
    }
    return false;
}

// The number after the control word, read from the token's text before its first blank.
qint32 WordNumber(QStringView token, QStringView word)
{
    const qsizetype blank = token.indexOf(u' ');
    const QStringView head = blank < 0 ? token : token.left(blank);
    // The parser only asks for the number of a token that opens with its word.
    // The digits are read in place: IntegerVal only reads its text, which the token outlives.
    if (Text::StartsWith(head, word)) {
        const QStringView digits = head.mid(word.size());
        return Utilities::IntegerVal(QString::fromRawData(digits.data(), digits.size()));
    }
    return Utilities::IntegerVal(Text::ReplaceFirst(head.toString(), word.toString(), QString()));
}

// A plain scan: runs and tokens are short, where Qt's search costs more than the reading.
bool HasChar(QStringView text, QChar c) { return std::find(text.begin(), text.end(), c) != text.end(); }

// Whether one of the tags (in lower case, each opening with "<" and one more character) opens at
// some "<" of the text, ignoring case. Only the few brackets of a run are looked at, and the
// character after each rules most tags out: only characters that fold to it can match.
bool ContainsTagAny(QStringView text, std::initializer_list<std::u16string_view> tags)
{
    const auto end = text.end();
    for (auto at = std::find(text.begin(), end, u'<'); at != end && at + 1 != end; at = std::find(at + 1, end, u'<')) {
        const auto next = char16_t(QChar::toCaseFolded(at[1].unicode()));
        const QStringView rest = text.sliced(at - text.begin());
        for (std::u16string_view tag : tags) {
            if (tag[1] == next && Text::StartsWith(rest, tag))
                return true;
        }
    }
    return false;
}

} // namespace

// ---- Body parser -------------------------------------------------------------------------------

qint32 StylesToHTML::GetColor(QStringView token) { return WordNumber(token, u"cf"); }

qint32 StylesToHTML::GetFont(QStringView token) { return WordNumber(token, u"f"); }

// Half-point sizes are rounded down; the editor writes whole points only.
qint32 StylesToHTML::GetSize(QStringView token) { return WordNumber(token, u"fs") / 2; }

void StylesToHTML::SetAlignment(QStringView token)
{
    if (token.startsWith(u"qc", Qt::CaseInsensitive))
        State->Alignment = 2;
    else if (token.startsWith(u"ql", Qt::CaseInsensitive))
        State->Alignment = 1;
    else if (token.startsWith(u"qr", Qt::CaseInsensitive))
        State->Alignment = 3;
}

void StylesToHTML::AddParagraph() { AddText(u"<br>"); }

void StylesToHTML::ParseRTF(const QString& text)
{
    // QString::replace with a text builds a search table per call: replace only where needed.
    QString protectedText = text;
    if (Text::ContainsExact(protectedText, u"\\\\"))
        protectedText.replace(QStringLiteral("\\\\"), QString(kBackslashMark));
    // Each piece between two backslashes (or after the last) is a control word with its text;
    // whatever stands before the first backslash is not.
    const QStringView all(protectedText);
    // The pieces are short: a plain scan finds their end sooner than Qt's search.
    const auto pieceAt = [all](qsizetype backslash) {
        const auto end = std::find(all.begin() + backslash + 1, all.end(), u'\\');
        return all.mid(backslash + 1, (end - all.begin()) - backslash - 1);
    };
    // Tokens and their cleaned text are views into the page text; only a token or a text that
    // is rewritten gets a string of its own.
    QString tokenStore;
    QString cleanStore;
    QString pendingStore;
    // Each piece ends at the next backslash, or at the end of the text.
    qsizetype nextAt = all.indexOf(u'\\');
    for (qsizetype at = nextAt; at >= 0 && at < all.size(); at = nextAt) {
        const QStringView piece = pieceAt(at);
        nextAt = at + 1 + piece.size();
        if (piece.isEmpty())
            continue;
        QStringView token = piece;
        // A piece holds no backslash, so "\<" only comes from an escaped backslash. No letter
        // but "u" and "U" folds to "u".
        const bool hasMark = HasChar(piece, kBackslashMark);
        const bool unicodeWord
            = (piece.front() == u'u' || piece.front() == u'U') && !StartsWithAny(piece, { u"ul", u"uc" });
        if (hasMark || unicodeWord) {
            tokenStore = piece.toString();
            tokenStore.replace(kBackslashMark, u'\\');
            if (tokenStore.contains(u'<') && Text::ContainsExact(tokenStore, u"\\<"))
                tokenStore.replace(QStringLiteral("\\<"), QStringLiteral("&lt;"));
            if (tokenStore.startsWith(u'u', Qt::CaseInsensitive) && !StartsWithAny(tokenStore, { u"ul", u"uc" }))
                tokenStore = RTFHelpers::CheckUTF(tokenStore);
            token = tokenStore;
        }
        // An alignment word opens the next token: it applies already to this token's text and
        // to the paragraph break this token may carry.
        if (nextAt + 1 < all.size() && QChar::toCaseFolded(all[nextAt + 1].unicode()) == u'q')
            SetAlignment(pieceAt(nextAt));

        // The words below are in lower case; their folded first letter rules most out cheaply.
        const char16_t first = token.isEmpty() ? u'\0' : char16_t(QChar::toCaseFolded(token.front().unicode()));
        const auto starts
            = [token, first](std::u16string_view word) { return first == word[0] && Text::StartsWith(token, word); };
        // The cleaned text, with the blanks of a kept indent written as "&nbsp;".
        const auto clean = [&](std::u16string_view word, bool keepIndent = false) -> QStringView {
            const RTFHelpers::CleanedTag cleaned = RTFHelpers::CleanTagView(token, word, keepIndent, cleanStore);
            if (cleaned.indent == 0)
                return cleaned.text;
            pendingStore.clear();
            for (qsizetype i = 0; i < cleaned.indent; ++i)
                pendingStore += QStringLiteral("&nbsp;");
            pendingStore += cleaned.text.mid(cleaned.indent);
            return pendingStore;
        };

        QStringView pending;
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

        if (pConvertAllSpaces && Text::ContainsExact(pending, u"  ")) {
            // Copied first: the pending text may be a view into pendingStore.
            QString spaced = pending.toString();
            spaced.replace(QStringLiteral("  <li"), QStringLiteral("<li"));
            spaced.replace(QStringLiteral("  <div"), QStringLiteral("<div"));
            spaced.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
            pendingStore = std::move(spaced);
            pending = pendingStore;
        }
        AddText(pending);
    }
}

void StylesToHTML::AddText(QStringView text)
{
    if (text.isEmpty())
        return;

    if (PageMarkup::IsLinkRun(State->FontColor, State->Bold, State->Underline)) {
        LinkRef* link = pLinkDict ? pLinkDict->Find(text.trimmed().toString()) : nullptr;
        // A link to a page the build does not write would lead nowhere: its text stays. The build
        // logs it from the page's link records.
        if (link != nullptr && !LeadsToPageNotWritten(*link)) {
            CompleteLink(*link);
            AddLink(text, *link);
        } else {
            AddHTML(text, false);
        }
        return;
    }

    // A paragraph break opens and closes no style block, and the emitter writes it whatever it
    // is taken for.
    if (text == u"<br>") {
        AddHTML(text, false);
        return;
    }

    // Most runs are plain words; every marker below but the image link holds an angle bracket,
    // and the case-blind searches cost more than all the rest of a run.
    const bool hasMarkup = HasChar(text, u'<') || HasChar(text, u'>');
    if (hasMarkup && StartsWithAny(text, { u"<style", u"<span class=", u"<div class=" }))
        InStyleBlock = true;
    const QStringView trimmed = text.trimmed();
    const bool isHTML = InStyleBlock
        || (hasMarkup
            && (StartsWithAny(text, { u"<div", u"<span", u"<!--" }) || EndsWithAny(text, { u"/div>", u"</span>" })
                || ContainsTagAny(text, { u"<tr>", u"</tr>", u"<table", u"</table>", u"<td", u"</td>", u"<img src=" })
                || StartsWithAny(trimmed, { u"<ul>", u"<ol>", u"<li>" })))
        || Text::StartsWith(trimmed, PageMarkup::kImageLinkOpen);
    if (hasMarkup && ContainsTagAny(text, { u"</style>", u"</span>", u"</div>" }))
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

void StylesToHTML::AddHTML(QStringView input, bool isHTML)
{
    const bool lineBreak = input == u"<br>";
    if (State->Alignment != BaseAlignment && !lineBreak && !(BaseAlignment == 0 && State->Alignment == 1)
        && !NeedsDivEnd) {
        HTMLStr
            += QStringLiteral("<div style=\"text-align:") + AlignmentToString(State->Alignment) + QStringLiteral("\">");
        NeedsDivEnd = true;
    }

    // The run is written as it stands unless it holds a marker.
    QStringView text = input;
    QString converted;
    // Both markers open with "[[", which has no case: one plain search rules them out.
    if (HasChar(text, u'[') && Text::ContainsExact(text, PageMarkup::kTagStart)) {
        if (Text::Contains(text, PageMarkup::kQuickStyleStart)) {
            converted = ConvertQuickStylesLogged(text.toString());
            text = converted;
        }
        if (Text::Contains(text, PageMarkup::kCSSQuickStyleStart)) {
            converted = ConvertCSSStylesLogged(text.toString());
            text = converted;
        }
    }

    if (text == u"<br>") {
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

    // A styled run opens its span here, straight into the body.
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
            const QString cls
                = BookStyleSheet::StyleTextToStylesDict(Run(), runStyle.StyleName, RunStyleText(runStyle));
            if (!cls.isEmpty()) {
                if (NeedsSpanEnd && !Text::EndsWith(HTMLStr, QStringLiteral("</span>")))
                    HTMLStr += QStringLiteral("</span>");
                HTMLStr += QStringLiteral("<span class=\"") + cls + QStringLiteral("\">");
                NeedsSpanEnd = true;
            }
        }
    }

    HTMLStr += text;
    if (NeedsSpanEnd) {
        HTMLStr += QStringLiteral("</span>");
        NeedsSpanEnd = false;
    }
    LastItemWasDiv = EndsWithAny(text.trimmed(), { u"</div>", u"</ul>", u"</ol>" });
}

const QString& StylesToHTML::RunStyleText(const StyleDef& style)
{
    for (const RunStyle& seen : pRunStyleTexts) {
        if (seen.bold == style.Bold && seen.italic == style.Italic && seen.underline == style.Underline
            && seen.size == style.Size && seen.color == style.FontColor && seen.font == style.FontName
            && seen.useBaseFont == style.UseBaseFont && seen.useBaseSize == style.UseBaseSize)
            return seen.text;
    }
    // A page of ever new styles is not searched through longer and longer.
    constexpr std::size_t kMaxRunStyles = 64;
    if (pRunStyleTexts.size() == kMaxRunStyles)
        pRunStyleTexts.erase(pRunStyleTexts.begin());
    pRunStyleTexts.push_back({ style.Bold, style.Italic, style.Underline, style.UseBaseFont, style.UseBaseSize,
        style.Size, style.FontColor, style.FontName, BookStyleSheet::StyleDefToText(style, pStyleBase) });
    return pRunStyleTexts.back().text;
}

// ---- Raw-HTML sections -------------------------------------------------------------------------

QString StylesToHTML::PreParseForZOVHTML(const QString& input)
{
    if (!Text::Contains(input, PageMarkup::ZOVHTMLOpenTag()))
        return input;
    QString text = Utilities::RemoveSpaces(QStringLiteral("class"), QStringLiteral("="), input);
    text = Utilities::RemoveSpaces(QStringLiteral("="), QStringLiteral("\""), text);
    // Both passes leave a text they have been over as it is; only class names written in
    // since (which may hold anything) need them once more.
    bool spacesClosed = true;
    if (Text::Contains(text, u"class")) {
        QString styled = AddZOVCSSStyles(text);
        spacesClosed = styled == text;
        text = std::move(styled);
    }
    const QString prefix = ImageURLPrefix(Run(), SourceRef.get(), book, QStringLiteral("images"), false);
    const QStringList marks = { QStringLiteral("\\par") };
    // The images are listed by the names the page gets: after the sections lose their
    // paragraph marks.
    const auto listImages = [this](const QString& sections) { AddZOVHTMLImagesToDict(sections); };
    return spacesClosed ? PageMarkup::ReadZOVHTMLSectionsSpacesClosed(text, marks, prefix, listImages)
                        : PageMarkup::ReadZOVHTMLSections(text, marks, prefix, listImages);
}
