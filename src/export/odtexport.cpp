#include "export/odtexport.h"

#include "data/cdata.h"
#include "export/documentpicture.h"
#include "export/exportpages.h"

#include <QCoreApplication>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>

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
        QTextDocument document;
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
                document.addResource(QTextDocument::ImageResource, QUrl(name), picture.bytes);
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
        if (!writer.write(&document))
            return ExportOutcome::Failure(
                file.Error().isEmpty()
                    ? QCoreApplication::translate("OdtExport", "ODT 文書を書けませんでした。")
                    : file.Error());
        if (!file.Commit())
            return ExportOutcome::Failure(file.Error());
        return outcome;
    });
}
