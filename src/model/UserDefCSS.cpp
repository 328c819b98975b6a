#include "model/UserDefCSS.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"

#include <algorithm>

namespace {

QString ElementText(const pugi::xml_node& node) { return QString::fromUtf8(node.text().get()); }

// Only element children count; comments and processing instructions are not items.
QList<pugi::xml_node> ChildElements(const pugi::xml_node& node)
{
    QList<pugi::xml_node> children;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            children.append(child);
    }
    return children;
}

// Three or six hexadecimal digits and nothing else.
bool IsBareHexColour(const QString& value)
{
    if (value.size() != 3 && value.size() != 6)
        return false;
    return std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

} // namespace

UserDefCSS::UserDefCSS(const QString& name)
    : pName(name)
{
}

UserDefCSS::UserDefCSS(const pugi::xml_node& node)
{
    const QList<pugi::xml_node> children = ChildElements(node);
    if (children.isEmpty())
        return;
    pName = ElementText(children.first());
    for (qsizetype i = 1; i + 1 < children.size(); i += 2)
        SetValue(ElementText(children.at(i)), ElementText(children.at(i + 1)));
}

std::shared_ptr<UserDefCSS> UserDefCSS::NewUserDefCSS(const pugi::xml_node& node)
{
    if (!node)
        return nullptr;
    const qsizetype children = ChildElements(node).size();
    // A property without its value element spoils the whole definition.
    if (children > 1 && (children - 1) % 2 != 0)
        return nullptr;
    auto css = std::make_shared<UserDefCSS>(node);
    if (css->IsEmpty() || css->KeyName().isEmpty())
        return nullptr;
    return css;
}

QString UserDefCSS::FontDef() const
{
    if (!HasKey(QStringLiteral("font-family")))
        return {};
    return BookSettings::FontList(Value(QStringLiteral("font-family")));
}

QString UserDefCSS::GetInfo() const
{
    QStringList lines;
    for (const auto& [property, value] : *this)
        lines.append(property + u':' + value);
    return lines.join(u'\n');
}

QString UserDefCSS::ToString() const
{
    QString rule = pName + QStringLiteral(" {\n");
    for (const auto& [property, stored] : *this) {
        QString value = stored;
        if (Text::Equals(property.trimmed(), QStringLiteral("font-family")))
            value = FontDef();
        // The editor's colour list gives bare hexadecimal digits; a keyword or a function from
        // an imported sheet stays as it came.
        else if (Text::EndsWith(property, QStringLiteral("color")) && IsBareHexColour(value))
            value.prepend(u'#');

        // Older engines only know the rounded corners under their own prefixes.
        if (Text::Contains(property, QStringLiteral("border-radius"))
            && !Text::Contains(property, QStringLiteral("-moz"))
            && !Text::Contains(property, QStringLiteral("-webkit"))) {
            rule += QStringLiteral("  -webkit-") + property + QStringLiteral(": ") + value + QStringLiteral(";\n");
            rule += QStringLiteral("  -moz-") + property + QStringLiteral(": ") + value + QStringLiteral(";\n");
        }
        rule += QStringLiteral("  ") + property + QStringLiteral(": ") + value + QStringLiteral(";\n");
    }
    rule += u'}';
    return rule;
}
