#include "platform/fileinuse.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The same file reached by different paths gets one key.
QString keyOf(const QString& path) {
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256)
            .toHex()
            .left(40));
}

std::atomic<int> g_serial{0};
} // namespace

QString FileInUseMark::Folder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString folder = runtime + QStringLiteral("/pictra");
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return folder;
}

FileInUseMark::~FileInUseMark() {
    Release();
}

bool FileInUseMark::Take(const QString& path) {
    const QString key = keyOf(path);
    if (IsHeld() && key == m_key)
        return MarkedElsewhere(path);
    Release();
    const QString folder = Folder();
    if (folder.isEmpty())
        return false;
    // The lock is taken on a name of its own first and then renamed into
    // place, so no one looking sees the mark before it is locked.
    const QString file = QStringLiteral("%1/%2-%3-%4.lock")
                             .arg(folder, key)
                             .arg(QCoreApplication::applicationPid())
                             .arg(g_serial.fetch_add(1));
    const QByteArray finalName = QFile::encodeName(file);
    const QByteArray tempName = finalName + ".new";
    const int fd =
        ::open(tempName.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const QByteArray text = QFile::encodeName(QFileInfo(path).absoluteFilePath()) + '\n';
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::write(fd, text.constData(), size_t(text.size())) != text.size() ||
        ::rename(tempName.constData(), finalName.constData()) != 0) {
        ::unlink(tempName.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_key = key;
    m_file = file;
    return MarkedElsewhere(path);
}

void FileInUseMark::Release() {
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
    m_fd = -1;
    m_key.clear();
    m_file.clear();
}

bool FileInUseMark::MarkedElsewhere(const QString& path) const {
    const QString folder = Folder();
    if (folder.isEmpty())
        return false;
    const QString key = keyOf(path);
    const QDir dir(folder);
    bool marked = false;
    for (const QString& name :
         dir.entryList({key + QStringLiteral("-*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString file = dir.filePath(name);
        if (IsHeld() && file == m_file)
            continue;
        const QByteArray encoded = QFile::encodeName(file);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            ::unlink(encoded.constData()); // left by a process that has ended
        else if (errno == EWOULDBLOCK)
            marked = true;
        ::close(fd);
    }
    return marked;
}
