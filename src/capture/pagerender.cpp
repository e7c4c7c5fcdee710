#include "capture/pagerender.h"

#include "capture/balloonfont.h"
#include "capture/balloongeometry.h"
#include "capture/balloonpaint.h"
#include "capture/balloontext.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
QColor opaque(QColor color) {
    if (!color.isValid())
        color = Qt::black;
    color.setAlpha(255);
    return color;
}

QColor orDefault(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

QFont itemFont(const PageItem& item) {
    return MakeBalloonFont(QFont(), item.fontFamily, item.pointSize, item.fontWeight);
}

// Each block of the box takes the average of the pixels it covers.
void pixelate(QImage& image, const QRect& box, int cell) {
    const QRect area = box.intersected(image.rect());
    cell = std::max(2, cell);
    for (int top = area.top(); top <= area.bottom(); top += cell) {
        for (int left = area.left(); left <= area.right(); left += cell) {
            const QRect block = QRect(left, top, cell, cell).intersected(area);
            qint64 r = 0, g = 0, b = 0;
            for (int y = block.top(); y <= block.bottom(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = block.left(); x <= block.right(); ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            const qint64 n = qint64(block.width()) * block.height();
            const QRgb average = qRgb(int(r / n), int(g / n), int(b / n));
            for (int y = block.top(); y <= block.bottom(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + block.left(), line + block.right() + 1, average);
            }
        }
    }
}

void paintArrowHead(QPainter& painter, const PageItem& item) {
    const QLineF line(item.start, item.end);
    if (line.length() < 1)
        return;
    const double size = 3.0 * std::max(1, item.width) + 6;
    const QLineF back = QLineF(item.end, item.start);
    QLineF left = back;
    left.setLength(size);
    left.setAngle(back.angle() + 25);
    QLineF right = back;
    right.setLength(size);
    right.setAngle(back.angle() - 25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(opaque(item.color));
    painter.drawPolygon(QPolygonF({QPointF(item.end), left.p2(), right.p2()}));
}

void paintBalloon(QPainter& painter, const PageItem& item) {
    const QRect box = item.Box();
    const int tailHeight = item.tail == TailNone ? 0 : 40;
    const int h = std::max(1, box.height() - tailHeight);
    const BalloonShape shape = BalloonShapeFor(item.tail, std::max(50, box.width()), h);
    BalloonPicture picture;
    picture.points = shape.points;
    picture.lines = SplitBalloonLines(item.text);
    picture.textOrigin = shape.textOrigin;
    picture.pointSize = item.pointSize;
    picture.font = itemFont(item);
    const auto ref = [](const QColor& c) {
        return COLORREF(c.red()) | COLORREF(c.green()) << 8 | COLORREF(c.blue()) << 16;
    };
    picture.fillColor = ref(orDefault(item.fillColor, QColor(255, 250, 230)));
    picture.lineColor = ref(orDefault(item.lineColor, QColor(160, 80, 0)));
    picture.textColor = ref(orDefault(item.color, Qt::black));
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRect(0, 0, std::max(50, box.width()) + 1, shape.windowHeight + 1));
    PaintBalloon(painter, picture);
    painter.restore();
}
} // namespace

void PaintPageItem(QPainter& painter, QImage& image, const PageItem& item, int number) {
    const QRect box = item.Box();
    if (item.kind == PageItemKind::Pixelate) {
        // Works on the pixels themselves: the painter lets go of the image meanwhile.
        painter.end();
        pixelate(image, box, item.width);
        painter.begin(&image);
        return;
    }
    painter.save();
    switch (item.kind) {
    case PageItemKind::Redaction:
        // Always opaque: nothing of what it hides shows through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(box, opaque(item.color));
        break;
    case PageItemKind::Pixelate:
        break;
    case PageItemKind::Highlight:
        painter.fillRect(box, orDefault(item.color, QColor(255, 230, 0, 96)));
        break;
    case PageItemKind::Frame: {
        const int w = std::max(1, item.width);
        const QColor color = orDefault(item.color, Qt::red);
        // The stroke lies inside the box.
        painter.fillRect(QRect(box.left(), box.top(), box.width(), w), color);
        painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), color);
        painter.fillRect(QRect(box.left(), box.top(), w, box.height()), color);
        painter.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), color);
        break;
    }
    case PageItemKind::Line:
    case PageItemKind::Arrow:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(opaque(item.color), std::max(1, item.width), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(item.start, item.end);
        if (item.kind == PageItemKind::Arrow)
            paintArrowHead(painter, item);
        break;
    case PageItemKind::Marker: {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(opaque(item.color));
        painter.drawEllipse(box);
        QFont font;
        font.setBold(true);
        font.setPixelSize(std::max(6, int(std::min(box.width(), box.height()) * 0.6)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, QString::number(number));
        break;
    }
    case PageItemKind::Text: {
        const QFont font = itemFont(item);
        painter.setFont(font);
        painter.setPen(opaque(item.color));
        const int ascent = QFontMetrics(font, painter.device()).ascent();
        const int pitch = BalloonLinePitch(item.pointSize);
        const QStringList lines = SplitBalloonLines(item.text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            painter.drawText(QPoint(box.left(), box.top() + int(i) * pitch + ascent), line);
        }
        break;
    }
    case PageItemKind::Balloon:
        paintBalloon(painter, item);
        break;
    }
    painter.restore();
}

CImage RenderPage(const CImage& original, const PageEdits& edits) {
    if (original.IsNull())
        return {};
    QImage image = original.image().convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&image);
        for (size_t i = 0; i < edits.items.size(); ++i)
            PaintPageItem(painter, image, edits.items[i], edits.MarkerNumber(i));
    }
    const QRect whole = image.rect();
    const QRect shown = edits.crop.isEmpty() ? whole : edits.crop.intersected(whole);
    CImage result;
    result.Attach(shown == whole ? std::move(image) : image.copy(shown));
    return result;
}

CImage RenderPage(const PageEdits& edits) {
    return RenderPage(edits.original.Pixels(), edits);
}
