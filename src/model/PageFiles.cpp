#include "model/PageFiles.h"

#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"
#include "platform/XMLEncoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace PageFiles {

namespace {

bool ForbiddenInXML(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    // "&" rather than "&&": no branches, so that scans over whole files can be vectorised.
    return (value < 0x20) & (value != 0x09) & (value != 0x0A) & (value != 0x0D);
}

// Files in UTF-16 or UTF-32 carry zero bytes as a matter of course; only files in a single-byte
// or UTF-8 encoding can be checked and repaired byte by byte.
bool IsWideEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    return bytes.size() >= 2 && (bytes.at(0) == 0 || bytes.at(1) == 0);
}

bool HasForbiddenBytes(const QByteArray& bytes)
{
    if (IsWideEncoding(bytes))
        return false;
    // Every page is read through here on a build: a block is tested without a branch per byte,
    // which the compiler turns into vector code, and the answer is checked once per block.
    constexpr qsizetype kBlock = 4096;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype start = 0; start < size; start += kBlock) {
        const qsizetype end = qMin(size, start + kBlock);
        // A byte, not a bool: the compiler vectorises an OR over bytes but not over bools.
        unsigned char found = 0;
        for (qsizetype i = start; i < end; ++i)
            found |= static_cast<unsigned char>(ForbiddenInXML(data[i]));
        if (found)
            return true;
    }
    return false;
}

enum class ReadResult { Ok, Missing, ReadError, NotWellFormed, Refused };

// The whole of a page file. A link is refused like anything else that is not a plain file, so
// that neither a read nor a repair reaches a file outside the book's folders.
ReadResult ReadPlainFile(const QString& file, QByteArray& bytes)
{
    switch (RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)) {
    case RegularFiles::ReadResult::Ok:
        return ReadResult::Ok;
    case RegularFiles::ReadResult::Missing:
    case RegularFiles::ReadResult::NotRegular:
    // Left out like a missing page; a repair never copies it.
    case RegularFiles::ReadResult::TooLarge:
        return ReadResult::Missing;
    case RegularFiles::ReadResult::ReadError:
        break;
    }
    return ReadResult::ReadError;
}

QByteArray WithoutForbiddenBytes(const QByteArray& bytes)
{
    QByteArray repaired;
    repaired.reserve(bytes.size());
    for (const char byte : bytes) {
        if (!ForbiddenInXML(byte))
            repaired.append(byte);
    }
    return repaired;
}

ReadResult ParseFile(const QString& file, pugi::xml_document& doc, bool* repaired, QString* refusal)
{
    QByteArray bytes;
    const ReadResult read = ReadPlainFile(file, bytes);
    if (read != ReadResult::Ok)
        return read;
    const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
    if (!decoded.Ok()) {
        if (refusal != nullptr)
            *refusal = XMLEncoding::RefusalText(file, decoded);
        return ReadResult::Refused;
    }
    // The document model is lenient about control characters that XML forbids; a strict reader
    // refuses them, and so does this one: they are left out of what is read, and the file keeps
    // them until the page is saved.
    if (HasForbiddenBytes(bytes)) {
        bytes = WithoutForbiddenBytes(bytes);
        if (repaired != nullptr)
            *repaired = true;
    }
    const pugi::xml_parse_result result
        = doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    return result ? ReadResult::Ok : ReadResult::NotWellFormed;
}

// Whether the writer is yet to hear of this file's forbidden bytes: each file is told once, and
// again only when it changed since. Asked from the commands' threads.
bool FirstToTell(const QString& file)
{
    static std::mutex lock;
    static QHash<QString, std::pair<qint64, qint64>> told;
    const QFileInfo info(file);
    const std::pair<qint64, qint64> state { info.size(), info.lastModified().toMSecsSinceEpoch() };
    const std::lock_guard<std::mutex> hold(lock);
    const auto it = told.constFind(file);
    if (it != told.cend() && *it == state)
        return false;
    told.insert(file, state);
    return true;
}

} // namespace

std::unique_ptr<pugi::xml_document> GetXMLDocForFile(const QString& file, bool* repaired, QString* refusal)
{
    bool left = false;
    auto doc = std::make_unique<pugi::xml_document>();
    if (ParseFile(file, *doc, &left, refusal) != ReadResult::Ok)
        return nullptr;
    if (repaired != nullptr)
        *repaired = left;
    return doc;
}

