#include "app/commandbus.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>

#include <climits>

namespace {
QString MethodOf(RemoteRequest::Command command) {
    switch (command) {
    case RemoteRequest::Command::Capture:
        return QStringLiteral("Capture");
    case RemoteRequest::Command::Pick:
        return QStringLiteral("Pick");
    case RemoteRequest::Command::Target:
        return QStringLiteral("Target");
    }
    return {};
}
} // namespace

int SendToRunningProgram(const RemoteRequest& request, QString& err, QDBusConnection bus) {
    if (!bus.isConnected()) {
        err = QStringLiteral("pictra: %1\n")
                  .arg(QCoreApplication::translate("CommandLine",
                                                   "セッションバスにつながりません。実行中の "
                                                   "Nemor Pictra にコマンドを送れません。(%1)")
                           .arg(bus.lastError().message()));
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(CommandBus::kService), QLatin1String(CommandBus::kPath),
        QLatin1String(CommandBus::kInterface), MethodOf(request.command));
    if (request.command == RemoteRequest::Command::Target)
        call << request.area.x() << request.area.y() << request.area.width()
             << request.area.height();
    // The program answers once the command is done, which may wait for the
    // user (the target's choice, the desktop's question): no time limit. A
    // program that is not running is not started for the command: it would
    // have no target to capture.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, INT_MAX);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            err = QStringLiteral("pictra: %1\n")
                      .arg(QCoreApplication::translate(
                          "CommandLine", "Nemor Pictra は起動していません。先に pictra "
                                         "を起動してから、もう一度実行してください。"));
        else
            err = QStringLiteral("pictra: %1\n")
                      .arg(QCoreApplication::translate(
                               "CommandLine",
                               "実行中の Nemor Pictra がコマンドに答えませんでした。(%1: %2)")
                               .arg(name, reply.errorMessage()));
        return 1;
    }
    const QString answer = reply.arguments().value(0).toString();
    if (answer.isEmpty())
        return 0;
    err = QStringLiteral("pictra: %1\n").arg(answer);
    return 1;
}
