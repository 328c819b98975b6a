#include "html/StylesToHTML.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "html/MarkerRuns.h"
#include "html/PageHead.h"
#include "html/PageNavigation.h"
#include "html/StyleText.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageMarkup.h"
#include "model/UserDefCSS.h"
#include "platform/HtmlEntities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace {

// A text rewritten from left to right in which a replacement may hand part of itself back to
// be scanned again. What lies before the scan point is moved to the finished part once, and
// text handed back is written into the already-read room of the buffer, so a pass costs time in
// proportion to the text rather than one copy of the whole text per replacement.
//
// Positions are 1-based positions in the current text (finished part and the rest together);
// searches ignore letter case and never look into the finished part.
class TextRewriter {
public:
    explicit TextRewriter(const QString& text)
        : pBuf(text)
    {
    }

    int Length() const { return int(pOut.size() + pBuf.size() - pOff); }

    int Find(int from, const QString& needle) const
    {
        const qsizetype index = std::max<qsizetype>(qsizetype(from) - 1 - pOut.size(), 0) + pOff;
        if (index > pBuf.size())
            return 0;
        const qsizetype at = Text::IndexOf(pBuf, needle, index, Qt::CaseInsensitive);
        return at < 0 ? 0 : int(at - pOff + pOut.size()) + 1;
    }

    QString Mid(int start, int length) const
    {
        if (length <= 0)
            return {};
        const qsizetype index = std::max<qsizetype>(qsizetype(start) - 1 - pOut.size(), 0) + pOff;
        return pBuf.mid(index, length);
    }

    // Replaces length characters at start. resumeAt, a position in the new text, says where
    // scanning goes on: the replacement's part before it is finished, the rest is read again.
    void Replace(int start, int length, const QString& replacement, int resumeAt)
    {
        const qsizetype s = std::max<qsizetype>(qsizetype(start) - 1 - pOut.size(), 0) + pOff;
        const qsizetype e = std::min<qsizetype>(s + std::max(length, 0), pBuf.size());
        pOut.append(QStringView(pBuf).mid(pOff, s - pOff));
        const qsizetype keep = std::clamp<qsizetype>(qsizetype(resumeAt) - start, 0, replacement.size());
        pOut.append(QStringView(replacement).left(keep));
        const QStringView back = QStringView(replacement).mid(keep);
        if (back.size() <= e) {
            std::copy(back.begin(), back.end(), pBuf.begin() + (e - back.size()));
            pOff = e - back.size();
        } else {
            pBuf = back.toString() + QStringView(pBuf).mid(e);
            pOff = 0;
        }
    }

    QString Result() const { return pOut + QStringView(pBuf).mid(pOff); }

private:
    QString pOut;
    QString pBuf;
    qsizetype pOff = 0;
};

void AddRule(QStringList& rules, const QString& rule)
{
    if (!rules.contains(rule))
        rules.append(rule);
}

QString InsertRules(const QStringList& rules, const QString& text)
{
    if (rules.isEmpty())
        return text;
    return PageHead::ZOVInsertStyleDefs(StyleText::ForStyleElementInPageRTF(rules.join(u'\n')), text);
}

std::shared_ptr<UserDefCSS> CSSDefinition(const ConvertContext& ctx, const QString& name)
{
    return ctx.cssDict != nullptr ? ctx.cssDict->Value(name) : nullptr;
}

std::shared_ptr<StyleDef> QuickStyle(const ConvertContext& ctx, const QString& name)
{
    return ctx.quickStyle ? ctx.quickStyle(name) : nullptr;
}

