// The capture settings as they are stored: the default where none is, "none",
// values out of range or unreadable, and what is saved read back the same.
#include "app/capturesettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestCaptureSettings : public QObject {
    Q_OBJECT
private slots:
    void stored_data() {
        QTest::addColumn<QVariant>("shortcut"); // invalid: none stored
        QTest::addColumn<QVariant>("delay");
        QTest::addColumn<QKeyCombination>("expectedShortcut");
        QTest::addColumn<int>("expectedDelay");
        QTest::newRow("nothing stored: the default")
            << QVariant() << QVariant() << DefaultCaptureShortcut() << 0;
        QTest::newRow("none") << QVariant(QStringLiteral("none")) << QVariant(3)
                              << QKeyCombination() << 3;
        QTest::newRow("a key") << QVariant(QStringLiteral("Meta+F8")) << QVariant(10)
                               << QKeyCombination(Qt::MetaModifier, Qt::Key_F8) << 10;
        QTest::newRow("unreadable, delay too long")
            << QVariant(QStringLiteral("Ctrl+Nope")) << QVariant(99) << QKeyCombination() << 10;
        QTest::newRow("a delay that is no number")
            << QVariant(QStringLiteral("F9")) << QVariant(QStringLiteral("soon"))
            << QKeyCombination(Qt::Key_F9) << 0;
    }
    void stored() {
        QFETCH(QVariant, shortcut);
        QFETCH(QVariant, delay);
        QFETCH(QKeyCombination, expectedShortcut);
        QFETCH(int, expectedDelay);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        if (shortcut.isValid())
            settings.setValue(QStringLiteral("Capture/Shortcut"), shortcut);
        if (delay.isValid())
            settings.setValue(QStringLiteral("Capture/Delay"), delay);
        const CaptureSettings loaded = LoadCaptureSettings(settings);
        QCOMPARE(loaded.shortcut, expectedShortcut);
        QCOMPARE(loaded.delaySeconds, expectedDelay);
        // What is saved reads back the same.
        SaveCaptureSettings(settings, loaded);
        QCOMPARE(LoadCaptureSettings(settings), loaded);
    }
};

QTEST_GUILESS_MAIN(TestCaptureSettings)
#include "test_capturesettings.moc"
