// The dialogs' rules that need no dialog on screen.

#include "ui/AlertAskConfirmMethods.h"
#include "ui/dialogs/AskerRules.h"
#include "ui/dialogs/ConfirmLabelRule.h"
#include "ui/dialogs/LoadSetWin.h"
#include "ui/dialogs/MacIcon.h"
#include "ui/dialogs/OpenPanelFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The expected counts fit one line for each piece between carriage returns plus one for every 30
// characters of the whole text, separators included: 89 characters give 1 + 2 = 3 lines, 90 give 1
// + 3 = 4. An empty text still counts as one line.
TEST(ConfirmLabelRule, LabelAndSheetHeights)
{
    struct Case {
        QString message;
        int lines;
        int prompt;
        int sheet;
    };
    const Case cases[] = {
        { QString(89, u'x'), 3, 48, 134 },
        { QString(90, u'x'), 4, 64, 126 },
        { QString(120, u'x'), 5, 80, 142 },
        // Short lines between carriage returns: 3 pieces, then 30 characters add a line.
        { QStringLiteral("abc\rdef\rghi"), 3, 48, 134 },
        { QStringLiteral("abcdefghij\rabcdefghij\rabcdefg"), 3, 48, 134 },
        { QStringLiteral("abcdefghij\rabcdefghij\rabcdefgh"), 4, 64, 126 },
        // A line feed does not split.
        { QStringLiteral("a\nb\nc\nd\ne"), 1, 48, 134 },
        { QStringLiteral("a\rb\rc\rd\re\rf\rg\rh\ri\rj"), 10, 160, 222 },
        { QString(), 1, 48, 134 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ConfirmLabelRule::LineCount(c.message), c.lines);
        // Up to three lines the height passed in, 48, comes back unchanged; above that the
        // expected height is 16 per line, so 4 lines need 64 and 10 need 160.
        EXPECT_EQ(ConfirmLabelRule::PromptHeight(c.message, 48), c.prompt);
        // The sheet keeps the given 134 up to three lines and then takes 16 per line plus 62: 4 *
        // 16 + 62 = 126, which is lower than the 134 of a three-line sheet.
        EXPECT_EQ(ConfirmLabelRule::SheetHeight(c.message, 134), c.sheet);
    }
}

// These rows describe a plausibility check, not a URL parser. A web or ftp address needs a colon,
// a dot and a slash; a mailto address passes without a slash but not without an "@".
TEST(AskerRules, TestURL)
{
    struct Case {
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        { "http://example.com", true },
        { "HTTPS://example.com", true },
        { "http//example.com", false }, // no ":"
        { "http://localhost", false }, // no "."
        { "ftp:files.example/x", true }, // any "/" will do
        { "news:comp.lang", false },
        { "mailto:someone@example.org", true },
        { "MailTo:someone@example.org", true },
        { "mailto:someone.example.org", false },
        { "http:example.com", false }, // "http" without "//" and no "/"
        { "", false },
        // A completed scheme typed again, whole or after its first letter.
        { "http://ttps://example.org/x", false },
        { "http://ttp://example.org/x", false },
        { "HTTP://HTTPS://example.org/x", false },
        { "mailto:ailto:me@example.org", false },
        { "ftp://tp://files.example.org", false },
        { "http://ttpbin.org/get", true },
        { "https://ttps.example.org/x", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TestURL(QString::fromLatin1(c.text)), c.passes);
    }
}

