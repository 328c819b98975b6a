// The emitters of TranslationTagParser: what each run of the page gives in the output.

#include "translation/TranslationTagParser.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "model/StyleDef.h"

namespace {

// Has the same value as the parser's own mark, because TaggedData turns that character back into
// "\par" once the pieces are joined. The two must change together.
constexpr QChar kParagraphMark = QChar(7);

const QString kZOVHTMLClose = QStringLiteral("</ZOVHTML>");

QString Number(qint64 value) { return QString::number(value); }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Accepts "\cf2" and "\cf2 ", but not "\cf2 text" or a "\cf" without digits, so AddLink can repeat
// the piece without repeating text.
bool IsBareColourWord(const QString& piece)
{
    if (!Text::StartsWith(piece, QStringLiteral("\\cf")))
        return false;
    qsizetype i = 3;
    while (i < piece.size() && IsDigit(piece.at(i)))
        ++i;
    return i > 3 && (i == piece.size() || (i + 1 == piece.size() && piece.at(i) == u' '));
}

// Joins right to left, with the blank that ends a "\par" (held as its mark) or a "\u" word where
// plain text would otherwise run on into it.
void AppendToBlock(QString& block, const QString& right)
{
    // Only plain text can run into the word before it. A right side that starts with a backslash
    // or a paragraph mark ends that word by itself.
    if (!right.isEmpty() && !block.isEmpty() && right.front() != u'\\' && right.front() != kParagraphMark) {
        const QChar last = block.back();
        bool open = last == kParagraphMark;
        if (!open && IsDigit(last)) {
            qsizetype i = block.size();
            while (i > 0 && (IsDigit(block.at(i - 1)) || block.at(i - 1) == u'-'))
                --i;
            open = i >= 2 && block.at(i - 1).toLower() == u'u' && block.at(i - 2) == u'\\';
        }
        if (open)
            block += u' ';
    }
    block += right;
}

} // namespace

// Splits a piece that has lost its backslash into its control word and the text after it. On entry
// word holds the bare name; on return it also holds the number and the blank that ends it, so
// "fs24 Hello" with "fs" gives "fs24 " and returns "Hello".
QString TranslationTagParser::CleanTag(const QString& piece, QString& word)
{
    const QString name = word;
    const QString rest = piece.mid(name.size());
    if (name == QStringLiteral("par") || name == QStringLiteral("f") || name == QStringLiteral("fs")
        || name == QStringLiteral("cf")) {
        const qsizetype blank = rest.indexOf(u' ');
        // Without a blank the whole piece counts as the word and the run has no text.
        if (blank < 0) {
            word = name + rest;
            return {};
        }
        word = name + rest.left(blank + 1);
        return rest.mid(blank + 1);
    }
    // The other words have no number left to read, so just the one character after the name goes
    // with them: "b Text" gives "b " and "Text".
    word = name + rest.left(1);
    return rest.mid(1);
}

// Splits "u233 abc" into the word "u233 " and the text "abc". If anything but digits, after an
// optional minus, stands before the blank, word stays as the caller set it and the whole piece
// comes back; ParseRTF sees this by the word's length of one.
QString TranslationTagParser::CleanUnicodeTag(const QString& piece, QString& word)
{
    const qsizetype blank = piece.indexOf(u' ');
    const QString number = blank < 0 ? piece : piece.left(blank);
    qsizetype i = 1;
    if (i < number.size() && number.at(i) == u'-')
        ++i;
    if (i >= number.size())
        return piece;
    for (; i < number.size(); ++i) {
        if (!IsDigit(number.at(i)))
            return piece;
    }
    if (blank < 0) {
        word = number;
        return {};
    }
    word = number + u' ';
    return piece.mid(blank + 1);
}

