/*
 * Builds the ready-made CSS definitions and HTML snippets from constant tables and gives out the
 * lists of built-in names. A name is looked up by IndexOf, and the position found selects the
 * matching property text or snippet text, so the name lists and their content tables must keep the
 * same order and length. The name lists are created on first use and then shared by reference,
 * while each successful Make call returns a new object that can be edited without changing the
 * tables.
 */
#include "model/LibraryBuiltIns.h"

#include "foundation/TextHelpers.h"
#include "model/GlossaryEntry.h"
#include "model/UserDefCSS.h"

#include <array>

namespace {

// Each property text is a run of "property: value;" pairs.
constexpr std::array<const char*, 12> kCSSProperties {
    "padding-left: 18px;padding-top: 1px;margin-top: 6px;margin-bottom: 0;text-align: left;",
    "color: #333;font-size: 11px;text-decoration: none;",
    "clear: both;margin-top: 46px;margin-bottom: 28px;color: #000000;font-size: 20px;font-weight: bold;",
    "float: left;",
    "float: left;margin-left: 0px;margin-right: 0px;margin-bottom: 24px;width: 50%;",
    "color: #36C;font-size: 13px;font-weight: bold;line-height: 15px;text-align: left;padding-left: 8px;"
    "margin-bottom: -8px;",
    "font-size: 11px;line-height: 16px;padding-left: 8px;padding-bottom: 10px;",
    "float: right;position: relative;margin-top: -13px;margin-left: 0px;margin-right: 0px;margin-bottom: 24px;"
    "width: 50%;",
    "color: #000;font-size: 10px;font-weight: bold;letter-spacing: 0.15em;line-height: 15px;margin-bottom: 7px;",
    "font-size: 11px;font-weight: bold;line-height: 15px;margin-bottom: 9px;text-align: left;",
    "padding: 15px;text-align: left;background-color: #FFFFFF;border: 1px solid #d7d7d7;"
    "-webkit-border-radius: 12px;-moz-border-radius: 12px;-webkit-box-shadow: 0px 2px 4px #CACACA;"
    "-moz-box-shadow: 0px 2px 4px #CACACA;",
    "float: left;clear: both;position: relative;left: 0px;margin-top: 0px;margin-left: 0px;margin-right: 0px;"
    "width: 100%;",
};

// The position in this list is the index into kCSSProperties: "zoviconbox" is at index 3 and gets
// "float: left;". A name added, removed or moved here needs the same change there, since a name
// without a property text makes the at() call in MakeCSSDefinition throw. The list is split at
// bare commas, so a blank after a comma would become part of the name.
constexpr const char* kCSSNameList = "zovbooktitle,zovcompanytext,zovhomepageheader,zoviconbox,zovleftbox,"
                                     "zovsubheadleft,zovleftboxtext,zovrightbox,zovrightboxsubhead,zovrightboxtext,"
                                     "zovshadowbox,zovcolumnwrapper";

// Lines are separated by a carriage return only, as pages keep them.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    // The separator goes between lines only, so "<div>", "" and "</div>" become "<div>", two
    // carriage returns and "</div>", with none at the end.
    return list.join(u'\r');
}

// Builds the page as a list of lines and joins them with carriage returns, adding one at the end,
// which Lines does not do. The "zov" names used in the markup are those of kCSSNameList; renaming
// one there without changing it here would leave that part of the page without its style.
QString HomeTemplate()
{
    QStringList lines { QStringLiteral(
                            "<!--NOTE: THIS TEMPLATE USES CSS DEFINITIONS THAT REQUIRE A CSS-3-AWARE RENDERER-->"),
        QString(), QStringLiteral("<style type=\"text/css\">"), QStringLiteral("a {"),
        QStringLiteral("color: #3366CC;"), QStringLiteral("text-decoration: none;"), QStringLiteral("}"),
        QStringLiteral("a:hover {"), QStringLiteral("text-decoration: underline;"), QStringLiteral("}"),
        QStringLiteral("a:visited {"), QStringLiteral("color: #011E57;"), QStringLiteral("}"),
        QStringLiteral("</style>"), QString(), QStringLiteral("<div class=\"zovhomepageheader\">"),
        QStringLiteral("<span id=\"zoviconbox\"><img src=\"[ImageFolder]/path-to-app-icon-placeholder\" alt=\"\" "
                       "height=\"32\""),
        QStringLiteral("width=\"32\"></span>&nbsp;<span class=\"zovbooktitle\">Help Book Title Placeholder</span>"),
        QStringLiteral("</div>"), QString(), QStringLiteral("<div class=\"zovcolumnwrapper\">"),
        QStringLiteral("<div class=\"zovleftbox\">") };
    // Each round adds a subheading and its detail line, so the left box holds four such pairs.
    for (int i = 0; i < 4; ++i) {
        lines.append(QStringLiteral("<p class=\"zovsubheadleft\"><a href=\"[link-to-help-topic-placeholder]\">"
                                    "Content placeholder</a></p>"));
        lines.append(QStringLiteral("<p class=\"zovleftboxtext\">Content detail placeholder.</p>"));
    }
    lines.append(QStringLiteral("</div>"));
    lines.append(QString());
    lines.append(QStringLiteral("<div class=\"zovrightbox\">"));
    lines.append(QStringLiteral("<div class=\"zovshadowbox\">"));
    lines.append(QStringLiteral("<p class=\"zovrightboxsubhead\">RIGHT BOX SUBHEAD PLACEHOLDER</p>"));
    for (int i = 0; i < 5; ++i)
        lines.append(QStringLiteral("<p class=\"zovrightboxtext\"><a href=\"[link-to-help-topic-placeholder]\">"
                                    "Feature link placeholder</a></p>"));
    lines.append(QStringLiteral("<hr>"));
    // The link's address follows on the next line; HTML allows white space between "=" and the
    // quoted value, so the tag stays whole.
    lines.append(QStringLiteral("<p class=\"zovcompanytext\"><a href="));
    lines.append(QStringLiteral("\"link-to-your-web-site-placeholder\">www.your-web-site-placeholder.com</a></p>"));
    // The three closing tags end the shadow box, the right box and the column wrapper, in that
    // order. The left box was closed before the right one began.
    lines.append(QStringLiteral("</div>"));
    lines.append(QStringLiteral("</div>"));
    lines.append(QStringLiteral("</div>"));
    return lines.join(u'\r') + u'\r';
}

