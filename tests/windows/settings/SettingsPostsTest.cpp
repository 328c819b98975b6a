// The handlers' key tables over a book: which property each post sets, how values are read, and
// the keys that follow the target.

#include "windows/settings/SettingsPosts.h"
#include "QtPrinting.h"
#include "model/BookSettings.h"
#include "model/StyleDef.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using H = SettingsPosts::Handler;

// One row of the key table. handler and key together pick the setting, value is what gets posted,
// and check is a predicate that looks at the book afterwards. It receives the book as const, so a
// check can only read the result, not alter it.
struct Case {
    H handler;
    const char* key;
    QVariant value;
    std::function<bool(const BookSettings&)> check;
};

// Besides the mapping, the rows pin down how values are converted. Text with a unit gives its
// number ("14 pt" becomes 14), fractions are cut toward zero (-7.9 becomes -7), and a number
// beyond the int range stops at its limit (1e12 becomes 2147483647). A version posted as a number
// becomes text without a needless fraction: 3.0 gives "3", while 2.5 stays "2.5". Two keys may
// share one property, as "fulltext" and "FullSearch" do.
TEST(SettingsPostsTest, EachKeySetsItsProperty)
{
    const Case cases[] = {
        { H::CHMContainer, "WinLeft", 12.0, [](const BookSettings& b) { return b.WinLeft == 12; } },
        { H::CHMContainer, "NAVPANEEF", 200.0, [](const BookSettings& b) { return b.NavWidth() == 200; } },
        { H::CHMContainer, "fulltext", true, [](const BookSettings& b) { return b.HasCHMFullSearch; } },
        { H::CHMContainer, "FullSearch", true, [](const BookSettings& b) { return b.HasCHMFullSearch; } },
        { H::CHMContainer, "HasIndex", true, [](const BookSettings& b) { return b.HasCHMIndex; } },
        { H::CHMContainer, "HasContents", true, [](const BookSettings& b) { return b.HasCHMContents; } },
        { H::FolderSettings, "titletext", QStringLiteral("Guide"),
            [](const BookSettings& b) { return b.Title() == u"Guide"; } },
        { H::FolderSettings, "indexfileid", 5, [](const BookSettings& b) { return b.IndexFileID == 5; } },
        { H::FolderSettings, "placeholderset", QStringLiteral("P"),
            [](const BookSettings& b) { return b.PlaceholdersSet == u"P"; } },
        { H::FolderSettings, "SourceFolder", QStringLiteral("/tmp/src"),
            [](const BookSettings& b) { return b.SrcFolder() == u"/tmp/src"; } },
        { H::FontSettings, "size", QStringLiteral("14 pt"), [](const BookSettings& b) { return b.Size() == 14; } },
        { H::FontSettings, "captioncolor", QVariant::fromValue(Color(0x123456)),
            [](const BookSettings& b) { return b.CaptionColor == Color(0x123456); } },
        { H::FontSettings, "translationexclusion", QStringLiteral("a\tb"),
            [](const BookSettings& b) { return b.translationExclusionList == u"a\tb"; } },
        { H::HTMLContainer, "NavLinkTextSize", QStringLiteral("10"),
            [](const BookSettings& b) { return b.navlinktextsize == 10; } },
        { H::HTMLContainer, "bundlecontentversion", 3.0,
            [](const BookSettings& b) { return b.bundleContentVersion == u"3"; } },
        { H::HTMLContainer, "bundlecontentversion", 2.5,
            [](const BookSettings& b) { return b.bundleContentVersion == u"2.5"; } },
        { H::HTMLContainer, "helpbundlename", QStringLiteral("Bn"),
            [](const BookSettings& b) { return b.bundlebundlename == u"Bn"; } },
        { H::HTMLContainer, "HomeLinks", true, [](const BookSettings& b) { return b.IncludeHomeLInks; } },
        { H::HTMLContainer, "FrameWidthValue", 1e12,
            [](const BookSettings& b) { return b.FrameFixedWidthPixels == 2147483647; } },
        { H::HTMLContainer, "TableWidthValue", -7.9, [](const BookSettings& b) { return b.TableWidthPixels == -7; } },
        { H::MetaDataAutoGen, "minautokeywordlen", 5.0,
            [](const BookSettings& b) { return b.minAutoKeyWordLen == 5; } },
        { H::LinkStyleContainer, "AppleStyleLinks", true, [](const BookSettings& b) { return b.AppleStyleLinks; } },
    };
    for (const Case& c : cases) {
        // A new book for each row keeps one post from satisfying the check of a later one; both
        // full search rows test the same flag.
        BookSettings book;
        // Apply must report true for a key its handler knows. The key is streamed into the message
        // because all rows share these two expectations, and a failure does not stop the remaining
        // rows.
        EXPECT_TRUE(SettingsPosts(book).Apply(c.handler, QString::fromLatin1(c.key), c.value)) << c.key;
        EXPECT_TRUE(c.check(book)) << c.key;
    }
}

