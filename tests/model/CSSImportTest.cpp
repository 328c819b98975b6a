// Importing a style sheet into the CSS definitions: how selectors become names, which rules are
// passed over, which are counted as taken, and what becomes of the declarations.

#include "model/CSSImport.h"
#include "model/UserDefCSS.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Library = OrderedDict<QString, std::shared_ptr<UserDefCSS>>;

// "name{property=value;…}" for each definition, in library order.
QString Described(const Library& library)
{
    QStringList rules;
    for (const auto& [name, definition] : library) {
        QStringList entries;
        for (const auto& [property, value] : *definition)
            entries.append(property + u'=' + value);
        rules.append(name + u'{' + entries.join(u';') + u'}');
    }
    return rules.join(u' ');
}

TEST(CSSImportTest, RulesBecomeDefinitions)
{
    struct Case {
        const char* css;
        const char* expected;
    };
    const Case cases[] = {
        { ".note { color: red; }", "note{color=red}" },
        { "#main{width:50%}", "main{width=50%}" },
        { "p.warn { color: #900 }", "pwarn{color=#900}" },
        { ".a, .b { margin: 0 }", "a,.b{margin=0}" },
        { "ul li { list-style: none; }", "ul_li{list-style=none}" },
        { "a:hover { text-decoration: underline; }", "" },
        { "body { margin: 0; } H1 { color: red; } .zovshadowbox { padding: 0; }", "" },
        { ".x { }", "" },
        { ".y { stray; color: red }", "y{color=red}" },
        { ".f { font-family: \"Lucida Grande\", Arial; }", "f{font-family=Lucida Grande, Arial}" },
        { ".i { color: red !important; }", "i{color=red !important}" },
        { ".l { color:\r\nred; }", "l{color=red}" },
        { ".c { color: red; color: blue }", "c{color=blue}" },
        // Comments go whole, wherever they stand; slashes and stars elsewhere stay.
        { "/* header */ .top { color: blue; }", "top{color=blue}" },
        { ".bg { background: url(images/bg.png); }", "bg{background=url(images/bg.png)}" },
        { ".w { width: calc(100% * 2 / 3); /* half } open */ }", "w{width=calc(100% * 2 / 3)}" },
        { ".u { color: red } /* never closed .v { color: blue }", "u{color=red}" },
        { "<html><style type=\"text/css\">.in { color: red }</style><style>.out { color: blue }</style>",
            "in{color=red}" },
        { "<p>No braces at all</p>", "" },
        // At-rules are not understood: their blocks are passed over, not taken for rules.
        { "@media print { .m { color: red } } .n { color: blue }", "n{color=blue}" },
        { "@font-face { font-family: X; src: url(x.woff) }", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css);
        Library library;
        const CSSImport::Result result = CSSImport::ParseCSSText(QString::fromUtf8(c.css), library);
        EXPECT_EQ(Described(library), QString::fromUtf8(c.expected));
        EXPECT_EQ(result.imported, library.Count());
        EXPECT_EQ(result.taken, 0);
    }
}

TEST(CSSImportTest, TakenNamesAreCountedAndKept)
{
    Library library;
    auto existing = std::make_shared<UserDefCSS>(QStringLiteral("Note"));
    existing->AddAttributeValue(QStringLiteral("color"), QStringLiteral("green"));
    library.SetValue(QStringLiteral("Note"), existing);
    const QString css = QStringLiteral(".note { color: red } .tip { color: blue } .tip { color: black }");

    const CSSImport::Result first = CSSImport::ParseCSSText(css, library);
    EXPECT_EQ(first.imported, 1);
    EXPECT_EQ(first.taken, 2);
    EXPECT_EQ(Described(library), QStringLiteral("Note{color=green} tip{color=blue}"));

    // The same file again: every rule is taken now.
    const CSSImport::Result second = CSSImport::ParseCSSText(css, library);
    EXPECT_EQ(second.imported, 0);
    EXPECT_EQ(second.taken, 3);
}

// Names the library or the CSS editor refuses are passed over and counted apart; the rest
// still comes in.
TEST(CSSImportTest, RefusedNamesAreSkipped)
{
    Library library;
    const CSSImport::Result result = CSSImport::ParseCSSText(
        QString::fromUtf8("a[title=\"x\"] { color: red } .p[[x]] { color: red } .ok { color: red } "
                          ".a<b { color: red } x;.y { color: red } .t&amp { color: red } .q'x { color: red } "
                          ".c\x01d { color: red } .e\x1b { color: red } .back\\slash { color: red } "
                          ".fine-name_2 { color: red }"),
        library);
    EXPECT_EQ(result.refused, 9);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(Described(library), QStringLiteral("ok{color=red} fine-name_2{color=red}"));
}

// A sheet of countless short rules fills the library up to its bound and no further; the rest
// is counted, and the import stays quick.
TEST(CSSImportTest, ImportsStopAtTheLibrarysBound)
{
    QString sheet;
    const int rules = CSSImport::kMaxDefinitions + 5000;
    for (int i = 0; i < rules; ++i)
        sheet += QStringLiteral(".c") + QString::number(i) + QStringLiteral("{a:b}");
    Library library;
    library.SetValue(QStringLiteral("mine"), std::make_shared<UserDefCSS>(QStringLiteral("mine")));
    const CSSImport::Result result = CSSImport::ParseCSSText(sheet, library);
    EXPECT_EQ(library.Count(), CSSImport::kMaxDefinitions);
    EXPECT_EQ(result.imported, CSSImport::kMaxDefinitions - 1);
    EXPECT_EQ(result.overLimit, rules - result.imported);
    EXPECT_TRUE(library.HasKey(QStringLiteral("mine")));

    // A full library takes nothing more.
    const CSSImport::Result again = CSSImport::ParseCSSText(QStringLiteral(".late { color: red }"), library);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.overLimit, 1);
}

// Binary or damaged text imports what parses and never fails.
TEST(CSSImportTest, DamagedTextImportsWhatParses)
{
    QByteArray bytes(".good { color: red }");
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 37) % 256));
    Library library;
    CSSImport::ParseCSSText(QString::fromUtf8(bytes), library);
    EXPECT_TRUE(library.HasKey(QStringLiteral("good")));
}

} // namespace
