// Language files applied to books built for each target: the language folders, the base folder,
// the report, a rebuild afterwards, and hostile language files.

#include "BuildFixture.h"
#include "PeakMemory.h"

#include "export/BookBuild.h"
#include "export/ExportFolders.h"
#include "model/LibraryStore.h"
#include "platform/HtmlEntities.h"
#include "translation/TranslationApplier.h"
#include "translation/TranslationFile.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>
#include <tuple>

namespace {

using BuildTesting::S;

const QString kLocales = S("English\tUnited States\t409\r\nFrench\tFrance\t40c\r\nGerman\tGermany\t407\r\n");

const char* kFrench = R"(<?xml version="1.0"?>
<root title="My Guide" sourcelanguage="English" target="Web Browser">
  <data>
    <page page="1">
      <section section="ZOVPageTitle"><![CDATA[Accueil]]></section>
    </page>
    <page page="100004">
      <section section="1"><![CDATA[Au sujet <de> ce guide & plus.]]></section>
      <section section="ZOVPageDescription"><![CDATA[Page "à propos"]]></section>
      <section section="ZOVPageKeyWords.1"><![CDATA[alpha]]></section>
      <section section="ZOVPageKeyWords.2"><![CDATA[beta]]></section>
      <fulltext><![CDATA[whatever]]></fulltext>
    </page>
    <page page="100001">
      <section section="img_5_alt"><![CDATA[Une image]]></section>
      <section section="img_5_caption"><![CDATA[La légende]]><original>The caption</original></section>
    </page>
    <page page="toc">
      <section section="100004"><![CDATA[À propos]]><original>About</original></section>
      <section section="100003"><![CDATA[]]><original></original></section>
      <section section="100000"><![CDATA[Getting Started]]><original>Getting Started</original></section>
      <section section="100001"><![CDATA[First Steps]]><original>First Steps</original></section>
      <section section="100002"><![CDATA[Details & More]]><original>Details &amp; More</original></section>
    </page>
    <page page="Miscellaneous">
      <section section="PrevPage"><![CDATA[Précédent]]><original>Previous</original></section>
      <section section="ContentsLink"><![CDATA[Contents]]><original>Contents</original></section>
      <section section="NextPage"><![CDATA[Next]]><original>Next</original></section>
      <section section="ContentsPageTitle"><![CDATA[Contents]]><original>Contents</original></section>
    </page>
  </data>
</root>
)";

class TranslationApplierTest : public BuildTesting::BuildBook {
public:
    void SetUp() override
    {
        BuildTesting::BuildBook::SetUp();
        // The Trash of the book's own volume, away from the user's.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(S("data")).toUtf8());
        library.PlaceholderDict = placeholders;
        book->exportForLocalization = true;
        MetaDataInfo meta;
        meta.Description = S("About page");
        meta.Keywords = S("one two");
        PageFileContent content = FixtureBook::PageContent(100004, QString(),
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}\\uc0 "
              "\\ql\\f0\\cf0\\fs24 [[str-1]]About this guide.[[/str-1]] Untagged.}"));
        content.metaData = &meta;
        auto doc = PageDocument::Build(content);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(PageFile(100004), doc.get()));
        languages = dir.filePath(S("languages"));
        ASSERT_TRUE(QDir().mkpath(languages));
        ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), kFrench));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedDataHome);
        BuildTesting::BuildBook::TearDown();
    }

    void Build(const QString& target, bool bundle = false)
    {
        book->Target(target);
        book->isAppleBundle = bundle;
        BuildBookParams params;
        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.library = &library;
        params.quiet = true;
        const ExportToHTMLResult result = BookBuild::BuildBook(params);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
    }

    ApplyTranslationsResult Apply()
    {
        ApplyTranslationsParams params;
        params.book = book.get();
        params.folder = languages;
        params.locales = MSLocaleTable::FromText(kLocales);
        params.contents = TranslationFile::ContentsEntries(model);
        params.prompts = &ui;
        params.progress = &progress;
        params.showReport
            = [this](const QStringList& lines, const QString& title) { report = title + u'\n' + lines.join(u'\n'); };
        return TranslationApplier::ApplyTranslations(params);
    }

    QStringList TrashFiles() const { return TestSupport::Tree(dir.filePath(S("data/Trash/files"))); }

    // The book's translation file as this application writes it, turned into the French language
    // file as a translator's tool would: each section's text replaced by what translate gives
    // for its page and section (no text: the section left out), everything else kept.
    void WriteLanguageFile(
        const std::function<std::optional<QString>(const QString& page, const QString& section, const QString& text)>&
            translate)
    {
        const QString file = dir.filePath(S("My Guide Translation.zotf"));
        ui.saveFileAnswer = file;
        TranslationFileParams params;
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.placeholders = [this](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
            const auto entry = placeholders.Value(name);
            if (!entry)
                return std::nullopt;
            return RTFHelpers::PlaceholderText { entry->FullText() };
        };
        ASSERT_EQ(TranslationFile::SaveTranslationFile(params), file);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.toStdString().c_str()));
        originals.clear();
        for (pugi::xml_node page : doc.child("root").child("data").children("page")) {
            const QString pageName = QString::fromUtf8(page.attribute("page").value());
            for (pugi::xml_node section = page.child("section"); section;) {
                const pugi::xml_node next = section.next_sibling("section");
                pugi::xml_node text = section.first_child();
                ASSERT_EQ(text.type(), pugi::node_cdata);
                const QString original = QString::fromUtf8(text.value());
                const QString name = QString::fromUtf8(section.attribute("section").value());
                // The texts a reader reads; meta data and image attributes are not among them.
                const bool attribute = name.startsWith(S("ZOVPageDescription")) || name.startsWith(S("ZOVPageKeyWords"))
                    || name.endsWith(S("_alt")) || name.endsWith(S("_title"));
                if (!attribute && !original.trimmed().isEmpty())
                    originals.append(original);
                if (const std::optional<QString> translated = translate(pageName, name, original))
                    text.set_value(translated->toStdString().c_str());
                else
                    page.remove_child(section);
                section = next;
            }
        }
        ASSERT_TRUE(doc.save_file(QDir(languages).filePath(S("French.zolf")).toStdString().c_str()));
    }

    QStringList originals;

    LibraryStore library;
    QString languages;
    QString report;
    QByteArray savedDataHome;
};

