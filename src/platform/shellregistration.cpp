#include "platform/shellregistration.h"

#include "platform/appicons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace shell {
namespace {
const QString kDefaultSection = QStringLiteral("[Default Applications]");

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString IconPath(const char* context, const char* name, int size) {
    return QStringLiteral("%1/icons/hicolor/%2x%2/%3/%4.png")
        .arg(DataHome())
        .arg(size)
        .arg(QLatin1String(context), QLatin1String(name));
}

bool IsSection(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The key of a "key=value" line, "" for other lines.
QString KeyOf(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 || IsSection(line) ? QString() : line.left(eq).trimmed();
}
} // namespace

QString MimePackagePath() {
    return DataHome() + QStringLiteral("/mime/packages/") + QLatin1String(kMimePackage);
}
QString DesktopEntryPath() {
    return DataHome() + QStringLiteral("/applications/") + QLatin1String(kDesktopId);
}
QString MimeAppsListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

QString QuoteExecArgument(const QString& programPath) {
    // Inside the quotes ", `, $ and \ take a backslash; the desktop entry's own
    // string escaping then doubles every backslash, and % stands as %%.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DesktopEntryText(const QString& programPath) {
    QString exec = QuoteExecArgument(programPath);
    exec.replace(QLatin1Char('\n'), QLatin1String("\\n")); // a newline would end the key
    // English for every language without a text of its own, Japanese beside
    // it; the actions are the commands a desktop shortcut gives the running
    // program.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nemor Pictra\n"
                          "Name[ja]=Nemor Pictra\n"
                          "GenericName=Guide maker\n"
                          "GenericName[ja]=%1\n"
                          "Comment=Make illustrated step-by-step guides of other programs\n"
                          "Comment[ja]=%2\n"
                          "Keywords=guide;tutorial;screenshot;manual;\n"
                          "Keywords[ja]=%3\n"
                          "Exec=%4 %f\n"
                          "Icon=%5\n"
                          "MimeType=%6;\n"
                          "Categories=Graphics;Documentation;\n"
                          "Terminal=false\n"
                          "Actions=capture;pick-target;\n"
                          "\n"
                          "[Desktop Action capture]\n"
                          "Name=Capture\n"
                          "Name[ja]=%7\n"
                          "Exec=%4 --capture\n"
                          "\n"
                          "[Desktop Action pick-target]\n"
                          "Name=Pick the target\n"
                          "Name[ja]=%8\n"
                          "Exec=%4 --pick\n")
        .arg(QString::fromUtf8("マニュアル作成ツール"),
             QString::fromUtf8("ソフトウェアのマニュアル作成ツール"),
             QString::fromUtf8("マニュアル;手順書;スクリーンショット;"), exec,
             QLatin1String(kAppIconName), QLatin1String(kMimeType), QString::fromUtf8("キャプチャ"),
             QString::fromUtf8("キャプチャするウィンドウを選ぶ"));
}

QString MimePackageText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Nemor Pictra Files</comment>\n"
               "    <icon name=\"%2\"/>\n"
               "    <glob pattern=\"*.pictra\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(QLatin1String(kMimeType), QLatin1String(kDocIconName));
}

QString DefaultApplication(const QString& listText, const QString& mimeType) {
    bool inDefaults = false;
    for (const QString& line : listText.split(QLatin1Char('\n'))) {
        if (IsSection(line))
            inDefaults = line.trimmed() == kDefaultSection;
        else if (inDefaults && KeyOf(line) == mimeType) {
            const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
            return value.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
        }
    }
    return {};
}

QString WithDefaultApplication(const QString& listText, const QString& mimeType,
                               const QString& desktopId) {
    QStringList lines = listText.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    bool inDefaults = false;
    int section = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (IsSection(lines[i])) {
            inDefaults = lines[i].trimmed() == kDefaultSection;
            if (inDefaults)
                section = i;
        } else if (inDefaults && KeyOf(lines[i]) == mimeType) {
            lines[i] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    }
    if (section < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(kDefaultSection);
        lines.append(entry);
    } else {
        lines.insert(section + 1, entry);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString WithoutApplication(const QString& listText, const QString& desktopId) {
    QStringList out;
    for (const QString& line : listText.split(QLatin1Char('\n'))) {
        const QString key = KeyOf(line);
        if (key.isEmpty()) {
            out.append(line);
            continue;
        }
        QStringList ids = line.mid(line.indexOf(QLatin1Char('=')) + 1)
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const qsizetype before = ids.size();
        ids.removeIf([&](const QString& id) { return id.trimmed() == desktopId; });
        if (ids.size() == before)
            out.append(line);
        else if (!ids.isEmpty())
            out.append(key + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';'));
    }
    return out.join(QLatin1Char('\n'));
}
} // namespace shell

