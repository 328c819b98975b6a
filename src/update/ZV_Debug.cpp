/*
 * Builds an exception's one text from its message and, when given, its detail.
 */
#include "update/ZV_Debug.h"

ZV_DatabaseException::ZV_DatabaseException(const QString& message, const QString& detail)
{
    QString text;
    if (!message.isEmpty())
        text = message;
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    SetMessage(text);
}
