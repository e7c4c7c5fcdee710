// The exported page as a real browser shows it: every picture loads at the
// chosen size, in page order, and the Japanese texts arrive intact.
#include "data/cdata.h"
#include "export/htmlexport.h"
#include "guidefixture.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
const QSize kWindow(640, 1000);
const QSize kPicture(160, 90);

bool near(QRgb pixel, QColor color) {
    return std::abs(qRed(pixel) - color.red()) < 60 &&
           std::abs(qGreen(pixel) - color.green()) < 60 &&
           std::abs(qBlue(pixel) - color.blue()) < 60;
}

// The smallest rectangle holding every 5 x 5 block of about that colour: a
// picture, not the thin strokes of a link of a similar colour.
QRect colorBox(const QImage& shot, QColor color) {
    const int w = shot.width(), h = shot.height();
    std::vector<char> match(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            match[size_t(y) * size_t(w) + size_t(x)] = near(shot.pixel(x, y), color);
    QRect box;
    for (int y = 0; y + 5 <= h; ++y) {
        for (int x = 0; x + 5 <= w; ++x) {
            bool all = true;
            for (int dy = 0; dy < 5 && all; ++dy)
                for (int dx = 0; dx < 5 && all; ++dx)
                    all = match[size_t(y + dy) * size_t(w) + size_t(x + dx)];
            if (all)
                box |= QRect(x, y, 5, 5);
        }
    }
    return box;
}
} // namespace

class TestHtmlBrowser : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_chromium;
    QString m_page;

    // Runs headless Chromium on the exported page with its own profile.
    QByteArray chromium(const QStringList& extra) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        const QStringList args = QStringList{"--headless",
                                             "--no-sandbox",
                                             "--disable-gpu",
                                             "--hide-scrollbars",
                                             "--force-device-scale-factor=1",
                                             "--user-data-dir=" + m_dir.filePath("profile")} +
                                 extra + QStringList{QUrl::fromLocalFile(m_page).toString()};
        p.start(m_chromium, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return QByteArray();
        }
        return p.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        QVERIFY2(!m_chromium.isEmpty(), "chromium is needed to test the exported page");
        CData data;
        // One picture of the chosen width (copied, taller: cut off), two of other
        // sizes (stretched).
        AddPage(data, SolidPicture(160, 200, Qt::red), 4, QString::fromUtf8("赤い画面です"));
        AddPage(data, SolidPicture(300, 100, Qt::green), 2, QString());
        AddPage(data, SolidPicture(50, 50, Qt::blue), 9, QString::fromUtf8("一行目<br />二行目"));
        m_page = m_dir.filePath(QStringLiteral("out/guide.html"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
        QVERIFY(ExportHtml(data, m_page, QString::fromUtf8("操作の手順"), kPicture.width(),
                           kPicture.height()));
    }

    void picturesLoadAtTheChosenSize() {
        const QString shotPath = m_dir.filePath(QStringLiteral("shot.png"));
        chromium({QStringLiteral("--window-size=%1,%2").arg(kWindow.width()).arg(kWindow.height()),
                  "--screenshot=" + shotPath});
        const QImage shot = QImage(shotPath).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), kWindow);
        // Kept for the README.
        shot.save(QStringLiteral(PICTRA_BINARY_DIR "/html-export-screenshot.png"));

        int previousBottom = -1;
        for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            const QRect box = colorBox(shot, color);
            QVERIFY2(box.isValid(), qPrintable(color.name() + " picture not shown"));
            QCOMPARE(box.size(), kPicture);
            // Centred, and below the previous page's picture.
            QVERIFY(std::abs(box.center().x() - kWindow.width() / 2) <= 2);
            QVERIFY(box.top() > previousBottom);
            previousBottom = box.bottom();
        }
        // The title above the first picture is drawn: dark glyph pixels.
        const QRect red = colorBox(shot, Qt::red);
        int dark = 0;
        for (int y = 0; y < red.top(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    }

    void textsArriveAsUtf8() {
        const QString dom = QString::fromUtf8(chromium({"--dump-dom"}));
        QVERIFY2(dom.contains(QString::fromUtf8("<title>操作の手順</title>")), qPrintable(dom));
        QVERIFY(dom.contains(QString::fromUtf8("<h1>操作の手順</h1>")));
        QVERIFY(dom.contains(QString::fromUtf8("<br>赤い画面です</p>")));
        QVERIFY(dom.contains(QString::fromUtf8("一行目<br>二行目")));
        QVERIFY(dom.contains(QStringLiteral("src=\"images/image2.jpg\"")));
        QVERIFY(dom.contains(QString::fromUtf8("マニュアル作成<a href=")));
    }
};

QTEST_GUILESS_MAIN(TestHtmlBrowser)
#include "test_htmlbrowser.moc"
