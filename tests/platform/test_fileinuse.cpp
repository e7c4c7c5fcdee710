// Marks of open files between running copies of the program: a mark held by
// another live process is seen, one left by a killed process is not, and the
// same file reached by another path is the same file.
#include "platform/fileinuse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
// Run as a child: holds a mark on the file and waits to be stopped.
int holdMark(const QString& file) {
    FileInUseMark mark;
    mark.Take(file);
    std::printf("%s\n", mark.IsHeld() ? "held" : "not held");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

QStringList marksOnDisk() {
    return QDir(FileInUseMark::Folder()).entryList({QStringLiteral("*.lock")}, QDir::Files);
}
} // namespace

class TestFileInUse : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A child process holding a mark on file, started and waited for.
    void startHolder(QProcess& child, const QString& file) {
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-mark"), file});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("held"));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The test's own runtime folder, never the user's.
        QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(!FileInUseMark::Folder().isEmpty());
        QFile(path("guide.pictra")).open(QIODevice::WriteOnly);
        QFile(path("other.pictra")).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(path("guide.pictra"), path("link.pictra")));
    }

    void markOfAnotherLiveProcessIsSeen() {
        QProcess child;
        startHolder(child, path("guide.pictra"));
        FileInUseMark mine;
        QVERIFY(mine.Take(path("guide.pictra")));
        QVERIFY(mine.IsHeld());
        // Reached through a link or a roundabout path it is the same file.
        QVERIFY(mine.MarkedElsewhere(path("link.pictra")));
        QVERIFY(mine.MarkedElsewhere(m_dir.path() + QStringLiteral("/./x/../guide.pictra")));
        QVERIFY(!mine.MarkedElsewhere(path("other.pictra")));
        // Another file: this copy's own mark moves with it and is not "elsewhere".
        QVERIFY(!mine.Take(path("other.pictra")));
        QVERIFY(!mine.MarkedElsewhere(path("other.pictra")));

        child.terminate();
        QVERIFY(child.waitForFinished(10000));
    }

    void markOfAKilledProcessCountsForNothing() {
        QProcess child;
        startHolder(child, path("guide.pictra"));
        const QStringList held = marksOnDisk();
        QCOMPARE(held.size(), 1);
        child.kill(); // no chance to give the mark up: its file stays behind
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(marksOnDisk(), held);

        FileInUseMark mine;
        QVERIFY(!mine.MarkedElsewhere(path("guide.pictra")));
        QVERIFY(marksOnDisk().isEmpty()); // the dead mark was cleared
        QVERIFY(!mine.Take(path("guide.pictra")));
    }

    void twoMarksInOneProcessSeeEachOther() {
        FileInUseMark first, second;
        QVERIFY(!first.Take(path("guide.pictra")));
        QVERIFY(second.Take(path("guide.pictra")));
        QVERIFY(first.MarkedElsewhere(path("guide.pictra")));
        second.Release();
        QVERIFY(!second.IsHeld());
        QVERIFY(!first.MarkedElsewhere(path("guide.pictra")));
        // Taking the file already marked keeps the one mark.
        QVERIFY(!first.Take(path("guide.pictra")));
        QCOMPARE(marksOnDisk().size(), 1);
        first.Release();
        QVERIFY(marksOnDisk().isEmpty());
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold-mark") == 0) {
        QCoreApplication app(argc, argv);
        return holdMark(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestFileInUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fileinuse.moc"
