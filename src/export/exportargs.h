#pragma once

#include "export/sizefields.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class CData;

// What the command-line exports share: how their arguments are split, how
// they read the guide and the size they start from.

// "OUT FILE [--NAME VALUE]...": each of the command's option names takes the
// next argument as its value; the other arguments fill the output, then the
// project (an empty one leaves its place open).
struct ExportArgs {
    QString output;
    QString project;
    QMap<QString, QString> values; // by option name ("--width")

    std::optional<QString> Value(const QString& option) const;
    // The option's value as a whole number from min to max, or nothing when it
    // is not given. False when it is given as anything else.
    bool Number(const QString& option, int min, int max, std::optional<int>& number) const;
};

// Nothing for bad usage: an option the command does not take, one given twice
// or without its value, a third name, or no output or no project.
std::optional<ExportArgs> SplitExportArgs(const QStringList& args, const QStringList& options);

// The start of a command-line export: reads the guide with its pictures once
// its arguments were parsed. Returns 0 to go on, with a warning line in err
// for each page whose picture cannot be read, or the exit code: 2 with usage
// in err when they were not, 1 with the open error's message and a line end
// in err when the project cannot be opened.
int StartExportCommand(bool parsed, const char* usage, const QString& project, CData& data,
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
