#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs xdotool while this process keeps handling its events, as it would for
// a user's input; a failure fails the test.
inline void xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 20000);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}
