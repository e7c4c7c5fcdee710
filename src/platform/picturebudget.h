#pragma once

#include <QtGlobal>

#include <atomic>

// What the pictures of one read may take together, in bytes of pixel data.
// The threads that decode pictures side by side share one budget; each takes
// a picture's bytes before it allocates them.
class PictureBudget {
public:
    explicit PictureBudget(qint64 bytes) : m_left(bytes) {}

    // Takes bytes from what is left; false, taking nothing, when too little is.
    bool Take(qint64 bytes) {
        qint64 left = m_left.load();
        do {
            if (bytes < 0 || bytes > left)
                return false;
        } while (!m_left.compare_exchange_weak(left, left - bytes));
        return true;
    }
    // Puts back bytes taken for a picture that was not kept.
    void Give(qint64 bytes) { m_left += bytes; }
    qint64 Left() const { return m_left.load(); }

private:
    std::atomic<qint64> m_left;
};
