#pragma once

#include <QString>
#include <QStringList>

// "pictra --info [--json] FILE": prints a guide without any window. Returns
// the process exit code: 0 done, 1 the file could not be read, 2 bad usage.
int RunInfoCommand(const QStringList& args, QString& out, QString& err);