namespace {
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Writes data unless the file already holds it; true when the file is right.
bool WriteIfChanged(const QString& path, const QByteArray& data, bool* changed, QString* why) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (why)
            *why = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (changed)
        *changed = true;
    return true;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rebuilds the user's MIME cache so desktops see the type; quietly skipped
// where the tool is missing.
void UpdateMimeDatabase() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(tool, {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/mime")});
    process.waitForFinished(10000);
}

struct IconFile {
    const char* context;
    const char* name;
    int size;
};
const IconFile kIcons[] = {
    {"apps", shell::kAppIconName, 48},
    {"apps", shell::kAppIconName, 16},
    {"mimetypes", shell::kDocIconName, 48},
    {"mimetypes", shell::kDocIconName, 16},
};
} // namespace

bool InstalledForDesktop(const QString& programPath) {
    const QString program = QFileInfo(programPath).canonicalFilePath();
    if (program.isEmpty())
        return false;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (data == userData)
            continue;
        if (QFileInfo(data + QStringLiteral("/../bin/pictra")).canonicalFilePath() == program &&
            QFileInfo(data + QStringLiteral("/applications/") + QLatin1String(shell::kDesktopId))
                .isFile() &&
            QFileInfo(data + QStringLiteral("/mime/packages/") + QLatin1String(shell::kMimePackage))
                .isFile())
            return true;
    }
    return false;
}

bool RegisterShellFileTypes(const QString& programPath, QString* why) {
    using namespace shell;
    bool mimeChanged = false;
    bool ok = WriteIfChanged(MimePackagePath(), MimePackageText().toUtf8(), &mimeChanged, why);
    ok = WriteIfChanged(DesktopEntryPath(), DesktopEntryText(programPath).toUtf8(), nullptr, why) &&
         ok;
    for (const IconFile& icon : kIcons) {
        const QImage image = QLatin1String(icon.context) == QLatin1String("apps")
                                 ? AppIcon(icon.size)
                                 : DocumentIcon(icon.size);
        ok = WriteIfChanged(IconPath(icon.context, icon.name, icon.size), PngBytes(image), nullptr,
                            why) &&
             ok;
    }
    // The default application is set only where no other program holds it.
    const QString list = ReadText(MimeAppsListPath());
    const QString current = DefaultApplication(list, QLatin1String(kMimeType));
    if (current.isEmpty())
        ok = WriteIfChanged(
                 MimeAppsListPath(),
                 WithDefaultApplication(list, QLatin1String(kMimeType), QLatin1String(kDesktopId))
                     .toUtf8(),
                 nullptr, why) &&
             ok;
    if (mimeChanged)
        UpdateMimeDatabase();
    return ok;
}

void UnregisterShellFileTypes() {
    using namespace shell;
    QFile::remove(DesktopEntryPath());
    for (const IconFile& icon : kIcons)
        QFile::remove(IconPath(icon.context, icon.name, icon.size));
    const QString list = ReadText(MimeAppsListPath());
    const QString current = DefaultApplication(list, QLatin1String(kMimeType));
    // Mentions of our desktop entry go with it; other programs' stay.
    const QString cleaned = WithoutApplication(list, QLatin1String(kDesktopId));
    if (cleaned != list)
        WriteIfChanged(MimeAppsListPath(), cleaned.toUtf8(), nullptr, nullptr);
    // The type itself stays while another program is its default.
    if (!current.isEmpty() && current != QLatin1String(kDesktopId))
        return;
    if (QFile::remove(MimePackagePath()))
        UpdateMimeDatabase();
}
