#pragma once

// A minimal PNG encoder for the book's pictures: 8-bit RGB, no filtering, the image data in
// stored (uncompressed) deflate blocks. Qt's image classes belong to Qt Gui, and stored blocks
// give the same bytes on every system whatever zlib it has.

#include <QByteArray>
#include <QtGlobal>

namespace PngWriter {

// The file bytes of a width x height picture; rgb holds 3 bytes per pixel, rows top to bottom.
// Empty when the sizes do not match or are not positive.
QByteArray Encode(int width, int height, const QByteArray& rgb);

// The CRC-32 of PNG chunks (and zip), exposed for the tests' checks.
quint32 Crc32(const QByteArray& data);

} // namespace PngWriter
