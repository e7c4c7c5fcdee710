#include "platform/filecopy.h"

#include "platform/regularfile.h"
#include "platform/stagedfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {
// Writes all of data; false with errno set when the device refuses.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies size bytes from in to out, both at their start; false with errno set.
bool copyContents(int in, int out, qint64 size) {
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    loff_t inAt = 0, outAt = 0;
    bool kernelCopy = true;
    while (kernelCopy && inAt < size) {
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, size_t(size - inAt), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && inAt == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            kernelCopy = false; // not between these files: copy through memory
        else if (n < 0)
            return false;
        else if (n == 0)
            break; // the file became shorter
    }
    if (kernelCopy)
        return true;
    std::vector<char> buffer(size_t(1) << 20);
    qint64 at = 0;
    while (true) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.data(), size_t(n)))
            return false;
        at += n;
    }
}
} // namespace

bool CopyWholeFile(const QString& from, const QString& to, FileCause* cause) {
    FileCause ignored;
    FileCause& why = cause ? *cause : ignored;
    RegularFile source;
    if (!source.Open(from, &why))
        return false;
    StagedFile staged(to);
    if (!staged.Create(&why))
        return false;
    const int out =
        ::open(QFile::encodeName(staged.Path()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        why = CauseFromErrno(errno, to);
        return false;
    }
    errno = 0;
    // On the disk before it takes the name, as every file a save writes.
    bool done = copyContents(source.Handle(), out, source.Size()) && ::fdatasync(out) == 0;
    const int err = errno;
    done = ::close(out) == 0 && done;
    if (!done) {
        why = CauseFromErrno(err != 0 ? err : EIO, to);
        return false;
    }
    return staged.Commit(&why);
}
