// Under a window manager that does not give the focus back to the window the
// user worked in when our main window hides (icewm), every page still shows
// the target as the user works with it: active. The target is gtk3-demo,
// whose title bar and selection look different when it is not active.
#include "../common/messagerecorder.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "platform/desktop.h"

#include <QtTest>

#include <memory>

namespace {
// The number of pixels in which two pictures of one size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}
} // namespace

class TestFocusX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY(TheDesktop().IsAvailable());
        SetMessageBoxHook(RecordMessage);
    }

    void everyPageShowsTheTargetActive() {
        ForeignWindow demo;
        QVERIFY(demo.StartProgram("gtk3-demo"));
        const QString id = QString::number(demo.Id());
        RunTool("xdotool", {"windowmove", id, "350", "180"});
        XToolGeometry tools;
        QTRY_VERIFY(QueryWithXTools(demo.Id(), tools) && tools.Outer().topLeft().x() >= 350);
        RunTool("xdotool", {"windowactivate", "--sync", id});

        CPictraApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.GetMainWnd();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        SizeAnswer answer;
        PickAnswering(frame, answer);
        QCOMPARE(frame->m_hTargetWnd, demo.Id());
        const auto target = TheDesktop().WindowRect(demo.Id());
        QVERIFY(target);
        frame->m_pBalloon->m_nLeft = 1100;
        frame->m_pBalloon->m_nTop = 900;
        frame->m_pBalloon->SetBalloonText(QString(), false);

        // Two pages, each after the user has come back to the main window.
        for (int page = 0; page < 2; ++page) {
            frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(frame));
            frame->Action(ID_CAPTURE)->trigger();
        }
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 2);

        // The target as it looks active, once GTK has drawn it so; our main
        // window stands clear of it.
        const auto frameRect = TheDesktop().WindowRect(frame->winId());
        QVERIFY(frameRect && !frameRect->intersects(*target));
        RunTool("xdotool", {"windowactivate", "--sync", id});
        QTest::qWait(500);
        const QImage active = ScreenByImport().copy(*target);
        QCOMPARE(active.size(), target->size());
        for (const CDataList& page : theData.pages) {
            const QImage picture =
                page.image.Pixels().image().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(picture.size(), target->size());
            QCOMPARE(DifferentPixels(picture, active), 0);
        }
    }
};

QTEST_MAIN(TestFocusX11)
#include "test_focus_x11.moc"
