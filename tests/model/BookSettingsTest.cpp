/*
 * Checks the settings object of a help book from three sides: the values a new object takes from
 * the preferences store, the XML attributes it writes and reads back, and how it finds folders and
 * files again after they have moved or gone. Most tests run on a fixture that builds a small book
 * in a temporary folder and loads a preferences store there before any settings object is
 * constructed, since the constructor takes its defaults from that store. Helpers write a settings
 * file with chosen attributes or read back single ones, so a test can hold the object and the file
 * against each other. Messages to the user collect in the fixture's prompts object, and tests look
 * there for an alert or for none.
 */
#include "model/BookSettings.h"
#include "TestText.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/ModelContext.h"
#include "platform/HtmlEntities.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using AttributeList = std::vector<std::pair<QString, QString>>;

// The attributes of the settings element, in file order, as the XML model gives their values.
AttributeList Attributes(const QString& file)
{
    // Stays empty when the file cannot be parsed, so a missing or broken file looks like a root
    // element without attributes. Tests that need the difference assert the result of Write or
    // Read first.
    AttributeList result;
    pugi::xml_document doc;
    const QByteArray bytes = TestSupport::ReadFile(file);
    // pugixml's default parse leaves out the XML declaration, so the first child of the document
    // is the root element even in a file that starts with a declaration.
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return result;
    for (const pugi::xml_attribute& a : doc.first_child().attributes())
        result.emplace_back(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
    return result;
}

// Keeps an absent attribute (no value) apart from one that is present but empty (an empty string).
// The tests rely on it: comparing with QString() demands an empty attribute, while EXPECT_FALSE on
// the result demands that there is none. The file is parsed again on each call, so the answer
// reflects the latest write.
std::optional<QString> Attribute(const QString& file, const QString& name)
{
    for (const auto& [key, value] : Attributes(file)) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// A settings file with exactly these attributes (values as the XML model holds them).
void WriteSettingsFile(const QString& file, const AttributeList& attributes)
{
    // The document is built from nothing, so an earlier file of that name is replaced whole and
    // attributes not listed are absent. The function returns void because ASSERT_TRUE needs that;
    // a failure there ends this helper but not the test that called it.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (const auto& [name, value] : attributes)
        root.append_attribute(name.toUtf8().constData()).set_value(value.toUtf8().constData());
    // pugixml takes a narrow file name here, so the path is first turned into the bytes that the
    // system's file functions expect.
    ASSERT_TRUE(doc.save_file(QFile::encodeName(file).constData()));
}

// The saved-location text for an item, as the file stores it.
QString LocationText(const QString& absolute, const QString& relative)
{
    // Two lines, the absolute path and then the path relative to the settings file's folder,
    // encoded together as one unbroken Base64 string. For the fixture's images folder the text
    // before encoding is "<tmp>/Book/Images", a newline, "Images".
    const QByteArray data = absolute.toUtf8() + '\n' + relative.toUtf8();
    return QString::fromLatin1(data.toBase64());
}

// Reverses LocationText, and also takes the form whose Base64 is broken into lines, since the
// newlines are removed before decoding. The newline that parts the two paths is inside the encoded
// data and so survives.
QString DecodedLocation(const QString& text)
{
    QString compact = text;
    compact.remove(u'\n');
    return QString::fromUtf8(QByteArray::fromBase64(compact.toLatin1()));
}

// The full set of attribute names in the order they are written, letter case included, as
// RoundTripGivesTheSameBytesAndEveryAttributeInOrder compares it with the file exactly. A new
// attribute has to be added at its own place here, and if it is written under a condition, FillAll
// has to meet that condition.
const QStringList kAttributeOrder = {
    S("dbfilename"),
    S("title"),
    S("target"),
    S("basefont"),
    S("basesize"),
    S("textencoding"),
    S("indexfilename"),
    S("indexfileid"),
    S("SourceFolder"),
    S("destfolder"),
    S("imgfolder"),
    S("customcontentscssfile"),
    S("usecustomcontentscssfile"),
    S("dbfile"),
    S("glossaryset"),
    S("cssset"),
    S("htmlset"),
    S("styleset"),
    S("placeholderset"),
    S("captionsize"),
    S("captionfont"),
    S("captionbold"),
    S("captionitalic"),
    S("captionunderline"),
    S("captioncolor"),
    S("IgnoreKeywords"),
    S("winleft"),
    S("wintop"),
    S("winwidth"),
    S("winheight"),
    S("navpanelwidth"),
    S("haschmindex"),
    S("haschmtableofcontents"),
    S("hasfullsearch"),
    S("hasbackbutton"),
    S("hasforwardbutton"),
    S("hasoptionsbutton"),
    S("hasprintbutton"),
    S("hasrefreshbutton"),
    S("hasshowhidebutton"),
    S("appleicon"),
    S("collapsedindex"),
    S("contentslisttype"),
    S("hassubindex"),
    S("haschmsubindex"),
    S("chmsubindexfontsize"),
    S("contentsonHomepage"),
    S("subindexfontsize"),
    S("usehtmlframes"),
    S("framefixedpanel"),
    S("fixedframepanelpixels"),
    S("NavFrameTopPadding"),
    S("contentframetoppadding"),
    S("usetablestoconstrainwidth"),
    S("tablewidthpixels"),
    S("includehomelinks"),
    S("ContentsLinkString"),
    S("addnextprevpagelinks"),
    S("nextpagestr"),
    S("prevpagestr"),
    S("nextchapterlinktext"),
    S("prevchapterlinktext"),
    S("showprintpagelink"),
    S("printpagelinktext"),
    S("showuplevellinks"),
    S("showchapternameinuplinks"),
    S("useupchapterprefix"),
    S("upchapterprefixtext"),
    S("uplevellinktext"),
    S("navlinktextsize"),
    S("omitcontentspage"),
    S("designatedcontentspage"),
    S("appleanchorlinks"),
    S("applenavlinks"),
    S("applenavhomelinktext"),
    S("applenavcontentslinktext"),
    S("linkfont"),
    S("linkbold"),
    S("linkitalic"),
    S("linkunderline"),
    S("linkcolor"),
    S("linkdefault"),
    S("hoverfont"),
    S("hoverbold"),
    S("hoveritalic"),
    S("hoverunderline"),
    S("hovercolor"),
    S("visitedfont"),
    S("visitedbold"),
    S("visiteditalic"),
    S("visitedunderline"),
    S("visitedcolor"),
    S("applestylelinks"),
    S("exportforlocalization"),
    S("baselanguage"),
    S("CHMBaseLanguage"),
    S("isAppleBundle"),
    S("helpbundlename"),
    S("bundlecontentversion"),
    S("bundlekbtagcode"),
    S("bundlesupportsiteurl"),
    S("bundleremotecontenturl"),
    S("bundleidentifier"),
    S("textalign"),
    S("translationexclusion"),
    S("downgraphicfile"),
    S("upgraphicfile"),
    S("minautokeywordlen"),
    S("ignoreampersandkeywords"),
    S("indexonexport"),
    S("indexingomitanchors"),
    S("indexinguseremote"),
    S("indexingremoteurl"),
    S("lastplatformsave"),
};

// A book folder with a source folder, an images folder, a style sheet, an icon and the two
// contents arrows; the destination lies outside the book folder. Each test has its own
// preferences store.
class BookSettingsTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // GoogleTest makes a new fixture object for each test, so no test sees another's folder,
    // preferences or alerts. A fatal failure here keeps the test body from running, which is why
    // the later tests may take these folders and files for granted.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Has to come before any BookSettings is constructed: the constructor reads its defaults
        // from the loaded store and writes keys into it.
        Preferences::Load(tmp.filePath(S("prefs.ini")));
        // Alerts raised while reading or writing with this context end up in ui, where the tests
        // count them and look at their text.
        context.prompts = &ui;
        book = tmp.filePath(S("Book"));
        source = book + S("/Source");
        images = book + S("/Images");
        // Lying beside the book folder, it has a relative path that climbs out of it, "../Out",
        // which the location tests expect in the file.
        dest = tmp.filePath(S("Out"));
        css = book + S("/Styles/contents.css");
        icon = images + S("/icon.png");
        up = images + S("/up.gif");
        down = images + S("/down.gif");
        // Just a path at this point. No settings file exists until a test writes one, either
        // through Write or through WriteSettingsFile.
        settings = book + S("/Guide.zo5i");
        // Making the source and images folders also makes the book folder above them. The Styles
        // folder is not in this list, so the write of the style sheet below depends on WriteFile
        // creating it.
        for (const QString& folder : { source, images, dest })
            ASSERT_TRUE(QDir().mkpath(folder));
        // One byte is enough, because the tests ask whether these files exist and not what is in
        // them.
        for (const QString& file : { css, icon, up, down })
            ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    }

    // Every setting off its default, every switch on, so that every attribute is written.
    void FillAll(BookSettings& b) const
    {
        // The blank matters: the database file named after this text is expected as
        // "Guide_DB.zodb", with an underscore in its place. The attribute itself keeps the blank.
        b.DBFileName = S("Guide DB");
        // Ampersand, angle brackets and accented letters each need care in HTML text or in XML, so
        // a layer of escaping that is missing or doubled changes this title.
        b.Title(S("Guide & <Friends> \u00e9t\u00e9"));
        b.Target(S("Web Browser"));
        // Spaced unevenly and without quotes, so that the text as set differs from its normalised
        // form, which is "Lucida Grande" in quotes, then Verdana and sans-serif, each after a
        // comma and one blank.
        b.Font(S("Lucida Grande,Verdana , sans-serif"));
        b.Size(13);
        b.TextEncoding = S("utf8");
        b.IndexFileName = S("Home");
        b.IndexFileID = 7;
        // The source folder and the database name together decide the path of the database file,
        // so both must be set for the "dbfile" attribute to be written.
        b.SrcFolder(source);
        b.DestFolder(dest);
        b.ImageFolder = images;
        b.CustomContentsCSSFile = css;
        b.UseCustomContentsCSS = true;
        b.GlossarySet = S("Gloss & Co");
        b.CSSSet = S("Web \u00fcber");
        b.HTMLSet = S("Snips");
        b.StyleSet = S("Styles <1>");
        b.PlaceholdersSet = S("Names");
        b.CaptionSize = 9;
        b.CaptionFont(S("Times New Roman, serif"));
        // CaptionItalic is not set in this function. WritesEachFormInItsText counts on that when
        // it expects "0" for "captionitalic" beside "1" for "captionbold".
        b.CaptionBold = true;
        b.CaptionUnderline = true;
        b.CaptionColor = Color(0x123456);
        b.IgnoreKeyWords = true;
        // Negative, so that the sign has to survive writing and reading.
        b.WinLeft = -10;
        b.WinTop = 20;
        b.WinWidth = 800;
        b.WinHeight = 600;
        b.NavWidth(250);
        b.HasCHMIndex = true;
        b.HasCHMFullSearch = true;
        b.HasBackBtn = true;
        b.HasOptionsBtn = true;
        b.HasRefreshBtn = true;
        b.AppleIcon(icon);
        b.CollapsedIndex = true;
        b.ContentsListType = S("Square");
        // The attribute "subindexfontsize" is written only while this is on; WriteConditions turns
        // it off and expects the attribute to be gone.
        b.HasSubIndexLinks = true;
        b.HasCHMSubindex = true;
        b.CHMSubIndexFontSize = 8;
        b.ContentsOnHomePage = true;
        b.SubIndexFontSize = 11;
        // Brings in the four frame attributes, from "framefixedpanel" to "contentframetoppadding".
        // Without it they are left out and the comparison with kAttributeOrder fails.
        b.UseFrames = true;
        b.FrameFixedWidthPane = 1;
        b.FrameFixedWidthPixels = 180;
        b.NavFrameTopPadding = 4;
        b.ContentFrameTopPadding = 6;
        // Needed for "tablewidthpixels" to be written, as IncludeHomeLInks below is for
        // "ContentsLinkString".
        b.UseTableToContrainWidth = true;
        b.TableWidthPixels = 640;
        b.IncludeHomeLInks = true;
        b.ContentsLinkString = S("Contents & more");
        b.ShowNextPreviousLinks = true;
        b.NextPageStr = S("Onward");
        b.PrevPageStr = S("Back");
        b.NextChapterLinkText = S("Next ch");
        b.PreviousChapterLinkText = S("Prev ch");
        b.ShowPrintPageLink = true;
        b.PrintPageLinkText = S("Print it");
        b.ShowUpLevelLinks = true;
        b.ShowChapterNameInUpLinks = true;
        b.UseUpToChapterPrefix = true;
        b.UpChapterPrefixText = S("Up to:");
        b.UpOneLevelLinkText = S("Higher");
        b.navlinktextsize = 10;
        b.OmitContentsPage = true;
        b.DesignatedContentsPage = true;
        b.appleanchorlinks = true;
        b.AppleNavLinks = true;
        b.AppleNavHomeLinkText = S("Home & away");
        b.AppleNavContentsLinkText = S("Index \"all\"");
        b.LinkFont(S("Helvetica Neue, Arial"));
        b.LinkBold = true;
        b.LinkItalic = true;
        b.LinkColor = Color(0x0000FF);
        b.linkdefault = false;
        b.HoverFont(S("Courier"));
        b.HoverUnderline = true;
        b.HoverColor = Color(0xFF0000);
        b.VisitedFont(S("Gill Sans"));
        b.VisitedItalic = true;
        b.VisitedColor = Color(0x800080);
        b.AppleStyleLinks = true;
        b.exportForLocalization = true;
        b.baselanguage = S("French");
        b.CHMBaseLanguage = S("English (United States)");
        b.isAppleBundle = true;
        b.bundlebundlename = S("Guide Help");
        b.bundleContentVersion = S("1.2");
        b.bundleKBTagCode = S("GD01");
        b.bundleSupportSiteURL = S("https://example.org/support?a=1&b=2");
        b.BundleRemoteContentURL = S("https://example.org/remote");
        b.bundleidentifier = S("org.example.guide.help");
        b.textalign = 2;
        // The tab has to come back from the file as a tab, not as a blank; the round trip compares
        // the two strings.
        b.translationExclusionList = S("Product\tVersion \u00a9");
        b.DownGraphicFile = down;
        b.UpGraphicFile = up;
        b.minAutoKeyWordLen = 5;
        b.IgnoreAmpersandKeywords = true;
        b.IndexingOnExport = true;
        b.IndexingOmitAnchors = true;
        b.IndexingUseRemote = true;
        // Long on purpose of the line breaking: 79 bytes in UTF-8 make 108 Base64 characters, more
        // than the 76 that one line may hold. A URL of up to 57 bytes would fit on one line and
        // leave the breaking untested.
        b.IndexingRemoteURL = S("https://help.example.org/a/rather/long/path/to/the/remote/index/of/the/guide/\u00e9");
    }

    // Declared first and so destroyed last, after the prompts and the context that were used with
    // files inside it.
    QTemporaryDir tmp;
    TestPrompts ui;
    ModelContext context;
    QString book, source, images, dest, css, icon, up, down, settings;
};

