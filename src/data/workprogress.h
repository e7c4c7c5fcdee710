#pragma once

#include <atomic>

// How far a piece of work on a worker thread has come, and whether the user
// asked it to stop: the worker sets the counts and looks at Cancelled(), the
// user-interface thread shows the counts and may call Cancel().
class WorkProgress {
public:
    void Set(int done, int total) {
        m_done = done;
        m_total = total;
    }
    int Done() const { return m_done; }
    int Total() const { return m_total; }
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

private:
    std::atomic<int> m_done = 0;
    std::atomic<int> m_total = 0;
    std::atomic<bool> m_cancelled = false;
};
