#include "data/picturethreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// The jobs of one call, shared by the caller and its helpers. The caller
// waits for the jobs, not for the helpers: a helper the system starts only
// once every job is taken (a busy machine may start one late) finds nothing
// to do and ends on its own, keeping this alive while it looks.
class Jobs {
public:
    Jobs(size_t count, const std::function<void(size_t)>& job) : m_count(count), m_job(&job) {}

    void Work() {
        for (size_t i = m_next++; i < m_count; i = m_next++) {
            // Counted even when it throws, so that the wait ends.
            struct Finish {
                Jobs& jobs;
                ~Finish() { jobs.Finished(); }
            } finish{*this};
            (*m_job)(i);
        }
    }

    bool AllTaken() const { return m_next >= m_count; }

    // The jobs nobody took yet are not run, only counted.
    void Abandon() {
        for (size_t i = m_next++; i < m_count; i = m_next++)
            Finished();
    }

    void WaitForAll() {
        std::unique_lock lock(m_mutex);
        m_allDone.wait(lock, [this] { return m_done == m_count; });
    }

private:
    void Finished() {
        if (m_done.fetch_add(1) + 1 < m_count)
            return;
        std::lock_guard lock(m_mutex); // the waiter is either waiting or sees the count
        m_allDone.notify_all();
    }

    const size_t m_count;
    const std::function<void(size_t)>* m_job; // used only while a job is left
    std::atomic<size_t> m_next = 0;
    std::atomic<size_t> m_done = 0;
    std::mutex m_mutex;
    std::condition_variable m_allDone;
};
} // namespace

void ForEachOnPictureThreads(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0)
        return;
    const auto jobs = std::make_shared<Jobs>(count, job);
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min(cores, count) - 1;
    for (size_t n = 0; n < helpers; ++n) {
        // Small jobs may all be taken before the last helper could start:
        // the helpers already started finish them sooner than one more would.
        if (jobs->AllTaken())
            break;
        try {
            std::thread([jobs] { jobs->Work(); }).detach();
        } catch (const std::system_error&) {
            break; // the threads started, and this one, do the rest
        }
    }
    std::exception_ptr failure;
    try {
        jobs->Work();
    } catch (...) { // the jobs under way elsewhere still use what the caller holds
        failure = std::current_exception();
        jobs->Abandon();
    }
    jobs->WaitForAll();
    if (failure)
        std::rethrow_exception(failure);
}
