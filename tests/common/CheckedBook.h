#pragma once

// The project book (FixtureBook::MakeProjectBook) given the problems Check All Pages finds:
// "Install" (100001) has a link to a deleted page, a link run without a record, a raw-HTML link to
// the missing page 40, a picture without its file and a placeholder the library lacks; "Open"
// (100005) only misses a picture; "About" (100006) is cut short; the chapter "Reference" (100003)
// has no page file. "Setup" (100002) links to a page that exists and uses the placeholder
// "CompanyName", which the library is to define.

#include "FixtureBook.h"

#include "model/LinkRef.h"
#include "platform/Database.h"

#include <QFile>
#include <QStringList>

namespace CheckedBook {

inline const QString kDefinedPlaceholder = QStringLiteral("CompanyName");

// A page's RTF as the editor stores it, with the given body.
inline QString Rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Lucida Grande;}}"
                          "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\\uc0 \\ql\\f0\\cf0\\fs24 ")
        + body + u'}';
}

// A run in the editor's link look.
inline QString Link(const char* text)
{
    return QStringLiteral("\\b\\ul\\cf1 ") + QString::fromUtf8(text) + QStringLiteral("\\b0\\ul0\\cf0 ");
}

inline void WritePage(const QString& source, qint32 id, const QString& title, const QString& body)
{
    PageFileContent content = FixtureBook::PageContent(id, QString(), Rtf(body));
    content.textFont = QStringLiteral("Lucida Grande");
    content.title = title;
    EXPECT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, id), PageDocument::Build(content).get()));
}

inline void AddLink(BookSettings& book, qint32 page, const QString& text, const QString& target)
{
    LinkRef link(target, text, 0, qint32(text.size()), QString(), false);
    link.PageID = page;
    EXPECT_TRUE(link.Insert(book.DB()));
}

// Gives the book of settingsFile its problems.
inline void AddProblems(const QString& settingsFile)
{
    BookSettings book(settingsFile);
    ModelContext model;
    ASSERT_TRUE(book.Read(model));
    book.DBFile(book.GetDBFile());
    ASSERT_TRUE(DBManager::OpenDatabase(&book, model));
    const QString source = book.SrcFolder();
    WritePage(source, 100001, QStringLiteral("Install"),
        QStringLiteral("See ") + Link("Gone") + QStringLiteral(" and ") + Link("Setup") + QStringLiteral(" and ")
            + Link("Lost")
            + QStringLiteral(".\\par <ZOVHTML><a href=\"[40]\">old</a></ZOVHTML>\\par "
                             "[[IMAGELINK]]src=lost.png; id=\"4\"[[/IMAGELINK]] [[placeholder]]Nope[[/placeholder]]"));
    AddLink(book, 100001, QStringLiteral("Gone"), QStringLiteral("99"));
    AddLink(book, 100001, QStringLiteral("Setup"), QStringLiteral("100002"));
    WritePage(source, 100002, QStringLiteral("Setup"),
        QStringLiteral("Back to ") + Link("Install") + QStringLiteral(" for [[placeholder]]") + kDefinedPlaceholder
            + QStringLiteral("[[/placeholder]]."));
    AddLink(book, 100002, QStringLiteral("Install"), QStringLiteral("100001"));
    WritePage(
        source, 100005, QStringLiteral("Open"), QStringLiteral("[[IMAGELINK]]src=open.png; id=\"5\"[[/IMAGELINK]]"));
    QFile about(FixtureBook::PageFile(source, 100006));
    ASSERT_TRUE(about.open(QIODevice::WriteOnly | QIODevice::Truncate));
    about.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\" title=\"About\"><![CDATA[{\\rtf1");
    about.close();
    ASSERT_TRUE(QFile::remove(FixtureBook::PageFile(source, 100003)));
    book.DB()->Close();
}

// The report's rows, in order: each page's heading, its problems, an empty row.
inline QStringList ReportRows()
{
    return {
        QStringLiteral("File ID: Page ID: 100001 \u2014 Install"),
        QStringLiteral("Broken link: \"Gone\""),
        QStringLiteral("Broken link: \"Lost\""),
        QStringLiteral("Broken link: Missing page: 40"),
        QStringLiteral("Missing image: lost.png"),
        QStringLiteral("Missing placeholder: Nope"),
        QString(),
        QStringLiteral("File ID: Page ID: 100005 \u2014 Open"),
        QStringLiteral("Missing image: open.png"),
        QString(),
    };
}

inline const QString kUnreadable = QStringLiteral("About (ID: 100006)");

} // namespace CheckedBook
