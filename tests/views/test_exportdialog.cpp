#include "messagerecorder.h"
#include "views/cexportdlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
QLineEdit* edit(CExportDlg& dlg, const char* id) {
    return dlg.findChild<QLineEdit*>(QString::fromLatin1(id));
}

// Replaces the field's text by typing, as a user would after selecting it.
void type(QLineEdit* field, const QString& keys) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
}
} // namespace

class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        g_messages.clear();
        SetMessageBoxHook(RecordMessage);
    }
    void controls();
    void linkedFields_data();
    void linkedFields();
    void okReadsFields();
    void okRefusesEmptySize();
};

void TestExportDialog::controls() {
    CExportDlg dlg;
    dlg.m_title = QStringLiteral("T");
    dlg.m_width = dlg.m_baseWidth = 640;
    dlg.m_height = dlg.m_baseHeight = 480;
    dlg.OnInitDialog();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("書出し設定"));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("1"));
    auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("2"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
    QVERIFY(ok->isDefault());
    QCOMPARE(QApplication::focusWidget(), ok);
    QCOMPARE(edit(dlg, "1001")->text(), QStringLiteral("T"));
    QCOMPARE(edit(dlg, "1002")->text(), QStringLiteral("640"));
    QCOMPARE(edit(dlg, "1003")->text(), QStringLiteral("480"));
    QVERIFY(!dlg.m_updating);
    QStringList labels;
    for (auto* label : dlg.findChildren<QLabel*>()) {
        labels << label->text();
        QVERIFY(label->alignment() & Qt::AlignRight);
    }
    labels.sort();
    QStringList expected{"HTMLタイトル", "画像の幅", "画像の高さ"};
    expected.sort();
    QCOMPARE(labels, expected);
    // Tab order as the template: OK, Cancel, title, width, height, and round.
    QWidget* w = ok;
    QStringList order;
    for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, QStringList({"1", "2", "1001", "1002", "1003"}));
}

void TestExportDialog::linkedFields_data() {
    QTest::addColumn<QSize>("base");
    // Steps "w:TEXT" or "h:TEXT", typed one after the other.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("width 800, then height 240") << QSize(640, 480) << QStringList{"w:800"} << "800"
                                                << "600";
    QTest::newRow("then height 240") << QSize(640, 480) << QStringList{"w:800", "h:240"} << "320"
                                     << "240";
    QTest::newRow("single precision 470") << QSize(100, 185) << QStringList{"w:470"} << "470"
                                          << "869";
    QTest::newRow("base width 0") << QSize(0, 480) << QStringList{"w:999"} << "999"
                                  << "480";
    QTest::newRow("digits only") << QSize(640, 480) << QStringList{"w:1a2-"} << "12"
                                 << "9";
    // Writing the text a field already has sends no notification: the next
    // keystroke in the other field must still count.
    QTest::newRow("unchanged write, then one key")
        << QSize(0, 480) << QStringList{"w:5", "h:3"} << "0"
        << "3";
    QTest::newRow("emptied field") << QSize(640, 480) << QStringList{"w:"} << ""
                                   << "0";
}

void TestExportDialog::linkedFields() {
    QFETCH(QSize, base);
    QFETCH(QStringList, steps);
    QFETCH(QString, width);
    QFETCH(QString, height);
    CExportDlg dlg;
    dlg.m_width = dlg.m_baseWidth = base.width();
    dlg.m_height = dlg.m_baseHeight = base.height();
    dlg.OnInitDialog();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const QString& step : steps) {
        QLineEdit* field = edit(dlg, step.startsWith(u'w') ? "1002" : "1003");
        if (step.size() == 2) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            type(field, step.mid(2));
        }
    }
    QCOMPARE(edit(dlg, "1002")->text(), width);
    QCOMPARE(edit(dlg, "1003")->text(), height);
    QVERIFY(!dlg.m_updating);
}

void TestExportDialog::okReadsFields() {
    CExportDlg dlg;
    dlg.m_title = QStringLiteral("old");
    dlg.m_width = dlg.m_baseWidth = 640;
    dlg.m_height = dlg.m_baseHeight = 480;
    dlg.OnInitDialog();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    edit(dlg, "1001")->setText(QString::fromUtf8("新しい題")); // keyClicks takes ASCII only
    type(edit(dlg, "1002"), QStringLiteral("320"));
    QTest::keyClick(edit(dlg, "1002"), Qt::Key_Return); // the default button
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_title, QString::fromUtf8("新しい題"));
    QCOMPARE(dlg.m_width, 320);
    QCOMPARE(dlg.m_height, 240);
    QVERIFY(g_messages.isEmpty());
}

void TestExportDialog::okRefusesEmptySize() {
    CExportDlg dlg;
    dlg.m_width = dlg.m_baseWidth = 640;
    dlg.m_height = dlg.m_baseHeight = 480;
    dlg.OnInitDialog();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    edit(dlg, "1003")->clear(); // the width follows: 0
    QCOMPARE(edit(dlg, "1002")->text(), QStringLiteral("0"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(g_messages, QStringList{QStringLiteral("整数を入力してください。")});
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), edit(dlg, "1003"));
    // Digits beyond the int range are no integer either.
    type(edit(dlg, "1003"), QStringLiteral("99999999999"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(g_messages.size(), 2);
    QVERIFY(dlg.isVisible());
}

QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
