/*
 * Draws a keyword list from a page: BodyTexts takes the text out of the HTML, and Keywords has
 * CleanText turn punctuation into blanks, splits the result at them and filters the words by the
 * Rules. Words keep the order and spelling of their first appearance, and a plural goes when its
 * singular is also listed.
 */
#include "windows/editor/KeywordAutoFill.h"

#include "foundation/TextHelpers.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
#include "platform/Tidy.h"

namespace KeywordAutoFill {

Rules Rules::Of(const BookSettings& book)
{
    Rules rules;
    rules.minLength = book.minAutoKeyWordLen;
    rules.ignoreAmpersand = book.IgnoreAmpersandKeywords;
    const std::optional<QStringList> exclusions = book.ReadKeywordExclusionList();
    rules.exclusions = exclusions.value_or(QStringList());
    // An unreadable list leaves the exclusions empty, as a book without any does; this flag tells
    // the two apart.
    rules.exclusionsUnreadable = !exclusions.has_value();
    return rules;
}

QStringList BodyTexts(const QString& html)
{
    Tidy::Document doc;
    doc.ParseString(html);
    QStringList texts = doc.BodyTexts();
    // Keywords splits at plain blanks only, so words joined by a no-break space would otherwise
    // count as one.
    for (QString& text : texts)
        text.replace(QChar(0x00A0), u' ');
    return texts;
}

QString CleanText(const QStringList& texts)
{
    QString text = texts.join(u' ');
    text.replace(u'-', u' ');
    // Must come before the semicolon and ampersand steps, which would break the entity up and
    // leave "&nbsp" as a word.
    text = Text::ReplaceAll(text, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    for (const char16_t c : { u'.', u',', u';', u'"' })
        text.replace(c, u' ');
    // Splits "R&D" into "R" and "&D", so that ignoreAmpersand drops only the second part.
    text.replace(u'&', QStringLiteral(" &"));
    for (const char16_t c : { u'/', u'\\', u'\'', u'[', u']', u'@', u':' })
        text.replace(c, u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // One pass: a run of three or more blanks is shortened, not reduced to one; the empty
    // words it leaves are skipped.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

namespace {

bool ContainsIgnoringCase(const QStringList& list, const QString& word)
{
    for (const QString& entry : list) {
        if (Text::Equals(entry, word))
            return true;
    }
    return false;
}

} // namespace

QStringList Keywords(const QStringList& texts, const Rules& rules)
{
    QString text = CleanText(texts);
    // Entries are words, never patterns: "c++" or "(note)" are found as they are written.
    for (const QString& entry : rules.exclusions) {
        if (entry.trimmed().isEmpty())
            continue;
        // The blanks keep an entry to whole words: "art" leaves "party" alone. Phrases can only be
        // found here, before the split; single words are tested again in the loop.
        text = Text::ReplaceAll(text, u' ' + entry + u' ', QStringLiteral(" "));
    }

    QStringList result;
    QStringList plurals;
    const QStringList words = text.split(u' ');
    for (const QString& raw : words) {
        const QString word = raw.trimmed();
        if (word.isEmpty())
            continue;
        if (rules.ignoreAmpersand && word.startsWith(u'&'))
            continue;
        if (word.size() < rules.minLength || word == PageRendering::kContentsPlaceholder)
            continue;
        if (ContainsIgnoringCase(rules.exclusions, word) || ContainsIgnoringCase(result, word))
            continue;
        result.append(word);
        if (word.endsWith(u's', Qt::CaseInsensitive))
            plurals.append(word);
    }

    // Goes backwards so that a chain falls completely: from "prince", "princes", "princess" the
    // last goes because "princes" is still listed, then "princes" because of "prince".
    for (auto plural = plurals.crbegin(); plural != plurals.crend(); ++plural) {
        if (ContainsIgnoringCase(result, plural->chopped(1)))
            result.removeOne(*plural);
    }
    return result;
}

} // namespace KeywordAutoFill