// Every value the anchors' id expression, (?<![\w-])id\s*=\s*"..." or '...', can capture in the
// page, and maybe more: each "=" with "id" and blanks before it and blanks and a quote after it
// gives the text up to the same quote. Blanks, and the letters of "id" (which ignore case), are
// taken in a wider sense than the expression's, and matches may overlap here, so a value the
// expression finds is always among these.
QSet<QStringView> IdCandidates(QStringView page)
{
    const auto isBlank = [](QChar c) { return c.isSpace() || c.unicode() == 0x180e; };
    QSet<QStringView> values;
    for (qsizetype eq = page.indexOf(u'='); eq >= 0; eq = page.indexOf(u'=', eq + 1)) {
        qsizetype i = eq - 1;
        while (i >= 0 && isBlank(page[i]))
            --i;
        if (i < 1)
            continue;
        const char16_t d = page[i].unicode();
        const char16_t letterI = page[i - 1].unicode();
        if (!(d == u'd' || d == u'D' || d > 0x7f) || !(letterI == u'i' || letterI == u'I' || letterI > 0x7f))
            continue;
        qsizetype q = eq + 1;
        while (q < page.size() && isBlank(page[q]))
            ++q;
        if (q >= page.size() || (page[q] != u'"' && page[q] != u'\''))
            continue;
        const qsizetype close = page.indexOf(page[q], q + 1);
        if (close >= 0)
            values.insert(page.mid(q + 1, close - q - 1));
    }
    return values;
}

// The text with its RTF escapes made: a backslash before each backslash and brace.
QString RTFText(const QString& text)
{
    if (!text.contains(u'\\') && !text.contains(u'{') && !text.contains(u'}'))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\';
        out += c;
    }
    return out;
}

bool IsNavigationPlaceholder(const QString& name)
{
    for (const char16_t* nav :
        { u"ZOV-Next-Page-Link", u"ZOV-Previous-Page-Link", u"ZOV-Print-Page-Link", u"ZOV-Up-To-Chapter-Link" }) {
        if (Text::Equals(name, QString::fromUtf16(nav)))
            return true;
    }
    return false;
}

} // namespace

// ---- Quick styles, CSS classes, anchors ---------------------------------------------------------

QString StylesToHTML::ZOVConvertQuickStyles(
    const QString& input, BookSettings* book, const ConvertContext& ctx, QStringList* missing)
{
    const QString text = HtmlEntities::DecodingFromHTML(input);
    MarkerRuns::NextOccurrence equals(text, u"=");
    MarkerRuns::NextOccurrence tagEnd(text, PageMarkup::kTagEnd);
    const MarkerRuns::Pairing pairing = MarkerRuns::Pair(text, PageMarkup::kQuickStyleStart,
        PageMarkup::kQuickStyleClose, [&](qsizetype k) -> std::optional<MarkerRuns::OpeningTag> {
            // The name runs from the character after the opening quote to the one before "]]".
            const qsizetype m = equals.At(k);
            const qsizetype n = m < 0 ? -1 : tagEnd.At(m + 2);
            if (n < 0 || n < m + 4)
                return std::nullopt;
            return MarkerRuns::OpeningTag { n + 2, text.mid(m + 2, n - m - 3), {} };
        });

    QStringList rules;
    std::vector<QString> prefixes;
    std::vector<QString> suffixes;
    prefixes.reserve(pairing.runs.size());
    suffixes.reserve(pairing.runs.size());
    // A page names a few styles many times.
    QHash<QString, QString> classes;
    for (const MarkerRuns::Run& run : pairing.runs) {
        auto known = classes.constFind(run.name);
        if (known == classes.cend()) {
            QString cls;
            if (const std::shared_ptr<StyleDef> style = QuickStyle(ctx, run.name)) {
                cls = BookStyleSheet::StyleDefToStylesDict(*ctx.run, *style, book);
                const QString css = BookStyleSheet::ClassDeclarations(*ctx.run, cls);
                if (!css.isEmpty())
                    AddRule(rules, u'.' + cls + u' ' + css);
            } else if (missing != nullptr) {
                // A reader would see the tags as text; the run's text is kept.
                missing->append(run.name);
            }
            known = classes.insert(run.name, cls);
        }
        // A style without a class leaves its text alone. The backslash makes the span a token of
        // its own for the body parser.
        prefixes.push_back(
            known->isEmpty() ? QString() : QStringLiteral("\\<span class=\"") + *known + QStringLiteral("\">"));
        suffixes.push_back(known->isEmpty() ? QString() : QStringLiteral("</span>"));
    }
    return InsertRules(rules, MarkerRuns::Rewrite(text, pairing, prefixes, suffixes));
}

