#pragma once

// The stand-in desktop portal (tests/platform/standinportal.cpp) started on a
// bus of the test's own, and the lines it prints about the calls it gets.

#include "privatebus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// The stand-in portal, started on the private bus with the given arguments.
class StandIn {
public:
    StandIn(const PrivateBus& bus, const QStringList& args) {
        m_process.setProcessEnvironment(bus.Environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PICTRA_STANDIN_PORTAL), args);
        m_ready = m_process.waitForStarted(5000) && !WaitForLine(QStringLiteral("ready")).isEmpty();
    }
    ~StandIn() {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    bool IsReady() const { return m_ready; }
    // A line to the stand-in's standard input.
    void Send(const QByteArray& line) {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(2000);
    }
    // Waits for a line starting with prefix and returns it (empty on timeout).
    QString WaitForLine(const QString& prefix, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << line;
                if (line.startsWith(prefix))
                    return line;
            }
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
    }

private:
    QProcess m_process;
    QStringList m_lines;
    bool m_ready = false;
};
