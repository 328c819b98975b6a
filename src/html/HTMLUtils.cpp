#include "html/HTMLUtils.h"

#include "html/BookStyleSheet.h"
#include "model/PageMarkup.h"

#include "foundation/BusyScope.h"
#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/HierListReader.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/StyleDef.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SafeFiles.h"
#include "platform/Tidy.h"
#include "rtf/RTFHelpers.h"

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
    const qint32 spaces = qBound(2, Preferences::IntegerValue(PreferenceKeys::kTabSpaces, 0), 12);
    TabSub = QStringLiteral("&nbsp;").repeated(spaces);
}

void RunState::BeginBuild(bool chm)
{
    PreviewMode = false;
    CHMSave = chm;
    HTMLSuffix = chm ? QStringLiteral(".htm") : QStringLiteral(".html");
    hasExtras = false;
    isContents = false;
    LeftOut.clear();
    BookInit();
}

void RunState::BeginPreview(const QString& suffix)
{
    PreviewMode = true;
    CHMSave = false;
    HTMLSuffix = suffix;
    hasExtras = false;
    isContents = false;
    LeftOut.clear();
    BookInit();
}

bool RunState::AddImage(const std::shared_ptr<ImageRef>& image)
{
    if (!HTMLImageDict || !image || HTMLImageDict->HasKey(image->BuildKey()))
        return false;
    HTMLImageDict->SetValue(image->BuildKey(), image);
    return true;
}

// --- The Tidy pass ---

bool PagesLeaveUTF16(const BookSettings& book)
{
    return IsCHMTarget(book.Target()) && Tidy::NormalEncodingName(book.TextEncoding).startsWith(u"utf16");
}

QString OutputEncoding(const BookSettings& book)
{
    const QString name = Tidy::NormalEncodingName(book.TextEncoding);
    return name.isEmpty() || PagesLeaveUTF16(book) ? QStringLiteral("utf8") : name;
}

QString OutputCharset(const BookSettings& book) { return Tidy::CharsetName(OutputEncoding(book)); }

