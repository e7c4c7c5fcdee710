// The balloon on a real X server with a real window manager: its shape on
// screen for every tail, clicks through its cut-out parts, staying above a
// raised foreign window, dragging, the edit box by double-click and the tail
// turned by right-click. Input comes from xdotool, pixels from the root window.
#include "../common/picturedifference.h"
#include "capture/balloongeometry.h"
#include "data/cdata.h"
#include "views/ctutorialdlg.h"
#include "xdotool.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {
const QColor kUnder(0, 255, 0);
const QColor kFill(255, 250, 230); // the default balloon colour
const QColor kLine(160, 80, 0);    // the default outline colour

// A plain green window under the balloon that counts the presses it gets.
class Backdrop : public QWidget {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kUnder); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

QColor screenPixel(QPoint p) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, p.x(), p.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

struct Sample {
    QPoint at; // window coordinates
    QColor color;
};
} // namespace

class TestBalloonX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void shapeOnScreen_data();
    void shapeOnScreen();
    void clicksOutsideGoThrough();
    void ownedByNoWindow();
    void staysAboveRaisedWindow();
    void dragMoves();
    void doubleClickEditsAndKeepsTip();
    void rightClickWithNothingTypedEmpties();
    void rightClickOnTheEditBoxIsItsOwn();

private:
    Backdrop m_backdrop;
    QProcess m_xterm;
};

void TestBalloonX11::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
    m_backdrop.setWindowTitle(QStringLiteral("Backdrop"));
    m_backdrop.setGeometry(100, 100, 900, 700);
    m_backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_backdrop));
    QTRY_COMPARE(screenPixel(QPoint(700, 700)), kUnder);
}

void TestBalloonX11::cleanupTestCase() {
    if (m_xterm.state() != QProcess::NotRunning) {
        m_xterm.kill();
        m_xterm.waitForFinished();
    }
}

void TestBalloonX11::init() {
    theData = CData();
    m_backdrop.presses = 0;
    m_backdrop.raise();
}

void TestBalloonX11::shapeOnScreen_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<QList<Sample>>("samples");
    // The text box is 100 x 48 (two short lines): with a tail the window is
    // 100 x 88, the body 58 high above or below the 30-pixel tail.
    QTest::newRow("none") << int(TailNone) << QList<Sample>{{{60, 30}, kFill}, {{1, 24}, kLine},
                                                            {{99, 24}, kLine}, {{60, 1}, kLine},
                                                            {{60, 47}, kLine}, {{0, 24}, kUnder},
                                                            {{60, 0}, kUnder}, {{100, 24}, kUnder},
                                                            {{60, 48}, kUnder}};
    QTest::newRow("up-left") << int(TailUpLeft)
                             << QList<Sample>{
                                    {{60, 60}, kFill},  {{25, 25}, kFill}, {{1, 60}, kLine},
                                    {{99, 60}, kLine},  {{60, 30}, kLine}, {{60, 87}, kLine},
                                    {{70, 15}, kUnder}, {{5, 25}, kUnder}, {{0, 60}, kUnder},
                                    {{60, 29}, kUnder}, {{60, 88}, kUnder}};
    QTest::newRow("up-right") << int(TailUpRight)
                              << QList<Sample>{
                                     {{60, 60}, kFill},  {{75, 25}, kFill},  {{1, 60}, kLine},
                                     {{99, 60}, kLine},  {{40, 30}, kLine},  {{40, 87}, kLine},
                                     {{30, 15}, kUnder}, {{96, 25}, kUnder}, {{0, 60}, kUnder}};
    // For the downward tails the body's top row is also the top edge of
    // control 1000, whose one-pixel frame is black.
    QTest::newRow("down-left") << int(TailDownLeft)
                               << QList<Sample>{{{60, 30}, kFill},  {{25, 62}, kFill},
                                                {{1, 30}, kLine},   {{99, 30}, kLine},
                                                {{60, 57}, kLine},  {{60, 0}, Qt::black},
                                                {{70, 75}, kUnder}, {{5, 62}, kUnder},
                                                {{0, 30}, kUnder},  {{60, 58}, kUnder}};
    QTest::newRow("down-right") << int(TailDownRight)
                                << QList<Sample>{
                                       {{60, 30}, kFill},  {{75, 62}, kFill},  {{1, 30}, kLine},
                                       {{99, 30}, kLine},  {{40, 57}, kLine},  {{40, 0}, Qt::black},
                                       {{30, 75}, kUnder}, {{96, 62}, kUnder}, {{0, 30}, kUnder}};
}

