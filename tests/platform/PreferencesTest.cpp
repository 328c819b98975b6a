/*
 * Tests the preference store through its free functions: getters that store their default when a
 * key is missing, setters, and Load and Save, which bind and write the INI file. The store belongs
 * to the process and not to a test, so the file bound last serves the calls that follow, and the
 * fixture binds a new one before each test. Values are checked in three places: through the
 * getters, in the text of the saved file, and after binding a copy of that file. Some tests write
 * files by hand or through QSettings first and bind them afterwards. The last test lets two
 * threads use the store at once.
 */
#include "platform/Preferences.h"
#include "TestText.h"

#include "TestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Each test binds the store to a fresh file in its own temporary folder.
class Preferences : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { ::Preferences::Load(); }

    // The leading colons in ::Preferences are needed because the fixture class has the same name
    // as the namespace and would be found first.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a store
        // without its folder.
        ASSERT_TRUE(pDir.isValid());
        pFile = pDir.filePath(QStringLiteral("prefs.ini"));
        ::Preferences::Load(pFile);
    }

    // Writes the store, then binds a copy of its file, so that what follows reads the disk and
    // not a cache of the file in memory.
    void SaveAndReloadFromDisk()
    {
        ::Preferences::Save();
        // Each copy gets a new name, copy1.ini, copy2.ini and so on. QFile::copy refuses to
        // overwrite, and QSettings could answer from memory for a path it has seen before.
        const QString copy = pDir.filePath(QStringLiteral("copy%1.ini").arg(++pCopies));
        ASSERT_TRUE(QFile::copy(pFile, copy));
        ::Preferences::Load(copy);
        // From here on FileText and a later Load(pFile) mean the copy, which is the file now
        // bound.
        pFile = copy;
    }

    // Reads the disk and not the store, so a value set since the last write does not show up here.
    QString FileText() const { return QString::fromUtf8(TestSupport::ReadFile(pFile)); }

    // Removes the folder with its files when the fixture object is destroyed, which happens after
    // TearDown.
    QTemporaryDir pDir;
    // The file bound by the fixture. A test that loads another file itself leaves this path as it
    // is and can use it to come back.
    QString pFile;
    // Gives each copy its number within one test.
    int pCopies = 0;
};

using namespace ::Preferences;

TEST_F(Preferences, MissingKeyStoresDefault)
{
    // HasKey has to come before the getter, because asking for the value is what creates the key.
    EXPECT_FALSE(HasKey(S("count")));
    EXPECT_EQ(IntegerValue(S("count"), 7), 7);
    EXPECT_TRUE(HasKey(S("count")));
    // The default 7 was stored by the first read, so the different default 9 has no effect any
    // more.
    EXPECT_EQ(IntegerValue(S("count"), 9), 7);
    Save();
    // Shows that a default which was merely read, never set, reaches the file too.
    EXPECT_TRUE(FileText().contains(S("count=7"))) << FileText().toStdString();
}

TEST_F(Preferences, MissingKeyStoresDefaultForEveryType)
{
    // For each type the second read offers another default, so the expected value can come only
    // from the store.
    EXPECT_TRUE(BooleanValue(S("b"), true));
    EXPECT_TRUE(BooleanValue(S("b"), false));
    EXPECT_DOUBLE_EQ(DoubleValue(S("d"), 2.5), 2.5);
    EXPECT_DOUBLE_EQ(DoubleValue(S("d"), 9.0), 2.5);
    EXPECT_EQ(StringValue(S("s"), S("first")), S("first"));
    EXPECT_EQ(StringValue(S("s"), S("second")), S("first"));
    EXPECT_EQ(ColorValue(S("c"), Color(0x123456)), Color(0x123456));
    EXPECT_EQ(ColorValue(S("c"), Color(0xFFFFFF)), Color(0x123456));
}

