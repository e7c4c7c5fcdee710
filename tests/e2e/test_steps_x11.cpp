// Capturing without leaving the program being documented, on a real X server
// with a real window manager and real programs of other processes: step
// recording of xdotool's clicks on the pattern window, the balloon painted
// into a picture against the live balloon on screen, the global shortcut
// pressed while an xterm has the focus (and held by another client), and a
// delayed capture of an xterm's menu really open.
#include "../common/messagerecorder.h"
#include "app/capturecontrols.h"
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "capture/balloonpaint.h"
#include "capture/steprecording.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "patternpixel.h"
#include "platform/cimage.h"
#include "platform/desktop.h"
#include "views/ccapturesettingsdlg.h"
#include "views/ctutorialdlg.h"
#include "xdotool.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

#include <memory>

namespace {
QImage Picture(const CDataList& page) {
    return page.image.Pixels().image().convertToFormat(QImage::Format_RGB32);
}

QImage ScreenCopy(const QRect& rect) {
    CImage image;
    if (!image.Create(rect.width(), rect.height()) ||
        !TheDesktop().CopyScreen(rect.topLeft(), image))
        return {};
    return image.image().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(COLORREF c) {
    return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

} // namespace

class TestStepsX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> m_app;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }
    CTutorialDlg* Balloon() const { return Frame()->m_pBalloon; }
    CaptureControls* Controls() const { return Frame()->Controls(); }

    // Makes window the target, as it stands, without the size dialog; where
    // its client area is.
    QRect TargetWindow(WId window, QRect* client = nullptr) {
        XToolGeometry g;
        if (!QueryWithXTools(window, g))
            return {};
        if (client)
            *client = g.client;
        const QString told = Frame()->Target(g.Outer());
        if (!told.isEmpty() || Frame()->m_hTargetWnd != window)
            return {};
        return theData.targetRect.toQRect();
    }

    // The balloon with its corner at about a screen point, a text and a tail.
    void PlaceBalloon(QPoint at, const QString& text, int tail) {
        Balloon()->m_strEdit = text;
        Balloon()->UpdateData(false);
        Balloon()->m_nTail = tail;
        Balloon()->m_nLeft = at.x();
        Balloon()->m_nTop = at.y();
        Balloon()->SetBalloonText(text, false);
        QTRY_COMPARE(TheDesktop().WindowRect(Balloon()->winId())->topLeft(), at);
    }