void TestBalloonX11::shapeOnScreen() {
    QFETCH(int, tail);
    QFETCH(QList<Sample>, samples);
    CTutorialDlg balloon;
    balloon.m_nLeft = 300;
    balloon.m_nTop = 300;
    balloon.m_nTail = tail;
    balloon.SetBalloonText(QString::fromUtf8("あ\nい"), false);
    const QPoint origin(300, 300);
    QTRY_COMPARE(balloon.geometry().topLeft(), origin);
    // Wait for the whole picture: the screen may still show an earlier window.
    QImage shot;
    auto mismatches = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0, 300, 300, 101, 89).toImage();
        QStringList wrong;
        for (const Sample& s : samples) {
            if (shot.pixelColor(s.at) != s.color)
                wrong << QStringLiteral("%1,%2 is %3 not %4")
                             .arg(s.at.x())
                             .arg(s.at.y())
                             .arg(shot.pixelColor(s.at).name(), s.color.name());
        }
        return wrong.join(QStringLiteral("; "));
    };
    QTRY_VERIFY2(mismatches().isEmpty(), qPrintable(mismatches()));
    // Pixel for pixel: the balloon's own painting inside its shape, the window
    // under it elsewhere (the same test stands in the Wayland sessions).
    const QImage painted = balloon.grab().toImage();
    const QRegion shape = balloon.mask();
    const QImage window = QGuiApplication::primaryScreen()
                              ->grabWindow(0, 300, 300, balloon.width(), balloon.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    QImage expected(window.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            expected.setPixel(x, y,
                              shape.contains(QPoint(x, y)) ? painted.pixel(x, y) : kUnder.rgb());
    QCOMPARE(PictureDifference(window, expected), QString());
    // Text is drawn in the text colour (black) from the text origin.
    bool ink = false;
    const QPoint text(balloon.m_nTextLeft, balloon.m_nTextTop);
    for (int y = text.y(); y < text.y() + 38 && !ink; ++y)
        for (int x = text.x(); x < text.x() + 30 && !ink; ++x)
            ink = qGray(shot.pixel(x, y)) < 60;
    QVERIFY(ink);
}

void TestBalloonX11::clicksOutsideGoThrough() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 300;
    balloon.m_nTop = 300;
    balloon.m_nTail = TailUpLeft;
    balloon.SetBalloonText(QString(), false); // 100 x 70, body from y 30
    QTRY_COMPARE(screenPixel(QPoint(350, 350)), kFill);

    // Beside the tail, within the window's rectangle: the backdrop gets it.
    xdotool({"mousemove", "370", "310", "click", "3"});
    QTRY_COMPARE(m_backdrop.presses, 1);
    QCOMPARE(balloon.m_nTail, int(TailUpLeft));
    // On the body: the balloon turns its tail.
    xdotool({"mousemove", "350", "350", "click", "3"});
    QTRY_COMPARE(balloon.m_nTail, int(TailUpRight));
    QCOMPARE(m_backdrop.presses, 1);
}

