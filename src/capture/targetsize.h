#pragma once

#include "data/crect.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class CData;

// The picture size of the selected page, or nullopt without a selection
// (the size dialog's "fit" button).
std::optional<QSize> SelectedPageImageSize(const CData& data);

// Why a capture target cannot have width x height, or an empty text: both
// must be at least 1, an X window's sides stop at 32767, and the page's
// picture must be one the program can make.
QString TargetSizeProblem(int32_t width, int32_t height);

// The rectangle with its top-left corner kept and the given width and height;
// right and bottom stop at the ends of the 32-bit range instead of wrapping.
CRect SizedRect(const CRect& rect, int32_t width, int32_t height);
