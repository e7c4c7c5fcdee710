#include "platform/regularfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::~RegularFile() {
    Close();
}

void RegularFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_opened = FileStamp();
}

bool RegularFile::Open(const QString& path, FileCause* cause) {
    Close();
    FileCause ignored;
    FileCause& why = cause ? *cause : ignored;
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO waits until someone writes to it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = CauseFromErrno(errno, path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = CauseFromErrno(errno, path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        why = FileCause::accessDenied;
        return false;
    }
    // Reads of a regular file wait for the disk as usual. F_SETFL changes only
    // the status flags (O_APPEND, O_NONBLOCK, O_DIRECT, ...), of which the file
    // was opened with O_NONBLOCK alone, so clearing them all clears just that.
    ::fcntl(fd, F_SETFL, 0);
    m_fd = fd;
    m_size = qint64(st.st_size);
    m_opened = FileStamp::FromStat(st);
    why = FileCause::none;
    return true;
}

qint64 RegularFile::ReadAt(qint64 offset, void* data, qint64 size) {
    char* out = static_cast<char*>(data);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, out + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

bool ReadRegularFile(const QString& path, QByteArray& contents, FileCause* cause) {
    contents.clear();
    RegularFile file;
    if (!file.Open(path, cause))
        return false;
    // The size at opening is only a hint: read on until the end as it is now.
    qint64 capacity = std::max<qint64>(file.Size(), 0) + 1;
    QByteArray buffer(capacity, Qt::Uninitialized);
    qint64 filled = 0;
    while (true) {
        if (filled == capacity) {
            capacity *= 2;
            buffer.resize(capacity);
        }
        errno = 0;
        const qint64 n = file.ReadAt(filled, buffer.data() + filled, capacity - filled);
        if (n < 0) {
            *cause = CauseFromErrno(errno == 0 ? EIO : errno, path);
            return false;
        }
        filled += n;
        if (filled < capacity) // the end of the file
            break;
    }
    buffer.truncate(filled);
    contents = std::move(buffer);
    *cause = FileCause::none;
    return true;
}
