#pragma once

#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QWindow>

#include <memory>

// A window of another process for the tests: the pattern window (our own small
// X client) or any X program, started, waited for and killed with the object.
class ForeignWindow {
public:
    ForeignWindow() = default;
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Starts the pattern window with its client area at rect and waits until
    // the window manager shows it. False when it did not come up.
    bool StartPattern(const QRect& rect, const QString& title = QStringLiteral("pattern"));
    // Starts any X program and waits until its first window is on view.
    bool StartProgram(const QString& program, const QStringList& args = {});
    void Kill();

    WId Id() const { return m_id; }
    bool IsRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

private:
    std::unique_ptr<QProcess> m_process;
    WId m_id = 0;
};

// What independent X tools say about a window.
struct XToolGeometry {
    QRect client; // xwininfo: absolute upper-left corner, width and height
    int left = 0, right = 0, top = 0, bottom = 0; // xprop _NET_FRAME_EXTENTS
    QMargins shadows;                             // xprop _GTK_FRAME_EXTENTS
    // The window as the user sees it.
    QRect Outer() const {
        return client.adjusted(-left, -top, right, bottom).marginsRemoved(shadows);
    }
};
bool QueryWithXTools(WId window, XToolGeometry& out);

// Runs a command to its end and returns its standard output; ok (when given)
// says whether it ran and exited with 0.
QByteArray RunTool(const QString& program, const QStringList& args, bool* ok = nullptr,
                   int timeoutMs = 10000);
// Waits until the window manager has mapped the window (xwininfo says IsViewable).
bool WaitViewable(WId window, int timeoutMs = 5000);
// The path of the pattern window program.
QString PatternWindowProgram();
