// A page captured again on a real X server from the Edit menu: the pattern
// window of another process is the target; the new picture is what the screen
// shows (read by ImageMagick's import), the page keeps its number and
// description, and undo gives the first picture back.
#include "../common/messagerecorder.h"
#include "../common/picturedifference.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "views/ctutorialdlg.h"

#include <QAction>
#include <QtTest>

#include <memory>

namespace {
QImage Picture(const CDataList& page) {
    return page.image.Pixels().image().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestRecaptureX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> m_app;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }

    void PlaceBalloon(QPoint at) {
        CTutorialDlg* balloon = Frame()->m_pBalloon;
        balloon->m_nLeft = at.x();
        balloon->m_nTop = at.y();
        balloon->SetBalloonText(balloon->m_strEdit, false);
        QTRY_COMPARE(TheDesktop().WindowRect(balloon->winId())->topLeft(), at);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY(TheDesktop().IsAvailable());
    }
    void init() {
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
    }

    void recaptureReplacesThePicture() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({400, 200, 300, 220}));
        SizeAnswer answer;
        PickAnswering(Frame(), answer);
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        // The balloon over the target for the first capture, beside it for the second.
        PlaceBalloon(tools.client.topLeft() + QPoint(20, 20));
        CaptureReadingTheScreen(Frame());
        QCOMPARE(theData.PageCount(), 1);
        theData.pages[0].description = QStringLiteral("first step");
        const QImage first = Picture(theData.pages[0]);
        PlaceBalloon(tools.Outer().bottomRight() + QPoint(40, 40));

        auto* recapture = Frame()->findChild<QAction*>(QStringLiteral("recapturePage"));
        QVERIFY(recapture);
        QVERIFY(recapture->isEnabled());
        QImage screen;
        QTimer::singleShot(kCapturePauseMs / 2, Frame(), [&] { screen = ScreenByImport(); });
        recapture->trigger();
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 1);
        QCOMPARE(theData.pages[0].captureNumber, 0);
        QCOMPARE(theData.pages[0].description, QStringLiteral("first step"));
        QCOMPARE(theData.nextCaptureNumber, 1);
        const QImage second = Picture(theData.pages[0]);
        QVERIFY(second != first);
        QVERIFY(!screen.isNull());
        QCOMPARE(PictureDifference(second, screen.copy(tools.Outer())), QString());
        QVERIFY(Frame()->GetDocument()->IsModified());

        // Undone and redone from the Edit menu.
        auto* undo = Frame()->findChild<QAction*>(QStringLiteral("undo"));
        auto* redo = Frame()->findChild<QAction*>(QStringLiteral("redo"));
        QVERIFY(undo && redo);
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        undo->trigger();
        QCOMPARE(Picture(theData.pages[0]), first);
        QCOMPARE(theData.pages[0].description, QStringLiteral("first step"));
        redo->trigger();
        QCOMPARE(Picture(theData.pages[0]), second);
        // The capture itself undoes too.
        undo->trigger();
        undo->trigger();
        QCOMPARE(theData.PageCount(), 0);
    }
};

QTEST_MAIN(TestRecaptureX11)
#include "test_recapture_x11.moc"
