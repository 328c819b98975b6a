#include "platform/Tidy.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QHash>

#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <mutex>

namespace Tidy {

namespace {

// libtidy keeps one tag table for the whole process and rewrites it at the start of every
// parse: the HTML5 parsers and content models first, then, once it has read a doctype that is
// not HTML5 (ours is HTML 4.01), the HTML4 ones. Parsing, repairing and writing all read that
// table, so a document that is between its parse and its save must not meet another thread's
// parse. Documents of one thread may overlap as they always could: the lock is recursive.
std::recursive_mutex& TagTableMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

struct Document::Impl {
    TidyDoc doc = nullptr;
    TidyBuffer errors;
    // Held by every call that reads the table, from the parse until the document is written.
    std::unique_lock<std::recursive_mutex> tagTable;

    void LockTagTable()
    {
        if (!tagTable.owns_lock())
            tagTable = std::unique_lock(TagTableMutex());
    }
};

Document::Document()
    : d(new Impl)
{
    // Until a language is chosen, every new document sets the process's locale from the
    // environment and looks its language up again: writes to state the whole process shares.
    // Chosen once, as the first document would have chosen it, no document writes it again.
    static std::once_flag language;
    std::call_once(language, [] {
        const char* locale = setlocale(LC_ALL, "");
        if (locale == nullptr || !tidySetLanguage(locale))
            tidySetLanguage("en");
    });
    d->doc = tidyCreate();
    tidyBufInit(&d->errors);
    tidySetErrorBuffer(d->doc, &d->errors);
    tidySetInCharEncoding(d->doc, "utf8");
    tidySetOutCharEncoding(d->doc, "utf8");
}

Document::~Document()
{
    // Releasing frees the nodes and the document's own tag hash, never the shared table.
    if (d->tagTable.owns_lock())
        d->tagTable.unlock();
    tidyRelease(d->doc);
    tidyBufFree(&d->errors);
    delete d;
}

void Document::Note(int result)
{
    if (result < 0 || (pStatus >= 0 && result > pStatus))
        pStatus = result;
}

bool Document::SetOption(const QString& name, const QString& value)
{
    const QByteArray optionName = name.toUtf8();
    if (tidyGetOptionByName(d->doc, optionName.constData()) == nullptr)
        return false;
    return tidyOptParseValue(d->doc, optionName.constData(), value.toUtf8().constData()) == yes;
}

bool Document::SetBool(TidyOptionId id, bool value) { return tidyOptSetBool(d->doc, id, value ? yes : no) == yes; }

bool Document::SetInt(TidyOptionId id, qulonglong value) { return tidyOptSetInt(d->doc, id, value) == yes; }

bool Document::SetValue(TidyOptionId id, const QString& value)
{
    return tidyOptSetValue(d->doc, id, value.toUtf8().constData()) == yes;
}

QString Document::OptionValue(const QString& name) const
{
    const QByteArray optionName = name.toUtf8();
    TidyOption option = tidyGetOptionByName(d->doc, optionName.constData());
    if (option == nullptr)
        return {};
    const TidyOptionId id = tidyOptGetId(option);
    if (tidyOptGetType(option) == TidyBoolean)
        return tidyOptGetBool(d->doc, id) ? QStringLiteral("yes") : QStringLiteral("no");
    if (tidyOptGetType(option) == TidyInteger && tidyOptGetValue(d->doc, id) == nullptr)
        return QString::number(tidyOptGetInt(d->doc, id));
    return QString::fromUtf8(tidyOptGetValue(d->doc, id));
}

bool Document::SetOutputEncoding(const QString& tidyName)
{
    return tidySetOutCharEncoding(d->doc, tidyName.toUtf8().constData()) == 0;
}

int Document::ParseString(const QString& html)
{
    // A buffer rather than a C string, so that the whole text is read even past a NUL.
    QByteArray bytes = html.toUtf8();
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(bytes.data()), uint(bytes.size()));
    d->LockTagTable();
    const int result = tidyParseBuffer(d->doc, &input);
    tidyBufDetach(&input);
    Note(result);
    return result;
}

int Document::CleanAndRepair()
{
    d->LockTagTable();
    const int result = tidyCleanAndRepair(d->doc);
    Note(result);
    return result;
}

QByteArray Document::Save(int* result)
{
    TidyBuffer output;
    tidyBufInit(&output);
    d->LockTagTable();
    const int status = tidySaveBuffer(d->doc, &output);
    if (d->tagTable.owns_lock())
        d->tagTable.unlock();
    Note(status);
    if (result != nullptr)
        *result = status;
    QByteArray bytes;
    if (output.bp != nullptr)
        bytes = QByteArray(reinterpret_cast<const char*>(output.bp), qsizetype(output.size));
    tidyBufFree(&output);
    return bytes;
}

QString Document::Messages() const
{
    if (d->errors.bp == nullptr)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(d->errors.bp), qsizetype(d->errors.size));
}

