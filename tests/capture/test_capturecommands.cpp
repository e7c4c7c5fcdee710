// The target and capture commands as plain logic, over a scripted desktop and
// a recording main window: what they ask, in which order, and what they leave.
#include "capture/capturecommands.h"
#include "capture/ctargetwnd.h"
#include "capture/targetsize.h"
#include "data/cdata.h"
#include "platform/cimage.h"
#include "platform/desktop.h"

#include <QtTest>

#include <map>

Q_DECLARE_METATYPE(CRect)
Q_DECLARE_METATYPE(Desktop::Activation)

namespace {
struct FakeWindow {
    QRect rect;
    bool minimized = false;
    QString title;
};

// A desktop whose windows are a table; every call is answered from it.
class FakeDesktop : public Desktop {
public:
    std::map<WId, FakeWindow> windows;
    WId foreground = 0;
    QRect screen{0, 0, 1280, 1024};
    std::vector<WId> oursSeen;
    QList<std::pair<WId, QSize>> resizes;
    QList<QPoint> copies;
    Activation activation = Activation::AlreadyActive;
    QStringList* log = nullptr; // the host's, for the order of events
    // A Wayland desktop: no windows, only regions (and where the windows are,
    // when it locates them).
    bool regionsOnly = false;
    bool locates = true;
    QString prepareProblem;
    QString copyWhy;

    bool IsAvailable() const override { return true; }
    QString Missing(Ability ability) const override {
        if (regionsOnly && (ability == Ability::ReadWindows || ability == Ability::ResizeWindows))
            return ability == Ability::ReadWindows ? "no windows" : "no resizing";
        if (ability == Ability::LocateWindows && !locates)
            return "not located";
        return {};
    }
    WId WindowAt(QPoint point, const std::vector<WId>& ours) override {
        oursSeen = ours;
        for (const auto& [id, w] : windows)
            if (w.rect.contains(point) && !w.minimized)
                return id;
        return 0;
    }
    std::optional<QRect> WindowRectAt(QPoint point, const std::vector<WId>& ours) override {
        const WId id = WindowAt(point, ours);
        return id ? WindowRect(id) : std::nullopt;
    }
    QString PrepareScreenCopy() override {
        if (log)
            *log << "prepare";
        return prepareProblem;
    }
    WId ForegroundWindow(const std::vector<WId>& ours) override {
        oursSeen = ours;
        return foreground;
    }
    std::optional<QRect> WindowRect(WId w) override {
        const auto it = windows.find(w);
        return it == windows.end() ? std::nullopt : std::optional(it->second.rect);
    }
    bool IsMinimized(WId w) override { return windows.count(w) && windows[w].minimized; }
    bool Exists(WId w) override { return windows.count(w) != 0; }
    QString WindowTitle(WId w) override { return windows.count(w) ? windows[w].title : QString(); }
    std::optional<QRect> ResizeWindow(WId w, QSize size) override {
        resizes << std::pair{w, size};
        if (!windows.count(w))
            return std::nullopt;
        windows[w].rect.setSize(size);
        return windows[w].rect;
    }
    Activation ActivateWindow(WId w) override {
        if (log)
            *log << QStringLiteral("activate %1").arg(w);
        return activation;
    }
    QRect ScreenRect() override { return screen; }
    bool copyFails = false;
    bool CopyScreen(QPoint topLeft, CImage& image, QString* why) override {
        copies << topLeft;
        if (copyFails) {
            if (why)
                *why = copyWhy;
            return false;
        }
        image.image().fill(QColor(10, 20, 30));
        return true;
    }
};

// A main window that records what the commands do with it.
class FakeHost : public CaptureHost {
public:
    QStringList log;
    QStringList messages;
    bool dialogOk = true;
    QSize entered;      // what the user types into the dialog, if anything
    QSize dialogShowed; // what the dialog opened with
    CTargetWnd* target = nullptr;
    WId handle = 0;
    CData* data = nullptr;
    FakeDesktop* desktop = nullptr;
    bool region = false;
    // What the user does on the frozen screen: drags this region, or clicks
    // at clickAt (nothing when neither, as Escape).
    std::optional<QRect> dragged;
    std::optional<QPoint> clickAt;
    QSize frozenSize;
    QPoint frozenOrigin;
    bool windowAtGiven = false;