QString StylesToHTML::ZOVConvertCSSStyles(const QString& input, const ConvertContext& ctx, QStringList* missing)
{
    const QString text = HtmlEntities::DecodingFromHTML(input);
    MarkerRuns::NextOccurrence equals(text, u"=");
    MarkerRuns::NextOccurrence typeWord(text, u" type");
    MarkerRuns::NextOccurrence typeEquals(text, u"type=");
    MarkerRuns::NextOccurrence tagEnd(text, PageMarkup::kTagEnd);
    const MarkerRuns::Pairing pairing = MarkerRuns::Pair(text, PageMarkup::kCSSQuickStyleStart,
        PageMarkup::kCSSQuickStyleClose, [&](qsizetype u) -> std::optional<MarkerRuns::OpeningTag> {
            const qsizetype w = equals.At(u);
            const qsizetype x = w < 0 ? -1 : typeWord.At(w + 2);
            if (x < 0 || x < w + 4)
                return std::nullopt;
            const qsizetype z = typeEquals.At(x - 1);
            const qsizetype i = z < 0 ? -1 : tagEnd.At(z);
            if (i < 0)
                return std::nullopt;
            QString type = i - z - 7 > 0 ? text.mid(z + 6, i - z - 7) : QString();
            if (type.trimmed().isEmpty())
                type = QStringLiteral("span");
            return MarkerRuns::OpeningTag { i + 2, text.mid(w + 2, x - w - 3), type };
        });

    QStringList rules;
    std::vector<QString> prefixes;
    std::vector<QString> suffixes;
    prefixes.reserve(pairing.runs.size());
    suffixes.reserve(pairing.runs.size());
    // The class of each name, registered once per pass.
    QHash<QString, QString> classes;
    for (const MarkerRuns::Run& run : pairing.runs) {
        auto known = classes.constFind(run.name);
        if (known == classes.cend()) {
            // The definition's name goes into an attribute and a selector.
            const QString cls = StyleText::ClassName(run.name);
            if (const std::shared_ptr<UserDefCSS> definition = CSSDefinition(ctx, run.name)) {
                const QString css = definition->ToString();
                AddRule(rules, u'.' + cls + u' ' + css);
                BookStyleSheet::AppendStyleToDict(*ctx.run, css, run.name);
            } else if (missing != nullptr) {
                // The text keeps its element and class, for which the library has no rule.
                missing->append(run.name);
            }
            known = classes.insert(run.name, cls);
        }
        prefixes.push_back(u'<' + run.type + QStringLiteral(" class=\"") + *known + QStringLiteral("\">"));
        suffixes.push_back(QStringLiteral("</") + run.type + u'>');
    }
    return InsertRules(rules, MarkerRuns::Rewrite(text, pairing, prefixes, suffixes));
}

QString StylesToHTML::ZOVConvertAnchors(const QString& input)
{
    // HTML Help's compiler and XHTML find an anchor by its id; an id the page already has (in its
    // raw HTML, or from an earlier anchor of the same name) is not given a second time.
    static const QRegularExpression kId(
        QStringLiteral("(?<![\\w-])id\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"), QRegularExpression::CaseInsensitiveOption);
    const QString decoded = HtmlEntities::DecodingFromHTML(input);
    MarkerRuns::NextOccurrence equals(decoded, u"=");
    MarkerRuns::NextOccurrence tagEnd(decoded, PageMarkup::kTagEnd);
    const MarkerRuns::Pairing pairing = MarkerRuns::Pair(decoded, PageMarkup::kAnchorStart, PageMarkup::kAnchorClose,
        [&](qsizetype u) -> std::optional<MarkerRuns::OpeningTag> {
            const qsizetype e = equals.At(u);
            const qsizetype i = e < 0 ? -1 : tagEnd.At(e + 2);
            if (i < 0 || i < e + 4)
                return std::nullopt;
            return MarkerRuns::OpeningTag { i + 2, decoded.mid(e + 2, i - e - 3), {} };
        });
    // Almost no anchor name is an id of the page, so the expression runs over the page only once
    // a name is among the candidates; its answer then decides as before.
    std::optional<QSet<QStringView>> candidates;
    std::optional<QSet<QString>> pageIds;
    QSet<QString> given;
    const auto hasId = [&](const QString& name) {
        if (given.contains(name))
            return true;
        if (!candidates)
            candidates = IdCandidates(decoded);
        if (!candidates->contains(QStringView(name)))
            return false;
        if (!pageIds) {
            pageIds.emplace();
            for (auto it = kId.globalMatch(decoded); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                pageIds->insert(m.hasCaptured(1) ? m.captured(1) : m.captured(2));
            }
        }
        return pageIds->contains(name);
    };
    std::vector<QString> prefixes;
    prefixes.reserve(pairing.runs.size());
    for (const MarkerRuns::Run& run : pairing.runs) {
        BusyScope::Yield();
        // The name is quoted and encoded: a blank or a quote in it must not end the attribute.
        const QString encoded = Globals::EncodeForHTML(run.name);
        QString openTag = QStringLiteral("<a name=\"") + encoded + u'"';
        if (!hasId(run.name)) {
            openTag += QStringLiteral(" id=\"") + encoded + u'"';
            given.insert(run.name);
        }
        prefixes.push_back(openTag + u'>');
    }
    const std::vector<QString> suffixes(pairing.runs.size(), QStringLiteral("</a>"));
    return MarkerRuns::Rewrite(decoded, pairing, prefixes, suffixes);
}