void TestBalloonX11::ownedByNoWindow() {
    // A main window of ours, minimized and then hidden: the balloon stays.
    QWidget mainWindow;
    mainWindow.setGeometry(150, 150, 400, 300);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    CTutorialDlg balloon;
    balloon.m_nLeft = 400;
    balloon.m_nTop = 400;
    balloon.SetBalloonText(QString(), false);
    QTRY_COMPARE(screenPixel(QPoint(450, 415)), kFill);

    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {"-id", QString::number(balloon.winId()), "WM_TRANSIENT_FOR", "_NET_WM_STATE"});
    QVERIFY(xprop.waitForFinished(10000));
    const QString props = QString::fromLatin1(xprop.readAllStandardOutput());
    QVERIFY2(props.contains(QLatin1String("WM_TRANSIENT_FOR:  not found")), qPrintable(props));
    QVERIFY2(props.contains(QLatin1String("_NET_WM_STATE_ABOVE")), qPrintable(props));
    QVERIFY2(props.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(props));

    mainWindow.showMinimized();
    QTRY_VERIFY(mainWindow.isMinimized());
    QTest::qWait(200);
    QCOMPARE(screenPixel(QPoint(450, 415)), kFill);
    mainWindow.hide();
    QTest::qWait(200);
    QVERIFY(balloon.isVisible());
    QCOMPARE(screenPixel(QPoint(450, 415)), kFill);
}

void TestBalloonX11::staysAboveRaisedWindow() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 400;
    balloon.m_nTop = 400;
    balloon.SetBalloonText(QString(), false); // 100 x 30
    QTRY_COMPARE(screenPixel(QPoint(450, 415)), kFill);

    const QString blue = QStringLiteral("#0000ff");
    m_xterm.start(QStringLiteral("xterm"), {"-geometry", "60x20+350+350", "-bg", blue, "-fg", blue,
                                            "-cr", blue, "-title", "Raised", "-e", "sleep", "300"});
    QVERIFY(m_xterm.waitForStarted());
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--sync", "--name", "^Raised$"});
    QVERIFY(search.waitForFinished(20000));
    const QString id =
        QString::fromLatin1(search.readAllStandardOutput()).trimmed().section('\n', 0, 0);
    QVERIFY(!id.isEmpty());
    xdotool({"windowactivate", "--sync", id});
    xdotool({"windowraise", id});
    // The xterm covers the backdrop around the balloon, never the balloon.
    QTRY_COMPARE(screenPixel(QPoint(520, 450)), QColor(0, 0, 255));
    QCOMPARE(screenPixel(QPoint(450, 415)), kFill);
    QCOMPARE(screenPixel(QPoint(401, 415)), kLine);
    m_xterm.kill();
    m_xterm.waitForFinished();
}

void TestBalloonX11::dragMoves() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 300;
    balloon.m_nTop = 300;
    balloon.SetBalloonText(QString(), false);
    QTRY_COMPARE(screenPixel(QPoint(350, 315)), kFill);

    xdotool({"mousemove", "350",       "315",   "mousedown", "1",       "sleep",
             "0.1",       "mousemove", "360",   "325",       "sleep",   "0.1",
             "mousemove", "400",       "380",   "sleep",     "0.1",     "mousemove",
             "420",       "415",       "sleep", "0.2",       "mouseup", "1"});
    QTRY_COMPARE(balloon.pos(), QPoint(370, 400));
    QTRY_COMPARE(QPoint(balloon.m_nLeft, balloon.m_nTop), QPoint(370, 400));
    QTRY_COMPARE(screenPixel(QPoint(420, 415)), kFill);
    QCOMPARE(screenPixel(QPoint(320, 305)), kUnder);
    // A layout after the drag keeps the window where it was dropped.
    balloon.SetBalloonText(QStringLiteral("x"), false);
    QCOMPARE(balloon.pos(), QPoint(370, 400));
    // Clicks still reach the balloon after the drag has ended.
    xdotool({"mousemove", "420", "415", "click", "--repeat", "2", "--delay", "80", "1"});
    QTRY_VERIFY(balloon.EditBox()->isVisible());
}

