#include "platform/overwrite.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool OpenToOverwrite(QFile& file) {
    const QByteArray name = QFile::encodeName(file.fileName());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    return true;
}

bool CutAtEnd(QFile& file) {
    if (!file.flush())
        return false;
    const qint64 end = file.pos();
    return file.size() <= end || file.resize(end);
}
