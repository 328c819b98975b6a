// The outline book writer: the outline's tree, the page markup with its links and anchors, and a
// whole book with its contents and anchor tables.

#include "OutlineBook.h"
#include "TestText.h"

#include "model/BookSettings.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OutlineBook, TheOutlineGivesTheTree)
{
    // Four blanks put "Deep" at level 2, two for each level. The comment line and the empty line
    // give no node, so the four pages are at 0 to 3.
    QString error;
    const auto nodes = OutlineBook::ParseOutline(S("# comment\nHome | index\n  One | one\n    Deep | deep\n\n"
                                                   "  Two | two\n"),
        &error);
    ASSERT_EQ(nodes.size(), 4) << error.toStdString();
    EXPECT_EQ(nodes.at(0).title, S("Home"));
    // Children and parent are positions in the returned list, not page ids. "Deep" (2) is missing
    // here because only direct children are listed.
    EXPECT_EQ(nodes.at(0).children, QList<int>({ 1, 3 }));
    EXPECT_EQ(nodes.at(2).parent, 1);
    EXPECT_EQ(nodes.at(2).level, 2);
    EXPECT_EQ(nodes.at(3).name, S("two"));
    EXPECT_EQ(nodes.at(3).parent, 0);
}

TEST(OutlineBook, AnOutlineThatCannotBeATreeIsRefused)
{
    struct Case {
        const char* outline;
        const char* reason;
    };
    // The fourth outline jumps from level 0 to level 2, the fifth has a second page at the top,
    // and the sixth indents by three blanks, which is no whole level.
    const Case cases[] = {
        { "", "names no page" },
        { "Home\n", "line 1" },
        { "Home | index\n  One | index\n", "used twice" },
        { "Home | index\n    Deep | deep\n", "line 2" },
        { "Home | index\nSecond home | home\n", "line 2" },
        { "Home | index\n   Odd | odd\n", "two blanks" },
        { "Home | index\n  Bad | ../bad\n", "plain file name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline);
        QString error;
        // An empty list is the sign of refusal, so the reason has to come from the error text.
        EXPECT_TRUE(OutlineBook::ParseOutline(S(c.outline), &error).isEmpty());
        EXPECT_TRUE(error.contains(S(c.reason))) << error.toStdString();
    }
}

// Pages "a" (id 10, anchor "x") and "b" (id 20).
QString Resolve(const QString& name, const QString& anchor)
{
    // An empty name means the page being read, here "a": the link "(#x)" arrives as name "" and
    // anchor "x" and gets "10".
    if ((name.isEmpty() || name == u"a") && (anchor.isEmpty() || anchor == u"x"))
        return S("10");
    if (name == u"b" && anchor.isEmpty())
        return S("20");
    // The empty answer is what ReadPage reports as "reaches nothing", for the unknown page "c" as
    // for "b#y", whose page exists but not its anchor.
    return {};
}

TEST(OutlineBook, MarkupGivesTextLinksAndAnchors)
{
    OutlineBook::PageContent content;
    QString error;
    ASSERT_TRUE(OutlineBook::ReadPage(S("Page A"),
        S("Some **bold** and __italic__ with `code`,\nsee [page b](b).\n\n== Heading {x}\n\n"
          "* one [there](#x)\n* two [site](https://example.org)\n"),
        Resolve, content, &error))
        << error.toStdString();
    // The title becomes the first paragraph, and a single line end inside a paragraph becomes a
    // blank.
    const QString plain = content.page.PlainText();
    EXPECT_TRUE(plain.startsWith(S("Page A\n\nSome bold and italic with code, see page b.\n\n")));
    EXPECT_TRUE(plain.contains(QString::fromUtf16(u"\u2022 one there\n\u2022 two site")));
    // The description is the first paragraph after the title, with its markup removed.
    EXPECT_EQ(content.description, S("Some bold and italic with code, see page b."));
    ASSERT_EQ(content.links.Count(), 3);
    const LinkRef toB = content.links.Value(S("page b"));
    EXPECT_EQ(toB.LinkID, S("20"));
    // TextStart counts from 1 and mid() from 0. "page b" is at index 44 of the plain text, so its
    // TextStart is 45.
    EXPECT_EQ(plain.mid(toB.TextStart - 1, toB.TextLen), S("page b"));
    EXPECT_EQ(content.links.Value(S("there")).LinkID, S("10"));
    EXPECT_EQ(content.links.Value(S("there")).anchor, S("x"));
    EXPECT_TRUE(content.links.Value(S("site")).isWebLink);
    EXPECT_EQ(content.anchors.Keys(), QStringList { S("x") });
    // AnchorNames needs only the markup, no resolver, and keeps the order of the headings.
    EXPECT_EQ(OutlineBook::AnchorNames(S("== Heading {x}\n\ntext\n\n== Other {y}")), QStringList({ S("x"), S("y") }));
}

TEST(OutlineBook, MarkupMistakesAreNamed)
{
    struct Case {
        const char* markup;
        const char* reason;
    };
    // Links are looked up by their text, so the third case, one text leading to two pages, has to
    // be refused.
    const Case cases[] = {
        { "see [nothing](c)", "reaches nothing" },
        { "see [no anchor](b#y)", "reaches nothing" },
        { "[same](a) and [same](b)", "two links" },
        { "**never closed", "not closed" },
        { "a [link](b", "not closed" },
        { "== One {x}\n\n== Two {x}", "used twice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        OutlineBook::PageContent content;
        QString error;
        EXPECT_FALSE(OutlineBook::ReadPage(S("Page"), S(c.markup), Resolve, content, &error));
        EXPECT_TRUE(error.contains(S(c.reason))) << error.toStdString();
    }
}

TEST(OutlineBook, TheBookAndItsTables)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(S("source"));
    ASSERT_TRUE(QDir().mkpath(source + S("/pages")));
    // The file is closed, and so flushed, when the lambda returns, before Generate reads it.
    // Opening it for writing empties it, so a later call replaces the page. A failed ASSERT in
    // here leaves only the lambda, not the test.
    const auto write = [&](const QString& name, const char* text) {
        QFile file(QDir(source).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(S("outline.txt"), "My Help | start\n  Chapter | chapter\n    Leaf | leaf\n");
    // The link points forward to a page that comes later in the outline, so the anchor "here" must
    // be found although "leaf" comes after "start".
    write(S("pages/start.txt"), "Go to [the leaf](leaf#here).");
    write(S("pages/chapter.txt"), "A chapter.");
    write(S("pages/leaf.txt"), "== Here {here}\n\nText.");

    OutlineBook::Result result;
    QString error;
    ASSERT_TRUE(OutlineBook::Generate(source, dir.filePath(S("book")), &result, &error)) << error.toStdString();
    ASSERT_EQ(result.contents.size(), 3);
    EXPECT_EQ(result.contents.at(2).second, S("Leaf"));
    // The ids are taken from the result, so the test depends on their place in the tables and not
    // on how they are numbered.
    const qint32 leaf = result.contents.at(2).first;
    // One row for each page in outline order: id, tab, title, carriage return. The level does not
    // show in it.
    EXPECT_EQ(OutlineBook::ContentsText(result),
        QString::number(result.contents.at(0).first) + S("\tMy Help\r") + QString::number(result.contents.at(1).first)
            + S("\tChapter\r") + QString::number(leaf) + S("\tLeaf\r"));
    EXPECT_EQ(OutlineBook::AnchorsText(result), S("here\t") + QString::number(leaf) + u'\r');
    EXPECT_TRUE(QFileInfo::exists(result.settingsFile));
    BookSettings book(result.settingsFile);
    ASSERT_TRUE(book.Read(ModelContext()));
    // The outline's top page gives the book both its title and the name of its index file.
    EXPECT_EQ(book.Title(), S("My Help"));
    EXPECT_EQ(book.IndexFileName, S("start"));

    // An anchor names one place in the whole book.
    write(S("pages/chapter.txt"), "== Again {here}");
    // A new target folder, since "book" is already filled and would be refused for that instead.
    EXPECT_FALSE(OutlineBook::Generate(source, dir.filePath(S("twice")), &result, &error));
    EXPECT_TRUE(error.contains(S("also in another page"))) << error.toStdString();
    // Puts the page back, so that the doubled anchor cannot be the cause of the next failures.
    write(S("pages/chapter.txt"), "A chapter.");

    // The folder must be empty, and a missing page is named.
    EXPECT_FALSE(OutlineBook::Generate(source, dir.filePath(S("book")), &result, &error));
    EXPECT_TRUE(error.contains(S("not empty")));
    QFile::remove(QDir(source).filePath(S("pages/leaf.txt")));
    EXPECT_FALSE(OutlineBook::Generate(source, dir.filePath(S("other")), &result, &error));
    EXPECT_TRUE(error.contains(S("leaf.txt")));
}

} // namespace
