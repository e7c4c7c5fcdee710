#include "app/commandservice.h"

#include "app/cmainframe.h"
#include "app/commandbus.h"
#include "data/guideinuse.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QTimer>

CommandService::CommandService(CMainFrame& frame, QObject* parent)
    : QObject(parent), m_frame(frame) {
    // A command of the toolbar that was running has ended: the next may run.
    connect(&frame, &CMainFrame::CaptureCommandFinished, this,
            [this] { QTimer::singleShot(0, this, &CommandService::RunNext); });
}

CommandService::~CommandService() {
    for (Pending& pending : m_queue)
        pending.connection.send(
            pending.call.createErrorReply(QDBusError::Failed, tr("Nemor Pictra が終了しました。")));
    if (m_registered) {
        m_bus.unregisterObject(QLatin1String(CommandBus::kPath));
        m_bus.interface()->unregisterService(QLatin1String(CommandBus::kService));
    }
}

bool CommandService::Register(QDBusConnection bus, QString* why) {
    auto fail = [&](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!bus.isConnected())
        return fail(bus.lastError().message().isEmpty() ? QStringLiteral("no session bus")
                                                        : bus.lastError().message());
    if (!bus.registerObject(QLatin1String(CommandBus::kPath), this,
                            QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("the object %1 is taken").arg(QLatin1String(CommandBus::kPath)));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(CommandBus::kService),
                                         QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        bus.unregisterObject(QLatin1String(CommandBus::kPath));
        return fail(reply.error().message());
    }
    m_bus = bus;
    m_registered = true;
    return true;
}

QString CommandService::BusyMessage() {
    return tr("Nemor Pictra のダイアログが開いています。ダイアログを閉じてから、"
              "もう一度実行してください。");
}

QString CommandService::Capture() {
    return Enqueue([this] { return m_frame.Capture(); });
}

QString CommandService::Pick() {
    return Enqueue([this] { return m_frame.Pick(); });
}

QString CommandService::Target(int x, int y, int width, int height) {
    const QRect area(x, y, width, height);
    return Enqueue([this, area] { return m_frame.Target(area); });
}

QString CommandService::Enqueue(std::function<QString()> command) {
    if (!calledFromDBus())
        return command();
    // The answer waits until the command has run, after those before it.
    setDelayedReply(true);
    m_queue.push_back({connection(), message(), std::move(command)});
    QTimer::singleShot(0, this, &CommandService::RunNext);
    return {};
}

void CommandService::RunNext() {
    if (m_running || m_queue.empty() || m_frame.IsCommandRunning())
        return;
    Pending next = std::move(m_queue.front());
    m_queue.pop_front();
    QString answer;
    // A dialog of the program (or an export reading the guide) waits for the user.
    if (QApplication::activeModalWidget() || IsGuideInUse()) {
        answer = BusyMessage();
    } else {
        m_running = true;
        answer = next.run();
        m_running = false;
    }
    next.connection.send(next.call.createReply(answer));
    if (!m_queue.empty())
        QTimer::singleShot(0, this, &CommandService::RunNext);
}
