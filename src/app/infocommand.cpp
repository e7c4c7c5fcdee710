#include "app/infocommand.h"

#include "data/cdata.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "export/headlessexport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace {
QString hex(COLORREF c) {
    return QStringLiteral("0x%1").arg(c, 8, 16, QChar(u'0'));
}

// The shortest decimal text that reads back as the same single-precision
// value: 0.9 for the stored 0.9f, not the 0.8999999761581421 of its double.
QString shortest(float value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

QJsonObject toJson(const CData& d) {
    QJsonArray pages;
    for (const auto& p : d.pages) {
        QJsonObject page{{"captureNumber", p.captureNumber}, {"description", p.description}};
        page["width"] = p.image.IsNull() ? QJsonValue() : QJsonValue(p.image.GetWidth());
        page["height"] = p.image.IsNull() ? QJsonValue() : QJsonValue(p.image.GetHeight());
        pages.append(page);
    }
    const CRect& r = d.targetRect;
    return QJsonObject{
        {"formatVersion", shortest(formatVersion).toDouble()},
        {"nextCaptureNumber", d.nextCaptureNumber},
        {"balloonColor", qint64(d.balloonColor)},
        {"lineColor", qint64(d.lineColor)},
        {"fontColor", qint64(d.fontColor)},
        {"fontPointSize", d.fontPointSize},
        {"fontFaceName", d.fontFaceName},
        {"fontWeight", d.fontWeight},
        {"targetRect", QJsonArray{r.left, r.top, r.right, r.bottom}},
        {"selectedIndex", d.selectedIndex},
        {"title", d.title},
        {"outputWidth", d.outputWidth},
        {"outputHeight", d.outputHeight},
        {"frameSeconds", d.frameSeconds},
        {"pages", pages},
    };
}

QString toText(const CData& d) {
    QString s;
    const CRect& r = d.targetRect;
    s += QStringLiteral("formatVersion: %1\n").arg(shortest(formatVersion));
    s += QStringLiteral("nextCaptureNumber: %1\n").arg(d.nextCaptureNumber);
    s += QStringLiteral("balloonColor: %1\n").arg(hex(d.balloonColor));
    s += QStringLiteral("lineColor: %1\n").arg(hex(d.lineColor));
    s += QStringLiteral("fontColor: %1\n").arg(hex(d.fontColor));
    s += QStringLiteral("fontPointSize: %1\n").arg(d.fontPointSize);
    s += QStringLiteral("fontFaceName: %1\n").arg(d.fontFaceName);
    s += QStringLiteral("fontWeight: %1\n").arg(d.fontWeight);
    s += QStringLiteral("targetRect: %1, %2, %3, %4\n")
             .arg(r.left)
             .arg(r.top)
             .arg(r.right)
             .arg(r.bottom);
    s += QStringLiteral("selectedIndex: %1\n").arg(d.selectedIndex);
    s += QStringLiteral("title: %1\n").arg(d.title);
    s += QStringLiteral("outputWidth: %1\n").arg(d.outputWidth);
    s += QStringLiteral("outputHeight: %1\n").arg(d.outputHeight);
    s += QStringLiteral("frameSeconds: %1\n").arg(d.frameSeconds);
    s += QStringLiteral("pages: %1\n").arg(d.PageCount());
    for (int i = 0; i < d.PageCount(); ++i) {
        const CDataList& p = d.pages[size_t(i)];
        const QString size =
            p.image.IsNull()
                ? QStringLiteral("no picture")
                : QStringLiteral("%1x%2").arg(p.image.GetWidth()).arg(p.image.GetHeight());
        s += QStringLiteral("page %1: capture %2, %3, %4\n")
                 .arg(i)
                 .arg(p.captureNumber)
                 .arg(size, p.description);
    }
    return s;
}
} // namespace

int RunInfo(const InfoRequest& request, QString& out, QString& err) {
    // The picture folder is found beside the file: that needs a full path.
    const QString file = QFileInfo(request.file).absoluteFilePath();
    CData data;
    const ProjectError error = ReadProject(file, data);
    if (!error.Ok()) {
        err = OpenErrorMessage(error) + u'\n';
        return 1;
    }
    LoadPictures(file, data);
    bool unreadable = false;
    if (request.verify) {
        // One picture after another, none kept: a guide of any length takes
        // the memory of a few pictures.
        PictureStore::Default().SetBound(0);
        VerifyPictures(data);
        unreadable = NameUnreadPictures(file, data, {}, err) > 0;
    }
    out = request.json
              ? QString::fromUtf8(QJsonDocument(toJson(data)).toJson(QJsonDocument::Indented))
              : toText(data);
    return unreadable ? 1 : 0;
}
