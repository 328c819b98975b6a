#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

namespace TestSupport {

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Lines joined by CR LF; the last one ends with it only when asked.
inline QByteArray CrLf(std::initializer_list<const char*> lines, bool lastHasEnd = false)
{
    QByteArray text;
    bool first = true;
    for (const char* line : lines) {
        if (!first)
            text += "\r\n";
        text += line;
        first = false;
    }
    if (lastHasEnd)
        text += "\r\n";
    return text;
}

inline QString DataPath(const QString& relative)
{
    return QStringLiteral(QUILLORY_TEST_DATA) + u'/' + relative;
}

} // namespace TestSupport
