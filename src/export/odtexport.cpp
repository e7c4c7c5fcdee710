#include "export/odtexport.h"

#include "data/cdata.h"
#include "export/documentpicture.h"
#include "export/exportpages.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>

#include <map>

namespace {
QTextCharFormat textFormat(double points, bool bold) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

QTextBlockFormat blockFormat(double above, double below) {
    QTextBlockFormat f;
    f.setTopMargin(above);
    f.setBottomMargin(below);
    return f;
}

// A document whose encoded pictures wait in a temporary file until the ODF
// writer asks for them, one at a time, and are not kept once it has: the
// document itself holds only where each one lies, so that a guide of any
// length takes the memory of a few pictures. The writer gets the very bytes
// it would have got from pictures held as resources.
class SpooledDocument : public QTextDocument {
public:
    bool Open() { return m_spool.open(); }
    // Appends bytes as the picture called name; false when they could not be
    // written (a full disk).
    bool Add(const QString& name, const QByteArray& bytes) {
        const qint64 at = m_spool.size();
        if (!m_spool.seek(at) || m_spool.write(bytes) != bytes.size())
            return false;
        m_pictures[QUrl(name)] = {at, bytes.size()};
        return true;
    }
    QString SpoolError() const { return m_spool.errorString(); }
    // A picture could not be read back while the document was written.
    bool ReadFailed() const { return m_readFailed; }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        const auto it = m_pictures.find(name);
        if (type != ImageResource || it == m_pictures.end())
            return QTextDocument::loadResource(type, name);
        QByteArray bytes;
        if (m_spool.seek(it->second.first))
            bytes = m_spool.read(it->second.second);
        if (bytes.size() != it->second.second) {
            m_readFailed = true;
            return QVariant();
        }
        return bytes;
    }

private:
    QTemporaryFile m_spool;
    std::map<QUrl, std::pair<qint64, qsizetype>> m_pictures; // where and how long
    bool m_readFailed = false;
};

QString SpoolFailure(const SpooledDocument& document) {
    return QCoreApplication::translate("OdtExport",
                                       "ODT 文書の画像を一時ファイルに置けませんでした。\n%1")
        .arg(document.SpoolError());
}
} // namespace

ExportOutcome ExportOdt(const CData& data, const QString& path, const DocumentOptions& options,
                        ExportProgress* progress) {
    const int total = data.PageCount();
    if (!TextCanBeLaidOut())
        return NoFontsFailure(QStringLiteral("ODT"));
    return RunExportTask(total, progress, [&](ExportTicker& ticker) {
        ExportFile file(path);
        if (!file.Open())
            return ExportOutcome::Failure(file.Error());
        SpooledDocument document;
        if (!document.Open())
            return ExportOutcome::Failure(SpoolFailure(document));
        document.setMetaInformation(QTextDocument::DocumentTitle, options.title);
        QTextCursor cursor(&document);
        bool first = true;
        const auto paragraph = [&](const QTextBlockFormat& block) {
            if (first)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            first = false;
        };
        if (!options.title.trimmed().isEmpty()) {
            paragraph(blockFormat(0, 12));
            cursor.insertText(options.title, textFormat(20, true));
        }

        DocumentPictures pictures(data, options.pictureBox, options.threads, options.memoryBudget,
                                  PictureCoding::Png);
        ExportOutcome outcome;
        for (int i = 0; i < total; ++i) {
            if (ticker.StopAsked())
                return ExportOutcome::Cancel();
            const DocumentPicture picture = pictures.Next();
            if (picture.failed)
                return ExportOutcome::Failure(PagePictureFailure(i));
            paragraph(blockFormat(18, 6));
            cursor.insertText(QStringLiteral("手順 %1").arg(i + 1), textFormat(13, true));
            if (picture.bytes.isEmpty()) {
                ++outcome.missingPictures;
            } else {
                // The encoded file is the resource: the writer stores a PNG as
                // it is (a JPEG it would decode and store as PNG).
                const QString name =
                    QStringLiteral("pictra-step-%1.%2").arg(i + 1).arg(picture.Extension());
                if (!document.Add(name, picture.bytes))
                    return ExportOutcome::Failure(SpoolFailure(document));
                const QSize shown =
                    FitSize(picture.size,
                            picture.size.boundedTo(QSize(kOdtPictureWidth, kOdtPictureHeight)));
                QTextImageFormat image;
                image.setName(name);
                image.setWidth(shown.width());
                image.setHeight(shown.height());
                paragraph(blockFormat(0, 6));
                cursor.insertImage(image);
            }
            const QStringList lines = DescriptionLines(data.pages[size_t(i)].description);
            if (!lines.isEmpty()) {
                paragraph(blockFormat(0, 0));
                cursor.insertText(lines.join(QChar(QChar::LineSeparator)), textFormat(11, false));
            }
            ticker.SetDone(i + 1);
        }
        if (ticker.StopAsked())
            return ExportOutcome::Cancel();
        QTextDocumentWriter writer(file.Device(), "odf");
        const bool written = writer.write(&document);
        if (document.ReadFailed())
            return ExportOutcome::Failure(SpoolFailure(document));
        if (!written)
            return ExportOutcome::Failure(
                file.Error().isEmpty()
                    ? QCoreApplication::translate("OdtExport", "ODT 文書を書けませんでした。")
                    : file.Error());
        if (!file.Commit())
            return ExportOutcome::Failure(file.Error());
        return outcome;
    });
}
