#include "platform/XMLEncoding.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace XMLEncoding {

namespace {

using Outcome = Decoded::Outcome;

bool IsUTF8Name(const QString& name)
{
    return name.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || name.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

// Names that a file shaped as single bytes cannot mean: its "<?xml" is one byte a character, so
// the bytes are read as UTF-8, which ASCII is part of.
bool ReadAsUTF8(const QString& name)
{
    static const QRegularExpression kNames(QStringLiteral("^(utf-?8|us-ascii|ascii|utf-?16.*|utf-?32.*|ucs-?[24].*|"
                                                          "iso-10646-ucs-[24])$"),
        QRegularExpression::CaseInsensitiveOption);
    return name.isEmpty() || kNames.match(name).hasMatch();
}

bool IsASCII(const QByteArray& bytes)
{
    // One OR over each block rather than a branch per byte, so that it runs as vector code: every
    // page of a build passes here.
    constexpr qsizetype kBlock = 4096;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype start = 0; start < bytes.size(); start += kBlock) {
        const qsizetype end = qMin(bytes.size(), start + kBlock);
        unsigned char high = 0;
        for (qsizetype i = start; i < end; ++i)
            high |= data[i];
        if (high & 0x80)
            return false;
    }
    return true;
}

bool IsValidUTF8(const QByteArray& bytes)
{
    if (IsASCII(bytes))
        return true;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The encoding the byte order mark or the first characters' shape give, with the length of the
// mark; none for bytes that are one byte a character for "<?xml".
std::optional<std::pair<QStringConverter::Encoding, int>> WideEncoding(const QByteArray& bytes)
{
    using E = QStringConverter::Encoding;
    const auto starts = [&bytes](const char* prefix, int length) {
        return bytes.size() >= length && std::memcmp(bytes.constData(), prefix, size_t(length)) == 0;
    };
    if (starts("\xFF\xFE\x00\x00", 4))
        return std::pair { E::Utf32LE, 4 };
    if (starts("\x00\x00\xFE\xFF", 4))
        return std::pair { E::Utf32BE, 4 };
    if (starts("\xFF\xFE", 2))
        return std::pair { E::Utf16LE, 2 };
    if (starts("\xFE\xFF", 2))
        return std::pair { E::Utf16BE, 2 };
    if (starts("<\x00\x00\x00", 4))
        return std::pair { E::Utf32LE, 0 };
    if (starts("\x00\x00\x00<", 4))
        return std::pair { E::Utf32BE, 0 };
    if (starts("<\x00", 2))
        return std::pair { E::Utf16LE, 0 };
    if (starts("\x00<", 2))
        return std::pair { E::Utf16BE, 0 };
    return std::nullopt;
}

// Where the declaration's encoding name stands in text that begins with the declaration.
struct NamePlace {
    qsizetype start = -1;
    qsizetype length = 0;
};

NamePlace EncodingName(QStringView text)
{
    if (!text.startsWith(u"<?xml"))
        return {};
    const qsizetype end = text.indexOf(u"?>");
    if (end < 0)
        return {};
    static const QRegularExpression kEncoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"'<>]*)\\1"));
    const QRegularExpressionMatch match = kEncoding.match(text.left(end).toString());
    if (!match.hasMatch())
        return {};
    return { match.capturedStart(2), match.capturedLength(2) };
}

QString RenamedToUTF8(QString text)
{
    const NamePlace place = EncodingName(text);
    if (place.start >= 0)
        text.replace(place.start, place.length, QStringLiteral("UTF-8"));
    return text;
}

QString WideName(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return QStringLiteral("UTF-16");
    default:
        return QStringLiteral("UTF-32");
    }
}

} // namespace

Decoded ToUTF8(QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // The mark decides; a declaration that says otherwise is mended.
        QByteArray rest = bytes.mid(3);
        if (!IsValidUTF8(rest))
            return { Outcome::Invalid, QStringLiteral("UTF-8") };
        const QString head = QString::fromUtf8(rest.left(512));
        const NamePlace place = EncodingName(head);
        if (place.start >= 0 && !IsUTF8Name(head.mid(place.start, place.length)))
            rest = RenamedToUTF8(QString::fromUtf8(rest)).toUtf8();
        bytes = rest;
        return { Outcome::Ok, QStringLiteral("UTF-8") };
    }
    if (const auto wide = WideEncoding(bytes)) {
        QStringDecoder decoder(wide->first, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(wide->second));
        if (decoder.hasError())
            return { Outcome::Invalid, WideName(wide->first) };
        bytes = RenamedToUTF8(text).toUtf8();
        return { Outcome::Ok, WideName(wide->first) };
    }

    // Single bytes for the declaration: its name is read as Latin-1, which any byte is.
    const QString head = QString::fromLatin1(bytes.left(512));
    const NamePlace place = EncodingName(head);
    const QString name = place.start >= 0 ? head.mid(place.start, place.length) : QString();
    if (ReadAsUTF8(name)) {
        if (!IsValidUTF8(bytes))
            return { Outcome::Invalid, name.isEmpty() ? QStringLiteral("UTF-8") : name };
        if (!name.isEmpty() && !IsUTF8Name(name))
            bytes = RenamedToUTF8(QString::fromUtf8(bytes)).toUtf8();
        return { Outcome::Ok, name.isEmpty() ? QStringLiteral("UTF-8") : name };
    }
    QStringDecoder decoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return { Outcome::Unsupported, name };
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return { Outcome::Invalid, name };
    bytes = RenamedToUTF8(text).toUtf8();
    return { Outcome::Ok, name };
}

QString RefusalText(const QString& file, const Decoded& decoded)
{
    const QString named = u'"' + QDir::toNativeSeparators(file) + u'"';
    if (decoded.outcome == Outcome::Unsupported)
        return QStringLiteral("The file ") + named + QStringLiteral(" is in the encoding \"") + decoded.encoding
            + QStringLiteral("\", which this system cannot read, so it was not read.");
    return QStringLiteral("The file ") + named + QStringLiteral(" holds bytes that are not text in its encoding \"")
        + decoded.encoding + QStringLiteral("\", so it was not read.");
}

} // namespace XMLEncoding
