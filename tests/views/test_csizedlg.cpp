// The target size dialog: its texts and controls, digits-only fields, the fit
// button, and the integer and size checks on OK.
#include "data/cdata.h"
#include "platform/intfield.h"
#include "platform/messagebox.h"
#include "views/csizedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QStringList g_messages;
QMessageBox::StandardButton Record(const QString& text, QMessageBox::StandardButtons,
                                   const QString& caption) {
    g_messages << caption + ": " + text;
    return QMessageBox::Ok;
}

template <class T> T* Control(QWidget& dialog, const char* id) {
    return dialog.findChild<T*>(QString::fromLatin1(id));
}

CDataList Page(int w, int h) {
    CImage image;
    image.Create(w, h);
    return CDataList(std::move(image), 0, QString());
}
} // namespace

class TestCSizeDlg : public QObject {
    Q_OBJECT
    const QString kNotAnInteger = QStringLiteral("Pictra: 整数を入力してください。");

private slots:
    void init() {
        theData = CData();
        g_messages.clear();
        SetMessageBoxHook(Record);
    }
    void cleanup() { SetMessageBoxHook(nullptr); }

    void textsAndControls() {
        CSizeDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("キャプチャするウィンドウの幅高さ"));
        QCOMPARE(dialog.objectName(), QStringLiteral("311"));
        QCOMPARE(Control<QPushButton>(dialog, "1")->text(), QStringLiteral("OK"));
        QVERIFY(Control<QPushButton>(dialog, "1")->isDefault());
        QCOMPARE(Control<QPushButton>(dialog, "2")->text(), QStringLiteral("キャンセル"));
        QCOMPARE(Control<QPushButton>(dialog, "1007")->text(),
                 QStringLiteral("リストで選択中の画像の幅高さに合わせる"));
        QVERIFY(Control<QLineEdit>(dialog, "1001"));
        QVERIFY(Control<QLineEdit>(dialog, "1002"));
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        labels.sort();
        QStringList expected{"幅", "高さ",
                             "ターゲットのウィンドウを最大化も最小化もしないでください。"};
        expected.sort();
        QCOMPARE(labels, expected);
    }

    void fieldsStartWithTheMembers() {
        CSizeDlg dialog;
        dialog.m_nWidth = 640;
        dialog.m_nHeight = -3;
        dialog.OnInitDialog();
        QCOMPARE(Control<QLineEdit>(dialog, "1001")->text(), QStringLiteral("640"));
        QCOMPARE(Control<QLineEdit>(dialog, "1002")->text(), QStringLiteral("-3"));
    }

    void fieldsTakeDigitsOnly() {
        CSizeDlg dialog;
        dialog.show();
        auto* width = Control<QLineEdit>(dialog, "1001");
        width->clear();
        QTest::keyClicks(width, "1a2-3 x4");
        QCOMPARE(width->text(), QStringLiteral("1234"));
    }

    void fitButtonFollowsTheSelection() {
        theData.pages.push_back(Page(321, 123));
        theData.pages.push_back(Page(50, 60));
        CSizeDlg dialog;
        dialog.m_nWidth = 1;
        dialog.m_nHeight = 2;
        dialog.OnInitDialog();
        QVERIFY(!Control<QPushButton>(dialog, "1007")->isEnabled());

        theData.selectedIndex = 0;
        dialog.OnInitDialog();
        auto* fit = Control<QPushButton>(dialog, "1007");
        QVERIFY(fit->isEnabled());
        dialog.show();
        QTest::mouseClick(fit, Qt::LeftButton);
        QVERIFY(dialog.isVisible()); // the dialog stays open
        QCOMPARE(Control<QLineEdit>(dialog, "1001")->text(), QStringLiteral("321"));
        QCOMPARE(Control<QLineEdit>(dialog, "1002")->text(), QStringLiteral("123"));
        QCOMPARE(dialog.m_nWidth, 1); // members change on OK only
        QTest::mouseClick(Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nWidth, 321);
        QCOMPARE(dialog.m_nHeight, 123);
    }

    // OK reads integers, then refuses a size that the target cannot take.
    void okChecksTheSize_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("focused"); // the field that takes the focus
        const QString unusable = QStringLiteral("Pictra: %1 x %2 の大きさは使えません。");
        const QString atLeastOne = QStringLiteral("幅と高さは 1 以上にしてください。");
        const QString xLimit = QStringLiteral("幅と高さは 32767 までにしてください。");
        const QString tooLarge =
            QStringLiteral("%1 x %2 ピクセルの画像は大きすぎます。幅か高さを小さくしてください。");
        QTest::newRow("both fine") << "800"
                                   << "600"
                                   << ""
                                   << "";
        QTest::newRow("zero") << "0"
                              << "0" << unusable.arg(0).arg(0) + atLeastOne << "1001";
        QTest::newRow("zero height") << "800"
                                     << "0" << unusable.arg(800).arg(0) + atLeastOne << "1002";
        QTest::newRow("beyond X") << "99999"
                                  << "99999" << unusable.arg(99999).arg(99999) + xLimit << "1001";
        QTest::newRow("height beyond X")
            << "100"
            << "32768" << unusable.arg(100).arg(32768) + xLimit << "1002";
        QTest::newRow("largest picture") << "32767"
                                         << "16376"
                                         << ""
                                         << "";
        QTest::newRow("one row more")
            << "32767"
            << "16377" << unusable.arg(32767).arg(16377) + tooLarge.arg(32767).arg(16377) << "1001";
        QTest::newRow("empty width") << ""
                                     << "600" << kNotAnInteger << "1001";
        QTest::newRow("empty height") << "800"
                                      << "" << kNotAnInteger << "1002";
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "600" << kNotAnInteger << "1001";
    }
    void okChecksTheSize() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        const bool accepted = message.isEmpty();
        CSizeDlg dialog;
        dialog.m_nWidth = 5;
        dialog.m_nHeight = 6;
        dialog.OnInitDialog();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Control<QLineEdit>(dialog, "1001")->setText(width);
        Control<QLineEdit>(dialog, "1002")->setText(height);
        QTest::mouseClick(Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(g_messages, QStringList());
            QCOMPARE(dialog.m_nWidth, width.toInt());
            QCOMPARE(dialog.m_nHeight, height.toInt());
        } else {
            QCOMPARE(g_messages, QStringList{message});
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
            QCOMPARE(dialog.m_nWidth, 5);
            QCOMPARE(dialog.m_nHeight, 6);
        }
    }

    void cancelKeepsTheMembers() {
        CSizeDlg dialog;
        dialog.m_nWidth = 5;
        dialog.OnInitDialog();
        dialog.show();
        Control<QLineEdit>(dialog, "1001")->setText("77");
        QTest::mouseClick(Control<QPushButton>(dialog, "2"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.m_nWidth, 5);
    }

    void parseIntField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "123" << 123 << true;
        QTest::newRow("spaces") << " 42 " << 42 << true;
        QTest::newRow("negative") << "-7" << -7 << true;
        QTest::newRow("largest") << "2147483647" << INT32_MAX << true;
        QTest::newRow("too large") << "2147483648" << 0 << false;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("trailing letters") << "12abc" << 0 << false;
    }
    void parseIntField() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, ok);
        const auto parsed = ParseIntField(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }
};

QTEST_MAIN(TestCSizeDlg)
#include "test_csizedlg.moc"