// Takes one finished run, the control word without its backslash and the text after it, and picks
// the emitter for it. It calls itself on the parts of a run that has to be split; the word goes
// with the first part and the later ones get an empty word, so that it is written once.
void TranslationTagParser::AddText(const QString& word, const QString& text)
{
    // The words that close a link were written with the link.
    if (inLink) {
        // AddLink has already written the words that end the link, so the same words from the
        // source are dropped while they bring no text. One that does bring text is written as
        // usual, and a run with another word or none ends this state.
        const QString bare = word.trimmed();
        if (Text::Equals(bare, QStringLiteral("b0")) || Text::Equals(bare, QStringLiteral("ul0"))
            || Text::StartsWith(bare, QStringLiteral("cf"))) {
            if (text.isEmpty())
                return;
        } else {
            inLink = false;
        }
    }
    const QString w = word.isEmpty() ? QString() : u'\\' + word;

    if (!inZOVHTML) {
        const int open = Text::InStr(text, PageMarkup::kZOVHTMLOpen);
        if (open != 0) {
            if (!text.left(open - 1).trimmed().isEmpty()) {
                // Text before the block is a run of its own, so the block's markup stays untagged.
                AddText(word, text.left(open - 1));
                AddText(QString(), text.mid(open - 1));
                return;
            }
            inZOVHTML = true;
        }
    }
    if (inZOVHTML) {
        const qsizetype before = ZOVBuffer.size();
        // Inside a block a paragraph is collected as its mark, while other control words go
        // straight to the output, ahead of the block's text. That keeps the collected text free of
        // style words, so an HTML tag spread over several runs is whole when TagZOVBlock looks for
        // its brackets.
        if (Text::StartsWith(w, QStringLiteral("\\par"))) {
            AppendToBlock(ZOVBuffer, kParagraphMark + w.mid(4));
        } else {
            Write(w);
        }
        AppendToBlock(ZOVBuffer, text);
        // The closing tag may straddle two runs.
        const qsizetype from = std::max<qsizetype>(0, before - kZOVHTMLClose.size());
        // Just the new text and the ten characters before it are searched, not the whole block
        // again: with 100 characters collected before this run, the search starts at index 90.
        if (!Text::Contains(QStringView(ZOVBuffer).mid(from), kZOVHTMLClose))
            return;
        // The flag and the buffer are reset before the block is tagged, because TagZOVBlock hands
        // the text after the closing tag back to AddText, which may open another block.
        inZOVHTML = false;
        const QString block = ZOVBuffer;
        ZOVBuffer.clear();
        TagZOVBlock(block);
        return;
    }

    // Text::InStr counts positions from 1 and gives 0 for not found, hence the "- 1" wherever a
    // position becomes an index. The order of the tests below matters, as a run may hold several
    // kinds of markup and the first match decides.
    const int image = Text::InStr(text, PageMarkup::kImageLinkOpen);
    const int imageClose = image == 0 ? 0 : Text::InStr(image, text, PageMarkup::kImageLinkClose);
    if (imageClose != 0) {
        // The picture stands untagged where it is; the text on either side keeps the run's looks,
        // which the units written around it give again.
        const int imageEnd = imageClose + int(PageMarkup::kImageLinkClose.size());
        if (image > 1)
            AddText(word, text.left(image - 1));
        // The word stands before the picture only when no text came first; otherwise the call
        // above has already written it.
        Write((image > 1 ? QString() : w) + text.mid(image - 1, imageEnd - image));
        if (imageEnd <= text.size())
            AddText(QString(), text.mid(imageEnd - 1));
    } else if (image > 1) {
        // An image tag that is never closed: the text before it becomes a run of its own, and the
        // rest comes back here with the tag at position 1.
        AddText(word, text.left(image - 1));
        AddText(QString(), text.mid(image - 1));
    } else if (Text::Contains(text, PageMarkup::kAnchorStart)) {
        AddAnchor(w, text);
    } else if (image == 1) {
        Write(w + text);
    } else if (Text::StartsWith(text, QStringLiteral("[[style="))) {
        AddQuickStyle(w, text);
    } else if (Text::Contains(text, PageMarkup::kPlaceholderStart)) {
        AddPlaceholder(w, text);
    } else if (Text::StartsWith(text, PageMarkup::kCSSQuickStyleStart)) {
        AddQuickStyle(w, text);
    } else if (!text.isEmpty() && IsLinkState()) {
        AddLink(w, text);
    } else {
        Write(w + AddTranslationTags(text));
    }
}

// Writes the anchor's opening and closing tags unchanged and makes separate units of the text
// before and inside them. What follows the closing tag goes back to AddText, so further anchors in
// the same run are handled in turn.
void TranslationTagParser::AddAnchor(const QString& word, const QString& text)
{
    const int start = Text::InStr(text, PageMarkup::kAnchorStart);
    const int close = start == 0 ? 0 : Text::InStr(start, text, PageMarkup::kAnchorClose);
    const int openEnd = start == 0 ? 0 : Text::InStr(start, text, PageMarkup::kTagEnd);
    // An anchor without its end mark or closing tag, or with them in the wrong order, leaves the
    // whole run untagged.
    if (close == 0 || openEnd == 0 || openEnd > close) {
        Write(word + text);
        return;
    }
    const int closeEnd = close + int(PageMarkup::kAnchorClose.size());
    QString piece = word;
    piece += AddTranslationTags(text.left(start - 1));
    // The end mark counts as two characters. With start 3, openEnd 20 and close 28, this copies
    // positions 3 to 21, and the unit below takes positions 22 to 27.
    piece += text.mid(start - 1, openEnd + 2 - start);
    piece += AddTranslationTags(text.mid(openEnd + 1, close - openEnd - 2));
    piece += text.mid(close - 1, closeEnd - close);
    Write(piece);
    const QString rest = text.mid(closeEnd - 1);
    if (!rest.isEmpty())
        AddText(QString(), rest);
}

