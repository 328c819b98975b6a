// One language file applied to one language folder: its pages, its contents file and the
// language line of an HTML Help project.
//
// Files are read and written as their bytes: each byte a character of the text worked on, so
// that everything outside the replaced runs stays exactly as the build wrote it. What goes in is
// escaped for its place and encoded in the file's own encoding first.

#include "translation/TranslationApplier.h"

#include "export/AppleHelpBundle.h"
#include "export/CHMProject.h"
#include "export/ExportFolders.h"
#include "export/Windows1252.h"
#include "foundation/Progress.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"
#include "platform/Tidy.h"
#include "platform/XMLEncoding.h"
#include "platform/XMLFiles.h"
#include "translation/DictionaryPasses.h"
#include "translation/TranslationFile.h"
#include "translation/TranslationMarkup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Larger language files are not read: no book needs one.
constexpr qint64 kMaxLanguageFile = qint64(256) << 20;
// Nor one whose parse tree would hold more nodes and attributes than this: a file of empty
// elements would make a tree many times its size. A book of ten thousand pages, each with a
// hundred sections, stays well within it.
constexpr qint64 kMaxLanguageTree = 4'000'000;

bool IsCHMBook(const BookSettings& book) { return IsCHMTarget(book.Target()); }

// The file's bytes as text, one character per byte; nothing for a file that cannot be read.
std::optional<QString> ReadBytes(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromLatin1(in.readAll());
}

// The files written are copies of the build's output, which the next run makes again: none
// waits for the disk.
bool WriteBytes(const QString& file, const QString& bytes)
{
    return SafeFiles::AtomicWrite(file, bytes.toLatin1(), SafeFiles::Sync::Deferred);
}

// Text of a page file: escaped for where it goes, in the file's encoding, one character a byte.
class PageEncoding {
public:
    explicit PageEncoding(const BookSettings& book, bool windows1252)
        : pEncoding(HTMLUtils::OutputEncoding(book))
        , pWindows1252(windows1252)
    {
    }
    QString Bytes(const QString& text) const
    {
        return QString::fromLatin1(
            pWindows1252 ? Windows1252::WithReferences(text) : Tidy::EncodeText(text, pEncoding));
    }
    // For element text: & < > escaped.
    QString Text(const QString& text) const { return Bytes(Escape(text, false)); }
    // For an attribute value: & < > and the double quote escaped.
    QString Attribute(const QString& text) const { return Bytes(Escape(text, true)); }

private:
    static QString Escape(const QString& text, bool quote)
    {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            if (c == u'&')
                out += QStringLiteral("&amp;");
            else if (c == u'<')
                out += QStringLiteral("&lt;");
            else if (c == u'>')
                out += QStringLiteral("&gt;");
            else if (quote && c == u'"')
                out += QStringLiteral("&quot;");
            else
                out += c;
        }
        return out;
    }

    QString pEncoding;
    bool pWindows1252 = false;
};

// The contents and navigation-text entries as bytes of the files they go into: translations as
// element text, or as attribute values. Longer originals go first, so that "Up to" is
// translated before "Up" could take its first word; of equal length the dictionaries' order
// holds, the contents first. The files are read as a reader reads them, their character
// references decoded, and the originals an HTML Help book's contents page was written with,
// escaped, are decoded too (and their translations, which translators write as they read them).
DictionaryPasses PassesOf(const TranslationApplier::Translations* toc, const TranslationApplier::Translations* misc,
    const PageEncoding& encoding, bool attributes, bool escapedContents)
{
    std::vector<DictionaryPasses::Entry> entries;
    for (const TranslationApplier::Translations* dict : { toc, misc }) {
        if (dict == nullptr)
            continue;
        const bool escaped = escapedContents && dict == toc;
        for (const auto& [original, translation] : *dict) {
            const QString text = escaped ? HtmlEntities::DecodingFromHTML(original) : original;
            const QString translated = escaped ? HtmlEntities::DecodingFromHTML(translation) : translation;
            entries.emplace_back(
                encoding.Bytes(text), attributes ? encoding.Attribute(translated) : encoding.Text(translated));
        }
    }
    std::stable_sort(
        entries.begin(), entries.end(), [](const DictionaryPasses::Entry& a, const DictionaryPasses::Entry& b) {
            return a.first.size() > b.first.size();
        });
    return DictionaryPasses(
        std::move(entries), [encoding](const QString& character) { return encoding.Bytes(character); });
}

