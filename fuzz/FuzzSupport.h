#pragma once

// What every fuzz target shares: a private HOME so that nothing touches the user's preferences,
// a scratch folder for the readers that take a file, and the input as text.

#include "platform/Preferences.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Fuzz {

// The scratch folder, made once; it is removed when the process ends normally.
inline const QString& Scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillory-fuzz-XXXXXX"));
    static const QString path = dir.isValid() ? dir.path() : (std::abort(), QString());
    return path;
}

// Call once from LLVMFuzzerInitialize, before any Qt or Quillory code runs.
inline void Init()
{
    const QByteArray home = Scratch().toUtf8() + "/home";
    QDir().mkpath(QString::fromUtf8(home));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    // Qt's warnings for malformed input would flood the fuzzer's output.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    Preferences::Load(Scratch() + QStringLiteral("/preferences.ini"));
}

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// An empty folder inside the scratch folder holding one file with the input; the folder is
// emptied first, so that nothing a reader left behind (a repair backup) carries over.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size)
{
    QDir folder(Scratch() + QStringLiteral("/input"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    const QString file = folder.filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return file;
}

} // namespace Fuzz

#define QUILLORY_FUZZ_INIT                                                                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                 \
    {                                                                                                                  \
        Fuzz::Init();                                                                                                  \
        return 0;                                                                                                      \
    }
