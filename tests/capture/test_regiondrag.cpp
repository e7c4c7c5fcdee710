// The choice of a region on the frozen screen, as plain logic: which way the
// pointer goes, clicks against drags, and the screen's edges.
#include "capture/regiondrag.h"

#include <QtTest>

Q_DECLARE_METATYPE(RegionDrag::Outcome)

class TestRegionDrag : public QObject {
    Q_OBJECT

private slots:
    void release_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<RegionDrag::Outcome>("outcome");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<QString>("size");
        using O = RegionDrag::Outcome;
        const QRect none;
        QTest::newRow("down and right") << QPoint(200, 150) << QPoint(600, 450) << O::Region
                                        << QRect(200, 150, 400, 300) << "400 x 300";
        QTest::newRow("up and left") << QPoint(600, 450) << QPoint(200, 150) << O::Region
                                     << QRect(200, 150, 400, 300) << "400 x 300";
        QTest::newRow("up and right") << QPoint(200, 450) << QPoint(600, 150) << O::Region
                                      << QRect(200, 150, 400, 300) << "400 x 300";
        QTest::newRow("within the drag distance")
            << QPoint(10, 10) << QPoint(12, 11) << O::Click << none << "";
        QTest::newRow("a line encloses no pixel")
            << QPoint(10, 10) << QPoint(10, 80) << O::Nothing << none << "";
        QTest::newRow("past the screen's edge")
            << QPoint(1500, 800) << QPoint(1700, 1000) << O::Region << QRect(1500, 800, 100, 100)
            << "100 x 100";
        QTest::newRow("wholly off the screen")
            << QPoint(-50, -50) << QPoint(-5, -5) << O::Nothing << none << "";
        QTest::newRow("left of a screen at negative coordinates")
            << QPoint(-1000, 10) << QPoint(-900, 60) << O::Nothing << none << "";
    }
    void release() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(RegionDrag::Outcome, outcome);
        QFETCH(QRect, region);
        QFETCH(QString, size);
        RegionDrag drag(QRect(0, 0, 1600, 900), 4);
        drag.Press(press);
        // The way there, then the release where the pointer ends.
        drag.Move((press + release) / 2);
        QCOMPARE(drag.Release(release), outcome);
        QCOMPARE(drag.Region().value_or(QRect()), region);
        QCOMPARE(drag.SizeText(), size);
        QVERIFY(!drag.IsPressed());
        if (outcome == RegionDrag::Outcome::Click)
            QCOMPARE(drag.ClickPoint(), press);
    }

    // While the button is down the region follows the pointer, once the
    // pointer has gone the drag distance; moves without a press do nothing.
    void follows() {
        RegionDrag drag(QRect(0, 0, 800, 600), 4);
        drag.Move(QPoint(50, 50));
        QCOMPARE(drag.Release(QPoint(60, 60)), RegionDrag::Outcome::Nothing);
        drag.Press(QPoint(100, 100));
        drag.Move(QPoint(102, 101));
        QVERIFY(!drag.IsDragging());
        QVERIFY(!drag.Region());
        drag.Move(QPoint(130, 120));
        QVERIFY(drag.IsDragging());
        QCOMPARE(*drag.Region(), QRect(100, 100, 30, 20));
        // Back within the drag distance it stays a drag.
        drag.Move(QPoint(101, 101));
        QCOMPARE(*drag.Region(), QRect(100, 100, 1, 1));
        QCOMPARE(drag.SizeText(), QStringLiteral("1 x 1"));
    }
};

QTEST_GUILESS_MAIN(TestRegionDrag)
#include "test_regiondrag.moc"
