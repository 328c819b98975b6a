#include "ui/fields/URLEditField.h"

URLEditField::URLEditField(QWidget* parent)
    : SelectAllEditField(parent)
{
}

bool URLEditField::KeyDown(const QString& key)
{
    if (AskHostKeyDown(key))
        return true;
    if (!text().isEmpty())
        return false;
    const QString lower = key.toLower();
    QString scheme;
    if (lower == u"h")
        scheme = QStringLiteral("http://");
    else if (lower == u"m")
        scheme = QStringLiteral("mailto:");
    else if (lower == u"f")
        scheme = QStringLiteral("ftp://");
    if (scheme.isEmpty())
        return false;
    setText(scheme);
    setCursorPosition(int(scheme.size()));
    return true;
}
