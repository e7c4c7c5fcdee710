#pragma once

#include "export/exportbudget.h"

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

// Makes something for every page (an encoded picture, a movie frame) on
// several threads, a few pages ahead of the one that takes them, and hands
// them over in page order. Only as many pages are under way at once as there
// are threads (and a few more to keep them busy) and as fit the memory
// budget at bytesEach a page (kSharedExportBudget unless given); at least
// one always is, and no more threads are started than pages can be under way.
template <class T> class PagePipeline {
public:
    // make(index) runs on the pipeline's threads, for the pages 0 to count - 1
    // in order; it must not touch what the taker changes.
    PagePipeline(int count, std::function<T(int)> make, int threads, int64_t bytesEach,
                 int64_t budget = 0)
        : m_count(count), m_make(std::move(make)) {
        if (threads <= 0)
            threads = QThread::idealThreadCount();
        threads = std::clamp(threads, 1, std::max(1, count));
        const int64_t within =
            PicturesWithin(budget > 0 ? budget : kSharedExportBudget, bytesEach, threads + 2);
        m_ahead = std::max(1, int(within));
        m_pool.setMaxThreadCount(std::min(threads, m_ahead));
    }
    ~PagePipeline() { Stop(); }
    PagePipeline(const PagePipeline&) = delete;
    PagePipeline& operator=(const PagePipeline&) = delete;

    // The next page's result, waiting for it; nothing once every page was
    // taken or after Stop.
    std::optional<T> Next() {
        if (m_stopped || m_taken >= m_count)
            return std::nullopt;
        Fill();
        QFuture<T> future = m_pending.front();
        // The page stays under way until it is made: only then does another
        // start, and the next ones are made while this one is used.
        T result = future.takeResult();
        m_pending.pop_front();
        ++m_taken;
        Fill();
        return result;
    }

    // No page starts any more; returns once those under way have ended.
    void Stop() {
        m_stopped = true;
        for (QFuture<T>& f : m_pending)
            f.waitForFinished();
        m_pending.clear();
        m_pool.waitForDone();
    }

private:
    void Fill() {
        while (!m_stopped && m_started < m_count && int(m_pending.size()) < m_ahead) {
            const int index = m_started++;
            m_pending.push_back(
                QtConcurrent::run(&m_pool, [this, index] { return m_make(index); }));
        }
    }

    const int m_count;
    const std::function<T(int)> m_make;
    QThreadPool m_pool;
    std::deque<QFuture<T>> m_pending;
    int m_ahead = 1;
    int m_started = 0;
    int m_taken = 0;
    bool m_stopped = false;
};
