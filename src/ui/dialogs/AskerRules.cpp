#include "ui/dialogs/AskerRules.h"

bool TestURL(const QString& text)
{
    if (!text.contains(u':') || !text.contains(u'.'))
        return false;
    if (text.startsWith(u"http", Qt::CaseInsensitive) && text.contains(u"//"))
        return true;
    if (text.startsWith(u"mailto", Qt::CaseInsensitive) && text.contains(u'@'))
        return true;
    return text.contains(u'/');
}

bool IsOneComponent(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool AskerRules::Accepts(const QString& text) const
{
    if (text.isEmpty())
        return false;
    if (maxLength > 0 && text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (refused.contains(c) || (!allowed.isEmpty() && !allowed.contains(c)))
            return false;
    }
    if (isURL && !TestURL(text))
        return false;
    return !asFileName || IsOneComponent(text);
}
