// Saving the book settings window after one edit changes that one setting in the file (and a
// caption size the book lacked, as the window shows it, and the looks of link states that have
// no font), for every target and for books with and without stored link looks; saving again
// changes nothing more.

#include "AppFixture.h"
#include "QtPrinting.h"
#include "TestSupport.h"
#include "foundation/Utilities.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsTitleContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <pugixml.hpp>

namespace {

using Attributes = QMap<QString, QString>;

Attributes ReadAttributes(const QString& file)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.toLocal8Bit().constData()));
    Attributes attributes;
    for (const pugi::xml_attribute& a : doc.child("root").attributes())
        attributes.insert(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
    return attributes;
}

// Sets attributes of the file's root as another program (or an earlier version) may have left
// them.
void StoreAttributes(const QString& file, const Attributes& values)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toLocal8Bit().constData()));
    pugi::xml_node root = doc.child("root");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        pugi::xml_attribute a = root.attribute(name.constData());
        if (!a)
            a = root.append_attribute(name.constData());
        a.set_value(it.value().toUtf8().constData());
    }
    ASSERT_TRUE(doc.save_file(file.toLocal8Bit().constData(), "", pugi::format_raw));
}

struct RoundTrip {
    const char* target;
    bool storedLooks;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.target << (c.storedLooks ? ", stored" : ", empty"); }

class SettingsRoundTripTest : public AppFixture, public ::testing::WithParamInterface<RoundTrip> {
protected:
    // Opens the settings of the project window's book, puts title into its title field and saves.
    void SaveTitle(const QString& title)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(&Main());
        bar->Refresh();
        QAction* settingsItem = bar->Action(QStringLiteral("FileEditHelpBookSettings"));
        ASSERT_TRUE(settingsItem->isEnabled());
        settingsItem->trigger();
        QPointer<winSettings> window = app->SettingsWindow;
        ASSERT_NE(window, nullptr);
        QLineEdit* field = window->FolderCont()->TitleCont()->TitleEF();
        field->selectAll();
        QTest::keyClicks(field, title);
        ASSERT_TRUE(window->btns()->OKBtn()->isEnabled());
        QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);
        ASSERT_TRUE(Main().HasBook());
    }
};

TEST_P(SettingsRoundTripTest, SaveWritesOnlyWhatTheWriterChanged)
{
    const RoundTrip c = GetParam();
    const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
    QDir().mkpath(site);
    {
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.DestFolder(site);
        ASSERT_TRUE(settings.Write(model));
    }
    const QString looksFont = c.storedLooks ? QStringLiteral("Georgia") : QString();
    // Values the pages would show otherwise: a font list naming no installed font, sizes their
    // popups do not list, colours that differ from the browsers' own.
    StoreAttributes(book,
        { { QStringLiteral("target"), QString::fromLatin1(c.target) },
            { QStringLiteral("basefont"), QStringLiteral("Lucida Grande, Geneva, sans-serif") },
            { QStringLiteral("captionfont"), QStringLiteral("Helvetica, Arial, sans-serif") },
            { QStringLiteral("basesize"), QStringLiteral("15") },
            { QStringLiteral("captionsize"), QStringLiteral("0") },
            { QStringLiteral("textencoding"), QStringLiteral("latin1") },
            { QStringLiteral("baselanguage"), QStringLiteral("en") }, { QStringLiteral("linkfont"), looksFont },
            { QStringLiteral("hoverfont"), looksFont }, { QStringLiteral("visitedfont"), looksFont },
            { QStringLiteral("linkcolor"), QStringLiteral("0000FF") },
            { QStringLiteral("hovercolor"), QStringLiteral("FF0000") },
            { QStringLiteral("visitedcolor"), QStringLiteral("800080") },
            { QStringLiteral("linkunderline"), QStringLiteral("0") },
            { QStringLiteral("visitedunderline"), QStringLiteral("0") },
            { QStringLiteral("linkdefault"), QStringLiteral("0") },
            // A viewer window of its own, as a CHM book has once its page was shown.
            { QStringLiteral("winleft"), QStringLiteral("100") }, { QStringLiteral("wintop"), QStringLiteral("100") },
            { QStringLiteral("winwidth"), QStringLiteral("800") },
            { QStringLiteral("winheight"), QStringLiteral("600") },
            { QStringLiteral("navpanelwidth"), QStringLiteral("200") } });
    const Attributes before = ReadAttributes(book);

    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    SaveTitle(QStringLiteral("Renamed"));
    Attributes after = ReadAttributes(book);
    EXPECT_EQ(after.value(QStringLiteral("title")), u"Renamed");
    after.insert(QStringLiteral("title"), before.value(QStringLiteral("title")));
    // No caption size: the one the Text page shows is stored with the edit.
    EXPECT_EQ(after.value(QStringLiteral("captionsize")), u"10");
    after.insert(QStringLiteral("captionsize"), before.value(QStringLiteral("captionsize")));
    // Link states without a font have no look: they take the browsers' own in the body font.
    if (!c.storedLooks) {
        const QString body = QStringLiteral("\"Lucida Grande\", Geneva, sans-serif");
        const QString blue = Utilities::ColorToString(Color(0x0000EE));
        const Attributes filled = { { QStringLiteral("linkfont"), body }, { QStringLiteral("hoverfont"), body },
            { QStringLiteral("visitedfont"), body }, { QStringLiteral("linkcolor"), blue },
            { QStringLiteral("hovercolor"), blue },
            { QStringLiteral("visitedcolor"), Utilities::ColorToString(Color(0x551A8B)) },
            { QStringLiteral("linkunderline"), QStringLiteral("1") },
            { QStringLiteral("hoverunderline"), QStringLiteral("1") },
            { QStringLiteral("visitedunderline"), QStringLiteral("1") },
            { QStringLiteral("linkdefault"), QStringLiteral("1") } };
        for (auto it = filled.cbegin(); it != filled.cend(); ++it) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            if (before.contains(it.key()))
                after.insert(it.key(), before.value(it.key()));
            else
                after.remove(it.key());
        }
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key(), QStringLiteral("<gone>")), it.value()) << it.key().toStdString();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_TRUE(before.contains(it.key())) << "new: " << it.key().toStdString();

    // Saved again and again, the file keeps its bytes.
    const QByteArray first = TestSupport::ReadFile(book);
    for (int save = 0; save < 10; ++save) {
        SCOPED_TRACE(save);
        SaveTitle(QStringLiteral("Renamed"));
        ASSERT_EQ(TestSupport::ReadFile(book), first);
    }
}

INSTANTIATE_TEST_SUITE_P(TargetsAndLooks, SettingsRoundTripTest,
    ::testing::Values(RoundTrip { "Apple Help Viewer", true }, RoundTrip { "Apple Help Viewer", false },
        RoundTrip { "CHM (Windows HTML Viewer)", true }, RoundTrip { "CHM (Windows HTML Viewer)", false },
        RoundTrip { "Web Browser", true }, RoundTrip { "Web Browser", false }));

} // namespace
