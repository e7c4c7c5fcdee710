// The balloon widget's layouts and handlers, without a window manager: the
// states, the tip keeping through real layouts, the edit box and its text.
#include "capture/balloongeometry.h"
#include "data/cdata.h"
#include "views/ctutorialdlg.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {
const QString kInstructions = QString::fromUtf8("一行目の説明です。\n二行目");
} // namespace

class TestCTutorialDlg : public QObject {
    Q_OBJECT
private slots:
    void init() {
        theData = CData();
        theData.balloonFont.reset();
    }
    void construction();
    void textLayout_data();
    void textLayout();
    void editingRoundTrip_data();
    void editingRoundTrip();
    void rightClickCommitsEditText();
    void rightClickWhileEditing();
    void commitKeepsCorner();
    void keysNeverEndIt();
    void mouseReachesHandlers();
    void editBoxKeepsItsClicks_data();
    void editBoxKeepsItsClicks();
    void ownMoveWithoutWindowManager();
    void paintRebuildsFont();
};

void TestCTutorialDlg::construction() {
    CTutorialDlg dlg;
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.m_nLeft, 100);
    QCOMPARE(dlg.m_nTop, 200);
    QCOMPARE(dlg.m_nTail, int(TailNone));
    QCOMPARE(dlg.m_nFrameWidth, 1);
    QCOMPARE(dlg.m_lines, QStringList{});
    QVERIFY(dlg.m_strEdit.isEmpty());
    QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dlg.isWindow() && !dlg.parentWidget());
    auto* edit = dlg.findChild<QPlainTextEdit*>(QStringLiteral("1001"));
    QCOMPARE(edit, dlg.EditBox());
    QCOMPARE(dlg.GetDlgItem(1001), edit);
    QVERIFY(dlg.GetDlgItem(1000));
    QVERIFY(!edit->isVisibleTo(&dlg));
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestCTutorialDlg::textLayout_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("textOrigin");
    QTest::newRow("empty, no tail") << int(TailNone) << QString() << QSize(100, 30) << QPoint(5, 5);
    QTest::newRow("empty, tail") << int(TailUpRight) << QString() << QSize(100, 70)
                                 << QPoint(5, 35);
    QTest::newRow("two lines, down-left")
        << int(TailDownLeft) << kInstructions << QSize(162, 88) << QPoint(5, 5);
}

void TestCTutorialDlg::textLayout() {
    QFETCH(int, tail);
    QFETCH(QString, text);
    QFETCH(QSize, window);
    QFETCH(QPoint, textOrigin);
    CTutorialDlg dlg;
    dlg.m_nTail = tail;
    dlg.SetBalloonText(text, false);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.geometry(), QRect(QPoint(100, 200), window));
    QCOMPARE(QPoint(dlg.m_nTextLeft, dlg.m_nTextTop), textOrigin);
    QCOMPARE(dlg.m_points,
             BalloonShapeFor(tail, window.width(), window.height() - (tail ? 40 : 0)).points);
    QCOMPARE(dlg.mask(), BalloonRegion(dlg.m_points));
    QVERIFY(dlg.m_strEdit.isEmpty()); // the drawn text is not the edit text
}

void TestCTutorialDlg::editingRoundTrip_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<QPoint>("editPos");
    QTest::newRow("none") << int(TailNone) << QPoint(10, 10);
    QTest::newRow("up-left") << int(TailUpLeft) << QPoint(10, 50);
    QTest::newRow("up-right") << int(TailUpRight) << QPoint(10, 50);
    QTest::newRow("down-left") << int(TailDownLeft) << QPoint(10, 10);
    QTest::newRow("down-right") << int(TailDownRight) << QPoint(10, 10);
}

