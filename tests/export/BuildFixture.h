#pragma once

// A whole small book for the build tests: a settings file, an index database, page files with
// text, links, an anchor, an image, a placeholder, a raw-HTML section and an omit marker, an
// images folder, and a destination folder. The tree, in sort order:
//
//   Home (1, index page)           "Welcome to [[placeholder]]Product[[/placeholder]]"
//     Getting Started (100000, chapter)
//       First Steps (100001)       a link to Details#details, a web link, the image pic.png
//       Details & More (100002)    the anchor "details", a raw-HTML link back to First Steps
//     Not For Apple (100003)       left out of Apple Help builds
//     About (100004)

#include "TestPrompts.h"
#include "TestText.h"
#include "export/BookBuild.h"
#include "export/ExportToHTML.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/HierListReader.h"
#include "model/ImageRef.h"
#include "model/LibraryStore.h"
#include "model/LinkRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/Database.h"
#include "platform/Preferences.h"

#include "FixtureBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace BuildTesting {
using ::S;

// A 1x1 PNG.
inline QByteArray TinyPNG()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
}

// The file's bytes; for a file of more than 64 MB (a sparse one a test made) only its size.
inline QByteArray Contents(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    if (size > (qint64(64) << 20))
        return "a file of " + QByteArray::number(size) + " bytes";
    return TestSupport::ReadFile(path);
}

// Every file below the folder by its path relative to it, with its bytes (Contents).
inline QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), Contents(path));
    }
    return files;
}