TEST_F(Preferences, SetterThenGetter)
{
    SetBooleanValue(S("flag"), true);
    EXPECT_TRUE(BooleanValue(S("flag"), false));
    SetBooleanValue(S("flag"), false);
    // The default is the opposite of the stored value; a getter that ignored the store would
    // return true.
    EXPECT_FALSE(BooleanValue(S("flag"), true));
    SetIntegerValue(S("n"), -12);
    EXPECT_EQ(IntegerValue(S("n"), 0), -12);
    SetDoubleValue(S("x"), 0.1);
    // Compared for exact equality, so storing must not lose a single bit of 0.1.
    EXPECT_EQ(DoubleValue(S("x"), 0.0), 0.1);
    SetStringValue(S("t"), S("hello"));
    EXPECT_EQ(StringValue(S("t"), QString()), S("hello"));
    // A getter never overwrites what a setter stored before it.
    SetIntegerValue(S("later"), 3);
    EXPECT_EQ(IntegerValue(S("later"), 99), 3);
}

TEST_F(Preferences, ColorTextForm)
{
    EXPECT_EQ(ColorValue(S("colour"), Color::FromRGB(255, 0, 0)), Color::FromRGB(255, 0, 0));
    // The colour default was stored as decimal text in the order red, green, blue, and the text
    // getter sees just that form.
    EXPECT_EQ(StringValue(S("colour"), QString()), S("255,0,0"));
    SetColorValue(S("orange"), Color::FromRGB(255, 128, 0));
    EXPECT_EQ(StringValue(S("orange"), QString()), S("255,128,0"));

    SetStringValue(S("blue"), S("0,128,255"));
    // Three different components, so a swapped channel would show. The default Color is not used
    // because the key exists.
    const Color c = ColorValue(S("blue"), Color());
    EXPECT_EQ(c.Red(), 0);
    EXPECT_EQ(c.Green(), 128);
    EXPECT_EQ(c.Blue(), 255);
}

TEST_F(Preferences, ColorReadFromHandWrittenFile)
{
    // Unquoted commas make QSettings read a list; the colour must still come through.
    const QString file = pDir.filePath(QStringLiteral("hand.ini"));
    // The file is written before Load, as the store is meant to find these lines when it binds the
    // file.
    ASSERT_TRUE(TestSupport::WriteFile(file, "[General]\nblue=0,128,255\nquoted=\"1,2,3\"\n"));
    Load(file);
    EXPECT_EQ(ColorValue(S("blue"), Color()), Color::FromRGB(0, 128, 255));
    EXPECT_EQ(ColorValue(S("quoted"), Color()), Color::FromRGB(1, 2, 3));
    // A text getter must put the list together again with commas, or hand-written values would
    // lose their separators.
    EXPECT_EQ(StringValue(S("blue"), QString()), S("0,128,255"));
}

TEST_F(Preferences, MalformedColorTextDoesNotFail)
{
    const QString file = pDir.filePath(QStringLiteral("bad.ini"));
    // Each line breaks the "r,g,b" form in another way. The reads below offer white as default, so
    // a result without white shows that a present but malformed value is interpreted and not
    // replaced by the default.
    ASSERT_TRUE(TestSupport::WriteFile(file,
        "[General]\n"
        "one=12\n"
        "two=12,34\n"
        "empty=\n"
        "words=abc,def,ghi\n"
        "mixed=10,x,30\n"
        "extra=10,20,30,40\n"
        "range=300,-5,7.9\n"
        "blanks=\" 1 , 2 , 3 \"\n"));
    Load(file);
    // Missing components count as 0: "12" gives (12, 0, 0).
    EXPECT_EQ(ColorValue(S("one"), Color(0xFFFFFF)), Color::FromRGB(12, 0, 0));
    EXPECT_EQ(ColorValue(S("two"), Color(0xFFFFFF)), Color::FromRGB(12, 34, 0));
    // An empty value is still a stored value and reads as black, not as the default.
    EXPECT_EQ(ColorValue(S("empty"), Color(0xFFFFFF)), Color::FromRGB(0, 0, 0));
    EXPECT_EQ(ColorValue(S("words"), Color(0xFFFFFF)), Color::FromRGB(0, 0, 0));
    // A component that is not a number becomes 0 and its neighbours keep their places.
    EXPECT_EQ(ColorValue(S("mixed"), Color(0xFFFFFF)), Color::FromRGB(10, 0, 30));
    // The fourth number is ignored.
    EXPECT_EQ(ColorValue(S("extra"), Color(0xFFFFFF)), Color::FromRGB(10, 20, 30));
    // Components are limited to 0..255 and fractions cut off: 300 becomes 255, -5 becomes 0 and
    // 7.9 becomes 7.
    EXPECT_EQ(ColorValue(S("range"), Color(0xFFFFFF)), Color::FromRGB(255, 0, 7));
    EXPECT_EQ(ColorValue(S("blanks"), Color(0xFFFFFF)), Color::FromRGB(1, 2, 3));

    // The same through the in-memory store.
    SetStringValue(S("short"), S("5"));
    EXPECT_EQ(ColorValue(S("short"), Color(0xFFFFFF)), Color::FromRGB(5, 0, 0));
    SetStringValue(S("junk"), S(",,;"));
    // Separators with no numbers between them read as three zeros.
    EXPECT_EQ(ColorValue(S("junk"), Color(0xFFFFFF)), Color::FromRGB(0, 0, 0));
}

