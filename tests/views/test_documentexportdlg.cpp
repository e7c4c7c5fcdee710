// The settings of the document exports: title, the linked picture size, and
// the paper for a PDF only.
#include "views/cdocumentexportdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
void type(QLineEdit* field, const QString& keys) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
}
} // namespace

class TestDocumentExportDlg : public QObject {
    Q_OBJECT
private slots:
    void paperOnlyForPdf_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << true;
        QTest::newRow("other") << false;
    }
    void paperOnlyForPdf() {
        QFETCH(bool, pdf);
        CDocumentExportDlg dlg(pdf);
        QCOMPARE(dlg.findChild<QComboBox*>(QStringLiteral("paper")) != nullptr, pdf);
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("書出し設定"));
    }

    // The fields open with the members, follow each other in the base's
    // proportion, and OK reads them with the paper.
    void fieldsAndOk() {
        CDocumentExportDlg dlg(true);
        dlg.m_title = QString::fromUtf8("手順");
        dlg.m_paper = PaperSize::Letter;
        dlg.SetBaseSize(640, 480);
        dlg.OnInitDialog();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* title = dlg.findChild<QLineEdit*>(QStringLiteral("title"));
        auto* width = dlg.findChild<QLineEdit*>(QStringLiteral("width"));
        auto* height = dlg.findChild<QLineEdit*>(QStringLiteral("height"));
        auto* paper = dlg.findChild<QComboBox*>(QStringLiteral("paper"));
        QCOMPARE(title->text(), QString::fromUtf8("手順"));
        QCOMPARE(paper->currentText(), QStringLiteral("Letter"));
        QCOMPARE(QApplication::focusWidget(), dlg.findChild<QPushButton*>(QStringLiteral("1")));
        type(width, QStringLiteral("320"));
        QCOMPARE(height->text(), QStringLiteral("240"));
        type(title, QStringLiteral("new"));
        paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_title, QStringLiteral("new"));
        QCOMPARE(QSize(dlg.m_width, dlg.m_height), QSize(320, 240));
        QCOMPARE(dlg.m_paper, PaperSize::A4);
    }
};

QTEST_MAIN(TestDocumentExportDlg)
#include "test_documentexportdlg.moc"
