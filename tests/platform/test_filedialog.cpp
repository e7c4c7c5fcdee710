// The file dialog's filters: Qt's form of the "name|pattern|" pairs, and the
// extension a chosen filter gives a name typed without one.
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void suffix_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("html") << QString::fromUtf8("HTMLファイル(*.html)") << "html";
        QTest::newRow("avi") << QString::fromUtf8("AVIビデオファイル(*.avi)") << "avi";
        QTest::newRow("spaced") << "Guides ( *.pictra )"
                                << "pictra";
        QTest::newRow("all files") << "All (*.*)"
                                   << "fallback";
        QTest::newRow("everything") << "All (*)"
                                    << "fallback";
        QTest::newRow("two patterns") << "Pictures (*.jpg *.png)"
                                      << "fallback";
        QTest::newRow("no pattern") << "Plain"
                                    << "fallback";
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

    // The real dialog says which file type was selected with the name, and a
    // name typed without an extension takes that type's.
    void choiceTellsTheFileType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("second html type") << 2 << "one.html"
                                          << "one.html";
        QTest::newRow("first html type") << 0 << "page.html"
                                         << "page.html";
        QTest::newRow("pdf without extension") << 1 << "guide"
                                               << "guide.pdf";
    }
    void choiceTellsTheFileType() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        FileDialogRequest request;
        request.save = true;
        request.filter = QString::fromUtf8("HTMLファイル(*.html)|*.html|PDF(*.pdf)|*.pdf|"
                                           "HTMLファイル (1ファイル)(*.html)|*.html|");
        request.defaultExt = QStringLiteral("html");
        const QStringList filters = NameFiltersFromPairs(request.filter);
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setDirectory(dir.path());
            dialog->selectNameFilter(filters[type]);
            emit dialog->filterSelected(filters[type]);
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
        });
        const FileDialogChoice choice = PictraFileDialogChoice(request);
        QCOMPARE(choice.fileType, type);
        QCOMPARE(QFileInfo(choice.path).fileName(), chosen);
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
