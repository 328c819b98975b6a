#pragma once

// The keywords the meta-data palette's "Auto" button proposes for a page: the words of the
// rendered page's body that pass the book's keyword rules, in the order they first appear.
// There is no built-in list of common words; only the book's exclusion file removes them. The
// marker a writer types to place the contents list is not a word of the page.

#include <QString>
#include <QStringList>

class BookSettings;

namespace KeywordAutoFill {

struct Rules {
    // Shorter words are dropped (characters, as the text counts them).
    qint32 minLength = 3;
    // Words that begin with "&" are dropped.
    bool ignoreAmpersand = false;
    // The words of the book's exclusion file; empty entries are passed over.
    QStringList exclusions;
    // The exclusion file is there but could not be read: there are no exclusions.
    bool exclusionsUnreadable = false;

    // The book's settings and its exclusion file (created empty when missing).
    static Rules Of(const BookSettings& book);
};

// The texts of the body's text nodes of an HTML document, in document order, as Tidy decodes
// them; a no-break space reads as a blank.
QStringList BodyTexts(const QString& html);

// The texts joined by blanks, with punctuation and line ends made blanks and a blank put
// before every "&"; pairs of blanks become one in a single pass.
QString CleanText(const QStringList& texts);

// The accepted keywords of the texts: long enough, not excluded, no duplicates ignoring case
// (the form met first stays) and no plural beside its singular.
QStringList Keywords(const QStringList& texts, const Rules& rules);

// The keywords of a rendered page.
inline QStringList KeywordsOfPage(const QString& html, const Rules& rules) { return Keywords(BodyTexts(html), rules); }

} // namespace KeywordAutoFill