namespace {

// The next "<meta" (any letter case) at or after from; -1 when there is none. Every match of the
// patterns below starts there, so they are tried only at these places, anchored: run over the
// whole page they cost more than all the rest of the after-work.
qsizetype NextMetaTag(QStringView page, qsizetype from)
{
    if (from < 0 || from >= page.size())
        return -1;
    return Text::IndexOf(page, u"<meta", from, Qt::CaseInsensitive);
}

// Tidy's output comes through QString::fromUtf8, which never leaves a lone surrogate, and the
// after-work only adds ASCII: checking the whole page for one again before each try is wasted.
constexpr QRegularExpression::MatchOptions kValidPage = QRegularExpression::DontCheckSubjectStringMatchOption;

// The pattern's first match at or after from, tried only where a meta tag starts that holds
// (before its first ">", any letter case) the word every match has there: each try costs some
// thousand instructions, and most of a page's meta tags are of other kinds.
QRegularExpressionMatch MatchAtMetaTag(
    const QRegularExpression& pattern, const QString& page, qsizetype from, QStringView word)
{
    for (qsizetype at = NextMetaTag(page, from); at >= 0; at = NextMetaTag(page, at + 1)) {
        const qsizetype tagEnd = page.indexOf(u'>', at);
        const QStringView tag = QStringView(page).mid(at, tagEnd < 0 ? -1 : tagEnd - at);
        if (!Text::Contains(tag, word))
            continue;
        QRegularExpressionMatch match = pattern.match(
            page, at, QRegularExpression::NormalMatch, kValidPage | QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch())
            return match;
    }
    return {};
}

const QString kGenerator = QStringLiteral("\"Quillory 5.0\"");

// Tidy's own generator text differs by release and platform; every page names us instead.
QString ReplaceGenerator(const QString& page)
{
    static const QRegularExpression generator(
        QStringLiteral(R"((<meta\s+name\s*=\s*"generator"\s+content\s*=)\s*"HTML Tidy[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = page;
    const QRegularExpressionMatch match = MatchAtMetaTag(generator, page, 0, u"\"generator\"");
    if (match.hasMatch())
        result.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + kGenerator);
    return result;
}

// A page that has been through the pass already (one given its contents afterwards) names us as
// its generator: Tidy would add its own beside it.
bool NamesUsAsGenerator(const QString& page)
{
    static const QRegularExpression generator(
        QStringLiteral(R"(<meta\s+name\s*=\s*"generator"\s+content\s*=\s*)") + QRegularExpression::escape(kGenerator),
        QRegularExpression::CaseInsensitiveOption);
    return MatchAtMetaTag(generator, page, 0, u"\"generator\"").hasMatch();
}

// The page names the encoding PageBytes will write it in, not the one it was assembled in. An
// HTML Help page names it in its meta tag alone: the compiler's HTML reader fails on a page
// that opens with an XML declaration.
QString LabelEncoding(const QString& page, const QString& encoding, bool withDeclaration)
{
    if (page.isEmpty())
        return page;
    const QString charset = Tidy::CharsetName(encoding);
    static const QRegularExpression contentType(
        QStringLiteral(R"((<meta\s[^>]*?http-equiv\s*=\s*["']?Content-Type["']?[^>]*?charset=)[^"'\s;>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Every match is replaced, the search going on after the end of the last one.
    QString result;
    qsizetype copied = 0;
    bool found = false;
    for (QRegularExpressionMatch m = MatchAtMetaTag(contentType, page, 0, u"http-equiv"); m.hasMatch();
         m = MatchAtMetaTag(contentType, page, m.capturedEnd(), u"http-equiv")) {
        result += QStringView(page).mid(copied, m.capturedStart() - copied);
        result += m.capturedView(1);
        result += charset;
        copied = m.capturedEnd();
        found = true;
    }
    if (found)
        result += QStringView(page).mid(copied);
    else
        result = page;

    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml\s[^>]*\?>)"));
    const QString wanted = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + charset + QStringLiteral("\"?>");
    const QRegularExpressionMatch existing = declaration.match(result, 0, QRegularExpression::NormalMatch, kValidPage);
    if (existing.hasMatch() && !withDeclaration) {
        const qsizetype end = existing.capturedEnd();
        result.remove(existing.capturedStart(), end - existing.capturedStart() + (result.mid(end, 1) == u'\n' ? 1 : 0));
    } else if (existing.hasMatch())
        result.replace(existing.capturedStart(), existing.capturedLength(), wanted);
    else if (withDeclaration && Tidy::NeedsXMLDeclaration(encoding))
        result.prepend(wanted + u'\n');
    return result;
}

} // namespace

QString ApplyTidy(RunState& run, const QString& html, const BookSettings& book, const FolderRef* ref)
{
    Tidy::Document tidy;
    tidy.SetBool(TidyMark, !NamesUsAsGenerator(html));
    const bool keep = Preferences::BooleanValue(
        run.PreviewMode ? PreferenceKeys::kTidyPreviewErrors : PreferenceKeys::kTidyExportErrors, false);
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
    return LabelEncoding(output, OutputEncoding(book), !run.CHMSave);
}

namespace {

// For each comment of the page as it went into Tidy, in the order of the page, whether white space
// stood before it; kept by the comment's text, since Tidy keeps comments and their order.
class BlanksBeforeComments {
public:
    explicit BlanksBeforeComments(QStringView page)
    {
        for (qsizetype at = page.indexOf(u"<!--"); at >= 0; at = page.indexOf(u"<!--", at + 4)) {
            const QStringView comment = Comment(page, at);
            pBlanks[comment].append(at > 0 && page[at - 1].isSpace());
        }
    }

    // Whether the next comment of that text had white space before it; false past the last.
    bool Next(QStringView comment)
    {
        const auto found = pBlanks.find(comment);
        if (found == pBlanks.end())
            return false;
        qsizetype& taken = pTaken[comment];
        return taken < found->size() && found->at(taken++);
    }

    static QStringView Comment(QStringView page, qsizetype at)
    {
        const qsizetype end = page.indexOf(u"-->", at + 4);
        return page.mid(at, end < 0 ? -1 : end + 3 - at);
    }

private:
    QHash<QStringView, QList<bool>> pBlanks;
    QHash<QStringView, qsizetype> pTaken;
};

} // namespace

QString FinalLineEnds(const QString& text, QStringView untidied)
{
    // Tidy writes LF only, and a replacement with a text builds a search table per call.
    QString result = text;
    if (result.contains(u'\r')) {
        result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        result.replace(u'\r', u'\n');
    }
    if (!Text::ContainsExact(result, u"\n<!--"))
        return result;
    // Tidy breaks a long line before a comment, or at the blank before it, which it then drops:
    // that break is the blank, the other one nothing.
    BlanksBeforeComments blanks(untidied);
    QString joined;
    joined.reserve(result.size());
    qsizetype copied = 0;
    for (qsizetype at = result.indexOf(u"<!--"); at >= 0; at = result.indexOf(u"<!--", at + 4)) {
        const bool blank = blanks.Next(BlanksBeforeComments::Comment(result, at));
        if (at == 0 || result[at - 1] != u'\n')
            continue;
        joined += QStringView(result).mid(copied, at - 1 - copied);
        if (blank && at >= 2 && !result[at - 2].isSpace())
            joined += u' ';
        copied = at;
    }
    joined += QStringView(result).mid(copied);
    return joined;
}

QString RetidyPage(const RunState& run, const QString& page, const BookSettings& book)
{
    if (!page.contains(QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"")))
        return page;
    RunState quiet;
    quiet.PreviewMode = run.PreviewMode;
    quiet.CHMSave = run.CHMSave;
    return FinalLineEnds(ApplyTidy(quiet, page, book, nullptr), page);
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
        // The index page is never written under its id: the build writes it as the home page.
        if (toID > 0 && toID < kFirstPageID)
            return HomePageLink(run, fromIndex, book);
        // Frames and HTML Help builds keep the home page beside the pages, in html/.
        const bool onePageFolder = book.UseFrames || run.CHMSave;
        if (!fromIndex) {
            if (toID < kFirstPageID && !onePageFolder)
                prefix = QStringLiteral("../");
        } else if (toID > 0 && !onePageFolder) {
            prefix = QStringLiteral("html/");
        }
    }
    if (toID <= 0)
        return prefix;
    return prefix + Utilities::FormatAsInteger(toID) + run.HTMLSuffix;
}

