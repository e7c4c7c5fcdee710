// A save killed at any moment: a child process saves a large guide over the
// previous one and is killed with SIGKILL at moments spread over its save.
// Every time the project must still open with all its pictures, and each file
// must be whole: either as it was before that save or as that save writes it.
// A save of a guide whose pictures did not change, killed, leaves every
// picture file untouched; a Save As killed while it copies the pictures into
// another folder leaves only whole copies there.
#include "data/archive.h"
#include "data/projectfile.h"
#include "platform/bmpfile.h"
#include "platform/filestamp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>

namespace {
constexpr int kPages = 40;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

QColor colorOf(int round, int page) {
    return QColor::fromHsv((round * 37 + page * 11) % 360, 200, 100 + (round * 13 + page) % 150);
}

// The guide that save number round writes: same capture numbers every time,
// pictures and descriptions of its own.
CData guideOfRound(int round, bool withPictures) {
    CData data;
    for (int page = 0; page < kPages; ++page) {
        CImage image;
        if (withPictures) {
            image.Create(kWidth, kHeight);
            image.image().fill(colorOf(round, page));
        }
        data.pages.emplace_back(std::move(image), page,
                                QStringLiteral("round %1, page %2").arg(round).arg(page));
    }
    data.nextCaptureNumber = kPages;
    return data;
}

// Run as a child: builds the guide of the round, says so, and saves it.
int saveChild(const QString& project, int round) {
    CData data = guideOfRound(round, true);
    std::printf("saving\n");
    std::fflush(stdout);
    return WriteProject(project, data).Ok() ? 0 : 1;
}

// In a child: opens the project, then says it is about to save.
bool openForSaving(const QString& project, CData& data) {
    if (!ReadProject(project, data).Ok())
        return false;
    LoadPictures(project, data);
    std::printf("saving\n");
    std::fflush(stdout);
    return true;
}

// Run as a child: opens the project and saves it again and again, one
// description changed each time, until it is killed.
int resaveChild(const QString& project) {
    CData data;
    if (!openForSaving(project, data))
        return 1;
    for (int n = 0;; ++n) {
        data.pages[size_t(n % kPages)].description = QStringLiteral("save %1").arg(n);
        if (!WriteProject(project, data).Ok())
            return 1;
    }
}

// Run as a child: opens the project and saves it as target (another folder).
int saveAsChild(const QString& project, const QString& target) {
    CData data;
    return openForSaving(project, data) && WriteProject(target, data).Ok() ? 0 : 1;
}

QByteArray hashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("missing");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

// What each file holds after a whole save of the round, by file name.
QMap<QString, QByteArray> expectedAfter(int round) {
    QMap<QString, QByteArray> result;
    CData data = guideOfRound(round, false);
    CArchive ar;
    SerializeProject(ar, data);
    result[QStringLiteral("Guide.pictra")] = hashOf(ar.Buffer());
    for (int page = 0; page < kPages; ++page) {
        QImage image(kWidth, kHeight, QImage::Format_BGR888);
        image.fill(colorOf(round, page));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteBmp24(buffer, image);
        result[QStringLiteral("Guide/Capture%1.bmp").arg(page)] = hashOf(buffer.data());
    }
    return result;
}
} // namespace

