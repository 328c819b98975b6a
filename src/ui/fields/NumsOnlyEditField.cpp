/*
 * Checks each typed key against a string of permitted characters that is rebuilt whenever a
 * setting changes. KeyDown returns true to stop a key and false to let it go on.
 */
#include "ui/fields/NumsOnlyEditField.h"

#include "foundation/Utilities.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/SystemBeep.h"

#include <QLocale>

NumsOnlyEditField::NumsOnlyEditField(QWidget* parent)
    : SelectAllEditField(parent)
{
    // Without this call the filter would stay empty and typed digits would be refused until a
    // setter ran.
    SetFilter();
}

void NumsOnlyEditField::SetAllowDecimal(bool allow)
{
    pAllowDecimal = allow;
    SetFilter();
}

void NumsOnlyEditField::SetAllowColons(bool allow)
{
    pAllowColons = allow;
    SetFilter();
}

void NumsOnlyEditField::SetFilter()
{
    filter = QStringLiteral("1234567890-");
    // The application's locale, as the question dialog's number filter uses it.
    if (pAllowDecimal)
        filter += QLocale().decimalPoint();
    if (pAllowColons)
        filter += Utilities::GetSymbol(QStringLiteral("TimeSep"));
}

bool NumsOnlyEditField::KeyDown(const QString& key)
{
    if (AskHostKeyDown(key))
        return true;
    // Codes below 32 cover Backspace, Tab, Return and the arrows, which must work whatever the
    // filter holds.
    if (KeyCodes::Code(key) < 32 || filter.contains(key, Qt::CaseSensitive) || CommandKeyDown())
        return false;
    SystemBeep::Sound();
    return true;
}
