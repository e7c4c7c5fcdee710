#pragma once

#include <QString>

#include <cstdint>

struct stat;

// What tells one state of a file on disk from another: whether it is there,
// its size, its modification time and which file (device and inode) the path
// names. A save that replaces the file, or any write to it, changes the stamp.
struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t device = 0;
    uint64_t inode = 0;

    // The stamp of the file at path now (symbolic links followed); a path that
    // names nothing gives a stamp with exists false.
    static FileStamp Of(const QString& path);
    // The stamp of an open file (its descriptor); exists false when it
    // cannot be asked.
    static FileStamp OfHandle(int fd);
    // The stamp a stat or fstat call gave.
    static FileStamp FromStat(const struct stat& st);

    bool operator==(const FileStamp&) const = default;
};
