#pragma once

// Timing helpers and the guide the benchmarks share.

#include "data/cdata.h"
#include "processmemory.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// How long xwd takes to read the whole X screen, its output thrown away, in
// milliseconds; negative when it failed.
inline double XwdRootMs() {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start(QStringLiteral("xwd"), {"-root", "-silent"});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

// Runs a program in dir to its end, its standard input from the file stdinFile
// when one is given, on the one processor cpu when it is 0 or more; the time it
// took (negative when it failed) and its peak memory in KiB.
inline double TimeRunPeak(const QString& program, const QStringList& args, const QString& dir,
                          long& peakKb, int cpu = -1, const QString& stdinFile = {},
                          bool quiet = false) {
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QByteArray input = QFile::encodeName(stdinFile);
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.constData()) != 0)
            ::_exit(127);
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            if (::sched_setaffinity(0, sizeof set, &set) != 0)
                ::_exit(127);
        }
        if (!input.isEmpty()) {
            const int fd = ::open(input.constData(), O_RDONLY);
            if (fd < 0 || ::dup2(fd, 0) < 0)
                ::_exit(127);
        }
        if (quiet) { // what the program prints would break up the bench's tables
            const int fd = ::open("/dev/null", O_WRONLY);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
                ::_exit(127);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    peakKb = usage.ru_maxrss;
    return Seconds(t);
}

// VmHWM or VmRSS ("VmHWM:", "VmRSS:") of this process, or of the process
// pid when given, in bytes; -1 when it cannot be read.
inline qint64 StatusBytes(const char* key, qint64 pid = 0) {
    return ProcessStatusBytes(key, pid);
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