// Writes a link run as one unit that holds the link's colour, bold and underline words as well as
// its text, so the link's looks stay together with the text between the translation tags.
void TranslationTagParser::AddLink(const QString& word, const QString& text)
{
    QString colourWord;
    if (Text::StartsWith(word, QStringLiteral("\\cf"))) {
        colourWord = word;
    } else {
        // The colour may have come in a run of its own before the bold and underline words, so the
        // last three pieces written are searched for it, newest first. If none is found the link
        // carries no colour word of its own and relies on the one from StateWords.
        for (qsizetype i = RTFData.size() - 1; i >= 0 && i >= RTFData.size() - 3; --i) {
            if (IsBareColourWord(RTFData.at(i))) {
                colourWord = RTFData.at(i);
                break;
            }
        }
        // A size, font or other word that starts the link run keeps its place before it.
        Write(word);
    }
    const QString piece
        = colourWord + QStringLiteral("\\b\\ul ") + text + QStringLiteral("\\ul0\\b0\\cf") + Number(BlackNum) + u' ';
    Write(AddTranslationTags(piece));
    inLink = true;
}

// Handles the first placeholder of the text and calls itself for the next. With two plain
// placeholders A and B, "See A and B now" gives the units "See A" and " and B now".
void TranslationTagParser::AddPlaceholder(const QString& word, const QString& text)
{
    const int start = Text::InStr(text, PageMarkup::kPlaceholderStart);
    const int close = start == 0 ? 0 : Text::InStr(start, text, PageMarkup::kPlaceholderClose);
    if (close == 0) {
        Write(word + text);
        return;
    }
    const int chunkEnd = close + int(PageMarkup::kPlaceholderClose.size());
    const QString lead = text.left(start - 1);
    const QString chunk = text.mid(start - 1, chunkEnd - start);
    QString tail = text.mid(chunkEnd - 1);

    bool excluded = false;
    bool styled = false;
    const int nameStart = Text::InStr(start, text, PageMarkup::kTagEnd);
    if (nameStart != 0 && nameStart < close) {
        // The name as the library spells it: character words become their characters.
        const QString name = RTFHelpers::PreParseUnicode(text.mid(nameStart + 1, close - nameStart - 2));
        // An excluded placeholder stays outside the units and a styled one gets a unit of its own.
        // A plain one shares a unit with the text around it, so translators see the sentence
        // whole.
        excluded = pInputs.placeholderExclusions.contains(name, Qt::CaseInsensitive);
        styled = !excluded && IsStyledPlaceholder(name);
    }
    QString remainder;
    // With another placeholder ahead, the text between the two belongs to the next call and must
    // not be written here as well.
    if (Text::Contains(tail, PageMarkup::kPlaceholderStart)) {
        remainder = tail;
        tail.clear();
    }

    QString piece = word;
    if (excluded) {
        piece += AddTranslationTags(lead);
        piece += chunk;
        piece += AddTranslationTags(tail);
    } else if (styled) {
        piece += AddTranslationTags(lead);
        piece += AddTranslationTags(chunk);
        piece += AddTranslationTags(tail);
    } else {
        piece += AddTranslationTags(lead + chunk + tail);
    }
    Write(piece);
    if (!remainder.isEmpty())
        AddPlaceholder(QString(), remainder);
}

// A placeholder counts as styled when its style differs from the page's plain looks in font, size
// or colour, or sets bold, italic or underline. Without a lookup or a style for the name it counts
// as plain.
bool TranslationTagParser::IsStyledPlaceholder(const QString& name) const
{
    if (name.isEmpty() || !pInputs.placeholderStyle)
        return false;
    const std::shared_ptr<const StyleDef> style = pInputs.placeholderStyle(name);
    if (!style)
        return false;
    return !Text::Equals(style->FontName, PlainState.Font) || style->Size != PlainState.Size || style->Bold
        || style->Italic || style->Underline || !(style->FontColor == Color());
}

// Returns the text between a style tag pair and sets position to the place of its first character,
// counted from 1. After an opening tag of 12 characters position is 13. A missing closing tag
// makes the text run to the end; a missing end mark gives an empty result.
QString TranslationTagParser::GetTextFromTag(const QString& text, int& position)
{
    const bool css = Text::Contains(text, PageMarkup::kCSSQuickStyleStart);
    const QString& marker = css ? PageMarkup::kCSSQuickStyleStart : PageMarkup::kQuickStyleStart;
    const QString& close = css ? PageMarkup::kCSSQuickStyleClose : PageMarkup::kQuickStyleClose;
    const int start = Text::InStr(text, marker);
    const int openEnd = start == 0 ? 0 : Text::InStr(start, text, PageMarkup::kTagEnd);
    if (openEnd == 0) {
        position = int(text.size()) + 1;
        return {};
    }
    position = openEnd + 2;
    const int closeAt = Text::InStr(position, text, close);
    return closeAt == 0 ? text.mid(position - 1) : text.mid(position - 1, closeAt - position);
}

