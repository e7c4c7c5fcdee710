#include "platform/recentfilelist.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const char* const kSection = "Recent File List";

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}

bool SameFile(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}
} // namespace

void CRecentFileList::ReadList() {
    QSettings settings = UserSettings();
    settings.beginGroup(QLatin1String(kSection));
    m_files.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty())
            m_files.append(file);
    }
}

void CRecentFileList::WriteList() const {
    QSettings settings = UserSettings();
    settings.beginGroup(QLatin1String(kSection));
    for (int i = 1; i <= m_nSize; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_files.size())
            settings.setValue(key, m_files[i - 1]);
        else
            settings.remove(key);
    }
}

void CRecentFileList::Add(const QString& path) {
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeIf([&](const QString& f) { return SameFile(f, full); });
    m_files.prepend(full);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::GetDisplayName(int index) const {
    if (index < 0 || index >= m_files.size())
        return {};
    QString name = AbbreviatePath(m_files[index]);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

QString AbbreviatePath(const QString& path, int maxLength) {
    if (path.size() <= maxLength)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QString dots = root + QStringLiteral(".../");
    if (dots.size() + name.size() > maxLength)
        return name;
    // Keep as many trailing folders as fit after the "...".
    QString tail = name;
    QString rest = path.left(slash);
    while (true) {
        const int cut = rest.lastIndexOf(QLatin1Char('/'));
        const QString folder = rest.mid(cut + 1);
        if (cut < 0 || dots.size() + folder.size() + 1 + tail.size() > maxLength)
            break;
        tail = folder + QLatin1Char('/') + tail;
        rest = rest.left(cut);
    }
    return dots + tail;
}