void TestCTutorialDlg::editingRoundTrip() {
    QFETCH(int, tail);
    QFETCH(QPoint, editPos);
    CTutorialDlg dlg;
    dlg.m_nTail = tail;
    dlg.m_nLeft = 500;
    dlg.m_nTop = 400;
    dlg.SetBalloonText(kInstructions, false);
    const QPoint tipBefore = dlg.pos() + dlg.m_points[0];

    dlg.OnNcLButtonDblClk(); // open
    QVERIFY(dlg.EditBox()->isVisible());
    QVERIFY(dlg.m_lines.isEmpty());
    QCOMPARE(dlg.size(), QSize(300, tail ? 170 : 130));
    QCOMPARE(dlg.EditBox()->geometry(), QRect(editPos, QSize(240, 100)));
    if (tail != TailNone)
        QCOMPARE(dlg.pos() + dlg.m_points[0], tipBefore);
    // The text of the last layout is kept for the way back.
    QCOMPARE(QSize(dlg.m_nTextWidth, dlg.m_nTextHeight), QSize(162, 48));

    dlg.EditBox()->setPlainText(QString::fromUtf8("あいう\nえお"));
    dlg.OnNcLButtonDblClk(); // close
    QVERIFY(!dlg.EditBox()->isVisible());
    QCOMPARE(dlg.m_strEdit, QString::fromUtf8("あいう\r\nえお"));
    QCOMPARE(dlg.m_lines, (QStringList{QString::fromUtf8("あいう\r"), QString::fromUtf8("えお")}));
    QCOMPARE(QSize(dlg.m_nTextWidth, dlg.m_nTextHeight), QSize(100, 48));
    if (tail != TailNone)
        QCOMPARE(dlg.pos() + dlg.m_points[0], tipBefore);
    else
        QCOMPARE(dlg.pos(), QPoint(500, 400));

    // Opening again shows the text last typed; nothing is written into the box.
    dlg.m_strEdit = QStringLiteral("other");
    dlg.OnNcLButtonDblClk();
    QCOMPARE(dlg.EditBox()->toPlainText(), QString::fromUtf8("あいう\nえお"));
}

void TestCTutorialDlg::rightClickCommitsEditText() {
    // The start-up instructions are drawn only: a right-click with nothing
    // typed leaves an empty balloon with the next tail.
    CTutorialDlg dlg;
    dlg.SetBalloonText(kInstructions, false);
    dlg.OnNcRButtonDown();
    QCOMPARE(dlg.m_nTail, int(TailUpLeft));
    QCOMPARE(dlg.m_lines, QStringList{QString()});
    QCOMPARE(dlg.size(), QSize(100, 70));
    for (int tail : {TailUpRight, TailDownLeft, TailDownRight, TailNone}) {
        dlg.OnNcRButtonDown();
        QCOMPARE(dlg.m_nTail, tail);
    }
    QCOMPARE(dlg.size(), QSize(100, 30));
    QCOMPARE(dlg.pos(), QPoint(100, 200)); // a right-click keeps the corner
}

void TestCTutorialDlg::rightClickWhileEditing() {
    CTutorialDlg dlg;
    dlg.SetBalloonText(kInstructions, false);
    dlg.OnNcLButtonDblClk();
    dlg.EditBox()->setPlainText(QStringLiteral("typed"));
    dlg.OnNcRButtonDown();
    QCOMPARE(dlg.m_nTail, int(TailUpLeft));
    QVERIFY(dlg.EditBox()->isVisible());
    QCOMPARE(dlg.EditBox()->geometry(), QRect(10, 50, 240, 100));
    QCOMPARE(dlg.size(), QSize(300, 170));
    QVERIFY(dlg.m_strEdit.isEmpty()); // not transferred
    QCOMPARE(dlg.EditBox()->toPlainText(), QStringLiteral("typed"));
}

void TestCTutorialDlg::commitKeepsCorner() {
    // The main window's commit step: show, take the text, hide the box, lay
    // out with keepTip false; the corner stays, so a downward tip moves.
    CTutorialDlg dlg;
    dlg.m_nTail = TailDownRight;
    dlg.SetBalloonText(QString(), false);
    dlg.OnNcLButtonDblClk();
    const QPoint corner = dlg.pos();
    dlg.EditBox()->setPlainText(QStringLiteral("x"));
    dlg.show();
    dlg.UpdateData(true);
    if (dlg.GetDlgItem(1001)->isVisible())
        dlg.GetDlgItem(1001)->hide();
    dlg.SetBalloonText(dlg.m_strEdit, false);
    QCOMPARE(dlg.pos(), corner);
    QCOMPARE(dlg.m_lines, QStringList{"x"});

    dlg.m_strEdit = QStringLiteral("a\r\nb");
    dlg.UpdateData(false);
    QCOMPARE(dlg.EditBox()->toPlainText(), QStringLiteral("a\nb"));
}

void TestCTutorialDlg::keysNeverEndIt() {
    CTutorialDlg dlg;
    dlg.SetBalloonText(QString(), false);
    dlg.OnNcLButtonDblClk();
    dlg.activateWindow();
    dlg.EditBox()->setFocus();
    QTest::keyClicks(dlg.EditBox(), QStringLiteral("ab"));
    QTest::keyClick(dlg.EditBox(), Qt::Key_Return);
    QTest::keyClicks(dlg.EditBox(), QStringLiteral("cd"));
    QTest::keyClick(dlg.EditBox(), Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.EditBox()->isVisible());
    dlg.UpdateData(true);
    QCOMPARE(dlg.m_strEdit, QStringLiteral("ab\r\ncd"));
}

