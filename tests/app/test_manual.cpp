// The manual that Help opens: found beside the program in the build tree and
// in a real installation made by cmake --install, and every picture and
// page it refers to is there beside it.
#include "app/manual.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The files a page names in src and href attributes, addresses and anchors left out.
QStringList LocalReferences(const QString& page) {
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable %1>").arg(page)};
    const QString html = QString::fromUtf8(file.readAll());
    QStringList files;
    static const QRegularExpression attribute(QStringLiteral("(?:src|href)=\"([^\"#]+)[^\"]*\""));
    for (const auto& match : attribute.globalMatch(html)) {
        const QString target = match.captured(1);
        if (!target.contains(u':'))
            files << target;
    }
    return files;
}

void CheckManualAt(const QString& page) {
    QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<html lang=\"ja\">")));
    QVERIFY(html.contains(QString::fromUtf8("目次")));
    const QStringList references = LocalReferences(page);
    QVERIFY(!references.isEmpty());
    for (const QString& name : references)
        QVERIFY2(QFileInfo::exists(QFileInfo(page).dir().filePath(name)), qPrintable(name));
}
} // namespace

class TestManual : public QObject {
    Q_OBJECT
private slots:
    void foundBesideTheProgramInTheBuildTree() {
        const QString page = FindManual(QStringLiteral(PICTRA_BINARY_DIR "/"));
        QCOMPARE(page, QStringLiteral(PICTRA_BINARY_DIR "/manual/index.html"));
        CheckManualAt(page);
    }

    void foundInAnInstallation() {
        QTemporaryDir prefix;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral("cmake"),
                      {"--install", PICTRA_BINARY_DIR, "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        const QString bin = prefix.filePath(QStringLiteral("bin/"));
        QVERIFY(QFileInfo(bin + QStringLiteral("pictra")).isExecutable());
        const QString page = FindManual(bin);
        QCOMPARE(page, prefix.filePath(QStringLiteral("share/nemor-pictra/manual/index.html")));
        QCOMPARE(InstalledManualPath(bin), page);
        CheckManualAt(page);
    }

    void nothingWhereThereIsNone() {
        QTemporaryDir empty;
        QVERIFY(FindManual(empty.path() + QLatin1Char('/')).isEmpty());
        QCOMPARE(InstalledManualPath(empty.filePath(QStringLiteral("bin/"))),
                 empty.filePath(QStringLiteral("share/nemor-pictra/manual/index.html")));
    }
};

QTEST_GUILESS_MAIN(TestManual)
#include "test_manual.moc"
