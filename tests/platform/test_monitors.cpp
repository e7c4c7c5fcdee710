// The parts of the X screen no monitor shows, for monitors side by side,
// apart, stacked and of different sizes (layouts a single virtual X server
// cannot show), which the screen copy paints black.
#include "platform/monitors.h"

#include <QtTest>

class TestMonitors : public QObject {
    Q_OBJECT

private slots:
    void uncovered_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QList<QRect>>("uncovered");
        const QRect left(0, 0, 1920, 1080), tallRight(1920, 0, 1280, 1440);
        QTest::newRow("no monitor known")
            << QRect(0, 0, 100, 100) << QList<QRect>{} << QList<QRect>{};
        QTest::newRow("inside the first")
            << QRect(100, 100, 300, 200) << QList<QRect>{left, tallRight} << QList<QRect>{};
        QTest::newRow("across the seam, same heights")
            << QRect(1800, 500, 300, 200) << QList<QRect>{left, tallRight} << QList<QRect>{};
        QTest::newRow("below the shorter monitor")
            << QRect(1800, 1000, 300, 200) << QList<QRect>{left, tallRight}
            << QList<QRect>{QRect(1800, 1080, 120, 120)};
        QTest::newRow("second monitor offset down")
            << QRect(1900, 0, 100, 400) << QList<QRect>{left, QRect(1920, 300, 1280, 1024)}
            << QList<QRect>{QRect(1920, 0, 80, 300)};
        QTest::newRow("monitors apart")
            << QRect(1000, 0, 2000, 10)
            << QList<QRect>{QRect(0, 0, 1024, 768), QRect(2048, 0, 1024, 768)}
            << QList<QRect>{QRect(1024, 0, 1024, 10)};
        QTest::newRow("mirrored monitors")
            << QRect(0, 0, 800, 600) << QList<QRect>{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)}
            << QList<QRect>{};
    }
    void uncovered() {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, monitors);
        QFETCH(QList<QRect>, uncovered);
        const QRegion got =
            UncoveredParts(area, std::vector<QRect>(monitors.begin(), monitors.end()));
        QRegion expected;
        for (const QRect& r : uncovered)
            expected += r;
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestMonitors)
#include "test_monitors.moc"
