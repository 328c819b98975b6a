#pragma once

// The program's own exception: a message and the stack of routines active when it was made, so
// that a bug report can show where it happened.

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(const QString& message = QString());

    QString Message() const { return pMessage; }
    void SetMessage(const QString& message);
    // One text per frame, innermost first, as the C library names them.
    const QStringList& Stack() const { return pStack; }
    // The stack of the caller, innermost first.
    static QStringList CurrentStack();

    const char* what() const noexcept override { return pWhat.c_str(); }

private:
    QString pMessage;
    std::string pWhat;
    QStringList pStack;
};