class TestSaveKill : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString project() const { return m_dir.filePath(QStringLiteral("Guide.pictra")); }

    QMap<QString, QByteArray> onDisk() const {
        QMap<QString, QByteArray> result;
        result[QStringLiteral("Guide.pictra")] = fileHash(project());
        for (int page = 0; page < kPages; ++page) {
            const QString name = QStringLiteral("Guide/Capture%1.bmp").arg(page);
            result[name] = fileHash(m_dir.filePath(name));
        }
        return result;
    }

    // Starts the child's save of round and kills it delay after it starts
    // writing (never, for a negative delay). Returns the seconds the save took
    // when it was not killed.
    double runSave(int round, std::chrono::microseconds delay) {
        return runChild({QStringLiteral("--save-child"), project(), QString::number(round)}, delay);
    }
    double runChild(const QStringList& args, std::chrono::microseconds delay) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForStarted() || !child.waitForReadyRead(60000))
            return -1;
        QElapsedTimer timer;
        timer.start();
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            ::kill(pid_t(child.processId()), SIGKILL);
        }
        child.waitForFinished(60000);
        return timer.nsecsElapsed() / 1e9;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void killedSaveLeavesEveryFileWhole() {
        const double seconds = runSave(0, std::chrono::microseconds(-1));
        QVERIFY(seconds > 0);
        QCOMPARE(onDisk(), expectedAfter(0));

        constexpr int kRounds = 24;
        int mixed = 0; // kills that left some files old and some new
        QMap<QString, QByteArray> before = onDisk();
        for (int round = 1; round <= kRounds; ++round) {
            const QMap<QString, QByteArray> after = expectedAfter(round);
            // From the start of the save to a little past its usual end.
            const auto delay =
                std::chrono::microseconds(qint64(seconds * 1.2e6 * (round - 1) / (kRounds - 1)));
            runSave(round, delay);

            const QMap<QString, QByteArray> now = onDisk();
            int changed = 0;
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                const bool old = it.value() == before.value(it.key());
                const bool whole = it.value() == after.value(it.key());
                QVERIFY2(
                    old || whole,
                    qPrintable(QStringLiteral("round %1: %2 is neither").arg(round).arg(it.key())));
                changed += !old;
            }
            mixed += changed > 0 && changed < now.size();
            before = now;

            CData read;
            QVERIFY(ReadProject(project(), read).Ok());
            LoadPictures(project(), read);
            QCOMPARE(read.PageCount(), kPages);
            for (const CDataList& page : read.pages)
                QCOMPARE(page.image.GetWidth(), kWidth);
        }
        qInfo("save of %d pages: %.3f s; %d of %d kills landed inside the save", kPages, seconds,
              mixed, kRounds);
        QVERIFY2(mixed > 0, "no kill came while the save was writing");
    }

    // The pictures of the guide are all on the disk: saves killed at any
    // moment touch none of them (the same file, time and bytes), and the
    // project still opens with every picture.
    void killedSaveOfUnchangedPicturesTouchesNone() {
        QVERIFY(runSave(0, std::chrono::microseconds(-1)) > 0);
        std::map<QString, std::pair<FileStamp, QByteArray>> pictures;
        for (int page = 0; page < kPages; ++page) {
            const QString file = m_dir.filePath(QStringLiteral("Guide/Capture%1.bmp").arg(page));
            pictures[file] = {FileStamp::Of(file), fileHash(file)};
        }
        for (int round = 0; round < 12; ++round) {
            runChild({QStringLiteral("--resave-child"), project()},
                     std::chrono::microseconds(5000 + round * 20000));
            for (const auto& [file, was] : pictures) {
                QVERIFY2(FileStamp::Of(file) == was.first, qPrintable(file));
                QCOMPARE(fileHash(file), was.second);
            }
            CData read;
            QVERIFY(ReadProject(project(), read).Ok());
            LoadPictures(project(), read);
            QCOMPARE(read.PageCount(), kPages);
            for (const CDataList& page : read.pages)
                QCOMPARE(page.image.GetWidth(), kWidth);
        }
    }

    // Save As into another folder, killed while it copies: every picture file
    // there is a whole copy or not there, and a project file there opens.
    void killedSaveAsLeavesWholeCopies() {
        QVERIFY(runSave(0, std::chrono::microseconds(-1)) > 0);
        const QString target = m_dir.filePath(QStringLiteral("Copy.pictra"));
        const double seconds = runChild({QStringLiteral("--saveas-child"), project(), target},
                                        std::chrono::microseconds(-1));
        QVERIFY(seconds > 0);
        const QMap<QString, QByteArray> source = onDisk();
        constexpr int kRounds = 12;
        int partial = 0;
        for (int round = 0; round < kRounds; ++round) {
            QDir(m_dir.filePath(QStringLiteral("Copy"))).removeRecursively();
            QFile::remove(target);
            runChild({QStringLiteral("--saveas-child"), project(), target},
                     std::chrono::microseconds(qint64(seconds * 1e6 * round / kRounds)));
            int copied = 0;
            for (int page = 0; page < kPages; ++page) {
                const QString name = QStringLiteral("Capture%1.bmp").arg(page);
                const QString file = m_dir.filePath(QStringLiteral("Copy/") + name);
                if (!QFileInfo::exists(file))
                    continue;
                ++copied;
                QVERIFY2(fileHash(file) == source.value(QStringLiteral("Guide/") + name),
                         qPrintable(file));
            }
            partial += copied > 0 && copied < kPages;
            if (QFileInfo::exists(target)) {
                CData read;
                QVERIFY(ReadProject(target, read).Ok());
                QCOMPARE(read.PageCount(), kPages);
                QCOMPARE(copied, kPages); // written last, after every picture
            }
        }
        qInfo("Save As of %d pictures: %.3f s; %d of %d kills came while copying", kPages, seconds,
              partial, kRounds);
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--save-child") == 0) {
        QCoreApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--resave-child") == 0) {
        QCoreApplication app(argc, argv);
        return resaveChild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--saveas-child") == 0) {
        QCoreApplication app(argc, argv);
        return saveAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestSaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_savekill.moc"
