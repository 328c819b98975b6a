// The colours file: reading by child position, the forms of colour it accepts, and writing that
// never loses a file it could not read.

#include "model/ColorsFile.h"

#include "foundation/Constants.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns a copy, so a test can overwrite entries without touching the global list. InitColors
// runs first because gColors is read right after it.
QList<Color> Defaults()
{
    Constants::InitColors();
    return Constants::gColors;
}

QString ColorsPath(const QTemporaryDir& dir) { return QDir(dir.path()).filePath(ColorsFile::kFileName); }

TEST(ColorsFileTest, EntriesAreReadByChildPosition)
{
    const QList<Color> defaults = Defaults();
    // One element more than the file may supply. The values run from 100000 to 100010 in hex, so a
    // reader that took the last one would show 100010 somewhere.
    QByteArray seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += "<color TextColor=\"" + QByteArray::number(0x100000 + i, 16) + "\"/>";
    // A child that gives no colour still uses up its position. In the bad hex case the first four
    // children have five digits, non-hex letters, no attribute and seven digits, so the padded but
    // valid 00ff00 lands in entry 4.
    const struct {
        const char* what;
        QByteArray xml;
        QList<std::pair<int, quint32>> expected; // entries that differ from the defaults
    } cases[] = {
        { "comment in third place keeps entry 2",
            "<?xml version=\"1.0\"?><!-- a note --><root><color TextColor=\"111111\"/><color TextColor=\"222222\"/>"
            "<!-- kept --><color TextColor=\"444444\"/></root>",
            { { 0, 0x111111 }, { 1, 0x222222 }, { 3, 0x444444 } } },
        { "other names and cases", "<palette><COLOR TextColor=\"abcdef\"/><other TextColor=\"123456\"/></palette>",
            { { 0, 0xABCDEF } } },
        { "eight digits take the last six", "<root><color TextColor=\"FF00AA11\"/></root>", { { 0, 0x00AA11 } } },
        { "bad hex keeps the built-in colour",
            "<root><color TextColor=\"12345\"/><color TextColor=\"GG0000\"/><color/>"
            "<color TextColor=\"1234567\"/><color TextColor=\" 00ff00 \"/></root>",
            { { 4, 0x00FF00 } } },
        { "only sixteen positions", "<root>" + seventeen + "</root>", {} },
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(TestSupport::WriteFile(ColorsPath(dir), c.xml));
        QList<Color> colors = defaults;
        // The status speaks for the file as a whole, so it stays Read even where single entries
        // are refused.
        EXPECT_EQ(ColorsFile::ReadColors(dir.path(), colors), ColorsFile::ReadStatus::Read) << c.what;
        QList<Color> expected = defaults;
        // The view compares the characters. Comparing the two const char pointers directly would
        // compare addresses.
        if (QByteArrayView(c.what) == "only sixteen positions") {
            for (int i = 0; i < 16; ++i)
                expected[i] = Color(quint32(0x100000 + i));
        }
        for (const auto& [index, rgb] : c.expected)
            expected[index] = Color(rgb);
        EXPECT_EQ(colors, expected) << c.what;
    }
}

TEST(ColorsFileTest, AFileThatCannotBeReadChangesNothingAndIsSetAsideAtTheWrite)
{
    const QList<Color> defaults = Defaults();
    QTemporaryDir dir;
    QList<Color> colors = defaults;
    EXPECT_EQ(ColorsFile::ReadColors(dir.path(), colors), ColorsFile::ReadStatus::Missing);

    ASSERT_TRUE(TestSupport::WriteFile(ColorsPath(dir), "not xml <<<"));
    // A value that differs from the built-in one, so that a failed read which reset the list would
    // be noticed.
    colors[1] = Color(0x123456);
    EXPECT_EQ(ColorsFile::ReadColors(dir.path(), colors), ColorsFile::ReadStatus::Unreadable);
    EXPECT_EQ(colors[1], Color(0x123456));

    // The returned text is the message for the user. Here it has to name the file that now holds
    // the unreadable content.
    const QString told = ColorsFile::WriteColors(dir.path(), colors);
    EXPECT_TRUE(told.contains(QStringLiteral("ZOV Colors (unreadable).xml"))) << told.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(QDir(dir.path()).filePath(QStringLiteral("ZOV Colors (unreadable).xml"))),
        QByteArray("not xml <<<"));
    // Starts from the defaults again, so 0x123456 in entry 1 can only have come from the written
    // file.
    QList<Color> reread = defaults;
    EXPECT_EQ(ColorsFile::ReadColors(dir.path(), reread), ColorsFile::ReadStatus::Read);
    EXPECT_EQ(reread, colors);
}

TEST(ColorsFileTest, AFifoIsNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
    // opened the path would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(ColorsPath(dir)).constData(), 0600), 0);
    QList<Color> colors = Defaults();
    EXPECT_EQ(ColorsFile::ReadColors(dir.path(), colors), ColorsFile::ReadStatus::Unreadable);
    EXPECT_EQ(colors, Defaults());
    // A message that is not empty means the write was refused. The next check shows that no
    // regular file took the FIFO's place.
    EXPECT_FALSE(ColorsFile::WriteColors(dir.path(), colors).isEmpty());
    EXPECT_FALSE(QFileInfo(ColorsPath(dir)).isFile());
}

TEST(ColorsFileTest, TheWrittenFileHoldsOneColorElementPerEntry)
{
    QTemporaryDir dir;
    QList<Color> colors = Defaults();
    colors[9] = Color(0x00AA11);
    EXPECT_EQ(ColorsFile::WriteColors(dir.path(), colors), QString());
    const QByteArray xml = TestSupport::ReadFile(ColorsPath(dir));
    EXPECT_EQ(xml.count("<color "), 16);
    EXPECT_TRUE(xml.contains("TextColor=\"FF0000\""));
    // Leading zeros are kept: 0x00AA11 is written as 00AA11, not AA11.
    EXPECT_TRUE(xml.contains("TextColor=\"00AA11\""));
    QList<Color> reread = Defaults();
    ColorsFile::ReadColors(dir.path(), reread);
    EXPECT_EQ(reread, colors);
    // No folder, nothing written.
    EXPECT_EQ(ColorsFile::WriteColors(QDir(dir.path()).filePath(QStringLiteral("missing")), colors), QString());
}

} // namespace