// A meta tag's content value: from after its opening quote up to the quote before "/>".
bool ReplaceMetaContent(QString& page, const QString& name, const QString& value)
{
    const QRegularExpression meta(
        QStringLiteral(R"re(<meta\s+name\s*=\s*")re") + name + QStringLiteral(R"re("\s+content\s*=\s*")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(page);
    if (!m.hasMatch())
        return false;
    static const QRegularExpression end(QStringLiteral(R"re("\s*/>)re"));
    const QRegularExpressionMatch e = end.match(page, m.capturedEnd());
    if (!e.hasMatch())
        return false;
    page.replace(m.capturedEnd(), e.capturedStart() - m.capturedEnd(), value);
    return true;
}

// The text of the page's title element.
void ReplaceTitle(QString& page, const QString& title)
{
    static const QRegularExpression element(
        QStringLiteral(R"re((<title\b[^>]*>)[^<]*(</title\s*>))re"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = element.match(page);
    if (m.hasMatch())
        page.replace(m.capturedEnd(1), m.capturedStart(2) - m.capturedEnd(1), title);
}

// The Keyword parameters of an HTML Help page's keyword object replaced by the keywords, split
// as the build splits them (at blanks and commas, none empty), each in the form of the first
// one; as in the build, a word given twice (whatever its letter case) is one entry. A page
// without a keyword object stays as it is.
void ReplaceCHMKeywords(QString& page, const QString& keywords, const PageEncoding& encoding)
{
    static const QRegularExpression object(
        QStringLiteral(R"re(<object\b[^>]*classid\s*=\s*"clsid:1e2a7bd0-dab9-11d0-b93a-00c04fc99f9e"[^>]*>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression param(
        QStringLiteral(R"re(<param\s+name\s*=\s*"Keyword"[^>]*>\s*)re"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch open = object.match(page);
    if (!open.hasMatch())
        return;
    const qsizetype close = page.indexOf(QStringLiteral("</object>"), open.capturedEnd(), Qt::CaseInsensitive);
    if (close < 0)
        return;
    qsizetype first = -1;
    qsizetype last = open.capturedEnd();
    QString tagEnd = QStringLiteral(" />");
    QString separator = QStringLiteral("\n");
    for (auto it = param.globalMatch(page.left(close), open.capturedEnd()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (first < 0) {
            first = m.capturedStart();
            const QString tag = m.captured().trimmed();
            tagEnd = tag.endsWith(QStringLiteral("/>")) ? QStringLiteral(" />") : QStringLiteral(">");
            separator = m.captured().mid(tag.size());
        }
        last = m.capturedEnd();
    }
    if (first < 0)
        first = last;
    QString fields = keywords.trimmed();
    fields.replace(u',', u' ');
    QString params;
    QSet<QString> listed;
    for (const QString& field : fields.split(u' ', Qt::SkipEmptyParts)) {
        if (listed.contains(field.toCaseFolded()))
            continue;
        listed.insert(field.toCaseFolded());
        params += QStringLiteral("<param name=\"Keyword\" value=\"") + encoding.Attribute(field) + u'"' + tagEnd
            + (separator.isEmpty() ? QStringLiteral("\n") : separator);
    }
    page.replace(first, last - first, params);
}

// An attribute's value inside the tag that starts at tagStart; false when the tag has none.
bool ReplaceAttribute(QString& page, qsizetype tagStart, const QString& attribute, const QString& value)
{
    const qsizetype tagEnd = page.indexOf(u'>', tagStart);
    const QRegularExpression pattern(QStringLiteral(R"re(\s)re") + attribute + QStringLiteral(R"re(\s*=\s*")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(page, tagStart);
    if (!m.hasMatch() || (tagEnd >= 0 && m.capturedStart() > tagEnd))
        return false;
    const qsizetype close = page.indexOf(u'"', m.capturedEnd());
    if (close < 0 || (tagEnd >= 0 && close > tagEnd))
        return false;
    page.replace(m.capturedEnd(), close - m.capturedEnd(), value);
    return true;
}

QString NodeValue(pugi::xml_node node) { return QString::fromUtf8(node.value()); }

// A run of page text cut into tags ("<" up to the next ">") and the text between them.
struct RunPiece {
    bool tag = false;
    QString text;
};

QList<RunPiece> RunPieces(const QString& run)
{
    QList<RunPiece> pieces;
    qsizetype at = 0;
    while (at < run.size()) {
        const qsizetype open = run.indexOf(u'<', at);
        if (open < 0) {
            pieces.append({ false, run.mid(at) });
            break;
        }
        if (open > at)
            pieces.append({ false, run.mid(at, open - at) });
        const qsizetype close = run.indexOf(u'>', open);
        if (close < 0) {
            pieces.append({ false, run.mid(open) });
            break;
        }
        pieces.append({ true, run.mid(open, close + 1 - open) });
        at = close + 1;
    }
    return pieces;
}

bool IsBlank(const RunPiece& piece) { return !piece.tag && piece.text.trimmed().isEmpty(); }

// The element name of an opening tag ("<span class=...>"), or empty for anything else (a
// closing, empty-element or comment tag).
QString OpeningName(const QString& tag)
{
    static const QRegularExpression open(QStringLiteral(R"re(^<([A-Za-z][A-Za-z0-9]*)\b[^>]*>$)re"));
    if (tag.endsWith(QStringLiteral("/>")))
        return {};
    const QRegularExpressionMatch m = open.match(tag);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool Closes(const QString& tag, const QString& name)
{
    static const QRegularExpression close(QStringLiteral(R"re(^</([A-Za-z][A-Za-z0-9]*)\s*>$)re"));
    const QRegularExpressionMatch m = close.match(tag);
    return m.hasMatch() && m.captured(1).toLower() == name;
}

// Whether position at of an escaped text lies inside a character reference ("&amp;").
bool InsideReference(const QString& text, qsizetype at)
{
    const qsizetype amp = text.lastIndexOf(u'&', at - 1);
    return amp >= 0 && text.indexOf(u';', amp) >= at;
}

// The translation of a marked run, with the run's looks: the markup that holds no text of the
// run, and the elements that enclose all of it, stay around the translation; an element inside
// it that styles one piece of text which the translation holds unchanged (a key name or a
// product name in code font) styles that piece there again. The other markup inside the run
// styled words that are translated away, and goes with them, whole elements at a time.
QString WithLooksOf(const QString& run, const QString& translation)
{
    const QList<RunPiece> pieces = RunPieces(run);
    const qsizetype count = pieces.size();
    qsizetype first = 0;
    while (first < count && (pieces.at(first).tag || IsBlank(pieces.at(first))))
        ++first;
    if (first == count) {
        QString out;
        for (const RunPiece& piece : pieces)
            out += piece.tag ? piece.text : QString();
        return out + translation;
    }
    qsizetype last = count - 1;
    while (pieces.at(last).tag || IsBlank(pieces.at(last)))
        --last;

    // Each opening tag's closing tag and back; tags without a partner in the run stay -1.
    std::vector<qsizetype> partner(std::size_t(count), -1);
    QList<std::pair<QString, qsizetype>> open;
    for (qsizetype i = 0; i < count; ++i) {
        if (!pieces.at(i).tag)
            continue;
        const QString name = OpeningName(pieces.at(i).text);
        if (!name.isEmpty()) {
            open.append({ name, i });
            continue;
        }
        for (qsizetype k = open.size() - 1; k >= 0; --k) {
            if (Closes(pieces.at(i).text, open.at(k).first)) {
                partner[std::size_t(open.at(k).second)] = i;
                partner[std::size_t(i)] = open.at(k).second;
                open.resize(k);
                break;
            }
        }
    }

    // The elements that style one text of the run and hold nothing else, outermost first.
    struct Wrap {
        qsizetype open;
        qsizetype text;
        qsizetype close;
    };
    QList<Wrap> wraps;
    std::vector<bool> wrapped(std::size_t(count), false);
    for (qsizetype o = 0; o < count; ++o) {
        const qsizetype c = partner[std::size_t(o)];
        if (c <= o || c < first || o > last || (o < first && c > last))
            continue;
        qsizetype text = -1;
        bool one = true;
        for (qsizetype k = o + 1; k < c && one; ++k) {
            if (pieces.at(k).tag)
                one = partner[std::size_t(k)] > o && partner[std::size_t(k)] < c;
            else if (!IsBlank(pieces.at(k)))
                one = std::exchange(text, k) < 0;
        }
        if (!one || text < 0)
            continue;
        wraps.append({ o, text, c });
        for (qsizetype k = o; k <= c; ++k)
            wrapped[std::size_t(k)] = true;
        o = c;
    }

    QString body = translation;
    qsizetype from = 0;
    for (const Wrap& wrap : wraps) {
        const auto [at, length] = DictionaryPasses::FindLoosely(body, pieces.at(wrap.text).text.trimmed(), from);
        if (at < 0 || InsideReference(body, at) || InsideReference(body, at + length))
            continue;
        QString opening;
        for (qsizetype k = wrap.open; k < wrap.text; ++k)
            opening += pieces.at(k).tag ? pieces.at(k).text : QString();
        QString closing;
        for (qsizetype k = wrap.text + 1; k <= wrap.close; ++k)
            closing += pieces.at(k).tag ? pieces.at(k).text : QString();
        body.insert(at + length, closing);
        body.insert(at, opening);
        from = at + opening.size() + length + closing.size();
    }
    QString out;
    for (qsizetype i = 0; i < first; ++i)
        out += wrapped[std::size_t(i)] ? QString() : pieces.at(i).text;
    out += body;
    for (qsizetype i = last + 1; i < count; ++i)
        out += wrapped[std::size_t(i)] ? QString() : pieces.at(i).text;
    return out;
}

// A page's text as its reader reads it, for a message: the tags left out, the references
// decoded, each run of white space one blank.
QString ReadableText(const QString& html, const BookSettings& book)
{
    QString text;
    for (const RunPiece& piece : RunPieces(html)) {
        if (!piece.tag)
            text += piece.text;
    }
    const QByteArray bytes = text.toLatin1();
    text = HTMLUtils::OutputEncoding(book) == u"utf8" ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    return HtmlEntities::DecodingFromHTML(text).simplified();
}

// Every marked run the page still holds, except those of the sections given: one message each,
// naming its original.
QStringList UntranslatedRuns(const QString& text, const QSet<QString>& translated, const QString& pageName,
    const QString& language, const BookSettings& book)
{
    static const QRegularExpression open(QStringLiteral("<!--str-([^>]*?)-->"));
    QStringList messages;
    for (auto it = open.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        if (translated.contains(name.toCaseFolded()))
            continue;
        const int end = Text::InStrExact(
            int(m.capturedEnd()) + 1, text, QStringLiteral("<!--/str-") + name + QStringLiteral("-->"));
        if (end == 0)
            continue;
        messages.append(QStringLiteral("No translation for section ") + name + QStringLiteral(" in page ") + pageName
            + QStringLiteral(" for ") + language + QStringLiteral(": \"")
            + ReadableText(text.mid(m.capturedEnd(), end - 1 - m.capturedEnd()), book) + u'"');
    }
    return messages;
}

// The first page element of data whose page attribute is name.
pugi::xml_node PageElement(pugi::xml_node data, const char* name)
{
    for (pugi::xml_node page : data.children("page")) {
        if (std::strcmp(page.attribute("page").value(), name) == 0)
            return page;
    }
    return {};
}

struct DictMessages {
    const char* page;
    QString noData;
    QString noSections;
    QString noText;
    QString noOriginal;
};

TranslationApplier::Translations BuildDict(
    pugi::xml_node data, QStringList& errors, const QString& language, const DictMessages& m)
{
    TranslationApplier::Translations dict;
    if (!data) {
        errors.append(m.noData);
        return dict;
    }
    const pugi::xml_node page = PageElement(data, m.page);
    if (!page)
        return dict;
    if (!page.child("section")) {
        errors.append(m.noSections);
        return dict;
    }
    for (pugi::xml_node section : page.children("section")) {
        const pugi::xml_node first = section.first_child();
        const QString name = QString::fromUtf8(section.attribute("section").value());
        if (!first) {
            errors.append(m.noText + name + QStringLiteral(" in ") + language + QStringLiteral(" folder"));
            continue;
        }
        const pugi::xml_node second = first.next_sibling();
        if (!second) {
            errors.append(
                m.noOriginal + NodeValue(first) + QStringLiteral(" in ") + language + QStringLiteral(" folder"));
            continue;
        }
        const QString original = NodeValue(second.first_child());
        // An empty original would match between any two tags.
        if (second.first_child() && !original.isEmpty())
            dict.SetValue(original, NodeValue(first));
    }
    return dict;
}

// What a page element names: the contents file, the home page, a page file, or nothing usable.
struct PageTarget {
    QString key;
    QString file;
    bool valid = false;
};

PageTarget TargetOf(const QString& attribute, const BookSettings& book, const QString& folder, const QString& suffix)
{
    PageTarget target;
    const bool chm = IsCHMBook(book);
    if (Text::Equals(attribute, QStringLiteral("toc"))) {
        target.key = QStringLiteral("toc");
        target.file
            = SafeFiles::SafeChildPath(folder, chm ? QStringLiteral("contents.hhc") : QStringLiteral("toc") + suffix);
        target.valid = !target.file.isEmpty();
        return target;
    }
    // The leading number of the attribute: below 100000 (or none) is the home page.
    qsizetype digits = 0;
    while (digits < attribute.size() && attribute.at(digits).isDigit() && attribute.at(digits).unicode() < 0x80)
        ++digits;
    const bool home = digits == 0 || (digits < 7 && attribute.left(digits).toInt() < 100000);
    if (home) {
        target.key = chm ? QStringLiteral("index") : HTMLUtils::BookIndexFileName(&book);
        if (target.key.isEmpty())
            return target;
        target.file = chm
            ? SafeFiles::SafeChildPath(QDir(folder).filePath(QStringLiteral("html")), QStringLiteral("index.htm"))
            : SafeFiles::SafeChildPath(folder, target.key + suffix);
        target.valid = !target.file.isEmpty();
        return target;
    }
    // A page id names a file only when it is digits alone.
    if (digits != attribute.size())
        return target;
    target.key = attribute;
    target.file = SafeFiles::SafeChildPath(QDir(folder).filePath(QStringLiteral("html")), attribute + suffix);
    target.valid = !target.file.isEmpty();
    return target;
}

QStringList TranslateTOC(
    const QString& file, const QString& language, const DictionaryPasses& passes, const BookSettings& book)
{
    QStringList messages;
    if (file.isEmpty()) {
        messages.append(QStringLiteral("Invalid page file reference."));
        return messages;
    }
    const QString name = QFileInfo(file).fileName();
    const QFileInfo info(file);
    if (!info.exists() || info.isSymLink()) {
        messages.append(
            QStringLiteral("Missing file: ") + name + QStringLiteral(" in ") + language + QStringLiteral(" folder"));
        return messages;
    }
    std::optional<QString> text = info.isFile() ? ReadBytes(file) : std::nullopt;
    if (!text) {
        messages.append(
            QStringLiteral("Can't read file ") + name + QStringLiteral(" in ") + language + QStringLiteral(" folder."));
        return messages;
    }
    *text = IsCHMBook(book) ? passes.HHCNames(*text) : passes.BetweenTags(*text);
    if (!WriteBytes(file, *text))
        messages.append(QStringLiteral("Can't write changes to file ") + name + QStringLiteral(" in ") + language
            + QStringLiteral(" folder"));
    return messages;
}

QStringList TranslatePage(const BookSettings& book, pugi::xml_node page, const QString& file, const QString& language,
    const DictionaryPasses& passes)
{
    QStringList messages;
    const QString suffix = IsCHMBook(book) ? QStringLiteral(".htm") : QStringLiteral(".html");
    if (file.isEmpty()) {
        messages.append(QStringLiteral("Invalid page file reference in ") + language + QStringLiteral(" folder."));
        return messages;
    }
    const QString fileName = QFileInfo(file).fileName();
    const QFileInfo info(file);
    if (!info.exists() || info.isSymLink()) {
        messages.append(QStringLiteral("Missing file: ") + fileName + QStringLiteral(" in ") + language
            + QStringLiteral(" folder"));
        return messages;
    }
    if (!page) {
        messages.append(QStringLiteral("Invalid XML reference for ") + fileName + QStringLiteral(" in ") + language
            + QStringLiteral(" folder"));
        return messages;
    }
    const QString pageName = Text::ReplaceFirst(fileName, suffix, QString());
    if (Text::Equals(pageName, QStringLiteral("toc")))
        return messages;
    std::optional<QString> text = info.isFile() ? ReadBytes(file) : std::nullopt;
    if (!text) {
        messages.append(QStringLiteral("Can't read file ") + fileName + QStringLiteral(" in ") + language
            + QStringLiteral(" folder."));
        return messages;
    }
    const PageEncoding encoding(book, false);
    QString description;
    QString title;
    QStringList keywords;
    // The marked runs translated, by their folded names.
    QSet<QString> translatedRuns;
    for (pugi::xml_node section : page.children("section")) {
        const QString name = QString::fromUtf8(section.attribute("section").value());
        const pugi::xml_node first = section.first_child();
        if (!first) {
            messages.append(QStringLiteral("Error reading translation content for section ") + name
                + QStringLiteral(" of page ") + pageName + QStringLiteral(" in ") + language
                + QStringLiteral(" folder"));
            continue;
        }
        const QString translated = NodeValue(first);
        if (Text::Equals(name, QStringLiteral("ZOVPageDescription"))) {
            description = translated;
        } else if (Text::Equals(name, TranslationFile::kPageTitleSection)) {
            title = translated;
        } else if (Text::Equals(name, TranslationFile::kBookTitleSection)) {
            // The book's, not the page's: ApplyTranslationForOneLanguage puts it in.
        } else if (Text::Contains(name, QStringLiteral("ZOVPageKeyWords."))) {
            keywords.append(translated);
        } else if (Text::Contains(name, QStringLiteral("img_"))) {
            const QString number = name.section(u'_', 1, 1);
            const QString kind = name.section(u'_', 2, 2);
            const int tag = Text::InStr(*text, QStringLiteral("<img id=\"") + number + u'"');
            if (tag == 0 || number.isEmpty())
                continue;
            if (Text::Equals(kind, QStringLiteral("alt")) || Text::Equals(kind, QStringLiteral("title"))) {
                ReplaceAttribute(*text, tag - 1, kind.toLower(), encoding.Attribute(translated));
            } else if (Text::Equals(kind, QStringLiteral("caption"))) {
                const pugi::xml_node original = first.next_sibling().first_child();
                const QString caption = NodeValue(original);
                if (!original || caption.isEmpty())
                    continue;
                // Tidy may have wrapped the caption across lines.
                const auto [at, length] = DictionaryPasses::FindLoosely(*text, encoding.Text(caption), tag - 1);
                if (at >= 0)
                    text->replace(at, length, encoding.Text(translated));
            }
        } else {
            const QString open = QStringLiteral("<!--str-") + name + QStringLiteral("-->");
            const QString close = QStringLiteral("<!--/str-") + name + QStringLiteral("-->");
            const int start = Text::InStr(*text, open);
            if (start == 0) {
                messages.append(QStringLiteral("Couldn't find start tag for section ") + name
                    + QStringLiteral(" in page ") + pageName + QStringLiteral(" for ") + language);
                continue;
            }
            const int end = Text::InStr(start, *text, close);
            if (end == 0) {
                messages.append(QStringLiteral("Couldn't find end tag for section ") + name
                    + QStringLiteral(" in page ") + pageName + QStringLiteral(" for ") + language);
                continue;
            }
            const int runEnd = end + int(close.size());
            const QString run = text->mid(start - 1, runEnd - start);
            const int link = Text::InStr(run, QStringLiteral("<a href"));
            translatedRuns.insert(name.toCaseFolded());
            if (link == 0) {
                const QString inner = text->mid(start - 1 + open.size(), end - start - open.size());
                text->replace(start - 1, runEnd - start, WithLooksOf(inner, encoding.Text(translated)));
            } else {
                const int gt = Text::InStr(start - 1 + link, *text, QStringLiteral(">"));
                const int closeLink = gt == 0 ? 0 : Text::InStr(gt, *text, QStringLiteral("</a>"));
                if (closeLink != 0 && closeLink < runEnd)
                    text->replace(gt, closeLink - gt - 1,
                        WithLooksOf(text->mid(gt, closeLink - gt - 1), encoding.Text(translated)));
            }
        }
    }
    messages += UntranslatedRuns(*text, translatedRuns, pageName, language, book);
    *text = passes.OutsideTags(*text);
    if (!title.trimmed().isEmpty())
        ReplaceTitle(*text, encoding.Text(title));
    if (!description.trimmed().isEmpty())
        ReplaceMetaContent(*text, QStringLiteral("description"), encoding.Attribute(description));
    const QString joined = keywords.join(u' ');
    if (!joined.trimmed().isEmpty()) {
        // An HTML Help page carries its keywords in its keyword object instead.
        if (IsCHMBook(book))
            ReplaceCHMKeywords(*text, joined, encoding);
        else
            ReplaceMetaContent(*text, QStringLiteral("keywords"), encoding.Attribute(joined));
    }
    *text = Globals::StripHTMLTranslationTags(*text);
    if (!WriteBytes(file, *text))
        messages.append(QStringLiteral("Can't write changes to file ") + fileName + QStringLiteral(" in ") + language
            + QStringLiteral(" folder"));
    return messages;
}

// A page that no page element names: the contents and navigation texts put in, the markers
// taken out.
QStringList TranslateUnnamedPage(const BookSettings& book, const QString& file, const QString& language,
    const QString& suffix, const DictionaryPasses& passes)
{
    QStringList messages;
    const QFileInfo info(file);
    if (info.isSymLink())
        return messages;
    std::optional<QString> text = ReadBytes(file);
    if (!text) {
        messages.append(QStringLiteral("Can't read file ") + info.fileName() + QStringLiteral(" in ") + language
            + QStringLiteral(" folder."));
        return messages;
    }
    messages += UntranslatedRuns(*text, {}, Text::ReplaceFirst(info.fileName(), suffix, QString()), language, book);
    const QString translated = Globals::StripHTMLTranslationTags(passes.OutsideTags(*text));
    if (translated != *text && !WriteBytes(file, translated))
        messages.append(QStringLiteral("Can't write changes to file ") + info.fileName() + QStringLiteral(" in ")
            + language + QStringLiteral(" folder"));
    return messages;
}

} // namespace

namespace TranslationApplier {

QString LanguageName(const QString& languageFile)
{
    return Text::ReplaceFirst(QFileInfo(languageFile).fileName(), kLanguageExtension, QString());
}

Translations BuildTOCTranslationsDict(pugi::xml_node data, QStringList& errors, const QString& language)
{
    const QString in = QStringLiteral(" in ") + language + QStringLiteral(" folder.");
    return BuildDict(data, errors, language,
        { "toc", QStringLiteral("Couldn't build TOC listings."), QStringLiteral("Couldn't create TOC listings") + in,
            QStringLiteral("Error accessing text value for TOC section "),
            QStringLiteral("Couldn't access original value for \"toc\" listing: ") });
}

Translations BuildMiscTranslationsDict(pugi::xml_node data, QStringList& errors, const QString& language)
{
    const QString in = QStringLiteral(" in ") + language + QStringLiteral(" folder.");
    return BuildDict(data, errors, language,
        { "Miscellaneous", QStringLiteral("Couldn't build \"Miscellaneous\" listings") + in,
            QStringLiteral("Couldn't create \"Miscellaneous\" listings") + in,
            QStringLiteral("Error accessing text value for \"Miscellaneous\" section "),
            QStringLiteral("Couldn't access original value for \"Miscellaneous\" listing: ") });
}

QStringList ApplyTranslationToTOC(const QString& file, const QString& language, const Translations* toc,
    const Translations* misc, const BookSettings& book)
{
    const bool chm = IsCHMBook(book);
    return TranslateTOC(file, language, PassesOf(toc, misc, PageEncoding(book, chm), chm, chm), book);
}

QStringList ApplyTranslationToOneFile(const BookSettings& book, pugi::xml_node page, const QString& file,
    const QString& language, const Translations* toc, const Translations* misc)
{
    return TranslatePage(
        book, page, file, language, PassesOf(toc, misc, PageEncoding(book, false), false, IsCHMBook(book)));
}

namespace {

// The book's title as the language file translates it: the home page's title for an HTML Help
// book, whose home page bears the book's title; the book title section otherwise. Empty when the
// language file has none.
QString TranslatedBookTitle(const BookSettings& book, pugi::xml_node data)
{
    const QString wanted = IsCHMBook(book) ? TranslationFile::kPageTitleSection : TranslationFile::kBookTitleSection;
    for (pugi::xml_node page : data.children("page")) {
        for (pugi::xml_node section : page.children("section")) {
            if (Text::Equals(QString::fromUtf8(section.attribute("section").value()), wanted))
                return NodeValue(section.first_child()).trimmed();
        }
    }
    return {};
}

// The value of the project file's line that starts with key (through "\r\n") replaced.
bool ReplaceLineValue(QString& text, const QString& key, const QString& value)
{
    const int at = Text::InStrExact(1, text, QStringLiteral("\r\n") + key);
    if (at == 0)
        return false;
    const int start = at + 1 + int(key.size());
    const int end = Text::InStrExact(start, text, QStringLiteral("\r\n"));
    if (end == 0)
        return false;
    text.replace(start, end - start - 1, value);
    return true;
}

// An HTML Help project's title and window caption in the language.
void ApplyTitleToCHMProject(const QString& file, const QString& title, const QString& language, QStringList& errors)
{
    std::optional<QString> text = QFileInfo(file).isFile() ? ReadBytes(file) : std::nullopt;
    if (!text)
        return;
    // Windows-1252, one character a byte, as the build writes the project.
    const QString line = QString::fromLatin1(Windows1252::WithReplacement(CHMProject::LineValue(title), '?'));
    QString caption = line;
    caption.replace(u'"', u'\'');
    bool found = ReplaceLineValue(*text, QStringLiteral("Title="), line);
    const int window = Text::InStrExact(1, *text, QStringLiteral("\r\nmainwindow=\""));
    const int captionStart = window == 0 ? 0 : window + 2 + int(QStringLiteral("mainwindow=\"").size());
    const int captionEnd = captionStart == 0 ? 0 : Text::InStrExact(captionStart, *text, QStringLiteral("\","));
    if (captionEnd != 0) {
        text->replace(captionStart - 1, captionEnd - captionStart, caption);
        found = true;
    }
    if (!found)
        return;
    if (!WriteBytes(file, *text))
        errors.append(QStringLiteral("Couldn't write the translated title to ") + QFileInfo(file).fileName()
            + QStringLiteral(" file in ") + language + QStringLiteral(" folder."));
}

// An Apple Help bundle's title in the language folder's InfoPlist.strings.
void ApplyTitleToBundleStrings(
    const QString& languageFolder, const QString& title, const QString& language, QStringList& errors)
{
    const QString file = SafeFiles::SafeChildPath(languageFolder, QStringLiteral("InfoPlist.strings"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (!SafeFiles::AtomicWrite(file, AppleHelpBundle::InfoPlistStringsBytes(title), SafeFiles::Sync::Deferred))
        errors.append(QStringLiteral("Couldn't write the translated title to InfoPlist.strings in ") + language
            + QStringLiteral(" folder."));
}

} // namespace

void ApplyTranslationLanguageToCHMProjectFile(const BookSettings& book, const QString& language,
    const QString& languageFolder, QStringList& errors, const MSLocaleTable& locales)
{
    if (languageFolder.isEmpty() || !QFileInfo(languageFolder).isDir()) {
        errors.append(QStringLiteral("Invalid folder reference for ") + language + QStringLiteral(" folder."));
        return;
    }
    const QString name = book.Title() + QStringLiteral(" HHP File.hhp");
    const QString file = SafeFiles::SafeChildPath(languageFolder, name);
    if (file.isEmpty()) {
        errors.append(QStringLiteral("Invalid file reference in ") + language + QStringLiteral(" folder."));
        return;
    }
    const QFileInfo info(file);
    if (!info.exists() || info.isSymLink()) {
        errors.append(
            QStringLiteral("Missing file: ") + name + QStringLiteral(" in ") + language + QStringLiteral(" folder"));
        return;
    }
    std::optional<QString> text = info.isFile() ? ReadBytes(file) : std::nullopt;
    if (!text) {
        errors.append(
            QStringLiteral("Can't read file ") + name + QStringLiteral(" in ") + language + QStringLiteral(" folder."));
        return;
    }
    const int at = Text::InStr(*text, QStringLiteral("Language=0x"));
    if (at == 0) {
        errors.append(QStringLiteral("Couldn't find language tag in file ") + name + QStringLiteral(" of ") + language
            + QStringLiteral(" folder."));
        return;
    }
    const QString locale = locales.FirstLocaleMatch(language);
    if (locale.isEmpty()) {
        errors.append(QStringLiteral("Couldn't find locale tag for ") + name + QStringLiteral(" file in ") + language
            + QStringLiteral(" folder."));
        return;
    }
    const int lineEnd = Text::InStrExact(at, *text, QStringLiteral("\r\n"));
    if (lineEnd == 0)
        return;
    text->replace(at - 1, lineEnd - at,
        QStringLiteral("Language=0x") + QString::fromLatin1(Windows1252::WithReplacement(locale, '?')));
    if (!WriteBytes(file, *text))
        errors.append(QStringLiteral("Couldn't write locale flag changes to ") + name + QStringLiteral(" file in ")
            + language + QStringLiteral(" folder."));
}

std::unique_ptr<LanguageFile> ReadLanguageFile(const QString& languageFile, QString& problem, Progress* progress)
{
    const QString language = LanguageName(languageFile);
    const QString fileName = QFileInfo(languageFile).fileName();
    const auto aborted = [&](const QString& why) {
        problem = QStringLiteral("Couldn't open ") + language + QStringLiteral(" language file ") + fileName
            + QStringLiteral(" (") + why + QStringLiteral("). Translating all its files was aborted.");
        return nullptr;
    };
    // The step shows while the language file is read, which for a large book takes a while of
    // its own.
    const QString step = QStringLiteral("Applying translations to ") + language + QStringLiteral(" files");
    const auto reading = [progress, &step] {
        if (progress != nullptr)
            progress->ShowProgress(step, 0, 0, QString());
    };
    reading();
    auto parsed = std::make_unique<LanguageFile>();
    parsed->file = languageFile;
    parsed->language = language;
    // Read, then parsed in place: the step shows between the two.
    switch (RegularFiles::Read(languageFile, parsed->bytes, kMaxLanguageFile, RegularFiles::Links::Refuse)) {
    case RegularFiles::ReadResult::Ok:
        break;
    case RegularFiles::ReadResult::TooLarge:
        return aborted(QStringLiteral("it is larger than ") + RegularFiles::SizeText(kMaxLanguageFile));
    case RegularFiles::ReadResult::Missing:
    case RegularFiles::ReadResult::NotRegular:
        return aborted(QStringLiteral("it is missing or is not a regular file"));
    case RegularFiles::ReadResult::ReadError:
        return aborted(QStringLiteral("it cannot be read"));
    }
    reading();
    if (XMLBounds::TreeSize(parsed->bytes.constData(), std::size_t(parsed->bytes.size())) > kMaxLanguageTree) {
        problem = QStringLiteral("The language file ") + fileName
            + QStringLiteral(" holds more elements than any book's translation needs, so it was not read. Translating "
                             "all its files was aborted.");
        return nullptr;
    }
    if (const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(parsed->bytes); !decoded.Ok()) {
        problem = XMLEncoding::RefusalText(languageFile, decoded)
            + QStringLiteral(" Translating all its files was aborted.");
        return nullptr;
    }
    if (parsed->bytes.isEmpty())
        return aborted(QStringLiteral("it is empty"));
    // Lines are counted before the parse, which works in the bytes themselves.
    const QByteArray original = parsed->bytes;
    const pugi::xml_parse_result result = parsed->document.load_buffer_inplace(
        parsed->bytes.data(), std::size_t(parsed->bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        const qsizetype offset = std::clamp<qsizetype>(qsizetype(result.offset), 0, original.size());
        const qsizetype line = QByteArrayView(original).first(offset).count('\n') + 1;
        return aborted(QStringLiteral("line ") + QString::number(line) + QStringLiteral(": ")
            + QString::fromUtf8(result.description()));
    }
    const pugi::xml_node root = parsed->document.first_child();
    parsed->data = root.type() == pugi::node_element ? root.first_child() : pugi::xml_node();
    if (!parsed->data || parsed->data.type() != pugi::node_element) {
        problem = QStringLiteral("Problem parsing the language file for ") + language
            + QStringLiteral(". Translating all its files was aborted.");
        return nullptr;
    }
    return parsed;
}

QStringList MissingListings(const BookSettings& book, pugi::xml_node data,
    const QList<QPair<QString, QString>>& contents, const QString& language)
{
    const auto sectionNames = [data](const char* page) {
        QSet<QString> names;
        for (pugi::xml_node section : PageElement(data, page).children("section"))
            names.insert(QString::fromUtf8(section.attribute("section").value()));
        return names;
    };
    QStringList messages;
    const QString forLanguage = QStringLiteral(" for ") + language;
    const QSet<QString> toc = sectionNames("toc");
    for (const auto& [id, name] : contents) {
        if (!toc.contains(id))
            messages.append(QStringLiteral("No translation for the contents entry \"") + name
                + QStringLiteral("\" (page ") + id + u')' + forLanguage);
    }
    const QSet<QString> misc = sectionNames("Miscellaneous");
    for (const auto& [section, text] : TranslationFile::NavigationTexts(book)) {
        if (!misc.contains(section))
            messages.append(QStringLiteral("No translation for the navigation text \"") + text
                + QStringLiteral("\" (section ") + section + u')' + forLanguage);
    }
    return messages;
}

QStringList ApplyTranslationForOneLanguage(const BookSettings& book, const LanguageFile& languageFile,
    const QString& languageFolder, const MSLocaleTable& locales, Progress* progress,
    const QList<QPair<QString, QString>>& contentsEntries)
{
    QStringList errors;
    const QString& language = languageFile.language;
    const bool chm = IsCHMBook(book);
    if (chm)
        ApplyTranslationLanguageToCHMProjectFile(book, language, languageFolder, errors, locales);

    // The step shows while the dictionaries are made, which for a large book take a while of
    // their own.
    const QString step = QStringLiteral("Applying translations to ") + language + QStringLiteral(" files");
    const auto reading = [progress, &step] {
        if (progress != nullptr)
            progress->ShowProgress(step, 0, 0, QString());
    };
    const pugi::xml_node data = languageFile.data;
    if (const QString title = TranslatedBookTitle(book, data); !title.isEmpty()) {
        if (chm)
            ApplyTitleToCHMProject(
                SafeFiles::SafeChildPath(languageFolder, book.Title() + QStringLiteral(" HHP File.hhp")), title,
                language, errors);
        else if (ExportFolders::IsAppleBundleBuild(book))
            ApplyTitleToBundleStrings(languageFolder, title, language, errors);
    }
    QList<pugi::xml_node> pages;
    for (pugi::xml_node page : data.children("page"))
        pages.append(page);

    reading();
    QStringList tocErrors;
    const Translations toc = BuildTOCTranslationsDict(data, tocErrors, language);
    errors += tocErrors;
    QStringList miscErrors;
    const Translations misc = BuildMiscTranslationsDict(data, miscErrors, language);
    errors += miscErrors;
    errors += MissingListings(book, data, contentsEntries, language);

    reading();
    // Prepared once for every file of the language.
    const DictionaryPasses pagePasses = PassesOf(&toc, &misc, PageEncoding(book, false), false, chm);
    const std::optional<DictionaryPasses> hhcPasses
        = chm ? std::optional(PassesOf(&toc, &misc, PageEncoding(book, true), true, true)) : std::nullopt;
    const DictionaryPasses& tocPasses = hhcPasses ? *hhcPasses : pagePasses;
    const QString suffix = chm ? QStringLiteral(".htm") : QStringLiteral(".html");
    // Folded, so that keys differing in letter case count as one.
    QSet<QString> done;
    QSet<QString> doneFiles;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (progress != nullptr)
            progress->ShowProgress(step, i, std::max<qsizetype>(pages.size() - 1, 1), QString());
        const QString attribute = QString::fromUtf8(pages.at(i).attribute("page").value());
        // "Miscellaneous" leads to the home page, like any name below the first page id: it is
        // applied there unless a page element of the home page came first.
        if (attribute.isEmpty())
            continue;
        const PageTarget target = TargetOf(attribute, book, languageFolder, suffix);
        if (!target.valid) {
            errors.append(QStringLiteral("Invalid page file reference in ") + language + QStringLiteral(" folder."));
            continue;
        }
        const QString key = target.key.toCaseFolded();
        if (done.contains(key))
            continue;
        done.insert(key);
        doneFiles.insert(QFileInfo(target.file).absoluteFilePath());
        if (target.key == QStringLiteral("toc"))
            errors += TranslateTOC(target.file, language, tocPasses, book);
        else
            errors += TranslatePage(book, pages.at(i), target.file, language, pagePasses);
    }
    // Page names and navigation texts stand in pages that have nothing of their own to translate
    // too: every other page of the folder gets them.
    const QString contents
        = QDir(languageFolder).filePath(chm ? QStringLiteral("contents.hhc") : QStringLiteral("toc") + suffix);
    QDirIterator files(
        languageFolder, { u'*' + suffix, QStringLiteral("contents.hhc") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QFileInfo(files.next()).absoluteFilePath();
        if (doneFiles.contains(file))
            continue;
        if (file == QFileInfo(contents).absoluteFilePath())
            errors += TranslateTOC(file, language, tocPasses, book);
        else if (Text::EndsWith(file, suffix))
            errors += TranslateUnnamedPage(book, file, language, suffix, pagePasses);
    }
    return errors;
}

void RemoveTranslationTags(const QString& item, const QString& pageSuffix, const std::function<void()>& afterEach)
{
    const QFileInfo info(item);
    if (item.isEmpty() || !info.exists() || info.isSymLink())
        return;
    if (info.isFile()) {
        if (!Text::EndsWith(info.fileName(), pageSuffix))
            return;
        const std::optional<QString> text = ReadBytes(item);
        if (!text)
            return;
        const QString stripped = Globals::StripHTMLTranslationTags(*text);
        if (stripped != *text)
            WriteBytes(item, stripped);
        if (afterEach)
            afterEach();
        return;
    }
    if (!info.isDir())
        return;
    const QFileInfoList children = QDir(item).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& child : children)
        RemoveTranslationTags(child.absoluteFilePath(), pageSuffix, afterEach);
}

} // namespace TranslationApplier
