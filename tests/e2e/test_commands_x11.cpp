// The commands of another process on X11: `pictra --target`, `--pick` and
// `--capture`, run as a desktop shortcut would run them, reach the running
// program over a session bus of the test's own and give the same target and
// the same pages as the toolbar.
#include "../common/messagerecorder.h"
#include "../common/privatebus.h"
#include "../common/runtoend.h"
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "platform/desktop.h"
#include "views/csizedlg.h"
#include "views/ctutorialdlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
const QSize kSize(400, 300); // what the size dialog and --target give the target

QImage Picture(const CDataList& page) {
    return page.image.Pixels().image().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestCommandsX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<CPictraApp> m_app;
    ForeignWindow m_pattern;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }

    // Runs `pictra ARGS` while the size dialog, whenever it opens, is given
    // kSize and OK.
    ProgramRun Send(const QStringList& args) {
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, this, [] {
            auto* dialog = qobject_cast<CSizeDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QLineEdit*>(QStringLiteral("1001"))
                ->setText(QString::number(kSize.width()));
            dialog->findChild<QLineEdit*>(QStringLiteral("1002"))
                ->setText(QString::number(kSize.height()));
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        answer.start();
        return RunToEnd(QStringLiteral(PICTRA_BINARY_DIR "/pictra"), args, m_bus->Environment());
    }

    void ForgetTarget() {
        Frame()->m_pTargetWnd = nullptr;
        Frame()->m_hTargetWnd = 0;
        theData.targetRect = CRect{};
    }

private slots:
    void initTestCase() {
        QVERIFY(TheDesktop().IsAvailable());
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->Address().toUtf8());
        SetMessageBoxHook(RecordMessage);
        theData = CData();
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
        QVERIFY(m_pattern.StartPattern({420, 260, 360, 240}));
    }
    void cleanupTestCase() {
        m_app.reset();
        SetMessageBoxHook(nullptr);
    }

    void sameTargetAndPagesAsTheToolbar() {
        // The toolbar: the pattern window picked and given the size, then a
        // capture with the balloon over it.
        SizeAnswer answer;
        answer.enter = kSize;
        PickAnswering(Frame(), answer);
        QCOMPARE(Frame()->m_hTargetWnd, m_pattern.Id());
        const CRect picked = theData.targetRect;
        QCOMPARE(picked.Width(), kSize.width());
        CTutorialDlg* balloon = Frame()->m_pBalloon;
        balloon->m_strEdit = QStringLiteral("手順\r\n二行目");
        balloon->UpdateData(false);
        balloon->m_nLeft = picked.left + 80;
        balloon->m_nTop = picked.top + 90;
        balloon->SetBalloonText(balloon->m_strEdit, false);
        QTRY_COMPARE(TheDesktop().WindowRect(balloon->winId())->topLeft(),
                     QPoint(picked.left + 80, picked.top + 90));
        Frame()->Action(ID_CAPTURE)->trigger();
        QCOMPARE(theData.PageCount(), 1);

        // --target at the window's corner: the same window and size.
        ForgetTarget();
        ProgramRun run = Send({QStringLiteral("--target"), QStringLiteral("%1,%2,%3,%4")
                                                               .arg(picked.left)
                                                               .arg(picked.top)
                                                               .arg(kSize.width())
                                                               .arg(kSize.height())});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(Frame()->m_hTargetWnd, m_pattern.Id());
        QCOMPARE(theData.targetRect, picked);
        run = Send({QStringLiteral("--capture")});
        QVERIFY2(run.code == 0, qPrintable(run.err));

        // --pick while the pattern window has the focus, as when a desktop
        // shortcut is pressed there.
        ForgetTarget();
        QCOMPARE(TheDesktop().ActivateWindow(m_pattern.Id()) != Desktop::Activation::Refused, true);
        run = Send({QStringLiteral("--pick")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(Frame()->m_hTargetWnd, m_pattern.Id());
        QCOMPARE(theData.targetRect, picked);
        run = Send({QStringLiteral("--capture")});
        QVERIFY2(run.code == 0, qPrintable(run.err));

        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const CDataList& page = theData.pages[size_t(i)];
            QCOMPARE(page.captureNumber, i);
            QCOMPARE(page.description, QStringLiteral("手順<br />二行目"));
            QCOMPARE(Picture(page), Picture(theData.pages[0]));
        }
        QCOMPARE(theData.selectedIndex, 2);
        QVERIFY(Frame()->isVisible());
    }

    // No window at the point: nothing changes, and the command says so.
    void targetWhereNoWindowIs() {
        const WId before = Frame()->m_hTargetWnd;
        g_messages.clear();
        const ProgramRun run =
            Send({QStringLiteral("--target"), QStringLiteral("1200,1000,50,20")});
        QCOMPARE(run.code, 1);
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(run.err, QStringLiteral("pictra: %1\n").arg(g_messages.first()));
        QCOMPARE(Frame()->m_hTargetWnd, before);
    }
};

QTEST_MAIN(TestCommandsX11)
#include "test_commands_x11.moc"
