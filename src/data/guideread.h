#pragma once

#include "data/cdata.h"
#include "data/editsfile.h"
#include "data/projecterror.h"
#include "platform/filestamp.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// What reading a guide from its files came to: the record with its pictures
// known by their headers and the edits taken up, or why not.
struct GuideRead {
    CData data;
    ProjectError error;
    EditsRead edits;
    FileStamp stamp;      // the project file's, taken before it was read
    bool complete = true; // false: stopped before the end, nothing to take
    // The version the project files are written with before this read
    // changed it (a read that fails gives it back).
    float versionBefore = 0;
};

// Reads the guide at path into read (as it is when made): the project file,
// the headers of its pictures (into the store, which reads their pixels when
// they are used) and their edits. progress(done, total) is called on any
// thread while the headers are read; its false stops the read (complete
// false). Running short of memory gives the memory error, never an exception.
void ReadGuide(const QString& path, GuideRead& read,
               const std::function<bool(int, int)>& progress = {});
// Moves what from holds into to, the pages without copying them (a record's
// copy copies every page); from is left without pages.
void HandOver(GuideRead& from, GuideRead& to);

// A guide read on a thread of its own while the caller goes on, e.g. the one
// named on the command line while the window is being built. The thread
// touches no window and needs no application object. Destroying the object
// stops the read and waits for the thread.
class GuideReadAhead {
public:
    explicit GuideReadAhead(const QString& path);
    ~GuideReadAhead();
    GuideReadAhead(const GuideReadAhead&) = delete;
    GuideReadAhead& operator=(const GuideReadAhead&) = delete;

    const QString& Path() const { return m_path; }
    bool Done() const { return m_done; }
    // Waits for the read to end and hands what it read over into read (as it
    // is when made; once: a second take is incomplete). While it waits,
    // progress is given how far the read has come; its false stops the read,
    // which then comes back incomplete.
    void Take(GuideRead& read, const std::function<bool(int, int)>& progress = {});

private:
    const QString m_path;
    GuideRead m_read;
    std::atomic<int> m_filesDone = 0;
    std::atomic<int> m_filesTotal = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_done = false;
    bool m_taken = false; // with the mutex held
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::thread m_thread;
};