QString StylesToHTML::AddZOVCSSStyles(const QString& text)
{
    // HTML lets a class attribute be written in double quotes, in single quotes or bare; a bare
    // value also ends where an RTF control word or group would begin.
    static const QRegularExpression kAttribute(
        QStringLiteral("(?<![\\w:-])class\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`\\\\{}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kBlank(QStringLiteral("\\s"));
    QString out;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = kAttribute.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        int group = 1;
        while (match.capturedStart(group) < 0)
            ++group;
        const QString value = match.captured(group).trimmed();
        if (value.contains(kBlank)) {
            RegisterClassNames(value);
            continue;
        }
        if (value.isEmpty())
            continue;
        QString cls;
        std::shared_ptr<UserDefCSS> definition = CSSDefinition(pCtx, value);
        // Class names tell letter case apart: a quick style of exactly this name goes before
        // a CSS definition whose name differs in case.
        std::shared_ptr<StyleDef> style;
        if (!definition || definition->KeyName() != value)
            style = QuickStyle(pCtx, value);
        if (definition && style && style->StyleName == value)
            definition = nullptr;
        if (definition)
            cls = BookStyleSheet::AppendStyleToDict(Run(), definition->ToString(), value);
        else if (style)
            cls = BookStyleSheet::StyleDefToStylesDict(Run(), *style, book);
        else
            RegisterClassNames(value);
        if (!cls.isEmpty() && cls != value) {
            out += QStringView(text).mid(copied, match.capturedStart(group) - copied) + cls;
            copied = match.capturedEnd(group);
        }
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

void StylesToHTML::RegisterClassNames(const QString& value)
{
    // The classes the build itself gives rules to, whichever page names them.
    static const QStringList kBookClasses
        = { QStringLiteral("navlinks"), QStringLiteral("pagelinks"), QStringLiteral("zov-caption") };
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    for (const QString& name : value.split(kBlanks, Qt::SkipEmptyParts)) {
        if (const std::shared_ptr<UserDefCSS> definition = CSSDefinition(pCtx, name)) {
            BookStyleSheet::AppendStyleToDict(Run(), definition->ToString(), name);
            continue;
        }
        if (const std::shared_ptr<StyleDef> style = QuickStyle(pCtx, name)) {
            BookStyleSheet::StyleDefToStylesDict(Run(), *style, book);
            continue;
        }
        // Without a CSS library (a page rendered on its own) nothing can tell a class unknown.
        if (pCtx.cssDict == nullptr || Run().PreviewMode || pUnknownClasses.contains(name)
            || kBookClasses.contains(name) || !BookStyleSheet::ClassDeclarations(Run(), name).isEmpty())
            continue;
        pUnknownClasses.insert(name);
        const QString page = SourceRef ? SourceRef->name : QString();
        const qint32 id = SourceRef ? SourceRef->id : 0;
        Run().HTMLErrorLogStr.append(QStringLiteral("The page \"") + page + QStringLiteral("\" (")
            + Utilities::FormatAsInteger(id) + QStringLiteral(") names the class \"") + name
            + QStringLiteral("\", which neither the CSS library nor a quick style defines; no style sheet has a rule "
                             "for it."));
    }
}

// ---- Placeholders ------------------------------------------------------------------------------

struct StylesToHTML::PlaceholderPass {
    // The page pass: omit placeholders of the target drop the page. Link texts are only
    // expanded.
    bool forPage = true;
    bool omit = false;
    QStringList rules;
    // The text defaults are only compared with styled placeholders, so they are read from the
    // preferences when the first one is met.
    bool defaultsRead = false;
    QString defaultFont;
    qint32 defaultSize = 0;

    void ReadDefaults()
    {
        if (defaultsRead)
            return;
        defaultsRead = true;
        defaultFont = Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString());
        defaultSize = Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0);
    }
};

bool StylesToHTML::OmitsPage(const QString& name) const
{
    if (Run().PreviewMode)
        return false;
    const QString target = book != nullptr ? book->Target() : QString();
    return (Text::Equals(name, QStringLiteral("ZOV-Omit-From-AHV")) && Text::Equals(target, kAppleTarget))
        || (Text::Equals(name, QStringLiteral("ZOV-Omit-From-CHM")) && IsCHMTarget(target))
        || (Text::Equals(name, QStringLiteral("ZOV-Omit-From-Web")) && Text::Equals(target, kWebTarget));
}

std::optional<QString> StylesToHTML::PagePlaceholderText(const QString& name, PlaceholderPass& pass)
{
    if (pass.omit)
        return std::nullopt;
    // The omit placeholders act whether or not the library holds them.
    if (pass.forPage && OmitsPage(name)) {
        pass.omit = true;
        return std::nullopt;
    }
    const std::shared_ptr<GlossaryEntry> entry = pCtx.placeholders->Value(name);
    if (!entry) {
        LogMissingPlaceholder(name);
        return std::nullopt;
    }

    QString cls;
    if (const std::shared_ptr<StyleDef>& style = entry->Style) {
        pass.ReadDefaults();
        const bool differs = (!Text::Equals(style->FontName, pass.defaultFont) && !style->UseBaseFont)
            || (style->Size != pass.defaultSize && !style->UseBaseSize) || style->Bold || style->Underline
            || style->Italic || style->FontColor != Color();
        if (differs) {
            cls = BookStyleSheet::StyleDefToStylesDict(Run(), *style, book);
            const QString css = BookStyleSheet::ClassDeclarations(Run(), cls);
            if (!css.isEmpty())
                AddRule(pass.rules, u'.' + cls + u' ' + css);
        }
    }

    // The page text is RTF, which the body parser reads: the placeholder's backslashes and braces
    // are its text, as they are typed into a page. A link's text is compared with the parsed run.
    QString replacement = pass.forPage ? RTFText(entry->FullText()) : entry->FullText();
    if (IsNavigationPlaceholder(entry->abbrev())) {
        replacement = PageNavigation::BuildNextPrevLink(Run(), pCtx.model, SourceRef.get(), book, entry->abbrev());
        // No such page, a CHM target or no label: the tag stays.
        if (replacement.isEmpty())
            return std::nullopt;
    }
    // The backslash makes the span a token of its own for the body parser.
    if (!cls.isEmpty())
        replacement = QStringLiteral("\\<span class=\"") + cls + QStringLiteral("\">") + replacement
            + QStringLiteral("</span>");
    return replacement;
}

void StylesToHTML::LogMissingPlaceholder(const QString& name)
{
    if (Run().PreviewMode || pMissingPlaceholders.contains(name))
        return;
    pMissingPlaceholders.insert(name);
    const QString page = SourceRef ? SourceRef->name : QString();
    const qint32 id = SourceRef ? SourceRef->id : 0;
    Run().HTMLErrorLogStr.append(QStringLiteral("The page \"") + page + QStringLiteral("\" (")
        + Utilities::FormatAsInteger(id) + QStringLiteral(") uses the placeholder \"") + name
        + QStringLiteral("\", which the library does not hold; its marker was left in the page."));
}

QString StylesToHTML::ConvertQuickStylesLogged(const QString& text)
{
    QStringList missing;
    QString converted = ZOVConvertQuickStyles(text, book, pCtx, &missing);
    // Without a quick-style library (a page rendered on its own) nothing can tell a style missing.
    if (Run().PreviewMode || !pCtx.quickStyle)
        return converted;
    const QString page = SourceRef ? SourceRef->name : QString();
    const qint32 id = SourceRef ? SourceRef->id : 0;
    for (const QString& name : missing) {
        if (pMissingQuickStyles.contains(name))
            continue;
        pMissingQuickStyles.insert(name);
        Run().HTMLErrorLogStr.append(QStringLiteral("The page \"") + page + QStringLiteral("\" (")
            + Utilities::FormatAsInteger(id) + QStringLiteral(") uses the quick style \"") + name
            + QStringLiteral("\", which the library does not hold; its text was written without the style."));
    }
    return converted;
}

QString StylesToHTML::ConvertCSSStylesLogged(const QString& text)
{
    QStringList missing;
    QString converted = ZOVConvertCSSStyles(text, pCtx, &missing);
    // Without a CSS library (a page rendered on its own) nothing can tell a definition missing.
    if (Run().PreviewMode || pCtx.cssDict == nullptr)
        return converted;
    const QString page = SourceRef ? SourceRef->name : QString();
    const qint32 id = SourceRef ? SourceRef->id : 0;
    for (const QString& name : missing) {
        // The class is named once: the class check of the page's elements does not name it again.
        if (pUnknownClasses.contains(StyleText::ClassName(name)))
            continue;
        pUnknownClasses.insert(StyleText::ClassName(name));
        Run().HTMLErrorLogStr.append(QStringLiteral("The page \"") + page + QStringLiteral("\" (")
            + Utilities::FormatAsInteger(id) + QStringLiteral(") uses the CSS definition \"") + name
            + QStringLiteral("\", which the library does not hold; its text was written with that class, which no "
                             "style sheet defines."));
    }
    return converted;
}

QString StylesToHTML::ExpandPlaceholderMarkers(const QString& text, PlaceholderPass& pass)
{
    // An omit placeholder in the page itself drops it even past the page's allowance, where the
    // expansion below stops.
    if (pass.forPage) {
        RTFHelpers::PlaceholderRoom unused;
        RTFHelpers::ExpandPlaceholderTags(
            text,
            [this, &pass](const QString& name) -> std::optional<QString> {
                pass.omit = pass.omit || OmitsPage(name);
                return std::nullopt;
            },
            &unused);
        if (pass.omit)
            return {};
    }
    const QString result = RTFHelpers::ExpandPlaceholderTags(
        text, [this, &pass](const QString& name) { return PagePlaceholderText(name, pass); }, &pPlaceholderRoom);
    return pass.omit ? QString() : result;
}

QString StylesToHTML::ZOVConvertHTMLPlaceholders(const QString& input, BookSettings* pageBook)
{
    const QString text = HtmlEntities::DecodingFromHTML(input);
    if (pCtx.placeholders == nullptr)
        return text;
    BookSettings* const saved = book;
    book = pageBook;
    PlaceholderPass pass;
    const QString result = ExpandPlaceholderMarkers(text, pass);
    book = saved;
    if (pass.omit) {
        dontExport = true;
        if (pCtx.omitArr != nullptr && SourceRef)
            pCtx.omitArr->append(SourceRef->id);
        return {};
    }
    return InsertRules(pass.rules, result);
}

QString StylesToHTML::ExpandPlaceholdersForLinkText(const QString& key)
{
    const QString text = HtmlEntities::DecodingFromHTML(key);
    if (pCtx.placeholders == nullptr)
        return text;
    PlaceholderPass pass;
    pass.forPage = false;
    return InsertRules(pass.rules, ExpandPlaceholderMarkers(text, pass));
}

QString StylesToHTML::ExpandPlainPlaceholders(const QString& text, QStringList* missing) const
{
    const Placeholders::Dict* library = pCtx.placeholders;
    if (library == nullptr)
        return text;
    const RTFHelpers::PlaceholderLookup lookup
        = [library, missing](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
        const std::shared_ptr<GlossaryEntry> entry = library->Value(name);
        if (!entry) {
            if (missing != nullptr)
                missing->append(name);
            return std::nullopt;
        }
        return RTFHelpers::PlaceholderText { entry->FullText(), false, false, false };
    };
    return RTFHelpers::ExpandPlaceholderTags(text, false, lookup, &pPlaceholderRoom);
}

// ---- Images ------------------------------------------------------------------------------------

QString StylesToHTML::ImageURLPrefix(const HTMLUtils::RunState& run, const FolderRef* page, const BookSettings* book,
    const QString& folder, bool localLanguage)
{
    if (page == nullptr || book == nullptr)
        return {};
    const QString here = folder + u'/';
    const QString up = QStringLiteral("../") + here;
    if (run.PreviewMode) {
        // The preview's pages lie in the source folder's "Preview"; its pictures are those of
        // the book's images folder, wherever that is.
        const QString source = book->SrcFolder();
        if (folder != u"images" || book->ImageFolder.isEmpty() || source.isEmpty())
            return up;
        const QString relative
            = QDir(QDir(source).filePath(QStringLiteral("Preview"))).relativeFilePath(book->ImageFolder);
        return Globals::EncodeURLPath(QDir::cleanPath(relative)) + u'/';
    }
    // An HTML Help build has no frames; its pages and its home page lie in html/.
    if (book->UseFrames && !run.CHMSave)
        return here;
    if (!Text::Equals(book->Target(), kAppleTarget))
        return page->isIndex && !run.CHMSave ? here : up;
    if (book->isAppleBundle) {
        if (localLanguage || page->isIndex)
            return up;
        return QStringLiteral("../../") + here;
    }
    return page->isIndex ? here : up;
}

QString StylesToHTML::ConvertImageLinks(const QString& html)
{
    std::optional<ImageDict> records;
    bool loaded = false;
    ImageHTMLContext imageContext;
    imageContext.urlPrefix = [this](const QString& folder, bool local) {
        return ImageURLPrefix(Run(), SourceRef.get(), book, folder, local);
    };
    // A picture's alternate text and caption name a missing placeholder in the log as page text does.
    imageContext.expandPlaceholders = [this](const QString& text) {
        QStringList missing;
        const QString expanded = ExpandPlainPlaceholders(text, &missing);
        for (const QString& name : missing)
            LogMissingPlaceholder(name);
        return expanded;
    };

    TextRewriter text(html);
    int p = text.Find(1, PageMarkup::kImageLinkOpen);
    while (p >= 1 && p < text.Length()) {
        BusyScope::Yield();
        const int next = text.Find(p + int(PageMarkup::kImageLinkOpen.size()), PageMarkup::kImageLinkOpen);
        const int close = text.Find(p, PageMarkup::kImageLinkClose);
        if (close == 0 || (next != 0 && next < close)) {
            p = next;
            continue;
        }
        const int end = close + int(PageMarkup::kImageLinkClose.size());
        const QString marker = text.Mid(p, end - p);

        // The page file is read once per call, not once per tag.
        if (!loaded) {
            loaded = true;
            if (pCtx.model != nullptr && SourceRef) {
                const auto doc = pCtx.pageFile.For(*pCtx.model, SourceRef.get());
                if (doc)
                    records = PageDocument::LoadImages(doc->first_child());
            }
        }
        // Only the tag's id is wanted: reading every value of the tag cost more than the rest of the pass.
        const ImageRef* stored = records ? records->Find(ImageRef::TagId(marker)) : nullptr;
        if (stored == nullptr) {
            p = next;
            continue;
        }
        // Each tag gets its own copy: a missing file clears the name for this tag only.
        ImageRef image = *stored;
        const QString file = ImageRef::GetImageFile(marker, pCtx.folders);
        const QFileInfo info(file);
        // isDir first: its one stat also answers exists, which alone would ask the system again.
        if (file.isEmpty() || info.isDir() || !info.exists())
            image.ImageName.clear();
        if (pCtx.imageFiles != nullptr)
            pCtx.imageFiles->lookups.append({ marker, file, info });

        Run().AddImage(std::make_shared<ImageRef>(image));
        const QString imageHTML = image.ToHTML(imageContext);
        text.Replace(p, end - p, imageHTML + image.CaptionHTML(imageContext), p + int(imageHTML.size()));
        p = text.Find(p + int(imageHTML.size()), PageMarkup::kImageLinkOpen);
    }
    return text.Result();
}

QString StylesToHTML::RemoveImageLinks(const QString& html) const
{
    QString out;
    int copied = 1;
    int p = Text::InStr(html, PageMarkup::kImageLinkOpen);
    while (p >= 1 && p < html.size()) {
        BusyScope::Yield();
        const int next = Text::InStr(p + int(PageMarkup::kImageLinkOpen.size()), html, PageMarkup::kImageLinkOpen);
        const int close = Text::InStr(p, html, PageMarkup::kImageLinkClose);
        if (close == 0 || (next != 0 && next < close)) {
            p = next;
            continue;
        }
        out += QStringView(html).mid(copied - 1, p - copied);
        out += u' ';
        copied = close + int(PageMarkup::kImageLinkClose.size());
        p = Text::InStr(copied, html, PageMarkup::kImageLinkOpen);
    }
    out += QStringView(html).mid(copied - 1);
    return out;
}

void StylesToHTML::AddZOVHTMLImagesToDict(const QString& text)
{
    const QString token = PageMarkup::ImageFolderToken();
    int f = Text::InStr(text, token);
    while (f >= 1 && f < text.size()) {
        BusyScope::Yield();
        const int g = Text::InStr(f + 1, text, token);
        const int h = Text::InStr(f, text, QStringLiteral("/"));
        // Raw HTML may leave the address unquoted: the name ends with the attribute value.
        const int q = h == 0 ? 0 : HTMLUtils::AttributeValueEnd(text, h + 1);
        if (h == 0 || q == 0 || (g != 0 && g < q)) {
            f = g;
            continue;
        }
        auto image = std::make_shared<ImageRef>();
        image->ImageName = Text::Mid(text, h + 1, q - h - 1);
        Run().AddImage(image);
        f = Text::InStr(q, text, token);
    }
}

// ---- Page references in raw HTML ----------------------------------------------------------------

namespace {

// The opening of a link whose address is a page reference.
const QString kLinkOpen = QStringLiteral("<a href=\"[");

} // namespace

QString StylesToHTML::ExtractLink(const QString& page)
{
    int pos = Text::InStr(page, kLinkOpen);
    if (pos == 0 || book == nullptr)
        return page;
    QString out;
    int copied = 1;
    while (Text::InStr(pos + 1, page, QStringLiteral("]")) != 0) {
        const int open = Text::InStr(pos, page, QStringLiteral("["));
        if (open == 0)
            break;
        const int close = Text::InStr(open, page, QStringLiteral("]"));
        if (close == 0)
            break;
        const QString id = Text::Mid(page, open + 1, close - open - 1);
        if (!id.isEmpty() && !Text::Equals(id, QStringLiteral("ImageFolder")) && pCtx.model != nullptr) {
            const qint32 number = Utilities::IntegerVal(id);
            const FolderRefPtr target = number != 0 ? pCtx.model->RefDict.Value(number) : nullptr;
            // A link of a build to a page it does not write becomes its text alone.
            const bool nowhere = number != 0 && (!target || !HTMLUtils::PageIsWritten(Run(), pCtx.model, target->id));
            if (nowhere && !Run().PreviewMode && open >= kLinkOpen.size()
                && Text::Equals(Text::Mid(page, open - int(kLinkOpen.size()) + 1, int(kLinkOpen.size()) - 1),
                    kLinkOpen.left(kLinkOpen.size() - 1))) {
                const int tagStart = open - int(kLinkOpen.size()) + 1;
                const int tagEnd = Text::InStr(close, page, QStringLiteral(">"));
                const int end = tagEnd == 0 ? 0 : Text::InStr(tagEnd, page, QStringLiteral("</a>"));
                if (end != 0 && tagStart >= copied) {
                    out += QStringView(page).mid(copied - 1, tagStart - copied);
                    out += QStringView(page).mid(tagEnd, end - tagEnd - 1);
                    copied = end + 4;
                    LogLinkNotWritten(number);
                    pos = end + 3;
                    continue;
                }
            }
            if (target && !nowhere) {
                // Replaced where it was found: an earlier bracketed text that reads the same
                // (an image name, a second reference) stays as it is.
                const qint32 from = SourceRef ? SourceRef->id : 0;
                out += QStringView(page).mid(copied - 1, open - copied);
                out += HTMLUtils::GetRelativeLink(Run(), pCtx.model, from, target->id, *book);
                copied = close + 1;
            }
        }
        pos = close;
    }
    out += QStringView(page).mid(copied - 1);
    return out;
}
