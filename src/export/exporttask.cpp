#include "export/exporttask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

ExportOutcome RunExportTask(int total, ExportProgress* progress,
                            const std::function<ExportOutcome(ExportTicker&)>& task) {
    ExportTicker ticker(total);
    if (!progress)
        return task(ticker);
    if (!progress->Step(0, total))
        return ExportOutcome::Cancel();

    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    ExportOutcome outcome;
    std::thread worker([&] {
        ExportOutcome result = task(ticker);
        const std::lock_guard lock(mutex);
        outcome = std::move(result);
        finished = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished) {
        ended.wait_for(lock, std::chrono::milliseconds(50));
        if (finished)
            break;
        lock.unlock();
        const bool goOn = progress->Step(ticker.Done(), total);
        lock.lock();
        if (!goOn)
            ticker.AskStop();
    }
    lock.unlock();
    worker.join();
    progress->Step(ticker.Done(), total); // the final count; a stop asked now changes nothing
    return outcome;
}
