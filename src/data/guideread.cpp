#include "data/guideread.h"

#include "data/picturestore.h"
#include "data/projectfile.h"

#include <chrono>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

void ReadGuide(const QString& path, GuideRead& read,
               const std::function<bool(int, int)>& progress) {
    read.versionBefore = formatVersion;
    // Taken before the read, so that a change made while reading counts too.
    read.stamp = FileStamp::Of(path);
    try {
        read.error = ReadProject(path, read.data);
        if (read.error.Ok())
            read.complete = LoadPictures(path, read.data, PictureStore::Default(), progress);
        if (read.error.Ok() && read.complete)
            read.edits = LoadEdits(path, read.data, PictureStore::Default());
    } catch (const std::bad_alloc&) {
        read.error = {ProjectError::Kind::Memory, FileCause::none, path, true};
    }
}

void HandOver(GuideRead& from, GuideRead& to) {
    std::vector<CDataList> pages;
    pages.swap(from.data.pages);
    to = from;
    to.data.pages = std::move(pages);
}

GuideReadAhead::GuideReadAhead(const QString& path) : m_path(path) {
    try {
        m_thread = std::thread([this] {
            GuideRead read;
            ReadGuide(m_path, read, [this](int done, int total) {
                m_filesDone = done;
                m_filesTotal = total;
                return !m_stop;
            });
            const std::lock_guard lock(m_mutex);
            HandOver(read, m_read);
            m_done = true;
            m_ended.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the guide is read here and now.
        ReadGuide(m_path, m_read);
        m_done = true;
    }
}

GuideReadAhead::~GuideReadAhead() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void GuideReadAhead::Take(GuideRead& read, const std::function<bool(int, int)>& progress) {
    std::unique_lock lock(m_mutex);
    while (!m_done) {
        if (progress && !progress(m_filesDone, m_filesTotal))
            m_stop = true;
        m_ended.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (m_taken) {
        read.complete = false;
        return;
    }
    m_taken = true;
    HandOver(m_read, read);
}