// A section of the language file without the original after its translation is named with that
// translation, the listing and the language, and the other sections still count.
TEST(TranslationDictionaries, ASectionWithoutItsOriginalIsNamed)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<data>"
                                "<page page=\"toc\"><section section=\"7\"><![CDATA[Hallo]]></section>"
                                "<section section=\"8\"><![CDATA[Ja]]><o><![CDATA[Yes]]></o></section></page>"
                                "<page page=\"Miscellaneous\"><section section=\"2\"><![CDATA[Weiter]]></section>"
                                "</page></data>"));
    const struct {
        TranslationApplier::Translations (*build)(pugi::xml_node, QStringList&, const QString&);
        QString message;
        qsizetype entries;
    } cases[] = {
        { TranslationApplier::BuildTOCTranslationsDict,
            QStringLiteral("Couldn't access original value for \"toc\" listing: Hallo in German folder"), 1 },
        { TranslationApplier::BuildMiscTranslationsDict,
            QStringLiteral("Couldn't access original value for \"Miscellaneous\" listing: Weiter in German folder"),
            0 },
    };
    for (const auto& c : cases) {
        QStringList errors;
        const TranslationApplier::Translations dict = c.build(doc.child("data"), errors, QStringLiteral("German"));
        EXPECT_EQ(errors, QStringList { c.message });
        EXPECT_EQ(dict.Count(), c.entries);
    }
}