namespace {

void CollectTexts(TidyDoc doc, TidyNode node, QStringList& texts)
{
    // Siblings by iteration, children by recursion: a long page stays shallow.
    for (; node != nullptr; node = tidyGetNext(node)) {
        if (tidyNodeGetType(node) == TidyNode_Text) {
            TidyBuffer value;
            tidyBufInit(&value);
            if (tidyNodeGetValue(doc, node, &value) == yes && value.bp != nullptr)
                texts.append(QString::fromUtf8(reinterpret_cast<const char*>(value.bp), qsizetype(value.size)));
            else
                texts.append(QString());
            tidyBufFree(&value);
        }
        if (TidyNode child = tidyGetChild(node))
            CollectTexts(doc, child, texts);
    }
}

} // namespace

QStringList Document::BodyTexts() const
{
    QStringList texts;
    d->LockTagTable();
    TidyNode body = tidyGetBody(d->doc);
    if (body != nullptr)
        CollectTexts(d->doc, tidyGetChild(body), texts);
    return texts;
}

int Document::ErrorCount() const { return int(tidyErrorCount(d->doc)); }

int Document::WarningCount() const { return int(tidyWarningCount(d->doc)); }

namespace {

struct EncodingInfo {
    const char* charset; // what the meta and the XML declaration name
    const char* iconvName;
    bool needsDeclaration;
    bool byteOrderMark;
};

const QHash<QString, EncodingInfo>& Encodings()
{
    static const QHash<QString, EncodingInfo> table {
        { QStringLiteral("utf8"), { "utf-8", "UTF-8", false, false } },
        { QStringLiteral("ascii"), { "us-ascii", "ASCII", false, false } },
        { QStringLiteral("latin1"), { "iso-8859-1", "ISO-8859-1", true, false } },
        { QStringLiteral("latin0"), { "iso-8859-15", "ISO-8859-15", true, false } },
        { QStringLiteral("win1252"), { "windows-1252", "CP1252", true, false } },
        { QStringLiteral("mac"), { "macintosh", "MACINTOSH", true, false } },
        { QStringLiteral("utf16"), { "utf-16", "UTF-16BE", false, true } },
        { QStringLiteral("utf16be"), { "utf-16be", "UTF-16BE", true, false } },
        { QStringLiteral("utf16le"), { "utf-16le", "UTF-16LE", true, false } },
        { QStringLiteral("iso2022"), { "iso-2022-jp", "ISO-2022-JP", true, false } },
        { QStringLiteral("shiftjis"), { "shift_jis", "SHIFT_JIS", true, false } },
        { QStringLiteral("big5"), { "big5", "BIG5", true, false } },
    };
    return table;
}

const EncodingInfo& InfoFor(const QString& tidyName)
{
    const QString name = NormalEncodingName(tidyName);
    const auto& table = Encodings();
    const auto at = table.constFind(name.isEmpty() ? QStringLiteral("utf8") : name);
    return at.value();
}

// The code point of the UTF-8 sequence at bytes, and its length.
char32_t DecodeOne(const char* bytes, size_t available, size_t* length)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t count = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (count > available)
        count = available;
    char32_t code = count == 1 ? lead : count == 2 ? (lead & 0x1Fu) : count == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (size_t i = 1; i < count; ++i)
        code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    *length = count;
    return code;
}

} // namespace

QString NormalEncodingName(const QString& tidyName)
{
    const QString name = tidyName.trimmed().toLower();
    if (name.isEmpty())
        return QStringLiteral("utf8");
    return Encodings().contains(name) ? name : QString();
}

QString CharsetName(const QString& tidyName) { return QString::fromLatin1(InfoFor(tidyName).charset); }

bool NeedsXMLDeclaration(const QString& tidyName) { return InfoFor(tidyName).needsDeclaration; }

QByteArray EncodeText(const QString& text, const QString& tidyName)
{
    const EncodingInfo& info = InfoFor(tidyName);
    QByteArray input = text.toUtf8();
    if (qstrcmp(info.iconvName, "UTF-8") == 0)
        return input;

    QByteArray result;
    if (info.byteOrderMark)
        result.append("\xFE\xFF", 2);
    iconv_t cd = iconv_open(info.iconvName, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return input;

    char* in = input.data();
    size_t inLeft = size_t(input.size());
    QByteArray chunk(4096, Qt::Uninitialized);
    const auto flush = [&](char* out) { result.append(chunk.constData(), out - chunk.data()); };
    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = size_t(chunk.size());
        const size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
        flush(out);
        if (converted != size_t(-1) || errno == E2BIG)
            continue;
        // A character the encoding cannot hold (or a broken sequence): back to the initial
        // shift state, so that the reference reads as plain ASCII, then skip the character.
        out = chunk.data();
        outLeft = size_t(chunk.size());
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        flush(out);
        size_t length = 1;
        const char32_t code = DecodeOne(in, inLeft, &length);
        // Only the byte encodings refuse characters, and all of them read ASCII as ASCII.
        result.append("&#" + QByteArray::number(quint32(code)) + ';');
        in += length;
        inLeft -= length;
    }
    char* out = chunk.data();
    size_t outLeft = size_t(chunk.size());
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    flush(out);
    iconv_close(cd);
    return result;
}

} // namespace Tidy
