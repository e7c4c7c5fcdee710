#pragma once

// Picture files kept in memory, for the tests of the picture store and of
// what reads through it: no disk, reads counted and recorded in order, and
// answers that can be made slow, short of memory or unreadable.

#include "data/picturefiles.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <thread>

constexpr int kSide = 100; // every picture is 100 x 100: 30000 bytes of pixels

inline CImage solid(int shade) {
    CImage image;
    image.Create(kSide, kSide);
    image.image().fill(QColor(shade, shade, shade));
    return image;
}

// Picture files kept in memory, added by name; reads are counted, by file.
class MemoryFiles : public PictureFiles {
public:
    PictureRead ReadSize(const QString& file, QSize& size, FileStamp& stamp) override {
        std::lock_guard lock(m_mutex);
        if (!m_files.contains(file))
            return PictureRead::Unreadable;
        size = QSize(kSide, kSide);
        stamp = stampOf(file);
        return PictureRead::Done;
    }
    PictureRead Read(const QString& file, CImage& image, FileStamp& stamp) override {
        std::this_thread::sleep_for(m_delay);
        std::lock_guard lock(m_mutex);
        ++m_reads[file];
        m_order << file;
        if (m_broken.contains(file))
            return PictureRead::Unreadable;
        if (m_starved.contains(file))
            return PictureRead::NoMemory;
        if (m_noMemory > 0) {
            --m_noMemory;
            return PictureRead::NoMemory;
        }
        if (!m_files.contains(file))
            return PictureRead::Unreadable;
        image = m_files.value(file);
        stamp = stampOf(file);
        return PictureRead::Done;
    }
    bool Write(const CImage& image, const QString& file, FileCause&) override {
        std::lock_guard lock(m_mutex);
        m_files[file] = image;
        ++m_versions[file];
        return true;
    }
    bool Copy(const QString& from, const QString& to, FileCause&) override {
        std::lock_guard lock(m_mutex);
        m_files[to] = m_files.value(from);
        return true;
    }

    void Add(const QString& file, CImage image) { m_files[file] = std::move(image); }
    // Its headers read, its pixels do not.
    void Break(const QString& file) { m_broken.insert(file); }
    QStringList Order() const {
        std::lock_guard lock(m_mutex);
        return m_order;
    }
    int Reads(const QString& file) const {
        std::lock_guard lock(m_mutex);
        return m_reads.value(file);
    }
    int AllReads() const {
        std::lock_guard lock(m_mutex);
        int all = 0;
        for (int n : m_reads)
            all += n;
        return all;
    }
    void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // The next reads find no memory.
    void FailReads(int count) { m_noMemory = count; }
    // Every read of file finds no memory.
    void Starve(const QString& file) { m_starved.insert(file); }

private:
    FileStamp stampOf(const QString& file) const {
        FileStamp stamp;
        stamp.exists = true;
        stamp.inode = uint64_t(qHash(file));
        stamp.modifiedNs = m_versions.value(file);
        return stamp;
    }
    mutable std::mutex m_mutex;
    QHash<QString, CImage> m_files;
    QHash<QString, int> m_versions;
    QSet<QString> m_broken;
    QSet<QString> m_starved;
    QStringList m_order;
    QHash<QString, int> m_reads;
    std::chrono::milliseconds m_delay{0};
    int m_noMemory = 0;
};