// ----- The object -----

TEST(BookSettingsFontList, Normalises)
{
    // Pairs of input and expected list. Entries are parted at commas, trimmed, and put in double
    // quotes if a blank remains inside: " Times New Roman " gains quotes, while "  Georgia  " does
    // not because its blanks are only at the ends. "&quot;" counts as a quote in any letter case.
    // Empty entries are kept, so "a,,b" gives "a, , b" and a trailing comma leaves a trailing ",
    // ".
    const std::vector<std::pair<const char*, const char*>> cases = {
        { "Lucida Grande,Verdana , sans-serif", "\"Lucida Grande\", Verdana, sans-serif" },
        { "&quot;Lucida Grande&quot;, Verdana", "\"Lucida Grande\", Verdana" },
        { "&QUOT;Gill Sans&Quot;", "\"Gill Sans\"" },
        { "Verdana,", "Verdana, " },
        { "", "" },
        { "'Times New Roman', serif", "\"'Times New Roman'\", serif" },
        { "  Georgia  ", "Georgia" },
        { " Times New Roman ", "\"Times New Roman\"" },
        { "a,,b", "a, , b" },
    };
    for (const auto& [input, expected] : cases) {
        const QString once = BookSettings::FontList(S(input));
        EXPECT_EQ(once, S(expected)) << input;
        // Normalising a second time must change nothing. Getters normalise whatever the field
        // holds, and a copy made for saving already holds the normalised text, so a second round
        // would otherwise add quotes or blanks.
        EXPECT_EQ(BookSettings::FontList(once), once) << input;
    }
}

// A new store holds the readable text defaults, so a new book's text has a size and a font.
TEST_F(BookSettingsTest, NewBookFromANewPreferencesStoreHasZeroValuesButTheTextAndStoresEveryKey)
{
    // The path given to the constructor names the settings file but does not load it; values come
    // from the preferences until Read is called.
    BookSettings b(settings);
    EXPECT_EQ(b.File(), settings);
    EXPECT_TRUE(b.linkdefault);
    EXPECT_FALSE(b.CollapsedIndex);
    EXPECT_FALSE(b.HasCHMIndex);
    EXPECT_FALSE(b.UseFrames);
    EXPECT_EQ(b.Font(), S("Helvetica, Arial, sans-serif"));
    EXPECT_EQ(b.Size(), 12);
    EXPECT_EQ(b.CaptionColor, Color());
    EXPECT_TRUE(b.ContentsLinkString.isEmpty());
    EXPECT_TRUE(b.SrcFolder().isEmpty());
    // With neither a source folder nor a database name there is no path to build, so the path is
    // empty and the database pointer null. Callers have to expect both.
    EXPECT_TRUE(b.DBFile().isEmpty());
    EXPECT_EQ(b.DB(), nullptr);
    EXPECT_EQ(b.IndexRef, nullptr);
    // Zero holds only for a book that has not been read. Read raises anything below 3 to 3, as
    // ReadingRulesThatDifferFromTheForm shows.
    EXPECT_EQ(b.minAutoKeyWordLen, 0);

    // Constructing the object is expected to leave all of these keys in the store, though the test
    // set none of them. "HTMLBaseFont" and "defaultTextFont" both appear, since an absent base
    // font sends the constructor on to the general one; the sizes work alike.
    const char* keys[] = {
        "CollapsedIndex",
        "CaptionBold",
        "CaptionItalic",
        "CaptionUnderline",
        "SubIndexLinks",
        "UseTableToConstrainWidths",
        "UseFrames",
        "CHMHasContents",
        "CHMHasIndex",
        "CHMHasFullTextSearch",
        "WinPrintButton",
        "WinOptionsButton",
        "WinRefreshButton",
        "WinForwardButton",
        "WinBackButton",
        "WinShowHideButton",
        "HTMLBaseFont",
        "defaultTextFont",
        "ContentsLinkNomenclature",
        "HTMLCaptionSize",
        "HTMLCaptionColor",
        "HTMLBaseSize",
        "defaultTextSize",
        "MacSubIndexSize",
        "TableWidthPixels",
        "framefixedpanel",
        "FrameFixedWidth",
    };
    for (const char* key : keys)
        EXPECT_TRUE(Preferences::HasKey(S(key))) << key;
    // The fallback passed here, "x", differs from the expected text, and so does the 5 on the next
    // line from 0. If a key were absent, the fallback would come back and the check would fail.
    EXPECT_EQ(Preferences::StringValue(S("HTMLCaptionColor"), S("x")), S("0,0,0"));
    EXPECT_EQ(Preferences::IntegerValue(S("FrameFixedWidth"), 5), 0);
}

