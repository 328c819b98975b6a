/*
 * Encodes generated RGB pictures, takes the PNG apart again and compares what comes out with what
 * went in. Pixels makes the input, Chunks splits the output and recomputes the CRCs, and
 * qUncompress inflates the image data independently of the writer. The CRCs are recomputed with
 * the writer's own Crc32, so that function is also tested against a known value.
 */
#include "PngWriter.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

struct Chunk {
    QByteArray type;
    QByteArray data;
    bool crcOk = false;
};

QList<Chunk> Chunks(const QByteArray& png)
{
    QList<Chunk> chunks;
    qsizetype at = 8;
    // Twelve bytes are the least a chunk takes: length, type and CRC, four each.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // A length reaching past the end stops the walk, and the caller then sees too few chunks.
        if (at + 12 + qsizetype(length) > png.size())
            break;
        Chunk chunk;
        chunk.type = png.mid(at + 4, 4);
        chunk.data = png.mid(at + 8, length);
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + at + 8 + length);
        // The CRC covers the type and the data, not the length.
        chunk.crcOk = crc == PngWriter::Crc32(png.mid(at + 4, 4 + length));
        chunks.append(chunk);
        at += 12 + length;
    }
    return chunks;
}

QByteArray Pixels(int width, int height)
{
    QByteArray rgb(qsizetype(width) * height * 3, '\0');
    for (qsizetype i = 0; i < rgb.size(); ++i)
        rgb[i] = char((i * 7) & 0xFF);
    return rgb;
}

} // namespace

TEST(PngWriter, CrcMatchesTheKnownCheckValue) { EXPECT_EQ(PngWriter::Crc32(QByteArray("123456789")), 0xCBF43926u); }

// Small pictures take one stored block; a large one needs several, and each must inflate.
TEST(PngWriter, WritesAValidPngThatInflatesToTheRows)
{
    for (const auto& [width, height] : { std::pair { 3, 2 }, std::pair { 160, 120 } }) {
        const QByteArray rgb = Pixels(width, height);
        const QByteArray png = PngWriter::Encode(width, height, rgb);
        ASSERT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));

        const QList<Chunk> chunks = Chunks(png);
        ASSERT_EQ(chunks.size(), 3);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        for (const Chunk& chunk : chunks)
            EXPECT_TRUE(chunk.crcOk) << chunk.type.constData();
        EXPECT_EQ(qFromBigEndian<quint32>(chunks[0].data.constData()), quint32(width));
        EXPECT_EQ(qFromBigEndian<quint32>(chunks[0].data.constData() + 4), quint32(height));
        EXPECT_EQ(chunks[0].data.mid(8), QByteArray("\x08\x02\x00\x00\x00", 5));

        // qUncompress wants the expected size in front of the zlib stream; it checks Adler-32.
        const qsizetype rowBytes = 1 + qsizetype(width) * 3;
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(rowBytes * height), sized.data());
        const QByteArray raw = qUncompress(sized + chunks[1].data);
        ASSERT_EQ(raw.size(), rowBytes * height);
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(raw.at(y * rowBytes), '\0');
            EXPECT_EQ(raw.mid(y * rowBytes + 1, rowBytes - 1), rgb.mid(qsizetype(y) * width * 3, width * 3));
        }
    }
}

TEST(PngWriter, RefusesSizesThatDoNotMatchThePixels)
{
    // Zero by four needs no bytes and gets none, so only the zero width can be the reason.
    EXPECT_TRUE(PngWriter::Encode(0, 4, QByteArray()).isEmpty());
    EXPECT_TRUE(PngWriter::Encode(2, 2, QByteArray(11, 'x')).isEmpty());
    // The two negatives multiply to 1, which three bytes would fit, so comparing byte counts alone
    // would accept this.
    EXPECT_TRUE(PngWriter::Encode(-1, -1, QByteArray(3, 'x')).isEmpty());
}
