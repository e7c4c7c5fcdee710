#pragma once

#include "platform/fileerror.h"
#include "platform/filestamp.h"

#include <QByteArray>
#include <QString>

// A file opened for reading that is known to be a regular file. Opening never
// waits: a FIFO, a device or a socket named like a file is refused at once
// (it could block for ever, or never end), as is a folder.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False, with cause set when given, when the file cannot be opened or is
    // not a regular file (accessDenied).
    bool Open(const QString& path, FileCause* cause = nullptr);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    // The size when the file was opened.
    qint64 Size() const { return m_size; }
    // The open file's stamp now (size, modification time, which file).
    FileStamp Stamp() const { return FileStamp::OfHandle(m_fd); }
    // The stamp the file had when it was opened, without asking again.
    const FileStamp& OpenedStamp() const { return m_opened; }

    // Reads up to size bytes at offset; the count read (short at the end of
    // the file), or -1 on a read error, with errno set.
    qint64 ReadAt(qint64 offset, void* data, qint64 size);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    FileStamp m_opened;
};

// Reads a whole regular file with ordinary reads, to its end as it is then
// (a file that shrinks or grows meanwhile gives what was there). False, with
// cause set, when it cannot be opened or read. Runs out of memory with
// std::bad_alloc.
bool ReadRegularFile(const QString& path, QByteArray& contents, FileCause* cause);
