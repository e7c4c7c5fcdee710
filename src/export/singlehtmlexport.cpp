#include "export/singlehtmlexport.h"

#include "data/cdata.h"
#include "export/documentpicture.h"
#include "export/exportpages.h"
#include "export/exporttext.h"

namespace {
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}
} // namespace

QByteArray SingleHtmlHead(const QString& title) {
    const QByteArray t = utf8(HtmlText(title));
    return "<!DOCTYPE html>\n"
           "<html lang=\"ja\">\n"
           "<head>\n"
           "<meta charset=\"UTF-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"Nemor Pictra\">\n"
           "<title>" +
           t +
           "</title>\n"
           "<style>\n"
           "body { margin: 0 auto; max-width: 64em; padding: 1em 1.5em; font-family: "
           "\"Noto Sans CJK JP\", \"Hiragino Sans\", \"Yu Gothic\", sans-serif; line-height: "
           "1.7; color: #222; background: #fff; }\n"
           "h1 { font-size: 1.8em; margin: .5em 0 1em; }\n"
           "ol.steps { padding-left: 2em; }\n"
           "ol.steps > li { margin: 0 0 2.5em; }\n"
           "ol.steps > li::marker { font-weight: bold; }\n"
           "ol.steps img { display: block; max-width: 100%; height: auto; border: 1px solid "
           "#ccc; }\n"
           "ol.steps p { margin: .6em 0 0; white-space: pre-wrap; }\n"
           "@media print { ol.steps > li { break-inside: avoid; } }\n"
           "</style>\n"
           "</head>\n"
           "<body>\n"
           "<h1>" +
           t +
           "</h1>\n"
           "<ol class=\"steps\">\n";
}

QByteArray SingleHtmlStep(int number, const QString& description, const QByteArray& pictureUri,
                          QSize pictureSize) {
    QByteArray out = "<li>";
    if (!pictureUri.isEmpty()) {
        out += "<img src=\"" + pictureUri + "\" width=\"" +
               QByteArray::number(pictureSize.width()) + "\" height=\"" +
               QByteArray::number(pictureSize.height()) + "\" alt=\"" +
               utf8(HtmlText(QStringLiteral("手順 %1").arg(number))) + "\">";
    }
    const QStringList lines = DescriptionLines(description);
    if (!lines.isEmpty()) {
        QStringList escaped;
        for (const QString& line : lines)
            escaped << HtmlText(line);
        out += "\n<p>" + utf8(escaped.join(QStringLiteral("<br>"))) + "</p>";
    }
    out += "</li>\n";
    return out;
}

QByteArray SingleHtmlTail() {
    return "</ol>\n"
           "</body>\n"
           "</html>\n";
}

ExportOutcome ExportSingleFileHtml(const CData& data, const QString& path,
                                   const DocumentOptions& options, ExportProgress* progress) {
    const int total = data.PageCount();
    return RunExportTask(total, progress, [&](ExportTicker& ticker) {
        ExportFile file(path);
        if (!file.Open() || !file.Write(SingleHtmlHead(options.title)))
            return ExportOutcome::Failure(file.Error());
        DocumentPictures pictures(data, options.pictureBox, options.threads, options.memoryBudget);
        ExportOutcome outcome;
        for (int i = 0; i < total; ++i) {
            if (ticker.StopAsked())
                return ExportOutcome::Cancel();
            const DocumentPicture picture = pictures.Next();
            if (picture.failed)
                return ExportOutcome::Failure(PagePictureFailure(i));
            QByteArray uri;
            if (picture.bytes.isEmpty())
                ++outcome.missingPictures;
            else
                uri =
                    "data:" + picture.MimeType().toLatin1() + ";base64," + picture.bytes.toBase64();
            if (!file.Write(
                    SingleHtmlStep(i + 1, data.pages[size_t(i)].description, uri, picture.size)))
                return ExportOutcome::Failure(file.Error());
            ticker.SetDone(i + 1);
        }
        if (!file.Write(SingleHtmlTail()) || !file.Commit())
            return ExportOutcome::Failure(file.Error());
        return outcome;
    });
}
