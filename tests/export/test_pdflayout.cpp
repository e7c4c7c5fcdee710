// Where the PDF export places its blocks: pictures at the content width,
// blocks that move to the next sheet whole, descriptions that flow on.
#include "export/pdflayout.h"

#include <QTest>

namespace {
const QSizeF kContent(500, 700);
constexpr double kGap = 20, kInner = 5, kLabel = 15, kLine = 12;

PdfStepMeasure step(QSizeF picture, int lines) {
    PdfStepMeasure m;
    m.labelHeight = kLabel;
    m.picture = picture;
    m.lines.assign(size_t(lines), kLine);
    return m;
}
} // namespace

class TestPdfLayout : public QObject {
    Q_OBJECT
private slots:
    void pictureSize_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("placed");
        QTest::newRow("wide: the content width") << QSizeF(1000, 500) << QSizeF(500, 250);
        QTest::newRow("small: scaled up to it") << QSizeF(100, 50) << QSizeF(500, 250);
        // Room on a sheet: 700 - label 15 - 5 - text (5 + 2 lines) 29 = 651.
        QTest::newRow("tall: as high as a sheet allows") << QSizeF(100, 1000) << QSizeF(65.1, 651);
    }
    void pictureSize() {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, placed);
        const PdfPlan plan = PlanPdf(kContent, {}, {step(picture, 2)}, kGap, kInner);
        const QRectF at = plan.steps[0].picture.rect;
        QVERIFY2(std::abs(at.width() - placed.width()) < 0.01 &&
                     std::abs(at.height() - placed.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(at.width()).arg(at.height())));
        QCOMPARE(at.center().x(), kContent.width() / 2); // centred
        QCOMPARE(at.top(), kLabel + kInner);
        QCOMPARE(plan.sheets, 1);
    }

    // A block that does not fit the rest of a sheet starts the next one; the
    // title stays on the first.
    void blocksMoveWhole() {
        const PdfPlan plan =
            PlanPdf(kContent, {30}, {step({500, 400}, 1), step({500, 400}, 1)}, kGap, kInner);
        QCOMPARE(plan.sheets, 2);
        QCOMPARE(plan.titleLines[0].sheet, 0);
        QCOMPARE(plan.steps[0].label.sheet, 0);
        QCOMPARE(plan.steps[0].label.rect.top(), 30 + kGap);
        QCOMPARE(plan.steps[1].label.sheet, 1);
        QCOMPARE(plan.steps[1].label.rect.top(), 0.0);
        QCOMPARE(plan.steps[1].lines[0].sheet, 1);
    }

    // A description longer than a sheet goes on, line by line, on the next.
    void longTextFlows() {
        const PdfPlan plan = PlanPdf(kContent, {}, {step({}, 100)}, kGap, kInner);
        const auto& lines = plan.steps[0].lines;
        QCOMPARE(lines.size(), size_t(100));
        QCOMPARE(plan.sheets, 2);
        int onFirst = 0;
        for (const PdfPlaced& l : lines) {
            QVERIFY(l.rect.bottom() <= kContent.height() + 1e-9);
            onFirst += l.sheet == 0;
        }
        QCOMPARE(onFirst, int((kContent.height() - kLabel - kInner) / kLine));
        QCOMPARE(lines[size_t(onFirst)].rect.top(), 0.0);
        QVERIFY(plan.steps[0].picture.sheet < 0); // no picture, none placed
    }
};

QTEST_APPLESS_MAIN(TestPdfLayout)
#include "test_pdflayout.moc"
