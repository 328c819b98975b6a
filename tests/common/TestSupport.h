#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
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

// Every item below folder, hidden ones too, as sorted relative paths; folders end in "/".
inline QStringList Tree(const QString& folder)
{
    QStringList items;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        items.append(info.isDir() && !info.isSymLink() ? relative + u'/' : relative);
    }
    items.sort();
    return items;
}

// Copies a book's folder, every file and folder below it, into a new folder at copy.
inline bool CopyBookFolder(const QString& source, const QString& copy)
{
    if (!QDir().mkpath(copy))
        return false;
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = QDir(copy).filePath(QDir(source).relativeFilePath(info.filePath()));
        const bool copied = info.isDir()
            ? QDir().mkpath(target)
            : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(info.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

inline QString DataPath(const QString& relative) { return QStringLiteral(QUILLORY_TEST_DATA) + u'/' + relative; }

} // namespace TestSupport
