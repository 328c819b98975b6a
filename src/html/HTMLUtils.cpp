#include "html/HTMLUtils.h"

#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/StyleDef.h"
#include "platform/HtmlEntities.h"
#include "platform/Preferences.h"
#include "platform/SafeFiles.h"
#include "platform/Tidy.h"

#include <QRegularExpression>

namespace HTMLUtils {

// --- Run state ---

void RunState::BookInit(const BookSettings* /*book*/)
{
    StylesDict.emplace();
    LastStyleNum = 0;
    HTMLErrorLogStr.clear();
    TidyErrors.clear();
    HTMLImageDict.emplace();
    const qint32 spaces = qBound(2, Preferences::IntegerValue(QStringLiteral("TabSpaces"), 0), 12);
    TabSub = QStringLiteral("&nbsp;").repeated(spaces);
}

void RunState::BeginBuild(bool chm)
{
    PreviewMode = false;
    CHMSave = chm;
    HTMLSuffix = chm ? QStringLiteral(".htm") : QStringLiteral(".html");
    hasExtras = false;
    isContents = false;
    BookInit();
}

void RunState::BeginPreview(const QString& suffix)
{
    PreviewMode = true;
    CHMSave = false;
    HTMLSuffix = suffix;
    hasExtras = false;
    isContents = false;
    BookInit();
}

bool RunState::AddImage(const std::shared_ptr<ImageRef>& image)
{
    if (!HTMLImageDict || !image || HTMLImageDict->HasKey(image->ImageName))
        return false;
    HTMLImageDict->SetValue(image->ImageName, image);
    return true;
}

// --- The Tidy pass ---

QString OutputEncoding(const BookSettings& book)
{
    const QString name = Tidy::NormalEncodingName(book.TextEncoding);
    return name.isEmpty() ? QStringLiteral("utf8") : name;
}

QString OutputCharset(const BookSettings& book) { return Tidy::CharsetName(OutputEncoding(book)); }

namespace {

// Tidy's own generator text differs by release and platform; every page names us instead.
QString ReplaceGenerator(const QString& page)
{
    static const QRegularExpression generator(
        QStringLiteral(R"((<meta\s+name\s*=\s*"generator"\s+content\s*=)\s*"HTML Tidy[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = page;
    const QRegularExpressionMatch match = generator.match(result);
    if (match.hasMatch())
        result.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + u"\"Quillory 5.0\"");
    return result;
}

// The page names the encoding PageBytes will write it in, not the one it was assembled in.
QString LabelEncoding(const QString& page, const QString& encoding)
{
    if (page.isEmpty())
        return page;
    const QString charset = Tidy::CharsetName(encoding);
    static const QRegularExpression contentType(
        QStringLiteral(R"((<meta\s[^>]*?http-equiv\s*=\s*["']?Content-Type["']?[^>]*?charset=)[^"'\s;>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = page;
    result.replace(contentType, QStringLiteral("\\1") + charset);

    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml\s[^>]*\?>)"));
    const QString wanted = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + charset + QStringLiteral("\"?>");
    const QRegularExpressionMatch existing = declaration.match(result);
    if (existing.hasMatch())
        result.replace(existing.capturedStart(), existing.capturedLength(), wanted);
    else if (Tidy::NeedsXMLDeclaration(encoding))
        result.prepend(wanted + u'\n');
    return result;
}

} // namespace

QString ApplyTidy(RunState& run, const QString& html, const BookSettings& book, const FolderRef* ref)
{
    Tidy::Document tidy;
    const bool keep = Preferences::BooleanValue(
        run.PreviewMode ? QStringLiteral("TidyPreviewErrors") : QStringLiteral("TidyExportErrors"), false);
    // Tidy works in UTF-8 both ways; PageBytes writes the book's encoding afterwards, since
    // libtidy's own writers drop or garble characters in several of the encodings we offer.
    tidy.SetBool(TidyXhtmlOut, true);
    // Named entities such as &nbsp; are not XML without the DTD; numeric ones always are.
    tidy.SetBool(TidyNumEntities, true);
    tidy.ParseString(html);
    tidy.CleanAndRepair();
    const QString messages = keep ? tidy.Messages() : QString();
    tidy.SetBool(TidyForceOutput, true);
    QString output = QString::fromUtf8(tidy.Save());

    output.replace(QStringLiteral("<table summary=\"formatting\""), QStringLiteral("<table"), Qt::CaseSensitive);

    if (keep && !messages.isEmpty()) {
        const qint32 id = ref != nullptr ? ref->id : 0;
        run.TidyErrors.append(Utilities::FormatAsInteger(id) + u'\n' + messages);
        run.TidyErrors.append(QString());
    }

    output = ReplaceGenerator(output);
    return LabelEncoding(output, OutputEncoding(book));
}

QByteArray PageBytes(const QString& page, const BookSettings& book)
{
    return Tidy::EncodeText(page, OutputEncoding(book));
}

// --- Output paths ---

QString GetRelativeLink(
    const RunState& run, const ModelContext* context, qint32 fromID, qint32 toID, const BookSettings& book)
{
    if (context == nullptr)
        return {};

    QString prefix;
    if (!run.PreviewMode) {
        FolderRefPtr from = context->RefDict.Value(fromID);
        if (!from && context->BookRef && context->BookRef->id == fromID)
            from = context->BookRef;
        const bool fromIndex = from && from->isIndex;
        if (!fromIndex) {
            if (toID < kFirstPageID && !book.UseFrames)
                prefix = QStringLiteral("../");
        } else if (toID > 0 && !book.UseFrames) {
            prefix = QStringLiteral("html/");
        }
    }
    if (toID <= 0)
        return prefix;
    return prefix + Utilities::FormatAsInteger(toID) + run.HTMLSuffix;
}

QString BookIndexFileName(const BookSettings* book)
{
    if (book == nullptr)
        return {};
    QString stem = book->IndexFileName;
    stem.remove(u' ');
    // The stem names a file beside the pages and goes into links: one plain name only.
    if (stem == u"." || stem == u".." || stem.contains(u'/') || stem.contains(u'\\') || stem.contains(QChar(0)))
        return {};
    return stem;
}

QString HomePageFile(const QString& outputFolder, const BookSettings* book, const QString& suffix)
{
    const QString stem = BookIndexFileName(book);
    if (stem.isEmpty())
        return {};
    return SafeFiles::SafeChildPath(outputFolder, stem + suffix);
}

int AttributeValueEnd(const QString& html, int inside)
{
    if (inside < 1 || inside > html.size())
        return 0;
    QChar quote;
    for (qsizetype i = inside - 2; i >= 0; --i) {
        const QChar c = html.at(i);
        if (c == u'"' || c == u'\'') {
            quote = c;
            break;
        }
        if (c == u'=' || c == u'<' || c == u'>')
            break;
    }
    for (qsizetype i = inside - 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (quote.isNull() ? (c.isSpace() || c == u'>' || c == u'"' || c == u'\'') : c == quote)
            return int(i) + 1;
    }
    return 0;
}

} // namespace HTMLUtils

namespace Placeholders {

namespace {

const QString kOpen = QStringLiteral("[[placeholder");
const QString kClose = QStringLiteral("[[/placeholder]]");
constexpr int kCloseLength = 16;
constexpr int kOpenTagLength = 15; // "[[placeholder]]"

QString EmphasisOpen(const StyleDef* style)
{
    if (style == nullptr)
        return {};
    QString codes;
    if (style->Bold)
        codes += QStringLiteral("\\b");
    if (style->Italic)
        codes += QStringLiteral("\\i");
    if (style->Underline)
        codes += QStringLiteral("\\ul");
    return codes.isEmpty() ? codes : codes + u' ';
}

QString EmphasisClose(const StyleDef* style)
{
    if (style == nullptr)
        return {};
    QString codes;
    if (style->Underline)
        codes += QStringLiteral("\\ul0");
    if (style->Italic)
        codes += QStringLiteral("\\i0");
    if (style->Bold)
        codes += QStringLiteral("\\b0");
    return codes.isEmpty() ? codes : codes + u' ';
}

// escapeLiterals: the text outside tags is a placeholder's plain text going into RTF; the text
// the caller gives is already RTF (or plain) and stays as it is.
QString Expand(const QString& text, bool asRTF, bool escapeLiterals, const Dict& dict, int depth,
    const std::function<void()>& yield)
{
    const auto literal = [&](const QString& part) { return escapeLiterals ? TextAsRTF(part) : part; };
    QString out;
    int copied = 1;
    int current = Text::InStr(text, kOpen);
    while (current >= 1 && current < text.size()) {
        if (yield)
            yield();
        const int next = Text::InStr(current + 1, text, kOpen);
        const int closeAt = Text::InStr(current, text, kClose);
        if (closeAt == 0 || (next > 0 && next < closeAt)) {
            current = next;
            continue;
        }
        const int openEnd = Text::InStr(current, text, QStringLiteral("]]"));
        if (openEnd == 0 || (next > 0 && next < openEnd) || openEnd + 2 > closeAt) {
            current = next;
            continue;
        }
        const QString name = Text::Mid(text, openEnd + 2, closeAt - openEnd - 2);

        QString inserted;
        const std::shared_ptr<GlossaryEntry> entry = dict.Value(name);
        if (entry) {
            QString body = entry->FullText();
            if (depth < kMaxDepth)
                body = Expand(body, asRTF, asRTF, dict, depth + 1, yield);
            else if (asRTF)
                body = TextAsRTF(body);
            inserted = asRTF ? EmphasisOpen(entry->Style.get()) + body + EmphasisClose(entry->Style.get()) : body;
        }
        out += literal(Text::Mid(text, copied, current - copied)) + inserted;
        copied = closeAt + kCloseLength;
        // Searching on after the tag, rather than one character into it, finds a tag that
        // follows straight after an empty replacement.
        current = Text::InStr(copied, text, kOpen);
    }
    out += literal(Text::Mid(text, copied));
    return out;
}

} // namespace

QString TextAsRTF(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\\par ");
        } else if (c.unicode() > 127) {
            // The blank ends the number, so that digits after the character stay text.
            out += QStringLiteral("\\u") + QString::number(c.unicode()) + u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString ExpandAllPlaceHolders(
    const QString& text, bool asRTF, const Dict* placeholders, const std::function<void()>& yield)
{
    if (placeholders == nullptr)
        return text;
    return Expand(text, asRTF, false, *placeholders, 1, yield);
}

QString ExtractPlaceholderNameAndStyle(
    const QString& text, qint32& start, qint32& endAt, QString& name, const Dict* placeholders)
{
    start = Text::InStr(qMax(1, start), text, kOpen);
    if (start == 0) {
        endAt = 0;
        return text;
    }
    endAt = Text::InStr(start, text, kClose);
    if (endAt == 0)
        return text;
    const QString candidate = Text::Mid(text, start + kOpenTagLength, endAt - start - kOpenTagLength);
    if (!candidate.isEmpty() && placeholders != nullptr && placeholders->HasKey(candidate)) {
        name = candidate;
        const std::shared_ptr<GlossaryEntry> entry = placeholders->Value(candidate);
        return entry ? HtmlEntities::EncodingToHTML(entry->FullText()) : candidate;
    }
    return candidate;
}

QString DeleteDuplicateTag(const QString& page, const QString& element)
{
    const QString tag = u'<' + element;
    const int first = Text::InStr(page, tag);
    if (first == 0)
        return page;
    const int second = Text::InStr(first + 1, page, tag);
    if (second == 0)
        return page;
    const int body = Text::InStr(page, QStringLiteral("<body"));
    const int next = Text::InStr(first + 1, page, QStringLiteral("<"));
    if (next > 0 && next <= body - 1 && second >= next && second <= body - 1)
        return StringUtils::ReplaceRange(page, first, next - first, QString());
    return page;
}

} // namespace Placeholders
