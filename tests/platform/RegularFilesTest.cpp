/*
 * Lays out one temporary folder with files, links, a folder and a FIFO, then runs a table of names
 * and link policies through Read, Check, IsRegular and Open, so that the four must agree on each
 * row. Read and Check also judge size against a bound, while IsRegular and Open judge only the
 * kind of item. A second test reads an opened file in pieces.
 */
#include "platform/RegularFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Links = RegularFiles::Links;
using Result = RegularFiles::ReadResult;

// The largest size Read and Check accept, inclusive: "bound" holds 4096 bytes and gives Ok,
// "large" is 4097 and gives TooLarge.
constexpr qint64 kBound = 4096;

// Every kind of item a book's folders may hold in place of a file, read with and without
// following links. Nothing here may wait: a FIFO without a writer would hang the test.
TEST(RegularFiles, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&dir](const char* name) { return QDir(dir.path()).filePath(QString::fromUtf8(name)); };
    ASSERT_TRUE(TestSupport::WriteFile(path("file"), "bytes"));
    ASSERT_TRUE(TestSupport::WriteFile(path("empty"), QByteArray()));
    ASSERT_TRUE(QFile::link(path("file"), path("link")));
    // The target "gone" is never created. Following this link therefore gives Missing, while
    // refusing links gives NotRegular, since the link itself is there.
    ASSERT_TRUE(QFile::link(path("gone"), path("dangling")));
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    // mkfifo takes a byte path, so the QString goes through encodeName first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo"), path("fifolink")));
    // Sparse: its size costs nothing on disk, but would cost all of it in memory.
    {
        // The inner scope closes the file before the table below reads it.
        QFile large(path("large"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(kBound + 1));
    }
    ASSERT_TRUE(TestSupport::WriteFile(path("bound"), QByteArray(kBound, 'b')));
    ASSERT_TRUE(QFile::link(path("large"), path("largelink")));

    // One row per name and link policy; bytes is what Read must leave in its output, empty for
    // every result but Ok. In "file/below" a regular file stands where a folder is needed, which
    // counts as Missing.
    const struct {
        const char* name;
        Links links;
        Result result;
        QByteArray bytes;
    } cases[] = {
        { "file", Links::Follow, Result::Ok, "bytes" },
        { "file", Links::Refuse, Result::Ok, "bytes" },
        { "empty", Links::Follow, Result::Ok, "" },
        { "link", Links::Follow, Result::Ok, "bytes" },
        { "link", Links::Refuse, Result::NotRegular, "" },
        { "dangling", Links::Follow, Result::Missing, "" },
        { "dangling", Links::Refuse, Result::NotRegular, "" },
        { "missing", Links::Follow, Result::Missing, "" },
        { "file/below", Links::Follow, Result::Missing, "" },
        { "folder", Links::Follow, Result::NotRegular, "" },
        { "fifo", Links::Follow, Result::NotRegular, "" },
        { "fifolink", Links::Follow, Result::NotRegular, "" },
        { "fifolink", Links::Refuse, Result::NotRegular, "" },
        { "large", Links::Follow, Result::TooLarge, "" },
        { "largelink", Links::Follow, Result::TooLarge, "" },
        { "largelink", Links::Refuse, Result::NotRegular, "" },
        { "bound", Links::Follow, Result::Ok, QByteArray(kBound, 'b') },
    };
    for (const auto& c : cases) {
        const QString where = QString::fromUtf8(c.name) + (c.links == Links::Refuse ? u" refusing links" : u"");
        // Filled beforehand so that a failing Read must empty the buffer: were it left untouched,
        // "left over" would differ from the expected empty bytes.
        QByteArray bytes("left over");
        EXPECT_EQ(RegularFiles::Read(path(c.name), bytes, kBound, c.links), c.result) << where.toStdString();
        EXPECT_EQ(bytes, c.bytes) << where.toStdString();
        // Check says what Read would, without reading.
        EXPECT_EQ(RegularFiles::Check(path(c.name), kBound, c.links), c.result) << where.toStdString();
        // TooLarge counts as regular here because IsRegular and Open are given no bound: "large"
        // fails Read yet must open.
        const bool regular = c.result == Result::Ok || c.result == Result::TooLarge;
        EXPECT_EQ(RegularFiles::IsRegular(path(c.name), c.links), regular) << where.toStdString();
        QFile file;
        EXPECT_EQ(RegularFiles::Open(file, path(c.name), c.links), regular) << where.toStdString();
        EXPECT_EQ(file.isOpen(), regular) << where.toStdString();
        // An oversized file opens too, but its row holds no bytes to compare with.
        if (c.result == Result::Ok) {
            EXPECT_EQ(file.readAll(), c.bytes) << where.toStdString();
        }
    }
    // An empty path names nothing and must come back as Missing.
    QByteArray bytes;
    EXPECT_EQ(RegularFiles::Read(QString(), bytes, kBound), Result::Missing);
    EXPECT_EQ(RegularFiles::Check(QString(), kBound), Result::Missing);
    EXPECT_FALSE(RegularFiles::IsRegular(QString()));
}

// A file opened for reading in pieces reads like any other, to its end.
TEST(RegularFiles, OpenedFileReadsInPieces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("big"));
    // Three pieces of 1 MiB and 7 bytes more, so the loop must also handle a last, short piece.
    const QByteArray bytes(3 * 1024 * 1024 + 7, 'x');
    ASSERT_TRUE(TestSupport::WriteFile(path, bytes));
    QFile file;
    ASSERT_TRUE(RegularFiles::Open(file, path));
    QByteArray read;
    while (!file.atEnd())
        read += file.read(1 << 20);
    EXPECT_EQ(read, bytes);
}

} // namespace
