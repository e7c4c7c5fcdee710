#include "platform/stagedfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The process's file-creation mask without changing it (Linux shows it).
mode_t creationMask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

void setCause(FileCause* cause, FileCause value) {
    if (cause)
        *cause = value;
}
} // namespace

StagedFile::~StagedFile() {
    Discard();
}

bool StagedFile::Create(FileCause* cause) {
    Discard();
    const QFileInfo info(m_final);
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                        info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setCause(cause, CauseFromErrno(errno, m_final));
        return false;
    }
    // mkostemp makes it for the owner alone: a file it replaces keeps its
    // permissions, a new one gets those of any new file.
    mode_t mode = 0666 & ~creationMask();
    struct stat existing;
    if (::stat(QFile::encodeName(m_final).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;
    if (::fchmod(fd, mode) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        setCause(cause, CauseFromErrno(err, m_final));
        return false;
    }
    m_staged = QFile::decodeName(name);
    setCause(cause, FileCause::none);
    return true;
}

bool StagedFile::Commit(FileCause* cause) {
    if (m_staged.isEmpty()) {
        setCause(cause, FileCause::generic);
        return false;
    }
    if (std::rename(QFile::encodeName(m_staged).constData(),
                    QFile::encodeName(m_final).constData()) != 0) {
        setCause(cause, CauseFromErrno(errno, m_final));
        Discard();
        return false;
    }
    m_staged.clear();
    setCause(cause, FileCause::none);
    return true;
}

void StagedFile::Discard() {
    if (!m_staged.isEmpty())
        ::unlink(QFile::encodeName(m_staged).constData());
    m_staged.clear();
}
