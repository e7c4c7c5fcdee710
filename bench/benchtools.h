#pragma once

// Timing helpers the benchmarks share.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

inline double Seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

// Runs a program to its end; the time it took, or a negative number when it
// failed. Its standard output goes to output when given.
inline double TimeRun(const QString& program, const QStringList& args, const QString& dir = {},
                      QByteArray* output = nullptr) {
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    if (output)
        *output = p.readAllStandardOutput();
    return Seconds(t);
}