// Only an empty text, an address that does not look like one, or a file name that is not one
// path component keeps OK off; the characters the fields refuse to type do not.
TEST(AskerRules, OKTakesAnyTextButAnEmptyOne)
{
    const AskerRules plain;
    AskerRules file;
    file.asFileName = true;
    AskerRules url;
    url.isURL = true;
    struct Case {
        const AskerRules* rules;
        QString text;
        bool accepted;
    };
    // The last file row holds a NUL as its second character, which the file rule refuses. The
    // plain rules take a text ending in the same "../x" that the file rule turns down.
    const Case cases[] = {
        { &plain, QStringLiteral("Chapter one"), true },
        { &plain, QString(), false },
        { &plain, QStringLiteral("Release 2.0: ../x"), true },
        { &plain, QString(5000, u'a'), true },
        { &file, QStringLiteral("notes.txt"), true },
        { &file, QStringLiteral("../x"), false },
        { &file, QStringLiteral(".."), false },
        { &file, QStringLiteral("a/b"), false },
        { &file, QStringLiteral("a") + QChar(0), false },
        { &url, QStringLiteral("http://example.com"), true },
        { &url, QStringLiteral("example"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.rules->Accepts(c.text), c.accepted);
    }
}

// An item reads as a number, a dash and a name. The name starts after the first dash, so later
// dashes stay in it, and without a dash it is empty even when the text is no number.
TEST(LoadSetWin, ImportItems)
{
    struct Case {
        const char* item;
        qint32 id;
        const char* name;
    };
    // The number is read leniently: a leading space and trailing letters are skipped, no digits
    // give 0, and a value too big for qint32 stops at 2147483647. The dash of "-Loose" separates
    // and is not a sign.
    const Case cases[] = {
        { "12-Intro", 12, "Intro" },
        { "12-Before-and-after", 12, "Before-and-after" },
        { "7", 7, "" },
        { "Intro", 0, "" },
        { "0-Home", 0, "Home" },
        { "-Loose", 0, "Loose" },
        { " 42x-Odd", 42, "Odd" },
        { "99999999999-Big", 2147483647, "Big" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const LoadSetWin::ImportItem parsed = LoadSetWin::ParseImportItem(QString::fromLatin1(c.item));
        EXPECT_EQ(parsed.id, c.id);
        EXPECT_EQ(parsed.name, QString::fromLatin1(c.name));
    }
}

TEST(OpenPanelFilter, ExtensionsDecideIgnoringCase)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("sub")));
    // The part after the last dot decides, so "archive.tar.gz" is a gz file, ".css" is a css file
    // and "dot." has no extension.
    const QStringList names { QStringLiteral("report.CSS"), QStringLiteral(".css"), QStringLiteral("archive.tar.gz"),
        QStringLiteral("dot."), QStringLiteral("README"), QStringLiteral("page.htm") };
    for (const QString& name : names) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto item = [&](const char* name) { return QFileInfo(folder.filePath(QString::fromLatin1(name))); };

    OpenPanelFilter css;
    css.FileExtensions = QStringList { QStringLiteral("css"), QStringLiteral("html"), QStringLiteral("htm") };
    EXPECT_TRUE(css.shouldShowFilename(item("report.CSS")));
    EXPECT_TRUE(css.shouldShowFilename(item(".css")));
    EXPECT_TRUE(css.shouldShowFilename(item("page.htm")));
    EXPECT_FALSE(css.shouldShowFilename(item("archive.tar.gz")));
    EXPECT_FALSE(css.shouldShowFilename(item("dot.")));
    EXPECT_FALSE(css.shouldShowFilename(item("README")));
    EXPECT_TRUE(css.shouldShowFilename(item("sub")));
    EXPECT_FALSE(css.shouldShowFilename(QFileInfo()));

    OpenPanelFilter gz;
    gz.FileExtensions = QStringList { QStringLiteral("gz") };
    EXPECT_TRUE(gz.shouldShowFilename(item("archive.tar.gz")));

    // Type codes mean nothing here but for the catch-all.
    OpenPanelFilter typed;
    typed.SavedFileTypes = QStringList { QStringLiteral("TEXT") };
    EXPECT_FALSE(typed.shouldShowFilename(item("README")));
    // Three separate ways to let everything through: the quoted four-star code in the first list,
    // "*" in the second, or the flag. Each works with the other two left empty, and even a
    // QFileInfo that names no file passes.
    for (OpenPanelFilter everything : { OpenPanelFilter { { QStringLiteral("'****'") }, {}, false },
             OpenPanelFilter { {}, { QStringLiteral("*") }, false }, OpenPanelFilter { {}, {}, true } }) {
        EXPECT_TRUE(everything.shouldShowFilename(item("README")));
        EXPECT_TRUE(everything.shouldShowFilename(QFileInfo()));
    }
}

TEST(MacIcon, SizeTransformAndShape)
{
    // The upper eight rows become red and the lower eight stay clear. The inner braces end the
    // painter before the pixmap is copied into the icon.
    QPixmap square(16, 16);
    square.fill(Qt::transparent);
    {
        QPixmap half(16, 8);
        half.fill(Qt::red);
        QPainter painter(&square);
        painter.drawPixmap(0, 0, half);
    }
    MacIcon icon { QIcon(square) };
    icon.SetSize(0);
    EXPECT_EQ(icon.Size(), 1);
    icon.SetSize(-5);
    EXPECT_EQ(icon.Size(), 1);
    icon.SetSize(16);
    // The top half is opaque, the bottom half is not.
    EXPECT_TRUE(icon.ContainsPoint(3, 3));
    EXPECT_FALSE(icon.ContainsPoint(3, 12));
    EXPECT_FALSE(icon.ContainsPoint(16, 3));
    // The first pair is the icon's top left corner: 13 - 10 = 3 hits the red half, and 3 - 10 = -7
    // misses the icon.
    EXPECT_TRUE(icon.ContainsPoint(10, 10, 13, 13));
    EXPECT_FALSE(icon.ContainsPoint(10, 10, 3, 3));
    // The picture shows the background where the icon is clear.
    EXPECT_EQ(icon.Picture().toImage().pixelColor(3, 12), QColor(Qt::white));
    icon.SetBackground(Qt::black);
    EXPECT_EQ(icon.Picture().toImage().pixelColor(3, 12), QColor(Qt::black));

    icon.SetTransform(0x0001);
    icon.SetTransform(icon.Transform() | MacIcon::kTransformSelected);
    EXPECT_EQ(icon.Transform(), 0x4001);

    const MacIcon none { QIcon() };
    EXPECT_FALSE(none.ContainsPoint(0, 0));
}

TEST(AlertAskConfirmMethods, CenterInWindow)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    QWidget child;
    child.resize(200, 100);
    AlertAskConfirmMethods::CenterInWindow(&parent, &child);
    // Half the difference in size is added to the parent's corner: 100 + (400 - 200) / 2 = 200
    // across and 100 + (300 - 100) / 2 = 200 down.
    EXPECT_EQ(child.pos(), QPoint(200, 200));
    // A larger child reaches beyond the parent on both sides.
    child.resize(600, 500);
    AlertAskConfirmMethods::CenterInWindow(&parent, &child);
    // The difference is negative now, 100 + (400 - 600) / 2 = 0, and the result is not held inside
    // the parent.
    EXPECT_EQ(child.pos(), QPoint(0, 0));
    AlertAskConfirmMethods::CenterInWindow(nullptr, &child);
    EXPECT_EQ(child.pos(), QPoint(0, 0));
}

} // namespace