void TestCTutorialDlg::mouseReachesHandlers() {
    CTutorialDlg dlg;
    dlg.SetBalloonText(kInstructions, false);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(&dlg, Qt::RightButton, {}, QPoint(50, 20));
    QCOMPARE(dlg.m_nTail, int(TailUpLeft));
    QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(60, 50));
    QVERIFY(dlg.EditBox()->isVisible());
    // A double-click on the edit box stays there.
    QTest::mouseDClick(dlg.EditBox()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(dlg.EditBox()->isVisible());
    QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(280, 100));
    QVERIFY(!dlg.EditBox()->isVisible());
}

void TestCTutorialDlg::editBoxKeepsItsClicks_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("button");
    for (const char* part : {"text", "vertical scroll bar", "horizontal scroll bar", "corner"}) {
        QTest::addRow("right-click, %s", part) << QString::fromLatin1(part) << int(Qt::RightButton);
        QTest::addRow("double-click, %s", part) << QString::fromLatin1(part) << int(Qt::LeftButton);
    }
}

void TestCTutorialDlg::editBoxKeepsItsClicks() {
    QFETCH(QString, part);
    QFETCH(int, button);
    CTutorialDlg dlg;
    dlg.SetBalloonText(QString(), false);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.OnNcLButtonDblClk();
    QPlainTextEdit* edit = dlg.EditBox();
    QVERIFY(edit->isVisible());
    const QPoint origin = dlg.pos();
    QWidget* target = edit;
    QPoint at(edit->width() - 3, edit->height() - 3); // between the two scroll bars
    if (part == QLatin1String("text")) {
        target = edit->viewport();
        at = target->rect().center();
    } else if (part == QLatin1String("vertical scroll bar")) {
        target = edit->verticalScrollBar();
        at = target->rect().center();
    } else if (part == QLatin1String("horizontal scroll bar")) {
        target = edit->horizontalScrollBar();
        at = target->rect().center();
    }
    QCOMPARE(edit->childAt(target->mapTo(edit, at)), target == edit ? nullptr : target);
    // The box's own menus may open: they are closed again at once.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(20);
    if (button == Qt::RightButton) {
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QTest::mouseClick(target, Qt::RightButton, {}, at);
    } else {
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    }
    QCOMPARE(dlg.m_nTail, int(TailNone));
    QVERIFY(edit->isVisible());
    QCOMPARE(dlg.size(), QSize(300, 130));
    QCOMPARE(dlg.pos(), origin);
}

void TestCTutorialDlg::ownMoveWithoutWindowManager() {
    // No window manager to hand the drag to: the balloon follows the pointer
    // itself, and a small wobble of a click moves nothing.
    CTutorialDlg dlg;
    dlg.SetBalloonText(QString(), false);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mousePress(&dlg, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(&dlg, QPoint(22, 11));
    QCOMPARE(dlg.pos(), QPoint(100, 200));
    QTest::mouseMove(&dlg, QPoint(60, 50));
    QCOMPARE(dlg.pos(), QPoint(140, 240));
    QTest::mouseMove(&dlg, QPoint(30, 15)); // window coordinates: the window has moved
    QCOMPARE(dlg.pos(), QPoint(150, 245));
    QTest::mouseRelease(&dlg, Qt::LeftButton, {}, QPoint(30, 15));
    QCOMPARE(QPoint(dlg.m_nLeft, dlg.m_nTop), QPoint(150, 245));
    QTest::mouseMove(&dlg, QPoint(70, 20));
    QCOMPARE(dlg.pos(), QPoint(150, 245));
}

void TestCTutorialDlg::paintRebuildsFont() {
    CTutorialDlg dlg;
    dlg.SetBalloonText(QStringLiteral("a"), false);
    QVERIFY(!theData.balloonFont);
    dlg.grab();
    QVERIFY(theData.balloonFont);
    QCOMPARE(theData.balloonFont->family(), QString::fromUtf8("ＭＳ ゴシック"));
    theData.fontFaceName = QStringLiteral("DejaVu Serif");
    theData.fontPointSize = 20;
    theData.fontWeight = 700;
    dlg.grab();
    QCOMPARE(theData.balloonFont->family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(theData.balloonFont->pointSize(), 20);
    QCOMPARE(theData.balloonFont->weight(), QFont::Bold);
}

QTEST_MAIN(TestCTutorialDlg)
#include "test_ctutorialdlg.moc"
