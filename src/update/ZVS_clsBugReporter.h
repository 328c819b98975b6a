#pragma once

// Turns an exception nothing else handled into an alert that offers "Email Report...", and on
// that into the bug report window, with the exception's type, where it was caught and its
// cleaned stack.

#include <QString>

#include <exception>

class UserPrompts;

// The bug report window, as the reporter opens it; the application makes the window.
class BugReportWindows {
public:
    struct Names {
        QString sCompanyName;
        QString sProductName;
        QString sEmailAddress;
    };
    virtual ~BugReportWindows() = default;
    // Shows one report window modally and returns when it has closed.
    virtual void askToSend(const Names& names, const QString& summary, const QString& location,
        const QString& otherMessages, const QString& stack)
        = 0;
};

class ZVS_clsBugReporter {
public:
    ZVS_clsBugReporter(UserPrompts& prompts, BugReportWindows& windows);

    QString sCompanyName;
    QString sEmailAddress;
    QString sProductName;

    // The report of one exception: location names where it was caught, extra is a further remark.
    void Report(const std::exception_ptr& exception, const QString& location, const QString& extra);
    // The same alert and window for texts the caller gives.
    void Report(const QString& message, const QString& location, const QString& stack);

    // The type's text: IllegalCastException for std::bad_cast, OutOfBoundsException for
    // std::out_of_range, OutOfMemoryException for std::bad_alloc, ZVDatabaseException; else empty.
    static QString TypeOfException(const std::exception_ptr& exception);

private:
    qint32 ErrorMessage(const QString& message, const QString& explanation);
    BugReportWindows::Names Names() const { return { sCompanyName, sProductName, sEmailAddress }; }

    UserPrompts& pPrompts;
    BugReportWindows& pWindows;
};
