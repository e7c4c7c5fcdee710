// Reading a guide ahead on a thread of its own gives what reading it in place
// gives, can be stopped while it reads, and goes without waiting for the
// pictures it has not reached.
#include "data/guideread.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "largeguide.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// The files on the disk, whose headers are slow to read, counted.
class SlowHeaders : public DiskPictureFiles {
public:
    PictureRead ReadSize(const QString& file, QSize& size, FileStamp& stamp) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++reads;
        return DiskPictureFiles::ReadSize(file, size, stamp);
    }
    std::atomic<int> reads = 0;
};
} // namespace

class TestGuideRead : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<PictureFiles> m_before;

    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase() { m_before = PictureStore::Default().Files(); }
    void cleanup() { PictureStore::Default().SetFiles(m_before); }

    void readAheadGivesWhatAReadGives_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("error");
        QTest::newRow("guide") << QStringLiteral("guide.pictra") << 6
                               << int(ProjectError::Kind::None);
        QTest::newRow("missing") << QStringLiteral("missing.pictra") << 0
                                 << int(ProjectError::Kind::File);
        QTest::newRow("damaged") << QStringLiteral("damaged.pictra") << 0
                                 << int(ProjectError::Kind::EndOfFile);
    }
    void readAheadGivesWhatAReadGives() {
        QFETCH(QString, file);
        QFETCH(int, pages);
        QFETCH(int, error);
        const QString project = m_dir.filePath(file);
        if (file == QLatin1String("guide.pictra"))
            QVERIFY(WriteLargeGuide(project, pages, 64, 48, 3));
        if (file == QLatin1String("damaged.pictra")) {
            QFile f(project);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x9a\x99\x69", 3); // cut short inside the version
        }
        GuideRead here;
        ReadGuide(project, here);
        GuideReadAhead ahead(project);
        QCOMPARE(ahead.Path(), project);
        GuideRead read;
        ahead.Take(read);
        QVERIFY(ahead.Done());
        QVERIFY(read.complete);
        QCOMPARE(int(read.error.kind), error);
        QCOMPARE(int(here.error.kind), error);
        QCOMPARE(read.data.PageCount(), pages);
        QCOMPARE(read.stamp, here.stamp);
        for (int i = 0; i < pages; ++i) {
            QCOMPARE(read.data.pages[size_t(i)].description,
                     here.data.pages[size_t(i)].description);
            QCOMPARE(read.data.pages[size_t(i)].image.Size(), QSize(64, 48));
        }
        // What was read is handed over once.
        GuideRead again;
        ahead.Take(again);
        QVERIFY(!again.complete);
        QCOMPARE(again.data.PageCount(), 0);
    }

    // The user who calls the open off stops the read where it is; a read
    // ahead that is dropped stops too, without reading the rest.
    void stoppedOrDroppedReadEndsEarly_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("called off") << false;
        QTest::newRow("dropped") << true;
    }
    void stoppedOrDroppedReadEndsEarly() {
        QFETCH(bool, dropped);
        constexpr int kPages = 400; // distinct files, 20 ms each
        const QString project = path(dropped ? "dropped.pictra" : "stopped.pictra");
        QVERIFY(WriteLargeGuide(project, kPages, 8, 8, kPages));
        auto files = std::make_shared<SlowHeaders>();
        PictureStore::Default().SetFiles(files);
        {
            GuideReadAhead ahead(project);
            QTRY_VERIFY(files->reads > 0);
            if (!dropped) {
                int asked = 0;
                GuideRead read;
                ahead.Take(read, [&](int, int total) {
                    ++asked;
                    return total == 0;
                });
                QVERIFY(!read.complete);
                QVERIFY(asked > 0);
            }
        }
        // Every thread is done with the files now: the count stands.
        const int reads = files->reads;
        QVERIFY2(reads < kPages / 2, qPrintable(QString::number(reads)));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCOMPARE(files->reads.load(), reads);
    }
};

QTEST_GUILESS_MAIN(TestGuideRead)
#include "test_guideread.moc"
