#include "export/markdownexport.h"

#include "data/cdata.h"
#include "export/documentpicture.h"
#include "export/exportpages.h"
#include "export/exporttext.h"
#include "platform/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

QString MarkdownPictureFolder(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_images"));
}

QByteArray MarkdownDocument(const CData& data, const QString& title, const QString& folderName,
                            const QStringList& pictureFiles) {
    QString out;
    if (!title.trimmed().isEmpty())
        out += QStringLiteral("# ") + MarkdownText(title) + QStringLiteral("\n\n");
    for (int i = 0; i < data.PageCount(); ++i) {
        const QString marker = QStringLiteral("%1. ").arg(i + 1);
        const QString indent(marker.size(), u' ');
        QStringList blocks;
        const QString file = i < pictureFiles.size() ? pictureFiles[i] : QString();
        if (!file.isEmpty())
            blocks << QStringLiteral("![手順 %1](%2)")
                          .arg(i + 1)
                          .arg(LinkPath(folderName + u'/' + file));
        const QStringList lines = DescriptionLines(data.pages[size_t(i)].description);
        if (!lines.isEmpty()) {
            QStringList escaped;
            for (const QString& line : lines)
                escaped << MarkdownText(line);
            // A backslash at a line's end is a hard line break.
            blocks << escaped.join(QStringLiteral("\\\n") + indent);
        }
        out += marker + blocks.join(QStringLiteral("\n\n") + indent) + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

namespace {
QString fileMessage(const QString& path, int err) {
    FileCause cause = CauseFromErrno(err, path);
    if (cause == FileCause::none)
        cause = FileCause::generic;
    return FileErrorText(cause, QDir::toNativeSeparators(path));
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString& why) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        why = fileMessage(path, errno);
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = fileMessage(path, errno ? errno : EIO);
        return false;
    }
    file.close();
    return true;
}
} // namespace

ExportOutcome ExportMarkdown(const CData& data, const QString& path, const DocumentOptions& options,
                             ExportProgress* progress) {
    const int total = data.PageCount();
    return RunExportTask(total, progress, [&](ExportTicker& ticker) {
        const QString folder = MarkdownPictureFolder(path);
        const QString folderName = QFileInfo(folder).fileName();
        ExportFile text(path);
        if (!text.Open())
            return ExportOutcome::Failure(text.Error());
        // The pictures are made in a hidden folder beside the file first.
        QTemporaryDir staging(QFileInfo(path).dir().filePath(QStringLiteral(".") + folderName +
                                                             QStringLiteral("-XXXXXX")));
        if (!staging.isValid())
            return ExportOutcome::Failure(fileMessage(staging.path(), errno ? errno : EACCES));

        DocumentPictures pictures(data, options.pictureBox, options.threads, options.memoryBudget);
        ExportOutcome outcome;
        QStringList files;
        for (int i = 0; i < total; ++i) {
            if (ticker.StopAsked())
                return ExportOutcome::Cancel();
            const DocumentPicture picture = pictures.Next();
            if (picture.failed)
                return ExportOutcome::Failure(PagePictureFailure(i));
            QString name;
            if (picture.bytes.isEmpty()) {
                ++outcome.missingPictures;
            } else {
                name = QStringLiteral("step-%1.%2").arg(i + 1).arg(picture.Extension());
                QString why;
                if (!writeWhole(staging.filePath(name), picture.bytes, why))
                    return ExportOutcome::Failure(why);
            }
            files << name;
            ticker.SetDone(i + 1);
        }
        if (ticker.StopAsked())
            return ExportOutcome::Cancel();
        if (!text.Write(MarkdownDocument(data, options.title, folderName, files)))
            return ExportOutcome::Failure(text.Error());

        // Everything is written: the pictures move in, then the text.
        errno = 0;
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
            return ExportOutcome::Failure(fileMessage(folder, errno ? errno : EEXIST));
        QSet<QString> written;
        for (const QString& name : files) {
            if (name.isEmpty())
                continue;
            const QString to = QDir(folder).filePath(name);
            if (std::rename(QFile::encodeName(staging.filePath(name)).constData(),
                            QFile::encodeName(to).constData()) != 0)
                return ExportOutcome::Failure(fileMessage(to, errno));
            written.insert(name);
        }
        static const QRegularExpression ours(QStringLiteral("^step-[0-9]+\\.(png|jpg)$"));
        const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : present) {
            if (ours.match(name).hasMatch() && !written.contains(name))
                QFile::remove(QDir(folder).filePath(name));
        }
        if (!text.Commit())
            return ExportOutcome::Failure(text.Error());
        return outcome;
    });
}