bool LeftOutOfBuild(const RunState& run, qint32 id)
{
    return !run.PreviewMode && (run.LeftOut.contains(id) || run.UnreadablePages.contains(id));
}

bool PageIsWritten(const RunState& run, const ModelContext* context, qint32 id)
{
    if (run.PreviewMode || id < kFirstPageID)
        return true;
    if (LeftOutOfBuild(run, id))
        return false;
    // Without the window's node cache there is no tree to look the page up in.
    if (context == nullptr || !context->BookRef || context->RefDict.Count() == 0)
        return true;
    // The parents are followed through the window's node cache; a chain longer than any tree
    // the reader accepts runs in a loop.
    FolderRefPtr node = context->RefDict.Value(id);
    for (qint32 steps = 0; node && steps <= kMaxTreeDepth; ++steps) {
        if (node->parent == context->BookRef->id)
            return true;
        node = context->RefDict.Value(node->parent);
    }
    return false;
}

QString HomePageLink(const RunState& run, bool fromHomePage, const BookSettings& book)
{
    if (run.PreviewMode)
        return {};
    if (book.UseFrames || run.CHMSave)
        return QStringLiteral("index") + run.HTMLSuffix;
    const QString stem = BookIndexFileName(&book);
    if (stem.isEmpty())
        return {};
    return (fromHomePage ? QString() : QStringLiteral("../")) + stem + run.HTMLSuffix;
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

RTFHelpers::PlaceholderLookup LookupIn(const Dict* placeholders)
{
    return [placeholders](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
        const std::shared_ptr<GlossaryEntry> entry = placeholders->Value(name);
        if (!entry)
            return std::nullopt;
        const StyleDef* style = entry->Style.get();
        return RTFHelpers::PlaceholderText { entry->FullText(), style != nullptr && style->Bold,
            style != nullptr && style->Italic, style != nullptr && style->Underline };
    };
}

// The marker form of name expansion, the one routine behind ExpandNamePlaceholders and
// HTMLUtils::ExpandXMLPlaceholders: a held text for its tag, the bare name for a name the library
// lacks, nothing for an empty name; HTML-encoded when asHTML.
QString ExpandNameMarkers(const QString& text, const Dict& library, bool asHTML)
{
    RTFHelpers::PlaceholderRoom room;
    room.left = kMaxPlaceholderTextPerName;
    const RTFHelpers::PlaceholderResolver resolve = [&library, asHTML](const QString& name) -> std::optional<QString> {
        if (name.isEmpty())
            return QString();
        const std::shared_ptr<GlossaryEntry> entry = library.Value(name);
        const QString inserted = entry ? entry->FullText() : name;
        return asHTML ? HtmlEntities::EncodingToHTML(inserted) : inserted;
    };
    return RTFHelpers::ExpandPlaceholderTags(text, resolve, &room);
}

} // namespace

bool IsBuiltInName(const QString& name)
{
    static const QStringList kBuiltIn { QStringLiteral("ZOV-Omit-From-AHV"), QStringLiteral("ZOV-Omit-From-CHM"),
        QStringLiteral("ZOV-Omit-From-Web"), QStringLiteral("ZOV-Previous-Page-Link"),
        QStringLiteral("ZOV-Next-Page-Link"), QStringLiteral("ZOV-Print-Page-Link"),
        QStringLiteral("ZOV-Up-To-Chapter-Link"), QStringLiteral("ZOV-Image-Folder-Placeholder") };
    return kBuiltIn.contains(name, Qt::CaseInsensitive);
}

