#pragma once

#include <QString>

// "pictra --info [--json] FILE" as the command line gives it.
struct InfoRequest {
    bool json = false;
    QString file;
};

// Prints a guide without any window. Returns the process exit code: 0 done,
// 1 the file could not be read (message in err).
int RunInfo(const InfoRequest& request, QString& out, QString& err);
