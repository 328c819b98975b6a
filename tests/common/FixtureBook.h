#pragma once

// The pieces the test fixtures build their small books from: the settings they share, the index
// rows stored through FolderRef::Save, the tree read back as the project window reads it, page
// file contents, and the whole book that the project window's and the application's tests open.
// The export and HTML fixtures keep their own tree, texts and extra settings, since their tests'
// expectations depend on them.

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"

#include <QDir>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace FixtureBook {

// One node of a fixture tree, stored under the id it asks for.
struct Row {
    qint32 id;
    qint32 parent;
    const char* name;
    bool directory;
};

// What the fixture books differ in among the settings every one of them sets.
struct Settings {
    QString src;
    QString dest;
    QString dbFile;
    QString title;
    QString target;
    QString font;
    bool includeHomeLinks = false;
};

// Sets everything explicitly, since a new book's defaults come from the preferences store.
inline void Apply(BookSettings& book, const Settings& settings)
{
    book.SrcFolder(settings.src);
    book.DBFile(settings.dbFile);
    book.DestFolder(settings.dest);
    book.IndexFileID = 1;
    book.IndexFileName = QStringLiteral("index");
    book.Title(settings.title);
    book.Target(settings.target);
    book.Font(settings.font);
    book.Size(12);
    book.TextEncoding = QStringLiteral("utf8");
    book.linkdefault = true;
    book.IncludeHomeLInks = settings.includeHomeLinks;
    book.ContentsOnHomePage = false;
    book.CollapsedIndex = false;
    book.UseFrames = false;
    book.AppleNavLinks = false;
    book.isAppleBundle = false;
    book.AppleIcon(QString());
}

// Opens the database and stores the index row as id 1.
inline void OpenWithIndex(BookSettings& book, ModelContext& model, const QString& indexName)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, model));
    FolderRef index(0, indexName, 0);
    index.isIndex = true;
    index.directory = true;
    ASSERT_EQ(index.Save(&book, 1), 1);
}

// sort is the last sort order used; the row takes the next one.
inline void SaveRow(BookSettings& book, const Row& row, qint32& sort)
{
    FolderRef node(0, QString::fromUtf8(row.name), row.parent);
    node.directory = row.directory;
    node.sortOrder = ++sort;
    ASSERT_EQ(node.Save(&book, row.id), row.id);
}

inline void SaveRows(BookSettings& book, std::initializer_list<Row> rows)
{
    qint32 sort = 0;
    for (const Row& row : rows)
        ASSERT_NO_FATAL_FAILURE(SaveRow(book, row, sort));
}

// Reads the tree back and makes it the model's book; with refDict every node is also looked up
// by id, as a build expects.
inline void LoadTree(
    BookSettings& book, ModelContext& model, const QString& indexName, FolderRefPtr& root, bool refDict = true)
{
    HierListReader reader(book.DB(), nullptr, 1, indexName);
    root = reader.LoadHierarchy();
    ASSERT_TRUE(root);
    model.BookRef = root;
    if (!refDict)
        return;
    model.RefDict = {};
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : nodes)
        model.RefDict.SetValue(node->id, node);
}

inline QString PageFile(const QString& src, qint32 id)
{
    return QDir(src).filePath(QString::number(id) + QStringLiteral(".xml"));
}

// A page in 12-point Helvetica titled with its id.
inline PageFileContent PageContent(qint32 id, const QString& plainText, const QString& rtf)
{
    PageFileContent content;
    content.textFont = QStringLiteral("Helvetica");
    content.fontSize = 12;
    content.title = QString::number(id);
    content.plainText = plainText;
    content.rtf = rtf;
    return content;
}

// A page file as a new page's: no text, titled.
inline void WriteEmptyPage(const QString& src, qint32 id, const QString& title)
{
    const auto doc = PageDocument::NewPageDocument(QString(), title, 0);
    EXPECT_TRUE(PageDocument::Write(PageFile(src, id), doc.get()));
}

// The tree of the project window's and the application's test books, below the index page 1.
inline constexpr Row kProjectTree[] = {
    { 100000, 1, "Getting Started", true },
    { 100001, 100000, "Install", false },
    { 100002, 100000, "Setup", false },
    { 100003, 1, "Reference", true },
    { 100004, 100003, "Commands", true },
    { 100005, 100004, "Open", false },
    { 100006, 1, "About", false },
};

// A book in folder as the application writes one: "<name>/<name>.zo5i" beside its "source" and
// "images" folders, the index database with the index page "index" (id 1) above kProjectTree,
// and a page file for every node, titled with its name. Answers the settings file.
inline QString MakeProjectBook(const QString& folder, const QString& name)
{
    QDir root(folder);
    root.mkpath(name + QStringLiteral("/source"));
    root.mkpath(name + QStringLiteral("/images"));
    const QString file = root.filePath(name + u'/' + name + QStringLiteral(".zo5i"));
    const QString source = root.filePath(name + QStringLiteral("/source"));
    BookSettings settings(file);
    settings.SrcFolder(source);
    settings.ImageFolder = root.filePath(name + QStringLiteral("/images"));
    settings.Title(name);
    settings.IndexFileID = 1;
    settings.IndexFileName = QStringLiteral("index");
    settings.initDBFileName();
    settings.DBFile(settings.GetDBFile());
    ModelContext model;
    OpenWithIndex(settings, model, settings.IndexFileName);
    WriteEmptyPage(source, 1, settings.IndexFileName);
    qint32 sort = 0;
    for (const Row& row : kProjectTree) {
        SaveRow(settings, row, sort);
        WriteEmptyPage(source, row.id, QString::fromUtf8(row.name));
    }
    EXPECT_TRUE(settings.Write(model));
    return file;
}

} // namespace FixtureBook
