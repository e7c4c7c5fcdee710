#pragma once

// A D-Bus bus of the test's own: a dbus-daemon on a socket in a temporary
// folder that allows everything, with an optional folder of activatable
// services. Nothing of the user's session bus is touched.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

class PrivateBus {
public:
    // activationTimeoutMs: how long the bus waits for an activated service.
    explicit PrivateBus(int activationTimeoutMs = 25000) {
        if (!m_dir.isValid())
            return;
        QDir(m_dir.path()).mkdir(QStringLiteral("services"));
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        QTextStream(&config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                "Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/"
                                "busconfig.dtd\">\n"
                             << "<busconfig><type>session</type>"
                             << "<listen>unix:dir=" << m_dir.path() << "</listen>"
                             << "<servicedir>" << ServiceDir() << "</servicedir>"
                             << "<limit name=\"service_start_timeout\">" << activationTimeoutMs
                             << "</limit>"
                             << "<policy context=\"default\"><allow send_destination=\"*\" "
                                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                "<allow own=\"*\"/></policy></busconfig>\n";
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--config-file=") + config.fileName()});
        if (!m_daemon.waitForStarted(5000))
            return;
        while (m_address.isEmpty() && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool IsValid() const { return !m_address.isEmpty(); }
    QString Address() const { return m_address; }
    QString ServiceDir() const { return m_dir.filePath(QStringLiteral("services")); }

    // A new connection to this bus, closed with the bus.
    QDBusConnection Connect(const QString& name) {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    // The environment for a process that should see this bus as its session bus.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return env;
    }

    // Declares an activatable service that runs command when asked for.
    bool AddService(const QString& name, const QString& command) {
        QFile file(ServiceDir() + QLatin1Char('/') + name + QStringLiteral(".service"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QTextStream(&file) << "[D-BUS Service]\nName=" << name << "\nExec=" << command << "\n";
        file.close();
        const QDBusMessage reload =
            Connect(QStringLiteral("privatebus-reload"))
                .call(QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
        return reload.type() == QDBusMessage::ReplyMessage;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