TEST_F(TranslationApplierTest, WebBookGetsATranslatedCopy)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    const QString html = Out(S("English/My Guide"));
    ASSERT_TRUE(QFileInfo(html + S("/html/100004.html")).isFile()) << TestSupport::Tree(dest).join(u' ').toStdString();
    const QByteArray basePage = TestSupport::ReadFile(html + S("/html/100004.html"));
    ASSERT_TRUE(basePage.contains("<!--str-1-->")) << basePage.toStdString();

    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    EXPECT_EQ(ui.alerts.last(), TranslationApplier::kComplete);

    const QString french = Out(S("French/My Guide"));
    const QString page = QString::fromUtf8(TestSupport::ReadFile(french + S("/html/100004.html")));
    EXPECT_TRUE(page.contains(S("Au sujet &lt;de&gt; ce guide &amp; plus."))) << page.toStdString();
    EXPECT_FALSE(page.contains(S("<!--"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("Page &quot;\u00e0 propos&quot;"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("alpha beta"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S(">Pr\u00e9c\u00e9dent</a>"))) << page.toStdString();
    const QString pictures = QString::fromUtf8(TestSupport::ReadFile(french + S("/html/100001.html")));
    EXPECT_TRUE(pictures.contains(S("alt=\"Une image\""))) << pictures.toStdString();
    EXPECT_TRUE(pictures.contains(S("La l\u00e9gende"))) << pictures.toStdString();
    const QString toc = QString::fromUtf8(TestSupport::ReadFile(french + S("/toc.html")));
    EXPECT_TRUE(toc.contains(S(">\u00c0 propos<"))) << toc.toStdString();
    // An empty original is never looked for.
    EXPECT_TRUE(toc.contains(S(">Not For Apple<"))) << toc.toStdString();

    // The base keeps its text, without markers now; the base folder keeps them for the next run.
    const QByteArray base = TestSupport::ReadFile(html + S("/html/100004.html"));
    EXPECT_FALSE(base.contains("<!--str-1-->"));
    EXPECT_TRUE(base.contains("About this guide."));
    const QString baseFolder = Out(QString::fromUtf16(ExportFolders::kTranslationBaseFolder));
    EXPECT_EQ(TestSupport::ReadFile(baseFolder + S("/html/100004.html")), basePage);

    // A second run makes the base output again from the base folder.
    ASSERT_TRUE(TestSupport::WriteFile(html + S("/html/100004.html"), "changed"));
    EXPECT_TRUE(Apply().errors.isEmpty());
    EXPECT_TRUE(TestSupport::ReadFile(html + S("/html/100004.html")).contains("About this guide."));
    EXPECT_TRUE(QFileInfo(french + S("/html/100004.html")).isFile());

    // A rebuild deletes what the runs wrote without asking to move it to the Trash.
    const QStringList trashed = TrashFiles();
    ui.questions.clear();
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    EXPECT_FALSE(QFileInfo::exists(baseFolder));
    EXPECT_FALSE(QFileInfo::exists(french + S("/html/100004.html")));
    for (const QString& question : ui.questions)
        EXPECT_FALSE(question.contains(S("Trash"))) << question.toStdString();
    EXPECT_EQ(TrashFiles().size(), trashed.size()) << TrashFiles().join(u' ').toStdString();
}

// Where each target's build and its French copy are.
struct TargetFolders {
    const char* target;
    bool bundle;
    const char* base;
    const char* french;
};

const TargetFolders kTargets[] = {
    { "Web Browser", false, "English/My Guide", "French/My Guide" },
    { "CHM (Windows HTML Viewer)", false, "English", "French" },
    { "Apple Help Viewer", true, "My Guide.help/Contents/Resources/English.lproj",
        "My Guide.help/Contents/Resources/French" },
};

// The readable texts of a built file, as a reader gets them: the text between tags and, in an
// HTML Help contents file, the names of its entries; each run of white space as one blank, the
// HTML escapes undone.
QStringList ReadableTexts(const QString& file)
{
    static const QRegularExpression tag(S("<[^>]*>"));
    static const QRegularExpression name(
        S(R"re(<param\s+name\s*=\s*"Name"\s+value\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spaces(S("\\s+"));
    // An HTML Help contents file is written in Windows-1252.
    const QByteArray bytes = TestSupport::ReadFile(file);
    const QString text = file.endsWith(S(".hhc")) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    QStringList texts = text.split(tag);
    for (auto it = name.globalMatch(text); it.hasNext();)
        texts.append(it.next().captured(1));
    for (QString& piece : texts)
        piece = HtmlEntities::DecodingFromHTML(piece.replace(spaces, S(" ")));
    return texts;
}

// Tidy wraps long link texts and names across lines; every one of them is translated all the same.
TEST_F(TranslationApplierTest, EveryTextIsTranslatedInEveryFileForEveryTarget)
{
    book->NextPageStr = S("Next page");
    book->PrevPageStr = S("Previous page");
    book->ContentsLinkString = S("Back to the table of contents");
    model.RefDict.Value(100004)->name
        = S("About this guide, its pages, its chapters and everything else a writer may want to know");
    model.RefDict.Value(100002)->name = S("Details and more of what the first steps lead to, in long words");
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        int n = 0;
        ASSERT_NO_FATAL_FAILURE(WriteLanguageFile([&n](const QString&, const QString&, const QString&) -> QString {
            return S("Traduit ") + QString::number(++n);
        }));
        ASSERT_TRUE(originals.contains(S("Next page"))) << originals.join(u'|').toStdString();
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.completed);
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();

        const QString french = Out(S(folders.french));
        int files = 0;
        QDirIterator it(french, { S("*.html"), S("*.htm"), S("*.hhc") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            ++files;
            for (const QString& text : ReadableTexts(file)) {
                for (const QString& original : originals)
                    EXPECT_FALSE(text.contains(original))
                        << QDir(french).relativeFilePath(file).toStdString() << ": " << original.toStdString();
            }
        }
        EXPECT_GE(files, 6) << TestSupport::Tree(dest).join(u' ').toStdString();
    }
}

// Page names with accents and "&", which the build writes escaped, and navigation texts of which
// one is the first word of another: every one is translated in every file of every target, and
// the longer text is translated whole.
TEST_F(TranslationApplierTest, EscapedNamesAndNestedNavigationTextsAreTranslatedEverywhere)
{
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    book->UseUpToChapterPrefix = true;
    book->UpChapterPrefixText = S("Up to");
    book->UpOneLevelLinkText = S("Up");
    model.RefDict.Value(100000)->name = S("Colours & Caf\u00e9 Notes");
    model.RefDict.Value(100004)->name = S("Caf\u00e9 Notes");
    model.RefDict.Value(100002)->name = S("R&D <draft>");
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        int n = 0;
        ASSERT_NO_FATAL_FAILURE(
            WriteLanguageFile([&n](const QString&, const QString& section, const QString& text) -> QString {
                if (section == u"UpChapterPrefix")
                    return S("Remonter \u00e0");
                if (section == u"UpOneLevel")
                    return S("Niveau sup\u00e9rieur");
                // Translators of an HTML Help book read its names escaped and may write them so.
                if (text.contains(u'&'))
                    return S("R&amp;D \u00e0 trier ") + QString::number(++n);
                return S("Traduit ") + QString::number(++n);
            }));
        ASSERT_TRUE(originals.contains(S("Up to"))) << originals.join(u'|').toStdString();
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();

        const QString french = Out(S(folders.french));
        bool upLink = false;
        QDirIterator it(french, { S("*.html"), S("*.htm"), S("*.hhc") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            for (const QString& text : ReadableTexts(file)) {
                upLink = upLink || text.contains(S("Remonter \u00e0 \""));
                EXPECT_FALSE(text.contains(S("Niveau sup\u00e9rieur to"))) << text.toStdString();
                for (const QString& original : originals) {
                    // A name escaped for an HTML Help book is read as it reads.
                    const QString read = HtmlEntities::DecodingFromHTML(original);
                    EXPECT_FALSE(text.contains(read))
                        << QDir(french).relativeFilePath(file).toStdString() << ": " << read.toStdString();
                }
            }
        }
        // HTML Help pages have no navigation links.
        EXPECT_EQ(upLink, !IsCHMTarget(S(folders.target)));
    }
}

// The page's suffix on the target.
QString Suffix(const char* target) { return IsCHMTarget(S(target)) ? S(".htm") : S(".html"); }

// The markup of a built page, its translation markers left out: what gives its text its looks.
QStringList Markup(const QString& file)
{
    static const QRegularExpression tag(S("<(?!!--)[^>]*>"));
    const QString page = QString::fromUtf8(TestSupport::ReadFile(file));
    QStringList tags;
    for (auto it = tag.globalMatch(page); it.hasNext();)
        tags.append(it.next().captured().simplified());
    return tags;
}

// Tagged runs in styled text, translated: each keeps the looks of the text it replaces, as the
// French page's markup shows against the English page's, on every target. A section that the
// language file lacks is named in the report with its original, and the home page's and the
// contents page's titles are translated too.
TEST_F(TranslationApplierTest, TranslatedRunsKeepTheirLooksOnEveryTarget)
{
    WritePage(100004,
        S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Courier New;}}"
          "{\\colortbl\\red0\\green0\\blue0;}\\uc0 \\ql\\f0\\cf0\\fs24 [[str-1]]\\b\\fs36 Big heading\\b0\\fs24 "
          "[[/str-1]]\\par [[str-2]]\\b\\ul Bold and underlined\\b0\\ul0 [[/str-2]] then [[str-3]]\\i slanted\\i0 "
          "[[/str-3]]\\par [[str-4]]Press \\f1 F5\\f0  to try it.[[/str-4]]\\par [[str-5]]Left in English[[/str-5]]}"),
        true);
    const QMap<QString, QString> german {
        { S("1"), S("Gro\u00dfe \u00dcberschrift") },
        { S("2"), S("Fett und unterstrichen") },
        { S("3"), S("schr\u00e4g") },
        { S("4"), S("Dr\u00fccken Sie F5, um es zu versuchen.") },
        { S("ZOVPageTitle"), S("Startseite") },
        { S("ContentsPageTitle"), S("Inhalt") },
    };
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        const QString page = S("/html/100004") + Suffix(folders.target);
        const QStringList english = Markup(Out(S(folders.base) + page));
        ASSERT_NO_FATAL_FAILURE(WriteLanguageFile(
            [&german](const QString&, const QString& section, const QString& text) -> std::optional<QString> {
                if (section == u"5")
                    return std::nullopt;
                return german.value(section, text);
            }));
        ui.alerts.clear();
        report.clear();
        const ApplyTranslationsResult result = Apply();
        EXPECT_EQ(result.errors,
            QStringList({ S("No translation for section 5 in page 100004 for French: \"Left in English\"") }));
        EXPECT_FALSE(ui.alerts.contains(TranslationApplier::kComplete));
        EXPECT_TRUE(report.contains(S("Left in English"))) << report.toStdString();

        const QString french = Out(S(folders.french));
        EXPECT_EQ(Markup(french + page), english);
        const QString translated = QString::fromUtf8(TestSupport::ReadFile(french + page));
        for (const char16_t* text : { u"Gro\u00dfe \u00dcberschrift</span>", u"Fett und unterstrichen</span>",
                 u"schr\u00e4g</span>", u"Left in English" })
            EXPECT_TRUE(translated.contains(S(text))) << translated.toStdString();
        EXPECT_TRUE(translated.contains(QRegularExpression(S("Dr\u00fccken\\s+Sie\\s+<span[^>]*>F5</span>,\\s+um"))))
            << translated.toStdString();

        const bool chm = IsCHMTarget(S(folders.target));
        const QString home
            = QString::fromUtf8(TestSupport::ReadFile(french + (chm ? S("/html/index.htm") : S("/index.html"))));
        EXPECT_TRUE(home.contains(S("<title>Startseite</title>"))) << home.toStdString();
        if (!chm) {
            const QString toc = QString::fromUtf8(TestSupport::ReadFile(french + S("/toc.html")));
            EXPECT_TRUE(toc.contains(S("<title>Inhalt</title>"))) << toc.toStdString();
        }
    }
}

