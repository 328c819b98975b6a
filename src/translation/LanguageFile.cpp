// One language file applied to one language folder: its pages, its contents file and the
// language line of an HTML Help project.
//
// Files are read and written as their bytes: each byte a character of the text worked on, so
// that everything outside the replaced runs stays exactly as the build wrote it. What goes in is
// escaped for its place and encoded in the file's own encoding first.

#include "translation/TranslationApplier.h"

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
#include "translation/TranslationMarkup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>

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

// The Keyword parameters of an HTML Help page's keyword object replaced by the keywords, split
// as the build splits them (at blanks and commas, none empty), each in the form of the first
// one. A page without a keyword object stays as it is.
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
    for (const QString& field : fields.split(u' ', Qt::SkipEmptyParts)) {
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
            errors.append(m.noOriginal + NodeValue(first) + QStringLiteral(" (section ") + name
                + QStringLiteral(" has no element with the original text after its translation) in ") + language
                + QStringLiteral(" folder"));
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
    QStringList keywords;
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
            if (link == 0) {
                text->replace(start - 1, runEnd - start, encoding.Text(translated));
            } else {
                const int gt = Text::InStr(start - 1 + link, *text, QStringLiteral(">"));
                const int closeLink = gt == 0 ? 0 : Text::InStr(gt, *text, QStringLiteral("</a>"));
                if (closeLink != 0 && closeLink < runEnd)
                    text->replace(gt, closeLink - gt - 1, encoding.Text(translated));
            }
        }
    }
    *text = passes.OutsideTags(*text);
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
QStringList TranslateUnnamedPage(const QString& file, const QString& language, const DictionaryPasses& passes)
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

QStringList ApplyTranslationForOneLanguage(const BookSettings& book, const QString& languageFile,
    const QString& languageFolder, const MSLocaleTable& locales, Progress* progress)
{
    QStringList errors;
    const QString language = LanguageName(languageFile);
    const QString aborted = QStringLiteral("Couldn't open ") + language
        + QStringLiteral(" language file. Translating all its files was aborted.");
    const bool chm = IsCHMBook(book);
    if (chm)
        ApplyTranslationLanguageToCHMProjectFile(book, language, languageFolder, errors, locales);

    // The step shows while the language file is read and its dictionaries are made, which for a
    // large book take a while of their own.
    const QString step = QStringLiteral("Applying translations to ") + language + QStringLiteral(" files");
    const auto reading = [progress, &step] {
        if (progress != nullptr)
            progress->ShowProgress(step, 0, 0, QString());
    };
    reading();
    // Read, then parsed in place: the step shows between the two.
    QByteArray bytes;
    if (RegularFiles::Read(languageFile, bytes, kMaxLanguageFile, RegularFiles::Links::Refuse)
        != RegularFiles::ReadResult::Ok) {
        errors.append(aborted);
        return errors;
    }
    reading();
    if (XMLBounds::TreeSize(bytes.constData(), std::size_t(bytes.size())) > kMaxLanguageTree) {
        errors.append(QStringLiteral("The language file ") + QFileInfo(languageFile).fileName()
            + QStringLiteral(" holds more elements than any book's translation needs, so it was not read. Translating "
                             "all its files was aborted."));
        return errors;
    }
    if (const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes); !decoded.Ok()) {
        errors.append(XMLEncoding::RefusalText(languageFile, decoded)
            + QStringLiteral(" Translating all its files was aborted."));
        return errors;
    }
    pugi::xml_document document;
    if (bytes.isEmpty()
        || !document.load_buffer_inplace(
            bytes.data(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8)) {
        errors.append(aborted);
        return errors;
    }
    const pugi::xml_node root = document.first_child();
    const pugi::xml_node data = root.type() == pugi::node_element ? root.first_child() : pugi::xml_node();
    if (!data || data.type() != pugi::node_element) {
        errors.append(QStringLiteral("Problem parsing the language file for ") + language
            + QStringLiteral(". Translating all its files was aborted."));
        return errors;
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
        // The navigation texts reach every page through their dictionary; as a page of its own
        // they would only be looked for, in vain, as marked runs of the home page.
        if (attribute.isEmpty() || Text::Equals(attribute, QStringLiteral("Miscellaneous")))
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
            errors += TranslateUnnamedPage(file, language, pagePasses);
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
