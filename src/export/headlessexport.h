#pragma once

#include "export/sizefields.h"

#include <QString>

#include <optional>
#include <vector>

class CData;

// What the exports without a window share: how they read the guide and the
// size they start from.

// The pages an export without a window has named as having no picture.
using NamedPictures = std::vector<bool>;

// Reads the guide at project and the headers of its pictures, whose pixels
// are read one page after another while the export needs them; the picture
// store keeps none of them beyond the one used last, so that a guide of any
// length takes the same memory. Returns 0 to go on, with a warning line in
// err for each page whose picture cannot be read (named, when given, tells
// those pages), or 1 with the open error's message and a line end in err
// when the project cannot be opened.
int ReadExportGuide(const QString& project, CData& data, QString& err,
                    NamedPictures* named = nullptr);
// After the export: the same warning line for each page whose picture was
// found unreadable only while it was exported (its file damaged beyond what
// its headers show, or changed meanwhile), which the export took as a page
// without a picture. Returns how many pages it named.
int NameUnreadPictures(const QString& project, const CData& data, const NamedPictures& named,
                       QString& err);

// The picture size an export of data starts from: the capture target's size,
// or the first page's picture size when the target rectangle is empty.
void DefaultExportSize(const CData& data, int& width, int& height);

// The size a command-line export uses: both sizes when both are given; else
// the size above, with the one given setting the other in proportion to it
// by formula, as typing into a settings dialog's size field does.
void CommandLineExportSize(const CData& data, std::optional<int> givenWidth,
                           std::optional<int> givenHeight, SizeFormula formula, int& width,
                           int& height);
