/*
 * Turns typed names into their stored form and decides whether a name or CSS pair may be saved.
 * Each check returns the first refusal that applies, or nullopt when the text may be stored, so
 * the order of the tests decides which message the writer sees. The functions keep no state and
 * show nothing themselves; callers pass in the lookup for taken names, and an empty lookup skips
 * that test.
 */
#include "windows/library/StyleNameRules.h"

#include <QStringList>

namespace StyleNameRules {

namespace {

const QString kDefaultStyle = QStringLiteral("Default style");

bool HasLineEnd(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0x2028)) || text.contains(QChar(0x2029));
}

// A rule's text ends at these, and "<" or ">" can close the style element around it.
bool BreaksStyleSheet(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'{' || c == u'}' || c == u';' || c == u'<' || c == u'>')
            return true;
    }
    return HasLineEnd(text);
}

} // namespace

// Blanks at the ends go first, so they leave no hyphens: " Big Red " becomes "Big-Red". Two blanks
// inside become two hyphens.
QString QuickStyleName(const QString& typed) { return typed.trimmed().replace(u' ', u'-'); }

// When editing, the style's own name is already in the library, so the taken test is left out.
// That test uses the stored form, but the reserved name is compared with the typed text, since its
// blank would already be a hyphen in the stored form.
std::optional<Refusal> QuickStyleRefusal(const QString& typed, bool isEditing, const NameTaken& taken)
{
    const QString name = QuickStyleName(typed);
    if (!isEditing && !name.isEmpty() && taken && taken(name))
        return Refusal { QStringLiteral("You already have a QuickStyle named ") + name, false };
    if (typed.compare(kDefaultStyle, Qt::CaseInsensitive) == 0)
        return Refusal { QStringLiteral("The name \"Default style\" is reserved. Please use a different name."), true };
    if (name.isEmpty())
        return Refusal { QStringLiteral("Please enter a name for the QuickStyle."), true };
    // The name stands in the page's style tags, which quotes and brackets would end early.
    if (name.contains(u'"') || name.contains(QLatin1String("[[")) || name.contains(QLatin1String("]]"))
        || HasLineEnd(name))
        return Refusal { QStringLiteral("QuickStyle names cannot hold double quotes, \"[[\", \"]]\" or line breaks."),
            true };
    return std::nullopt;
}

// Every occurrence goes, so "my.style 1" becomes "mystyle1". Quotes, braces and angle brackets are
// not in the set and stay for CSSNameRefusal() to refuse.
QString SanitizeName(const QString& name)
{
    QString result = name;
    for (const QChar c : kRefusedNameChars)
        result.remove(c);
    return result;
}

std::optional<Refusal> CSSNameRefusal(const QString& sanitised, const NameTaken& takenByOther)
{
    if (sanitised.isEmpty())
        return Refusal { QStringLiteral("Please enter a style name made of letters or digits."), true };
    // Only the start counts, in any case: "Styled" is refused and "mystyle" passes this test.
    if (sanitised.left(5).compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
        return Refusal { QStringLiteral("CSS styles names cannot begin with \"Style\""), true };
    static const QStringList reserved = QStringLiteral("body,td,h1,h2,h3,p").split(u',');
    if (reserved.contains(sanitised, Qt::CaseInsensitive))
        return Refusal { u'"' + sanitised + QStringLiteral("\" is a reserved name."), true };
    // The name also stands in the page's class attribute, which a double quote would end early.
    if (BreaksStyleSheet(sanitised) || sanitised.contains(u'"'))
        return Refusal { QStringLiteral(
                             "CSS style names cannot hold double quotes, \"{\", \"}\", \"<\", \">\" or line breaks."),
            true };
    // Asked last, so the lookup sees only names that passed the other rules.
    if (takenByOther && takenByOther(sanitised))
        return Refusal { QStringLiteral("You already have a CSS definition named ") + sanitised, true };
    return std::nullopt;
}

// Both halves are tested untrimmed; an empty one passes. A value such as "red; }" is refused for
// its semicolon.
std::optional<Refusal> CSSPairRefusal(const QString& property, const QString& value)
{
    if (BreaksStyleSheet(property) || BreaksStyleSheet(value))
        return Refusal { QStringLiteral("The attribute \"") + property.trimmed()
                + QStringLiteral("\" cannot be saved: attributes and values cannot hold \"{\", \"}\", \";\", \"<\", "
                                 "\">\" or line breaks."),
            true };
    return std::nullopt;
}

} // namespace StyleNameRules