    void Click(QPoint p) {
        xdotool(
            {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY(TheDesktop().IsAvailable());
    }
    void init() {
        QSettings().remove(QStringLiteral("Capture"));
        theData = CData();
        g_messages.clear();
        SetMessageBoxHook(RecordMessage);
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }
    void cleanup() {
        m_app.reset();
        SetMessageBoxHook(nullptr);
        QSettings().remove(QStringLiteral("Capture"));
    }

    // Clicks on our window and outside the target add nothing; each click
    // on the target adds a page at once whose picture is the target with
    // the balloon drawn in, its tip on the click, all of it in the picture.
    void recordingAddsAPagePerClick() {
        ForeignWindow pattern;
        QRect client(360, 160, 600, 420);
        QVERIFY(pattern.StartPattern(client, QStringLiteral("pattern")));
        const QRect target = TargetWindow(pattern.Id(), &client);
        QVERIFY(!target.isEmpty());
        // The live balloon stands away from the target, with no text.
        PlaceBalloon({40, 720}, QString(), TailUpLeft);

        Frame()->Action(ID_RECORD_STEPS)->trigger();
        QVERIFY2(Controls()->IsRecording(), qPrintable(g_messages.join('\n')));
        QVERIFY(Frame()->Action(ID_RECORD_STEPS)->isChecked());

        // Our own window, then the desktop outside the target.
        Click(Frame()->mapToGlobal(Frame()->rect().center()));
        Click({1100, 700});
        // Near the top-left, near the bottom-right, and in the middle with
        // a text in the balloon.
        const QPoint points[] = {client.topLeft() + QPoint(25, 30),
                                 client.topLeft() + QPoint(575, 395),
                                 client.topLeft() + QPoint(300, 210)};
        Click(points[0]);
        QTRY_COMPARE(theData.PageCount(), 1);
        Click(points[1]);
        QTRY_COMPARE(theData.PageCount(), 2);
        Balloon()->m_strEdit = QStringLiteral("ここを押す\r\n二行目");
        Click(points[2]);
        QTRY_COMPARE(theData.PageCount(), 3);
        QTest::qWait(300);
        QCOMPARE(theData.PageCount(), 3);

        Frame()->Action(ID_RECORD_STEPS)->trigger();
        QVERIFY(!Controls()->IsRecording());
        QCOMPARE(Frame()->statusBar()->currentMessage(), CaptureControls::RecordedMessage(3));
        QVERIFY(CaptureControls::RecordedMessage(3).contains(QLatin1String("3")));
        QCOMPARE(g_messages, QStringList());
        // The live balloon has not moved.
        QCOMPARE(TheDesktop().WindowRect(Balloon()->winId())->topLeft(), QPoint(40, 720));

        const QString clicked = QString::fromUtf8("「pattern」をクリック");
        const QString descriptions[] = {clicked, clicked, QStringLiteral("ここを押す<br />二行目")};
        const QRgb fill = Rgb(theData.balloonColor);
        for (int i = 0; i < 3; ++i) {
            const CDataList& page = theData.pages[size_t(i)];
            QCOMPARE(page.description, descriptions[i]);
            const QImage picture = Picture(page);
            QCOMPARE(picture.size(), target.size());
            // Every pixel of the client area that is not the pattern's is
            // the balloon's: their bounds have the tip at one corner.
            const QPoint origin = client.topLeft() - target.topLeft();
            QRect balloon;
            int fillPixels = 0;
            for (int y = 0; y < client.height(); ++y)
                for (int x = 0; x < client.width(); ++x) {
                    const PatternRgb p = PatternPixel(x, y);
                    const QRgb seen = picture.pixel(origin + QPoint(x, y)) & 0xffffff;
                    if (seen == (qRgb(p.r, p.g, p.b) & 0xffffff))
                        continue;
                    balloon |= QRect(x, y, 1, 1);
                    fillPixels += seen == (fill & 0xffffff);
                }
            QVERIFY2(!balloon.isEmpty(), "no balloon in the picture");
            // Inside the client area, away from its edges: wholly in the picture.
            QVERIFY2(QRect(1, 1, client.width() - 2, client.height() - 2).contains(balloon),
                     qPrintable(QStringLiteral("bounds %1,%2 %3x%4")
                                    .arg(balloon.x())
                                    .arg(balloon.y())
                                    .arg(balloon.width())
                                    .arg(balloon.height())));
            const QPoint tip = points[i] - client.topLeft();
            const QPoint corners[] = {balloon.topLeft(), balloon.topRight(), balloon.bottomLeft(),
                                      balloon.bottomRight()};
            QVERIFY2(std::find(std::begin(corners), std::end(corners), tip) != std::end(corners),
                     qPrintable(QStringLiteral("tip %1,%2 bounds %3,%4 %5x%6")
                                    .arg(tip.x())
                                    .arg(tip.y())
                                    .arg(balloon.x())
                                    .arg(balloon.y())
                                    .arg(balloon.width())
                                    .arg(balloon.height())));
            // The tip is the outline, the body mostly the fill.
            QCOMPARE(picture.pixel(origin + tip) & 0xffffff, Rgb(theData.lineColor) & 0xffffff);
            QVERIFY2(fillPixels > balloon.width() * balloon.height() / 3,
                     qPrintable(QString::number(fillPixels)));
        }
        // Near the bottom-right corner the balloon turns its tail down-right.
        QCOMPARE(Picture(theData.pages[1]).pixel(points[1] - target.topLeft() + QPoint(-3, -60)) &
                     0xffffff,
                 fill & 0xffffff);
    }

    // The balloon painted into a picture is pixel for pixel the live balloon
    // as the screen shows it, over the same background.
    void paintedBalloonIsTheLiveOne_data() {
        QTest::addColumn<int>("tail");
        QTest::addColumn<QString>("text");
        QTest::newRow("no tail") << int(TailNone) << QStringLiteral("一行");
        QTest::newRow("up-left") << int(TailUpLeft) << QStringLiteral("上の左\r\n二行目です");
        QTest::newRow("up-right") << int(TailUpRight) << QStringLiteral("up right");
        QTest::newRow("down-left") << int(TailDownLeft) << QStringLiteral("下の左");
        QTest::newRow("down-right") << int(TailDownRight) << QStringLiteral("下の右\r\n\r\n三行目");
    }
    void paintedBalloonIsTheLiveOne() {
        QFETCH(int, tail);
        QFETCH(QString, text);
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({360, 160, 500, 400}));
        theData.lineColor = 0x00203040;
        theData.balloonColor = 0x00C0E0F0;
        PlaceBalloon({420, 220}, text, tail);
        QTest::qWait(200); // painted
        const QRect window = *TheDesktop().WindowRect(Balloon()->winId());
        const QImage live = ScreenCopy(window);
        QVERIFY(!live.isNull());
        Balloon()->hide();
        QTRY_VERIFY(!Balloon()->isVisible());
        QTest::qWait(300); // the pattern repainted where the balloon was
        CImage background;
        QVERIFY(background.Create(window.width(), window.height()));
        QVERIFY(TheDesktop().CopyScreen(window.topLeft(), background));

        PaintBalloonWindow(background, {0, 0},
                           LayOutBalloon(text, tail, theData, Controls()->BalloonFont()),
                           Controls()->BalloonScreenScale());
        const QImage painted = background.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(painted.size(), live.size());
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x)
                if (painted.pixel(x, y) != live.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3 on screen, %4 painted")
                                         .arg(x)
                                         .arg(y)
                                         .arg(live.pixel(x, y) & 0xffffff, 6, 16)
                                         .arg(painted.pixel(x, y) & 0xffffff, 6, 16)));
    }

    // The shortcut, pressed while an xterm has the focus, captures the target
    // with our main window out of the picture; the focus stays in the xterm.
    void shortcutCapturesWhileAnotherProgramHasTheFocus() {
        ForeignWindow pattern;
        // Under the main window's place, which must be out of the picture.
        QRect client(120, 120, 420, 300);
        QVERIFY(pattern.StartPattern(client, QStringLiteral("pattern")));
        const QRect target = TargetWindow(pattern.Id(), &client);
        QVERIFY(!target.isEmpty());
        PlaceBalloon({700, 650}, QStringLiteral("手順"), TailNone);
        ForeignWindow xterm;
        QVERIFY(xterm.StartProgram(QStringLiteral("xterm"), {"-geometry", "40x10+650+80"}));
        xdotool({"windowactivate", "--sync", QString::number(xterm.Id())});
        QTRY_COMPARE(TheDesktop().ForegroundWindow({}), xterm.Id());
        QCOMPARE(Controls()->Settings().shortcut, DefaultCaptureShortcut());

        // Seen while the command waits for the screen to repaint.
        bool frameShownDuringCopy = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (Frame()->IsCommandRunning() && Frame()->isVisible())
                frameShownDuringCopy = true;
        });
        watch.start();
        xdotool({"key", "ctrl+alt+shift+c"});
        QTRY_COMPARE(theData.PageCount(), 1);
        QTRY_VERIFY(!Frame()->IsCommandRunning());
        watch.stop();
        QVERIFY(!frameShownDuringCopy);
        QCOMPARE(theData.pages[0].description, QStringLiteral("手順"));
        // The pattern where the main window stands when shown.
        const QImage picture = Picture(theData.pages[0]);
        const QPoint origin = client.topLeft() - target.topLeft();
        for (const QPoint p : {QPoint(10, 10), QPoint(150, 250), QPoint(400, 280)}) {
            const PatternRgb c = PatternPixel(p.x(), p.y());
            QCOMPARE(picture.pixel(origin + p) & 0xffffff, qRgb(c.r, c.g, c.b) & 0xffffff);
        }
        QTest::qWait(300);
        QCOMPARE(TheDesktop().ForegroundWindow({}), xterm.Id());
        QVERIFY(!Frame()->isActiveWindow());
        QVERIFY(Frame()->isVisible());

        // A main window that was hidden stays hidden.
        Frame()->hide();
        xdotool({"key", "ctrl+alt+shift+c"});
        QTRY_COMPARE(theData.PageCount(), 2);
        QTRY_VERIFY(!Frame()->IsCommandRunning());
        QTest::qWait(200);
        QVERIFY(!Frame()->isVisible());
        QCOMPARE(TheDesktop().ForegroundWindow({}), xterm.Id());

        // "None" takes the key away.
        CaptureSettings none;
        QCOMPARE(Controls()->Apply(none), QString());
        xdotool({"key", "ctrl+alt+shift+c"});
        QTest::qWait(500);
        QCOMPARE(theData.PageCount(), 2);
    }

    // A key that another client holds cannot be ours: the settings dialog
    // says so and the setting is kept, for when it is let go.
    void shortcutHeldByAnotherClient() {
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0xffc6 /* F9 */);
        QVERIFY(codes && codes[0]);
        xcb_generic_error_t* error = xcb_request_check(
            other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                        codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        QVERIFY(!error);
        std::free(codes);
        xcb_key_symbols_free(symbols);

        const QKeyCombination wanted(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F9);
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CCaptureSettingsDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->SetShortcut(wanted);
            dialog->SetDelay(4);
            dialog->accept();
        });
        Frame()->Action(ID_CAPTURE_SETTINGS)->trigger();
        QCOMPARE(g_messages.size(), 1);
        QVERIFY2(g_messages[0].contains(QString::fromUtf8("ほかのプログラムが使っています")),
                 qPrintable(g_messages[0]));
        QCOMPARE(Controls()->Settings().shortcut, wanted);
        QCOMPARE(Controls()->Settings().delaySeconds, 4);
        QSettings settings;
        QCOMPARE(LoadCaptureSettings(settings).shortcut, wanted);
        xcb_disconnect(other);

        // Let go, the key can be had.
        QCOMPARE(Controls()->Apply(Controls()->Settings()), QString());
    }

    // With a delay the user opens the target's menu before the copy: an
    // xterm's Ctrl+click menu, which holds pointer and keyboard, is in the
    // page, and the count was shown meanwhile.
    void delayCapturesAnOpenMenu() {
        ForeignWindow xterm;
        QVERIFY(xterm.StartProgram(QStringLiteral("xterm"),
                                   {"-geometry", "80x24+380+120", "-bg", "black", "-fg", "white"}));
        const QRect target = TargetWindow(xterm.Id());
        QVERIFY(!target.isEmpty());
        PlaceBalloon({60, 740}, QStringLiteral("メニュー"), TailNone);
        CaptureSettings settings;
        settings.delaySeconds = 2;
        QCOMPARE(Controls()->Apply(settings), QString());

        const QPoint press = target.topLeft() + QPoint(60, 80);
        QString countShown;
        QTimer::singleShot(400, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("countdown") && w->isVisible())
                    countShown = w->property("text").toString();
            xdotool({"mousemove", "--sync", QString::number(press.x()), QString::number(press.y()),
                     "keydown", "ctrl", "mousedown", "1"});
        });
        Frame()->Action(ID_CAPTURE)->trigger();
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 1);
        QVERIFY2(countShown.contains(QLatin1String("2")), qPrintable(countShown));
        // The screen as it stands, the menu still open.
        const QImage open = ScreenCopy(target);
        xdotool({"mouseup", "1", "keyup", "ctrl"});
        QTest::qWait(500);
        const QImage closed = ScreenCopy(target);
        const QImage picture = Picture(theData.pages[0]);
        QCOMPARE(picture.size(), open.size());
        // The menu pops up at the press: there the page is the screen with the
        // menu open, and differs from the xterm without it. (The xterm's text
        // cursor, above, changes with the focus when our window comes back.)
        const QPoint at = press - target.topLeft();
        const QRect menu = QRect(0, at.y() - 10, at.x() + 120, picture.height()) & picture.rect();
        int differing = 0;
        for (int y = menu.top(); y <= menu.bottom(); ++y)
            for (int x = menu.left(); x <= menu.right(); ++x) {
                QCOMPARE(picture.pixel(x, y), open.pixel(x, y));
                differing += picture.pixel(x, y) != closed.pixel(x, y);
            }
        QVERIFY2(differing > 1000, qPrintable(QString::number(differing)));
    }
};

QTEST_MAIN(TestStepsX11)
#include "test_steps_x11.moc"
