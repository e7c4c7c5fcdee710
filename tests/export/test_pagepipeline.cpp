// The pipeline that makes the pages of an export ahead of the writer: the
// pages come in order, and never more are being made at once than the
// memory budget holds, also while the writer waits for the oldest.
#include "export/pagepipeline.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

class TestPagePipeline : public QObject {
    Q_OBJECT

private slots:
    void withinTheBudget_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("fit"); // pages the budget holds
        QTest::addColumn<int>("most");
        QTest::newRow("one fits, four threads") << 4 << 1 << 1;
        QTest::newRow("two fit, four threads") << 4 << 2 << 2;
        QTest::newRow("many fit, three threads") << 3 << 100 << 3;
    }
    void withinTheBudget() {
        QFETCH(int, threads);
        QFETCH(int, fit);
        QFETCH(int, most);
        constexpr int64_t kBytes = 1 << 20;
        std::atomic<int> making{0}, highest{0};
        const int count = 24;
        PagePipeline<int> pipeline(
            count,
            [&](int i) {
                const int now = ++making;
                for (int seen = highest.load(); now > seen;)
                    highest.compare_exchange_weak(seen, now);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                --making;
                return i;
            },
            threads, kBytes, kBytes * fit);
        for (int i = 0; i < count; ++i) {
            const std::optional<int> page = pipeline.Next();
            QVERIFY(page.has_value());
            QCOMPARE(*page, i);
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the writer's work
        }
        QVERIFY(!pipeline.Next().has_value());
        QVERIFY2(highest.load() <= most, qPrintable(QString::number(highest.load())));
    }

    // Stopped, it makes no more pages and gives none.
    void stops() {
        std::atomic<int> made{0};
        PagePipeline<int> pipeline(
            100,
            [&](int i) {
                ++made;
                return i;
            },
            2, 1, 0);
        QCOMPARE(pipeline.Next().value_or(-1), 0);
        pipeline.Stop();
        const int after = made.load();
        QVERIFY(!pipeline.Next().has_value());
        QCOMPARE(made.load(), after);
        QVERIFY(after < 100);
    }
};

QTEST_GUILESS_MAIN(TestPagePipeline)
#include "test_pagepipeline.moc"