// A page that the language file has no element for: each of its tagged runs is named.
TEST_F(TranslationApplierTest, APageTheLanguageFileLacksHasEachRunNamed)
{
    WritePage(100002, S("[[str-1]]Details here.[[/str-1]] And [[str-2]]more &amp; more[[/str-2]]."));
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        EXPECT_EQ(Apply().errors,
            QStringList({ S("No translation for section 1 in page 100002 for French: \"Details here.\""),
                S("No translation for section 2 in page 100002 for French: \"more & more\"") }));
        const QString page = S(folders.french) + S("/html/100002") + Suffix(folders.target);
        EXPECT_FALSE(TestSupport::ReadFile(Out(page)).contains("<!--str-"));
    }
}

// A language file whose "Miscellaneous" element comes before every element of the home page: it
// is applied to the home page, and each of its texts that has no marker there is told.
TEST_F(TranslationApplierTest, NavigationTextsBeforeTheHomePageAreAppliedToIt)
{
    QByteArray withoutHome = kFrench;
    const qsizetype from = withoutHome.indexOf("<page page=\"1\">");
    withoutHome.remove(from, withoutHome.indexOf("</page>", from) + 7 - from);
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), withoutHome));
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        const ApplyTranslationsResult result = Apply();
        QStringList expected;
        for (const char* section : { "PrevPage", "ContentsLink", "NextPage", "ContentsPageTitle" })
            expected.append(S("Couldn't find start tag for section ") + S(section) + S(" in page index for French"));
        EXPECT_EQ(result.errors, expected);
        // The navigation texts still reach the pages (on the Apple target, About has no
        // previous page: the page before it is left out there).
        if (S(folders.target) == kWebTarget) {
            const QString page
                = QString::fromUtf8(TestSupport::ReadFile(Out(S(folders.french) + S("/html/100004.html"))));
            EXPECT_TRUE(page.contains(S(">Pr\u00e9c\u00e9dent</a>"))) << page.toStdString();
        }
    }
}

