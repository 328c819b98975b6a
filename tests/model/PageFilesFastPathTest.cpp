#include "model/PageFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// The check for bytes that XML forbids runs over blocks of the file; a forbidden byte must be
// found wherever it lies, in the first block, across a block's edge or at the very end.
TEST(PageFilesFastPath, AForbiddenByteIsFoundAnywhereInALongFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray head = "<root><![CDATA[";
    const QByteArray tail = "]]></root>";
    QByteArray body(20000, 'a');
    for (qsizetype i = 0; i < body.size(); i += 97)
        body[i] = i % 3 == 0 ? '\t' : (i % 3 == 1 ? '\n' : '\r');
    const QByteArray clean = head + body + tail;

    const qsizetype positions[] = { 0, 1, 15, 4095, 4096, 4097, 8191, 8192, 12345, 20014, 20024 };
    const char bad[] = { '\x01', '\x0B', '\x1F', '\x00' };
    int n = 0;
    for (const qsizetype at : positions) {
        for (const char byte : bad) {
            // A NUL in the first two bytes marks a wide encoding, which is never checked.
            if (byte == '\0' && at < 2)
                continue;
            QByteArray broken = clean;
            broken.insert(at, byte);
            const QString file = QDir(dir.path()).filePath(QStringLiteral("%1.xml").arg(++n));
            ASSERT_TRUE(WriteFile(file, broken));
            bool repaired = false;
            EXPECT_NE(PageFiles::GetXMLDocForFile(file, &repaired), nullptr) << at << " " << int(byte);
            EXPECT_TRUE(repaired) << at << " " << int(byte);
            EXPECT_EQ(ReadFile(file), broken) << at << " " << int(byte);
        }
    }

    // Tabs and line ends alone are no reason for a repair.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("clean.xml"));
    ASSERT_TRUE(WriteFile(file, clean));
    bool repaired = true;
    const auto doc = PageFiles::GetXMLDocForFile(file, &repaired);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(ReadFile(file), clean);
}

} // namespace
