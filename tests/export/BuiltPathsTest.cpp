// Every file a build's output names is there: each picture a written page shows, on each of the
// three targets, and each path the help-book bundle's Info.plist names, read back through
// plistutil. And what the written pages say of the book's words: a CHM page's keywords once each,
// a navigation text as it shows wherever it stands.

#include "BuildFixture.h"

#include "export/BookBuild.h"
#include "model/MetaDataInfo.h"
#include "platform/HtmlEntities.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <pugixml.hpp>

namespace {

using namespace BuildTesting;

// The src of every img tag in the HTML files below the folder that names no file in it, as
// "page: src"; shown receives the name of every picture shown, with the file it names.
QStringList MissingPictures(const QString& folder, QMap<QString, QString>* shown)
{
    static const QRegularExpression img(
        S(R"re(<img\b[^>]*?\bsrc\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    QDirIterator it(folder, { S("*.html"), S("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        const QString text = QString::fromUtf8(TestSupport::ReadFile(page));
        for (auto match = img.globalMatch(text); match.hasNext();) {
            const QString src = HtmlEntities::DecodingFromHTML(match.next().captured(1));
            const QString file
                = QDir::cleanPath(QFileInfo(page).dir().filePath(QUrl::fromPercentEncoding(src.toUtf8())));
            shown->insert(QFileInfo(src).fileName(), file);
            if (!QFileInfo(file).isFile() || !file.startsWith(QDir::cleanPath(folder) + u'/'))
                missing.append(QDir(folder).relativeFilePath(page) + S(": ") + src);
        }
    }
    return missing;
}

// The string values of the property list as plistutil reads it: the file converted to the binary
// form and back, so that a file the tool cannot parse gives nothing. Empty without plistutil.
QMap<QString, QString> ReadPropertyList(const QString& file, const QString& scratch)
{
    const QString tool = QStandardPaths::findExecutable(S("plistutil"));
    if (tool.isEmpty())
        return {};
    QProcess toBinary;
    toBinary.start(tool, { S("-i"), file, S("-f"), S("bin"), S("-o"), scratch });
    if (!toBinary.waitForFinished(30000) || toBinary.exitCode() != 0)
        return {};
    QProcess toXML;
    toXML.start(tool, { S("-i"), scratch, S("-f"), S("xml"), S("-o"), S("-") });
    if (!toXML.waitForFinished(30000) || toXML.exitCode() != 0)
        return {};
    const QByteArray xml = toXML.readAllStandardOutput();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), std::size_t(xml.size())))
        return {};
    QMap<QString, QString> values;
    for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        values.insert(QString::fromUtf8(key.child_value()),
            std::string_view(value.name()) == "string" ? QString::fromUtf8(value.child_value()) : S("(not a string)"));
    }
    return values;
}

// The files of the help file chmcmd compiles from the CHM project in the folder, as
// extract_chmLib gets them back, in lower case; empty without the two tools.
QStringList CompiledFiles(const QString& folder)
{
    const QString chmcmd = QStandardPaths::findExecutable(S("chmcmd"));
    const QString extract = QStandardPaths::findExecutable(S("extract_chmLib"));
    const QStringList projects = QDir(folder).entryList({ S("*.hhp") }, QDir::Files);
    if (chmcmd.isEmpty() || extract.isEmpty() || projects.size() != 1)
        return {};
    QProcess compile;
    compile.setWorkingDirectory(folder);
    compile.start(chmcmd, { projects.first() });
    EXPECT_TRUE(compile.waitForFinished(60000));
    const QStringList compiled = QDir(folder).entryList({ S("*.chm") }, QDir::Files);
    EXPECT_EQ(compiled.size(), 1) << compile.readAll().toStdString();
    if (compiled.size() != 1)
        return {};
    const QString extracted = folder + S("-extracted");
    QProcess unpack;
    unpack.start(extract, { QDir(folder).filePath(compiled.first()), extracted });
    EXPECT_TRUE(unpack.waitForFinished(60000));
    QStringList found;
    QDirIterator it(extracted, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(extracted).relativeFilePath(it.next()).toLower());
    EXPECT_FALSE(found.isEmpty());
    return found;
}

