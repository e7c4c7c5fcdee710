#pragma once

#include "data/pageitem.h"
#include "platform/cimage.h"

class QPainter;

// Paints item onto a picture in the original's pixels; number is what a
// marker shows. A pixelate item takes its blocks from what the painter's
// image holds under it, so image is that image, and the painter paints on
// it with no transformation (a pixelate item ends and begins it again).
void PaintPageItem(QPainter& painter, QImage& image, const PageItem& item, int number);

// The page's picture for its edits: the original with every item painted in
// order, cut to the crop. Null when the original has no pixels.
CImage RenderPage(const CImage& original, const PageEdits& edits);
// The same with the original's pixels read from the store.
CImage RenderPage(const PageEdits& edits);
