#include "export/pdfexport.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "export/pagepipeline.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>

namespace {
// Device pixels per inch of the writer: fine enough for text placement.
constexpr int kResolution = 600;
// Margins in points: sides, top, bottom (the foot holds the sheet number).
constexpr double kSide = 51, kTop = 51, kBottom = 62;

QFont font(double points, bool bold) {
    QFont f;
    f.setFamilies(PdfFontFamilies());
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// The lines of a text laid out at width on the device; their heights.
std::unique_ptr<QTextLayout> layOut(const QString& text, const QFont& f, QPaintDevice* device,
                                    double width, std::vector<double>& heights) {
    auto layout = std::make_unique<QTextLayout>(text, f, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        heights.push_back(line.height());
    }
    layout->endLayout();
    return layout;
}

// Passes the PDF through to its file, mending the maps from glyphs back to
// characters that the PDF engine writes for each font. The engine takes for
// each glyph the lowest character the font draws with it, and the Japanese
// fonts draw the ideographs' look-alike radicals (U+2F00 on) and the tab with
// the ideographs' and the space's own glyphs: text copied or searched would
// come out as radicals and tabs. Every such character in the maps is given
// back as the character it stands for.
class UnicodeMapMender : public QIODevice {
public:
    explicit UnicodeMapMender(QIODevice* file) : m_file(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        static const QByteArray map("/CIDInit /ProcSet findresource begin");
        QByteArray bytes = QByteArray::fromRawData(data, qsizetype(len));
        if (bytes.startsWith(map)) {
            bytes.detach();
            mend(bytes);
        }
        return m_file->write(bytes) == len ? len : -1;
    }

private:
    // Rewrites the characters of every range of the map (each line's codes
    // after its two glyph numbers) in place: the same number of bytes, so that
    // the offsets the engine counts stay true.
    static void mend(QByteArray& cmap) {
        const qsizetype begin = cmap.indexOf("beginbfrange\n");
        const qsizetype end = cmap.indexOf("endbfrange", begin);
        if (begin < 0 || end < 0)
            return;
        qsizetype line = begin + 13;
        while (line < end) {
            qsizetype next = cmap.indexOf('\n', line);
            if (next < 0 || next > end)
                next = end;
            // The third code on: the characters.
            qsizetype at = cmap.indexOf('>', cmap.indexOf('>', line) + 1) + 1;
            for (; at > 0 && at + 6 <= next; ++at) {
                if (cmap[at] != '<' || cmap[at + 5] != '>')
                    continue;
                bool ok = false;
                const uint code = cmap.mid(at + 1, 4).toUInt(&ok, 16);
                const uint mended = ok ? standsFor(code) : code;
                if (mended != code)
                    cmap.replace(at + 1, 4,
                                 QByteArray::number(mended, 16).toUpper().rightJustified(4, '0'));
                at += 5;
            }
            line = next + 1;
        }
    }
    static uint standsFor(uint code) {
        if (code >= 0x01 && code < 0x20)
            return 0x20;
        if (code >= 0x2E80 && code <= 0x2FDF) {
            const QString d = QChar(char16_t(code)).decomposition();
            if (d.size() == 1)
                return d[0].unicode();
        }
        return code;
    }

    QIODevice* m_file;
};

// A description's paragraphs as laid-out lines, in order.
struct LaidOut {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<std::pair<QTextLayout*, int>> lines; // layout, line index
    std::vector<double> heights;

    void Add(const QString& text, const QFont& f, QPaintDevice* device, double width) {
        std::vector<double> h;
        auto layout = layOut(text.isEmpty() ? QStringLiteral(" ") : text, f, device, width, h);
        for (size_t i = 0; i < h.size(); ++i)
            lines.emplace_back(layout.get(), int(i));
        heights.insert(heights.end(), h.begin(), h.end());
        layouts.push_back(std::move(layout));
    }
    void Draw(QPainter& painter, size_t i, QPointF at) const {
        const QTextLine line = lines[i].first->lineAt(lines[i].second);
        line.draw(&painter, at - line.position());
    }
};
} // namespace

QStringList PdfFontFamilies() {
    return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
            QStringLiteral("IPAexGothic"),      QStringLiteral("IPAGothic"),
            QStringLiteral("VL Gothic"),        QStringLiteral("TakaoGothic"),
            QStringLiteral("Sans Serif")};
}

PaperSize DefaultPaperSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                              : PaperSize::A4;
}

std::optional<PaperSize> PaperSizeNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("a4"))
        return PaperSize::A4;
    if (lower == QLatin1String("letter"))
        return PaperSize::Letter;
    return std::nullopt;
}

