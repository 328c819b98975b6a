#include "model/PageFiles.h"

#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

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

enum class ReadResult { Ok, Missing, ReadError, NotWellFormed };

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

ReadResult ParseFile(const QString& file, pugi::xml_document& doc)
{
    QByteArray bytes;
    const ReadResult read = ReadPlainFile(file, bytes);
    if (read != ReadResult::Ok)
        return read;
    // The document model is lenient about control characters that XML forbids; a strict reader
    // refuses them, and so does this one, so that the repair gets its chance.
    if (HasForbiddenBytes(bytes))
        return ReadResult::NotWellFormed;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), std::size_t(bytes.size()));
    return result ? ReadResult::Ok : ReadResult::NotWellFormed;
}

} // namespace

std::unique_ptr<pugi::xml_document> GetXMLDocForFile(const QString& file, QString* repairBackup)
{
    bool repaired = false;
    for (;;) {
        auto doc = std::make_unique<pugi::xml_document>();
        switch (ParseFile(file, *doc)) {
        case ReadResult::Ok:
            return doc;
        case ReadResult::Missing:
        case ReadResult::ReadError:
            return nullptr;
        case ReadResult::NotWellFormed:
            // One repair per read: a file that still does not parse afterwards gives up.
            if (repaired || !RepairFile(file, repairBackup))
                return nullptr;
            repaired = true;
            break;
        }
    }
}

std::unique_ptr<pugi::xml_document> GetXMLDocForFolderRef(const ModelContext& context, const FolderRef* ref)
{
    if (ref == nullptr)
        return nullptr;
    const QString file = ref->SourceFile(context);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return nullptr;
    QString backup;
    auto doc = GetXMLDocForFile(file, &backup);
    // A page is repaired at most once, so the writer hears of it once.
    if (!backup.isEmpty())
        context.Alert(RepairMessage(*ref, backup));
    return doc;
}

QString RepairMessage(const FolderRef& page, const QString& backup)
{
    return QStringLiteral("The page file of \"") + page.name + QStringLiteral("\" (") + QString::number(page.id)
        + QStringLiteral(") held bytes that XML forbids; they were removed from it, and the original was kept as ")
        + backup + u'.';
}

QString PageRTFFromDoc(const pugi::xml_document* doc)
{
    if (doc == nullptr || !doc->first_child())
        return {};
    const pugi::xml_node root = doc->first_child();
    if (!root.first_child())
        return {};
    // A saved page holds a CDATA section here; the empty rtfData element of a new page has no
    // value and reads as the empty text.
    const QString stored = QString::fromUtf8(root.first_child().value());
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

bool RepairFile(const QString& file, QString* backup)
{
    QByteArray original;
    if (ReadPlainFile(file, original) != ReadResult::Ok)
        return false;
    if (IsWideEncoding(original))
        return false;

    QByteArray repaired;
    repaired.reserve(original.size());
    for (const char byte : original) {
        if (!ForbiddenInXML(byte))
            repaired.append(byte);
    }
    if (repaired.size() == original.size())
        return false;

    // The original is kept first, so that a failed rewrite never loses the only copy.
    const QString kept = RepairBackupPath(file);
    if (!SafeFiles::AtomicWrite(kept, original))
        return false;
    // Asked again just before the write, which would follow a link put in the file's place.
    if (!RegularFiles::IsRegular(file, RegularFiles::Links::Refuse) || !SafeFiles::AtomicWrite(file, repaired))
        return false;
    if (backup != nullptr)
        *backup = kept;
    return true;
}

} // namespace PageFiles
