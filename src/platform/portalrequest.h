#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <memory>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// One request to the desktop portal (org.freedesktop.portal.Desktop): a method
// call whose answer comes later, as the Response signal of the request object
// the call names.
//
// Asynchronous: Start() returns at once and Finished is emitted exactly once
// for every request started, always from the event loop, never from inside
// Start(). The Response signals are subscribed to before the call (the
// handle_token names the request's path in advance), so an answer cannot be
// missed, not even one that comes before the call's reply; a portal that
// answers on a path of its own is followed there. The request fails at once
// when no portal is on the bus or can be started, and when the portal leaves
// the bus before it answered. While the portal is there the desktop may be
// asking the user (Asking is emitted once the answer is late), so the request
// waits for the answer: only after AnswerLimitMs() without one does it fail
// with NoAnswer, and the portal is told that the request is given up.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Answered,      // the portal answered: see code and results
        NoPortal,      // no portal service, or one without the interface or method
        PortalStopped, // the portal left the bus before it answered
        Failed,        // the call failed otherwise, or the answer was malformed
        NoAnswer,      // nothing came within AnswerLimitMs()
        Cancelled,     // Cancel() was called
    };
    struct Reply {
        Outcome outcome = Outcome::Failed;
        // The portal's answer: 0 done, 1 the user cancelled, 2 ended otherwise.
        uint code = 0;
        QVariantMap results;
        // The D-Bus error, for the message.
        QString detail;
        // How long the portal took to answer, in milliseconds.
        qint64 elapsedMs = 0;
    };

    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
    // After this long without an answer the desktop is probably asking the user.
    static constexpr int kAskingAfterMs = 1000;
    // Long enough for a person to read and answer the desktop's question.
    static constexpr int kDefaultAnswerLimitMs = 120000;

    explicit PortalRequest(QDBusConnection bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);
    ~PortalRequest() override;

    // Calls interface.method on the portal with the arguments, then the
    // options (which get the handle_token). False (and nothing is emitted)
    // while a request is running.
    bool Start(const QString& interface, const QString& method, const QVariantList& arguments,
               QVariantMap options);
    // Gives up the running request: the portal's request is closed and
    // Finished comes with Outcome::Cancelled.
    void Cancel();
    bool IsRunning() const { return m_running; }
    int AnswerLimitMs() const { return m_answerLimit.interval(); }
    // For the next Start().
    void SetAnswerLimitMs(int ms) { m_answerLimit.setInterval(ms); }
    // The request path the running request listens on.
    QString RequestPath() const { return m_requestPath; }
    QDBusConnection Bus() const { return m_bus; }

    // A token for handle_token or session_handle_token, new at every call.
    static QString NewToken();
    // The path the portal gives the object of a token: kind is "request" or
    // "session".
    static QString ObjectPath(const QDBusConnection& bus, const QString& kind,
                              const QString& token);
    // Errors of a call that mean no usable portal is there.
    static bool MeansNoPortal(const QString& errorName);

signals:
    void Asking();
    void Finished(const PortalRequest::Reply& reply);

private slots:
    void OnResponse(const QDBusMessage& message);

private:
    void OnReply(QDBusPendingCallWatcher* call);
    void Subscribe(const QString& path);
    void Unsubscribe();
    void Finish(Reply reply);
    void CloseRequest(const QString& path);
    void FinishLater(Outcome outcome, const QString& detail);

    QDBusConnection m_bus;
    bool m_running = false;
    QString m_requestPath;
    bool m_subscribed = false;
    // Answers on paths not (yet) known to be this request's.
    QHash<QString, QDBusMessage> m_early;
    QTimer m_asking;
    QTimer m_answerLimit;
    qint64 m_startedMs = 0;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::unique_ptr<QDBusPendingCallWatcher> m_call;
};

Q_DECLARE_METATYPE(PortalRequest::Reply)
