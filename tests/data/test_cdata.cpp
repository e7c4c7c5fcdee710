// The guide record: defaults, reordering, copies and the reset.
#include "data/cdata.h"

#include <QPainter>
#include <QtTest>

namespace {
// Pages named by their descriptions; capture numbers 10, 11, ...
CData guide(const QString& names, int selected) {
    CData data;
    for (int i = 0; i < names.size(); ++i) {
        CImage image;
        image.Create(4 + i, 3);
        data.pages.emplace_back(std::move(image), 10 + i, names.mid(i, 1));
    }
    data.selectedIndex = selected;
    return data;
}

QString order(const CData& data) {
    QString out;
    for (const auto& page : data.pages)
        out += page.description;
    return out;
}
} // namespace

class TestCData : public QObject {
    Q_OBJECT
private slots:
    void defaults() {
        const CData d;
        QVERIFY(d.pages.empty());
        QCOMPARE(d.selectedIndex, -1);
        QCOMPARE(d.nextCaptureNumber, 0);
        QCOMPARE(d.title, QStringLiteral("Nemor Pictra"));
        QCOMPARE(d.frameSeconds, 5);
        QCOMPARE(d.outputWidth, 0);
        QCOMPARE(d.outputHeight, 0);
        QVERIFY(d.targetRect.IsRectEmpty() && d.targetRect.left == 0 && d.targetRect.bottom == 0);
        QCOMPARE(d.balloonColor, 0x00E6FAFFu);
        QCOMPARE(d.lineColor, 0x000050A0u);
        QCOMPARE(d.fontColor, 0u);
        QCOMPARE(d.fontPointSize, 12);
        QCOMPARE(d.fontFaceName, QString::fromUtf8("ＭＳ ゴシック"));
        QCOMPARE(d.fontWeight, 400);
        QVERIFY(!d.balloonFont.has_value());
    }

