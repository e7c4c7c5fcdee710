#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>

class CMainFrame;

// The commands that other processes send the running program over the
// session bus (pictra --capture, --pick, --target; a desktop shortcut runs
// them while another program has the focus). Each runs the main window's
// command as its toolbar would, one after the other in the order they came;
// the answer goes back once the command is done: an empty text, or what the
// user was told. While a dialog of the program is open, a command is
// refused.
class CommandService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.nemor.Pictra")
public:
    explicit CommandService(CMainFrame& frame, QObject* parent = nullptr);
    ~CommandService() override;

    // Puts the object and the service name on the bus. A second running
    // program waits in the bus's queue for the name. False, and why, when the
    // bus cannot be reached.
    bool Register(QDBusConnection bus, QString* why = nullptr);

    // The answer to a command that comes while a dialog is open.
    static QString BusyMessage();

public slots:
    Q_SCRIPTABLE QString Capture();
    Q_SCRIPTABLE QString Pick();
    Q_SCRIPTABLE QString Target(int x, int y, int width, int height);

private:
    // Queues the command and answers the call once it has run; called
    // without a bus (directly), runs it at once.
    QString Enqueue(std::function<QString()> command);
    void RunNext();

    struct Pending {
        QDBusConnection connection;
        QDBusMessage call;
        std::function<QString()> run;
    };
    CMainFrame& m_frame;
    std::deque<Pending> m_queue;
    bool m_running = false;
    QDBusConnection m_bus{QString()};
    bool m_registered = false;
};
