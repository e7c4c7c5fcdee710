#pragma once

#include "platform/portalrequest.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>

// One screen copy through the desktop portal (org.freedesktop.portal.Screenshot,
// non-interactive) on a D-Bus connection, the session bus by default.
//
// Asynchronous, one PortalRequest (see there): Start() returns at once and
// Finished is emitted exactly once for every copy started, always from the
// event loop. The copy fails at once when no portal is on the bus, and waits
// for the desktop's answer while the desktop may be asking the user: only
// after AnswerLimitMs() without one does it fail with NoAnswer (some portals
// drop the user's answer when their own dialog call times out, and then none
// ever comes). The file the portal returns is read and then removed.
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        None,
        NoPortal,      // no portal service, or one without the Screenshot interface
        Refused,       // the desktop or the user said no
        PortalStopped, // the portal left the bus before it answered
        Unreadable,    // the answer named no picture that could be read
        Failed,        // any other error or answer of the portal
        NoAnswer,      // nothing came within AnswerLimitMs()
        Cancelled,     // Cancel() was called
    };
    struct Result {
        // The whole screen layout in the portal's pixels (device pixels),
        // null on failure.
        QImage picture;
        Failure failure = Failure::None;
        // The D-Bus error, the portal's answer code or the file, for the message.
        QString detail;
        // How long the portal took to answer, in milliseconds.
        qint64 elapsedMs = 0;
    };

    static constexpr const char* kService = PortalRequest::kService;
    static constexpr const char* kPath = PortalRequest::kPath;
    static constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";
    static constexpr int kAskingAfterMs = PortalRequest::kAskingAfterMs;
    static constexpr int kDefaultAnswerLimitMs = PortalRequest::kDefaultAnswerLimitMs;

    explicit PortalScreenshot(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);
    ~PortalScreenshot() override;

    // Starts one copy. False (and nothing is emitted) while one is running.
    bool Start();
    // Gives up the running copy: the portal's request is closed and Finished
    // comes with Failure::Cancelled.
    void Cancel() { m_request.Cancel(); }
    bool IsRunning() const { return m_request.IsRunning(); }
    int AnswerLimitMs() const { return m_request.AnswerLimitMs(); }
    // For the next Start().
    void SetAnswerLimitMs(int ms) { m_request.SetAnswerLimitMs(ms); }
    // The window the desktop's question belongs to, in the portal's form
    // ("x11:" and the X window id in hexadecimal); none by default.
    void SetParentWindow(const QString& parent) { m_parentWindow = parent; }
    static QString X11ParentWindow(quint32 window) {
        return QStringLiteral("x11:") + QString::number(window, 16);
    }
    // The request path the running copy listens on.
    QString RequestPath() const { return m_request.RequestPath(); }

    // The sentence to show for a failure, in the program's language; empty
    // for None and Cancelled.
    static QString FailureMessage(const Result& result);
    // The status-bar text while the desktop may be asking the user.
    static QString AskingMessage();

signals:
    void Asking();
    void Finished(const PortalScreenshot::Result& result);

private:
    void OnFinished(const PortalRequest::Reply& reply);

    PortalRequest m_request;
    QString m_parentWindow;
};

Q_DECLARE_METATYPE(PortalScreenshot::Result)

// Reads the picture a portal handed over as a file URI and removes the file.
// A URI that names no local regular file, or a file that is no picture, gives
// a null image and why in `why`; such a file is removed all the same, since it
// was made for this one request.
QImage TakePortalPicture(const QString& uri, QString& why);