// The handler is part of the lookup: "WinLeft" is accepted from CHMContainer in the table above
// but refused from FolderSettings here. A refused post returns false and leaves the property as it
// was.
TEST(SettingsPostsTest, KeysOfOtherHandlersAndUnknownKeysChangeNothing)
{
    BookSettings book;
    // Starts at a value other than the posted 1, so that a write would show.
    book.textalign = 2;
    SettingsPosts posts(book);
    EXPECT_FALSE(posts.Apply(H::FontSettings, QStringLiteral("textalign"), 1));
    EXPECT_EQ(book.textalign, 2);
    EXPECT_FALSE(posts.Apply(H::FolderSettings, QStringLiteral("WinLeft"), 3));
    EXPECT_EQ(book.WinLeft, 0);
    EXPECT_FALSE(posts.Apply(H::MetaDataAutoGen, QStringLiteral("nosuchkey"), 3));
}

TEST(SettingsPostsTest, SubIndexAndBaseLanguageFollowTheTarget)
{
    for (const QString& target : { kCHMTarget, kWebTarget, kAppleTarget }) {
        BookSettings book;
        // The target has to be set before the posts, since it decides which of the paired
        // properties they write.
        book.Target(target);
        book.baselanguage = QStringLiteral("English");
        // The two languages start out different from each other and from the posted "German", so
        // the checks can tell which one was replaced and that the other kept its text.
        book.CHMBaseLanguage = QStringLiteral("English (United States)");
        SettingsPosts posts(book);
        posts.Apply(H::HTMLContainer, QStringLiteral("SubIndex"), true);
        posts.Apply(H::HTMLContainer, QStringLiteral("SubIndexFont"), 12.0);
        posts.Apply(H::HTMLContainer, QStringLiteral("baselanguage"), QStringLiteral("German"));
        const bool chm = target == kCHMTarget;
        EXPECT_EQ(book.HasCHMSubindex, chm) << target.toStdString();
        EXPECT_EQ(book.HasSubIndexLinks, !chm) << target.toStdString();
        // Both sides of each pair are checked. With the CHM target the posted 12 lands in
        // CHMSubIndexFontSize and SubIndexFontSize stays 0; with the web and Apple targets it is
        // the other way round.
        EXPECT_EQ(book.CHMSubIndexFontSize, chm ? 12 : 0) << target.toStdString();
        EXPECT_EQ(book.SubIndexFontSize, chm ? 0 : 12) << target.toStdString();
        EXPECT_EQ(book.CHMBaseLanguage, chm ? u"German" : u"English (United States)") << target.toStdString();
        EXPECT_EQ(book.baselanguage, chm ? u"English" : u"German") << target.toStdString();
    }
}

