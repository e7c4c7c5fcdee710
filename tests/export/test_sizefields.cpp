#include "export/sizefields.h"

#include <QTest>

#include <climits>

class TestSizeFields : public QObject {
    Q_OBJECT
private slots:
    void linkedSize_data();
    void linkedSize();
    void parse_data();
    void parse();
};

void TestSizeFields::linkedSize_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("otherBase");
    QTest::addColumn<int>("formula");
    QTest::addColumn<int>("expected");
    const int ratio = int(SizeFormula::RatioFirst);
    const int product = int(SizeFormula::ProductFirst);
    // 640 x 480: width 800 gives height 600, then height 240 gives width 320.
    QTest::newRow("640x480 width 800") << 800 << 640 << 480 << ratio << 600;
    QTest::newRow("640x480 height 240") << 240 << 480 << 640 << ratio << 320;
    // 470 / 100 is a little below 4.7 in single precision: 869.4999... stays 869,
    // while the product first gives exactly 869.5, rounded up.
    QTest::newRow("100x185 ratio first") << 470 << 100 << 185 << ratio << 869;
    QTest::newRow("100x185 product first") << 470 << 100 << 185 << product << 870;
    QTest::newRow("640x480 movie width 320") << 320 << 640 << 480 << product << 240;
    QTest::newRow("640x480 movie height 600") << 600 << 480 << 640 << product << 800;
    // A base of 0 keeps the other base whatever is typed.
    QTest::newRow("base width 0") << 999 << 0 << 480 << ratio << 480;
    QTest::newRow("base width negative") << 5 << -3 << 77 << ratio << 77;
    QTest::newRow("movie base 0") << 999 << 0 << 480 << product << 480;
    // Truncation, and the half-up step on an exact half.
    QTest::newRow("truncate 2.4") << 12 << 10 << 2 << ratio << 2; // 2.4
    QTest::newRow("half up 2.5") << 5 << 2 << 1 << ratio << 3;    // 2.5
    QTest::newRow("below half 1.49") << 149 << 100 << 1 << ratio << 1;
    QTest::newRow("exact half 0.5") << 1 << 2 << 1 << ratio << 1; // 0.5 -> 1
    QTest::newRow("zero typed") << 0 << 640 << 480 << ratio << 0;
    // A huge entry cannot overflow the result.
    QTest::newRow("huge clamps") << INT_MAX << 1 << 1000 << ratio << INT_MAX;
    QTest::newRow("huge product clamps") << INT_MAX << 1 << 1000 << product << INT_MAX;
}

void TestSizeFields::linkedSize() {
    QFETCH(int, value);
    QFETCH(int, base);
    QFETCH(int, otherBase);
    QFETCH(int, formula);
    QFETCH(int, expected);
    QCOMPARE(LinkedSize(value, base, otherBase, SizeFormula(formula)), expected);
}

void TestSizeFields::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "800" << 800;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading space and sign") << " \t+42" << 42;
    QTest::newRow("negative") << "-17" << -17;
    QTest::newRow("stops at other char") << "12ab3" << 12;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("sign only") << "-" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("too large") << "99999999999999999999" << INT_MAX;
    QTest::newRow("too small") << "-99999999999999999999" << INT_MIN;
    QTest::newRow("full-width digits are no digits") << QString::fromUtf8("１２") << 0;
}

void TestSizeFields::parse() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ParseSizeField(text), expected);
}

QTEST_GUILESS_MAIN(TestSizeFields)
#include "test_sizefields.moc"