TEST_F(Preferences, WindowTextForm)
{
    // Without bounds to store, a missing window key is created with an empty text, so HasKey is
    // true afterwards.
    EXPECT_EQ(WindowValue(S("WinMain")), QString());
    EXPECT_TRUE(HasKey(S("WinMain")));
    EXPECT_EQ(WindowValue(S("WinMain")), QString());

    // The four numbers are written in the order of the braces, joined by semicolons.
    SetWindowValue(S("WinMain"), WindowBounds { 44, 10, 600, 400 });
    EXPECT_EQ(WindowValue(S("WinMain")), S("44;10;600;400"));
    EXPECT_EQ(StringValue(S("WinMain"), QString()), S("44;10;600;400"));

    const WindowBounds given { -20, 5, 300, 200 };
    // The bounds passed by pointer act as the default: they are stored because the key is missing,
    // and the next call gets them without passing any.
    EXPECT_EQ(WindowValue(S("WinOther"), &given), S("-20;5;300;200"));
    EXPECT_EQ(WindowValue(S("WinOther")), S("-20;5;300;200"));

    SaveAndReloadFromDisk();
    EXPECT_EQ(WindowValue(S("WinMain")), S("44;10;600;400"));
    // A negative position has to survive the file as well.
    EXPECT_EQ(WindowValue(S("WinOther")), S("-20;5;300;200"));
}

TEST_F(Preferences, KeysDifferingInCaseAreSeparate)
{
    SetIntegerValue(S("Width"), 1);
    // Tested before the getter below, which creates "width" with 5 beside the existing "Width".
    EXPECT_FALSE(HasKey(S("width")));
    EXPECT_EQ(IntegerValue(S("width"), 5), 5);
    EXPECT_EQ(IntegerValue(S("Width"), 0), 1);
    SetStringValue(S("WIDTH"), S("big"));

    SaveAndReloadFromDisk();
    EXPECT_EQ(IntegerValue(S("Width"), 0), 1);
    EXPECT_EQ(IntegerValue(S("width"), 0), 5);
    EXPECT_EQ(StringValue(S("WIDTH"), QString()), S("big"));
    // A spelling that was never used must not match one of the three stored ones.
    EXPECT_FALSE(HasKey(S("wIDTH")));
}

TEST_F(Preferences, KeysWithSlashesAndBackslashesRoundTrip)
{
    // QSettings reads a slash as a group separator and drops leading, trailing and doubled
    // slashes, so plain use would merge "/lead" with "lead" and "trail/" with "trail". The keys
    // with %2F and %5C look like escaped forms of "a/b" and "a\b" and must stay apart from them.
    const QStringList keys { S("a/b"), S("a\\b"), S("a%2Fb"), S("a%5Cb"), S("a%b"), S("/lead"), S("lead"), S("trail/"),
        S("trail"), S("a//b"), S("%"), S(""), S("General"), S("x=y;z"), S("sp ace"), S("caf\u00e9"), S("@at") };
    // The keys are all written before any is read, each with its own number. If two of them shared
    // a place, the later write would show up under the earlier key.
    for (int i = 0; i < keys.size(); ++i)
        SetIntegerValue(keys.at(i), i + 100);
    // "a/b" must not make "a" or "b" visible as keys of their own.
    EXPECT_FALSE(HasKey(S("a")));
    EXPECT_FALSE(HasKey(S("b")));
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(IntegerValue(keys.at(i), -1), i + 100) << keys.at(i).toStdString();

    SaveAndReloadFromDisk();
    EXPECT_FALSE(HasKey(S("a")));
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(HasKey(keys.at(i))) << keys.at(i).toStdString();
        // The default -1 is no stored number, so a lost key cannot pass unnoticed.
        EXPECT_EQ(IntegerValue(keys.at(i), -1), i + 100) << keys.at(i).toStdString();
    }
    // Nothing went into a group of its own.
    EXPECT_FALSE(FileText().contains(S("[a]"))) << FileText().toStdString();
}

