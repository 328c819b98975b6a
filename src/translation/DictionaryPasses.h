#pragma once

// The contents and navigation-text dictionaries of a language file put into a book's files. The
// result is that of replacing every entry's original in turn (on a page, where it is no part of a
// longer word), entry after entry in the dictionaries' order, each over the whole text: so a translation that holds a
// later entry's original is translated again, and of names that contain each other the entry that comes first wins.
// Done that way, a book of N pages with N page names costs N × N passes over its pages; here each text is read once and
// only the entries found in it are applied.
//
// Each run of white space in an original stands for any run of white space in the text, as HTML
// reads it, so that a name Tidy wrapped across lines is still found; white space at either end
// of a value between tags or in a name parameter is kept around it. What no entry replaces
// comes out as it went in.
//
// Entries come as bytes of the file they go into, one character a byte. Translations are escaped
// for where they go: they hold no "<" or ">", and for HHCNames no double quote either, so that
// putting one in never moves a tag. Given an encoder, the text is read with its character
// references decoded ("Caf&#233; &amp; more" is "Café & more"), each as the encoder writes its
// character in the file's encoding: originals are matched as the reader reads them, however the
// build escaped them.

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class DictionaryPasses {
public:
    // Original and translation.
    using Entry = std::pair<QString, QString>;

    // The bytes of a character in the file's encoding, one character a byte.
    using Encoder = std::function<QString(const QString& character)>;

    explicit DictionaryPasses(std::vector<Entry> entries, Encoder encode = {});

    // The first place at or after from where text holds original, letter case ignored, each run
    // of white space in original standing for any run: its start and length; start -1 for none.
    static std::pair<qsizetype, qsizetype> FindLoosely(const QString& text, const QString& original, qsizetype from);

    // A page: every original in the text between tags ("<" up to the next ">") replaced, never
    // inside a tag.
    QString OutsideTags(const QString& text) const;
    // The contents page: every original standing alone between ">" and "<" (a link's text).
    QString BetweenTags(const QString& text) const;
    // An HTML Help contents file: every value of a name parameter (<param name="Name"
    // value="...">) that is an original.
    QString HHCNames(const QString& text) const;

private:
    struct Node {
        // Children by character, sorted.
        std::vector<std::pair<char16_t, std::int32_t>> next;
        std::int32_t fail = 0;
        // The nearest node down the fail links that ends an original, or -1.
        std::int32_t output = -1;
        // The entries whose original ends here, in order.
        std::vector<std::int32_t> entries;
    };

    std::int32_t Child(std::int32_t node, char16_t c) const;
    // The text with its character references decoded, as the encoder writes them; the text
    // itself without an encoder.
    QString Decoded(const QString& text) const;
    // Adds to found the entries after `after` whose originals occur in text[from, to).
    void Find(
        const QString& text, qsizetype from, qsizetype to, std::int32_t after, std::set<std::int32_t>& found) const;
    // One run of text outside tags with the entries applied.
    QString ApplyToRun(const QString& raw) const;
    // Every value whose span is given, with the entries applied to it as a whole.
    QString ApplyToValues(const QString& text, const std::vector<std::pair<qsizetype, qsizetype>>& spans,
        std::size_t first, std::size_t last) const;
    // The value after the chain of entries from first to last (exclusive) that match it in turn.
    QString Chain(const QString& value, std::size_t first, std::size_t last) const;

    std::vector<Entry> pEntries;
    Encoder pEncode;
    // Each entry's original with its runs of white space as one blank, as it is matched.
    std::vector<QString> pMatched;
    // The entries of each original, as matched and without white space at its ends (none that
    // is white space alone), in order.
    QHash<QString, std::vector<std::int32_t>> pByOriginal;
    std::vector<Node> pNodes;
    qsizetype pLongest = 0;
};
