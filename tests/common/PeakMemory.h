#pragma once

// The process's peak resident memory, measured from a chosen moment: a hostile case checks
// that what it builds stays bounded.

#include <QFile>
#include <QtGlobal>

namespace PeakMemory {

// Starts the measure again from the present resident size; false where the system cannot.
inline bool Reset()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The peak resident size since the last Reset, in MiB; -1 when it cannot be read.
inline qint64 MiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

} // namespace PeakMemory
