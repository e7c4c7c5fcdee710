// The balloon's display-free layout: text measure, line splitting, the five
// outlines, tip keeping, the tail cycle, painting into an image and the font.
#include "capture/balloonfont.h"
#include "capture/balloongeometry.h"
#include "capture/balloonpaint.h"
#include "capture/balloontext.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(BalloonPoints)

namespace {
QString repeat(const char* utf8, int n) {
    return QString::fromUtf8(utf8).repeated(n);
}
} // namespace

class TestBalloonLayout : public QObject {
    Q_OBJECT
private slots:
    void measure_data();
    void measure();
    void splitLines_data();
    void splitLines();
    void editText();
    void shapes_data();
    void shapes();
    void outlineRegion();
    void tipKeeping_data();
    void tipKeeping();
    void tailCycle();
    void editBox();
    void painting();
    void font();
    void faceNameFits_data();
    void faceNameFits();
};

void TestBalloonLayout::measure_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QString() << 12 << QSize(100, 30);
    QTest::newRow("20 double-byte") << repeat("あ", 20) << 12 << QSize(360, 30);
    QTest::newRow("20 single-byte") << repeat("a", 20) << 12 << QSize(180, 30);
    QTest::newRow("half-width kana is one byte") << repeat("ｱ", 200) << 12 << QSize(1800, 30);
    QTest::newRow("trailing line feed adds a line")
        << QStringLiteral("a\n") << 12 << QSize(100, 48);
    // 134 x 9 = 1206 without the carriage return, 135 x 9 with it.
    QTest::newRow("carriage return counts one byte")
        << repeat("a", 134) + QStringLiteral("\r\nb") << 12 << QSize(1215, 48);
    QTest::newRow("widest line wins")
        << repeat("a", 200) + QStringLiteral("\n") + repeat("a", 150) << 12 << QSize(1800, 48);
    QTest::newRow("seven lines") << QStringLiteral("1\n2\n3\n4\n5\n6\n7") << 12 << QSize(100, 143);
    QTest::newRow("small font keeps 30 high") << QStringLiteral("a\nb") << 1 << QSize(100, 30);
    QTest::newRow("9 points") << repeat("a", 20) + QStringLiteral("\nb") << 9 << QSize(135, 42);
    // 16777219 becomes 16777220 in single precision: 12582915, not 12582914.
    QTest::newRow("single precision")
        << QStringLiteral("a") << 16777219 << QSize(12582915, 16777236);
    QTest::newRow("negative size") << repeat("a", 50) << -5 << QSize(100, 30);
}

void TestBalloonLayout::measure() {
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFETCH(QSize, size);
    QCOMPARE(MeasureBalloonText(SplitBalloonLines(text), pointSize), size);
}

void TestBalloonLayout::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList{QString()};
    QTest::newRow("one") << QStringLiteral("abc") << QStringList{"abc"};
    QTest::newRow("two") << QStringLiteral("a\nb") << QStringList{"a", "b"};
    QTest::newRow("trailing") << QStringLiteral("a\n") << QStringList{"a", ""};
    QTest::newRow("only breaks") << QStringLiteral("\n\n") << QStringList{"", "", ""};
    QTest::newRow("carriage returns stay")
        << QStringLiteral("a\r\nb\r\n") << QStringList{"a\r", "b\r", ""};
    QTest::newRow("japanese") << QString::fromUtf8("一行目\n二行目")
                              << QStringList{QString::fromUtf8("一行目"),
                                             QString::fromUtf8("二行目")};
}

void TestBalloonLayout::splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitBalloonLines(text), lines);
}