void TranslationTagParser::AddQuickStyle(const QString& word, const QString& text)
{
    int position = 0;
    const QString styled = GetTextFromTag(text, position);
    if (styled.isEmpty()) {
        Write(word + text);
        return;
    }
    const QString opening = text.left(position - 1);
    const QString closing = text.mid(position - 1 + styled.size());
    // The opening tag is written first and the remainder goes back through AddText, so a
    // placeholder inside the style still gets the excluded, styled or plain treatment.
    if (Text::Contains(styled, PageMarkup::kPlaceholderStart)) {
        Write(word + opening);
        AddText(QString(), styled + closing);
        return;
    }
    Write(word + opening + AddTranslationTags(styled) + closing);
}

void TranslationTagParser::TagZOVBlock(const QString& collected)
{
    QString block = collected;
    QString rest;
    const int close = Text::InStr(block, kZOVHTMLClose);
    if (close != 0) {
        // An index just past the closing tag; what follows is ordinary page text and is handed on
        // after the block.
        const qsizetype end = close - 1 + kZOVHTMLClose.size();
        rest = block.mid(end);
        block.truncate(end);
    }
    qsizetype at = 0;
    while (at < block.size()) {
        const qsizetype lt = block.indexOf(u'<', at);
        if (lt < 0) {
            Write(AddTranslationTags(block.mid(at)));
            break;
        }
        if (lt == at) {
            const qsizetype gt = block.indexOf(u'>', at);
            // An HTML tag is copied untagged up to its closing bracket, or to the end of the block
            // if there is none. Either way the position moves on, so the loop ends.
            const qsizetype end = gt < 0 ? block.size() : gt + 1;
            Write(block.mid(at, end - at));
            at = end;
            continue;
        }
        const QString text = block.mid(at, lt - at);
        at = lt;
        if (Text::Contains(text, PageMarkup::kPlaceholderStart))
            AddPlaceholder(QString(), text);
        else
            Write(AddTranslationTags(text));
    }
    if (!rest.isEmpty())
        AddText(QString(), rest);
}

// Makes a unit of the text under the next number. The tags stand in plain looks, the state words
// after the opening tag bring back the run's own, and the output is plain again after the unit.
QString TranslationTagParser::AddTranslationTags(const QString& text)
{
    bool blank = true;
    for (const QChar c : text) {
        if (c != u' ' && c != kParagraphMark) {
            blank = false;
            break;
        }
    }
    // Blanks and paragraph marks alone give translators nothing to work on, so they use up no
    // number.
    if (blank)
        return text;
    // Built at the first unit and then kept; it needs the black and plain font numbers that
    // Preparse finds before any run is emitted.
    if (PlainStyleRTF.isEmpty()) {
        PlainStyleRTF = PlainState.ToRTF() + QStringLiteral("\\cf") + Number(BlackNum) + QStringLiteral("\\f")
            + Number(plainFontNum) + u' ';
    }
    const QString stateWords = StateWords();
    ++lastTranslationID;
    const QString n = Number(lastTranslationID);
    return PlainStyleRTF + QStringLiteral("[[str-") + n + QStringLiteral("]]") + stateWords + text + PlainStyleRTF
        + QStringLiteral("[[/str-") + n + QStringLiteral("]]");
}

QString TranslationTagParser::StateWords() const
{
    qint32 colour = 0;
    for (qsizetype i = 0; i < Colors.size(); ++i) {
        if (Colors.at(i) == State.TextColor) {
            colour = qint32(i);
            break;
        }
    }
    qint32 font = 0;
    for (const auto& [key, name] : FontDict) {
        if (Text::Equals(name.trimmed(), State.Font)) {
            font = key.mid(1).toInt();
            break;
        }
    }
    QString words = State.Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    words += State.Italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    words += State.Underline ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
    // The size comes from the half points, so an odd "\fs21" keeps its value. The final blank ends
    // the font word, and RTF readers do not show it.
    words += QStringLiteral("\\fs") + Number(pHalfPoints) + QStringLiteral("\\cf") + Number(colour)
        + QStringLiteral("\\f") + Number(font) + u' ';
    return words;
}

// The text carries no mark of a link; a run is taken for one when it has either of these colours
// and is both bold and underlined.
bool TranslationTagParser::IsLinkState() const
{
    const bool linkColour = State.TextColor == Color(0x0000FF) || State.TextColor == Color(0x6600FF);
    return linkColour && State.Bold && State.Underline;
}
