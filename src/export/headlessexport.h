#pragma once

#include "export/sizefields.h"

#include <QString>

#include <optional>

class CData;

// What the exports without a window share: how they read the guide and the
// size they start from.

// Reads the guide at project with its pictures. Returns 0 to go on, with a
// warning line in err for each page whose picture cannot be read, or 1 with
// the open error's message and a line end in err when the project cannot be
// opened.
int ReadExportGuide(const QString& project, CData& data, QString& err);

// The picture size an export of data starts from: the capture target's size,
// or the first page's picture size when the target rectangle is empty.
void DefaultExportSize(const CData& data, int& width, int& height);

// The size a command-line export uses: both sizes when both are given; else
// the size above, with the one given setting the other in proportion to it
// by formula, as typing into a settings dialog's size field does.
void CommandLineExportSize(const CData& data, std::optional<int> givenWidth,
                           std::optional<int> givenHeight, SizeFormula formula, int& width,
                           int& height);
