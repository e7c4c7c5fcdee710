#include "platform/swayipc.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr size_t kHeaderSize = sizeof kMagic + 8;
// sway's trees are a few kilobytes per window; this bounds a broken answer.
constexpr uint32_t kMaxPayload = 64u * 1024 * 1024;

QRect RectOf(const QJsonValue& value) {
    const QJsonObject r = value.toObject();
    return QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                 r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt());
}

bool IsView(const QJsonObject& node) {
    return node.contains(QLatin1String("shell"));
}

SwayWindow WindowOf(const QJsonObject& node, bool floating) {
    SwayWindow w;
    w.rect = RectOf(node.value(QLatin1String("rect")));
    w.pid = qint64(node.value(QLatin1String("pid")).toDouble());
    w.appId = node.value(QLatin1String("app_id")).toString();
    const QJsonObject props = node.value(QLatin1String("window_properties")).toObject();
    if (w.appId.isEmpty())
        w.appId = props.value(QLatin1String("class")).toString();
    w.title = node.value(QLatin1String("name")).toString();
    w.x11Window = quint32(node.value(QLatin1String("window")).toDouble());
    w.focused = node.value(QLatin1String("focused")).toBool();
    w.floating = floating;
    return w;
}

// Collects the visible views below node, in the tree's order.
void CollectViews(const QJsonObject& node, bool floating, std::vector<SwayWindow>& out,
                  std::vector<SwayWindow>& fullscreen) {
    if (IsView(node)) {
        if (!node.value(QLatin1String("visible")).toBool())
            return;
        SwayWindow w = WindowOf(node, floating);
        if (node.value(QLatin1String("fullscreen_mode")).toInt() != 0)
            fullscreen.push_back(std::move(w));
        else
            out.push_back(std::move(w));
        return;
    }
    for (const QJsonValue child : node.value(QLatin1String("nodes")).toArray())
        CollectViews(child.toObject(), floating, out, fullscreen);
    for (const QJsonValue child : node.value(QLatin1String("floating_nodes")).toArray())
        CollectViews(child.toObject(), true, out, fullscreen);
}

bool WaitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs) {
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, int(left));
        if (n > 0)
            return (p.revents & events) != 0;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Sends or receives all of the bytes before the deadline.
bool Transfer(int fd, bool sending, char* data, size_t size, const QElapsedTimer& clock,
              int timeoutMs) {
    while (size > 0) {
        if (!WaitFor(fd, sending ? POLLOUT : POLLIN, clock, timeoutMs))
            return false;
        const ssize_t n = sending ? send(fd, data, size, MSG_NOSIGNAL) : recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

std::vector<SwayWindow> ParseSwayTree(const QByteArray& json) {
    std::vector<SwayWindow> windows;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.value(QLatin1String("type")).toString() != QLatin1String("root"))
        return windows;
    for (const QJsonValue outputValue : root.value(QLatin1String("nodes")).toArray()) {
        const QJsonObject output = outputValue.toObject();
        if (output.value(QLatin1String("name")).toString() == QLatin1String("__i3"))
            continue; // the scratchpad
        for (const QJsonValue wsValue : output.value(QLatin1String("nodes")).toArray()) {
            const QJsonObject ws = wsValue.toObject();
            std::vector<SwayWindow> tiled, floating, fullscreen;
            for (const QJsonValue child : ws.value(QLatin1String("nodes")).toArray())
                CollectViews(child.toObject(), false, tiled, fullscreen);
            for (const QJsonValue child : ws.value(QLatin1String("floating_nodes")).toArray())
                CollectViews(child.toObject(), true, floating, fullscreen);
            windows.insert(windows.end(), fullscreen.begin(), fullscreen.end());
            windows.insert(windows.end(), floating.rbegin(), floating.rend());
            windows.insert(windows.end(), tiled.begin(), tiled.end());
        }
    }
    return windows;
}

std::optional<SwayWindow> SwayWindowAt(const std::vector<SwayWindow>& windows, QPoint point,
                                       qint64 ignorePid) {
    for (const SwayWindow& w : windows)
        if ((ignorePid == 0 || w.pid != ignorePid) && w.rect.contains(point))
            return w;
    return std::nullopt;
}

std::unique_ptr<SwayIpc> SwayIpc::Open(const QString& socketPath, QString* why) {
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) {
        if (why)
            *why = path.isEmpty() ? QStringLiteral("SWAYSOCK is not set")
                                  : QStringLiteral("socket path too long");
        return nullptr;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    return std::unique_ptr<SwayIpc>(new SwayIpc(fd));
}

SwayIpc::~SwayIpc() {
    close(m_fd);
}

std::optional<QByteArray> SwayIpc::Request(uint32_t type, const QByteArray& payload,
                                           int timeoutMs) {
    if (m_broken)
        return std::nullopt;
    // A message cut short leaves the stream out of step: the connection is
    // given up then.
    m_broken = true;
    QElapsedTimer clock;
    clock.start();
    char header[kHeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    const uint32_t length = uint32_t(payload.size());
    std::memcpy(header + sizeof kMagic, &length, 4);
    std::memcpy(header + sizeof kMagic + 4, &type, 4);
    QByteArray message(header, sizeof header);
    message.append(payload);
    if (!Transfer(m_fd, true, message.data(), size_t(message.size()), clock, timeoutMs))
        return std::nullopt;

    if (!Transfer(m_fd, false, header, sizeof header, clock, timeoutMs) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    uint32_t answerLength = 0, answerType = 0;
    std::memcpy(&answerLength, header + sizeof kMagic, 4);
    std::memcpy(&answerType, header + sizeof kMagic + 4, 4);
    if (answerType != type || answerLength > kMaxPayload)
        return std::nullopt;
    QByteArray answer(qsizetype(answerLength), Qt::Uninitialized);
    if (!Transfer(m_fd, false, answer.data(), answerLength, clock, timeoutMs))
        return std::nullopt;
    m_broken = false;
    return answer;
}

std::optional<std::vector<SwayWindow>> SwayIpc::Windows(int timeoutMs) {
    const std::optional<QByteArray> tree = Request(kGetTree, {}, timeoutMs);
    if (!tree)
        return std::nullopt;
    return ParseSwayTree(*tree);
}
