// The preview window's named sizes without the window: the built-in rows, the writer's own sizes
// read from and written to the sizes file, hand-edited files and names that differ in case.

#include "windows/preview/PreviewSizes.h"
#include "TestSupport.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The order counts, because Choose is given a row number: these are rows 0 to 2, and row 3 is the
// separator.
const QStringList kBuiltInRows
    = { S("Minimal Apple Help Window"), S("iPhone With Status Bar"), S("iPhone With Status Bar and Top/Bottom Bar") };

// The temporary folder belongs to a single test, so a test starts without a sizes file unless it
// writes one.
class PreviewSizesTest : public ::testing::Test {
protected:
    QString SizesFile() const { return QDir(dir.path()).filePath(S("Default HTML Preview Styles")); }
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    void WriteSizes(const QByteArray& xml) const { ASSERT_TRUE(TestSupport::WriteFile(SizesFile(), xml)); }
    // A file that cannot be opened reads as empty, so finding no items does not prove that the
    // file exists.
    QByteArray ReadSizes() const
    {
        QFile file(SizesFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(PreviewSizesTest, WithoutAFileOnlyTheBuiltInsAndAddAreOffered)
{
    PreviewSizes sizes(dir.path());
    EXPECT_TRUE(sizes.HasList());
    EXPECT_EQ(sizes.MenuRows(), kBuiltInRows + QStringList({ S("-"), S("Add Custom Default Size") }));
    const PreviewSizes::Choice phone = sizes.Choose(1, S("iPhone With Status Bar"));
    EXPECT_EQ(phone.kind, PreviewSizes::Choice::Kind::Size);
    EXPECT_EQ(phone.size, QSize(320, 460));
    // Row -1 with no caption stands for no selection.
    EXPECT_EQ(sizes.Choose(-1, QString()).kind, PreviewSizes::Choice::Kind::None);
    // With no custom sizes, Add is row 4, after three built-ins and the separator. Its caption is
    // matched without regard to case.
    EXPECT_EQ(sizes.Choose(4, S("add custom default size")).kind, PreviewSizes::Choice::Kind::Add);
    EXPECT_FALSE(QFile::exists(SizesFile())) << "nothing is written until a size is added";

    // No support folder: the same rows, and every change is refused.
    PreviewSizes none { QString() };
    EXPECT_FALSE(none.HasList());
    EXPECT_EQ(none.MenuRows(), sizes.MenuRows());
    EXPECT_EQ(none.Add(std::make_shared<DefaultHTMLPreviewStyle>(S("Wide"), 900, 600)), PreviewSizes::Change::NoList);
}

TEST_F(PreviewSizesTest, AddedSizesAreKeptInTheFileAndRemovedAgain)
{
    {
        // The inner scope ends this object before a second one is made, so what the second one
        // knows must have come from the file.
        PreviewSizes sizes(dir.path());
        EXPECT_EQ(
            sizes.Add(std::make_shared<DefaultHTMLPreviewStyle>(S("Wide"), 900, 600)), PreviewSizes::Change::Done);
        EXPECT_EQ(
            sizes.Add(std::make_shared<DefaultHTMLPreviewStyle>(S("wide"), 1, 1)), PreviewSizes::Change::Duplicate);
        // A custom size may carry a built-in's caption; the built-in row keeps its own numbers.
        EXPECT_EQ(sizes.Add(std::make_shared<DefaultHTMLPreviewStyle>(S("iPhone With Status Bar"), 300, 300)),
            PreviewSizes::Change::Done);
        EXPECT_EQ(sizes.Choose(1, S("iPhone With Status Bar")).size, QSize(320, 460));
        // Row 3 is the separator, Wide is row 4 and this size row 5. The row number is what
        // separates it from the built-in with the same caption at row 1.
        EXPECT_EQ(sizes.Choose(5, S("iPhone With Status Bar")).size, QSize(300, 300));
    }
    // Two, not three: the refused "wide" of 1 by 1 must not reach the file.
    EXPECT_EQ(ReadSizes().count("<item "), 2);
    EXPECT_TRUE(ReadSizes().contains("<item Name=\"Wide\" WinWidth=\"900\" WinHeight=\"600\""))
        << ReadSizes().toStdString();

    PreviewSizes again(dir.path());
    EXPECT_EQ(again.MenuRows(),
        kBuiltInRows
            + QStringList({ S("-"), S("Wide"), S("iPhone With Status Bar"), S("-"), S("Add Custom Default Size"),
                S("Remove Custom Default Size") }));
    EXPECT_EQ(again.SizeOf(S("WIDE")), QSize(900, 600));
    EXPECT_EQ(again.Remove(S("wide")), PreviewSizes::Change::Done);
    // The shared caption removes the custom size.
    EXPECT_EQ(again.Remove(S("iPhone With Status Bar")), PreviewSizes::Change::Done);
    EXPECT_EQ(again.Remove(S("Gone")), PreviewSizes::Change::NoMatch);
    EXPECT_FALSE(again.MenuRows().contains(S("Remove Custom Default Size")));
    // Searching without the trailing space also catches an item that has no attributes. The check
    // for "root" below then shows that the file is still there and not merely unreadable.
    EXPECT_EQ(ReadSizes().count("<item"), 0) << "the last size removed leaves an empty root";
    EXPECT_TRUE(ReadSizes().contains("root"));
}

TEST_F(PreviewSizesTest, AHandEditedFileGivesWhatItHolds)
{
    // custom lists the menu rows expected beyond the built-in ones, keys the names offered for
    // removal. They differ for a row without a name, which has an empty key but no menu row.
    struct Case {
        const char* name;
        QByteArray xml;
        QStringList custom;
        QStringList keys;
    };
    const Case cases[] = {
        { "not XML: no sizes", "<root><item Name=\"Half", {}, {} },
        { "an empty file: no sizes", "", {}, {} },
        { "a row without attributes gets no menu row but is listed for removal",
            "<root><item/><item Name=\"Tall\" WinWidth=\"12abc\" WinHeight=\"800\"/></root>", { S("Tall") },
            { QString(), S("Tall") } },
        { "two rows of one name both show; either applies the first",
            "<root><size Name=\"A\" WinWidth=\"10\" WinHeight=\"20\"/><item Name=\"a\" WinWidth=\"30\" "
            "WinHeight=\"40\"/></root>",
            { S("A"), S("a") }, { S("A"), S("a") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the previous row's file. The last row's file stays behind after the loop and
        // is what the checks below it read.
        WriteSizes(c.xml);
        PreviewSizes sizes(dir.path());
        // Drops the three built-ins, then the separators and commands, which leaves just the
        // custom names in file order.
        QStringList custom = sizes.MenuRows().mid(kBuiltInRows.size());
        custom.removeAll(S("-"));
        custom.removeAll(S("Add Custom Default Size"));
        custom.removeAll(S("Remove Custom Default Size"));
        EXPECT_EQ(custom, c.custom);
        EXPECT_EQ(sizes.Keys(), c.keys);
    }
    PreviewSizes sizes(dir.path());
    // Looking up and writing settle a doubled name in opposite ways: the lookup takes the first,
    // 10 by 20, while the write keeps the later one, 30 by 40.
    EXPECT_EQ(sizes.SizeOf(S("a")), QSize(10, 20));
    // The next write keeps one size per name.
    ASSERT_TRUE(sizes.WriteCustomSizes());
    EXPECT_EQ(ReadSizes().count("<item "), 1) << ReadSizes().toStdString();
    EXPECT_TRUE(ReadSizes().contains("WinWidth=\"30\"")) << "a later size replaces an earlier one of its name";

    WriteSizes("<root><item Name=\"Tall\" WinWidth=\"12abc\" WinHeight=\"800\"/></root>");
    // The leading digits of a number are used, so "12abc" is read as 12.
    EXPECT_EQ(PreviewSizes(dir.path()).SizeOf(S("tall")), QSize(12, 800));
}

} // namespace