class BuiltPathsTest : public BuildThroughBookBuild {
public:
    // The page's text in the form the editor stores it.
    static QString Stored(const QString& body)
    {
        return S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
                 "\\uc0 \\ql\\f0\\cf0\\fs24 ")
            + body + u'}';
    }

    void SetUp() override
    {
        BuildThroughBookBuild::SetUp();
        if (HasFatalFailure())
            return;
        // A picture only the home page shows, and a page with keywords named twice.
        ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(S("home.png")), TinyPNG()));
        ImageDict pictures;
        ImageRef picture;
        picture.id = 7;
        picture.ImageName = S("home.png");
        picture.Alt = S("The home picture");
        pictures.SetValue(picture.id, picture);
        WritePage(1,
            Stored(S("Welcome to [[placeholder]]Product[[/placeholder]].\\par [[IMAGELINK]]src=home.png; "
                     "id=\"7\"[[/IMAGELINK]]")),
            true, &pictures);
        MetaDataInfo meta;
        meta.Keywords = S("album, new album");
        PageFileContent about
            = FixtureBook::PageContent(100004, S("About this guide."), Stored(S("About this guide.")));
        about.metaData = &meta;
        auto doc = PageDocument::Build(about);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(PageFile(100004), doc.get()));
        // The omit placeholders the fixture's pages use.
        for (const char* omit : { "ZOV-Omit-From-AHV", "ZOV-Omit-From-Web", "ZOV-Omit-From-CHM" }) {
            auto entry = std::make_shared<GlossaryEntry>(S(omit), QString());
            library.PlaceholderDict.SetValue(entry->KeyName(), entry);
        }

        icon = dir.filePath(S("Icons/book.png"));
        ASSERT_TRUE(TestSupport::WriteFile(icon, TinyPNG()));
        book->AppleIcon(icon);
        book->baselanguage = S("English");
        book->isAppleBundle = true;
        book->FrameFixedWidthPixels = 220;
    }

    QString icon;
};

