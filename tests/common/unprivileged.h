#pragma once

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <unistd.h>

// Root passes every permission check, so a test of what a read-only folder
// refuses would prove nothing when the suite runs as root. For the life of
// this guard a root process works with the file permissions of "nobody"
// (effective ids 65534), which then owns the folder given and all in it; an
// ordinary user keeps its own ids.
class Unprivileged {
public:
    explicit Unprivileged(const QString& folder) : m_root(::geteuid() == 0) {
        if (!m_root)
            return;
        own(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            own(it.next());
        m_ok = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~Unprivileged() {
        if (m_root) {
            [[maybe_unused]] const int a = ::seteuid(0);
            [[maybe_unused]] const int b = ::setegid(0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when the ids could not be changed.
    bool Ok() const { return !m_root || m_ok; }

private:
    static constexpr uid_t kNobody = 65534;
    static void own(const QString& path) {
        [[maybe_unused]] const int r =
            ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody);
    }
    bool m_root;
    bool m_ok = false;
};