// The ids and names the page's elements carry, which a fragment of a link can name.
inline QSet<QString> FragmentTargets(const QString& page)
{
    static const QRegularExpression target(
        QStringLiteral(R"re(\s(?:id|name)\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto match = target.globalMatch(page); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

// The local addresses of href and src attributes in the HTML files below the folder that do not
// resolve to a file, or whose fragment is no id or name in that file, as "page: address".
inline QStringList BrokenLocalLinks(const QString& folder)
{
    static const QRegularExpression attribute(
        QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression external(
        QStringLiteral(R"re(^(?:[a-z][a-z0-9+.-]*:|//))re"), QRegularExpression::CaseInsensitiveOption);
    QStringList broken;
    QDirIterator it(
        folder, { QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        const QString text = QString::fromUtf8(TestSupport::ReadFile(page));
        for (auto match = attribute.globalMatch(text); match.hasNext();) {
            const QString value = match.next().captured(1);
            if (value.isEmpty() || external.match(value).hasMatch())
                continue;
            const QString address = value.section(u'#', 0, 0).section(u'?', 0, 0);
            const QString fragment = value.contains(u'#') ? value.section(u'#', 1) : QString();
            const QString target = address.isEmpty()
                ? page
                : QFileInfo(page).dir().filePath(QUrl::fromPercentEncoding(address.toUtf8()));
            if (!QFileInfo(target).isFile()) {
                broken.append(QDir(folder).relativeFilePath(page) + QStringLiteral(": ") + value);
                continue;
            }
            if (!fragment.isEmpty()
                && !FragmentTargets(QString::fromUtf8(TestSupport::ReadFile(target)))
                        .contains(QUrl::fromPercentEncoding(fragment.toUtf8())))
                broken.append(QDir(folder).relativeFilePath(page) + QStringLiteral(": ") + value);
        }
    }
    return broken;
}

// True when the tool is missing (the check is skipped) or parses the file without a message.
// encoding: what the file is read in when it does not say so itself (an XML declaration naming it
// is put in front of the file's bytes).
inline bool XMLLintAccepts(const QString& file, bool asXML, QString* messages, const QString& encoding = QString())
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return true;
    QStringList arguments { QStringLiteral("--noout"), QStringLiteral("--nonet") };
    if (!asXML)
        arguments << QStringLiteral("--html");
    arguments << (encoding.isEmpty() ? file : QStringLiteral("-"));
    QProcess process;
    process.start(xmllint, arguments);
    if (!encoding.isEmpty()) {
        process.write(
            "<?xml version=\"1.0\" encoding=\"" + encoding.toLatin1() + "\"?>\n" + TestSupport::ReadFile(file));
        process.closeWriteChannel();
    }
    process.waitForFinished(30000);
    *messages = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && messages->isEmpty();
}

// The XHTML files below the folder (those that open an XHTML document) that an XML parser does
// not read without a message, with its messages. A file without an XML declaration is read in
// the charset its content-type meta names, as a browser reads it.
inline QStringList XHTMLNotWellFormed(const QString& folder)
{
    static const QRegularExpression charset(
        QStringLiteral(R"re(<meta[^>]*charset=([A-Za-z0-9_.:-]+))re"), QRegularExpression::CaseInsensitiveOption);
    QStringList failures;
    QDirIterator it(
        folder, { QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        const QByteArray bytes = TestSupport::ReadFile(page);
        if (!bytes.contains("<html xmlns=\"http://www.w3.org/1999/xhtml\""))
            continue;
        QString encoding;
        if (!bytes.startsWith("<?xml")) {
            const QRegularExpressionMatch match = charset.match(QString::fromLatin1(bytes));
            encoding = match.hasMatch() ? match.captured(1) : QString();
        }
        QString messages;
        if (!XMLLintAccepts(page, true, &messages, encoding))
            failures.append(QDir(folder).relativeFilePath(page) + QStringLiteral(": ") + messages);
    }
    return failures;
}

class BuildBook : public ::testing::Test {
public:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        src = dir.filePath(QStringLiteral("Source"));
        dest = dir.filePath(QStringLiteral("Output"));
        images = dir.filePath(QStringLiteral("Images"));
        settingsFile = dir.filePath(QStringLiteral("Guide.zo5i"));
        for (const QString& folder : { src, dest, images })
            ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(QStringLiteral("pic.png")), TinyPNG()));

        model.prompts = &modelPrompts;
        book = std::make_shared<BookSettings>(settingsFile);
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dest,
                .dbFile = QDir(src).filePath(QStringLiteral("Guide.zodb")),
                .title = QStringLiteral("My Guide"),
                .target = QStringLiteral("Web Browser"),
                .font = QStringLiteral("Helvetica"),
                .includeHomeLinks = true });
        book->ImageFolder = images;
        book->DBFileName = QStringLiteral("Guide");
        book->ContentsListType = QStringLiteral("Bullet");
        book->ContentsLinkString = QStringLiteral("Contents");
        book->CaptionSize = 12;
        book->HasSubIndexLinks = false;
        book->ShowNextPreviousLinks = true;
        book->NextPageStr = QStringLiteral("Next");
        book->PrevPageStr = QStringLiteral("Previous");
        book->ShowUpLevelLinks = false;
        book->ShowPrintPageLink = false;
        book->DesignatedContentsPage = false;
        book->exportForLocalization = false;
        book->baselanguage = QStringLiteral("English");
        book->IndexingOnExport = false;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, model, QStringLiteral("Home")));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book,
            {
                { 100000, 1, "Getting Started", true },
                { 100001, 100000, "First Steps", false },
                { 100002, 100000, "Details & More", false },
                { 100003, 1, "Not For Apple", false },
                { 100004, 1, "About", false },
            }));

        WritePage(1, S("Welcome to [[placeholder]]Product[[/placeholder]]."));
        WritePage(100000, S("How to begin."));
        ImageDict pictures;
        ImageRef picture;
        picture.id = 5;
        picture.ImageName = QStringLiteral("pic.png");
        picture.Alt = QStringLiteral("A picture");
        picture.Caption = QStringLiteral("The caption");
        pictures.SetValue(picture.id, picture);
        WritePage(100001,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
              "\\red0\\green0\\blue255;}\\uc0 \\f0\\cf0\\fs24 Read \\b\\ul\\cf1 the details\\b0\\ul0\\cf0  or "
              "visit \\b\\ul\\cf1 our site\\b0\\ul0\\cf0 .\\par [[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]}"),
            true, &pictures);
        AddLink(
            LinkRef(QStringLiteral("100002"), QStringLiteral("the details"), 5, 11, QStringLiteral("details"), false),
            100001);
        AddLink(
            LinkRef(QStringLiteral("https://example.com/guide"), QStringLiteral("our site"), 26, 8, QString(), true),
            100001);
        WritePage(100002,
            S("[[anchor name=\"details\"]]Details[[/anchor]] here. "
              "<ZOVHTML><p class=\"zovcompanytext\">Go <a href=\"[100001]\">back</a></p></ZOVHTML>"));
        WritePage(100003, S("[[placeholder]]ZOV-Omit-From-AHV[[/placeholder]] Only on the web."));
        WritePage(100004, S("About this guide."));

        ASSERT_TRUE(book->Write(model));

        auto product = std::make_shared<GlossaryEntry>(QStringLiteral("Product"), QStringLiteral("Quillory Test"));
        placeholders.SetValue(product->KeyName(), product);

        model.CurrentBook = book;
        model.SourceFolder = src;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
        root->isIndex = true;
    }

    // body: text inside one 12-point paragraph, or with rawRTF the whole stored RTF.
    void WritePage(qint32 id, const QString& body, bool rawRTF = false, const ImageDict* pictures = nullptr)
    {
        PageFileContent content = FixtureBook::PageContent(id, body,
            rawRTF ? body
                   : S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}"
                       "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 ")
                    + body + u'}');
        content.images = pictures;
        auto doc = PageDocument::Build(content);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(PageFile(id), doc.get()));
    }

    void AddLink(LinkRef link, qint32 pageID)
    {
        link.PageID = pageID;
        link.id = 0;
        ASSERT_TRUE(link.Save(book->DB()));
    }

    QString PageFile(qint32 id) const { return FixtureBook::PageFile(src, id); }

    // LinksTable as books had it before its later columns (web, help-viewer and other-book links,
    // the new-window switch, the save time), with the rows it holds.
    void MakeLinksTableOld()
    {
        Database& db = *book->DB();
        for (const char* statement : { "ALTER TABLE LinksTable RENAME TO Earlier",
                 "CREATE TABLE LinksTable(id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, PageID Integer, LinkID Text, "
                 "LinkText Text, WebURL Text, Anchor Text, start Integer, length Integer)",
                 "INSERT INTO LinksTable SELECT id, PageID, LinkID, LinkText, WebURL, Anchor, start, length FROM "
                 "Earlier",
                 "DROP TABLE Earlier" })
            ASSERT_TRUE(db.SQLExecute(QString::fromUtf8(statement)))
                << statement << ' ' << db.ErrorMessage().toStdString();
    }

    // What every build of the fixture's book is given: its tree, the console and the library.
    ExportToHTMLParams Params()
    {
        ExportToHTMLParams params;
        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.placeholders = &placeholders;
        params.quiet = true;
        return params;
    }

    ExportToHTMLResult Build()
    {
        ExportToHTMLParams params = Params();
        params.onStep = [this](const QString& step) { steps.append(step); };
        params.cancel = &cancel;
        return ExportToHTML::ExportToHTML(params);
    }

    QString Out(const QString& relative) const { return QDir(dest).filePath(relative); }
    QString ReadOut(const QString& relative) const { return QString::fromUtf8(TestSupport::ReadFile(Out(relative))); }

    QTemporaryDir dir;
    QString src;
    QString dest;
    QString images;
    QString settingsFile;
    TestPrompts modelPrompts;
    TestPrompts ui;
    TestProgress progress;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    Placeholders::Dict placeholders;
    QStringList steps;
    std::atomic_bool cancel { false };
};

// The fixture's book built as the application and quillory-build build it, through BookBuild,
// with the fixture's placeholders as the library's.
class BuildThroughBookBuild : public BuildBook {
public:
    void SetUp() override
    {
        BuildBook::SetUp();
        library.PlaceholderDict = placeholders;
        // As the application's library has them.
        library.AddDefaultCSSStyles();
    }

    // What a build of the fixture's book through BookBuild is given, into folder (the book's own
    // destination when empty).
    BuildBookParams BookParams(const QString& folder)
    {
        BuildBookParams params;
        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.library = &library;
        params.destination = folder;
        params.quiet = true;
        return params;
    }

    // Builds into a folder of its own, so that the builds of one test do not meet; jobs 0 takes
    // the preferences' number.
    ExportToHTMLResult BuildWith(int jobs, const QString& folder, const std::atomic_bool* stop = nullptr)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        BuildBookParams params = BookParams(folder);
        params.jobs = jobs;
        params.cancel = stop;
        return BookBuild::BuildBook(params);
    }

    LibraryStore library;
};

} // namespace BuildTesting
