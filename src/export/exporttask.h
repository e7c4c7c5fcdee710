#pragma once

#include <QString>

#include <atomic>
#include <functional>

// How the exports of the one-file formats (one-file HTML, Markdown, PDF, ODT
// and the movies made by FFmpeg) report their work and are stopped.

// Told how an export goes. Step is called on the thread that started the
// export: once before the first page, at least every 50 ms while the pages are
// written, and once more with the final count. Returning false asks the
// export to stop: it ends after the page under way and leaves nothing behind.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual bool Step(int done, int total) = 0;
};

// What became of an export.
struct ExportOutcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString message;         // Failed: why, for the user
    int missingPictures = 0; // Done: pages exported without a picture (they had none)

    bool Ok() const { return status == Status::Done; }
    static ExportOutcome Failure(const QString& why) {
        ExportOutcome o;
        o.status = Status::Failed;
        o.message = why;
        return o;
    }
    static ExportOutcome Cancel() {
        ExportOutcome o;
        o.status = Status::Cancelled;
        return o;
    }
};

// The writer's side of a running export: how far it is and whether it is to
// stop. Thread-safe.
class ExportTicker {
public:
    explicit ExportTicker(int total) : m_total(total) {}
    int Total() const { return m_total; }
    int Done() const { return m_done.load(); }
    void SetDone(int done) { m_done.store(done); }
    bool StopAsked() const { return m_stop.load(); }
    void AskStop() { m_stop.store(true); }

private:
    const int m_total;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_stop{false};
};

// Runs an export of total pages. With progress, the task runs on a thread of
// its own while this thread reports to progress (see ExportProgress) and
// passes a stop on to the ticker; without, the task runs right here. A task
// that ends on a stop it was asked for returns ExportOutcome::Cancel().
ExportOutcome RunExportTask(int total, ExportProgress* progress,
                            const std::function<ExportOutcome(ExportTicker&)>& task);
