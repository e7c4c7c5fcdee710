// The file dialog's filters: Qt's form of the "name|pattern|" pairs, and the
// extension a chosen filter gives a name typed without one.
#include "platform/filedialog.h"

#include <QtTest>

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void suffix_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("html") << QString::fromUtf8("HTMLファイル(*.html)") << "html";
        QTest::newRow("avi") << QString::fromUtf8("AVIビデオファイル(*.avi)") << "avi";
        QTest::newRow("spaced") << "Guides ( *.pictra )" << "pictra";
        QTest::newRow("all files") << "All (*.*)" << "fallback";
        QTest::newRow("everything") << "All (*)" << "fallback";
        QTest::newRow("two patterns") << "Pictures (*.jpg *.png)" << "fallback";
        QTest::newRow("no pattern") << "Plain" << "fallback";
    }
    void suffix() {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(SuffixOfFilter(filter, QStringLiteral("fallback")), suffix);
    }

    void everyPairBecomesAQtFilter() {
        const QStringList filters = NameFiltersFromPairs(
            QString::fromUtf8("HTMLファイル(*.html)|*.html|AVIビデオファイル(*.avi)|*.avi|"));
        QCOMPARE(filters, QStringList({QString::fromUtf8("HTMLファイル(*.html)"),
                                       QString::fromUtf8("AVIビデオファイル(*.avi)")}));
        // Each gives its own extension.
        QCOMPARE(SuffixOfFilter(filters[1], QStringLiteral("html")), QStringLiteral("avi"));
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
