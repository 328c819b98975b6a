/*
 * Converts one page's RTF through a fixed run of text passes that the constructor starts, each
 * reading and rewriting the member rtf. The text is fetched, some escapes are undone and the
 * page's links are loaded; Parse then merges colours and fonts into the shared tables and handles
 * the inline markers. The order matters because later passes look for what earlier ones leave
 * behind, such as bare tags and shared colour numbers. Positions from Text::InStr count from 1,
 * with 0 for not found, so the search loops run while the position is above 0.
 */
#include "rtf/RTFTransformer.h"

#include "foundation/BusyScope.h"
#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/PageFiles.h"
#include "model/PageMarkup.h"
#include "platform/Database.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString kDefaultTranslationColor = QStringLiteral("EDC89C");

QString PageText(const FolderRef& page, const BookSettings* book, const RTFTransformContext& context)
{
    if (context.pageRTF)
        return context.pageRTF(page);
    QString folder = context.sourceFolder;
    if (folder.isEmpty() && book != nullptr)
        folder = book->SrcFolder();
    // Without a folder the bare name, such as "12.xml", would be looked up in the process's
    // current directory, so the text is left empty instead.
    if (folder.isEmpty())
        return {};
    return PageFiles::PageRTFForFile(QDir(folder).filePath(QString::number(page.id) + QStringLiteral(".xml")));
}

} // namespace

// Null tables are replaced by new ones here, so the passes use pColorDict and pFontDict without
// checking them.
RTFTransformer::RTFTransformer(const FolderRef* page, const BookSettings* bookSettings, bool gathering,
    std::shared_ptr<RTFFontTable> fonts, std::shared_ptr<RTFColorTable> colors, RTFTransformContext context)
    : book(bookSettings)
    , pColorDict(colors ? std::move(colors) : std::make_shared<RTFColorTable>())
    , pFontDict(fonts ? std::move(fonts) : std::make_shared<RTFFontTable>())
    , pContext(std::move(context))
{
    if (page != nullptr)
        rtf = PageText(*page, book, pContext);
    rtf = Text::ReplaceFirst(rtf, QStringLiteral("ansicpg256"), QStringLiteral("ansicpg1252"));
    rtf = pContext.convertTranslationTags ? pContext.convertTranslationTags(rtf, true) : StripTranslationTags(rtf);
    // The form with two backslashes has to go first: if "\&" were replaced before it, "\\&" would
    // become "\&" and a stray backslash would stay in the text.
    rtf.replace(QStringLiteral("\\\\&"), QStringLiteral("&"));
    // Tags are stored with an escaped "<"; later steps search for the bare form, for example
    // "<zovhtml>" in Parse.
    rtf.replace(QStringLiteral("\\<"), QStringLiteral("<"));
    rtf.replace(QStringLiteral("\\&"), QStringLiteral("&"));
    // Must come before Parse, whose ExpandLinks step looks link texts up in pLinkDict.
    ReadPageLinks(page);
    Parse(gathering);
}

QString RTFTransformer::RTFBody() const { return RTFTables::RTFBody(rtf); }

void RTFTransformer::Parse(bool gathering)
{
    const RTFTables::PageColors pageColors = RTFTables::ExtractColors(rtf);
    LinkColorStr = pageColors.linkColorStr;
    // LinkColorStr goes in with the page's own number and, in a writing pass, comes back with the
    // shared one, which is the number ExpandLinks then finds in the body.
    rtf = RTFTables::FixRTFColors(rtf, pageColors, gathering, *pColorDict, LinkColorStr);
    // Runs after the renumbering because it compares the body's numbers with a number from the
    // shared table.
    StripTranslationColorTags();
    // The page's font names are read from the text's own font table, so this must happen before
    // ReplaceTableGroups overwrites that group below.
    rtf = RTFTables::FixRTFFonts(rtf, RTFHelpers::RTFParseFonts(rtf), *pFontDict);
    rtf = RemoveAnchor(rtf);
    rtf = RTFHelpers::ExpandPlaceholderTags(rtf, true, pContext.placeholder);
    ExpandLinks();
    rtf = StripImageLinks(rtf);
    rtf = ConvertQuickStyles(rtf);
    // HTMLToText removes whatever stands between "<" and ">" in the whole text, so a page without
    // a raw-HTML section must not go through it.
    if (Text::Contains(rtf, QStringLiteral("<zovhtml>")))
        rtf = HTMLToText(rtf);
    // The body now refers to the shared numbers; the document's own tables must list them.
    if (!gathering)
        rtf = RTFTables::ReplaceTableGroups(rtf, *pFontDict, *pColorDict);
}

