#pragma once

#include <QString>
#include <QStringList>

// "pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] [--height N]
// [--codec dib|mjpg] [--quality Q]": records a guide as a movie without any
// window. args come without the program name and without "--export". What is
// not given is what the dialogs open with: the guide's seconds per page, the
// capture target's size (the first page's picture size when the target is
// empty; one size given sets the other in proportion), uncompressed frames.
// Returns the process exit code: 0 done, 1 failed (message in err), 2 bad
// usage (usage in err).
int RunAviExportCommand(const QStringList& args, QString& out, QString& err);