TEST_F(BuiltPathsTest, EveryPictureAPageShowsAndEveryPathOfInfoPlistIsInTheOutput)
{
    if (QStandardPaths::findExecutable(S("plistutil")).isEmpty())
        GTEST_SKIP() << "plistutil is not installed";
    struct Target {
        const char* target;
        const char* name;
    };
    const Target targets[] = {
        { "Web Browser", "web" },
        { "Apple Help Viewer", "apple" },
        { "CHM (Windows HTML Viewer)", "chm" },
    };
    enum class Form { Plain, Frames, Collapsible };
    int n = 0;
    for (const Form form : { Form::Plain, Form::Frames, Form::Collapsible }) {
        for (const Target& target : targets) {
            const bool chm = BookBuild::UsesCHMBuild(S(target.target));
            // The CHM target has neither form: its contents are the help window's.
            if (form != Form::Plain && chm)
                continue;
            SCOPED_TRACE(std::string(target.name)
                + (form == Form::Frames             ? " with frames"
                        : form == Form::Collapsible ? " collapsible"
                                                    : ""));
            book->Target(S(target.target));
            book->UseFrames = form == Form::Frames;
            book->CollapsedIndex = form == Form::Collapsible;
            const QString out = dir.filePath(S("out-") + QString::number(++n));
            const ExportToHTMLResult result = BuildWith(1, out);
            ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
            EXPECT_TRUE(result.errorLog.isEmpty()) << result.errorLog.join(u'\n').toStdString();
            EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();
            ui.alerts.clear();

            // Every picture of every page is there, the one only the home page shows among them.
            QMap<QString, QString> shown;
            EXPECT_EQ(MissingPictures(out, &shown), QStringList());
            QStringList pictures { S("home.png"), S("pic.png") };
            if (form == Form::Collapsible) {
                // The contents show the one arrow and swap in the other.
                pictures.append(S("up.gif"));
                EXPECT_TRUE(QFileInfo(QFileInfo(shown.value(S("up.gif"))).dir().filePath(S("down.gif"))).isFile());
            }
            pictures.sort();
            EXPECT_EQ(shown.keys(), pictures);

            const bool bundle = S(target.name) == u"apple";
            const QString bundleFolder = QDir(out).filePath(S("My Guide.help"));
            EXPECT_EQ(QFileInfo(bundleFolder).isDir(), bundle);
            if (bundle) {
                // The bundle's lookup takes a path in the language folder or, for what all
                // languages share, in the Resources folder.
                const QString resources = QDir(bundleFolder).filePath(S("Contents/Resources"));
                const QString language = QDir(resources).filePath(S("English.lproj"));
                const QString plist = QDir(bundleFolder).filePath(S("Contents/Info.plist"));
                const QMap<QString, QString> keys = ReadPropertyList(plist, dir.filePath(S("Info.bin")));
                ASSERT_EQ(keys.value(S("HPDBookTitle")), S("My Guide")) << plist.toStdString();
                for (const char* key : { "HPDBookAccessPath", "HPDBookIconPath", "HPDBookTopicListCSSPath" }) {
                    const QString path = keys.value(S(key));
                    EXPECT_FALSE(path.isEmpty()) << key;
                    EXPECT_TRUE(QFileInfo(QDir(language).filePath(path)).isFile()
                        || QFileInfo(QDir(resources).filePath(path)).isFile())
                        << key << ": " << path.toStdString();
                }
                EXPECT_EQ(keys.value(S("HPDBookIconPath")), S("images/book.png"));
                // The build runs no help indexer, so no index is named.
                EXPECT_FALSE(keys.contains(S("HPDBookIndexPath")));
            }

            if (chm) {
                // "album, new album": each word once.
                const QString about
                    = QString::fromUtf8(TestSupport::ReadFile(QDir(out).filePath(S("html/100004.htm"))));
                static const QRegularExpression keyword(S(R"re(<param name="Keyword"\s+value="([^"]*)")re"));
                QStringList words;
                for (auto match = keyword.globalMatch(about); match.hasNext();)
                    words.append(match.next().captured(1));
                EXPECT_EQ(words, QStringList({ S("album"), S("new") })) << about.toStdString();
                // The compiled help file holds every picture too.
                const QStringList compiled = CompiledFiles(out);
                for (const char* picture : { "images/home.png", "images/pic.png" })
                    EXPECT_TRUE(compiled.isEmpty() || compiled.contains(S(picture)))
                        << picture << " in " << compiled.join(u' ').toStdString();
            }
        }
    }
}

// Without an icon and without the help indexer, Info.plist names neither: each path it names is
// a file of the bundle, in the plain form and with frames.
TEST_F(BuiltPathsTest, ABundleWithoutIconOrIndexNamesOnlyFilesItHolds)
{
    if (QStandardPaths::findExecutable(S("plistutil")).isEmpty())
        GTEST_SKIP() << "plistutil is not installed";
    book->Target(S("Apple Help Viewer"));
    book->AppleIcon(QString());
    book->IndexingOnExport = false;
    int n = 0;
    for (const bool frames : { false, true }) {
        SCOPED_TRACE(frames ? "frames" : "plain");
        book->UseFrames = frames;
        const QString out = dir.filePath(S("bare-") + QString::number(++n));
        const ExportToHTMLResult result = BuildWith(1, out);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
        const QString bundleFolder = QDir(out).filePath(S("My Guide.help"));
        const QString resources = QDir(bundleFolder).filePath(S("Contents/Resources"));
        const QString language = QDir(resources).filePath(S("English.lproj"));
        const QMap<QString, QString> keys
            = ReadPropertyList(QDir(bundleFolder).filePath(S("Contents/Info.plist")), dir.filePath(S("Info.bin")));
        ASSERT_EQ(keys.value(S("HPDBookTitle")), S("My Guide"));
        EXPECT_FALSE(keys.contains(S("HPDBookIconPath"))) << keys.value(S("HPDBookIconPath")).toStdString();
        EXPECT_FALSE(keys.contains(S("HPDBookIndexPath"))) << keys.value(S("HPDBookIndexPath")).toStdString();
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (!it.key().endsWith(S("Path")))
                continue;
            EXPECT_TRUE(QFileInfo(QDir(language).filePath(it.value())).isFile()
                || QFileInfo(QDir(resources).filePath(it.value())).isFile())
                << it.key().toStdString() << ": " << it.value().toStdString();
        }
    }
}

// A navigation text shows the same in the navigation block and where the page names the
// placeholder: its character references as their characters, a bare "&" or "<" as itself.
TEST_F(BuiltPathsTest, ANavigationTextShowsAsWrittenInTheBlockAndThroughItsPlaceholder)
{
    auto next = std::make_shared<GlossaryEntry>(S("ZOV-Next-Page-Link"), QString());
    library.PlaceholderDict.SetValue(next->KeyName(), next);
    WritePage(100001, Stored(S("Go on: [[placeholder]]ZOV-Next-Page-Link[[/placeholder]]")), true);
    book->Target(S("Web Browser"));
    static const QRegularExpression link(S(R"re(<a href=\s*"100002\.html">\s*([^<]*)</a>)re"));
    const std::pair<const char*, const char*> cases[] = {
        { "Next &raquo; & more", "Next \u00bb & more" },
        { "Next <b> &amp; &#187;", "Next <b> & \u00bb" },
        { "&unknown; &", "&unknown; &" },
    };
    int n = 0;
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        book->NextPageStr = S(text);
        const QString out = dir.filePath(S("nav-") + QString::number(++n));
        const ExportToHTMLResult result = BuildWith(1, out);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
        const QString page = QString::fromUtf8(TestSupport::ReadFile(QDir(out).filePath(S("html/100001.html"))));
        QStringList texts;
        for (auto match = link.globalMatch(page); match.hasNext();)
            texts.append(match.next().captured(1));
        ASSERT_EQ(texts.size(), 2) << page.toStdString();
        for (const QString& html : texts) {
            EXPECT_EQ(HtmlEntities::DecodingFromHTML(html).simplified(), QString::fromUtf8(shown))
                << html.toStdString();
            // Nothing in it is read as markup or as a reference it did not hold.
            EXPECT_FALSE(html.contains(u'<')) << html.toStdString();
            static const QRegularExpression bare(S("&(?![A-Za-z]+;|#[0-9]+;|#x[0-9A-Fa-f]+;)"));
            EXPECT_FALSE(html.contains(bare)) << html.toStdString();
        }
    }
}

} // namespace
