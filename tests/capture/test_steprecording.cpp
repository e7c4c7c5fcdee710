// Step recording as plain logic: the tail that keeps a balloon in the
// picture, the text of a step, the page a press makes, and which presses
// make none, over a desktop and a host of the test's own.
#include "capture/balloongeometry.h"
#include "capture/balloontext.h"
#include "capture/capturecommands.h"
#include "capture/steprecording.h"
#include "data/cdata.h"
#include "platform/desktop.h"

#include <QFont>
#include <QtTest>

namespace {
// A desktop that tells of presses when asked; the test hands them over.
class PressDesktop : public Desktop {
public:
    QString watchMissing;
    int watches = 0;
    QRect area;
    bool IsAvailable() const override { return true; }
    QString Missing(Ability ability) const override {
        return ability == Ability::WatchPresses ? watchMissing : QString();
    }
    WId WindowAt(QPoint, const std::vector<WId>&) override { return 5; }
    std::optional<QRect> WindowRectAt(QPoint, const std::vector<WId>&) override { return {}; }
    WId ForegroundWindow(const std::vector<WId>&) override { return 0; }
    std::optional<QRect> WindowRect(WId) override { return std::nullopt; }
    bool IsMinimized(WId) override { return false; }
    bool Exists(WId) override { return true; }
    QString WindowTitle(WId w) override { return w == 5 ? QStringLiteral("電卓") : QString(); }
    std::optional<QRect> ResizeWindow(WId, QSize) override { return std::nullopt; }
    Activation ActivateWindow(WId) override { return Activation::AlreadyActive; }
    QRect ScreenRect() override { return {0, 0, 1280, 1024}; }
    bool CopyScreen(QPoint, CImage&, QString*) override { return true; }
    std::unique_ptr<PressWatch> WatchPresses(PressHandler, QString*) override {
        struct Watch : PressWatch {
            PressDesktop& d;
            explicit Watch(PressDesktop& desktop) : d(desktop) {}
            void SetArea(const QRect& a) override { d.area = a; }
        };
        ++watches;
        return std::make_unique<Watch>(*this);
    }
};

class Host : public RecordingHost {
public:
    bool may = true;
    QString text;
    std::optional<QRect> target = QRect(100, 100, 400, 300);
    QList<int> added;
    bool MayAddPage() const override { return may; }
    QString BalloonEditText() const override { return text; }
    int BalloonTail() const override { return TailUpLeft; }
    QFont BalloonFont() const override { return QFont(); }
    BalloonScale BalloonScreenScale() const override { return {}; }
    std::optional<QRect> TargetRect() override { return target; }
    void PageAdded(int pages) override { added << pages; }
};

ScreenPress PressAt(QPoint point, const QRect& area, bool ours = false) {
    ScreenPress press;
    press.point = point;
    press.window = 5;
    press.ours = ours;
    press.area = area;
    press.picture.Create(area.width(), area.height());
    return press;
}
} // namespace