TEST_F(BookSettingsTest, NewBookTakesItsDefaultsFromThePreferences)
{
    using Flag = bool BookSettings::*;
    // Ties each preference key to the member it should set. The names do not always match, for
    // instance "SubIndexLinks" and HasSubIndexLinks, so a new switch needs its pair entered by
    // hand.
    const std::vector<std::pair<const char*, Flag>> flags = {
        { "CollapsedIndex", &BookSettings::CollapsedIndex },
        { "CaptionBold", &BookSettings::CaptionBold },
        { "CaptionItalic", &BookSettings::CaptionItalic },
        { "CaptionUnderline", &BookSettings::CaptionUnderline },
        { "SubIndexLinks", &BookSettings::HasSubIndexLinks },
        { "UseTableToConstrainWidths", &BookSettings::UseTableToContrainWidth },
        { "UseFrames", &BookSettings::UseFrames },
        { "CHMHasContents", &BookSettings::HasCHMContents },
        { "CHMHasIndex", &BookSettings::HasCHMIndex },
        { "CHMHasFullTextSearch", &BookSettings::HasCHMFullSearch },
        { "WinPrintButton", &BookSettings::HasPrintBtn },
        { "WinOptionsButton", &BookSettings::HasOptionsBtn },
        { "WinRefreshButton", &BookSettings::HasRefreshBtn },
        { "WinForwardButton", &BookSettings::HasForwardBtn },
        { "WinBackButton", &BookSettings::HasBackBtn },
        { "WinShowHideButton", &BookSettings::HasShowHideBtn },
    };
    // One flag on at a time, so that a key wired to the wrong property shows.
    for (const auto& [key, flag] : flags) {
        // A separate store file for each key, so that the flags switched on in earlier rounds are
        // off again.
        Preferences::Load(tmp.filePath(S("prefs-%1.ini").arg(S(key))));
        // Must be set before the object is constructed, because that is when the preferences are
        // read.
        Preferences::SetBooleanValue(S(key), true);
        BookSettings b(settings);
        // Every member is checked against the one key that is on: 16 flags in 16 rounds make 256
        // checks. The expected value is true just where the member looked at is the one paired
        // with the key.
        for (const auto& [otherKey, other] : flags)
            EXPECT_EQ(b.*other, other == flag) << "set " << key << ", looking at " << otherKey;
    }

    // The number settings below all have different values (9, 14, 10, 600, 1, 200), so two keys
    // swapped in the constructor would show.
    Preferences::Load(tmp.filePath(S("prefs-values.ini")));
    Preferences::SetStringValue(S("HTMLBaseFont"), S("Lucida Grande ,Verdana,sans-serif"));
    Preferences::SetStringValue(S("ContentsLinkNomenclature"), S("All topics"));
    Preferences::SetIntegerValue(S("HTMLCaptionSize"), 9);
    // 255, 128 and 0 are FF, 80 and 00 in hexadecimal, which gives the Color(0xFF8000) expected
    // below and would expose red and blue changed round.
    Preferences::SetColorValue(S("HTMLCaptionColor"), Color::FromRGB(255, 128, 0));
    Preferences::SetIntegerValue(S("HTMLBaseSize"), 14);
    Preferences::SetIntegerValue(S("MacSubIndexSize"), 10);
    Preferences::SetIntegerValue(S("TableWidthPixels"), 600);
    Preferences::SetIntegerValue(S("framefixedpanel"), 1);
    Preferences::SetIntegerValue(S("FrameFixedWidth"), 200);
    BookSettings b(settings);
    // The store holds the font list with uneven blanks and no quotes; the getter returns it
    // normalised.
    EXPECT_EQ(b.Font(), S("\"Lucida Grande\", Verdana, sans-serif"));
    EXPECT_EQ(b.ContentsLinkString, S("All topics"));
    EXPECT_EQ(b.CaptionSize, 9);
    EXPECT_EQ(b.CaptionColor, Color(0xFF8000));
    EXPECT_EQ(b.Size(), 14);
    EXPECT_EQ(b.SubIndexFontSize, 10);
    EXPECT_EQ(b.TableWidthPixels, 600);
    EXPECT_EQ(b.FrameFixedWidthPane, 1);
    EXPECT_EQ(b.FrameFixedWidthPixels, 200);
}

// A base font and size of their own leave the general text defaults unread (in a store that
// holds keys already, which no text defaults were added to).
TEST_F(BookSettingsTest, ABaseFontAndSizeOfTheirOwnLeaveTheTextDefaultsUnread)
{
    const QString file = tmp.filePath(S("prefs-base.ini"));
    {
        // Written straight through QSettings and inside its own block: the destructor flushes the
        // file at the closing brace, so the values are on disk before Preferences::Load opens it.
        QSettings store(file, QSettings::IniFormat);
        store.setValue(S("HTMLBaseFont"), S("Verdana"));
        // Stored as text, as an INI file holds its values, and still expected back as the number
        // 14.
        store.setValue(S("HTMLBaseSize"), S("14"));
    }
    Preferences::Load(file);
    BookSettings b(settings);
    EXPECT_EQ(b.Font(), S("Verdana"));
    EXPECT_EQ(b.Size(), 14);
    // A constructor that consults a key leaves it in the store, so a key that is still absent
    // shows that the general default was not consulted.
    EXPECT_FALSE(Preferences::HasKey(S("defaultTextFont")));
    EXPECT_FALSE(Preferences::HasKey(S("defaultTextSize")));
}

TEST_F(BookSettingsTest, EmptyBaseFontAndSizeFallBackToTheTextDefaults)
{
    // A pair of quotes with nothing between them is not an empty string, yet it has to count as no
    // font, so that the general text font is used. The size of 0 below counts as no size in the
    // same way.
    Preferences::SetStringValue(S("HTMLBaseFont"), S("&quot;&quot;"));
    Preferences::SetStringValue(S("defaultTextFont"), S("Georgia"));
    Preferences::SetIntegerValue(S("HTMLBaseSize"), 0);
    Preferences::SetIntegerValue(S("defaultTextSize"), 12);
    BookSettings b(settings);
    EXPECT_EQ(b.Font(), S("Georgia"));
    EXPECT_EQ(b.Size(), 12);
}

// Covers the difference between the two kinds of font list: "basefont" goes into the file just as
// it was set, whereas "linkfont" goes in normalised, which is why "&quot;Gill Sans&quot;" comes
// out with real quotes.
TEST_F(BookSettingsTest, FontGettersNormaliseAndTheFieldsKeepTheTextAsSet)
{
    BookSettings b(settings);
    b.Font(S("Lucida Grande,Verdana"));
    b.LinkFont(S("&quot;Gill Sans&quot;"));
    EXPECT_EQ(b.Font(), S("\"Lucida Grande\", Verdana"));
    EXPECT_EQ(b.LinkFont(), S("\"Gill Sans\""));
    // "basefont" stores the text as set.
    ASSERT_TRUE(b.Write(context));
    EXPECT_EQ(Attribute(settings, S("basefont")), S("Lucida Grande,Verdana"));
    EXPECT_EQ(Attribute(settings, S("linkfont")), S("\"Gill Sans\""));
}

// Setting up a copy for "save as" must carry over the settings and leave alone what belongs to the
// target: its own path, its open database and its index node. The two objects get different
// database files beforehand so that a mix-up shows.
TEST_F(BookSettingsTest, CopySettingsToSaveKeepsTheTargetsOwnFileDatabaseAndNode)
{
    BookSettings from(settings);
    FillAll(from);
    from.DBFile(source + S("/Other.zodb"));
    // The node carries the same id and name that FillAll sets, 7 and "Home". The id and the name
    // are copied as plain settings, while the node stays with the source object.
    from.IndexRef = std::make_shared<FolderRef>(7, S("Home"), 0);

    const QString copyFile = book + S("/Copy.zo5i");
    BookSettings to(copyFile);
    to.DBFile(source + S("/Mine.zodb"));
    // Held as a pointer so that the check after the copy proves the same Database object is still
    // in place, and not a new one opened on the same path.
    Database* ownDB = to.DB();
    ASSERT_NE(ownDB, nullptr);
    to.CopySettingsToSave(from);

    EXPECT_EQ(to.File(), copyFile);
    EXPECT_EQ(to.DBFile(), source + S("/Mine.zodb"));
    EXPECT_EQ(to.DB(), ownDB);
    EXPECT_EQ(to.IndexRef, nullptr);
    EXPECT_EQ(to.DBFileName, S("Guide DB"));
    EXPECT_EQ(to.IndexFileID, 7);
    EXPECT_EQ(to.IndexFileName, S("Home"));
    EXPECT_EQ(to.SrcFolder(), source);
    // The font lists come normalised, and a saved copy reads back as the source builds.
    EXPECT_EQ(to.FontAsSet(), S("\"Lucida Grande\", Verdana, sans-serif"));
    EXPECT_EQ(to.Font(), from.Font());
    ASSERT_TRUE(to.Write(context));
    // Reads the copy from disk into a fresh object, to show that the normalised list in the file
    // gives the same fonts as the object it was copied from.
    BookSettings reread(copyFile);
    ASSERT_TRUE(reread.Read(context));
    EXPECT_EQ(reread.FontAsSet(), from.Font());
    EXPECT_EQ(reread.CaptionFont(), from.CaptionFont());

    // Everything else is written alike: both files sit in one folder and name one database.
    ASSERT_TRUE(from.Write(context));
    AttributeList a = Attributes(settings);
    AttributeList b = Attributes(copyFile);
    ASSERT_EQ(a.size(), b.size());
    // The "dbfile" values are compared too, although the objects were given Other.zodb and
    // Mine.zodb. They can match because Write names the database after the source folder and
    // DBFileName, which the copy shares: Guide_DB.zodb for both.
    for (size_t i = 0; i < a.size(); ++i) {
        // Differs by design: the source object writes the text as set, and the copy writes the
        // normalised list.
        if (a[i].first != u"basefont") {
            EXPECT_EQ(a[i], b[i]) << a[i].first.toStdString();
        }
    }
}

