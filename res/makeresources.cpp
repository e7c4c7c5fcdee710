// Writes the files a desktop needs to find the installed program into the
// folder given (laid out like share/): the desktop entry, the MIME type and
// the icons, all from the same code the program registers itself with.
#include "platform/appicons.h"
#include "platform/shellregistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
bool WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: makeresources OUTDIR\n");
        return 2;
    }
    const QString out = args[1];
    bool ok = WriteFile(out + QStringLiteral("/applications/") + QLatin1String(shell::kDesktopId),
                        shell::DesktopEntryText(QStringLiteral("pictra")).toUtf8());
    ok = WriteFile(out + QStringLiteral("/mime/packages/") + QLatin1String(shell::kMimePackage),
                   shell::MimePackageText().toUtf8()) &&
         ok;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = out + QStringLiteral("/icons/hicolor/%1x%1/").arg(size);
        QDir().mkpath(dir + QStringLiteral("apps"));
        QDir().mkpath(dir + QStringLiteral("mimetypes"));
        ok = AppIcon(size).save(dir + QStringLiteral("apps/") + QLatin1String(shell::kAppIconName) +
                                QStringLiteral(".png")) &&
             ok;
        ok = DocumentIcon(size).save(dir + QStringLiteral("mimetypes/") +
                                     QLatin1String(shell::kDocIconName) + QStringLiteral(".png")) &&
             ok;
    }
    if (!ok)
        std::fprintf(stderr, "makeresources: cannot write into %s\n", qPrintable(out));
    return ok ? 0 : 1;
}