// pLinkDict stays null when there is no database or the query fails, and ExpandLinks then leaves
// the text alone; a page without links gets an empty dictionary.
void RTFTransformer::ReadPageLinks(const FolderRef* page)
{
    if (book == nullptr || book->DB() == nullptr || page == nullptr)
        return;
    Database* db = book->DB();
    std::unique_ptr<RecordSet> rows
        = db->SQLSelect(QStringLiteral("SELECT * FROM LinksTable WHERE pageID = ?"), { page->id });
    if (!rows || db->Error())
        return;
    pLinkDict = std::make_unique<LinkDict>();
    for (; !rows->AtEnd(); rows->MoveNext()) {
        LinkRef link(rows.get());
        // The visible link text is the key, because it is all that ExpandLinks can read from the
        // body; a row without text could not be matched to a run.
        if (!link.LinkText.isEmpty())
            pLinkDict->SetValue(link.LinkText, link);
    }
}

void RTFTransformer::StripTranslationColorTags()
{
    QString colorText = pContext.translationTagColor
        ? *pContext.translationTagColor
        : Preferences::StringValue(PreferenceKeys::kTranslationTagColor, QString());
    // An empty colour, whether it came from the context or from the preferences, means the
    // default.
    if (colorText.isEmpty())
        colorText = kDefaultTranslationColor;
    const quint32 color = Utilities::StringToColor(colorText).rgb;
    if (!pColorDict->HasKey(color))
        return;
    // The digits are compared as a whole: with shared number 3, "\cf3" is removed while "\cf30" is
    // kept.
    const QString index = QString::number(pColorDict->Value(color));
    rtf = RTFTables::RewriteReferences(
        rtf, QStringLiteral("cf"), [&index](const QString& digits) -> std::optional<QString> {
            if (digits == index)
                return QString();
            return std::nullopt;
        });
}

void RTFTransformer::ExpandLinks()
{
    const bool wanted = pContext.addLinkTargets ? *pContext.addLinkTargets
                                                : Preferences::BooleanValue(PreferenceKeys::kRTFLinks, false);
    if (!wanted || LinkColorStr.isEmpty() || !pLinkDict)
        return;
    const QString startMarker = QStringLiteral("\\b\\ul\\") + LinkColorStr;
    // The final backslash means that a run counts as ended only where another control word follows
    // directly.
    const QString endMarker = QStringLiteral("\\b0\\ul0\\");
    const int startLength = int(startMarker.size());

    int start = Text::InStr(rtf, startMarker);
    while (start > 0) {
        BusyScope::Yield();
        const int afterMarker = start + startLength;
        // "\cf1" is not the start of "\cf12".
        const bool wholeWord = afterMarker > rtf.size() || !rtf[afterMarker - 1].isDigit();
        const int end = wholeWord ? Text::InStr(start, rtf, endMarker) : 0;
        if (end > 0) {
            const int textStart = afterMarker + 1;
            const QString linkText = Text::Mid(rtf, textStart, end - textStart);
            const LinkRef* link = pLinkDict->Find(linkText);
            // When no blank follows the start marker and the run is empty, end is one less than
            // textStart and the length negative; such a run gets no target.
            if (link != nullptr && end >= textStart) {
                QString target = link->WebURL.isEmpty() ? link->LinkID : link->WebURL;
                if (!link->anchor.isEmpty())
                    target += u'#' + link->anchor;
                // Length 0 makes this an insertion in front of the end marker, so the target takes
                // the link's styling: "Home" becomes "Home [12#top]" for LinkID 12 and anchor
                // "top".
                rtf = StringUtils::ReplaceRange(
                    rtf, end, 0, QStringLiteral(" [") + RTFHelpers::EncodeRTFText(target) + u']');
            }
        }
        // The insertion lies behind afterMarker, so this position is still right in the longer
        // text.
        start = Text::InStr(afterMarker, rtf, startMarker);
    }
}

QString RTFTransformer::RemoveAnchor(const QString& text)
{
    static const QString kOpen = PageMarkup::kAnchorStart;
    QString result = text;
    result.replace(PageMarkup::kAnchorClose, QString(), Qt::CaseSensitive);
    int p = Text::InStr(result, kOpen);
    while (p > 0) {
        BusyScope::Yield();
        const int e = Text::InStr(p, result, PageMarkup::kTagEnd);
        const int n = Text::InStr(p + 1, result, kOpen);
        // If another opening comes before the end found, that end belongs to the later tag; this
        // opening is left in place and the search moves on.
        if (e > 0 && (n == 0 || n > e)) {
            // The tag end is two characters long: with p at 5 and e at 20, 17 characters go,
            // positions 5 to 21.
            result = StringUtils::ReplaceRange(result, p, e + 2 - p, QString());
            // The text behind the tag has moved up to p, so the search resumes at p itself and
            // finds a tag that followed directly.
            p = Text::InStr(p, result, kOpen);
        } else {
            p = n;
        }
    }
    return result;
}

