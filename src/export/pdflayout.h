#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

// Where everything of a PDF export goes on its sheets. Pure arithmetic over
// sizes, in whatever unit the caller measures in (the writer uses its device
// pixels); the writer measures the texts, this places them.

// One step as measured: its label's height, its picture's size (empty: the
// page has no picture) and the height of each line of its description as
// laid out at the content width.
struct PdfStepMeasure {
    double labelHeight = 0;
    QSizeF picture;
    std::vector<double> lines;
};

struct PdfPlaced {
    int sheet = -1; // from 0; -1 when there is nothing to place
    QRectF rect;    // inside the sheet's content rectangle, from its top-left corner
};

struct PdfStepPlan {
    PdfPlaced label;
    PdfPlaced picture;
    std::vector<PdfPlaced> lines;
};

struct PdfPlan {
    int sheets = 1;
    std::vector<PdfPlaced> titleLines;
    std::vector<PdfStepPlan> steps;
};

// Lays out the title lines, then the steps one after the other, each a block
// of its label, its picture scaled to the content width with its proportions
// kept (smaller only where that would not leave room on one sheet for the
// label and the description, or the third of a sheet of it that is kept
// with the picture) and its description under it. A block starts on a new
// sheet when that does not fit on the rest of the current one; a longer
// description goes on on the next sheet, line by line. gap is the space after the title and between
// blocks, `inner` the space between the parts of a block.
PdfPlan PlanPdf(QSizeF content, const std::vector<double>& titleLines,
                const std::vector<PdfStepMeasure>& steps, double gap, double inner);
