#include "translation/TranslationMarkup.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

#include <QRegularExpression>

namespace {

// Each caller gets its own expression object: the export thread runs these at the same time.
QString ReplaceTags(const QString& text, const QString& pattern, bool strip)
{
    if (!text.contains(PageMarkup::kTagStart))
        return text;
    const QRegularExpression tag(pattern, QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(tag, strip ? QString() : QStringLiteral("<!--\\1-->"));
    return result;
}

// The shared rule of the tag pairs whose opening tag ends at an end mark: both tags go, the
// text between them stays. An opening tag without its end mark before the next opening tag is
// left; a closing tag goes only when no other opening tag comes before it.
QString StripPairs(const QString& input, const QString& open, const QString& endMark, const QString& close)
{
    QString text = input;
    int p = Text::InStr(text, open);
    while (p != 0) {
        const int end = Text::InStr(p, text, endMark);
        const int next = Text::InStr(p + 1, text, open);
        if (end == 0 || (next != 0 && next < end)) {
            p = next;
            continue;
        }
        text.remove(p - 1, end + int(endMark.size()) - p);
        int lastRemoval = p;
        const int closeAt = Text::InStr(p, text, close);
        const int nextOpen = Text::InStr(p, text, open);
        if (closeAt != 0 && (nextOpen == 0 || nextOpen > closeAt)) {
            text.remove(closeAt - 1, close.size());
            lastRemoval = closeAt;
        }
        p = Text::InStr(lastRemoval, text, open);
    }
    return text;
}

} // namespace

namespace Globals {

QString ConvertTranslationOpenTags(const QString& text, bool strip)
{
    return ReplaceTags(text, QStringLiteral("\\[\\[(str-[0-9]+)\\]\\]"), strip);
}

QString ConvertTranslationCloseTags(const QString& text, bool strip)
{
    return ReplaceTags(text, QStringLiteral("\\[\\[(/str-[0-9]+)\\]\\]"), strip);
}

QString ZOVConvertTranslationTags(const QString& text, bool strip)
{
    return ConvertTranslationCloseTags(ConvertTranslationOpenTags(text, strip), strip);
}

QString StripHTMLTranslationTags(const QString& text)
{
    if (!text.contains(QStringLiteral("<!--")))
        return text;
    const QRegularExpression open(QStringLiteral("<!--str-[0-9]+-->"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(open))
        return text;
    QString result = text;
    result.remove(open);
    result.remove(QRegularExpression(QStringLiteral("<!--/str-[0-9]+-->"), QRegularExpression::CaseInsensitiveOption));
    return result;
}

QString StripAllAnchors(const QString& text)
{
    return StripPairs(text, PageMarkup::kAnchorStart, PageMarkup::kTagEnd, PageMarkup::kAnchorClose);
}

QString StripAllStyleTags(const QString& text)
{
    return StripPairs(text, PageMarkup::kQuickStyleStart, PageMarkup::kTagEnd, PageMarkup::kQuickStyleClose);
}

QString StripAllZOVLinks(const QString& text)
{
    return StripPairs(text, QStringLiteral("<a href=\"["), QStringLiteral(">"), QStringLiteral("</a>"));
}

QString StripAllImageTags(const QString& input)
{
    const QString& open = PageMarkup::kImageLinkOpen;
    const QString& close = PageMarkup::kImageLinkClose;
    QString text = input;
    int p = Text::InStr(text, open);
    while (p != 0) {
        const int end = Text::InStr(p, text, close);
        const int next = Text::InStr(p + 1, text, open);
        if (end == 0 || (next != 0 && next < end)) {
            p = next;
            continue;
        }
        text.remove(p - 1, end + int(close.size()) - p);
        p = Text::InStr(p, text, open);
    }
    return text;
}

} // namespace Globals