void TestBalloonX11::doubleClickEditsAndKeepsTip() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 400;
    balloon.m_nTop = 300;
    balloon.m_nTail = TailDownRight;
    balloon.SetBalloonText(QString(), false); // 100 x 70, tip at (500, 370)
    QTRY_COMPARE(screenPixel(QPoint(460, 315)), kFill);
    const QPoint tip = balloon.pos() + balloon.m_points[0];
    QCOMPARE(tip, QPoint(500, 370));
    // The last pixel of the tail, just inside its point.
    const QPoint nearTip = tip + QPoint(-3, -3);
    QCOMPARE(screenPixel(nearTip), kLine);

    xdotool({"mousemove", "460", "315", "click", "--repeat", "2", "--delay", "80", "1"});
    QTRY_VERIFY(balloon.EditBox()->isVisible());
    QTRY_COMPARE(balloon.pos(), QPoint(200, 200)); // 300 x 170 with the tip kept
    QCOMPARE(balloon.EditBox()->geometry(), QRect(10, 10, 240, 100));
    const QColor base = balloon.EditBox()->palette().color(QPalette::Base);
    QTRY_COMPARE(screenPixel(QPoint(200 + 30, 200 + 40)), base);
    QCOMPARE(screenPixel(QPoint(200 + 5, 200 + 40)), kFill);
    QCOMPARE(screenPixel(nearTip), kLine);

    QTRY_VERIFY(balloon.EditBox()->hasFocus());
    xdotool({"type", "--delay", "30", "ab"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "30", "cd"});
    QTRY_COMPARE(balloon.EditBox()->toPlainText(), QStringLiteral("ab\ncd"));

    xdotool({"mousemove", "475", "260", "click", "--repeat", "2", "--delay", "80", "1"});
    QTRY_VERIFY(!balloon.EditBox()->isVisible());
    QCOMPARE(balloon.m_strEdit, QStringLiteral("ab\r\ncd"));
    QCOMPARE(balloon.m_lines, (QStringList{"ab\r", "cd"}));
    QTRY_COMPARE(balloon.pos() + balloon.m_points[0], tip);
    QTRY_COMPARE(balloon.geometry(), QRect(400, 282, 100, 88));
    QTRY_COMPARE(screenPixel(nearTip), kLine);
    QCOMPARE(screenPixel(QPoint(200 + 30, 200 + 40)), kUnder);
}

void TestBalloonX11::rightClickWithNothingTypedEmpties() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 300;
    balloon.m_nTop = 300;
    balloon.SetBalloonText(QString::fromUtf8("起動してください。\n二行目\n三行目"), false);
    QTRY_COMPARE(screenPixel(QPoint(305, 360)), kFill);
    xdotool({"mousemove", "320", "320", "click", "3"});
    QTRY_COMPARE(balloon.m_nTail, int(TailUpLeft));
    QCOMPARE(balloon.m_lines, QStringList{QString()});
    QTRY_COMPARE(balloon.geometry(), QRect(300, 300, 100, 70));
    QTRY_COMPARE(screenPixel(QPoint(350, 320)), kUnder); // beside the new tail
    QTRY_COMPARE(screenPixel(QPoint(350, 350)), kFill);
}

void TestBalloonX11::rightClickOnTheEditBoxIsItsOwn() {
    CTutorialDlg balloon;
    balloon.m_nLeft = 300;
    balloon.m_nTop = 300;
    balloon.SetBalloonText(QString(), false);
    QTRY_COMPARE(screenPixel(QPoint(350, 315)), kFill);
    xdotool({"mousemove", "350", "315", "click", "--repeat", "2", "--delay", "80", "1"});
    QTRY_VERIFY(balloon.EditBox()->isVisible());
    const QRect box = balloon.EditBox()->geometry().translated(balloon.pos()); // 310,310 240x100

    // On the text: the edit box's own menu, and the tail stays.
    xdotool({"mousemove", QString::number(box.left() + 60), QString::number(box.top() + 30),
             "click", "3"});
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    xdotool({"key", "Escape"});
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // On the corner between the two scroll bars: nothing at all.
    xdotool({"mousemove", QString::number(box.right() - 3), QString::number(box.bottom() - 3),
             "click", "3"});
    QTest::qWait(300);
    QCOMPARE(balloon.m_nTail, int(TailNone));
    QCOMPARE(balloon.geometry(), QRect(300, 300, 300, 130));
    QVERIFY(balloon.EditBox()->isVisible());
    // Beside the box the balloon still turns its tail.
    xdotool({"mousemove", QString::number(box.right() + 20), QString::number(box.top() + 30),
             "click", "3"});
    QTRY_COMPARE(balloon.m_nTail, int(TailUpLeft));
}

QTEST_MAIN(TestBalloonX11)
#include "test_balloon_x11.moc"