ExportOutcome ExportPdf(const CData& data, const QString& path, const PdfOptions& options,
                        ExportProgress* progress, PdfReport* report) {
    const int total = data.PageCount();
    if (!TextCanBeLaidOut())
        return NoFontsFailure(QStringLiteral("PDF"));
    return RunExportTask(total, progress, [&](ExportTicker& ticker) {
        ExportFile file(path);
        if (!file.Open())
            return ExportOutcome::Failure(file.Error());
        UnicodeMapMender mender(file.Device());
        QPdfWriter writer(&mender);
        writer.setResolution(kResolution);
        writer.setPageSize(
            QPageSize(options.paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setTitle(options.title);
        writer.setCreator(QStringLiteral("Nemor Pictra"));

        const double unit = kResolution / 72.0; // device pixels a point
        const QSizeF sheet(writer.width(), writer.height());
        const QRectF content(kSide * unit, kTop * unit, sheet.width() - 2 * kSide * unit,
                             sheet.height() - (kTop + kBottom) * unit);
        const QFont titleFont = font(20, true), labelFont = font(12, true),
                    textFont = font(10.5, false), footFont = font(9, false);

        // Measure everything, then place it: the sheet count is known before
        // the first sheet is drawn.
        LaidOut title;
        if (!options.title.trimmed().isEmpty())
            title.Add(options.title, titleFont, &writer, content.width());
        const double labelHeight = QFontMetricsF(labelFont, &writer).height();
        const size_t count = static_cast<size_t>(total);
        std::vector<LaidOut> texts(count);
        std::vector<PdfStepMeasure> measures(count);
        std::vector<QSize> pictureSizes(count);
        int64_t largest = 0;
        for (int i = 0; i < total; ++i) {
            const QSize own = ExportPageSize(data, i);
            pictureSizes[size_t(i)] = FitSize(own, options.pictureBox);
            measures[size_t(i)].labelHeight = labelHeight;
            measures[size_t(i)].picture = QSizeF(pictureSizes[size_t(i)]);
            for (const QString& line : DescriptionLines(data.pages[size_t(i)].description))
                texts[size_t(i)].Add(line, textFont, &writer, content.width());
            measures[size_t(i)].lines = texts[size_t(i)].heights;
            largest = std::max(largest, PictureBytes(own) + PictureBytes(pictureSizes[size_t(i)]));
        }
        const PdfPlan plan = PlanPdf(content.size(), title.heights, measures, 18 * unit, 6 * unit);
        if (report) {
            report->plan = plan;
            report->contentOrigin = content.topLeft();
            report->unitsPerPoint = unit;
        }

        // The pictures as the PDF engine takes them without a copy: 32-bit RGB.
        PagePipeline<QImage> pictures(
            total,
            [&](int i) {
                const QImage page = ExportPagePicture(data, i);
                if (page.isNull())
                    return QImage();
                QImage fitted = page.size() == pictureSizes[size_t(i)]
                                    ? page
                                    : page.scaled(pictureSizes[size_t(i)], Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
                return fitted.convertToFormat(QImage::Format_RGB32);
            },
            options.threads, largest, options.memoryBudget);

        QPainter painter;
        if (!painter.begin(&writer))
            return ExportOutcome::Failure(
                file.Error().isEmpty()
                    ? QCoreApplication::translate("PdfExport", "PDF を作れませんでした。")
                    : file.Error());
        int current = 0;
        const auto foot = [&] {
            painter.setFont(footFont);
            painter.setPen(Qt::darkGray);
            const QRectF area(0, sheet.height() - kBottom * unit, sheet.width(),
                              kBottom * unit * 0.8);
            painter.drawText(area, Qt::AlignCenter,
                             QStringLiteral("%1 / %2").arg(current + 1).arg(plan.sheets));
            painter.setPen(Qt::black);
        };
        const auto goTo = [&](const PdfPlaced& placed) {
            while (current < placed.sheet) {
                foot();
                writer.newPage();
                ++current;
            }
            return placed.rect.translated(content.topLeft());
        };
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        for (size_t l = 0; l < plan.titleLines.size(); ++l)
            title.Draw(painter, l, goTo(plan.titleLines[l]).topLeft());

        ExportOutcome outcome;
        for (int i = 0; i < total; ++i) {
            if (ticker.StopAsked()) {
                painter.end();
                return ExportOutcome::Cancel();
            }
            const PdfStepPlan& step = plan.steps[size_t(i)];
            painter.setFont(labelFont);
            painter.drawText(goTo(step.label), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("手順 %1").arg(i + 1));
            const QImage picture = *pictures.Next();
            if (picture.isNull()) {
                if (!ExportPageSize(data, i).isEmpty()) {
                    painter.end();
                    return ExportOutcome::Failure(PagePictureFailure(i));
                }
                ++outcome.missingPictures;
            } else {
                const QRectF at = goTo(step.picture);
                painter.drawImage(at, picture);
                painter.setPen(QPen(Qt::lightGray, unit * 0.5));
                painter.drawRect(at);
                painter.setPen(Qt::black);
            }
            painter.setFont(textFont);
            for (size_t l = 0; l < step.lines.size(); ++l)
                texts[size_t(i)].Draw(painter, l, goTo(step.lines[l]).topLeft());
            ticker.SetDone(i + 1);
        }
        foot();
        if (!painter.end() || !file.Commit())
            return ExportOutcome::Failure(
                file.Error().isEmpty()
                    ? QCoreApplication::translate("PdfExport", "PDF を作れませんでした。")
                    : file.Error());
        return outcome;
    });
}
