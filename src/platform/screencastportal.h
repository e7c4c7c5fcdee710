#pragma once

#include "platform/portalrequest.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QDBusPendingCallWatcher;

// A screen-cast session of the desktop portal (org.freedesktop.portal.ScreenCast)
// showing the monitors, on a D-Bus connection, the session bus by default.
//
// Start() goes through the portal's steps, each a PortalRequest (so each
// answer is subscribed to before its call): the session is created, its
// sources chosen (monitors, several if the user likes, the cursor left out,
// to be remembered until the user revokes it, restored from an earlier
// session's token where one is given), started (where the desktop asks the
// user which monitors to share; Asking is emitted once that answer is late),
// and the PipeWire remote to read the streams through opened. Started is
// emitted exactly once for every Start(), from the event loop, with the
// streams and the remote, or with why not. A restore token the desktop
// refuses is dropped and the session started once more without it, so the
// desktop asks as it would without one. A session that started stays open
// until Close() or until the desktop ends it (Closed).
class ScreenCastPortal : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        None,
        NoPortal,      // no portal service, or one without the ScreenCast interface
        Refused,       // the user cancelled the desktop's question, or the desktop said no
        PortalStopped, // the portal left the bus before it answered
        Failed,        // any other error or answer of the portal
        NoAnswer,      // a step went unanswered within the answer limit
        NoStreams,     // the session started without a monitor to read
        Cancelled,     // Cancel() was called while starting
    };
    struct Stream {
        // The PipeWire node that carries the monitor's pictures.
        quint32 node = 0;
        // Where the monitor lies in the desktop's layout (logical
        // coordinates); empty when the portal does not say.
        QRect rect;
    };
    struct Result {
        Failure failure = Failure::None;
        // The D-Bus error or the portal's answer code, for the message.
        QString detail;
        std::vector<Stream> streams;
        // The connection to PipeWire that the streams are read through.
        QDBusUnixFileDescriptor remote;
        // What restores this session's choice next time without asking;
        // empty when the desktop gave none.
        QString restoreToken;
        // The restore token given was used up (a desktop takes each token
        // once): what to keep is restoreToken.
        bool tokenSpent = false;
        // The desktop refused the restore token given, and the session was
        // started again without it.
        bool tokenRefused = false;
        // From Start() to the answer, in milliseconds.
        qint64 elapsedMs = 0;
    };

    static constexpr const char* kInterface = "org.freedesktop.portal.ScreenCast";
    static constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
    // The portal's values of the options sent.
    static constexpr uint kMonitorSources = 1;
    static constexpr uint kCursorHidden = 1;
    static constexpr uint kPersistUntilRevoked = 2;

    explicit ScreenCastPortal(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);
    // Closes the session.
    ~ScreenCastPortal() override;

    // For the next Start(): the window the desktop's question belongs to
    // (the portal's form, as PortalScreenshot::X11ParentWindow gives it),
    // the token of an earlier session, how long each step may wait.
    void SetParentWindow(const QString& parent) { m_parentWindow = parent; }
    void SetRestoreToken(const QString& token) { m_restoreToken = token; }
    void SetAnswerLimitMs(int ms) { m_answerLimitMs = ms; }

    // Starts a session. False (and nothing is emitted) while one is starting
    // or open.
    bool Start();
    // Gives up a session that is starting (Started comes with Cancelled) or
    // closes an open one.
    void Cancel();
    // Closes the open session, or gives up one that is starting; nothing is
    // emitted.
    void Close();
    bool IsStarting() const { return m_step != Step::Idle && m_step != Step::Open; }
    bool IsOpen() const { return m_step == Step::Open; }
    // The session's object path while there is one.
    QString SessionPath() const { return m_sessionPath; }
    // One more connection to PipeWire for the open session's streams (each
    // connection carries one client: a second stream needs its own), waited
    // for up to a few seconds; invalid and why when there is none.
    QDBusUnixFileDescriptor OpenRemote(QString* why = nullptr);

    // The sentence to show for a failure, in the program's language; empty
    // for None and Cancelled.
    static QString FailureMessage(const Result& result);

signals:
    void Asking();
    void Started(const ScreenCastPortal::Result& result);
    // The desktop ended the open session (the user stopped sharing, the
    // portal went away).
    void Closed();

private slots:
    void OnSessionClosed(const QDBusMessage& message);

private:
    enum class Step { Idle, CreateSession, SelectSources, Start, OpenRemote, Open };

    void CreateSession();
    void Request(Step step, const QString& method, const QVariantList& arguments,
                 const QVariantMap& options);
    void OnAnswer(const PortalRequest::Reply& reply);
    void OnSessionCreated(const QVariantMap& results);
    void OnStarted(const QVariantMap& results);
    void OnRemote(QDBusPendingCallWatcher* call);
    // The desktop would not take the restore token: start again without it.
    bool RetryWithoutToken();
    void Fail(Failure failure, const QString& detail);
    void Finish();
    void CloseSession();
    void WatchSession(const QString& path);
    void Unwatch();

    QDBusConnection m_bus;
    QString m_parentWindow;
    QString m_restoreToken;
    int m_answerLimitMs = 0;

    Step m_step = Step::Idle;
    bool m_asked = false;
    QString m_sessionPath;
    bool m_watching = false;
    QString m_tokenSent;
    qint64 m_startedMs = 0;
    Result m_result;
    std::unique_ptr<PortalRequest> m_request;
    std::unique_ptr<QDBusPendingCallWatcher> m_remoteCall;
};

Q_DECLARE_METATYPE(ScreenCastPortal::Result)
