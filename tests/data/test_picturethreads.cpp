// Jobs side by side on the picture threads: each runs once, and the call
// returns only when every one has ended, also when one of them fails.
#include "data/picturethreads.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {
// What the jobs of one call did: how often each ran, and whether it ended.
struct Record {
    explicit Record(size_t count)
        : runs(std::make_unique<std::atomic<int>[]>(count)),
          ended(std::make_unique<std::atomic<bool>[]>(count)) {}
    std::unique_ptr<std::atomic<int>[]> runs;
    std::unique_ptr<std::atomic<bool>[]> ended;
    std::atomic<int> running = 0;
};
} // namespace

class TestPictureThreads : public QObject {
    Q_OBJECT
private slots:
    void everyJobOnceAndEnded_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("fewer than cores") << 2;
        QTest::newRow("many short ones") << 500;
    }
    // Some jobs take a while: a call that returned when the helpers were
    // merely started, or when the caller's own share was done, would find
    // them unfinished.
    void everyJobOnceAndEnded() {
        QFETCH(int, count);
        Record record(size_t(count) + 1);
        ForEachOnPictureThreads(size_t(count), [&](size_t i) {
            ++record.runs[i];
            if (i % 50 == size_t(count) % 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            record.ended[i] = true;
        });
        for (int i = 0; i < count; ++i) {
            QCOMPARE(record.runs[size_t(i)].load(), 1);
            QVERIFY2(record.ended[size_t(i)], qPrintable(QString::number(i)));
        }
    }

    // A job failing on the calling thread comes out of the call, once the
    // jobs under way on the others have ended; none runs twice.
    void failureWaitsForTheOthers() {
        constexpr size_t count = 60;
        Record record(count);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> thrown = false;
        bool caught = false;
        try {
            ForEachOnPictureThreads(count, [&](size_t i) {
                ++record.running;
                ++record.runs[i];
                if (std::this_thread::get_id() == caller && !thrown.exchange(true)) {
                    --record.running;
                    throw std::runtime_error("no");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                record.ended[i] = true;
                --record.running;
            });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        QVERIFY(thrown);
        QVERIFY(caught);
        QCOMPARE(record.running.load(), 0);
        for (size_t i = 0; i < count; ++i)
            QVERIFY(record.runs[i] <= 1);
    }
};

QTEST_GUILESS_MAIN(TestPictureThreads)
#include "test_picturethreads.moc"
