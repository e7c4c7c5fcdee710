// The lock indicators read from a real X server while xdotool presses the
// lock keys, and the main window's status bar showing them.
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "platform/keyindicators.h"
#include "platform/messagebox.h"

#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

namespace {
void Press(const char* key) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)});
}
} // namespace

class TestKeyIndicators : public QObject {
    Q_OBJECT
private slots:
    void locksShowInTheStatusBar() {
        SetMessageBoxHook([](const QString&, QMessageBox::StandardButtons, const QString&) {
            return QMessageBox::No;
        });
        CPictraApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.GetMainWnd();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        auto* cap = frame->statusBar()->findChild<QLabel*>(QStringLiteral("59137"));
        auto* num = frame->statusBar()->findChild<QLabel*>(QStringLiteral("59138"));
        QVERIFY(cap && num);
        const KeyIndicators before = ReadKeyIndicators();
        QCOMPARE(cap->text(), before.caps ? QStringLiteral("CAP") : QString());

        Press("Caps_Lock");
        QTRY_COMPARE(ReadKeyIndicators().caps, !before.caps);
        QTRY_COMPARE(cap->text(), !before.caps ? QStringLiteral("CAP") : QString());
        Press("Caps_Lock");
        QTRY_COMPARE(ReadKeyIndicators().caps, before.caps);
        QTRY_COMPARE(cap->text(), before.caps ? QStringLiteral("CAP") : QString());

        Press("Num_Lock");
        QTRY_COMPARE(ReadKeyIndicators().num, !before.num);
        QTRY_COMPARE(num->text(), !before.num ? QStringLiteral("NUM") : QString());
        Press("Num_Lock");
        QTRY_COMPARE(ReadKeyIndicators().num, before.num);
        SetMessageBoxHook(nullptr);
    }
};

QTEST_MAIN(TestKeyIndicators)
#include "test_keyindicators.moc"