// A language file that cannot be read, after a run that translated the book: its message names
// the file and the line, and nothing that is built changes, neither the French copy nor the
// base output.
TEST_F(TranslationApplierTest, AnUnreadableLanguageFileCostsNoEarlierOutput)
{
    QByteArray mistyped = kFrench;
    const qsizetype at = mistyped.indexOf("</section>", mistyped.indexOf("page=\"100004\""));
    mistyped.replace(at, 10, "</sectoin>");
    const qsizetype line = mistyped.left(at).count('\n') + 1;
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), kFrench));
        ASSERT_TRUE(Apply().errors.isEmpty());
        const QMap<QString, QByteArray> before = BuildTesting::Snapshot(dest);
        const QStringList tree = TestSupport::Tree(dest);

        ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), mistyped));
        const ApplyTranslationsResult result = Apply();
        ASSERT_EQ(result.errors.size(), 1) << result.errors.join(u'\n').toStdString();
        EXPECT_TRUE(result.errors.first().startsWith(
            S("Couldn't open French language file French.zolf (line ") + QString::number(line) + S(": ")))
            << result.errors.first().toStdString();
        EXPECT_TRUE(result.errors.first().endsWith(S("). Translating all its files was aborted.")));
        EXPECT_EQ(BuildTesting::Snapshot(dest), before);
        EXPECT_EQ(TestSupport::Tree(dest), tree);
    }
}

// Language files applied with the book switched to a target it has no build of: the run says
// so, or that there is no HTML folder, and leaves every build as it was.
TEST_F(TranslationApplierTest, ATargetWithoutABuildTouchesNothing)
{
    const struct {
        const char* built;
        bool builtBundle;
        const char* applied;
        bool appliedBundle;
        const char* alert;
    } cases[] = {
        { "Web Browser", false, "CHM (Windows HTML Viewer)", false,
            "There is no CHM (Windows HTML Viewer) build of this Help book in Output/English. Export the book for "
            "this target, then apply the language files again." },
        { "Apple Help Viewer", true, "CHM (Windows HTML Viewer)", false,
            "There is a problem with your HTML folder. Make sure you have exported Help Book content and try again." },
        { "CHM (Windows HTML Viewer)", false, "Web Browser", false,
            "There is a problem with your HTML folder. Make sure you have exported Help Book content and try again." },
        { "Web Browser", false, "Apple Help Viewer", true,
            "There is a problem with your HTML folder. Make sure you have exported Help Book content and try again." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.built) + " applied as " + c.applied);
        ASSERT_NO_FATAL_FAILURE(Build(S(c.built), c.builtBundle));
        ASSERT_TRUE(Apply().errors.isEmpty());
        const QMap<QString, QByteArray> before = BuildTesting::Snapshot(dest);
        const QStringList tree = TestSupport::Tree(dest);
        book->Target(S(c.applied));
        book->isAppleBundle = c.appliedBundle;
        ui.alerts.clear();
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
        ASSERT_EQ(ui.alerts.size(), 1);
        EXPECT_EQ(QString(ui.alerts.first()).replace(dir.path() + u'/', QString()), S(c.alert));
        EXPECT_EQ(BuildTesting::Snapshot(dest), before);
        EXPECT_EQ(TestSupport::Tree(dest), tree);
    }
}

// A book that has only its home page is a build all the same: on every target the language
// file makes its translated copy, and the base output loses its markers.
TEST_F(TranslationApplierTest, ABookOfOnlyItsHomePageIsTranslated)
{
    ASSERT_TRUE(book->DB()->SQLExecute(S("DELETE FROM FolderRefs WHERE id <> 1")));
    ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, S("Home"), root));
    root->isIndex = true;
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")),
        R"(<?xml version="1.0"?>
<root title="My Guide" sourcelanguage="English" target="Web Browser">
  <data>
    <page page="1">
      <section section="ZOVPageTitle"><![CDATA[Accueil]]></section>
    </page>
    <page page="Miscellaneous">
      <section section="ContentsLink"><![CDATA[Contents]]><original>Contents</original></section>
      <section section="NextPage"><![CDATA[Next]]><original>Next</original></section>
      <section section="PrevPage"><![CDATA[Previous]]><original>Previous</original></section>
      <section section="ContentsPageTitle"><![CDATA[Contents]]><original>Contents</original></section>
    </page>
  </data>
</root>
)"));
    for (const TargetFolders& folders : kTargets) {
        SCOPED_TRACE(folders.target);
        ASSERT_NO_FATAL_FAILURE(Build(S(folders.target), folders.bundle));
        ui.alerts.clear();
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.completed) << ui.alerts.join(u'\n').toStdString();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
        EXPECT_EQ(ui.alerts, QStringList { TranslationApplier::kComplete });
        QStringList translated;
        QDirIterator it(Out(S(folders.french)), { S("*.html"), S("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (TestSupport::ReadFile(file).contains("Accueil"))
                translated.append(file);
        }
        EXPECT_FALSE(translated.isEmpty());
    }
}

