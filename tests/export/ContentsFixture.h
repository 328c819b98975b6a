#pragma once

// A small book for the contents writers: a source folder with an index database whose rows are
// stored through FolderRef::Save and read back as the project window reads them, page files for
// the nodes that have one, and a destination folder. The tree, in sort order:
//
//   Index (1)
//     Intro (2, chapter)      Start (3), Q&A (4), More (5, chapter) -> End (6)
//     About (7)

#include <QString>

#include <ostream>

#include "QtPrinting.h"

#include "TestPrompts.h"
#include "export/ContentsList.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"

#include "FixtureBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace ContentsTesting {

// Lines joined by the contents line end, each one ended by it.
inline QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

class ContentsBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        src = dir.filePath(QStringLiteral("Source"));
        dest = dir.filePath(QStringLiteral("Output"));
        ASSERT_TRUE(QDir().mkpath(src));
        ASSERT_TRUE(QDir().mkpath(dest));

        context.prompts = &ui;
        book = std::make_shared<BookSettings>();
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dest,
                .dbFile = QDir(src).filePath(QStringLiteral("Book.zodb")),
                .title = QStringLiteral("Guide"),
                .target = QStringLiteral("Web Browser"),
                .font = QStringLiteral("Helvetica, Arial") });
        book->ContentsListType = QStringLiteral("Bullet");
        book->UseCustomContentsCSS = false;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, context, QStringLiteral("Index")));

        // Rows are stored before any page file exists, so every node keeps the id it asks for.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book,
            {
                { 2, 1, "Intro", true },
                { 3, 2, "Start", false },
                { 4, 2, "Q&A", false },
                { 5, 2, "More", true },
                { 6, 5, "End", false },
                { 7, 1, "About", false },
            }));
        for (qint32 id : { 1, 2, 3, 4, 5, 6, 7 })
            WritePageFile(id);

        context.CurrentBook = book;
        context.SourceFolder = src;
        Reload();

        run.BeginBuild(false);
        run.HTMLSuffix = QStringLiteral(".html");
    }

    // Reads the tree back from the database, as the project window does.
    void Reload()
    {
        // No lookup by id: these tests have always run without one.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, context, QStringLiteral("Index"), root, false));
    }

    void WritePageFile(qint32 id)
    {
        ASSERT_TRUE(TestSupport::WriteFile(PageFile(id), QByteArrayLiteral("<page><metadata/></page>")));
    }
    QString PageFile(qint32 id) const { return FixtureBook::PageFile(src, id); }

    FolderRefPtr Node(qint32 id) const { return root->FindChildByID(id); }

    ContentsRun In() { return ContentsRun { context, run, omitted }; }

    QString Output(const QString& relative) const { return QDir(dest).filePath(relative); }
    QString ReadOutput(const QString& relative) const
    {
        return QString::fromUtf8(TestSupport::ReadFile(Output(relative)));
    }

    QTemporaryDir dir;
    QString src;
    QString dest;
    TestPrompts ui;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    HTMLUtils::RunState run;
    OmittedPages omitted;
};

// True when xmllint is missing (the check is skipped) or parses the file without an error.
// asXML reads it as XML, else with the HTML parser.
inline bool ParsesCleanly(const QString& file, bool asXML, QString* messages = nullptr)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return true;
    QStringList arguments { QStringLiteral("--noout") };
    if (!asXML)
        arguments << QStringLiteral("--html");
    arguments << file;
    QProcess process;
    process.start(xmllint, arguments);
    process.waitForFinished(30000);
    const QString output = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    if (messages != nullptr)
        *messages = output;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && output.isEmpty();
}

} // namespace ContentsTesting