// Asking for the path is what creates the file, empty, when the source folder exists. Without a
// source folder, or with one that is not on disk, the path comes back empty and nothing is made.
TEST_F(BookSettingsTest, KeywordExclusionFileIsMadeOnceInTheSourceFolder)
{
    BookSettings b(settings);
    EXPECT_TRUE(b.KeywordExclusionFile().isEmpty());
    EXPECT_TRUE(b.KeywordExclusionList().isEmpty());
    b.SrcFolder(tmp.filePath(S("Gone")));
    EXPECT_TRUE(b.KeywordExclusionFile().isEmpty());

    b.SrcFolder(source);
    const QString file = b.KeywordExclusionFile();
    EXPECT_EQ(file, source + S("/Keyword_Exclusion.txt"));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    // An existing but empty file gives a list with one empty word, the result of splitting an
    // empty string. No file at all gives an empty list, so callers cannot take a list size of 1 to
    // mean that there is a word.
    EXPECT_EQ(b.KeywordExclusionList(), QStringList { QString() });

    ASSERT_TRUE(TestSupport::WriteFile(file, "The, And-Or.Not\r\nWith;Of"));
    // A second request has to leave the contents alone, or the writer's words would be lost each
    // time the path is asked for.
    EXPECT_EQ(b.KeywordExclusionFile(), file);
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("The, And-Or.Not\r\nWith;Of"));
    // Comma, hyphen, full stop, semicolon, blank and line end all part words. The comma and blank
    // after "The" count as one break, because two separators in a row shrink to one.
    EXPECT_EQ(b.KeywordExclusionList(), (QStringList { S("The"), S("And"), S("Or"), S("Not"), S("With"), S("Of") }));

    // Runs of blanks are halved in one pass, so long runs leave empty entries; &nbsp; is a blank.
    ASSERT_TRUE(TestSupport::WriteFile(file, "a   b&NBSP;c\nd"));
    // Three blanks after "a" become two in the single pass, and splitting at each of them leaves
    // one empty entry before "b". Code that uses the list has to cope with empty words.
    EXPECT_EQ(b.KeywordExclusionList(), (QStringList { S("a"), QString(), S("b"), S("c"), S("d") }));
}

TEST_F(BookSettingsTest, AnExclusionFileThatCannotBeReadIsToldApartFromNoFile)
{
    // ReadKeywordExclusionList tells two cases apart by its return type: an empty list when there
    // is no folder to look in, and no value when a file is there but cannot be opened.
    // KeywordExclusionList gives an empty list for both.
    BookSettings b(settings);
    EXPECT_EQ(b.ReadKeywordExclusionList(), QStringList()) << "no source folder: no words, nothing to tell";

    b.SrcFolder(source);
    const QString file = b.KeywordExclusionFile();
    // The request for the path has just created the file, and it has to go before a folder can
    // take its name.
    ASSERT_TRUE(QFile::remove(file));
    // A folder where the file should be cannot be opened.
    ASSERT_TRUE(QDir(source).mkdir(S("Keyword_Exclusion.txt")));
    EXPECT_EQ(b.ReadKeywordExclusionList(), std::nullopt);
    EXPECT_TRUE(b.KeywordExclusionList().isEmpty()) << "other callers still get an empty list";
}

TEST_F(BookSettingsTest, KeywordExclusionFileIsUTF8WhenValidElseWindows1252)
{
    BookSettings b(settings);
    b.SrcFolder(source);
    const QString file = b.KeywordExclusionFile();
    ASSERT_FALSE(file.isEmpty());
    // The bytes are the raw content of the file and the words are what must come out of it; "what"
    // names the case in a failure message.
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList words;
    };
    // Some literals are split in two before a digit because a hexadecimal escape takes in every
    // hex digit that follows: "\x80" directly followed by 5 would be read as one longer escape.
    // The euro sign is the single byte 80 in Windows-1252 and the three bytes E2 82 AC in UTF-8,
    // and both must give the same word.
    const Case cases[] = {
        { "UTF-8",
            "caf\xC3\xA9 \xE2\x82\xAC"
            "5 na\xC3\xAFve",
            { S("café"), S("€5"), S("naïve") } },
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", { S("été") } },
        { "Windows-1252",
            "caf\xE9 \x80"
            "5 \x93quoted\x94",
            { S("café"), S("€5"), S("“quoted”") } },
        // One byte that cannot be UTF-8 makes the whole file Windows-1252.
        { "mixed", "\xC3\xA9 \xE9", { S("Ã©"), S("é") } },
        { "UTF-8 sequence cut at the end", "ab \xC3", { S("ab"), S("Ã") } },
        { "undefined Windows-1252 byte", "a\x81", { S("a\u0081") } },
        { "ASCII", "plain words", { S("plain"), S("words") } },
    };
    // One object serves all cases while the file changes beneath it, so this also requires that
    // the list is read from disk again at each call.
    for (const Case& c : cases) {
        ASSERT_TRUE(TestSupport::WriteFile(file, c.bytes));
        EXPECT_EQ(b.KeywordExclusionList(), c.words) << c.what;
    }
}

// ----- The settings file -----

TEST_F(BookSettingsTest, RoundTripGivesTheSameBytesAndEveryAttributeInOrder)
{
    BookSettings original(settings);
    FillAll(original);
    ASSERT_TRUE(original.Write(context));
    const QByteArray first = TestSupport::ReadFile(settings);

    QStringList names;
    for (const auto& [name, value] : Attributes(settings))
        names.append(name);
    // Compares the whole list, so an extra, missing or displaced name fails as well as a misspelt
    // one.
    EXPECT_EQ(names, kAttributeOrder);

    BookSettings read(settings);
    ASSERT_TRUE(read.Read(context));
    ASSERT_TRUE(read.Write(context));
    EXPECT_EQ(TestSupport::ReadFile(settings), first);
    EXPECT_TRUE(ui.alerts.isEmpty());

    // Equal bytes alone do not show that a value landed in the right property, because a reader
    // and a writer with the same two fields swapped would also agree. The members are therefore
    // checked one by one.
    EXPECT_EQ(read.Title(), original.Title());
    EXPECT_EQ(read.Font(), original.Font());
    EXPECT_EQ(read.CaptionFont(), original.CaptionFont());
    EXPECT_EQ(read.LinkFont(), original.LinkFont());
    EXPECT_EQ(read.CaptionColor, Color(0x123456));
    EXPECT_EQ(read.WinLeft, -10);
    EXPECT_EQ(read.NavWidth(), 250);
    EXPECT_EQ(read.SrcFolder(), source);
    EXPECT_EQ(read.DestFolder(), dest);
    EXPECT_EQ(read.ImageFolder, images);
    EXPECT_EQ(read.AppleIcon(), icon);
    EXPECT_EQ(read.CustomContentsCSSFile, css);
    EXPECT_TRUE(read.UseCustomContentsCSS);
    EXPECT_EQ(read.DownGraphicFile, down);
    EXPECT_EQ(read.UpGraphicFile, up);
    // The database path is worked out from the source folder and the name "Guide DB", with the
    // blank turned into an underscore and the extension added.
    EXPECT_EQ(read.DBFile(), source + S("/Guide_DB.zodb"));
    EXPECT_NE(read.DB(), nullptr);
    EXPECT_EQ(read.CSSSet, original.CSSSet);
    EXPECT_EQ(read.translationExclusionList, original.translationExclusionList);
    EXPECT_EQ(read.IndexingRemoteURL, original.IndexingRemoteURL);
    EXPECT_EQ(read.AppleNavContentsLinkText, original.AppleNavContentsLinkText);
    EXPECT_EQ(read.ContentsLinkString, original.ContentsLinkString);
    EXPECT_EQ(read.LastPlatformSave, S("mac"));
}

TEST_F(BookSettingsTest, WritesEachFormInItsText)
{
    BookSettings b(settings);
    FillAll(b);
    ASSERT_TRUE(b.Write(context));
    const QByteArray bytes = TestSupport::ReadFile(settings);

    EXPECT_EQ(Attribute(settings, S("captionbold")), S("1"));
    EXPECT_EQ(Attribute(settings, S("captionitalic")), S("0"));
    EXPECT_EQ(Attribute(settings, S("winleft")), S("-10"));
    EXPECT_EQ(Attribute(settings, S("captioncolor")), S("123456"));
    // Colours are six hexadecimal digits in capitals with leading zeros kept; without them this
    // value would be just "FF".
    EXPECT_EQ(Attribute(settings, S("linkcolor")), S("0000FF"));
    // HTML text: entities, which the XML layer escapes once more.
    EXPECT_EQ(Attribute(settings, S("title")), Globals::EncodeForHTML(b.Title()));
    // Looks at the raw bytes to see both layers. The ampersand becomes "&amp;" as HTML text, and
    // the XML layer then escapes its ampersand again to "&amp;amp;"; "<" goes through "&lt;" to
    // "&amp;lt;".
    EXPECT_TRUE(bytes.contains("title=\"Guide &amp;amp; &amp;lt;Friends&amp;gt;"));
    // Plain text goes in as it is.
    EXPECT_EQ(Attribute(settings, S("applenavhomelinktext")), S("Home & away"));
    // Base64 text in lines of at most 76.
    const QString url = *Attribute(settings, S("indexingremoteurl"));
    // Guards the loop below, which would prove nothing about breaking if the text were on one
    // line. The URL from FillAll gives 108 characters, so a line of 76 and one of 32 are expected.
    EXPECT_TRUE(url.contains(u'\n'));
    for (const QString& line : url.split(u'\n'))
        EXPECT_LE(line.size(), 76);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(QString(url).remove(u'\n').toLatin1())), b.IndexingRemoteURL);
    // Locations: the absolute path and the path relative to the settings file's folder; only the
    // style sheet's is broken into lines.
    EXPECT_EQ(Attribute(settings, S("SourceFolder")), LocationText(source, S("Source")));
    // The destination is outside the book folder, so its relative half climbs up one level.
    EXPECT_EQ(Attribute(settings, S("destfolder")), LocationText(dest, S("../Out")));
    EXPECT_EQ(DecodedLocation(*Attribute(settings, S("customcontentscssfile"))), css + S("\nStyles/contents.css"));
    // Decoded, a location is the absolute path, a newline and the relative path; here the database
    // lies in the source folder, one level below the settings file.
    EXPECT_EQ(DecodedLocation(*Attribute(settings, S("dbfile"))), source + S("/Guide_DB.zodb\nSource/Guide_DB.zodb"));
    EXPECT_EQ(Attribute(settings, S("lastplatformsave")), S("mac"));
}