std::unique_ptr<pugi::xml_document> GetXMLDocForFolderRef(const ModelContext& context, const FolderRef* ref)
{
    if (ref == nullptr)
        return nullptr;
    const QString file = ref->SourceFile(context);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return nullptr;
    bool repaired = false;
    QString refusal;
    auto doc = GetXMLDocForFile(file, &repaired, &refusal);
    if (repaired && FirstToTell(file))
        context.Alert(RepairMessage(*ref));
    if (!refusal.isEmpty() && FirstToTell(file))
        context.Alert(QStringLiteral("Page \"") + ref->name + QStringLiteral("\": ") + refusal);
    return doc;
}

QString RepairMessage(const FolderRef& page)
{
    return QStringLiteral("The page file of \"") + page.name + QStringLiteral("\" (") + QString::number(page.id)
        + QStringLiteral(") holds bytes that XML forbids; they were left out of what was read. They go from the "
                         "file when the page is saved in its editor, and the file as it was is then kept beside it.");
}

namespace {

// The 1-based line of a byte offset, and that line's text, shortened.
std::pair<qsizetype, QString> LineAt(const QByteArray& bytes, qsizetype offset)
{
    offset = qBound<qsizetype>(0, offset, bytes.size());
    const qsizetype start = offset == 0 ? 0 : bytes.lastIndexOf('\n', offset - 1) + 1;
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    QString text = QString::fromUtf8(bytes.mid(start, end - start)).trimmed();
    constexpr qsizetype kShown = 60;
    if (text.size() > kShown)
        text = text.left(kShown) + QStringLiteral("...");
    return { bytes.left(start).count('\n') + 1, text };
}

// Where the first line that a merge left as a conflict marker starts; -1 when there is none.
qsizetype ConflictMarkerAt(const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArray text = bytes.mid(at, end - at);
        if (text.startsWith("<<<<<<<") || text.startsWith(">>>>>>>") || text.trimmed() == "=======")
            return at;
        at = end + 1;
    }
    return -1;
}

} // namespace

QString UnreadableReason(const QString& file)
{
    const QString named = QStringLiteral("The page file \"") + QDir::toNativeSeparators(file) + u'"';
    QByteArray bytes;
    switch (ReadPlainFile(file, bytes)) {
    case ReadResult::Ok:
        break;
    case ReadResult::Missing:
        return named + QStringLiteral(" is missing, is larger than ")
            + RegularFiles::SizeText(RegularFiles::kMaxPageFileBytes) + QStringLiteral(" or is not a regular file.");
    default:
        return named + QStringLiteral(" could not be read.");
    }
    const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
    if (!decoded.Ok())
        return XMLEncoding::RefusalText(file, decoded);
    if (HasForbiddenBytes(bytes))
        bytes = WithoutForbiddenBytes(bytes);
    pugi::xml_document doc;
    const pugi::xml_parse_result result
        = doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (result)
        return {};
    if (const qsizetype marker = ConflictMarkerAt(bytes); marker >= 0) {
        const auto [line, text] = LineAt(bytes, marker);
        return named + QStringLiteral(" holds the conflict markers of a merge that was not finished: line ")
            + QString::number(line) + QStringLiteral(" is \"") + text + QStringLiteral("\".");
    }
    const auto [line, text] = LineAt(bytes, qsizetype(result.offset));
    return named + QStringLiteral(" is not well-formed XML: ") + QString::fromUtf8(result.description())
        + QStringLiteral(" at line ") + QString::number(line)
        + (text.isEmpty() ? QStringLiteral(", which is empty.")
                          : QStringLiteral(", which reads \"") + text + QStringLiteral("\"."));
}

