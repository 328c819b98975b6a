/*
 * Stateless text rewrites that edit their own by-value copy of the string, so the caller's text
 * stays unchanged.
 */
#include "html/StyleText.h"

namespace StyleText {

QString ForStyleElement(QString css)
{
    if (css.contains(QStringLiteral("</")))
        css.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return css;
}

QString ForStyleElementInPageRTF(QString css)
{
    // The C++ literal's four backslashes are two in the text: "</b" becomes "<\\/b".
    if (css.contains(QStringLiteral("</")))
        css.replace(QStringLiteral("</"), QStringLiteral("<\\\\/"));
    return css;
}

QString ClassName(QString name)
{
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        // Surrogate halves are above 0x7F, so characters outside the BMP pass whole.
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'_' || u > 0x7F;
        if (!allowed)
            c = u'_';
    }
    return name;
}

} // namespace StyleText