TEST_F(BookSettingsTest, ReadsEachFormByItsRule)
{
    // What a new book has, so that an attribute that is missing visibly replaces it.
    Preferences::SetBooleanValue(S("CaptionBold"), true);
    // Unlike any size in the cases below, so a reader that left the new book's value in place
    // could not pass by accident.
    Preferences::SetIntegerValue(S("HTMLCaptionSize"), 40);

    struct Case {
        const char* attribute;
        std::optional<QString> text; // nullopt: the attribute is missing
        std::function<void(const BookSettings&)> check;
    };
    const QString urlText = QString::fromLatin1(QByteArray("https://x.example/\xc3\xa9/index").toBase64());
    // Covers the reading rule of each form. A switch is on for "1" but not for "true". Numbers
    // keep their sign, stop at the decimal point (3.7 gives 3), give 0 for letters and stop at
    // INT_MAX when too large. A missing attribute counts as off or 0 and does not keep the
    // preference. "title" has its entities decoded, while "target" is taken as it stands.
    const std::vector<Case> cases = {
        { "captionbold", S("1"), [](const BookSettings& b) { EXPECT_TRUE(b.CaptionBold); } },
        { "captionbold", S("0"), [](const BookSettings& b) { EXPECT_FALSE(b.CaptionBold); } },
        { "captionbold", S("true"), [](const BookSettings& b) { EXPECT_FALSE(b.CaptionBold); } },
        { "captionbold", std::nullopt, [](const BookSettings& b) { EXPECT_FALSE(b.CaptionBold); } },
        { "captionsize", S("12"), [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, 12); } },
        { "captionsize", S("-5"), [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, -5); } },
        { "captionsize", S("abc"), [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, 0); } },
        { "captionsize", S("3.7"), [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, 3); } },
        { "captionsize", S("99999999999"), [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, INT_MAX); } },
        { "captionsize", std::nullopt, [](const BookSettings& b) { EXPECT_EQ(b.CaptionSize, 0); } },
        { "hovercolor", S("ff8000"), [](const BookSettings& b) { EXPECT_EQ(b.HoverColor, Color(0xFF8000)); } },
        { "title", S("A &amp; B &lt;x&gt; &#233;t&eacute;"),
            [](const BookSettings& b) { EXPECT_EQ(b.Title(), S("A & B <x> \u00e9t\u00e9")); } },
        { "target", S("A &amp; B"), [](const BookSettings& b) { EXPECT_EQ(b.Target(), S("A &amp; B")); } },
        { "indexingremoteurl", urlText.left(10) + u'\n' + urlText.mid(10),
            [](const BookSettings& b) { EXPECT_EQ(b.IndexingRemoteURL, S("https://x.example/\u00e9/index")); } },
        { "hoverfont", S("Gill Sans"), [](const BookSettings& b) { EXPECT_EQ(b.HoverFont(), S("\"Gill Sans\"")); } },
        { "navpanelwidth", S("210"), [](const BookSettings& b) { EXPECT_EQ(b.NavWidth(), 210); } },
    };
    for (const Case& c : cases) {
        AttributeList attributes;
        // A case without text writes a root element with no attributes, which is how "missing" is
        // told apart from "present but empty".
        if (c.text)
            attributes.emplace_back(S(c.attribute), *c.text);
        WriteSettingsFile(settings, attributes);
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        SCOPED_TRACE(std::string(c.attribute) + " = " + c.text.value_or(S("<missing>")).toStdString());
        c.check(b);
    }
}

TEST_F(BookSettingsTest, ReadingRulesThatDifferFromTheForm)
{
    // Each preference is set to a value that the files below do not contain, so the result shows
    // whether it came from the file, from the preferences or from a built-in default.
    Preferences::SetIntegerValue(S("HTMLBaseSize"), 10);
    Preferences::SetStringValue(S("HTMLBaseFont"), S("Verdana"));
    Preferences::SetIntegerValue(S("MacSubIndexSize"), 9);
    Preferences::SetIntegerValue(S("TableWidthPixels"), 500);
    Preferences::SetIntegerValue(S("framefixedpanel"), 1);
    Preferences::SetStringValue(S("ContentsLinkNomenclature"), S("Contents"));

    // Writes a file with the given attributes and returns a new object that has read it. It uses
    // EXPECT_TRUE because ASSERT_TRUE cannot be used where a value is returned. A result used
    // directly in a check lives until the end of that statement.
    const auto read = [&](const AttributeList& attributes) {
        WriteSettingsFile(settings, attributes);
        auto b = std::make_unique<BookSettings>(settings);
        EXPECT_TRUE(b->Read(context));
        return b;
    };

    // The shortest keyword length has a floor of 3: an empty text, 0 and 2 all give 3, as does a
    // missing attribute, while 7 is kept.
    for (const char* text : { "", "0", "2" })
        EXPECT_EQ(read({ { S("minautokeywordlen"), S(text) } })->minAutoKeyWordLen, 3) << text;
    EXPECT_EQ(read({})->minAutoKeyWordLen, 3);
    EXPECT_EQ(read({ { S("minautokeywordlen"), S("7") } })->minAutoKeyWordLen, 7);

    // A size that is not above zero is no size, so the preference of 10 takes its place. An empty
    // base font falls back in the same manner, to Verdana.
    for (const char* text : { "", "0", "-2" })
        EXPECT_EQ(read({ { S("basesize"), S(text) } })->Size(), 10) << text;
    EXPECT_EQ(read({ { S("basesize"), S("12") } })->Size(), 12);
    EXPECT_EQ(read({ { S("basefont"), QString() } })->Font(), S("Verdana"));
    EXPECT_EQ(read({ { S("basefont"), S("Georgia") } })->Font(), S("Georgia"));

    // Values behind a switch that is off keep the new book's values.
    auto off = read({ { S("subindexfontsize"), S("14") }, { S("tablewidthpixels"), S("700") },
        { S("ContentsLinkString"), S("TOC") } });
    // The file does hold 14, 700 and "TOC", but the switches that govern them are absent and so
    // off, and the preferences' values stay.
    EXPECT_EQ(off->SubIndexFontSize, 9);
    EXPECT_EQ(off->TableWidthPixels, 500);
    EXPECT_EQ(off->ContentsLinkString, S("Contents"));
    // The same three values with their switches on are taken from the file, and the link text has
    // its entity decoded.
    auto on = read({ { S("hassubindex"), S("1") }, { S("subindexfontsize"), S("14") },
        { S("usetablestoconstrainwidth"), S("1") }, { S("tablewidthpixels"), S("700") },
        { S("includehomelinks"), S("1") }, { S("ContentsLinkString"), S("T&amp;C") } });
    EXPECT_EQ(on->SubIndexFontSize, 14);
    EXPECT_EQ(on->TableWidthPixels, 700);
    EXPECT_EQ(on->ContentsLinkString, S("T&C"));
    // The frame values are read without their switch: missing reads as 0.
    EXPECT_EQ(off->FrameFixedWidthPane, 0);
    EXPECT_EQ(read({ { S("framefixedpanel"), S("1") } })->FrameFixedWidthPane, 1);

    // Empty link texts get their defaults.
    EXPECT_EQ(off->NextPageStr, S("Next page"));
    EXPECT_EQ(off->PrevPageStr, S("Previous page"));
    EXPECT_EQ(off->NextChapterLinkText, S("Next chapter"));
    EXPECT_EQ(off->PreviousChapterLinkText, S("Previous chapter"));
    EXPECT_EQ(off->PrintPageLinkText, S("Print page"));
    EXPECT_EQ(off->UpOneLevelLinkText, S("Up"));
    EXPECT_EQ(off->UpChapterPrefixText, S("Up to"));
    EXPECT_EQ(read({ { S("uplevellinktext"), S("Parent") } })->UpOneLevelLinkText, S("Parent"));

    // The contents style sheet switch needs the style sheet.
    const QString cssText = LocationText(css, S("Styles/contents.css"));
    // The stored switch is on, yet it reads as off without a style sheet to use. It needs both a
    // stored location and a file that is still there, which the removal below takes away.
    EXPECT_FALSE(read({ { S("usecustomcontentscssfile"), S("1") } })->UseCustomContentsCSS);
    EXPECT_TRUE(read({ { S("customcontentscssfile"), cssText }, { S("usecustomcontentscssfile"), S("1") } })
                    ->UseCustomContentsCSS);
    ASSERT_TRUE(QFile::remove(css));
    EXPECT_FALSE(read({ { S("customcontentscssfile"), cssText }, { S("usecustomcontentscssfile"), S("1") } })
                     ->UseCustomContentsCSS);
}