    void ShowMainFrame(bool show) override { log << (show ? "show frame" : "hide frame"); }
    void ShowBalloon(bool show) override { log << (show ? "show balloon" : "hide balloon"); }
    std::vector<WId> OwnWindows() const override { return {7, 8}; }
    bool RunSizeDialog(int32_t& width, int32_t& height) override {
        log << "size dialog";
        dialogShowed = QSize(width, height);
        if (entered.isValid()) {
            width = entered.width();
            height = entered.height();
        }
        return dialogOk;
    }
    void CloseBalloonEditing() override { log << "close editing"; }
    QString CaptureScreenRect(const CRect& rect, Desktop& from) override {
        log << QStringLiteral("capture %1,%2 %3x%4")
                   .arg(rect.left)
                   .arg(rect.top)
                   .arg(rect.Width())
                   .arg(rect.Height());
        return AppendCapturePage(*data, QStringLiteral("text"), rect, from);
    }
    std::optional<QRect> ChooseRegion(const QImage& frozen, QPoint origin,
                                      const WindowRectAt& windowAt) override {
        log << "choose region";
        frozenSize = frozen.size();
        frozenOrigin = origin;
        windowAtGiven = bool(windowAt);
        if (clickAt && windowAt)
            return windowAt(*clickAt);
        return dragged;
    }
    void UpdateAllViews() override { log << "update views"; }
    void ShowMessage(const QString& text) override {
        log << "message";
        messages << text;
    }
    void ShowStatus(const QString& text) override { log << "status " + text; }
    void Pause(int ms) override { log << QStringLiteral("pause %1").arg(ms); }
    CTargetWnd* TargetWnd() const override { return target; }
    WId TargetHandle() const override { return handle; }
    void SetTarget(CTargetWnd* window, WId h) override {
        target = window;
        handle = h;
        region = false;
    }
    bool TargetIsRegion() const override { return region; }
    void SetTargetRegion() override {
        target = nullptr;
        handle = 0;
        region = true;
    }
};

class NoDesktop : public FakeDesktop {
public:
    bool IsAvailable() const override { return false; }
};
} // namespace

class TestCaptureCommands : public QObject {
    Q_OBJECT
    FakeDesktop desktop;
    FakeHost host;
    CData data;

private slots:
    void init() {
        desktop = FakeDesktop();
        host = FakeHost();
        host.data = &data;
        host.desktop = &desktop;
        desktop.log = &host.log;
        data = CData();
        desktop.windows[42] = {QRect(100, 50, 400, 300), false, QStringLiteral("エディタ")};
    }

    void pickTakesTheForegroundWindowAndResizes() {
        desktop.foreground = 42;
        host.entered = QSize(640, 480);
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(host.log,
                 QStringList({"hide frame", "hide balloon", "size dialog", "show balloon",
                              "show frame", "status ターゲット: 「エディタ」 640 x 480"}));
        QCOMPARE(desktop.oursSeen, std::vector<WId>({7, 8}));
        QCOMPARE(host.handle, WId(42));
        QCOMPARE(host.target, CTargetWnd::FromHandle(42));
        QCOMPARE(host.dialogShowed, QSize(400, 300));
        QCOMPARE(desktop.resizes, (QList<std::pair<WId, QSize>>{{42, QSize(640, 480)}}));
        QCOMPARE(data.targetRect, (CRect{100, 50, 740, 530}));
    }

    void pickUnchangedSizeStillResizes() {
        desktop.foreground = 42;
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(desktop.resizes, (QList<std::pair<WId, QSize>>{{42, QSize(400, 300)}}));
    }

