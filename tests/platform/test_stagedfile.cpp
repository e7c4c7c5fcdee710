// A file made beside its final name and renamed into place: the final name
// keeps what it had until the commit, nothing is left when it is not made,
// and the permissions are those of the file replaced or of a new file.
#include "platform/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}
mode_t mode(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

class TestStagedFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void replacesOnCommitOnly() {
        const QString target = m_dir.filePath("movie.mp4");
        write(target, "old");
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        {
            StagedFile staged(target);
            QVERIFY(staged.Create());
            QVERIFY(QFileInfo(staged.Path()).fileName().startsWith(".movie.mp4."));
            write(staged.Path(), "new");
            QCOMPARE(read(target), QByteArray("old"));
            QVERIFY(staged.Commit());
        }
        QCOMPARE(read(target), QByteArray("new"));
        QCOMPARE(mode(target), mode_t(0640));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"movie.mp4"});
    }

    void leavesNothingWithoutCommit() {
        const QString target = m_dir.filePath("other.gif");
        {
            StagedFile staged(target);
            QVERIFY(staged.Create());
            write(staged.Path(), "half");
        }
        QVERIFY(!QFile::exists(target));
        QVERIFY(QDir(m_dir.path()).entryList({".other*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void newFileHasTheUsualPermissions() {
        const QString target = m_dir.filePath("fresh.webm");
        const mode_t old = ::umask(027);
        StagedFile staged(target);
        const bool made = staged.Create() && staged.Commit();
        ::umask(old);
        QVERIFY(made);
        QCOMPARE(mode(target), mode_t(0640));
    }

    void missingFolderSaysSo() {
        StagedFile staged(m_dir.filePath("missing/m.mp4"));
        FileCause cause = FileCause::none;
        QVERIFY(!staged.Create(&cause));
        QCOMPARE(cause, FileCause::badPath);
    }
};

QTEST_GUILESS_MAIN(TestStagedFile)
#include "test_stagedfile.moc"