QString TextAsRTF(const QString& text) { return RTFHelpers::EncodeRTFText(text); }

QString ExpandAllPlaceHolders(const QString& text, bool asRTF, const Dict* placeholders)
{
    if (placeholders == nullptr)
        return text;
    return RTFHelpers::ExpandPlaceholderTags(text, asRTF, LookupIn(placeholders));
}

QString ExpandNamePlaceholders(const QString& name, const Dict* placeholders)
{
    return placeholders == nullptr ? name : ExpandNameMarkers(name, *placeholders, false);
}

QString ExtractPlaceholderNameAndStyle(
    const QString& text, qint32& start, qint32& endAt, QString& name, const Dict* placeholders)
{
    start = Text::InStr(qMax(1, start), text, PageMarkup::kPlaceholderStart);
    if (start == 0) {
        endAt = 0;
        return text;
    }
    endAt = Text::InStr(start, text, PageMarkup::kPlaceholderClose);
    if (endAt == 0)
        return text;
    const int openTagLength = int(PageMarkup::kPlaceholderOpen.size());
    const QString candidate = Text::Mid(text, start + openTagLength, endAt - start - openTagLength);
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

namespace HTMLUtils {

namespace {

const QString kStylerunElement = QStringLiteral("<stylerun placeholder=\"true\"");

// What an element's name becomes: the held text encoded (in its style's class), or the note for
// a name the library lacks.
QString ElementReplacement(
    const QString& name, const Placeholders::Dict& library, const BookSettings* book, RunState* run)
{
    const std::shared_ptr<GlossaryEntry> entry = library.Value(name);
    if (!entry)
        return QStringLiteral("Missing placeholder for \"") + HtmlEntities::EncodingToHTML(name) + u'"';
    QString replacement = HtmlEntities::EncodingToHTML(entry->FullText());
    if (run != nullptr && !run->StylesDict)
        run->StylesDict.emplace();
    if (entry->Style && run != nullptr) {
        const QString css = BookStyleSheet::StyleDefToText(*entry->Style, book);
        const QString cls = BookStyleSheet::AppendStyleToDict(*run, css, QString());
        if (css.size() >= 5 && !cls.isEmpty())
            replacement = QStringLiteral("<span class=\"") + cls + QStringLiteral("\">") + replacement
                + QStringLiteral("</span>");
    }
    // A placeholder that carries a raw-HTML section goes in as markup.
    const QString decoded = HtmlEntities::DecodingFromHTML(replacement);
    if (Text::Contains(decoded, QStringLiteral("<zovhtml>"))) {
        QString markup = decoded;
        markup.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        markup.replace(u'\r', u' ');
        markup.replace(u'\n', u' ');
        return markup;
    }
    return replacement;
}

} // namespace

QString ExpandXMLPlaceholders(
    const QString& text, const Placeholders::Dict* placeholders, const BookSettings* book, RunState* run)
{
    if (placeholders == nullptr)
        return text;
    QString result = text;
    if (Text::Contains(result, kStylerunElement)) {
        int s = Text::InStr(result, kStylerunElement);
        while (s > 0) {
            BusyScope::Yield();
            const int close = Text::InStr(s, result, QStringLiteral("/>"));
            const int d = Text::InStr(s, result, QStringLiteral("<![CDATA["));
            if (close == 0 || d == 0 || d < close)
                return result;
            const int nameStart = d + 9;
            const int f = Text::InStr(nameStart, result, PageMarkup::kTagEnd);
            if (f == 0)
                return result;
            const QString name = Text::Mid(result, nameStart, f - nameStart);
            const int elementEnd = close + 2;
            if (name.isEmpty() || Placeholders::IsBuiltInName(name)) {
                s = Text::InStr(elementEnd, result, kStylerunElement);
                continue;
            }
            const QString replacement = ElementReplacement(name, *placeholders, book, run);
            result = StringUtils::ReplaceRange(result, nameStart, f - nameStart, replacement);
            const QString shortElement = QStringLiteral("<stylerun />");
            result = StringUtils::ReplaceRange(result, s, elementEnd - s, shortElement);
            const int after = nameStart - (elementEnd - s) + int(shortElement.size()) + int(replacement.size());
            s = Text::InStr(after, result, kStylerunElement);
        }
    }
    return Placeholders::ExpandNameMarkers(result, *placeholders, true);
}

} // namespace HTMLUtils
