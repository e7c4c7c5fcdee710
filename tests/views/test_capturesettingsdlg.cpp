// The capture settings dialog: one key combination at most, "none" clearing
// it, the delay's range, and the field off with the desktop's explanation
// where no shortcut can be had.
#include "app/capturesettings.h"
#include "views/ccapturesettingsdlg.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

class TestCaptureSettingsDlg : public QObject {
    Q_OBJECT
private slots:
    void fieldsGiveTheSettings() {
        CCaptureSettingsDlg dialog(QString(), nullptr);
        QVERIFY(dialog.ShortcutField()->isEnabled());
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("shortcutNote")));
        dialog.SetShortcut(DefaultCaptureShortcut());
        QCOMPARE(dialog.Shortcut(), DefaultCaptureShortcut());
        // A second combination typed after the first is dropped.
        dialog.ShortcutField()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+K, Ctrl+L")));
        QCOMPARE(dialog.ShortcutField()->keySequence().count(), 1);
        QCOMPARE(dialog.Shortcut(), QKeyCombination(Qt::ControlModifier, Qt::Key_K));
        dialog.findChild<QPushButton*>(QStringLiteral("none"))->click();
        QCOMPARE(dialog.Shortcut(), QKeyCombination());
        // The delay stays within 0 to 10 seconds.
        dialog.SetDelay(25);
        QCOMPARE(dialog.Delay(), 10);
        dialog.SetDelay(-3);
        QCOMPARE(dialog.Delay(), 0);
    }

    void noShortcutOnThisDesktop() {
        const QString why = QStringLiteral("use the desktop's own shortcuts");
        CCaptureSettingsDlg dialog(why, nullptr);
        QVERIFY(!dialog.ShortcutField()->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("none"))->isEnabled());
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("shortcutNote"));
        QVERIFY(note);
        QCOMPARE(note->text(), why);
        QVERIFY(dialog.DelayField()->isEnabled());
    }
};

QTEST_MAIN(TestCaptureSettingsDlg)
#include "test_capturesettingsdlg.moc"
