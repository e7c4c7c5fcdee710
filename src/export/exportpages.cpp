#include "export/exportpages.h"

#include "data/cdata.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QImage ExportPagePicture(const CData& data, int index) {
    if (index < 0 || index >= data.PageCount())
        return QImage();
    return data.pages[size_t(index)].image.Pixels().image();
}

QSize ExportPageSize(const CData& data, int index) {
    if (index < 0 || index >= data.PageCount())
        return QSize();
    return data.pages[size_t(index)].image.Size();
}

QStringList DescriptionLines(const QString& description) {
    if (description.isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|\\r\\n|\\n|\\r"),
                                           QRegularExpression::CaseInsensitiveOption);
    return description.split(breaks);
}

QSize FitSize(QSize picture, QSize box) {
    if (picture.isEmpty())
        return QSize();
    if (box.isEmpty())
        return picture;
    // The side that limits decides; the other follows, rounded, at least 1.
    const double sx = double(box.width()) / picture.width();
    const double sy = double(box.height()) / picture.height();
    if (sx <= sy) {
        const int h = int(std::lround(picture.height() * sx));
        return QSize(box.width(), std::clamp(h, 1, box.height()));
    }
    const int w = int(std::lround(picture.width() * sy));
    return QSize(std::clamp(w, 1, box.width()), box.height());
}

QRect LetterboxRect(QSize picture, QSize frame, bool even) {
    if (frame.isEmpty())
        return QRect();
    QSize size = FitSize(picture.isEmpty() ? frame : picture, frame);
    if (even) {
        // Down to even sides, never below 2 (the frame is at least 2 x 2).
        size.setWidth(std::max(2, size.width() & ~1));
        size.setHeight(std::max(2, size.height() & ~1));
    }
    int x = (frame.width() - size.width()) / 2;
    int y = (frame.height() - size.height()) / 2;
    if (even) {
        x &= ~1;
        y &= ~1;
    }
    return QRect(QPoint(x, y), size);
}

QImage ScaledRgb(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty())
        return QImage();
    if (picture.size() == size)
        return picture.format() == QImage::Format_RGB888
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB888);
    QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return QImage();
    return std::move(scaled).convertToFormat(QImage::Format_RGB888);
}

int64_t PictureBytes(QSize size) {
    if (size.isEmpty())
        return 0;
    return int64_t(size.width()) * size.height() * 4;
}

QString PagePictureFailure(int index) {
    return QCoreApplication::translate("ExportPages", "%1 ページ目の画像を作れませんでした。")
        .arg(index + 1);
}
