#pragma once

// The real program's windows on a real X server, seen from outside as a user
// sees them: found by name with xdotool, measured with xwininfo and xprop,
// looked at in screenshots of the root window.

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Runs a command and returns its standard output, trimmed.
inline QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline void Xdotool(const QStringList& args) {
    Run(QStringLiteral("xdotool"), args);
}

inline QImage Screen() {
    // A folder of its own: other runs of a test may take screenshots too.
    const QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("screen.png"));
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), png});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

inline bool IsWhite(QRgb c) {
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}
inline bool IsInk(QRgb c) {
    return qGray(c) < 110;
}

// The first shown window whose name matches the regular expression, of the
// process pid when it is not 0, and modal when asked for (a message box);
// empty when none appears within the time.
inline QString WaitForWindow(const QString& name, qint64 pid = 0, int milliseconds = 20000,
                             bool modal = false) {
    QElapsedTimer timer;
    timer.start();
    QStringList args{QStringLiteral("search"), QStringLiteral("--onlyvisible")};
    if (pid != 0) // both the process and the name, not either
        args << QStringLiteral("--all") << QStringLiteral("--pid") << QString::number(pid);
    args << QStringLiteral("--name") << name;
    do {
        const QStringList found =
            Run(QStringLiteral("xdotool"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : found) {
            if (!modal || Run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
                              .contains(QLatin1String("_NET_WM_STATE_MODAL")))
                return window;
        }
        QTest::qWait(100);
    } while (timer.elapsed() < milliseconds);
    return {};
}

inline QString WindowName(const QString& window) {
    return Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
}

// A top-level window: its client area on the screen and the page list it shows.
struct ProgramWindow {
    QString id;
    QPoint client;
    QSize clientSize;

    // The client area's position on the screen and its size.
    void ReadGeometry() {
        const QString out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        auto value = [&](const char* key) {
            const int at = out.indexOf(QLatin1String(key));
            return at < 0 ? -1
                          : out.mid(at + int(qstrlen(key)))
                                .section(QLatin1Char('\n'), 0, 0)
                                .trimmed()
                                .toInt();
        };
        client = QPoint(value("Absolute upper-left X:"), value("Absolute upper-left Y:"));
        clientSize = QSize(value("Width:"), value("Height:"));
    }

    // left, right, top, bottom decorations the window manager put around it.
    QList<int> FrameExtents() const {
        const QString out = Run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
        QList<int> values;
        for (const QString& v : out.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
            values << v.trimmed().toInt();
        return values.size() == 4 ? values : QList<int>{0, 0, 0, 0};
    }

    // The vertical bands of text in the page list's description column, in
    // screen coordinates: one band per row. The list is the first tall run of
    // white (or row-highlight blue) lines at the window's left edge; the text
    // is looked for left of the balloon, which starts at x 100.
    QList<QPair<int, int>> RowBands(const QImage& screen) const {
        auto listLine = [&](int y) {
            const QRgb c = screen.pixel(client.x() + 3, y);
            return IsWhite(c) || (qRed(c) > 150 && qBlue(c) - qRed(c) >= 8);
        };
        int top = -1, bottom = -1;
        for (int y = client.y() + 30; y < client.y() + clientSize.height() / 2; ++y) {
            if (!listLine(y)) {
                if (top >= 0 && y - top > 30) {
                    bottom = y - 1;
                    break;
                }
                top = -1;
            } else if (top < 0) {
                top = y;
            }
        }
        QList<QPair<int, int>> bands;
        if (top < 0 || bottom < 0)
            return bands;
        int start = -1;
        for (int y = top; y <= bottom; ++y) {
            bool ink = false;
            for (int x = client.x() + 6; x <= client.x() + 90 && !ink; ++x)
                ink = IsInk(screen.pixel(x, y));
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                bands.append({start, y - 1});
                start = -1;
            }
        }
        return bands;
    }
};