TEST_F(Preferences, ValuesSurviveSaveAndFreshLoad)
{
    SetBooleanValue(S("yes"), true);
    SetBooleanValue(S("no"), false);
    SetIntegerValue(S("max"), INT_MAX);
    SetIntegerValue(S("min"), INT_MIN);
    SetIntegerValue(S("zero"), 0);
    SetDoubleValue(S("tenth"), 0.1);
    SetDoubleValue(S("tiny"), 1e-300);
    SetDoubleValue(S("huge"), -DBL_MAX);
    // One third needs 17 significant digits to come back as the same double, so a shorter number
    // format would fail the exact comparison below.
    SetDoubleValue(S("third"), 1.0 / 3.0);
    SetStringValue(S("empty"), QString());
    SetStringValue(S("commas"), S("a,b,c"));
    SetStringValue(S("semis"), S("a;b # not a comment"));
    SetStringValue(S("quotes"), S("say \"hi\""));
    // QSettings marks its own serialised values with a leading "@", so this plain text must be
    // escaped to come back as text.
    SetStringValue(S("at"), S("@Variant(x)"));
    // INI parsing trims blanks around an unquoted value, so these have to be protected.
    SetStringValue(S("spaces"), S("  padded  "));
    // A raw line break would end the entry in the file, so the breaks must be written as escapes.
    SetStringValue(S("lines"), S("one\ntwo\r\nthree"));
    SetStringValue(S("unicode"), S("\u00c4\u00df \u4e2d"));
    // In the file this looks the same as a stored boolean, yet the text getter must return the
    // word.
    SetStringValue(S("looksBool"), S("true"));
    SetColorValue(S("colour"), Color::FromRGB(1, 2, 3));

    // The same file, bound again, and a copy of it that can only come from the disk.
    Save();
    Load(pFile);
    EXPECT_TRUE(BooleanValue(S("yes"), false));
    EXPECT_EQ(IntegerValue(S("max"), 0), INT_MAX);
    SaveAndReloadFromDisk();

    EXPECT_TRUE(BooleanValue(S("yes"), false));
    EXPECT_FALSE(BooleanValue(S("no"), true));
    EXPECT_EQ(IntegerValue(S("max"), 0), INT_MAX);
    EXPECT_EQ(IntegerValue(S("min"), 0), INT_MIN);
    EXPECT_EQ(IntegerValue(S("zero"), 5), 0);
    EXPECT_EQ(DoubleValue(S("tenth"), 0.0), 0.1);
    EXPECT_EQ(DoubleValue(S("tiny"), 0.0), 1e-300);
    EXPECT_EQ(DoubleValue(S("huge"), 0.0), -DBL_MAX);
    EXPECT_EQ(DoubleValue(S("third"), 0.0), 1.0 / 3.0);
    EXPECT_TRUE(HasKey(S("empty")));
    // A stored empty text is not a missing key, so the default is not returned.
    EXPECT_EQ(StringValue(S("empty"), S("default")), QString());
    EXPECT_EQ(StringValue(S("commas"), QString()), S("a,b,c"));
    EXPECT_EQ(StringValue(S("semis"), QString()), S("a;b # not a comment"));
    EXPECT_EQ(StringValue(S("quotes"), QString()), S("say \"hi\""));
    EXPECT_EQ(StringValue(S("at"), QString()), S("@Variant(x)"));
    EXPECT_EQ(StringValue(S("spaces"), QString()), S("  padded  "));
    EXPECT_EQ(StringValue(S("lines"), QString()), S("one\ntwo\r\nthree"));
    EXPECT_EQ(StringValue(S("unicode"), QString()), S("\u00c4\u00df \u4e2d"));
    EXPECT_EQ(StringValue(S("looksBool"), QString()), S("true"));
    EXPECT_EQ(ColorValue(S("colour"), Color()), Color::FromRGB(1, 2, 3));

    const QString text = FileText();
    EXPECT_TRUE(text.contains(S("yes=true"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("no=false"))) << text.toStdString();
    // The quotes matter: without them QSettings would read the commas as separators of a list.
    EXPECT_TRUE(text.contains(S("colour=\"1,2,3\""))) << text.toStdString();
}

TEST_F(Preferences, DoubleSpecialValuesSurvive)
{
    SetDoubleValue(S("inf"), INFINITY);
    SetDoubleValue(S("ninf"), -INFINITY);
    SetDoubleValue(S("nan"), NAN);
    SaveAndReloadFromDisk();
    EXPECT_EQ(DoubleValue(S("inf"), 0.0), INFINITY);
    EXPECT_EQ(DoubleValue(S("ninf"), 0.0), -INFINITY);
    // NaN is not equal to itself, so EXPECT_EQ could not succeed here.
    EXPECT_TRUE(std::isnan(DoubleValue(S("nan"), 0.0)));
}

TEST_F(Preferences, TypedReadOfAnotherType)
{
    SetStringValue(S("text"), S("hello"));
    // The key exists, so the value is converted and the default ignored: text without a number
    // reads as false, 0 and 0.0.
    EXPECT_FALSE(BooleanValue(S("text"), true));
    EXPECT_EQ(IntegerValue(S("text"), 4), 0);
    EXPECT_EQ(DoubleValue(S("text"), 4.0), 0.0);
    SetStringValue(S("num"), S("12.75abc"));
    EXPECT_TRUE(BooleanValue(S("num"), false));
    // The number at the start of the text counts and the rest is dropped: "12.75abc" gives 12 as
    // integer, 12.75 as double, and true because it is not zero.
    EXPECT_EQ(IntegerValue(S("num"), 0), 12);
    EXPECT_EQ(DoubleValue(S("num"), 0.0), 12.75);
    SetBooleanValue(S("flag"), true);
    EXPECT_EQ(IntegerValue(S("flag"), 0), 1);
    EXPECT_EQ(DoubleValue(S("flag"), 0.0), 1.0);
    // A boolean turns into 1 for the number getters, but into the word for the text getter.
    EXPECT_EQ(StringValue(S("flag"), QString()), S("true"));
    SetIntegerValue(S("int"), 0);
    EXPECT_FALSE(BooleanValue(S("int"), true));
    SetIntegerValue(S("int"), 2);
    EXPECT_TRUE(BooleanValue(S("int"), false));
    SetDoubleValue(S("big"), 1e20);
    // 1e20 is far outside the int range and is held at the upper limit instead of overflowing.
    EXPECT_EQ(IntegerValue(S("big"), 0), INT_MAX);
    SetDoubleValue(S("neg"), -2.9);
    // Conversion cuts towards zero; rounding down would give -3.
    EXPECT_EQ(IntegerValue(S("neg"), 0), -2);
}

TEST_F(Preferences, FileNameIgnoresItsArgument)
{
    EXPECT_EQ(FileName(), S("org.quillory.Quillory.ini"));
    // The result is the same whatever is passed, be it a plain word, a name with another extension
    // or an empty text.
    EXPECT_EQ(FileName(S("anything")), FileName());
    EXPECT_EQ(FileName(S("other.plist")), FileName(QString()));
}

TEST_F(Preferences, GetPreferenceFileCreatesTheFolderOnly)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString folder = config + S("/org.quillory.Quillory");
    // Must come before the recursive removal below: if the configuration folder does not lie under
    // HOME, the test ends here and deletes nothing.
    ASSERT_TRUE(config.startsWith(qEnvironmentVariable("HOME"))) << config.toStdString();
    QDir(folder).removeRecursively();
    // If the folder were still there, the checks below could not tell whether the call created it.
    ASSERT_FALSE(QFileInfo::exists(folder));

    const QString file = GetPreferenceFile();
    EXPECT_EQ(file, folder + S("/org.quillory.Quillory.ini"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The call prepares the place only. The file itself appears when a store is written there.
    EXPECT_FALSE(QFileInfo::exists(file));
    // A second call finds the folder there.
    EXPECT_EQ(GetPreferenceFile(), file);
}

TEST_F(Preferences, LoadWithoutFileBindsThePreferenceFile)
{
    Load();
    // This file lies outside the temporary folder and outlives the test, so the key has a name
    // that the other tests here do not use.
    SetIntegerValue(S("defaultStoreKey"), 42);
    Save();
    const QString file = GetPreferenceFile();
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QString::fromUtf8(TestSupport::ReadFile(file)).contains(S("defaultStoreKey=42")));
    Load(pFile);
    // Binding another file must hide the values of the one before.
    EXPECT_FALSE(HasKey(S("defaultStoreKey")));
    Load();
    // The default 0 differs from 42, so the value must come from the preference file bound again.
    EXPECT_EQ(IntegerValue(S("defaultStoreKey"), 0), 42);
    Load(pFile);
}

// A new store, or one whose file holds no key, starts with readable text defaults, and keeps them
// on disk; a store that holds keys already, the text defaults among them, is left as it is.
TEST_F(Preferences, ANewStoreStartsWithReadableTextDefaults)
{
    // The getter offers 0, so 12 can only have been put there when SetUp bound the new file.
    EXPECT_EQ(IntegerValue(S("defaultTextSize"), 0), 12);
    EXPECT_EQ(StringValue(S("defaultTextFont"), QString()), S("Helvetica, Arial, sans-serif"));
    SaveAndReloadFromDisk();
    EXPECT_EQ(IntegerValue(S("defaultTextSize"), 0), 12);
    EXPECT_EQ(StringValue(S("defaultTextFont"), QString()), S("Helvetica, Arial, sans-serif"));

    const QString empty = pDir.filePath(QStringLiteral("empty.ini"));
    // The file exists but has no content, which counts as new just like a missing one.
    ASSERT_TRUE(TestSupport::WriteFile(empty, QByteArray()));
    Load(empty);
    EXPECT_EQ(IntegerValue(S("defaultTextSize"), 0), 12);

    const QString old = pDir.filePath(QStringLiteral("old.ini"));
    {
        // The block ends the life of this object, and its destructor writes the file before Load
        // binds it.
        QSettings other(old, QSettings::IniFormat);
        other.setValue(S("defaultTextSize"), S("0"));
        other.setValue(S("defaultTextFont"), QString());
    }
    Load(old);
    // The stored 0 is kept although it differs from the starting value 12. Existing keys are not
    // corrected.
    EXPECT_EQ(IntegerValue(S("defaultTextSize"), 7), 0);
    EXPECT_EQ(StringValue(S("defaultTextFont"), S("x")), QString());

    const QString other = pDir.filePath(QStringLiteral("other.ini"));
    {
        QSettings settings(other, QSettings::IniFormat);
        // A single unrelated key is enough for the store to count as used, so no text defaults are
        // added.
        settings.setValue(S("jobs"), S("2"));
    }
    Load(other);
    // HasKey is used here because a typed getter would itself create the key.
    EXPECT_FALSE(HasKey(S("defaultTextSize")));
    EXPECT_FALSE(HasKey(S("defaultTextFont")));
    Load(pFile);
}

// Readers answer from what was read before, but never once the store may have changed beneath
// them: another program's change to the file shows after Save, as the store's own sync reads it,
// and binding another file answers from that file.
TEST_F(Preferences, ValuesReadBeforeFollowTheFile)
{
    SetIntegerValue(S("jobs"), 3);
    EXPECT_EQ(IntegerValue(S("jobs"), 0), 3);
    EXPECT_EQ(StringValue(S("font"), S("Helvetica")), S("Helvetica"));
    // The file must hold 3 and "Helvetica" before the other writer changes it, so that its new
    // values come last.
    Save();
    {
        // A second QSettings on the same path plays the part of the other program, and its changes
        // are written when the block ends.
        QSettings other(pFile, QSettings::IniFormat);
        other.setValue(S("jobs"), S("9"));
        other.setValue(S("font"), S("Georgia"));
    }
    // Save works in both directions here: it takes in the foreign change, and the values
    // remembered from earlier reads must be dropped with it.
    Save();
    EXPECT_EQ(IntegerValue(S("jobs"), 0), 9);
    EXPECT_EQ(StringValue(S("font"), QString()), S("Georgia"));

    const QString second = pDir.filePath(QStringLiteral("second.ini"));
    {
        QSettings other(second, QSettings::IniFormat);
        other.setValue(S("jobs"), S("5"));
    }
    Load(second);
    EXPECT_EQ(IntegerValue(S("jobs"), 0), 5);
    // The second file has no "font", so the new default is stored there. "Georgia" would mean that
    // a value remembered from the first file had leaked.
    EXPECT_EQ(StringValue(S("font"), S("Courier")), S("Courier"));
    Load(pFile);
    // Back on the first file the answer is 9 again, not the 5 just read from the second.
    EXPECT_EQ(IntegerValue(S("jobs"), 0), 9);
}

// Two threads read and write at once. Getters and setters must not interleave: when both
// threads read the same missing key with different defaults, exactly one default is stored and
// both threads get it.
TEST_F(Preferences, TwoThreadsDoNotInterleave)
{
    constexpr int kRounds = 1500;
    // Sized beforehand, one vector per thread, so the threads write their results without sharing
    // an element.
    std::vector<qint32> firstSeen(kRounds), secondSeen(kRounds);
    std::atomic<int> ready { 0 };
    // Atomic because either thread may set it. The threads only record what they see, and the
    // expectations are checked after both have ended.
    std::atomic<bool> tornColour { false };

    auto worker = [&](int id, std::vector<qint32>& seen) {
        ready.fetch_add(1);
        // Each thread waits until the other has arrived, so that the loops start together and
        // really compete for the keys.
        while (ready.load() < 2) { }
        const QString own = S("counter%1").arg(id);
        for (int i = 0; i < kRounds; ++i) {
            // In round 7 one thread offers 1007 and the other 2007. Whichever call comes first
            // stores its default, and the other must return that same value.
            seen[i] = IntegerValue(S("race%1").arg(i), id == 1 ? 1000 + i : 2000 + i);
            // Each counter is written by one thread only, so no update of the other thread can
            // hide a lost write.
            SetIntegerValue(own, i);
            // The three channels are equal in each write, and the mask keeps them in 0..255, so
            // round 300 gives 44. Unequal channels in a read would mean a mixture of two writes.
            SetColorValue(S("shared colour"), Color::FromRGB(i & 0xFF, i & 0xFF, i & 0xFF));
            const Color c = ColorValue(S("shared colour"), Color());
            if (c.Red() != c.Green() || c.Green() != c.Blue())
                tornColour = true;
            // Both places take the same round number, as in "12;12", so a mixed text would show
            // two different halves.
            SetStringValue(S("shared text"), S("%1;%1").arg(i));
            (void)StringValue(S("shared text"), QString());
            (void)HasKey(own);
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the results to land in the
    // vectors outside.
    std::thread first(worker, 1, std::ref(firstSeen));
    std::thread second(worker, 2, std::ref(secondSeen));
    // Both joins must come before the vectors and flags are read, and before they go out of scope
    // while the worker still refers to them.
    first.join();
    second.join();

    EXPECT_FALSE(tornColour.load());
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_EQ(firstSeen[i], secondSeen[i]) << i;
        // Equal results alone would not do: two zeros would be equal as well, so the value must be
        // one of the two defaults offered in that round.
        ASSERT_TRUE(firstSeen[i] == 1000 + i || firstSeen[i] == 2000 + i) << i;
        // The store must still hold the value that both threads were given, not the loser's
        // default written a moment later.
        ASSERT_EQ(IntegerValue(S("race%1").arg(i), -1), firstSeen[i]) << i;
    }
    EXPECT_EQ(IntegerValue(S("counter1"), -1), kRounds - 1);
    EXPECT_EQ(IntegerValue(S("counter2"), -1), kRounds - 1);

    SaveAndReloadFromDisk();
    EXPECT_EQ(IntegerValue(S("counter1"), -1), kRounds - 1);
    // One of the contested keys, read from a copy of the file, shows that the value agreed on in
    // memory is also the one that was saved.
    EXPECT_EQ(IntegerValue(S("race7"), -1), firstSeen[7]);
    const QString text = StringValue(S("shared text"), QString());
    const QStringList halves = text.split(u';');
    // Fatal, because the second half is read by index below.
    ASSERT_EQ(halves.size(), 2);
    // Either thread may have written last, so the test asks only that the halves match.
    EXPECT_EQ(halves.at(0), halves.at(1));
}

} // namespace
