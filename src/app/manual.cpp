#include "app/manual.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kPage = QStringLiteral("index.html");
} // namespace

QString InstalledManualPath(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral(PICTRA_INSTALLED_MANUAL "/") + kPage);
}

QString FindManual(const QString& programDir) {
    for (const QString& path : {QDir::cleanPath(programDir + QStringLiteral("manual/") + kPage),
                                InstalledManualPath(programDir)}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
