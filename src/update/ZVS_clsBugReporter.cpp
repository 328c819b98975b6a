/*
 * Describes an exception or a ready-made text in an alert and, if the user picks the email button,
 * passes the same facts to the report window. Both forms of Report share ErrorMessage for the
 * alert and Names for the sender's details, so the three public name fields must be filled in
 * before either is called.
 */
#include "update/ZVS_clsBugReporter.h"

#include "foundation/UserPrompts.h"
#include "update/ZVS_StackCleaner.h"
#include "update/ZV_Debug.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

ZVS_clsBugReporter::ZVS_clsBugReporter(UserPrompts& prompts, BugReportWindows& windows)
    : pPrompts(prompts)
    , pWindows(windows)
{
}

QString ZVS_clsBugReporter::TypeOfException(const std::exception_ptr& exception)
{
    // Rethrowing a null exception pointer is undefined behaviour, so it is sorted out first.
    if (!exception)
        return {};
    try {
        // The pointer does not reveal its type; throwing it again lets the catch clauses find it.
        std::rethrow_exception(exception);
    } catch (const std::bad_cast&) {
        return QStringLiteral("IllegalCastException");
    } catch (const std::out_of_range&) {
        return QStringLiteral("OutOfBoundsException");
    } catch (const std::bad_alloc&) {
        return QStringLiteral("OutOfMemoryException");
    } catch (const ZV_DatabaseException&) {
        return QStringLiteral("ZVDatabaseException");
    } catch (...) {
        return {};
    }
}

void ZVS_clsBugReporter::Report(const std::exception_ptr& exception, const QString& location, const QString& extra)
{
    ZV_Debug::Assert(!sCompanyName.isEmpty() && !sEmailAddress.isEmpty() && !sProductName.isEmpty(),
        QStringLiteral("The reporter's names are set"));
    const QString type = TypeOfException(exception);
    QString errorText = type + QStringLiteral(" occurred in ") + location;
    if (!extra.isEmpty())
        errorText += QStringLiteral(".  ") + extra;
    // Only a database exception adds its own message; the empty catch-all keeps any other type
    // from escaping the reporter.
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const ZV_DatabaseException& error) {
            errorText += u'\n' + error.Message();
        } catch (...) {
        }
    }
    // The stack is cleaned and the window opened only after the email button, the last one
    // ErrorMessage passes.
    if (ErrorMessage(QStringLiteral("An Unknown Error Occurred"), errorText) != UserPrompts::kAlternateButton)
        return;
    const QString stack = ZVS_StackCleaner::CleanStack(exception).join(u'\n');
    pWindows.askToSend(Names(), QStringLiteral("RuntimeException: ") + type, location, errorText, stack);
}

void ZVS_clsBugReporter::Report(const QString& message, const QString& location, const QString& stack)
{
    ZV_Debug::Assert(!sCompanyName.isEmpty() && !sEmailAddress.isEmpty() && !sProductName.isEmpty(),
        QStringLiteral("The reporter's names are set"));
    if (ErrorMessage(message, location) != UserPrompts::kAlternateButton)
        return;
    pWindows.askToSend(Names(), message, location, QString(), stack);
}

qint32 ZVS_clsBugReporter::ErrorMessage(const QString& message, const QString& explanation)
{
    return pPrompts.Alert(UserPrompts::AlertTypes::Caution, message, explanation, QStringLiteral("OK"), QString(),
        QStringLiteral("Email Report..."));
}
