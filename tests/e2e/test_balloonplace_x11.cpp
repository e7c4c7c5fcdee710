// The balloon's place on screen under a real window manager, run once each
// with QT_SCALE_FACTOR 1, 1.5 and 2: its place is its logical place scaled,
// the tail tip keeps its pixel through the editing layout (also where the
// window manager moves that layout back onto the screen), and a drag that the
// window manager carries out follows the pointer pixel for pixel. Pointer
// input comes from xdotool and positions from xwininfo, in screen pixels.
#include "data/cdata.h"
#include "foreignwindow.h"
#include "views/ctutorialdlg.h"
#include "xdotool.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
QPoint Scaled(QPoint logical, qreal scale) {
    return QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale));
}

// The balloon's top-left corner on screen, as xwininfo tells it.
QPoint ScreenCorner(const CTutorialDlg& balloon) {
    XToolGeometry tools;
    if (!QueryWithXTools(balloon.winId(), tools))
        return QPoint(INT_MIN, INT_MIN);
    return tools.client.topLeft();
}

// The tail tip's screen pixel.
QPoint TipOnScreen(const CTutorialDlg& balloon) {
    return ScreenCorner(balloon) +
           (QPointF(balloon.m_points[0]) * qApp->devicePixelRatio()).toPoint();
}

void DoubleClick(QPoint onScreen) {
    xdotool({"mousemove", QString::number(onScreen.x()), QString::number(onScreen.y()), "click",
             "--repeat", "2", "--delay", "80", "1"});
}

QString Str(QPoint p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}
} // namespace

class TestBalloonPlaceX11 : public QObject {
    Q_OBJECT
    qreal m_scale = 1;

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        m_scale = qApp->devicePixelRatio();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(m_scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    void init() { theData = CData(); }

    // Away from the screen's edges, where the window manager takes every
    // place as it is asked for.
    void placeIsScaled_data() {
        QTest::addColumn<QPoint>("logical");
        QTest::newRow("even") << QPoint(400, 300);
        QTest::newRow("odd") << QPoint(301, 251);
        QTest::newRow("odd, other") << QPoint(333, 177);
    }
    void placeIsScaled() {
        QFETCH(QPoint, logical);
        CTutorialDlg balloon;
        balloon.m_nLeft = logical.x();
        balloon.m_nTop = logical.y();
        balloon.SetBalloonText(QString(), false);
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(logical, m_scale));
        // The editing layout and back keep the tip on its screen pixel.
        balloon.m_nTail = TailDownRight;
        balloon.SetBalloonText(QString(), false);
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(logical, m_scale));
        const QPoint tip = TipOnScreen(balloon);
        balloon.OnNcLButtonDblClk();
        QVERIFY(balloon.EditBox()->isVisible());
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(balloon.pos(), m_scale));
        QCOMPARE(TipOnScreen(balloon), tip);
        balloon.OnNcLButtonDblClk();
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(logical, m_scale));
        QCOMPARE(TipOnScreen(balloon), tip);
    }

    // Near the top or left edge the editing layout would stand partly off the
    // screen and the window manager moves it back on; closing the edit box
    // still brings the tip back to its pixel. Opened and closed by real
    // double-clicks, so the hit tests of the clicks run too.
    void tipComesBackNearTheEdges_data() {
        QTest::addColumn<int>("tail");
        QTest::addColumn<QPoint>("logical");
        QTest::newRow("left edge") << int(TailDownRight) << QPoint(60, 400);
        QTest::newRow("top edge") << int(TailDownRight) << QPoint(400, 30);
        QTest::newRow("corner") << int(TailDownRight) << QPoint(20, 20);
        QTest::newRow("top, tail up-right") << int(TailUpRight) << QPoint(400, 10);
    }
    void tipComesBackNearTheEdges() {
        QFETCH(int, tail);
        QFETCH(QPoint, logical);
        CTutorialDlg balloon;
        balloon.m_nLeft = logical.x();
        balloon.m_nTop = logical.y();
        balloon.m_nTail = tail;
        balloon.SetBalloonText(QString(), false); // 100 x 70
        QVERIFY(QTest::qWaitForWindowExposed(&balloon));
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(logical, m_scale));
        const QPoint tip = TipOnScreen(balloon);
        const bool up = tail == TailUpLeft || tail == TailUpRight;

        // On the body, clear of the tail, in the text layout.
        DoubleClick(ScreenCorner(balloon) + Scaled({50, up ? 50 : 20}, m_scale));
        QTRY_VERIFY(balloon.EditBox()->isVisible());
        QTRY_VERIFY(ScreenCorner(balloon).x() >= 0 && ScreenCorner(balloon).y() >= 0);
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(balloon.pos(), m_scale));
        // Below the edit box of the editing layout (300 x 170).
        DoubleClick(ScreenCorner(balloon) + Scaled({150, up ? 160 : 125}, m_scale));
        QTRY_VERIFY(!balloon.EditBox()->isVisible());
        QTRY_COMPARE(ScreenCorner(balloon), Scaled(logical, m_scale));
        QCOMPARE(TipOnScreen(balloon), tip);
        QCOMPARE(QPoint(balloon.m_nLeft, balloon.m_nTop), logical);
    }

    // The drags are in screen pixels, as the user's hand makes them.
    void dragFollowsThePointer_data() {
        QTest::addColumn<QPoint>("drag");
        QTest::newRow("right and down") << QPoint(531, 100);
        QTest::newRow("left") << QPoint(-151, 61);
        QTest::newRow("up") << QPoint(47, -93);
    }
    void dragFollowsThePointer() {
        QFETCH(QPoint, drag);
        CTutorialDlg balloon;
        balloon.m_nLeft = 300;
        balloon.m_nTop = 300;
        balloon.SetBalloonText(QString(), false); // 100 x 30
        QVERIFY(QTest::qWaitForWindowExposed(&balloon));
        const QPoint start = Scaled({300, 300}, m_scale);
        QTRY_COMPARE(ScreenCorner(balloon), start);

        const QPoint grab = start + Scaled({40, 15}, m_scale);
        QStringList args{"mousemove", Str(grab).replace(',', ' '), "mousedown", "1"};
        for (const qreal part : {0.05, 0.3, 0.7, 1.0}) {
            const QPoint at = grab + QPoint(qRound(drag.x() * part), qRound(drag.y() * part));
            args << "sleep"
                 << "0.1"
                 << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        args << "sleep"
             << "0.2"
             << "mouseup"
             << "1";
        args = args.join(' ').split(' ');
        xdotool(args);

        QTRY_COMPARE(ScreenCorner(balloon), start + drag);
        QTRY_COMPARE(QPoint(balloon.m_nLeft, balloon.m_nTop), balloon.pos());
        // A layout after the drag leaves the balloon where it was dropped, to
        // within the rounding of its place to whole logical pixels.
        balloon.SetBalloonText(QStringLiteral("x"), false);
        QTest::qWait(200);
        const QPoint off = ScreenCorner(balloon) - (start + drag);
        const int slack = m_scale == 1 ? 0 : 1;
        QVERIFY2(qAbs(off.x()) <= slack && qAbs(off.y()) <= slack, qPrintable(Str(off)));
    }
};

QTEST_MAIN(TestBalloonPlaceX11)
#include "test_balloonplace_x11.moc"
