#include "model/CSSImport.h"

#include "foundation/TextHelpers.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibraryItemNames.h"
#include "model/UserDefCSS.h"

#include <algorithm>

namespace {

// The rules of the first style element when there is one; else the whole text.
QString StyleSheetPart(const QString& text)
{
    const qsizetype style = text.indexOf(QStringLiteral("<style"), 0, Qt::CaseInsensitive);
    if (style < 0)
        return text;
    QString rules = text;
    if (const qsizetype open = text.indexOf(u'>', style); open >= 0)
        rules = text.mid(open + 1);
    if (const qsizetype close = rules.indexOf(QStringLiteral("</style>"), 0, Qt::CaseInsensitive); close >= 0)
        rules.truncate(close);
    return rules;
}

// The text without its "/* … */" comments; an unclosed comment runs to the end.
QString WithoutComments(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QStringLiteral("/*"), from);
        if (open < 0) {
            result.append(QStringView(text).mid(from));
            break;
        }
        result.append(QStringView(text).mid(from, open - from));
        const qsizetype close = text.indexOf(QStringLiteral("*/"), open + 2);
        if (close < 0)
            break;
        from = close + 2;
    }
    return result;
}

QString RemoveFirst(QString text, QChar c)
{
    if (const qsizetype at = text.indexOf(c); at >= 0)
        text.remove(at, 1);
    return text;
}

// The definition's name: the selector without its first "." and "#", each part of a group with
// its blanks made "_".
QString DefinitionName(const QString& selector)
{
    const QString bare = RemoveFirst(RemoveFirst(selector, u'.'), u'#').trimmed();
    if (bare.contains(u':'))
        return QString();
    QStringList parts = bare.split(u',');
    for (QString& part : parts)
        part = part.trimmed().replace(u' ', u'_');
    return parts.join(u',');
}

std::shared_ptr<UserDefCSS> Definition(const QString& name, const QString& declarations)
{
    auto definition = std::make_shared<UserDefCSS>(name);
    for (const QString& piece : declarations.split(u';')) {
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = piece.left(colon).trimmed();
        QString value = piece.mid(colon + 1).trimmed();
        if (property.isEmpty() || value.isEmpty())
            continue;
        definition->AddAttributeValue(property, value.remove(u'"'));
    }
    return definition->Count() > 0 ? definition : nullptr;
}

} // namespace

namespace CSSImport {

Result ParseCSSText(const QString& text, OrderedDict<QString, std::shared_ptr<UserDefCSS>>& library)
{
    Result result;
    const QString sheet = WithoutComments(StyleSheetPart(text));
    // One rule at a time: a sheet of a million short rules is never a million texts at once.
    for (qsizetype from = 0; from < sheet.size();) {
        qsizetype close = sheet.indexOf(u'}', from);
        if (close < 0)
            close = sheet.size();
        const QStringView piece = QStringView(sheet).mid(from, close - from);
        from = close + 1;
        if (!piece.contains(u'{'))
            continue;
        if (library.Count() >= kMaxDefinitions) {
            ++result.overLimit;
            continue;
        }
        QString block = piece.toString();
        block.remove(u'\r').remove(u'\n');
        const qsizetype open = block.indexOf(u'{');
        const QString selector = block.left(open).trimmed();
        const QString declarations = block.mid(open + 1);
        // An at-rule, or a block nested in one, is not a rule of its own.
        if (selector.startsWith(u'@') || declarations.contains(u'{'))
            continue;
        const QString name = DefinitionName(selector);
        if (name.isEmpty())
            continue;
        const bool reserved
            = std::any_of(LibraryBuiltIns::ReservedCSSNames().cbegin(), LibraryBuiltIns::ReservedCSSNames().cend(),
                [&name](const QString& reservedName) { return Text::Equals(reservedName, name); });
        if (reserved)
            continue;
        if (LibraryItemNames::IsRefusedCSSName(name)) {
            ++result.refused;
            continue;
        }
        if (library.HasKey(name)) {
            ++result.taken;
            continue;
        }
        if (auto definition = Definition(name, declarations)) {
            library.SetValue(name, definition);
            ++result.imported;
        }
    }
    return result;
}

} // namespace CSSImport