// The keyword sections reach the page's keywords on every target: its keywords meta, and on an
// HTML Help page, which has none, the parameters of its keyword object.
TEST_F(TranslationApplierTest, KeywordsAreTranslatedOnEveryTarget)
{
    const std::tuple<const char*, bool, const char*, const char*> cases[] = {
        { "Web Browser", false, "French/My Guide/html/100004.html", "name=\"keywords\" content=\"alpha beta\"" },
        { "Apple Help Viewer", true, "My Guide.help/Contents/Resources/French/html/100004.html",
            "name=\"keywords\" content=\"alpha beta\"" },
        { "CHM (Windows HTML Viewer)", false, "French/html/100004.htm",
            "<param name=\"Keyword\" value=\"alpha\" />\\s*<param name=\"Keyword\" value=\"beta\" />\\s*</object>" },
    };
    for (const auto& [target, bundle, file, keywords] : cases) {
        SCOPED_TRACE(target);
        ASSERT_NO_FATAL_FAILURE(Build(S(target), bundle));
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
        const QString page = QString::fromUtf8(TestSupport::ReadFile(Out(S(file))));
        EXPECT_TRUE(page.contains(QRegularExpression(S(keywords)))) << page.toStdString();
        EXPECT_FALSE(page.contains(S("\"one")) || page.contains(S("two\""))) << page.toStdString();
    }
}

// Two keywords that translate to one word are one entry of an HTML Help index, as a word the
// page itself lists twice is in the build: one parameter, whatever its letter case.
TEST_F(TranslationApplierTest, AKeywordTranslatedTwiceIsOneParameterOfTheCHMPage)
{
    ASSERT_NO_FATAL_FAILURE(Build(S("CHM (Windows HTML Viewer)")));
    ASSERT_NO_FATAL_FAILURE(WriteLanguageFile([](const QString&, const QString& section, const QString& text) {
        if (section == u"ZOVPageKeyWords.1")
            return S("anker");
        if (section == u"ZOVPageKeyWords.2")
            return S("Anker, seite");
        return text;
    }));
    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    const QString page = QString::fromUtf8(TestSupport::ReadFile(Out(S("French/html/100004.htm"))));
    EXPECT_EQ(page.count(S("<param name=\"Keyword\"")), 2) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(
        S("<param name=\"Keyword\" value=\"anker\" />\\s*<param name=\"Keyword\" value=\"seite\" />\\s*</object>"))))
        << page.toStdString();
}

// A contents entry or a navigation text whose section the translator's tool dropped stays in the
// base language, and the report names each one.
TEST_F(TranslationApplierTest, ListingsTheLanguageFileLacksAreNamed)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    ASSERT_NO_FATAL_FAILURE(WriteLanguageFile(
        [](const QString& page, const QString& section, const QString& text) -> std::optional<QString> {
            if ((page == u"toc" && section == u"100001") || (page == u"Miscellaneous" && section == u"NextPage"))
                return std::nullopt;
            return text;
        }));
    EXPECT_EQ(Apply().errors,
        QStringList({ S("No translation for the contents entry \"First Steps\" (page 100001) for French"),
            S("No translation for the navigation text \"Next\" (section NextPage) for French") }));
}

// A translator changes two texts of the file this application wrote and applies it: no problem
// is told, and the French copy is the base output with those two texts changed, nothing else.
TEST_F(TranslationApplierTest, AWrittenTranslationFileWithTwoChangesApplies)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    ASSERT_NO_FATAL_FAILURE(WriteLanguageFile([](const QString& page, const QString& section, const QString& text) {
        if (page == u"100004" && section == u"1")
            return S("Au sujet de ce guide.");
        if (page == u"Miscellaneous" && section == u"NextPage")
            return S("Suivant");
        return text;
    }));
    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    EXPECT_EQ(ui.alerts.last(), TranslationApplier::kComplete);

    const QString base = Out(S("English/My Guide"));
    const QString french = Out(S("French/My Guide"));
    const QMap<QString, QByteArray> baseFiles = BuildTesting::Snapshot(base);
    const QMap<QString, QByteArray> frenchFiles = BuildTesting::Snapshot(french);
    ASSERT_EQ(frenchFiles.keys(), baseFiles.keys());
    int changed = 0;
    for (auto it = frenchFiles.cbegin(); it != frenchFiles.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(baseFiles.value(it.key()).contains("<!--str-")) << "the base output keeps no markers";
        QByteArray back = it.value();
        back.replace("Au sujet de ce guide.", "About this guide.").replace(">Suivant<", ">Next<");
        changed += back != it.value();
        EXPECT_EQ(back, baseFiles.value(it.key()));
    }
    EXPECT_GE(changed, 3);
}

