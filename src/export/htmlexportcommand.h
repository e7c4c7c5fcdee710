#pragma once

#include <QString>
#include <QStringList>

// "pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]":
// exports a guide as an HTML page with its pictures, without any window.
// args come without the program name and without "--export". Returns the
// process exit code: 0 done, 1 failed (message in err), 2 bad usage (usage in
// err).
int RunHtmlExportCommand(const QStringList& args, QString& out, QString& err);
