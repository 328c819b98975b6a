// The placeholder tags of a text and the names the placeholder library lacks.

#include "model/PlaceholderCheck.h"
#include "model/GlossaryEntry.h"

#include <gtest/gtest.h>

namespace {

// Builds a lower-case tag whose length is 31 plus the name's: 15 characters open it and 16 close
// it. The expected starts below rest on these lengths.
QString Tag(const char* name)
{
    return QStringLiteral("[[placeholder]]") + QString::fromUtf8(name) + QStringLiteral("[[/placeholder]]");
}

TEST(PlaceholderCheck, TagsAsTheCheckReadsThem)
{
    // Starts count from 1, not 0: in "one tag" the three characters of "ab " put the tag at 4. In
    // the skipped-opening case, 15 characters of opening tag and 2 of "x " put the second tag at
    // 18.
    struct Case {
        const char* name;
        QString text;
        QStringList names;
        QList<int> starts;
    };
    const QString open = QStringLiteral("[[placeholder]]");
    const Case cases[] = {
        { "one tag", QStringLiteral("ab ") + Tag("Company") + QStringLiteral(" c"), { QStringLiteral("Company") },
            { 4 } },
        { "two tags", Tag("A") + Tag("B"), { QStringLiteral("A"), QStringLiteral("B") },
            { 1, 1 + int(Tag("A").size()) } },
        { "an opening tag whose closing comes after another opening tag is skipped",
            open + QStringLiteral("x ") + Tag("Second"), { QStringLiteral("Second") }, { 18 } },
        { "a text that ends with an unclosed opening tag", Tag("A") + QStringLiteral(" ") + open + QStringLiteral("B"),
            { QStringLiteral("A") }, { 1 } },
        { "no tags", QStringLiteral("plain [[ text ]]"), {}, {} },
        { "tags in another case", QStringLiteral("[[PLACEHOLDER]]N[[/Placeholder]]"), { QStringLiteral("N") }, { 1 } },
        { "an empty name", Tag(""), { QString() }, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PlaceholderCheck::Tag> tags = PlaceholderCheck::FindTags(c.text);
        QStringList names;
        QList<int> starts;
        for (const PlaceholderCheck::Tag& tag : tags) {
            names.append(tag.name);
            starts.append(tag.start);
            // End is one past the closing tag, counted from 1 like start, so end minus start is
            // the whole tag's length. For the second of "two tags" that is start 33, end 65 and a
            // span of 32 characters.
            const QString span = c.text.mid(tag.start - 1, tag.end - tag.start);
            EXPECT_TRUE(span.startsWith(QStringLiteral("[[placeholder"), Qt::CaseInsensitive));
            EXPECT_TRUE(span.endsWith(QStringLiteral("[[/placeholder]]"), Qt::CaseInsensitive));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(PlaceholderCheck, MissingNamesAreListedOncePerTagInTextOrder)
{
    LibraryStore::EntryDict library;
    library.SetValue(QStringLiteral("Company"), std::make_shared<GlossaryEntry>(QStringLiteral("Company"), QString()));
    // Only "Company" is in the library, yet "company" is not reported, so the lookup ignores case.
    // "Gone" stands twice in the text and is listed twice, in its own places around "Lost".
    const QString text = Tag("Gone") + QStringLiteral(" ") + Tag("company") + Tag("Lost") + Tag("Gone");
    EXPECT_EQ(PlaceholderCheck::MissingNames(text, library),
        (QStringList { QStringLiteral("Gone"), QStringLiteral("Lost"), QStringLiteral("Gone") }));
    EXPECT_EQ(PlaceholderCheck::MissingLines(Tag("Lost"), library),
        QStringList { QStringLiteral("Missing placeholder: Lost") });
    EXPECT_TRUE(PlaceholderCheck::MissingLines(Tag("COMPANY"), library).isEmpty());
}

} // namespace
