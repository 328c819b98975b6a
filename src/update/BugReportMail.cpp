/*
 * Builds the bug report's subject and body as plain text, then joins them into a mailto link. The
 * builders leave their input unescaped; only MailtoLink encodes, once per value, since encoding
 * twice would turn "%20" into "%2520".
 */
#include "update/BugReportMail.h"

#include <QSysInfo>
#include <QUrl>

namespace BugReportMail {

// Blanks are removed last, from the whole string: "My App" with 1, 2, 3 gives
// "MyApp:v1.2.3Bug_Report".
QString Subject(const QString& applicationName, int major, int minor, int bug)
{
    QString subject = applicationName + QStringLiteral(":v") + QString::number(major) + u'.' + QString::number(minor)
        + u'.' + QString::number(bug) + QStringLiteral("Bug_Report");
    return subject.remove(u' ');
}

QString Body(const QString& summary, const QString& location, const QString& systemInformation,
    const QString& description, const QString& stack, const QString& otherMessages)
{
    return summary + u'\n' + QStringLiteral("Location: ") + location + QStringLiteral("\n\n") + systemInformation
        + QStringLiteral("\n\n") + QStringLiteral("User description: ") + description + QStringLiteral("\n\n")
        + QStringLiteral("Stack: \n") + stack + QStringLiteral("\n\n") + QStringLiteral("\nOther Messages: ")
        + otherMessages;
}

QString GetSystemInformation()
{
    return QStringLiteral("OS version: ") + QSysInfo::prettyProductName() + QStringLiteral(" (")
        + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + QStringLiteral(")\n\nCPU type: ")
        + QSysInfo::currentCpuArchitecture();
}

// The encoded bytes are plain ASCII, so fromLatin1 loses nothing: "a b&c" becomes "a%20b%26c", and
// the "&" cannot start another field.
QString EncodeURL(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString EncodeAddress(const QString& address) { return QString::fromLatin1(QUrl::toPercentEncoding(address, "@")); }

// Expects plain values, not encoded ones.
QString MailtoLink(const QString& recipient, const QString& subject, const QString& body)
{
    return QStringLiteral("mailto:") + EncodeAddress(recipient) + QStringLiteral("?subject=") + EncodeURL(subject)
        + QStringLiteral("&body=") + EncodeURL(body);
}

} // namespace BugReportMail