    // Any four values a file may hold give a size without overflowing: beyond
    // the int32 range it is held at the range's ends.
    void rectSizes_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("size");
        QTest::newRow("plain") << 10 << 650 << 640;
        QTest::newRow("reversed") << 650 << 10 << -640;
        QTest::newRow("from a file") << -2106818035 << 1652774531 << INT_MAX;
        QTest::newRow("whole range") << INT_MIN << INT_MAX << INT_MAX;
        QTest::newRow("whole range reversed") << INT_MAX << INT_MIN << INT_MIN;
        QTest::newRow("just fits") << -1 << INT_MAX - 1 << INT_MAX;
    }
    void rectSizes() {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, size);
        const CRect wide{left, 0, right, 1};
        QCOMPARE(wide.Width(), size);
        const CRect tall{0, left, 1, right};
        QCOMPARE(tall.Height(), size);
    }

    void movePage_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("up last") << "ABC" << 2 << true << "ACB" << 1;
        QTest::newRow("up middle") << "ABC" << 1 << true << "BAC" << 0;
        QTest::newRow("up first") << "ABC" << 0 << true << "ABC" << 0;
        QTest::newRow("up none") << "ABC" << -1 << true << "ABC" << -1;
        QTest::newRow("up beyond") << "ABC" << 3 << true << "ABC" << 3;
        QTest::newRow("up far beyond") << "ABC" << 7 << true << "ABC" << 7;
        QTest::newRow("up single") << "A" << 0 << true << "A" << 0;
        QTest::newRow("down first") << "ABC" << 0 << false << "BAC" << 1;
        QTest::newRow("down middle") << "ABC" << 1 << false << "ACB" << 2;
        QTest::newRow("down last") << "ABC" << 2 << false << "ABC" << 2;
        QTest::newRow("down none") << "ABC" << -1 << false << "ABC" << -1;
        QTest::newRow("down beyond") << "ABC" << 3 << false << "ABC" << 3;
        QTest::newRow("down single") << "A" << 0 << false << "A" << 0;
        QTest::newRow("down empty") << "" << 0 << false << "" << 0;
    }
    void movePage() {
        QFETCH(QString, pages);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(QString, after);
        QFETCH(int, selectedAfter);
        CData d = guide(pages, selected);
        up ? d.MovePageUp() : d.MovePageDown();
        QCOMPARE(order(d), after);
        QCOMPARE(d.selectedIndex, selectedAfter);
        // Number and picture travel with the description.
        for (const auto& page : d.pages) {
            const int i = pages.indexOf(page.description);
            QCOMPARE(page.captureNumber, 10 + i);
            QCOMPARE(page.image.GetWidth(), 4 + i);
        }
    }

    void upThenDownRestores() {
        CData d = guide(QStringLiteral("ABC"), 2);
        d.MovePageUp();
        d.MovePageDown();
        QCOMPARE(order(d), QStringLiteral("ABC"));
        QCOMPARE(d.selectedIndex, 2);
    }

    void pageWithoutPictureMovesAlong() {
        CData d = guide(QStringLiteral("AB"), 0);
        d.pages[0].image.Destroy();
        d.MovePageDown();
        QVERIFY(!d.pages[0].image.IsNull());
        QVERIFY(d.pages[1].image.IsNull());
        QCOMPARE(d.pages[1].description, QStringLiteral("A"));
    }

    void copiesAreIndependent() {
        CData d = guide(QStringLiteral("A"), 0);
        CDataList copy(d.pages[0]);
        QCOMPARE(copy.image.GetWidth(), 4);
        // Drawing into the pixels a page hands out changes no page; the copy
        // changes when it is given the pixels drawn.
        {
            CImage pixels = copy.image.Pixels();
            {
                QPainter p(&pixels.image());
                p.fillRect(0, 0, 4, 3, Qt::white);
            }
            QCOMPARE(copy.image.Pixels().image().pixelColor(0, 0), QColor(Qt::black));
            copy.image = pixels;
        }
        QCOMPARE(d.pages[0].image.Pixels().image().pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(copy.image.Pixels().image().pixelColor(0, 0), QColor(Qt::white));

        CDataList assigned;
        assigned = d.pages[0];
        CImage redDot = assigned.image.Pixels();
        redDot.image().setPixelColor(1, 1, Qt::red);
        assigned.image = redDot;
        QCOMPARE(d.pages[0].image.Pixels().image().pixelColor(1, 1), QColor(Qt::black));

        CDataList empty;
        CDataList fromEmpty(empty);
        QVERIFY(fromEmpty.image.IsNull());
        // Assigning a page without a picture leaves none, not the old one.
        CDataList overwritten = d.pages[0];
        overwritten = empty;
        QVERIFY(overwritten.image.IsNull());
        QCOMPARE(overwritten.captureNumber, 0);
        QVERIFY(overwritten.description.isEmpty());
        // The same when a whole record is assigned over one with pictures.
        CData withPictures = guide(QStringLiteral("XY"), 0);
        CData without = guide(QStringLiteral("AB"), 0);
        without.pages[1].image.Destroy();
        withPictures = without;
        QVERIFY(withPictures.pages[1].image.IsNull());
        QCOMPARE(withPictures.pages[1].description, QStringLiteral("B"));

        // Copying the whole record copies pages deeply too.
        CData other = d;
        CImage green = other.pages[0].image.Pixels();
        green.image().setPixelColor(2, 2, Qt::green);
        other.pages[0].image = green;
        QCOMPARE(d.pages[0].image.Pixels().image().pixelColor(2, 2), QColor(Qt::black));
    }

    void resetKeepsTheBalloonFont() {
        CData d = guide(QStringLiteral("ABC"), 1);
        d.balloonColor = 0x123456;
        d.fontFaceName = QStringLiteral("Sans");
        d.title = QStringLiteral("Mine");
        d.nextCaptureNumber = 9;
        d.balloonFont = QFont(QStringLiteral("Serif"), 20);
        d = CData();
        QVERIFY(d.pages.empty());
        QCOMPARE(d.selectedIndex, -1);
        QCOMPARE(d.balloonColor, 0x00E6FAFFu);
        QCOMPARE(d.fontFaceName, QString::fromUtf8("ＭＳ ゴシック"));
        QCOMPARE(d.title, QStringLiteral("Nemor Pictra"));
        QCOMPARE(d.nextCaptureNumber, 0);
        QVERIFY(d.balloonFont.has_value());
        QCOMPARE(d.balloonFont->family(), QStringLiteral("Serif"));
        // And a copy never takes the font along.
        CData copy(d);
        QVERIFY(!copy.balloonFont.has_value());
    }
};

QTEST_GUILESS_MAIN(TestCData)
#include "test_cdata.moc"