QString RTFTransformer::StripImageLinks(const QString& text)
{
    static const QString kOpen = PageMarkup::kImageLinkOpen;
    static const QString kClose = PageMarkup::kImageLinkClose;
    QString result = text;
    int p = Text::InStr(result, kOpen);
    while (p > 0) {
        BusyScope::Yield();
        const int c = Text::InStr(p, result, kClose);
        const int n = Text::InStr(p + 1, result, kOpen);
        // An opening with no close, or with another opening before the close, stays as it is. When
        // n is 0 the loop ends.
        if (c == 0 || (n > 0 && n < c)) {
            p = n;
            continue;
        }
        const int length = c + int(kClose.size()) - p;
        QString tag = Text::Mid(result, p, length);
        tag = Text::ReplaceFirst(tag, kOpen, QString());
        tag = Text::ReplaceFirst(tag, kClose, QString());
        tag = Text::ReplaceFirst(tag, QStringLiteral("src="), QString());
        // Only the part before the first semicolon is kept: "src=logo.png;width=50" between the
        // markers ends up as "IMAGE: logo.png".
        const qsizetype semicolon = tag.indexOf(u';');
        if (semicolon >= 0)
            tag.truncate(semicolon);
        result = StringUtils::ReplaceRange(result, p, length, QStringLiteral("IMAGE: ") + tag);
        p = Text::InStr(p + 1, result, kOpen);
    }
    return result;
}

QString RTFTransformer::ConvertQuickStyles(const QString& text)
{
    static const QString kOpen = PageMarkup::kQuickStyleStart;
    static const QString kClose = PageMarkup::kQuickStyleClose;
    QString result = text;
    int p = Text::InStr(result, kOpen);
    while (p > 0) {
        BusyScope::Yield();
        const int o = Text::InStr(p, result, PageMarkup::kTagEnd);
        const int c = o > 0 ? Text::InStr(o, result, kClose) : 0;
        const int n = Text::InStr(p + 1, result, kOpen);
        // Only the markers go and the text between them stays. A start that has another start
        // before its close is skipped, so of two nested ones the inner is removed.
        if (o > 0 && c > 0 && (n == 0 || n > c)) {
            // The close is cut before the start, because cutting the start first would shift the
            // position c.
            result = StringUtils::ReplaceRange(result, c, int(kClose.size()), QString());
            result = StringUtils::ReplaceRange(result, p, o + 2 - p, QString());
            p = Text::InStr(p, result, kOpen);
        } else {
            p = n;
        }
    }
    return result;
}

QString RTFTransformer::HTMLToText(const QString& html)
{
    struct Replacement {
        const char16_t* find;
        const char16_t* replace;
    };
    // These exact forms must be replaced before the loop below drops every other tag:
    // "<p>One<br>Two</p>" becomes "\par One\par Two". A tag with attributes matches no entry and
    // goes without a paragraph mark.
    static const Replacement kReplacements[] = {
        { u"<zovhtml>&#07;", u"" },
        { u"&#07;</zovhtml>", u"" },
        { u"<zovhtml>", u"" },
        { u"</zovhtml>", u"" },
        { u"&#07;", u"" },
        { u"<br>", u"\\par " },
        { u"<p>", u"\\par " },
        { u"</tr>", u"\\par " },
        { u"</td>", u"\t" },
        { u"</th>", u"\t" },
        { u"<ul>", u"" },
        { u"</ul>", u"\\par " },
        { u"<ol>", u"" },
        { u"</ol>", u"\\par " },
        { u"<li>", u"\\'95   " },
        { u"<div>", u"" },
        { u"</div>", u"\\par " },
        { u"<span>", u"" },
        { u"</span>", u"" },
        { u"&nbsp;", u" " },
    };
    QString text = html;
    for (const Replacement& r : kReplacements)
        text.replace(QString::fromUtf16(r.find), QString::fromUtf16(r.replace), Qt::CaseInsensitive);

    // Every remaining tag goes; a "<" with no ">" after it ends the removal.
    QString out;
    out.reserve(text.size());
    // For "a<b>c<d" the first round copies "a" and moves i to 4; the second "<" has no ">", so the
    // rest, "c<d", is copied after the loop.
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out += QStringView(text).mid(i, open - i);
        i = close + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

QString RTFTransformer::StripTranslationTags(const QString& text)
{
    // A cheap test that spares most texts the pattern; it ignores case because the pattern does.
    if (!text.contains(PageMarkup::kTranslationStart, Qt::CaseInsensitive)
        && !text.contains(PageMarkup::kTranslationCloseStart, Qt::CaseInsensitive))
        return text;
    static const QRegularExpression kTag(
        QStringLiteral("\\[\\[/?str-[0-9]+\\]\\]"), QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.remove(kTag);
    return result;
}
