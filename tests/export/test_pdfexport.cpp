// The PDF export read back with poppler: the sheets and their size, the
// Japanese text as text in an embedded font, sheet numbers, and the pictures'
// pixels where the layout put them.
#include "data/cdata.h"
#include "export/pdfexport.h"
#include "guidefixture.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("%1 failed: %2")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QString kTitle = QString::fromUtf8("設定画面の使い方");
const QString kRed = QString::fromUtf8("赤い画面です <b>&\"引用\"");
} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void sheetsTextAndPictures_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << int(PaperSize::A4) << QStringLiteral("595 x 842 pts (A4)");
        QTest::newRow("Letter") << int(PaperSize::Letter)
                                << QStringLiteral("612 x 792 pts (letter)");
    }
    void sheetsTextAndPictures() {
        QFETCH(int, paper);
        QFETCH(QString, size);
        CData data;
        AddPage(data, SolidPicture(400, 300, Qt::red), 1, kRed);
        // Too tall for the rest of the first sheet: the second sheet, scaled
        // down so that it fits one.
        AddPage(data, SolidPicture(300, 600, Qt::green), 2, QString::fromUtf8("緑<br />二行目"));
        AddPage(data, SolidPicture(800, 200, Qt::blue), 3, QString());
        const QString path = m_dir.filePath(QStringLiteral("guide-%1.pdf").arg(paper));
        PdfOptions options;
        options.title = kTitle;
        options.paper = PaperSize(paper);
        PdfReport report;
        const ExportOutcome outcome = ExportPdf(data, path, options, nullptr, &report);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(report.plan.steps[0].picture.sheet, 0);
        QCOMPARE(report.plan.steps[1].picture.sheet, 1);

        const QString info = run("pdfinfo", {path});
        QVERIFY2(info.contains(
                     QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(report.plan.sheets))),
                 qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(size))),
            qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+" + kTitle)));

        const QString text = run("pdftotext", {"-layout", path, "-"});
        QVERIFY2(text.contains(kTitle), qPrintable(text));
        QVERIFY2(text.contains(kRed), qPrintable(text));
        QVERIFY(text.contains(QString::fromUtf8("二行目")));
        // The characters come back as typed, not as the look-alike radicals
        // or the tab that share their glyphs in the font.
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(text.contains(QString::fromUtf8("手順 %1").arg(n)), qPrintable(text));
        for (int s = 1; s <= report.plan.sheets; ++s)
            QVERIFY(text.contains(QRegularExpression(
                QStringLiteral("\\b%1 ?/ ?%2\\b").arg(s).arg(report.plan.sheets))));

        // Every font is embedded, with its map back to the characters.
        const QStringList fonts = run("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& f : fonts)
            QVERIFY2(f.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+yes\\s+\\d+\\s+\\d+$")),
                     qPrintable(f));

        // At 72 dots an inch a dot is a point.
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const PdfPlaced& placed = report.plan.steps[size_t(i)].picture;
            const QString prefix = m_dir.filePath(QStringLiteral("sheet"));
            run("pdftoppm", {"-r", "72", "-png", "-f", QString::number(placed.sheet + 1), "-l",
                             QString::number(placed.sheet + 1), "-singlefile", path, prefix});
            const QImage sheet(prefix + ".png");
            QVERIFY(!sheet.isNull());
            const QRectF at = placed.rect.translated(report.contentOrigin);
            const QRectF points(at.topLeft() / report.unitsPerPoint,
                                at.size() / report.unitsPerPoint);
            for (const QPointF p : {points.center(), points.topLeft() + QPointF(3, 3),
                                    points.bottomRight() - QPointF(3, 3)}) {
                const QColor c = sheet.pixelColor(p.toPoint());
                QVERIFY2(std::abs(c.red() - colors[i].red()) < 40 &&
                             std::abs(c.green() - colors[i].green()) < 40 &&
                             std::abs(c.blue() - colors[i].blue()) < 40,
                         qPrintable(QStringLiteral("page %1 at %2,%3: %4")
                                        .arg(i)
                                        .arg(p.x())
                                        .arg(p.y())
                                        .arg(c.name())));
            }
            // Just outside the picture the sheet is white.
            QCOMPARE(QColor(sheet.pixel((points.topLeft() - QPointF(4, 4)).toPoint())),
                     QColor(Qt::white));
        }
    }

    void cancelLeavesNothing() {
        CData data;
        AddPage(data, SolidPicture(10, 10, Qt::red), 1, QString());
        struct : ExportProgress {
            bool Step(int, int) override { return false; }
        } cancel;
        const QString path = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        QCOMPARE(ExportPdf(data, path, PdfOptions(), &cancel).status,
                 ExportOutcome::Status::Cancelled);
        QVERIFY(!QFile::exists(path));
    }

    void paperNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("paper");
        QTest::newRow("a4") << "a4" << int(PaperSize::A4);
        QTest::newRow("A4") << "A4" << int(PaperSize::A4);
        QTest::newRow("letter") << "Letter" << int(PaperSize::Letter);
        QTest::newRow("other") << "a5" << -1;
    }
    void paperNames() {
        QFETCH(QString, name);
        QFETCH(int, paper);
        const auto named = PaperSizeNamed(name);
        QCOMPARE(named ? int(*named) : -1, paper);
    }
};

QTEST_MAIN(TestPdfExport)
#include "test_pdfexport.moc"
