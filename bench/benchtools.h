#pragma once

// Timing helpers and the guide the benchmarks share.

#include "data/cdata.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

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

// VmHWM or VmRSS of this process ("VmHWM:", "VmRSS:"), in bytes; -1 when
// it cannot be read.
inline qint64 StatusBytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The folder a benchmark writes into: the one given on its command line, made
// when missing, else a temporary folder that temp keeps until it goes.
inline QString BenchFolder(const QString& given, std::optional<QTemporaryDir>& temp) {
    if (!given.isEmpty()) {
        QDir().mkpath(given);
        return given;
    }
    temp.emplace();
    return temp->path();
}

// A guide of full-HD 24-bit pages whose pixels differ from page to page.
inline CData MakeBenchGuide(int pages, int width = 1920, int height = 1080) {
    CData data;
    for (int n = 0; n < pages; ++n) {
        CImage image;
        if (!image.Create(width, height))
            std::abort();
        for (int y = 0; y < height; ++y) {
            uchar* row = image.GetBits() + y * image.GetPitch();
            for (int x = 0; x < width * 3; ++x)
                row[x] = uchar((x * 7 + y * 3 + n * 11) & 0xFF);
        }
        data.pages.emplace_back(std::move(image), n, QStringLiteral("page %1").arg(n));
    }
    data.nextCaptureNumber = pages;
    return data;
}
