#pragma once

// A PipeWire daemon of the test's own (with WirePlumber, which links a
// stream to the node it asks for), on a runtime folder of its own, and the
// tests' PipeWire video source (tests/platform/pwpattern.cpp) on it.

#include "../e2e/patternpixel.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

class PipeWireSession {
public:
    explicit PipeWireSession(const PrivateBus& bus) {
        if (!m_dir.isValid())
            return;
        m_env = bus.Environment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), m_dir.path());
        m_env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_env.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        for (QProcess* p : {&m_pipewire, &m_wireplumber}) {
            p->setProcessEnvironment(m_env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->setStandardOutputFile(QProcess::nullDevice());
        }
        m_pipewire.start(QStringLiteral("pipewire"), {});
        if (!m_pipewire.waitForStarted(5000) || !WaitForSocket())
            return;
        m_wireplumber.start(QStringLiteral("wireplumber"), {});
        m_valid = m_wireplumber.waitForStarted(5000);
    }
    ~PipeWireSession() {
        for (QProcess* p : {&m_wireplumber, &m_pipewire}) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
    }
    PipeWireSession(const PipeWireSession&) = delete;
    PipeWireSession& operator=(const PipeWireSession&) = delete;

    bool IsValid() const { return m_valid; }
    QString Socket() const { return m_dir.filePath(QStringLiteral("pipewire-0")); }
    QProcessEnvironment Environment() const { return m_env; }

private:
    bool WaitForSocket() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (QFileInfo(Socket()).exists())
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_pipewire;
    QProcess m_wireplumber;
    bool m_valid = false;
};

// The tests' video source: a node painting the pattern at a phase.
class PatternSource {
public:
    PatternSource(const PipeWireSession& session, QSize size,
                  const QString& format = QStringLiteral("BGRx")) {
        m_process.setProcessEnvironment(session.Environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PICTRA_PW_PATTERN),
                        {QString::number(size.width()), QString::number(size.height()), format});
        const QString line = WaitForLine(QStringLiteral("node "));
        m_node = line.mid(5).toUInt();
    }
    ~PatternSource() {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // The node's id; 0 when the source did not start.
    quint32 Node() const { return m_node; }
    // Shifts the pattern; with a stream reading the node, true once pictures
    // of the new phase go out (the node paints only while it is read).
    bool SetPhase(int phase, bool read = true) {
        m_process.write(QStringLiteral("phase %1\n").arg(phase).toUtf8());
        if (!m_process.waitForBytesWritten(2000))
            return false;
        return !read || !WaitForLine(QStringLiteral("phase %1").arg(phase)).isEmpty();
    }

private:
    QString WaitForLine(const QString& prefix, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line == prefix ||
                    (prefix.endsWith(QLatin1Char(' ')) && line.startsWith(prefix)))
                    return line;
            }
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
    }

    QProcess m_process;
    quint32 m_node = 0;
};

// What the source shows of the area at the phase.
inline QImage PatternPicture(const QRect& area, int phase = 0) {
    QImage picture(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const PatternRgb p = PatternPixel(area.x() + x + phase, area.y() + y);
            picture.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    return picture;
}