TEST_F(BookSettingsTest, LocationsAreReadOnlyFromAFileMarkedAsThisPlatforms)
{
    // Every location here leads to something that exists, so an empty property after reading can
    // be due only to the platform marker and not to a lost file.
    const AttributeList locations = {
        { S("SourceFolder"), LocationText(source, S("Source")) },
        { S("imgfolder"), LocationText(images, S("Images")) },
        { S("appleicon"), LocationText(icon, S("Images/icon.png")) },
        { S("downgraphicfile"), LocationText(down, S("Images/down.gif")) },
        { S("customcontentscssfile"), LocationText(css, S("Styles/contents.css")) },
        { S("dbfilename"), S("Guide") },
    };
    for (const char* marker : { "", "win", "MAC" }) {
        AttributeList attributes = locations;
        // The empty marker stands for a file without the attribute, which is treated like one from
        // another platform.
        if (*marker != 0)
            attributes.emplace_back(S("lastplatformsave"), S(marker));
        WriteSettingsFile(settings, attributes);
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        // The marker is compared without regard to letter case: "MAC" is accepted, though Write
        // itself stores "mac". LastPlatformSave keeps the letters as they were in the file.
        const bool mac = S(marker) == u"MAC";
        SCOPED_TRACE(marker);
        EXPECT_EQ(b.LastPlatformSave, S(marker));
        EXPECT_EQ(b.SrcFolder(), mac ? source : QString());
        EXPECT_EQ(b.ImageFolder, mac ? images : QString());
        EXPECT_EQ(b.AppleIcon(), mac ? icon : QString());
        EXPECT_EQ(b.DownGraphicFile, mac ? down : QString());
        // The name "Guide" is read in all three rounds, but the path needs the source folder, so
        // without that folder it stays empty.
        EXPECT_EQ(b.DBFile(), mac ? source + S("/Guide.zodb") : QString());
        // The style sheet is the exception: it is read whatever the marker says, and so is
        // expected in every round.
        EXPECT_EQ(b.CustomContentsCSSFile, css);
    }
}

TEST_F(BookSettingsTest, WriteConditions)
{
    BookSettings b(settings);
    FillAll(b);
    // Starts from an object that would write everything and switches single things off, so each
    // attribute missing below has one known cause.
    b.UseFrames = false;
    b.HasSubIndexLinks = false;
    b.UseTableToContrainWidth = false;
    b.IncludeHomeLInks = false;
    b.ContentsLinkString = S("Table of contents");
    b.DestFolder(QString());
    b.AppleIcon(QString());
    // An arrow graphic has to be an existing file. A folder, or a path to nothing, is written as
    // an empty attribute, whereas an empty destination or icon leaves its attribute out
    // altogether.
    b.DownGraphicFile = images; // a folder
    b.UpGraphicFile = images + S("/missing.gif"); // gone
    ASSERT_TRUE(b.Write(context));

    for (const char* name :
        { "framefixedpanel", "fixedframepanelpixels", "NavFrameTopPadding", "contentframetoppadding",
            "subindexfontsize", "tablewidthpixels", "ContentsLinkString", "destfolder", "appleicon" })
        EXPECT_FALSE(Attribute(settings, S(name))) << name;
    EXPECT_EQ(Attribute(settings, S("downgraphicfile")), QString());
    EXPECT_EQ(Attribute(settings, S("upgraphicfile")), QString());
    // The contents link text becomes the next new book's, written or not.
    EXPECT_EQ(Preferences::StringValue(S("ContentsLinkNomenclature"), QString()), S("Table of contents"));
}

// The first Write stores the name while it is still empty, then takes it from the title in time
// for "dbfile", which comes later in the file. The name therefore reaches its own attribute only
// with the second Write.
TEST_F(BookSettingsTest, EmptyDatabaseNameIsWrittenThenTakenFromTheTitle)
{
    BookSettings b(settings);
    b.Title(S("My Guide"));
    b.SrcFolder(source);
    ASSERT_TRUE(b.Write(context));
    EXPECT_EQ(Attribute(settings, S("dbfilename")), QString());
    EXPECT_EQ(b.DBFileName, S("My Guide"));
    EXPECT_EQ(b.DBFile(), source + S("/My_Guide.zodb"));
    EXPECT_EQ(DecodedLocation(*Attribute(settings, S("dbfile"))), source + S("/My_Guide.zodb\nSource/My_Guide.zodb"));
    ASSERT_TRUE(b.Write(context));
    EXPECT_EQ(Attribute(settings, S("dbfilename")), S("My Guide"));

    // Without a name or a title there is no database file to name.
    BookSettings nameless(book + S("/Nameless.zo5i"));
    nameless.SrcFolder(source);
    ASSERT_TRUE(nameless.Write(context));
    EXPECT_TRUE(nameless.DBFile().isEmpty());
    // No name can be derived here, so the attribute is left out and not written as an empty one.
    EXPECT_FALSE(Attribute(book + S("/Nameless.zo5i"), S("dbfile")));
}

TEST_F(BookSettingsTest, WriteAddsTheExtensionAndFailsWithoutAFile)
{
    const QString bare = book + S("/Settings");
    BookSettings b(bare);
    ASSERT_TRUE(b.Write(context));
    // Write changes the object's own path when it adds the extension, so callers have to ask
    // File() afterwards and not go on using the path they passed in.
    EXPECT_EQ(b.File(), bare + S(".zo5i"));
    EXPECT_FALSE(QFileInfo::exists(bare));
    EXPECT_TRUE(QFileInfo(bare + S(".zo5i")).isFile());

    const QString capitals = book + S("/Loud.ZO5I");
    BookSettings loud(capitals);
    ASSERT_TRUE(loud.Write(context));
    // The extension is recognised in capitals too; otherwise the name would end in ".ZO5I.zo5i".
    EXPECT_EQ(loud.File(), capitals);

    BookSettings none;
    EXPECT_FALSE(none.Write(context));
    BookSettings nowhere(tmp.filePath(S("no/such/folder/Guide.zo5i")));
    // Write does not create missing folders. Like the object without a path above, it reports
    // failure by its return value and shows no alert, so telling the user is up to the caller.
    EXPECT_FALSE(nowhere.Write(context));
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(BookSettingsTest, MovedBookFolderStillFindsItsItems)
{
    BookSettings original(settings);
    FillAll(original);
    ASSERT_TRUE(original.Write(context));

    const QString moved = tmp.filePath(S("Moved"));
    // Renaming the book folder makes all the stored absolute paths inside it wrong at once, while
    // the relative ones still hold from the new place of the settings file.
    ASSERT_TRUE(QDir().rename(book, moved));
    BookSettings b(moved + S("/Guide.zo5i"));
    ASSERT_TRUE(b.Read(context));
    EXPECT_EQ(b.SrcFolder(), moved + S("/Source"));
    EXPECT_EQ(b.ImageFolder, moved + S("/Images"));
    EXPECT_EQ(b.AppleIcon(), moved + S("/Images/icon.png"));
    EXPECT_EQ(b.CustomContentsCSSFile, moved + S("/Styles/contents.css"));
    EXPECT_TRUE(b.UseCustomContentsCSS);
    EXPECT_EQ(b.UpGraphicFile, moved + S("/Images/up.gif"));
    EXPECT_EQ(b.DestFolder(), dest); // outside the book folder, still where it was
    EXPECT_EQ(b.DBFile(), moved + S("/Source/Guide_DB.zodb"));

    ASSERT_TRUE(b.Write(context));
    // Saving in the new place refreshes the absolute half; the relative half stays "Source".
    EXPECT_EQ(Attribute(moved + S("/Guide.zo5i"), S("SourceFolder")), LocationText(moved + S("/Source"), S("Source")));
}

// ----- Faults mended -----

// A copied or moved book folder works on its own folders: the path relative to the settings file
// wins over the stored absolute one, which is taken only where the relative one leads nowhere. A
// book from another machine, whose stored paths lead nowhere here, takes folders of the same
// names beside its settings file, and the user is told.
TEST_F(BookSettingsTest, RelativeLocationWinsThenAbsoluteThenAFolderOfTheSameName)
{
    // A second book folder whose folders really exist, so that an absolute path into it would
    // resolve and could wrongly win over the relative one.
    const QString original = tmp.filePath(S("Original"));
    // Not created anywhere in this test, so paths below it stand for a book that came from another
    // machine.
    const QString gone = tmp.filePath(S("Elsewhere"));
    ASSERT_TRUE(QDir().mkpath(original + S("/Images")));
    ASSERT_TRUE(QDir().mkpath(original + S("/Source")));
    ASSERT_TRUE(QDir().mkpath(original + S("/Art")));
    const auto data = [](const QString& absolute, const QString& relative) {
        return QString::fromLatin1(QByteArray(absolute.toUtf8() + '\n' + relative.toUtf8()).toBase64());
    };
    struct Case {
        const char* what;
        const char* attribute;
        QString stored;
        QString found; // empty: none
        bool told;
    };
    // In the first case both halves lead somewhere, and the book's own folder is expected. An
    // absolute path is taken where the relative one climbs out to a folder that is not there, but
    // not where the relative one names a missing folder inside the book. If both lead nowhere, the
    // last name of the stored path is looked for beside the settings file: ".../Elsewhere/Images"
    // gives the book's Images, with an alert. The match must be a folder, not a file.
    const Case cases[] = {
        { "both resolve", "imgfolder", data(original + S("/Images"), S("Images")), images, false },
        { "only the absolute path, the relative one leading nowhere", "imgfolder",
            data(original + S("/Images"), S("../Nowhere/Pictures")), original + S("/Images"), false },
        // A clone or copy that lacks a folder of its own (git keeps no empty folder) never takes
        // the original's.
        { "the copy lacks the folder the original has", "imgfolder", data(original + S("/Art"), S("Art")), QString(),
            false },
        { "only the relative path", "imgfolder", data(gone + S("/Images"), S("Images")), images, false },
        { "source folder copied with its book", "SourceFolder", data(original + S("/Source"), S("Source")), source,
            false },
        { "neither: same name beside", "imgfolder", data(gone + S("/Images"), S("../Elsewhere/Images")), images, true },
        { "neither: source folder by name", "SourceFolder", data(gone + S("/Source"), S("../Elsewhere/Source")), source,
            true },
        { "absolute path only, by name", "imgfolder", QString::fromLatin1((gone + S("/Images")).toUtf8().toBase64()),
            images, true },
        { "neither and nothing of that name", "imgfolder", data(gone + S("/Art"), S("../Elsewhere/Art")), QString(),
            false },
        { "the name beside is a file", "imgfolder", data(gone + S("/Guide.zo5i"), S("../Elsewhere/Guide.zo5i")),
            QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prompts object is shared by all rounds, so alerts of an earlier case would be
        // counted again.
        ui.alerts.clear();
        WriteSettingsFile(settings, { { S(c.attribute), c.stored }, { S("lastplatformsave"), S("mac") } });
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        const QString read = S(c.attribute) == u"SourceFolder" ? b.SrcFolder() : b.ImageFolder;
        EXPECT_EQ(read, c.found);
        if (c.told) {
            ASSERT_EQ(ui.alerts.size(), 1);
            // The alert has to name the folder that was taken, so that the user can see which one
            // now stands in for the lost one.
            EXPECT_TRUE(ui.alerts.first().contains(c.found)) << ui.alerts.first().toStdString();
        } else {
            EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'|').toStdString();
        }

        // What was found is stored from now on; what was not keeps its text.
        ASSERT_TRUE(b.Write(context));
        // A found folder is stored with both halves worked out afresh: in the second case the
        // relative half changes from "../Nowhere/Pictures" to "../Original/Images". Where nothing
        // was found, the stored text must come back exactly.
        const QString expected
            = c.found.isEmpty() ? c.stored : LocationText(c.found, QDir(book).relativeFilePath(c.found));
        EXPECT_EQ(Attribute(settings, S(c.attribute)), expected);
    }
}

TEST_F(BookSettingsTest, TitleNamesTheDatabaseOfAFileWithoutADatabaseName)
{
    WriteSettingsFile(settings,
        { { S("dbfilename"), QString() }, { S("title"), S("My Guide") },
            { S("SourceFolder"), LocationText(source, S("Source")) }, { S("lastplatformsave"), S("mac") } });
    BookSettings b(settings);
    ASSERT_TRUE(b.Read(context));
    // Read fills the name from the title as Write does, so a database can be opened without saving
    // the settings first.
    EXPECT_EQ(b.DBFileName, S("My Guide"));
    EXPECT_EQ(b.DBFile(), source + S("/My_Guide.zodb"));
    EXPECT_NE(b.DB(), nullptr);

    // No name and no title: no database file at all, rather than one named ".zodb".
    WriteSettingsFile(
        settings, { { S("SourceFolder"), LocationText(source, S("Source")) }, { S("lastplatformsave"), S("mac") } });
    BookSettings untitled(settings);
    ASSERT_TRUE(untitled.Read(context));
    EXPECT_TRUE(untitled.DBFile().isEmpty());
    EXPECT_EQ(untitled.DB(), nullptr);
}

TEST_F(BookSettingsTest, LocationThatDoesNotResolveIsWrittenBackUnchanged)
{
    BookSettings original(settings);
    FillAll(original);
    ASSERT_TRUE(original.Write(context));
    // Taken before anything is removed; these are the texts that must still be in the file after a
    // read and a write.
    const AttributeList before = Attributes(settings);

    // Takes the icon and both arrows with it, so one removal makes four locations unresolvable.
    ASSERT_TRUE(QDir(images).removeRecursively());
    ASSERT_TRUE(QDir(dest).removeRecursively());
    ASSERT_TRUE(QFile::remove(css));

    BookSettings b(settings);
    ASSERT_TRUE(b.Read(context));
    EXPECT_TRUE(b.ImageFolder.isEmpty());
    EXPECT_TRUE(b.AppleIcon().isEmpty());
    EXPECT_TRUE(b.DownGraphicFile.isEmpty());
    EXPECT_TRUE(b.CustomContentsCSSFile.isEmpty());
    EXPECT_FALSE(b.UseCustomContentsCSS);
    ASSERT_TRUE(b.Write(context));
    for (const char* name :
        { "destfolder", "imgfolder", "customcontentscssfile", "appleicon", "downgraphicfile", "upgraphicfile" }) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const auto& a) { return a.first == S(name); });
        // Stops the test before the iterator is used if a name is not in the snapshot.
        ASSERT_NE(was, before.end());
        EXPECT_EQ(Attribute(settings, S(name)), was->second) << name;
    }

    // A saved copy keeps them too; a location chosen since is written instead.
    const QString copyFile = book + S("/Copy.zo5i");
    BookSettings copy(copyFile);
    // The stored texts of unresolved locations have to travel with the copy, as the properties
    // themselves are empty and would leave nothing to write.
    copy.CopySettingsToSave(b);
    ASSERT_TRUE(copy.Write(context));
    EXPECT_EQ(Attribute(copyFile, S("imgfolder")), Attribute(settings, S("imgfolder")));

    const QString newImages = book + S("/Pictures");
    ASSERT_TRUE(QDir().mkpath(newImages));
    // Giving the property a value is what replaces the remembered text. The destination was not
    // touched, so its old text is still written below.
    b.ImageFolder = newImages;
    b.AppleIcon(QString());
    ASSERT_TRUE(b.Write(context));
    EXPECT_EQ(Attribute(settings, S("imgfolder")), LocationText(newImages, S("Pictures")));
    EXPECT_EQ(Attribute(settings, S("destfolder")), LocationText(dest, S("../Out")));
    // Once changed, the stored text is gone for good.
    b.ImageFolder.clear();
    // With the folder cleared after a change, the attribute disappears. The text from before the
    // change must not return, or a folder that the user removed would come back.
    ASSERT_TRUE(b.Write(context));
    EXPECT_FALSE(Attribute(settings, S("imgfolder")));
}

