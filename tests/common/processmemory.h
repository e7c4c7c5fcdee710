#pragma once

// What this process holds, as the kernel counts it, for tests that bound the
// memory a piece of work takes.

#include <QFile>
#include <QtGlobal>

// A figure of the status of this process, or of the process pid when given
// ("VmRSS:", "VmHWM:"), in bytes; -1 when it cannot be read.
inline qint64 ProcessStatusBytes(const char* key, qint64 pid = 0) {
    QFile f(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts the peak (VmHWM) again from what the process holds now.
inline bool ResetProcessPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