QStringList SnippetTexts()
{
    // The order is that of SnippetNames, because MakeSnippet takes name and text by the same
    // index: index 2 is "Table" here and there.
    return {
        Lines({ "<ul>", "  <li> ", "  <li> ", "</ul>" }),
        Lines({ "<ol>", "  <li> ", "  <li> ", "</ol>" }),
        Lines({ "<table>", "  <tr>", "    <td></td>", "    <td></td>", "  </tr>", "  <tr>", "    <td></td>",
            "    <td></td>", "  </tr>", "</table>" }),
        QStringLiteral("<span class=\"\"> </span>"),
        Lines({ "<div>", "", "</div>" }),
        HomeTemplate(),
    };
}

qsizetype IndexOf(const QStringList& names, const QString& name)
{
    // Returns the first match, or -1, which callers must test before they use the result as an
    // index.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (Text::Equals(names.at(i), name))
            return i;
    }
    return -1;
}

} // namespace

namespace LibraryBuiltIns {

const QStringList& PlaceholderNames()
{
    static const QStringList names { QStringLiteral("ZOV-Image-Folder-Placeholder"),
        QStringLiteral("ZOV-Omit-From-AHV"), QStringLiteral("ZOV-Omit-From-CHM"), QStringLiteral("ZOV-Omit-From-Web"),
        QStringLiteral("ZOV-Previous-Page-Link"), QStringLiteral("ZOV-Next-Page-Link"),
        QStringLiteral("ZOV-Print-Page-Link"), QStringLiteral("ZOV-Up-To-Chapter-Link") };
    return names;
}

const QStringList& CSSNames()
{
    static const QStringList names = QString::fromUtf8(kCSSNameList).split(u',');
    return names;
}

const QStringList& SnippetNames()
{
    // Names are separated by commas alone, so "Apple-style home" may hold a blank but no name may
    // hold a comma. A new name also needs a text at the same place in SnippetTexts.
    static const QStringList names
        = QStringLiteral("Unordered list,Ordered list,Table,Span,Div,Apple-style home").split(u',');
    return names;
}

const QStringList& ReservedCSSNames()
{
    // Calling CSSNames() here creates that list first if nothing has used it yet, so the order of
    // first use does not matter.
    static const QStringList names = CSSNames() + QStringLiteral("body,td,h1,h2,h3,p").split(u',');
    return names;
}

bool IsBuiltInCSSName(const QString& name) { return IndexOf(CSSNames(), name) >= 0; }

bool IsBuiltInSnippetName(const QString& name) { return IndexOf(SnippetNames(), name) >= 0; }

std::shared_ptr<UserDefCSS> MakeCSSDefinition(const QString& name)
{
    const qsizetype index = IndexOf(CSSNames(), name);
    if (index < 0)
        return nullptr;
    // The name is taken from the table and not from the argument, so "ZOVBOOKTITLE" still yields a
    // definition called "zovbooktitle".
    auto definition = std::make_shared<UserDefCSS>(CSSNames().at(index));
    // Splitting "float: left;" at the semicolon gives "float: left" and an empty piece; the empty
    // one has no colon and is dropped by the size test below.
    const QStringList pairs = QString::fromUtf8(kCSSProperties.at(std::size_t(index))).split(u';');
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(u':');
        if (parts.size() < 2)
            continue;
        const QString property = parts.at(0).trimmed();
        // Only the text up to a second colon is kept, so a value in the table must not contain a
        // colon itself.
        const QString value = parts.at(1).trimmed();
        if (!property.isEmpty() && !value.isEmpty())
            definition->AddAttributeValue(property, value);
    }
    // Set after the attributes are filled in; this is the mark that tells a built-in definition
    // from one the user made.
    definition->DefaultStyle = true;
    return definition;
}

std::shared_ptr<GlossaryEntry> MakeSnippet(const QString& name)
{
    const qsizetype index = IndexOf(SnippetNames(), name);
    if (index < 0)
        return nullptr;
    // The texts are put together once, at the first snippet asked for, and reused by later calls.
    static const QStringList texts = SnippetTexts();
    return std::make_shared<GlossaryEntry>(SnippetNames().at(index), texts.at(index));
}

} // namespace LibraryBuiltIns
