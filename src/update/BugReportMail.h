#pragma once

// The bug report's mail: its subject, its body and the mailto link that hands both to the user's
// mail program. Each value is percent-encoded as UTF-8, so that it stays inside its field.

#include <QString>

namespace BugReportMail {

// The application's name (blanks removed), ":v", the version numbers and "Bug_Report".
QString Subject(const QString& applicationName, int major, int minor, int bug);

// The sections in order: summary, location, system information, the user's description as
// typed, the stack and the other messages; lines end in "\n", and the body has no final one.
QString Body(const QString& summary, const QString& location, const QString& systemInformation,
    const QString& description, const QString& stack, const QString& otherMessages);

// The running system, without user or host names, paths or the environment: the product with its
// kernel, and the processor's architecture.
QString GetSystemInformation();

// Every byte but the unreserved ASCII ones escaped; an address keeps its "@".
QString EncodeURL(const QString& text);
QString EncodeAddress(const QString& address);

// "mailto:" recipient "?subject=" subject "&body=" body, each value encoded.
QString MailtoLink(const QString& recipient, const QString& subject, const QString& body);

} // namespace BugReportMail