TEST_F(TranslationApplierTest, CHMBookGetsItsLanguageLine)
{
    ASSERT_NO_FATAL_FAILURE(Build(kCHMTarget));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("German.ZOLF")), kFrench));
    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    const QByteArray project = TestSupport::ReadFile(Out(S("German/My Guide HHP File.hhp")));
    EXPECT_TRUE(project.contains("\r\nLanguage=0x407 German (Germany)\r\n")) << project.toStdString();
    const QByteArray base = TestSupport::ReadFile(Out(S("English/My Guide HHP File.hhp")));
    EXPECT_TRUE(base.contains("Language=0x409")) << base.toStdString();
    const QString page = QString::fromLatin1(TestSupport::ReadFile(Out(S("German/html/100004.htm"))));
    EXPECT_TRUE(page.contains(S("Au sujet &lt;de&gt; ce guide &amp; plus."))) << page.toStdString();
    const QByteArray contents = TestSupport::ReadFile(Out(S("French/contents.hhc")));
    EXPECT_TRUE(contents.contains("value=\"&Agrave; propos\"") || contents.contains("value=\"\xc0 propos\"")
        || contents.contains("value=\"&#192; propos\""))
        << contents.toStdString();
}

// A translated HTML Help book bears the translated title in its project and its window caption;
// a translated Apple Help bundle in its language folder's HPDBookTitle, which the translation
// file offers. The base output keeps the title.
TEST_F(TranslationApplierTest, ATranslatedBookBearsItsTranslatedTitle)
{
    const auto translate
        = [](const QString& page, const QString& section, const QString& text) -> std::optional<QString> {
        if (page == u"1"
            && (section == TranslationFile::kPageTitleSection || section == TranslationFile::kBookTitleSection))
            return S("Mon Guide \u00e0 moi");
        return text;
    };
    ASSERT_NO_FATAL_FAILURE(Build(kCHMTarget));
    ASSERT_NO_FATAL_FAILURE(WriteLanguageFile(translate));
    ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    const QByteArray project = TestSupport::ReadFile(Out(S("French/My Guide HHP File.hhp")));
    EXPECT_TRUE(project.contains("\r\nTitle=Mon Guide \xe0 moi\r\n")) << project.toStdString();
    EXPECT_TRUE(project.contains("\r\nmainwindow=\"Mon Guide \xe0 moi\",")) << project.toStdString();
    EXPECT_TRUE(project.contains("\r\nCompiled file=My Guide.chm\r\n")) << project.toStdString();
    const QByteArray base = TestSupport::ReadFile(Out(S("English/My Guide HHP File.hhp")));
    EXPECT_TRUE(base.contains("\r\nTitle=My Guide\r\n")) << base.toStdString();

    ASSERT_NO_FATAL_FAILURE(Build(kAppleTarget, true));
    ASSERT_NO_FATAL_FAILURE(WriteLanguageFile(translate));
    result = Apply();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    const QString resources = Out(S("My Guide.help/Contents/Resources"));
    const auto strings = [](const QString& file) {
        const QByteArray bytes = TestSupport::ReadFile(file);
        EXPECT_TRUE(bytes.startsWith("\xFE\xFF")) << file.toStdString();
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2)).operator QString();
    };
    const QString french = strings(resources + S("/French/InfoPlist.strings"));
    EXPECT_TRUE(french.contains(S("HPDBookTitle = \"Mon Guide \u00e0 moi\";"))) << french.toStdString();
    const QString english = strings(resources + S("/English.lproj/InfoPlist.strings"));
    EXPECT_TRUE(english.contains(S("HPDBookTitle = \"My Guide\";"))) << english.toStdString();
}

TEST_F(TranslationApplierTest, AppleBundleLanguagesSitBesideTheBase)
{
    ASSERT_NO_FATAL_FAILURE(Build(kAppleTarget, true));
    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    const QString resources = Out(S("My Guide.help/Contents/Resources"));
    EXPECT_TRUE(QFileInfo(resources + S("/French/html/100004.html")).isFile())
        << TestSupport::Tree(dest).join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo(resources + S("/English.lproj/html/100004.html")).isFile());
}

TEST_F(TranslationApplierTest, HostileLanguageFilesTouchNothingOutside)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    QByteArray hostile = kFrench;
    hostile.replace("page=\"100004\"", "page=\"100000/../../x\"");
    hostile.replace("Une image", "\" onerror=\"alert(1)");
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), hostile));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("..zolf")), kFrench));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("English.zolf")), kFrench));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("Broken.zolf")), "<root><data><page"));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("Book.zotf")), kFrench));
    const QStringList outside = TestSupport::Tree(dir.path());

    const ApplyTranslationsResult result = Apply();
    EXPECT_TRUE(result.errors.contains(S("Invalid page file reference in French folder.")))
        << result.errors.join(u'\n').toStdString();
    EXPECT_TRUE(result.errors.contains(S("Couldn't open . language file. Translating all its files was aborted.")));
    EXPECT_TRUE(
        result.errors.contains(S("Couldn't open English language file. Translating all its files was aborted.")));
    // The broken file is named with its line, and no folder is made for it.
    EXPECT_EQ(result.errors.filter(S("Couldn't open Broken language file Broken.zolf (line 1: ")).size(), 1)
        << result.errors.join(u'\n').toStdString();
    EXPECT_TRUE(report.startsWith(S("Translation Errors\n")));
    EXPECT_EQ(ui.questions.last(), S("Would you like to review a report of translation errors?"));

    const QString pictures = QString::fromUtf8(TestSupport::ReadFile(Out(S("French/My Guide/html/100001.html"))));
    EXPECT_TRUE(pictures.contains(S("alt=\"&quot; onerror=&quot;alert(1)\""))) << pictures.toStdString();
    // Nothing was made outside the destination's language folders and the base folder, and the
    // base output keeps its markers after a run with problems.
    for (const QString& item : TestSupport::Tree(dir.path())) {
        if (outside.contains(item))
            continue;
        EXPECT_TRUE(item.startsWith(S("Output/French/")) || item.startsWith(S("Output/ZOV Translation Base Language/"))
            || item.startsWith(S("data/")))
            << item.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Out(S("x"))));
    EXPECT_TRUE(TestSupport::ReadFile(Out(S("English/My Guide/html/100004.html"))).contains("<!--str-1-->"));
}