void TestBalloonLayout::editText() {
    QCOMPARE(EditTextFromWidget(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(WidgetTextFromEdit(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb\n"));
    // Text that already has Windows breaks is not doubled.
    QCOMPARE(EditTextFromWidget(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
    const QString typed = QString::fromUtf8("説明\n\n二行目");
    QCOMPARE(WidgetTextFromEdit(EditTextFromWidget(typed)), typed);
}

void TestBalloonLayout::shapes_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<BalloonPoints>("points");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("origin");
    // w = 150, h = 60
    QTest::newRow("none")
        << int(TailNone)
        << BalloonPoints{{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {150, 1}, {150, 60}, {1, 60}, {1, 1}}}
        << 60 << QPoint(5, 5);
    QTest::newRow("up-left") << int(TailUpLeft)
                             << BalloonPoints{{{0, 0},
                                               {40, 30},
                                               {150, 30},
                                               {150, 100},
                                               {1, 100},
                                               {1, 30},
                                               {20, 30},
                                               {0, 0}}}
                             << 100 << QPoint(5, 35);
    QTest::newRow("up-right") << int(TailUpRight)
                              << BalloonPoints{{{150, 0},
                                                {130, 30},
                                                {150, 30},
                                                {150, 100},
                                                {1, 100},
                                                {1, 30},
                                                {110, 30},
                                                {150, 0}}}
                              << 100 << QPoint(5, 35);
    QTest::newRow("down-left") << int(TailDownLeft)
                               << BalloonPoints{{{0, 100},
                                                 {40, 70},
                                                 {150, 70},
                                                 {150, 0},
                                                 {1, 0},
                                                 {1, 70},
                                                 {20, 70},
                                                 {0, 100}}}
                               << 100 << QPoint(5, 5);
    QTest::newRow("down-right") << int(TailDownRight)
                                << BalloonPoints{{{150, 100},
                                                  {130, 70},
                                                  {150, 70},
                                                  {150, 0},
                                                  {1, 0},
                                                  {1, 70},
                                                  {110, 70},
                                                  {150, 100}}}
                                << 100 << QPoint(5, 5);
    QTest::newRow("out of range is none")
        << 7
        << BalloonPoints{{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {150, 1}, {150, 60}, {1, 60}, {1, 1}}}
        << 60 << QPoint(5, 5);
}

void TestBalloonLayout::shapes() {
    QFETCH(int, tail);
    QFETCH(BalloonPoints, points);
    QFETCH(int, height);
    QFETCH(QPoint, origin);
    const BalloonShape shape = BalloonShapeFor(tail, 150, 60);
    QCOMPARE(shape.points, points);
    QCOMPARE(shape.windowHeight, height);
    QCOMPARE(shape.textOrigin, origin);
}

void TestBalloonLayout::outlineRegion() {
    // Without a tail the shape is the box from (1, 1) up to but not including
    // (w, h); the extra points on the top edge change nothing.
    const QRegion box = BalloonRegion(BalloonShapeFor(TailNone, 150, 60).points);
    QCOMPARE(box, QRegion(1, 1, 149, 59));
    QCOMPARE(FrameRegion(box, 1, 1), box - QRegion(2, 2, 147, 57));

    // With a tail: body and triangle, nothing beside the triangle.
    const QRegion upLeft = BalloonRegion(BalloonShapeFor(TailUpLeft, 150, 60).points);
    QVERIFY(upLeft.contains(QPoint(75, 65)));  // body
    QVERIFY(upLeft.contains(QPoint(20, 25)));  // tail, near its base
    QVERIFY(upLeft.contains(QPoint(2, 2)));    // tail, near the tip
    QVERIFY(!upLeft.contains(QPoint(75, 15))); // beside the tail, above the body
    QVERIFY(!upLeft.contains(QPoint(5, 25)));  // left of the tail
    QVERIFY(!upLeft.contains(QPoint(0, 65)));  // left of the body
    QCOMPARE(upLeft.boundingRect().bottom(), 99);

    const QRegion downRight = BalloonRegion(BalloonShapeFor(TailDownRight, 150, 60).points);
    QVERIFY(downRight.contains(QPoint(75, 0))); // the body starts at the top row
    QVERIFY(downRight.contains(QPoint(147, 97)));
    QVERIFY(!downRight.contains(QPoint(75, 80)));
    QVERIFY(!downRight.contains(QPoint(150, 50)));
}

void TestBalloonLayout::tipKeeping_data() {
    QTest::addColumn<int>("tail");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QPoint>("shift");
    QTest::newRow("none") << int(TailNone) << QSize(180, 48) << QPoint(0, 0);
    QTest::newRow("up-left") << int(TailUpLeft) << QSize(180, 48) << QPoint(0, 0);
    QTest::newRow("up-right") << int(TailUpRight) << QSize(180, 48) << QPoint(120, 0);
    QTest::newRow("down-left") << int(TailDownLeft) << QSize(180, 48) << QPoint(0, 82);
    QTest::newRow("down-right") << int(TailDownRight) << QSize(180, 48) << QPoint(120, 82);
    QTest::newRow("down-right, wider and taller")
        << int(TailDownRight) << QSize(576, 143) << QPoint(-276, -13);
}

void TestBalloonLayout::tipKeeping() {
    QFETCH(int, tail);
    QFETCH(QSize, text);
    QFETCH(QPoint, shift);
    QCOMPARE(TipShiftToText(tail, text), shift);
    QCOMPARE(TipShiftToEditing(tail, text), -shift);

    // The tip (P0 of a tailed outline) stays on its screen pixel through the
    // change of size, in both directions.
    if (tail == TailNone)
        return;
    const QPoint editingPos(400, 300);
    const QPoint tip = editingPos + BalloonShapeFor(tail, kEditingWidth, kEditingHeight).points[0];
    const QPoint textPos = editingPos + TipShiftToText(tail, text);
    QCOMPARE(textPos + BalloonShapeFor(tail, text.width(), text.height()).points[0], tip);
    QCOMPARE(textPos + TipShiftToEditing(tail, text), editingPos);
}

void TestBalloonLayout::tailCycle() {
    QList<int> seen;
    int tail = TailNone;
    for (int i = 0; i < 5; ++i)
        seen << (tail = NextTail(tail));
    QCOMPARE(seen, (QList<int>{TailUpLeft, TailUpRight, TailDownLeft, TailDownRight, TailNone}));
    QCOMPARE(NextTail(-3), int(TailNone));
    QCOMPARE(NextTail(9), int(TailNone));
}

void TestBalloonLayout::editBox() {
    QCOMPARE(EditBoxRect(TailUpLeft), QRect(10, 50, 240, 100));
    QCOMPARE(EditBoxRect(TailUpRight), QRect(10, 50, 240, 100));
    QCOMPARE(EditBoxRect(TailNone), QRect(10, 10, 240, 100));
    QCOMPARE(EditBoxRect(TailDownLeft), QRect(10, 10, 240, 100));
    QCOMPARE(EditBoxRect(TailDownRight), QRect(10, 10, 240, 100));
}

void TestBalloonLayout::painting() {
    QImage image(160, 110, QImage::Format_RGB32);
    const QRgb under = qRgb(0, 255, 0);
    image.fill(under);
    BalloonPicture picture;
    picture.points = BalloonShapeFor(TailDownLeft, 150, 60).points;
    picture.lines = {QStringLiteral("MMMM\r"), QStringLiteral("MMMM")};
    picture.textOrigin = {5, 5};
    picture.pointSize = 12;
    picture.font = MakeBalloonFont(QFont(), QStringLiteral("DejaVu Sans"), 12, 700);
    picture.fillColor = 0x00E6FAFF;
    picture.lineColor = 0x000050A0;
    picture.textColor = 0x00FF0000; // blue
    {
        QPainter painter(&image);
        PaintBalloon(painter, picture);
    }
    const QRgb fill = qRgb(255, 250, 230), line = qRgb(160, 80, 0);
    QCOMPARE(image.pixel(100, 50), fill);
    QCOMPARE(image.pixel(1, 40), line);   // left edge
    QCOMPARE(image.pixel(149, 40), line); // right edge
    QCOMPARE(image.pixel(100, 0), line);  // top edge
    QCOMPARE(image.pixel(100, 69), line); // bottom of the body
    QCOMPARE(image.pixel(0, 40), under);
    QCOMPARE(image.pixel(100, 80), under); // beside the tail
    QCOMPARE(image.pixel(155, 40), under);

    // Text in its colour within each line's band only: first line from y 5,
    // second from 5 + 19; nothing right of four letters.
    auto inkIn = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    QVERIFY(inkIn(QRect(5, 5, 60, 19)));
    QVERIFY(inkIn(QRect(5, 24, 60, 19)));
    QVERIFY(!inkIn(QRect(5, 43, 140, 25)));
    QVERIFY(!inkIn(QRect(0, 0, 5, 70)));
}

void TestBalloonLayout::font() {
    const QString face = QString::fromUtf8("ＭＳ ゴシック");
    const QFont font = MakeBalloonFont(QFont(QStringLiteral("MS Shell Dlg"), 8), face, 14, 700);
    QCOMPARE(font.family(), face); // the stored name is kept
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.weight(), QFont::Bold);
    QVERIFY(!font.italic());
    QCOMPARE(MakeBalloonFont(QFont(), face, 12, 0).weight(), QFont::Normal);

    // Japanese is drawn with real glyphs: two different characters give two
    // different pictures, where a missing glyph would give the same box.
    auto draw = [&](const char* text) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 30), QString::fromUtf8(text));
        return image;
    };
    const QImage a = draw("あ"), b = draw("説");
    QVERIFY(a != draw(" "));
    QVERIFY(a != b);
}

void TestBalloonLayout::faceNameFits_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("default") << QString::fromUtf8("ＭＳ ゴシック")
                             << QString::fromUtf8("ＭＳ ゴシック");
    QTest::newRow("31 bytes") << repeat("a", 31) << repeat("a", 31);
    QTest::newRow("32 bytes") << repeat("a", 32) << repeat("a", 31);
    QTest::newRow("no half character")
        << repeat("a", 30) + QString::fromUtf8("漢字") << repeat("a", 30);
    QTest::newRow("16 double-byte") << repeat("字", 16) << repeat("字", 15);
}

void TestBalloonLayout::faceNameFits() {
    QFETCH(QString, face);
    QFETCH(QString, fitted);
    QCOMPARE(FitFaceName(face), fitted);
}

QTEST_MAIN(TestBalloonLayout)
#include "test_balloonlayout.moc"