QString NoPageDocumentReason(QByteArray& bytes)
{
    const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
    if (decoded.outcome == XMLEncoding::Decoded::Outcome::Unsupported)
        return QStringLiteral(" is in the encoding \"") + decoded.encoding
            + QStringLiteral("\", which this system cannot read");
    if (!decoded.Ok())
        return QStringLiteral(" holds bytes that are not text in its encoding \"") + decoded.encoding + u'"';
    pugi::xml_document doc;
    const QByteArray checked = HasForbiddenBytes(bytes) ? WithoutForbiddenBytes(bytes) : bytes;
    const pugi::xml_parse_result result
        = doc.load_buffer(checked.constData(), std::size_t(checked.size()), pugi::parse_minimal, pugi::encoding_utf8);
    if (result)
        return {};
    if (const qsizetype marker = ConflictMarkerAt(checked); marker >= 0) {
        const auto [line, text] = LineAt(checked, marker);
        return QStringLiteral(" holds the conflict markers of a merge that was not finished: line ")
            + QString::number(line) + QStringLiteral(" is \"") + text + u'"';
    }
    const auto [line, text] = LineAt(checked, qsizetype(result.offset));
    return QStringLiteral(" is not a well-formed page document (") + QString::fromUtf8(result.description())
        + QStringLiteral(" at line ") + QString::number(line)
        + (text.isEmpty() ? QString() : QStringLiteral(", which reads \"") + text + u'"') + u')';
}

QString PageRTFFromDoc(const pugi::xml_document* doc)
{
    if (doc == nullptr || !doc->first_child())
        return {};
    const pugi::xml_node root = doc->first_child();
    if (!root.first_child())
        return {};
    // A saved page holds a CDATA section here; the empty rtfData element of a new page has no
    // text and reads as the empty text.
    const QString stored = PageDocument::StoredPageText(root);
    QString text = HtmlEntities::DecodingFromHTML(stored);
    // Most pages hold no no-break space: the search is far cheaper than the replacement's scan.
    if (text.contains(QChar(0x00A0)))
        text.replace(QChar(0x00A0), QStringLiteral("&nbsp;"));
    return text;
}

QString PlainTextAsRTF(const QString& text)
{
    // The readers of page text take the body from after the colour table.
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 ");
    rtf.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += u'\\';
            rtf += QChar(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            rtf += QStringLiteral("\\par ");
        } else if (c > 0x7F) {
            // RTF's \u takes a signed 16-bit number.
            rtf += QStringLiteral("\\u") + QString::number(qint16(c)) + u' ';
        } else {
            rtf += QChar(c);
        }
    }
    return rtf + u'}';
}

QString PageRTFToConvert(const pugi::xml_document* doc)
{
    QString rtf = PageRTFFromDoc(doc);
    // Text stored without its RTF header is read as the plain text it is, not lost.
    if (!rtf.isEmpty() && !QStringView(rtf).trimmed().startsWith(QStringLiteral("{\\rtf")))
        return PlainTextAsRTF(rtf);
    if (!rtf.isEmpty() || doc == nullptr || !doc->first_child())
        return rtf;
    // A saved page holds its text in a CDATA section; an element there is a new page's.
    const pugi::xml_node text = doc->first_child().first_child();
    if (text.type() == pugi::node_element && QString::fromUtf8(text.text().get()).trimmed().isEmpty())
        rtf = QStringLiteral("{\\rtf1\\ansi }");
    return rtf;
}

QString PageRTFForFile(const QString& file)
{
    if (file.isEmpty())
        return {};
    const auto doc = GetXMLDocForFile(file);
    return doc ? PageRTFFromDoc(doc.get()) : QString();
}

QString PageRTFForFolderRef(const ModelContext& context, const FolderRef* ref)
{
    const auto doc = GetXMLDocForFolderRef(context, ref);
    return doc ? PageRTFFromDoc(doc.get()) : QString();
}

QString GetPageRootAttribute(const QString& file, const QString& name)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    const auto doc = GetXMLDocForFile(file);
    if (!doc || !doc->first_child())
        return {};
    const QByteArray key = name.toUtf8();
    return QString::fromUtf8(doc->first_child().attribute(key.constData()).value());
}

QString RepairBackupPath(const QString& file)
{
    // A dangling link counts as taken: writing the backup through it would create its target.
    const auto taken = [](const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); };
    QString candidate = file + QStringLiteral(".orig");
    for (int n = 2; taken(candidate); ++n)
        candidate = file + QStringLiteral(".orig-") + QString::number(n);
    return candidate;
}

QString KeepOriginal(const QString& file)
{
    QByteArray original;
    if (ReadPlainFile(file, original) != ReadResult::Ok)
        return {};
    const QString kept = RepairBackupPath(file);
    return SafeFiles::AtomicWrite(kept, original) ? kept : QString();
}

} // namespace PageFiles