// An absent value does not mean the same for every key: it clears the folders and the "up"
// graphic, but leaves the custom contents CSS file alone.
TEST(SettingsPostsTest, FoldersAndFilesWithoutValue)
{
    BookSettings book;
    book.SrcFolder(QStringLiteral("/a"));
    book.DestFolder(QStringLiteral("/b"));
    book.UpGraphicFile = QStringLiteral("/up.png");
    book.CustomContentsCSSFile = QStringLiteral("/c.css");
    SettingsPosts posts(book);
    // A variant holding an empty string and, in the next post, a variant holding nothing at all
    // must both clear a folder.
    posts.Apply(H::FolderSettings, QStringLiteral("SourceFolder"), QString());
    posts.Apply(H::FolderSettings, QStringLiteral("destfolder"), QVariant());
    posts.Apply(H::HTMLContainer, QStringLiteral("upgraphicfile"), QVariant());
    posts.Apply(H::HTMLContainer, QStringLiteral("customcontentscssfile"), QVariant());
    EXPECT_TRUE(book.SrcFolder().isEmpty());
    EXPECT_TRUE(book.DestFolder().isEmpty());
    EXPECT_TRUE(book.UpGraphicFile.isEmpty());
    EXPECT_EQ(book.CustomContentsCSSFile, u"/c.css");
    posts.Apply(H::HTMLContainer, QStringLiteral("downgraphicfile"), QStringLiteral("/down.png"));
    EXPECT_EQ(book.DownGraphicFile, u"/down.png");
}

TEST(SettingsPostsTest, LinkStyleTakesFontFlagsAndColourButNoSize)
{
    BookSettings book;
    // The family name contains a space on purpose, as the stored font name is expected in double
    // quotes.
    StyleDef style(QStringLiteral("Helvetica Neue"), 18);
    style.Bold = true;
    style.Underline = true;
    style.FontColor = Color(0xFF0000);
    SettingsPosts(book).Apply(H::LinkStyleContainer, QStringLiteral("hoverstyle"), QVariant::fromValue(style));
    EXPECT_EQ(book.HoverFont(), u"\"Helvetica Neue\"");
    EXPECT_TRUE(book.HoverBold);
    // Italic was never set on the style, so this shows that the flags are carried over one by one.
    EXPECT_FALSE(book.HoverItalic);
    EXPECT_TRUE(book.HoverUnderline);
    EXPECT_EQ(book.HoverColor, Color(0xFF0000));
    // A post for the hover style must not spill over into the font of the normal link.
    EXPECT_TRUE(book.LinkFont().isEmpty());
}

TEST(SettingsPostsTest, ReadingNumbersAndTexts)
{
    // Reading takes the number at the start of the text and drops the fraction, so "12.7px" gives
    // 12; text without a leading number gives 0, as does an empty variant.
    EXPECT_EQ(SettingsPosts::ReadInteger(QStringLiteral("12.7px")), 12);
    EXPECT_EQ(SettingsPosts::ReadInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(SettingsPosts::ReadInteger(QVariant()), 0);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(SettingsPosts::ReadInteger(-1e20), -2147483647 - 1);
    EXPECT_EQ(SettingsPosts::ReadText(QVariant()), QString());
    EXPECT_FALSE(SettingsPosts::ReadBoolean(QVariant()));
}

// A help book version is kept as typed unless it is a plain number, which is stored as one.
TEST(SettingsPostsTest, BundleVersionKeepsDottedVersionsAndTidiesPlainNumbers)
{
    // Pairs of typed text and stored text. "1.2.3" is no single number and stays untouched, "2.50"
    // and "10." lose their superfluous ending, and empty input ends up as "0".
    const std::pair<const char*, const char*> cases[]
        = { { "1.2.3", "1.2.3" }, { "2.50", "2.5" }, { "", "0" }, { "10", "10" }, { "10.", "10" } };
    for (const auto& [typed, stored] : cases) {
        BookSettings book;
        // Runs both steps together: VersionValue turns the typed text into the value to post, and
        // Apply stores it as text.
        SettingsPosts(book).Apply(H::HTMLContainer, QStringLiteral("bundlecontentversion"),
            SettingsPosts::VersionValue(QString::fromLatin1(typed)));
        EXPECT_EQ(book.bundleContentVersion, QString::fromLatin1(stored)) << typed;
    }
}

} // namespace