// "Use custom contents CSS" reads as off while its style sheet cannot be found, so that a build
// goes without it; saving the settings in that state must not turn it off for good.
TEST_F(BookSettingsTest, SwitchWhoseLocationIsUnavailableKeepsItsStoredValue)
{
    // The length is given because the data has a zero byte in the middle: 19 characters, the zero,
    // then 18 more make 38. Without it the array would end after "NoSuchDisk".
    const QString away = QString::fromLatin1(QByteArray("/Volumes/NoSuchDisk\0/Book/contents.css", 38).toBase64());
    const QString gone = LocationText(book + S("/Styles/gone.css"), S("Styles/gone.css"));
    const QString present = LocationText(css, S("Styles/contents.css"));
    // What the user does between reading and saving: nothing, turning the switch on, or choosing
    // another style sheet.
    enum class Change { None, SwitchOn, OtherStyleSheet };
    struct Case {
        const char* what;
        QString location; // the stored "customcontentscssfile"; empty for none
        const char* stored; // the stored switch
        Change change;
        bool inMemory; // the switch as read
        const char* written;
    };
    // The stored switch outlives a read that had to show it as off, provided the style sheet was
    // stored but not found and nothing was changed since. With no style sheet stored there is
    // nothing to wait for, so "0" is written. Choosing another style sheet makes the switch in
    // memory count, and that is off, so "0" again.
    const Case cases[] = {
        { "style sheet gone", gone, "1", Change::None, false, "1" },
        { "volume away", away, "1", Change::None, false, "1" },
        { "style sheet there", present, "1", Change::None, true, "1" },
        { "stored off", gone, "0", Change::None, false, "0" },
        { "no style sheet stored", QString(), "1", Change::None, false, "0" },
        { "switched on since", gone, "1", Change::SwitchOn, false, "1" },
        { "other style sheet chosen since", gone, "1", Change::OtherStyleSheet, false, "0" },
    };
    const QString other = book + S("/Styles/other.css");
    ASSERT_TRUE(TestSupport::WriteFile(other, "y"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttributeList attributes
            = { { S("usecustomcontentscssfile"), S(c.stored) }, { S("lastplatformsave"), S("mac") } };
        if (!c.location.isEmpty())
            attributes.emplace_back(S("customcontentscssfile"), c.location);
        WriteSettingsFile(settings, attributes);
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        switch (c.change) {
        case Change::None:
            break;
        case Change::SwitchOn:
            b.UseCustomContentsCSS = true;
            break;
        case Change::OtherStyleSheet:
            b.CustomContentsCSSFile = other;
            break;
        }
        // The field holds the plain value in memory and not the remembered one, so it is on only
        // if it was read as on or switched on in this round.
        EXPECT_EQ(b.UseCustomContentsCSS, c.inMemory || c.change == Change::SwitchOn);
        ASSERT_TRUE(b.Write(context));
        EXPECT_EQ(Attribute(settings, S("usecustomcontentscssfile")), S(c.written));
        // Written a second time, and from a copy saved under another name, it stays.
        ASSERT_TRUE(b.Write(context));
        EXPECT_EQ(Attribute(settings, S("usecustomcontentscssfile")), S(c.written));
        const QString copyFile = book + S("/Copy.zo5i");
        BookSettings copy(copyFile);
        // The remembered switch must pass to the copy along with the style sheet's stored
        // location.
        copy.CopySettingsToSave(b);
        ASSERT_TRUE(copy.Write(context));
        EXPECT_EQ(Attribute(copyFile, S("usecustomcontentscssfile")), S(c.written));
    }

    // Once the style sheet is back, the switch is on again.
    const QString back = book + S("/Styles/gone.css");
    // No platform marker is needed here, since the style sheet's location is read from any file.
    WriteSettingsFile(settings, { { S("customcontentscssfile"), gone }, { S("usecustomcontentscssfile"), S("1") } });
    BookSettings b(settings);
    ASSERT_TRUE(b.Read(context));
    // Saved while the style sheet is still missing, which is the moment at which the switch could
    // be lost. Only afterwards is the file created and the settings read again.
    ASSERT_TRUE(b.Write(context));
    ASSERT_TRUE(TestSupport::WriteFile(back, "z"));
    BookSettings reread(settings);
    ASSERT_TRUE(reread.Read(context));
    EXPECT_EQ(reread.CustomContentsCSSFile, back);
    EXPECT_TRUE(reread.UseCustomContentsCSS);
}

TEST_F(BookSettingsTest, LocationOnAVolumeThatIsAwayKeepsThePropertyAndTheText)
{
    // Data that names its volume after "Volumes/", ended by a byte 0, as location data made on
    // another system does.
    const QString away = QString::fromLatin1(QByteArray("/Volumes/NoSuchDisk\0/Book/Images", 32).toBase64());
    WriteSettingsFile(settings, { { S("imgfolder"), away }, { S("lastplatformsave"), S("mac") } });
    BookSettings b(settings);
    // Set before reading, to show that Read leaves the property alone when the volume is not
    // there, and does not empty it.
    b.ImageFolder = images;
    ASSERT_TRUE(b.Read(context));
    EXPECT_EQ(b.ImageFolder, images);
    ASSERT_TRUE(b.Write(context));
    // The property holds a usable folder, yet the stored text is written, because the property has
    // not changed since Read. A disk that is merely unplugged does not lose its place in the
    // settings.
    EXPECT_EQ(Attribute(settings, S("imgfolder")), away);
}

TEST_F(BookSettingsTest, SettingsFileThatIsNotXMLIsReportedAndLeftAlone)
{
    const QByteArray junk = "this is not a settings file <<<";
    ASSERT_TRUE(TestSupport::WriteFile(settings, junk));
    // Hidden entries are included so that a temporary or backup file left by the failed read would
    // show in the second listing.
    const QStringList entries = QDir(book).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    BookSettings b(settings);
    // Set before the failing read, to show that the object keeps its values when the file is
    // refused.
    b.Title(S("Kept"));
    EXPECT_FALSE(b.Read(context));
    EXPECT_EQ(ui.alerts, QStringList { S("There was a problem reading the Help Book settings file.") });
    EXPECT_EQ(b.Title(), S("Kept"));
    EXPECT_EQ(TestSupport::ReadFile(settings), junk);
    EXPECT_EQ(QDir(book).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);

    // A missing file is the caller's to report.
    ui.alerts.clear();
    BookSettings missing(book + S("/Missing.zo5i"));
    // A file that is not there gives false without an alert, unlike one that is there but is not
    // XML. The caller must do the telling.
    EXPECT_FALSE(missing.Read(context));
    BookSettings none;
    EXPECT_FALSE(none.Read(context));
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(BookSettingsTest, ControlBytesAreDroppedInMemoryWithoutRewritingTheFile)
{
    // The length of 60 takes in the zero byte inside the title; without it the array would end at
    // "Gu". The byte is dropped while reading, "Gu" and "ide" join to "Guide", and the size after
    // it is still read.
    const QByteArray bytes("<?xml version=\"1.0\"?>\n<root title=\"Gu\0ide\" basesize=\"12\" />\n", 60);
    ASSERT_TRUE(TestSupport::WriteFile(settings, bytes));
    BookSettings b(settings);
    ASSERT_TRUE(b.Read(context));
    EXPECT_EQ(b.Title(), S("Guide"));
    EXPECT_EQ(b.Size(), 12);
    EXPECT_EQ(TestSupport::ReadFile(settings), bytes);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

} // namespace

namespace {

// A location stored as one relative path (an earlier version, or a hand-made file) is taken
// against the settings file's folder, as the relative half of the two-line form is; one that
// still names nothing tells where it was looked for.
TEST_F(BookSettingsTest, ALocationOfOneRelativePathIsFoundBesideTheSettingsFile)
{
    struct Case {
        const char* stored;
        QString found; // empty: not found
        QString lookedFor;
    };
    // Paths come back cleaned: "./Source/" loses its dot and trailing slash, and "../Book/Source"
    // leads out and back in to the same folder. "." is the settings file's own folder. For "Gone"
    // the full path that was tried is expected.
    const Case cases[] = {
        { ".", book, QString() },
        { "Source", source, QString() },
        { "./Source/", source, QString() },
        { "../Book/Source", source, QString() },
        { "Gone", QString(), book + S("/Gone") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Encoded without a newline inside, so it holds a single path and not the pair that
        // LocationText makes.
        const QString text = QString::fromLatin1(QByteArray(c.stored).toBase64());
        WriteSettingsFile(settings, { { S("SourceFolder"), text }, { S("lastplatformsave"), S("mac") } });
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        EXPECT_EQ(b.SrcFolder(), c.found);
        // After a success the record is empty. After a failure it holds the path that was tried
        // and the stored text; its absolute part stays empty here because no absolute path was
        // stored.
        const BookSettings::FolderTried tried = b.Tried(BookSettings::Folder::Source);
        EXPECT_TRUE(tried.absolute.isEmpty()) << tried.absolute.toStdString();
        EXPECT_EQ(tried.relative, c.lookedFor);
        EXPECT_EQ(tried.stored, c.found.isEmpty() ? text : QString());
    }
}

} // namespace

namespace {

// A settings file as another system wrote it: its declaration names the encoding its bytes are in.
QByteArray SettingsInEncoding(const char* encoding, const QString& title, const QString& previous, const QString& next)
{
    // The values are put in without escaping, so callers must not pass quotes, ampersands or angle
    // brackets. The whole text, declaration included, is encoded in one go afterwards.
    const QString text = S("<?xml version=\"1.0\" encoding=\"") + S(encoding) + S("\"?><root title=\"") + title
        + S("\" prevpagestr=\"") + previous + S("\" nextpagestr=\"") + next + S("\" lastplatformsave=\"mac\"/>");
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// Reading follows the encoding in the declaration. Saving goes to UTF-8: the checks decode the
// result as UTF-8 without loss and want the old encoding's name gone, since a declaration that
// still named it would make the next read garble the accents.
TEST_F(BookSettingsTest, FileInAnotherEncodingIsReadAndSavedInIt)
{
    const QString title = S("Guide du caf\u00e9");
    const QString previous = S("\u00ab Page pr\u00e9c\u00e9dente");
    const QString next = S("Page suivante \u00bb");
    for (const char* encoding : { "windows-1252", "macintosh" }) {
        SCOPED_TRACE(encoding);
        const QByteArray bytes = SettingsInEncoding(encoding, title, previous, next);
        // Makes sure that the accented title is not UTF-8 in the test data; if it were, ignoring
        // the declaration would pass as well.
        ASSERT_FALSE(bytes.contains(title.toUtf8()));
        ASSERT_TRUE(TestSupport::WriteFile(settings, bytes));
        BookSettings b(settings);
        ASSERT_TRUE(b.Read(context));
        EXPECT_EQ(b.Title(), title);
        EXPECT_EQ(b.PrevPageStr, previous);
        EXPECT_EQ(b.NextPageStr, next);

        ASSERT_TRUE(b.Write(context));
        const QByteArray saved = TestSupport::ReadFile(settings);
        EXPECT_FALSE(QString::fromUtf8(saved).contains(QChar::ReplacementCharacter));
        EXPECT_FALSE(saved.contains(encoding)) << saved.left(60).toStdString();
        // The title is stored as HTML text, so its entities are decoded before comparing. The two
        // link texts are stored plain and compared directly.
        EXPECT_EQ(HtmlEntities::DecodingFromHTML(Attribute(settings, S("title")).value_or(QString())), title);
        EXPECT_EQ(Attribute(settings, S("prevpagestr")), previous);
        EXPECT_EQ(Attribute(settings, S("nextpagestr")), next);
        BookSettings reread(settings);
        ASSERT_TRUE(reread.Read(context));
        EXPECT_EQ(reread.PrevPageStr, previous);
    }
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(BookSettingsTest, FileInAnEncodingThatCannotBeReadIsRefusedAndKept)
{
    const QByteArray cases[] = {
        QByteArray("<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><root title=\"Guide\"/>"),
        // No declaration: UTF-8, which these Latin-1 bytes are not.
        QByteArray("<root title=\"Guide du caf\xE9\"/>"),
    };
    // Runs parallel to the cases above: the encoding, in quotes, that each alert has to name. A
    // file without a declaration is taken as UTF-8, and a lone E9 byte is not valid there.
    const char* const named[] = { "\"x-unheard-of\"", "\"UTF-8\"" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(named[i]);
        ui.alerts.clear();
        ASSERT_TRUE(TestSupport::WriteFile(settings, cases[i]));
        BookSettings b(settings);
        EXPECT_FALSE(b.Read(context));
        ASSERT_EQ(ui.alerts.size(), 1);
        // The alert shows the path with the platform's own separators, so the expected path is
        // converted before the search.
        EXPECT_TRUE(ui.alerts.first().contains(QDir::toNativeSeparators(settings))) << ui.alerts.first().toStdString();
        EXPECT_TRUE(ui.alerts.first().contains(S(named[i]))) << ui.alerts.first().toStdString();
        // Refusing the file must not alter it, as its text may still be readable elsewhere.
        EXPECT_EQ(TestSupport::ReadFile(settings), cases[i]);
    }
}

} // namespace

namespace {

// A copy made for saving holds the font lists normalised, and still writes the file's own base
// font list while the writer leaves it alone: normalising changes no file by itself.
TEST_F(BookSettingsTest, SavedCopyHoldsFontsNormalisedAndKeepsTheFilesOwnBaseFontText)
{
    WriteSettingsFile(settings,
        { { S("basefont"), S("Lucida Grande, Geneva,sans-serif") }, { S("linkfont"), S("Gill Sans") },
            { S("lastplatformsave"), S("mac") } });
    BookSettings read(settings);
    ASSERT_TRUE(read.Read(context));
    // Runs once with the copy left as it is and once with a new base font. Each round makes its
    // copy afresh from the object that was read, so the change does not carry over.
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed);
        const QString copyFile = book + S("/Copy.zo5i");
        BookSettings copy(copyFile);
        copy.CopySettingsToSave(read);
        EXPECT_EQ(copy.FontAsSet(), S("\"Lucida Grande\", Geneva, sans-serif"));
        EXPECT_EQ(copy.LinkFont(), S("\"Gill Sans\""));
        if (changed)
            copy.Font(S("Georgia, serif"));
        ASSERT_TRUE(copy.Write(context));
        // The getter already shows the normalised list, but an untouched copy writes the file's
        // own "Lucida Grande, Geneva,sans-serif", uneven blanks included. Once a font is set, the
        // new text is written instead.
        EXPECT_EQ(
            Attribute(copyFile, S("basefont")), changed ? S("Georgia, serif") : S("Lucida Grande, Geneva,sans-serif"));
    }
}

} // namespace
