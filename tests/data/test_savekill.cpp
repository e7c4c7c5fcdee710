// A save killed at any moment: a child process saves a large guide over the
// previous one and is killed with SIGKILL at moments spread over its save.
// Every time the project must still open with all its pictures, and each file
// must be whole: either as it was before that save or as that save writes it.
#include "data/archive.h"
#include "data/projectfile.h"
#include "platform/bmpfile.h"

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
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--save-child"), project(), QString::number(round)});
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
};

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--save-child") == 0) {
        QCoreApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestSaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_savekill.moc"
