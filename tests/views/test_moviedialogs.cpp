// The movie settings dialog and the compressor choice.
#include "messagerecorder.h"
#include "views/ccompressordlg.h"
#include "views/cmoviedlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
QLineEdit* field(QWidget& dialog, const char* id) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(id));
}

// Types into a field the way a user does: select all, then the keys.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
} // namespace

class TestMovieDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() {
        g_messages.clear();
        SetMessageBoxHook(RecordMessage);
    }
    void cleanup() { SetMessageBoxHook(nullptr); }
    void layout();
    void linkedSizes_data();
    void linkedSizes();
    void digitsOnly();
    void fieldWithoutNumberKeepsDialogOpen();
    void compressorChoice();
};

void TestMovieDialogs::layout() {
    CMovieDlg dialog;
    dialog.m_frameSeconds = 5;
    dialog.m_width = dialog.m_baseWidth = 640;
    dialog.m_height = dialog.m_baseHeight = 480;
    dialog.show();
    QVERIFY(dialog.OnInitDialog());
    QCOMPARE(dialog.windowTitle(), QString("AVIムービーファイルに書き出し"));
    QCOMPARE(dialog.objectName(), QString("314"));
    QCOMPARE(field(dialog, "1004")->text(), QString("5"));
    QCOMPARE(field(dialog, "1005")->text(), QString("640"));
    QCOMPARE(field(dialog, "1006")->text(), QString("480"));
    QVERIFY(!dialog.m_updating);
    auto* ok = dialog.findChild<QPushButton*>("1");
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(dialog.findChild<QPushButton*>("2")->text(), QString("キャンセル"));
    QCOMPARE(dialog.focusWidget(), ok);
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    labels.sort();
    QStringList expected{"1コマ", "ムービーの幅", "ムービーの高さ", "秒"};
    expected.sort();
    QCOMPARE(labels, expected);
    // The tab order is the template's: OK, Cancel, seconds, width, height.
    QCOMPARE(ok->nextInFocusChain(), dialog.findChild<QPushButton*>("2"));
    QCOMPARE(dialog.findChild<QPushButton*>("2")->nextInFocusChain(), field(dialog, "1004"));
    QCOMPARE(field(dialog, "1004")->nextInFocusChain(), field(dialog, "1005"));
    QCOMPARE(field(dialog, "1005")->nextInFocusChain(), field(dialog, "1006"));
}

void TestMovieDialogs::linkedSizes_data() {
    QTest::addColumn<int>("baseWidth");
    QTest::addColumn<int>("baseHeight");
    QTest::addColumn<QString>("fieldId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Product first: 185 x 470 / 100 is exactly 869.5 and rounds up.
    QTest::newRow("100x185 width 470") << 100 << 185 << "1005"
                                       << "470" << 470 << 870;
    QTest::newRow("640x480 width 320") << 640 << 480 << "1005"
                                       << "320" << 320 << 240;
    QTest::newRow("640x480 height 600") << 640 << 480 << "1006"
                                        << "600" << 800 << 600;
    QTest::newRow("width 0 keeps the base height") << 0 << 480 << "1005"
                                                   << "999" << 999 << 480;
    QTest::newRow("height 0 keeps the base width") << 640 << 0 << "1006"
                                                   << "77" << 640 << 77;
}

void TestMovieDialogs::linkedSizes() {
    QFETCH(int, baseWidth);
    QFETCH(int, baseHeight);
    QFETCH(QString, fieldId);
    QFETCH(QString, typed);
    QFETCH(int, width);
    QFETCH(int, height);
    CMovieDlg dialog;
    dialog.m_width = dialog.m_baseWidth = baseWidth;
    dialog.m_height = dialog.m_baseHeight = baseHeight;
    dialog.m_frameSeconds = 5;
    dialog.show();
    dialog.OnInitDialog();
    type(field(dialog, qPrintable(fieldId)), typed);
    QCOMPARE(field(dialog, "1005")->text(), QString::number(width));
    QCOMPARE(field(dialog, "1006")->text(), QString::number(height));
    QCOMPARE(dialog.m_width, width);
    QCOMPARE(dialog.m_height, height);
    QVERIFY(!dialog.m_updating);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_frameSeconds, 5);
}

// The fields take digits only. After one size was typed the other follows the
// next one typed too: the linked write did not leave the flag set.
void TestMovieDialogs::digitsOnly() {
    CMovieDlg dialog;
    dialog.m_width = dialog.m_baseWidth = 640;
    dialog.m_height = dialog.m_baseHeight = 480;
    dialog.show();
    dialog.OnInitDialog();
    for (const char* id : {"1004", "1005", "1006"}) {
        type(field(dialog, id), "1a-2 3");
        QCOMPARE(field(dialog, id)->text(), QString("123"));
    }
    type(field(dialog, "1005"), "320");
    type(field(dialog, "1006"), "600");
    QCOMPARE(field(dialog, "1005")->text(), QString("800"));
}

void TestMovieDialogs::fieldWithoutNumberKeepsDialogOpen() {
    CMovieDlg dialog;
    dialog.m_width = dialog.m_baseWidth = 640;
    dialog.m_height = dialog.m_baseHeight = 480;
    dialog.m_frameSeconds = 5;
    dialog.show();
    dialog.OnInitDialog();
    field(dialog, "1004")->clear();
    dialog.accept();
    QCOMPARE(g_messages, QStringList{"整数を入力してください。"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), field(dialog, "1004"));
    type(field(dialog, "1004"), "0");
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.m_frameSeconds, 0);
}

void TestMovieDialogs::compressorChoice() {
    CCompressorDlg dialog{MovieCompressor{}};
    auto* box = dialog.findChild<QComboBox*>("compressor");
    auto* quality = dialog.findChild<QSpinBox*>("quality");
    QVERIFY(box && quality);
    QCOMPARE(dialog.Choice(), (MovieCompressor{AviCodec::Dib, -1}));
    QVERIFY(!quality->isEnabled());
    QCOMPARE(quality->value(), kDefaultMjpgQuality);
    box->setCurrentIndex(box->findText("Motion JPEG"));
    QVERIFY(quality->isEnabled());
    quality->setValue(60);
    QCOMPARE(dialog.Choice(), (MovieCompressor{AviCodec::Mjpg, 60}));

    CCompressorDlg again{MovieCompressor{AviCodec::Mjpg, 40}};
    QCOMPARE(again.Choice(), (MovieCompressor{AviCodec::Mjpg, 40}));
}

QTEST_MAIN(TestMovieDialogs)
#include "test_moviedialogs.moc"
