// The frozen screen on which a target region is chosen, driven by the mouse
// and keyboard events a user gives it: a drag taken at the release or by
// Enter, Escape and the right button giving up, a click taking the window
// under it where the desktop tells one, and what the overlay shows.
#include "views/cregionoverlay.h"

#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
const QPoint kOrigin(100, 50); // the frozen screen's corner in screen coordinates

// Runs the overlay on a frozen screen of 640 x 480 while the user's part is
// played on it; what it gives back.
std::optional<QRect> Choose(const std::function<void(CRegionOverlay&)>& user,
                            CaptureHost::WindowRectAt windowAt = {}) {
    QImage frozen(640, 480, QImage::Format_RGB32);
    frozen.fill(QColor(20, 120, 60));
    CRegionOverlay overlay(frozen, kOrigin, std::move(windowAt));
    QTimer::singleShot(0, &overlay, [&] { user(overlay); });
    return overlay.Run();
}

void Drag(CRegionOverlay& overlay, QPoint from, QPoint to, bool release) {
    QTest::mousePress(&overlay, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, overlay.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&overlay, &move);
    if (release)
        QTest::mouseRelease(&overlay, Qt::LeftButton, {}, to);
}
} // namespace

class TestRegionOverlay : public QObject {
    Q_OBJECT

private slots:
    void releaseTakesTheDrag() {
        const auto chosen =
            Choose([](CRegionOverlay& o) { Drag(o, QPoint(10, 20), QPoint(310, 220), true); });
        QCOMPARE(chosen, std::optional(QRect(kOrigin + QPoint(10, 20), QSize(300, 200))));
    }

    void enterTakesTheDragSoFar() {
        const auto chosen = Choose([](CRegionOverlay& o) {
            Drag(o, QPoint(300, 200), QPoint(100, 150), false);
            QTest::keyClick(&o, Qt::Key_Return);
        });
        QCOMPARE(chosen, std::optional(QRect(kOrigin + QPoint(100, 150), QSize(200, 50))));
    }

    void givingUp_data() {
        QTest::addColumn<bool>("rightButton");
        QTest::newRow("Escape") << false;
        QTest::newRow("right button") << true;
    }
    void givingUp() {
        QFETCH(bool, rightButton);
        const auto chosen = Choose([rightButton](CRegionOverlay& o) {
            Drag(o, QPoint(10, 20), QPoint(200, 220), false);
            if (rightButton)
                QTest::mousePress(&o, Qt::RightButton, {}, QPoint(200, 220));
            else
                QTest::keyClick(&o, Qt::Key_Escape);
        });
        QVERIFY(!chosen);
    }

    // A click asks for the window under it, in screen coordinates; where
    // the desktop tells none, the overlay waits for a drag.
    void clickTakesTheWindow() {
        QPoint asked;
        const auto chosen = Choose(
            [](CRegionOverlay& o) { QTest::mouseClick(&o, Qt::LeftButton, {}, QPoint(50, 60)); },
            [&asked](QPoint at) {
                asked = at;
                return std::optional(QRect(120, 90, 400, 300));
            });
        QCOMPARE(asked, kOrigin + QPoint(50, 60));
        QCOMPARE(chosen, std::optional(QRect(120, 90, 400, 300)));
    }
    void clickWithoutWindowsWaits() {
        const auto chosen = Choose([](CRegionOverlay& o) {
            QTest::mouseClick(&o, Qt::LeftButton, {}, QPoint(50, 60));
            QVERIFY(o.isVisible());
            Drag(o, QPoint(50, 60), QPoint(90, 100), true);
        });
        QCOMPARE(chosen, std::optional(QRect(kOrigin + QPoint(50, 60), QSize(40, 40))));
    }

    // It covers the screen with the frozen picture, and says what to do.
    void showsTheFrozenScreen() {
        QImage shown;
        QString hint;
        Choose([&](CRegionOverlay& o) {
            QCOMPARE(o.geometry(), QRect(kOrigin, QSize(640, 480)));
            shown = o.grab().toImage();
            hint = o.HintText();
            QTest::keyClick(&o, Qt::Key_Escape);
        });
        QCOMPARE(shown.pixel(5, 470), qRgb(20, 120, 60));
        QVERIFY(hint.contains(QStringLiteral("ドラッグ")));
        QVERIFY(!hint.contains(QStringLiteral("クリック")));
        CRegionOverlay withWindows(QImage(8, 8, QImage::Format_RGB32), {},
                                   [](QPoint) { return std::optional<QRect>(); });
        QVERIFY(withWindows.HintText().contains(QStringLiteral("クリック")));
    }
};

QTEST_MAIN(TestRegionOverlay)
#include "test_cregionoverlay.moc"
