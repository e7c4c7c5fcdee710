#include "export/pdflayout.h"

#include <algorithm>

namespace {
// A cursor down the sheets.
struct Cursor {
    const QSizeF content;
    int sheet = 0;
    double y = 0;

    bool Fits(double height) const { return y + height <= content.height() + 1e-9; }
    void NewSheet() {
        ++sheet;
        y = 0;
    }
    PdfPlaced Place(double width, double height, double x = 0) {
        PdfPlaced placed{sheet, QRectF(x, y, width, height)};
        y += height;
        return placed;
    }
    // A line of text: on this sheet when it fits, else on the next one (a
    // line taller than a sheet goes on an empty sheet of its own).
    PdfPlaced Line(double height) {
        if (!Fits(height) && y > 0)
            NewSheet();
        return Place(content.width(), height);
    }
};
} // namespace

PdfPlan PlanPdf(QSizeF content, const std::vector<double>& titleLines,
                const std::vector<PdfStepMeasure>& steps, double gap, double inner) {
    PdfPlan plan;
    Cursor at{content};
    for (const double h : titleLines)
        plan.titleLines.push_back(at.Line(h));

    for (size_t s = 0; s < steps.size(); ++s) {
        const PdfStepMeasure& step = steps[s];
        const double firstLine = step.lines.empty() ? 0 : step.lines.front() + inner;
        // The text kept beside the picture on its sheet: all of it when short,
        // else what fills a third of a sheet (at least the first line).
        double kept = step.lines.empty() ? 0 : inner;
        for (const double h : step.lines) {
            if (kept + h > content.height() / 3 && kept > inner)
                break;
            kept += h;
        }
        QSizeF picture;
        if (!step.picture.isEmpty()) {
            picture = step.picture.scaled(content.width(), 1e12, Qt::KeepAspectRatio);
            const double room = std::max(1.0, content.height() - step.labelHeight - inner - kept);
            if (picture.height() > room)
                picture = step.picture.scaled(content.width(), room, Qt::KeepAspectRatio);
        }
        const double pictureBlock = picture.isEmpty() ? 0 : picture.height() + inner;
        if (at.y > 0)
            at.y += gap;
        if (!at.Fits(step.labelHeight + pictureBlock + std::max(firstLine, kept)) && at.y > 0)
            at.NewSheet();

        PdfStepPlan placed;
        placed.label = at.Place(content.width(), step.labelHeight);
        if (!picture.isEmpty()) {
            at.y += inner;
            placed.picture = at.Place(picture.width(), picture.height(),
                                      (content.width() - picture.width()) / 2);
        }
        if (!step.lines.empty())
            at.y += inner;
        for (const double h : step.lines)
            placed.lines.push_back(at.Line(h));
        plan.steps.push_back(std::move(placed));
    }
    plan.sheets = at.sheet + 1;
    return plan;
}
