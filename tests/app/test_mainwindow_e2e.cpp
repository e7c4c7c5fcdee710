// The real program on a real X server with a window manager: started with a
// guide of three pages on its command line, it shows the guide's name in the
// caption, stands at the screen's corner, lists the three pages and shows
// the picture of the row clicked. Leaves a screenshot of the window for the
// README (in $PICTRA_SCREENSHOT_DIR, else the build folder); with
// PICTRA_SCREENSHOT_LANG=en the program and its guide speak English and the
// screenshot is mainwindow-en.png.
#include "data/cdata.h"
#include "data/projectfile.h"
#include "programwindow.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The title colours of the three pages' pictures: what the picture pane shows.
const QRgb kTitleColors[] = {qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 70, 200)};

// A small window of a program being documented, with its title bar in the
// page's colour and a balloon pointing at one of its buttons.
CImage PagePicture(int page) {
    CImage picture;
    picture.Create(260, 180);
    QImage& image = picture.image();
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.fillRect(0, 0, 260, 24, QColor(kTitleColors[page]));
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, 240, 24), Qt::AlignVCenter,
               QStringLiteral("Setup - step %1").arg(page + 1));
    p.setPen(Qt::black);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == page ? QColor(255, 255, 255) : QColor(220, 220, 220));
        p.drawRect(20 + i * 80, 130, 60, 26);
    }
    p.setBrush(QColor(255, 250, 230));
    p.setPen(QColor(160, 80, 0));
    p.drawRect(30 + page * 40, 50, 110, 40);
    return picture;
}

int CountColor(const QImage& image, const QRect& area, QRgb color) {
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

} // namespace

class TestMainWindowE2E : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QProcess pictra;
    ProgramWindow win;

    bool english() const { return qEnvironmentVariable("PICTRA_SCREENSHOT_LANG") == "en"; }

private slots:
    void initTestCase() {
        CData guide;
        const char* steps[] = {"手順1 インストーラを起動します", "手順2 「次へ」を押します",
                               "手順3 「完了」を押します"};
        const char* englishSteps[] = {"Step 1 Start the installer", "Step 2 Press \"Next\"",
                                      "Step 3 Press \"Finish\""};
        for (int i = 0; i < 3; ++i)
            guide.pages.emplace_back(PagePicture(i), i,
                                     QString::fromUtf8(english() ? englishSteps[i] : steps[i]));
        guide.nextCaptureNumber = 3;
        QVERIFY(WriteProject(dir.filePath(QStringLiteral("guide.pictra")), guide).Ok());

        if (english()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PICTRA_LANG"), QStringLiteral("en"));
            pictra.setProcessEnvironment(env);
        }
        pictra.setProcessChannelMode(QProcess::ForwardedChannels);
        pictra.start(QStringLiteral(PICTRA_BINARY_DIR "/pictra"),
                     {dir.filePath(QStringLiteral("guide.pictra"))});
        QVERIFY(pictra.waitForStarted());
        win.id = WaitForWindow(QStringLiteral("Nemor Pictra 0.9"), pictra.processId());
        QVERIFY2(!win.id.isEmpty(), "the main window did not appear");
        QTest::qWait(800); // let the window manager place it and the views paint
    }
    void cleanupTestCase() {
        pictra.terminate();
        if (!pictra.waitForFinished(5000))
            pictra.kill();
    }

    void captionNamesTheGuide() {
        QCOMPARE(WindowName(win.id), QString::fromUtf8("guide.pictra - Nemor Pictra 0.9"));
    }

    void frameStandsAtTheTopLeftCorner() {
        win.ReadGeometry();
        const QList<int> e = win.FrameExtents(); // left, right, top, bottom
        QCOMPARE(win.client - QPoint(e[0], e[2]), QPoint(0, 0));
        QCOMPARE(win.clientSize + QSize(e[0] + e[1], e[2] + e[3]), QSize(300, 700));
    }

    void listsThreeRowsAndShowsTheClickedPicture() {
        win.ReadGeometry();
        const QRect picturePane(win.client.x(), win.client.y() + 260, win.clientSize.width(),
                                win.clientSize.height() - 260);
        QImage screen = Screen();
        QVERIFY(!screen.isNull());
        const auto bands = win.RowBands(screen);
        QCOMPARE(bands.size(), 3);
        // Nothing is selected yet: no page's picture is shown.
        for (const QRgb color : kTitleColors)
            QCOMPARE(CountColor(screen, picturePane, color), 0);

        // Drag the balloon off the picture pane, beside the window.
        auto xdo = Xdotool;
        xdo({QStringLiteral("mousemove"), QStringLiteral("420"), QStringLiteral("250"),
             QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 10; ++step)
            xdo({QStringLiteral("mousemove"), QString::number(420 + step * 20),
                 QString::number(250 - step * 12)});
        xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(300);

        for (const int row : {1, 2}) {
            const int y = (bands[row].first + bands[row].second) / 2;
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(win.client.x() + 60),
                 QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
            QTest::qWait(400);
            screen = Screen();
            for (int page = 0; page < 3; ++page) {
                const int count = CountColor(screen, picturePane, kTitleColors[page]);
                if (page == row)
                    QVERIFY2(count >= 260 * 24 / 2,
                             qPrintable(QStringLiteral("page %1 not shown").arg(page)));
                else
                    QCOMPARE(count, 0);
            }
        }

        // The window with its balloon, for the README.
        QString out = qEnvironmentVariable("PICTRA_SCREENSHOT_DIR");
        if (out.isEmpty())
            out = QStringLiteral(PICTRA_BINARY_DIR "/screenshots");
        QDir().mkpath(out);
        const QString name = english() ? QStringLiteral("/mainwindow-en.png")
                                       : QStringLiteral("/mainwindow.png");
        QVERIFY(screen.copy(0, 0, 940, 710).save(out + name));
    }
};

QTEST_MAIN(TestMainWindowE2E)
#include "test_mainwindow_e2e.moc"
