// Saving and opening whole projects: the picture folder, the files it holds,
// and what a failed save or a damaged project leaves behind.
#include "data/archive.h"
#include "data/projectfile.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
CImage picture(int w, int h, QRgb colour) {
    CImage image;
    image.Create(w, h);
    image.image().fill(QColor::fromRgb(colour));
    return image;
}

CData guideWithNumbers(const QList<int>& numbers) {
    CData data;
    for (int n : numbers)
        data.pages.emplace_back(picture(20 + n, 10, qRgb(n * 40, 100, 200)), n,
                                QStringLiteral("page %1").arg(n));
    data.nextCaptureNumber = numbers.isEmpty() ? 0 : numbers.back() + 1;
    return data;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs work in a child process and gives its exit code (99 when an exception
// escaped it), or -signal when a signal ended it: a crash in the work then
// fails the test with a reason.
template <typename Work> int inChild(Work work) {
    const pid_t child = fork();
    if (child == 0) {
        // The test framework's crash handlers would try to attach a debugger.
        for (int sig : {SIGABRT, SIGBUS, SIGSEGV, SIGFPE, SIGILL})
            std::signal(sig, SIG_DFL);
        int code = 99; // an exception escaped the work
        try {
            code = work();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1000;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// The address space the process uses now.
rlim_t virtualSize() {
    long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}
} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init() { formatVersion = 0.9f; }

    void newGuideMakesFileAndEmptyFolder() {
        CData data;
        QVERIFY(WriteProject(path("New.pictra"), data).Ok());
        QCOMPARE(QFileInfo(path("New.pictra")).size(), 91);
        QVERIFY(QFileInfo(path("New")).isDir());
        QVERIFY(filesIn(path("New")).isEmpty());
    }

    void pictureFilesFollowCaptureNumbers() {
        CData data = guideWithNumbers({0, 2, 5});
        QVERIFY(WriteProject(path("Numbers.pictra"), data).Ok());
        QCOMPARE(filesIn(path("Numbers")),
                 QStringList({"Capture0.bmp", "Capture2.bmp", "Capture5.bmp"}));

        CData read;
        QVERIFY(ReadProject(path("Numbers.pictra"), read).Ok());
        LoadPictures(path("Numbers.pictra"), read);
        QCOMPARE(read.pages.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(read.pages[i].captureNumber, data.pages[i].captureNumber);
            QCOMPARE(read.pages[i].description, data.pages[i].description);
            QCOMPARE(read.pages[i].image.GetBPP(), 24);
            QCOMPARE(read.pages[i].image.Pixels().image(), data.pages[i].image.Pixels().image());
        }
    }

    void deletedPictureLeavesThePageWithout() {
        CData data = guideWithNumbers({0, 1, 2});
        QVERIFY(WriteProject(path("Gap.pictra"), data).Ok());
        QVERIFY(QFile::remove(path("Gap/Capture1.bmp")));
        CData read;
        QVERIFY(ReadProject(path("Gap.pictra"), read).Ok());
        LoadPictures(path("Gap.pictra"), read);
        QVERIFY(!read.pages[0].image.IsNull());
        QVERIFY(read.pages[1].image.IsNull());
        QCOMPARE(read.pages[1].description, QStringLiteral("page 1"));
        QCOMPARE(read.pages[2].image.Pixels().image(), data.pages[2].image.Pixels().image());
        // The next save writes no file for it.
        QVERIFY(WriteProject(path("Gap.pictra"), read).Ok());
        QCOMPARE(filesIn(path("Gap")), QStringList({"Capture0.bmp", "Capture2.bmp"}));
    }

    void saveAsElsewhereWritesEveryPicture() {
        CData data = guideWithNumbers({3, 4});
        QVERIFY(WriteProject(path("A/Guide.pictra"), data).Ok());
        QVERIFY(QDir().mkpath(path("B")));
        QVERIFY(WriteProject(path("B/Copy.pictra"), data).Ok());
        QCOMPARE(filesIn(path("B/Copy")), QStringList({"Capture3.bmp", "Capture4.bmp"}));
        QCOMPARE(contents(path("B/Copy.pictra")), contents(path("A/Guide.pictra")));
    }

    void japaneseNamesAndUnicodeText() {
        CData data = guideWithNumbers({0});
        data.pages[0].description = QString::fromUtf8("¥100 と 1−2 👍");
        data.title = QString::fromUtf8("設定の手順");
        const QString file = path(QString::fromUtf8("手順書.pictra"));
        QVERIFY(WriteProject(file, data).Ok());
        QVERIFY(QFileInfo(path(QString::fromUtf8("手順書/Capture0.bmp"))).isFile());
        CData read;
        QVERIFY(ReadProject(file, read).Ok());
        QCOMPARE(read.pages[0].description, data.pages[0].description);
        QCOMPARE(read.title, data.title);
    }

    void zeroLengthFileIsAnEmptyGuide() {
        QFile f(path("Empty.pictra"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CData read;
        read.title = QStringLiteral("before");
        QVERIFY(ReadProject(path("Empty.pictra"), read).Ok());
        QCOMPARE(read.title, QStringLiteral("before"));
    }

    void readErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::newRow("three bytes") << QByteArray("abc") << int(ProjectError::Kind::EndOfFile);
        QTest::newRow("huge string")
            << QByteArray::fromHex("666666 3F 00000000 FFFAE600 A0500000 00000000 0C000000"
                                   "FFFFFFFFFFFFFF 0000008000000000")
            << int(ProjectError::Kind::Generic);
    }
    void readErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFile f(path("Bad.pictra"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        CData read;
        const ProjectError error = ReadProject(path("Bad.pictra"), read);
        QCOMPARE(int(error.kind), kind);
        QVERIFY(error.started);
        QCOMPARE(error.path, path("Bad.pictra"));
    }

    void missingFileIsAFileError() {
        CData read;
        const ProjectError error = ReadProject(path("Nowhere.pictra"), read);
        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.cause, FileCause::fileNotFound);
        QVERIFY(!error.started);
    }

    // A name that gives no folder for the pictures is refused, not saved into
    // an unnamed folder.
    void nameWithoutBaseIsRefused() {
        CData data = guideWithNumbers({0});
        const ProjectError error = WriteProject(path(".pictra"), data);
        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.cause, FileCause::badPath);
        QVERIFY(!QFileInfo::exists(path(".pictra")));
        QVERIFY(filesIn(m_dir.path()).filter(QStringLiteral("Capture")).isEmpty());
    }

    // A picture that cannot be written fails the save with its own path before
    // the project file is touched: the previous project stays as it was, and
    // the pictures that save added are gone again.
    void pictureFailureKeepsThePreviousProject() {
        CData before = guideWithNumbers({0, 2});
        QVERIFY(WriteProject(path("Blocked.pictra"), before).Ok());
        const QByteArray project = contents(path("Blocked.pictra"));
        CData data = guideWithNumbers({0, 1, 2, 3});
        QVERIFY(QDir().mkpath(path("Blocked/Capture1.bmp"))); // a folder where the file goes
        const ProjectError error = WriteProject(path("Blocked.pictra"), data);
        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.path, path("Blocked/Capture1.bmp"));
        QVERIFY(error.cause != FileCause::none);
        QCOMPARE(contents(path("Blocked.pictra")), project);
        QCOMPARE(filesIn(path("Blocked")), QStringList({"Capture0.bmp", "Capture2.bmp"}));
        CData read;
        QVERIFY(ReadProject(path("Blocked.pictra"), read).Ok());
        LoadPictures(path("Blocked.pictra"), read);
        QCOMPARE(read.pages.size(), size_t(2));
        QVERIFY(!read.pages[1].image.IsNull());
    }

    // Pages that share a capture number (a file written elsewhere) write their
    // one picture file once: the last page with a picture, in page order, wins.
    void sharedCaptureNumberIsWrittenOnce_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("three pages") << 3;
        QTest::newRow("two hundred pages") << 200;
    }
    void sharedCaptureNumberIsWrittenOnce() {
        QFETCH(int, pages);
        CData data;
        for (int i = 0; i < pages; ++i)
            data.pages.emplace_back(picture(300, 200, qRgb(i % 256, 255 - i % 256, 7)), 5,
                                    QStringLiteral("page %1").arg(i));
        data.pages.emplace_back(CImage(), 5, QStringLiteral("no picture")); // writes nothing
        data.pages.emplace_back(picture(10, 10, qRgb(1, 2, 3)), 6, QStringLiteral("other"));
        for (int round = 0; round < 5; ++round) {
            QVERIFY(WriteProject(path("Shared.pictra"), data).Ok());
            CImage back;
            QVERIFY(back.Load(path("Shared/Capture5.bmp")));
            QCOMPARE(back.image(), data.pages[size_t(pages - 1)].image.Pixels().image());
        }
        QCOMPARE(filesIn(path("Shared")), QStringList({"Capture5.bmp", "Capture6.bmp"}));
    }

    // A bare file name (as typed in the guide's own folder) finds its pictures
    // in the current folder, as "./Bare.pictra" does.
    void bareNameUsesTheCurrentFolder() {
        CData data = guideWithNumbers({0, 1});
        const QString before = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        const bool saved = WriteProject(QStringLiteral("Bare.pictra"), data).Ok();
        CData read;
        const bool opened = ReadProject(QStringLiteral("Bare.pictra"), read).Ok();
        LoadPictures(QStringLiteral("Bare.pictra"), read);
        QDir::setCurrent(before);
        QVERIFY(saved);
        QVERIFY(opened);
        QCOMPARE(filesIn(path("Bare")), QStringList({"Capture0.bmp", "Capture1.bmp"}));
        QCOMPARE(read.pages[1].image.Pixels().image(), data.pages[1].image.Pixels().image());
    }

    // "\\" is part of a file name: the guide gets a folder of its own, not the
    // folder "b" inside "a" that another guide could share.
    void backslashIsPartOfTheName() {
        CData data = guideWithNumbers({0});
        QVERIFY(QDir().mkpath(path("a")));
        QVERIFY(WriteProject(path("a\\b.pictra"), data).Ok());
        QVERIFY(QFileInfo(path("a\\b/Capture0.bmp")).isFile());
        QVERIFY(!QFileInfo::exists(path("a/b")));
        CData read;
        QVERIFY(ReadProject(path("a\\b.pictra"), read).Ok());
        LoadPictures(path("a\\b.pictra"), read);
        QVERIFY(!read.pages[0].image.IsNull());
    }

    // A writable project in a folder that takes no new files (a shared folder
    // the user may only edit in) is saved in place instead of refused.
    void readOnlyFolderIsWrittenInPlace() {
        QTemporaryDir own;
        const QString file = own.filePath(QStringLiteral("Locked.pictra"));
        CData data = guideWithNumbers({0, 1});
        QVERIFY(WriteProject(file, data).Ok());
        data.pages[0].description = QStringLiteral("edited");
        data.pages[1].image = picture(21, 10, qRgb(9, 99, 199));
        ProjectError error;
        {
            Unprivileged user(own.path());
            QVERIFY(user.Ok());
            QVERIFY(QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(QFile::setPermissions(own.filePath(QStringLiteral("Locked")),
                                          QFile::ReadOwner | QFile::ExeOwner));
            error = WriteProject(file, data);
            QFile::setPermissions(own.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(own.filePath(QStringLiteral("Locked")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY2(error.Ok(), qPrintable(FileErrorText(error.cause, error.path)));
        CData read;
        QVERIFY(ReadProject(file, read).Ok());
        LoadPictures(file, read);
        QCOMPARE(read.pages[0].description, QStringLiteral("edited"));
        QCOMPARE(read.pages[1].image.Pixels().image(), data.pages[1].image.Pixels().image());
    }

    // A save that fails half way leaves the previous project file as it was.
    void failedSaveKeepsThePreviousFile() {
        CData small = guideWithNumbers({});
        small.title = QStringLiteral("previous");
        QVERIFY(WriteProject(path("Atomic.pictra"), small).Ok());
        const QByteArray before = contents(path("Atomic.pictra"));

        CData big;
        big.title = QString(300000, QLatin1Char('x')); // larger than the file size limit below
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = 100000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const ProjectError error = WriteProject(path("Atomic.pictra"), big);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.path, path("Atomic.pictra"));
        QCOMPARE(contents(path("Atomic.pictra")), before);
        QStringList leftovers =
            QDir(m_dir.path()).entryList(QStringList("Atomic.pictra*"), QDir::Files);
        QCOMPARE(leftovers, QStringList("Atomic.pictra"));
    }

    // Pages that name one file share one decoded picture, however many.
    void pagesNamingOneFileShareItsPicture() {
        CData data = guideWithNumbers({0, 1});
        QVERIFY(WriteProject(path("Shared.pictra"), data).Ok());
        CData many;
        for (int i = 0; i < 400; ++i)
            many.pages.emplace_back(CImage(), i % 100 == 99 ? 1 : 0, QString::number(i));
        QVERIFY(WriteProject(path("Many.pictra"), many).Ok());
        QVERIFY(QFile::copy(path("Shared/Capture0.bmp"), path("Many/Capture0.bmp")));
        QVERIFY(QFile::copy(path("Shared/Capture1.bmp"), path("Many/Capture1.bmp")));
        CData read;
        QVERIFY(ReadProject(path("Many.pictra"), read).Ok());
        LoadPictures(path("Many.pictra"), read);
        const uchar* zero = read.pages[0].image.Pixels().image().constBits();
        const uchar* one = read.pages[99].image.Pixels().image().constBits();
        QVERIFY(zero && one && zero != one);
        for (const CDataList& page : read.pages)
            QCOMPARE(page.image.Pixels().image().constBits(), page.captureNumber == 0 ? zero : one);
        QCOMPARE(read.pages[5].image.GetWidth(), 20);
        QCOMPARE(read.pages[99].image.GetWidth(), 21);
        // Giving one page other pixels changes that page only.
        read.pages[1].image = picture(20, 10, qRgb(255, 255, 255));
        QCOMPARE(read.pages[2].image.Pixels().image().constBits(), zero);
        QCOMPARE(read.pages[2].image.Pixels().image().pixel(0, 0), qRgb(0, 100, 200));
        QCOMPARE(read.pages[1].image.Pixels().image().pixel(0, 0), qRgb(255, 255, 255));
    }

    // A FIFO named like the project or a picture would block an open for ever:
    // the project fails with a file error, the picture is left out, at once.
    void fifosAreRefusedAtOnce() {
        CData data = guideWithNumbers({0, 1});
        QVERIFY(WriteProject(path("Fifo.pictra"), data).Ok());
        QVERIFY(QFile::remove(path("Fifo/Capture0.bmp")));
        QCOMPARE(mkfifo(QFile::encodeName(path("Fifo/Capture0.bmp")).constData(), 0600), 0);
        CData read;
        QVERIFY(ReadProject(path("Fifo.pictra"), read).Ok());
        LoadPictures(path("Fifo.pictra"), read);
        QVERIFY(read.pages[0].image.IsNull());
        QVERIFY(!read.pages[1].image.IsNull());

        QCOMPARE(mkfifo(QFile::encodeName(path("Pipe.pictra")).constData(), 0600), 0);
        const ProjectError error = ReadProject(path("Pipe.pictra"), read);
        QCOMPARE(error.kind, ProjectError::Kind::File);
        QCOMPARE(error.cause, FileCause::accessDenied);
        QCOMPARE(error.path, path("Pipe.pictra"));
        const ProjectError folder = ReadProject(path("Fifo"), read);
        QCOMPARE(folder.kind, ProjectError::Kind::File);
    }

    // Under a memory limit a file that asks for more than the limit leaves
    // ends with the memory error, never with an abort: the page count's cost
    // is counted before the pages are made, and memory that runs out while
    // the file itself is read ends the same way.
    void memoryRunsOutWithTheMemoryError_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("headroomMb");
        QTest::newRow("pages cost more than the limit") << 4000000 << 128;
        QTest::newRow("the file is larger than the limit") << 16000000 << 48;
    }
    void memoryRunsOutWithTheMemoryError() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("an address-space limit leaves the address sanitizer no room to work");
#endif
        QFETCH(int, pages);
        QFETCH(int, headroomMb);
        // Records of 5 bytes: capture number 0, empty description.
        CData empty;
        CArchive ar;
        SerializeProject(ar, empty);
        QByteArray bytes = ar.Buffer();
        bytes.chop(4);
        const int32_t count = pages;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        bytes.append(QByteArray(qsizetype(pages) * 5, '\0'));
        const QString file = path("Huge.pictra");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        bytes.clear();
        bytes.squeeze();

        const int code = inChild([&] {
            const rlim_t limit = virtualSize() + rlim_t(headroomMb) * 1024 * 1024;
            const rlimit as{limit, limit};
            if (setrlimit(RLIMIT_AS, &as) != 0)
                return 100;
            CData read;
            return int(ReadProject(file, read).kind);
        });
        QCOMPARE(code, int(ProjectError::Kind::Memory));
        QFile::remove(file);
    }

    // A project file cut short while it is read gives what was there or an
    // error, never SIGBUS (as reading through a memory map would).
    void fileCutWhileReadIsNoCrash() {
        CData big;
        big.title = QString(48 * 1024 * 1024, u'x');
        QVERIFY(WriteProject(path("Cut.pictra"), big).Ok());
        const QByteArray whole = contents(path("Cut.pictra"));
        big = CData();
        for (int delayMs : {0, 1, 2, 4, 8, 16}) {
            QFile f(path("Cut.pictra"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(whole), whole.size());
            f.close();
            const QByteArray name = QFile::encodeName(path("Cut.pictra"));
            const int code = inChild([&] {
                std::thread cutter([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                    if (truncate(name.constData(), 100) != 0)
                        _exit(101);
                });
                CData read;
                const ProjectError error = ReadProject(path("Cut.pictra"), read);
                cutter.join();
                return error.Ok() || error.kind == ProjectError::Kind::EndOfFile ? 0 : 102;
            });
            QVERIFY2(code == 0,
                     qPrintable(QStringLiteral("after %1 ms: %2").arg(delayMs).arg(code)));
        }
        QFile::remove(path("Cut.pictra"));
    }
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "test_projectfile.moc"