class TestStepRecording : public QObject {
    Q_OBJECT
private slots:
    // The live balloon's tail where it fits, else the first that fits in
    // the order up-left, up-right, down-left, down-right.
    void tailKeepsTheBalloonInThePicture_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("live");
        QTest::addColumn<int>("tail");
        // A 100 x 20 text box in a 400 x 300 picture: 100 x 60 with the tail.
        QTest::newRow("room everywhere: the live one")
            << QPoint(200, 150) << int(TailDownRight) << int(TailDownRight);
        QTest::newRow("top-left corner") << QPoint(2, 2) << int(TailDownRight) << int(TailUpLeft);
        QTest::newRow("top-right corner")
            << QPoint(397, 2) << int(TailDownLeft) << int(TailUpRight);
        QTest::newRow("bottom-left corner")
            << QPoint(2, 297) << int(TailUpRight) << int(TailDownLeft);
        QTest::newRow("bottom-right corner")
            << QPoint(397, 297) << int(TailUpLeft) << int(TailDownRight);
        QTest::newRow("no tail live: up-left")
            << QPoint(200, 150) << int(TailNone) << int(TailUpLeft);
    }
    void tailKeepsTheBalloonInThePicture() {
        QFETCH(QPoint, press);
        QFETCH(int, live);
        QFETCH(int, tail);
        QCOMPARE(TailForPress(press, QSize(400, 300), QSize(100, 20), live), tail);
        // And the balloon of that tail, tip on the press, lies in the picture.
        const QPoint tip = TailTipPixel(tail, 100, 20);
        const QRect window(press - tip, QSize(100, BalloonShapeFor(tail, 100, 20).windowHeight));
        QVERIFY(QRect(0, 0, 400, 300).contains(window));
    }

    // A picture too small for any: the tail that leaves most of it inside.
    void tailInAPictureTooSmall() {
        const int tail = TailForPress(QPoint(5, 35), QSize(60, 40), QSize(100, 20), TailUpLeft);
        QCOMPARE(tail, TailDownLeft);
    }

    void stepText() {
        QCOMPARE(RecordedStepText(QStringLiteral("保存する"), QStringLiteral("電卓")),
                 QStringLiteral("保存する"));
        QCOMPARE(RecordedStepText(QString(), QStringLiteral("電卓")),
                 QString::fromUtf8("「電卓」をクリック"));
        QCOMPARE(RecordedStepText(QString(), QString()),
                 QString::fromUtf8("「名前のないウィンドウ」をクリック"));
    }

    // Presses in the target on other programs' windows add a page each, with
    // the next number and the description a capture gives; the others none.
    void pressesThatCount() {
        CData data;
        data.nextCaptureNumber = 7;
        PressDesktop desktop;
        Host host;
        StepRecorder recorder(host, desktop, data);
        QCOMPARE(recorder.Start(), QString());
        QCOMPARE(desktop.area, QRect(100, 100, 400, 300));
        QCOMPARE(recorder.Start(), QString()); // on already: the same watch
        QCOMPARE(desktop.watches, 1);

        const QRect area(100, 100, 400, 300);
        ScreenPress ours = PressAt({150, 150}, area, true);
        recorder.OnPress(ours);
        ScreenPress outside = PressAt({50, 50}, QRect());
        recorder.OnPress(outside);
        host.may = false; // a capture is being made
        ScreenPress busy = PressAt({150, 150}, area);
        recorder.OnPress(busy);
        host.may = true;
        QCOMPARE(data.PageCount(), 0);

        ScreenPress first = PressAt({150, 150}, area);
        recorder.OnPress(first);
        host.text = QStringLiteral("一行目\r\n二行目");
        ScreenPress second = PressAt({480, 380}, area);
        recorder.OnPress(second);
        QCOMPARE(data.PageCount(), 2);
        QCOMPARE(host.added, QList<int>({1, 2}));
        QCOMPARE(data.pages[0].description, QString::fromUtf8("「電卓」をクリック"));
        QCOMPARE(data.pages[1].description, QStringLiteral("一行目<br />二行目"));
        QCOMPARE(data.pages[0].captureNumber, 7);
        QCOMPARE(data.pages[1].captureNumber, 8);
        QCOMPARE(data.selectedIndex, 1);
        QCOMPARE(data.pages[1].image.GetWidth(), 400);
        QCOMPARE(recorder.Stop(), 2);
        QVERIFY(!recorder.IsRecording());

        // Stopped: nothing more.
        ScreenPress late = PressAt({150, 150}, area);
        recorder.OnPress(late);
        QCOMPARE(data.PageCount(), 2);
    }

    void cannotStart_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("target");
        QTest::addColumn<QString>("why");
        QTest::newRow("no target") << QString() << false << NoTargetMessage();
        QTest::newRow("no presses told")
            << QStringLiteral("no XInput") << true << QStringLiteral("no XInput");
    }
    void cannotStart() {
        QFETCH(QString, missing);
        QFETCH(bool, target);
        QFETCH(QString, why);
        CData data;
        PressDesktop desktop;
        desktop.watchMissing = missing;
        Host host;
        if (!target)
            host.target.reset();
        StepRecorder recorder(host, desktop, data);
        QCOMPARE(recorder.Start(), why);
        QVERIFY(!recorder.IsRecording());
        QCOMPARE(desktop.watches, 0);
    }
};

QTEST_MAIN(TestStepRecording)
#include "test_steprecording.moc"
