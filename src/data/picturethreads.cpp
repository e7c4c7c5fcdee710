#include "data/picturethreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void ForEachOnPictureThreads(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next = 0;
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min(cores, count) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t n = 0; n < helpers; ++n) {
        // Small jobs may all be taken before the last helper could start:
        // the helpers already started finish them sooner than one more would.
        if (next >= count)
            break;
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads started, and this one, do the rest
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}
