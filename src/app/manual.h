#pragma once

#include <QString>

// The manual that ヘルプ → 目次 opens, an HTML page shipped with the program.
// For a program in programDir (ending in "/"): the manual beside it in the
// build tree (manual/index.html), else the installed one (under
// share/nemor-pictra/manual beside bin/). Empty when neither exists.
QString FindManual(const QString& programDir);
// Where the installation puts the manual for a program in programDir.
QString InstalledManualPath(const QString& programDir);
