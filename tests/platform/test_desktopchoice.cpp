// Without an X11 display the desktop layer is the stand-in that finds nothing.
#include "platform/cimage.h"
#include "platform/desktop.h"
#include "platform/nulldesktop.h"

#include <QtTest>

class TestDesktopChoice : public QObject {
    Q_OBJECT

private slots:
    void offscreenHasNoDesktop() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(!TheDesktop().IsAvailable());
    }

    void standInFindsAndCopiesNothing() {
        NullDesktop desktop;
        QVERIFY(!desktop.IsAvailable());
        QCOMPARE(desktop.ForegroundWindow({}), WId(0));
        QVERIFY(!desktop.WindowRect(42));
        QVERIFY(!desktop.Exists(42));
        QVERIFY(!desktop.ResizeWindow(42, {10, 10}));
        QVERIFY(desktop.ScreenRect().isEmpty());
        CImage image;
        QVERIFY(image.Create(4, 4));
        QVERIFY(!desktop.CopyScreen({0, 0}, image));
    }
};

QTEST_MAIN(TestDesktopChoice)
#include "test_desktopchoice.moc"
