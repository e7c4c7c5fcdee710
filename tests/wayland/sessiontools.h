#pragma once

// What the tests inside a Wayland session share: the pattern window, the
// portal's screen copy and its permission, and the pattern looked for in a
// picture.

#include "../e2e/patternpixel.h"
#include "platform/portalscreenshot.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QString>

#include <optional>

// Stores the answer the screenshot portal gives programs outside a sandbox
// ("yes" or "no").
inline bool SetScreenshotPermission(const QString& answer) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
        QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
        QStringLiteral("SetPermission"));
    call << QStringLiteral("screenshot") << true << QStringLiteral("screenshot") << QString()
         << QStringList{answer};
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// Starts the pattern window of the given size; true once it is shown.
inline bool StartPatternWindow(QProcess& process, QSize size, const QString& title) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("pictra_waylandpattern"),
                  {QString::number(size.width()), QString::number(size.height()), title});
    return process.waitForStarted(5000) && process.waitForReadyRead(10000) &&
           process.readLine().trimmed() == "ready";
}

// Where the pattern of the given size differs from the image at origin: the
// first differing pixel, or an empty string.
inline QString PatternMismatch(const QImage& image, QPoint origin, QSize size) {
    if (!QRect(QPoint(0, 0), image.size()).contains(QRect(origin, size)))
        return QStringLiteral("the pattern does not fit into the picture");
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const PatternRgb want = PatternPixel(x, y);
            const QRgb got = image.pixel(origin.x() + x, origin.y() + y);
            if (qRed(got) != want.r || qGreen(got) != want.g || qBlue(got) != want.b)
                return QStringLiteral("(%1,%2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(got).name(), QColor(want.r, want.g, want.b).name());
        }
    return {};
}

// The top-left corner of the pattern's first eight pixels in the picture.
inline std::optional<QPoint> FindPattern(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 8 <= image.width(); ++x) {
            bool match = true;
            for (int i = 0; i < 8 && match; ++i) {
                const PatternRgb want = PatternPixel(i, 0);
                match = image.pixel(x + i, y) == qRgb(want.r, want.g, want.b);
            }
            if (match)
                return QPoint(x, y);
        }
    return std::nullopt;
}

// One portal copy on the session bus, waited for.
inline PortalScreenshot::Result PortalCopy(int waitMs = 30000) {
    PortalScreenshot shot;
    QSignalSpy finished(&shot, &PortalScreenshot::Finished);
    if (!shot.Start() || !finished.wait(waitMs))
        return {{}, PortalScreenshot::Failure::Failed, QStringLiteral("no answer in time")};
    return finished.first().first().value<PortalScreenshot::Result>();
}
