#pragma once

#include "export/sizefields.h"

#include <QString>
#include <QStringList>

#include <optional>

class CData;

// "pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]":
// exports a guide as an HTML page with its pictures, without any window.
// args come without the program name and without "--export". Returns the
// process exit code: 0 done, 1 failed (message in err), 2 bad usage (usage in
// err).
int RunHtmlExportCommand(const QStringList& args, QString& out, QString& err);

// The picture size an export of data starts from: the capture target's size,
// or the first page's picture size when the target rectangle is empty.
void DefaultExportSize(const CData& data, int& width, int& height);

// The size a command-line export uses: both sizes when both are given; else
// the size above, with the one given setting the other in proportion to it
// by formula, as typing into a settings dialog's size field does.
void CommandLineExportSize(const CData& data, std::optional<int> givenWidth,
                           std::optional<int> givenHeight, SizeFormula formula, int& width,
                           int& height);