    void pickCancelledResizesNothing() {
        desktop.foreground = 42;
        host.dialogOk = false;
        host.entered = QSize(10, 10);
        PickForegroundWindow(host, desktop, data);
        QVERIFY(desktop.resizes.isEmpty());
        QCOMPARE(data.targetRect, (CRect{100, 50, 500, 350}));
        QCOMPARE(host.log.last(), QStringLiteral("status ターゲット: 「エディタ」 400 x 300"));
    }

    // No window, a minimized one, or one gone before its rectangle was read:
    // the dialog opens with the screen's size and OK resizes nothing.
    void pickFallsBackToTheScreen_data() {
        QTest::addColumn<WId>("foreground");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("keepsTarget");
        QTest::newRow("none") << WId(0) << false << false;
        QTest::newRow("minimized") << WId(42) << true << true;
        QTest::newRow("gone") << WId(99) << false << true;
    }
    void pickFallsBackToTheScreen() {
        QFETCH(WId, foreground);
        QFETCH(bool, minimized);
        QFETCH(bool, keepsTarget);
        desktop.foreground = foreground;
        desktop.windows[42].minimized = minimized;
        host.entered = QSize(300, 200);
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(host.dialogShowed, QSize(1280, 1024));
        QCOMPARE(bool(host.target), keepsTarget);
        QCOMPARE(host.handle, keepsTarget ? foreground : WId(0));
        // The gone window still counts as a usable target, so OK sizes the
        // rectangle and asks for the resize, which fails; the capture then
        // finds no rectangle and asks for a target again.
        const bool gone = foreground == 99;
        QCOMPARE(data.targetRect, (gone ? CRect{0, 0, 300, 200} : CRect{0, 0, 1280, 1024}));
        QCOMPARE(desktop.resizes.isEmpty(), !gone);
    }

    void targetStatus_data() {
        QTest::addColumn<WId>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("status");
        QTest::newRow("titled") << WId(5) << "xterm" << false << "ターゲット: 「xterm」 640 x 480";
        QTest::newRow("untitled") << WId(5) << "" << false
                                  << "ターゲット: 名前のないウィンドウ 640 x 480";
        QTest::newRow("minimized")
            << WId(5) << "電卓" << true << "ターゲット: 「電卓」 (最小化されています)";
        QTest::newRow("none") << WId(0) << "" << false
                              << "ターゲットのウィンドウが見つかりませんでした";
    }
    void targetStatus() {
        QFETCH(WId, target);
        QFETCH(QString, title);
        QFETCH(bool, minimized);
        QFETCH(QString, status);
        QCOMPARE(TargetStatus(target, title, minimized, {10, 20, 650, 500}), status);
    }

