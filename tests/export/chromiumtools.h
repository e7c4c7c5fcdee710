#pragma once

// Opening exported pages in a real headless Chromium, with a profile of its
// own and nothing reaching the network.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <unistd.h>

#include <cstdlib>
#include <vector>

inline QString ChromiumProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// Runs Chromium on the page; its standard output, empty when it failed.
inline QByteArray RunChromium(const QString& page, const QString& profile,
                              const QStringList& extra) {
    QStringList args{"--headless",
                     "--disable-gpu",
                     "--hide-scrollbars",
                     "--force-device-scale-factor=1",
                     "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update",
                     "--disable-default-apps",
                     "--disable-extensions",
                     "--disable-sync",
                     "--user-data-dir=" + profile};
    // Its sandbox cannot start for root.
    if (::geteuid() == 0)
        args << "--no-sandbox";
    args << extra << QUrl::fromLocalFile(page).toString();
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(ChromiumProgram(), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

inline bool NearColor(QRgb pixel, QColor color, int tolerance = 60) {
    return std::abs(qRed(pixel) - color.red()) < tolerance &&
           std::abs(qGreen(pixel) - color.green()) < tolerance &&
           std::abs(qBlue(pixel) - color.blue()) < tolerance;
}

// The smallest rectangle holding every 4 x 4 block of about that colour.
inline QRect ColorBox(const QImage& shot, QColor color) {
    const int w = shot.width(), h = shot.height();
    std::vector<char> match(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            match[size_t(y) * size_t(w) + size_t(x)] = NearColor(shot.pixel(x, y), color);
    QRect box;
    for (int y = 0; y + 4 <= h; ++y) {
        for (int x = 0; x + 4 <= w; ++x) {
            bool all = true;
            for (int dy = 0; dy < 4 && all; ++dy)
                for (int dx = 0; dx < 4 && all; ++dx)
                    all = match[size_t(y + dy) * size_t(w) + size_t(x + dx)];
            if (all)
                box |= QRect(x, y, 4, 4);
        }
    }
    return box;
}
