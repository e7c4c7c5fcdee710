#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A window that sway shows, as its IPC tree tells it.
struct SwayWindow {
    // The window on screen in layout coordinates, borders and title bar included.
    QRect rect;
    qint64 pid = 0;
    // The Wayland app id, or the X11 class for an XWayland window.
    QString appId;
    QString title;
    // The X window id of an XWayland window, 0 for a native one.
    quint32 x11Window = 0;
    bool focused = false;
    bool floating = false;
};

// The windows on the workspaces sway shows, the topmost first: on each output
// a fullscreen window, then the floating ones (the one raised last first),
// then the tiled ones. Hidden windows (other workspaces, the scratchpad, tabs
// in the background) are left out. Empty for text that is not sway's tree.
std::vector<SwayWindow> ParseSwayTree(const QByteArray& json);

// The topmost window of the list containing the point, leaving out those of
// the process ignorePid (our own windows); nullopt where there is none.
std::optional<SwayWindow> SwayWindowAt(const std::vector<SwayWindow>& windows, QPoint point,
                                       qint64 ignorePid = 0);

// A connection to sway's IPC socket (SWAYSOCK). Every call waits at most
// timeoutMs for the answer; a compositor that does not answer in time, or
// answers with something else, gives nullopt.
class SwayIpc {
public:
    static constexpr uint32_t kGetTree = 4;
    static constexpr int kDefaultTimeoutMs = 2000;

    // nullptr when the socket cannot be reached; why (when given) says why.
    static std::unique_ptr<SwayIpc> Open(const QString& socketPath, QString* why = nullptr);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // One message and its answer's payload. After a failed one the
    // connection answers nullopt for good.
    std::optional<QByteArray> Request(uint32_t type, const QByteArray& payload = {},
                                      int timeoutMs = kDefaultTimeoutMs);
    // The shown windows, topmost first (ParseSwayTree over GET_TREE).
    std::optional<std::vector<SwayWindow>> Windows(int timeoutMs = kDefaultTimeoutMs);

private:
    explicit SwayIpc(int fd) : m_fd(fd) {}
    int m_fd;
    bool m_broken = false;
};
