#pragma once

#include <QString>
#include <QStringList>

// "pictra --export OUT FILE.pictra [options]": exports a guide without any
// window, as an HTML page or a movie after OUT's extension. args come without
// the program name and without "--export". Returns the process exit code: 0
// done, 1 failed, 2 bad usage.
int RunExportCommandLine(const QStringList& args, QString& out, QString& err);