    void zeroWidthMakesTheCaptureRefuse() {
        desktop.foreground = 42;
        host.entered = QSize(0, 200);
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(data.targetRect, (CRect{100, 50, 100, 250}));
        host.log.clear();
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.messages, QStringList{NoTargetMessage()});
    }

    void hugeSizesStopAtTheIntRange() {
        QCOMPARE(SizedRect({100, -50, 0, 0}, INT32_MAX, INT32_MIN),
                 (CRect{100, -50, INT32_MAX, INT32_MIN}));
        QCOMPARE(SizedRect({100, 50, 0, 0}, -30, 20), (CRect{100, 50, 70, 70}));
    }

    void withoutADesktopBothCommandsSaySo() {
        NoDesktop none;
        PickForegroundWindow(host, none, data);
        QCOMPARE(host.log, QStringList{"message"});
        QCOMPARE(host.messages, QStringList{NoDesktopMessage()});
        host.log.clear();
        CaptureTarget(host, none, data);
        QCOMPARE(host.messages.last(), NoTargetMessage());
    }

    void captureRefusesWithoutATarget_data() {
        QTest::addColumn<WId>("target");
        QTest::addColumn<CRect>("rect");
        QTest::newRow("never picked") << WId(0) << CRect{0, 0, 100, 100};
        QTest::newRow("empty rectangle") << WId(42) << CRect{};
        QTest::newRow("closed since picked") << WId(99) << CRect{0, 0, 100, 100};
    }
    void captureRefusesWithoutATarget() {
        QFETCH(WId, target);
        QFETCH(CRect, rect);
        host.SetTarget(CTargetWnd::FromHandle(target), target);
        data.targetRect = rect;
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log, QStringList{"message"});
        QCOMPARE(host.messages, QStringList{NoTargetMessage()});
        QCOMPARE(data.PageCount(), 0);
        QVERIFY(desktop.copies.isEmpty());
        QCOMPARE(data.targetRect, rect);
    }

    void captureFollowsTheTarget() {
        host.SetTarget(CTargetWnd::FromHandle(42), 42);
        data.targetRect = {100, 50, 500, 350};
        desktop.windows[42].rect = QRect(120, 70, 333, 222); // moved and resized
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log, QStringList({"close editing", "hide frame", "pause 300", "activate 42",
                                        "capture 120,70 333x222", "update views", "show frame"}));
        QCOMPARE(data.targetRect, (CRect{120, 70, 453, 292}));
        QCOMPARE(desktop.copies, QList<QPoint>{QPoint(120, 70)});
        QCOMPARE(data.PageCount(), 1);
        QCOMPARE(data.pages[0].image.GetWidth(), 333);
        QCOMPARE(data.pages[0].image.GetHeight(), 222);
    }

    // A target that the window manager left inactive is activated before the
    // copy, and given the time to repaint as active; one it will not activate
    // is still copied.
    void captureActivatesTheTarget_data() {
        QTest::addColumn<Desktop::Activation>("activation");
        QTest::addColumn<QStringList>("beforeCopy");
        QTest::newRow("already active") << Desktop::Activation::AlreadyActive << QStringList();
        QTest::newRow("activated") << Desktop::Activation::Activated << QStringList{"pause 250"};
        QTest::newRow("refused") << Desktop::Activation::Refused << QStringList();
    }
    void captureActivatesTheTarget() {
        QFETCH(Desktop::Activation, activation);
        QFETCH(QStringList, beforeCopy);
        host.SetTarget(CTargetWnd::FromHandle(42), 42);
        data.targetRect = {100, 50, 500, 350};
        desktop.activation = activation;
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log,
                 QStringList({"close editing", "hide frame", "pause 300", "activate 42"}) +
                     beforeCopy +
                     QStringList({"capture 100,50 400x300", "update views", "show frame"}));
        QCOMPARE(data.PageCount(), 1);
    }

    void captureLeavesAMinimizedTargetMinimized() {
        host.SetTarget(CTargetWnd::FromHandle(42), 42);
        data.targetRect = {100, 50, 500, 350};
        desktop.windows[42].minimized = true;
        desktop.activation = Desktop::Activation::Activated;
        CaptureTarget(host, desktop, data);
        QVERIFY(!host.log.contains("activate 42"));
        QCOMPARE(data.PageCount(), 1);
    }

    void pagesAreNumberedAndSelected() {
        data.pages.emplace_back(CImage(), 5, QStringLiteral("old"));
        data.nextCaptureNumber = 0;
        AppendCapturePage(data, QStringLiteral("a"), {0, 0, 10, 10}, desktop);
        AppendCapturePage(data, QStringLiteral("b"), {5, 6, 25, 16}, desktop);
        QCOMPARE(data.PageCount(), 3);
        QCOMPARE(data.pages[1].captureNumber, 0);
        QCOMPARE(data.pages[2].captureNumber, 1);
        QCOMPARE(data.nextCaptureNumber, 2);
        QCOMPARE(data.selectedIndex, 2);
        QCOMPARE(data.pages[2].description, QStringLiteral("b"));
        QCOMPARE(data.pages[2].image.GetBPP(), 24);
        QCOMPARE(data.pages[2].image.Pixels().image().pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(desktop.copies.last(), QPoint(5, 6));
    }

    // No page, no number taken, the selection kept, and why.
    void noPageWhenNoPictureCanBeMade_data() {
        QTest::addColumn<CRect>("rect");
        QTest::addColumn<bool>("copyFails");
        QTest::addColumn<QString>("message");
        const QString cannot = QStringLiteral("キャプチャできません。");
        QTest::newRow("no height")
            << CRect{0, 0, 100, 0} << false << cannot + "100 x 0 ピクセルの画像は作れません。";
        QTest::newRow("as large as X allows")
            << CRect{0, 0, 32767, 32767} << false
            << cannot + "32767 x 32767 "
                        "ピクセルの画像は作れません。ターゲットのウィンドウを小さくしてください。";
        QTest::newRow("no screen copy")
            << CRect{0, 0, 100, 50} << true << cannot + "画面をコピーできませんでした。";
        QTest::newRow("no screen copy, and why")
            << CRect{0, 0, 100, 50} << true
            << cannot + "画面をコピーできませんでした。\nthe portal is gone";
    }
    void noPageWhenNoPictureCanBeMade() {
        QFETCH(CRect, rect);
        QFETCH(bool, copyFails);
        QFETCH(QString, message);
        data.pages.emplace_back(CImage(), 3, QStringLiteral("old"));
        data.selectedIndex = 0;
        data.nextCaptureNumber = 4;
        desktop.copyFails = copyFails;
        if (QString(QTest::currentDataTag()).endsWith("why"))
            desktop.copyWhy = QStringLiteral("the portal is gone");
        QCOMPARE(AppendCapturePage(data, QString(), rect, desktop), message);
        QCOMPARE(data.PageCount(), 1);
        QCOMPARE(data.selectedIndex, 0);
        QCOMPARE(data.nextCaptureNumber, 4);
    }

    // The capture command says it once the main window is back.
    void captureSaysWhyItMadeNoPage() {
        host.SetTarget(CTargetWnd::FromHandle(42), 42);
        data.targetRect = {100, 50, 500, 350};
        desktop.copyFails = true;
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log.mid(host.log.size() - 3),
                 QStringList({"update views", "show frame", "message"}));
        QCOMPARE(host.messages, QStringList{QStringLiteral(
                                    "キャプチャできません。画面をコピーできませんでした。")});
        QCOMPARE(data.PageCount(), 0);
    }

    // Where the desktop tells no windows (Wayland) the target is a region:
    // chosen on the frozen screen with our windows away, sized from its
    // corner by the dialog (nothing is resized), captured as it is.
    void pickTakesARegion() {
        desktop.regionsOnly = true;
        desktop.screen = QRect(0, 0, 1600, 900);
        host.dragged = QRect(200, 150, 400, 300);
        host.entered = QSize(640, 480);
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(host.log,
                 QStringList({"prepare", "hide frame", "hide balloon", "pause 300", "choose region",
                              "size dialog", "show balloon", "show frame",
                              "status ターゲット: 範囲 (200, 150) 640 x 480 no resizing"}));
        QCOMPARE(desktop.copies, QList<QPoint>{QPoint(0, 0)});
        QCOMPARE(host.frozenSize, QSize(1600, 900));
        QCOMPARE(host.frozenOrigin, QPoint(0, 0));
        QVERIFY(host.windowAtGiven);
        QCOMPARE(host.dialogShowed, QSize(400, 300));
        QVERIFY(desktop.resizes.isEmpty());
        QVERIFY(host.region);
        QVERIFY(!host.target);
        QCOMPARE(data.targetRect, (CRect{200, 150, 840, 630}));

        // The capture takes the region as it is: nothing to follow or activate.
        host.log.clear();
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log, QStringList({"prepare", "close editing", "hide frame", "pause 300",
                                        "capture 200,150 640x480", "update views", "show frame"}));
        QCOMPARE(data.PageCount(), 1);
        QCOMPARE(data.pages[0].image.GetWidth(), 640);
    }

    // A click takes the window under it where the desktop locates windows;
    // where it does not, no window lookup is offered to the overlay.
    void pickRegionByClick_data() {
        QTest::addColumn<bool>("locates");
        QTest::newRow("located") << true;
        QTest::newRow("not located") << false;
    }
    void pickRegionByClick() {
        QFETCH(bool, locates);
        desktop.regionsOnly = true;
        desktop.locates = locates;
        host.clickAt = QPoint(150, 100);
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(host.windowAtGiven, locates);
        QCOMPARE(host.region, locates);
        QCOMPARE(desktop.oursSeen, locates ? std::vector<WId>({7, 8}) : std::vector<WId>());
        if (locates) {
            QCOMPARE(data.targetRect, (CRect{100, 50, 500, 350}));
            // Unchanged size: the status says nothing of resizing.
            QCOMPARE(host.log.last(),
                     QStringLiteral("status ターゲット: 範囲 (100, 50) 400 x 300"));
        }
    }

    // Escape, a refused copy and a failed copy leave the target as it was;
    // our windows come back wherever they went.
    void pickRegionGivesUp_data() {
        QTest::addColumn<QString>("prepareProblem");
        QTest::addColumn<bool>("copyFails");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("escape") << QString() << false
                                << QStringList{"prepare",   "hide frame",    "hide balloon",
                                               "pause 300", "choose region", "show balloon",
                                               "show frame"}
                                << QStringList();
        QTest::newRow("refused") << "the user said no" << false << QStringList{"prepare", "message"}
                                 << QStringList{
                                        "キャプチャできません。画面をコピーできませんでした。"
                                        "\nthe user said no"};
        QTest::newRow("copy failed")
            << QString() << true
            << QStringList{"prepare",      "hide frame", "hide balloon", "pause 300",
                           "show balloon", "show frame", "message"}
            << QStringList{"キャプチャできません。画面をコピーできませんでした。\nportal gone"};
    }
    void pickRegionGivesUp() {
        QFETCH(QString, prepareProblem);
        QFETCH(bool, copyFails);
        QFETCH(QStringList, log);
        QFETCH(QStringList, messages);
        desktop.regionsOnly = true;
        desktop.prepareProblem = prepareProblem;
        desktop.copyFails = copyFails;
        desktop.copyWhy = QStringLiteral("portal gone");
        host.SetTarget(CTargetWnd::FromHandle(42), 42);
        data.targetRect = {1, 2, 3, 4};
        PickForegroundWindow(host, desktop, data);
        QCOMPARE(host.log, log);
        QCOMPARE(host.messages, messages);
        QCOMPARE(host.handle, WId(42));
        QVERIFY(!host.region);
        QCOMPARE(data.targetRect, (CRect{1, 2, 3, 4}));
    }

    // A capture of a region that the desktop refuses adds nothing and keeps
    // our main window up.
    void captureRegionRefused() {
        desktop.regionsOnly = true;
        desktop.prepareProblem = QStringLiteral("no");
        host.SetTargetRegion();
        data.targetRect = {0, 0, 100, 100};
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.log, QStringList({"prepare", "message"}));
        QCOMPARE(data.PageCount(), 0);
        // A guide reset empties the region: the capture asks for a target.
        host.log.clear();
        host.messages.clear();
        data.targetRect = CRect{};
        CaptureTarget(host, desktop, data);
        QCOMPARE(host.messages, QStringList{NoTargetMessage()});
    }

    // The target given as an area: the window there, sized, where the
    // desktop has windows; the area itself where it has regions.
    void targetArea_data() {
        QTest::addColumn<bool>("regionsOnly");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<WId>("handle");
        QTest::addColumn<CRect>("rect");
        QTest::addColumn<QString>("said");
        QTest::newRow("window there")
            << false << QRect(150, 60, 640, 480) << WId(42) << CRect{100, 50, 740, 530}
            << "status ターゲット: 「エディタ」 640 x 480";
        QTest::newRow("no window there")
            << false << QRect(900, 900, 10, 10) << WId(0) << CRect{} << "message";
        QTest::newRow("region") << true << QRect(-20, 30, 400, 300) << WId(0)
                                << CRect{-20, 30, 380, 330}
                                << "status ターゲット: 範囲 (-20, 30) 400 x 300";
        QTest::newRow("too large")
            << true << QRect(0, 0, 40000, 10) << WId(0) << CRect{} << "message";
    }
    void targetArea() {
        QFETCH(bool, regionsOnly);
        QFETCH(QRect, area);
        QFETCH(WId, handle);
        QFETCH(CRect, rect);
        QFETCH(QString, said);
        desktop.regionsOnly = regionsOnly;
        TargetArea(host, desktop, data, area);
        QCOMPARE(host.log, QStringList{said});
        QCOMPARE(host.handle, handle);
        QCOMPARE(host.region, regionsOnly && said != "message");
        QCOMPARE(data.targetRect, rect);
        QCOMPARE(desktop.resizes.size(), handle ? 1 : 0);
        if (handle)
            QCOMPARE(desktop.oursSeen, std::vector<WId>({7, 8}));
    }

    // What the size dialog accepts for a target.
    void targetSizeProblem_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("usable");
        QTest::newRow("ordinary") << 640 << 480 << true;
        QTest::newRow("one pixel") << 1 << 1 << true;
        QTest::newRow("zero") << 0 << 0 << false;
        QTest::newRow("negative") << -5 << 10 << false;
        QTest::newRow("widest X window") << 32767 << 1 << true;
        QTest::newRow("wider") << 32768 << 1 << false;
        QTest::newRow("99999") << 99999 << 99999 << false;
        QTest::newRow("largest picture") << 32767 << 16376 << true;
        QTest::newRow("larger picture") << 32767 << 16377 << false;
    }
    void targetSizeProblem() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, usable);
        QCOMPARE(TargetSizeProblem(width, height).isEmpty(), usable);
    }

    void description_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("description");
        QTest::newRow("two lines") << "line1\r\nline2"
                                   << "line1<br />line2";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("trailing break") << "a\r\n"
                                        << "a<br />";
        QTest::newRow("lone breaks stay") << "a\rb\nc"
                                          << "a\rb\nc";
        QTest::newRow("doubled") << "\r\r\n\n"
                                 << "\r<br />\n";
        QTest::newRow("japanese") << QString::fromUtf8("説明\r\n二行目")
                                  << QString::fromUtf8("説明<br />二行目");
    }
    void description() {
        QFETCH(QString, edit);
        QFETCH(QString, description);
        QCOMPARE(DescriptionFromEditText(edit), description);
    }

    void fitSizeNeedsASelection() {
        QVERIFY(!SelectedPageImageSize(data));
        CImage image;
        QVERIFY(image.Create(123, 45));
        data.pages.emplace_back(std::move(image), 0, QString());
        QVERIFY(!SelectedPageImageSize(data));
        data.selectedIndex = 0;
        QCOMPARE(SelectedPageImageSize(data), std::optional(QSize(123, 45)));
        data.selectedIndex = 1;
        QVERIFY(!SelectedPageImageSize(data));
    }

    void windowObjectsStandForTheirIds() {
        QCOMPARE(CTargetWnd::FromHandle(0), nullptr);
        CTargetWnd* a = CTargetWnd::FromHandle(1234);
        QVERIFY(a);
        QCOMPARE(a->GetSafeHwnd(), WId(1234));
        QCOMPARE(CTargetWnd::FromHandle(1234), a);
        QVERIFY(CTargetWnd::FromHandle(1235) != a);
    }
};

QTEST_GUILESS_MAIN(TestCaptureCommands)
#include "test_capturecommands.moc"