// A language file within the byte bound whose elements would make a tree many times its size is
// refused before it is parsed, with a message naming it.
TEST_F(TranslationApplierTest, ALanguageFileOfCountlessElementsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    QByteArray many = "<?xml version=\"1.0\"?><root><data>";
    many.reserve(21'000'000);
    for (int i = 0; i < 5'000'000; ++i)
        many.append("<a/>");
    many.append("</data></root>");
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), many));
    many = {};

    ASSERT_TRUE(PeakMemory::Reset());
    const qint64 before = PeakMemory::MiB();
    const ApplyTranslationsResult result = Apply();
    EXPECT_LT(PeakMemory::MiB() - before, 150) << "the file's bytes, not a tree of its elements";
    EXPECT_TRUE(result.errors.contains(S("The language file French.zolf holds more elements than any book's "
                                         "translation needs, so it was not read. Translating all its files was "
                                         "aborted.")))
        << result.errors.join(u'\n').toStdString();
    EXPECT_TRUE(report.startsWith(S("Translation Errors\n")));
}

TEST_F(TranslationApplierTest, RunStopsAreTold)
{
    const QString empty = dir.filePath(S("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(empty).filePath(S("Book.zotf")), kFrench));
    ApplyTranslationsParams params;
    params.book = book.get();
    params.folder = empty;
    params.prompts = &ui;
    TranslationApplier::ApplyTranslations(params);
    EXPECT_EQ(
        ui.alerts.last(), S("There are no valid Quillory Language Translation files in the folder you selected."));

    params.folder = languages;
    TranslationApplier::ApplyTranslations(params);
    EXPECT_EQ(ui.alerts.last(),
        S("There is a problem with your HTML folder. Make sure you have exported Help Book content and try again."));

    book->exportForLocalization = false;
    ui.confirmAnswer = true;
    bool opened = false;
    params.editSettings = [&opened] { opened = true; };
    TranslationApplier::ApplyTranslations(params);
    EXPECT_TRUE(opened);

    params.book = nullptr;
    TranslationApplier::ApplyTranslations(params);
    EXPECT_EQ(ui.alerts.last(), S("The current Help book settings is invalid."));
}

} // namespace

namespace {

// A translator's tool that saved the language file in another encoding, which its declaration
// names: the translations read as they were typed.
TEST_F(TranslationApplierTest, LanguageFileInAnotherEncodingIsReadInIt)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    const QString file = QDir(languages).filePath(S("French.zolf"));
    for (const char* encoding : { "windows-1252", "macintosh" }) {
        SCOPED_TRACE(encoding);
        QString text = QString::fromUtf8(kFrench);
        text.replace(S("<?xml version=\"1.0\"?>"), S("<?xml version=\"1.0\" encoding=\"") + S(encoding) + S("\"?>"));
        QStringEncoder encoder(encoding);
        const QByteArray bytes = encoder.encode(text);
        ASSERT_FALSE(bytes.contains(S("Pr\u00e9c\u00e9dent").toUtf8()));
        ASSERT_TRUE(TestSupport::WriteFile(file, bytes));
        const ApplyTranslationsResult result = Apply();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
        const QString french = Out(S("French/My Guide"));
        const QString page = QString::fromUtf8(TestSupport::ReadFile(french + S("/html/100004.html")));
        EXPECT_TRUE(page.contains(S(">Pr\u00e9c\u00e9dent</a>"))) << page.toStdString();
        EXPECT_TRUE(page.contains(S("Page &quot;\u00e0 propos&quot;"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QChar::ReplacementCharacter));
        const QString toc = QString::fromUtf8(TestSupport::ReadFile(french + S("/toc.html")));
        EXPECT_TRUE(toc.contains(S(">\u00c0 propos<"))) << toc.toStdString();
    }
}

// Saved in Latin-1 with no declaration, the file is not UTF-8: it is refused, by name, rather
// than applied with replacement characters and called complete.
TEST_F(TranslationApplierTest, LanguageFileNotInItsEncodingIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Build(kWebTarget));
    QString text = QString::fromUtf8(kFrench);
    text.remove(S("<?xml version=\"1.0\"?>\n"));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(languages).filePath(S("French.zolf")), text.toLatin1()));
    const ApplyTranslationsResult result = Apply();
    const QString errors = result.errors.join(u'\n');
    EXPECT_TRUE(errors.contains(S("French.zolf"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(S("\"UTF-8\""))) << errors.toStdString();
    EXPECT_FALSE(ui.alerts.contains(TranslationApplier::kComplete));
    const QString page = QString::fromUtf8(TestSupport::ReadFile(Out(S("French/My Guide/html/100004.html"))));
    EXPECT_FALSE(page.contains(QChar::ReplacementCharacter));
}

} // namespace
