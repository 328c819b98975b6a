/*
 * Builds a PNG in memory: Encode checks the sizes, puts a filter byte before each row, wraps the
 * rows as a zlib stream and joins signature, IHDR, IDAT and IEND. Crc32 closes each chunk, while
 * Adler32 closes the zlib stream inside IDAT.
 */
#include "PngWriter.h"

#include <array>

namespace PngWriter {

namespace {

void AppendBigEndian(QByteArray& out, quint32 value)
{
    out.append(char((value >> 24) & 0xFF));
    out.append(char((value >> 16) & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// The length counts the data alone, but the CRC covers type and data, so those two are joined
// first. IEND has length 0 and a CRC over its four letters.
void AppendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    AppendBigEndian(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    out += typed;
    AppendBigEndian(out, Crc32(typed));
}

// Reducing both sums at every byte keeps them within 16 bits, so they can be packed into one
// value.
quint32 Adler32(const QByteArray& data)
{
    quint32 a = 1;
    quint32 b = 0;
    for (const char c : data) {
        a = (a + quint8(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// A zlib stream of stored blocks: no compression, so nothing depends on a deflate library.
QByteArray StoredZlib(const QByteArray& data)
{
    constexpr qsizetype kBlock = 65535;
    QByteArray out;
    out.append(char(0x78));
    out.append(char(0x01));
    qsizetype at = 0;
    // The length field has 16 bits, so 65536 bytes become blocks of 65535 and 1. Testing at the
    // end gives empty data a final block too.
    do {
        const qsizetype length = qMin(kBlock, data.size() - at);
        const bool last = at + length >= data.size();
        out.append(char(last ? 1 : 0));
        out.append(char(length & 0xFF));
        out.append(char((length >> 8) & 0xFF));
        // The length is followed by its ones' complement, low byte first: 5 gives 05 00 FA FF.
        out.append(char(~length & 0xFF));
        out.append(char((~length >> 8) & 0xFF));
        out.append(data.constData() + at, length);
        at += length;
    } while (at < data.size());
    AppendBigEndian(out, Adler32(data));
    return out;
}

} // namespace

// The table holds the CRC step for each byte value and is built once, on the first call.
quint32 Crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data)
        crc = table[(crc ^ quint8(c)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray Encode(int width, int height, const QByteArray& rgb)
{
    if (width <= 0 || height <= 0 || rgb.size() != qsizetype(width) * height * 3)
        return {};

    QByteArray header;
    AppendBigEndian(header, quint32(width));
    AppendBigEndian(header, quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(2)); // colour type: RGB
    header.append(char(0)); // compression
    header.append(char(0)); // filter method
    header.append(char(0)); // no interlace

    // Every row starts with filter type 0 (none).
    QByteArray raw;
    // A 2 x 2 picture takes 2 * (1 + 6) = 14 bytes.
    raw.reserve(qsizetype(height) * (1 + width * 3));
    for (int y = 0; y < height; ++y) {
        raw.append(char(0));
        raw.append(rgb.constData() + qsizetype(y) * width * 3, qsizetype(width) * 3);
    }

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", StoredZlib(raw));
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace PngWriter
