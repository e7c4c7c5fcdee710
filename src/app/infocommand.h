#pragma once

#include <QString>

// "pictra --info [--json] [--verify] FILE" as the command line gives it.
struct InfoRequest {
    bool json = false;
    bool verify = false; // read every picture, not only its headers
    QString file;
};

// Prints a guide without any window, its pictures known by their files'
// headers. With verify every picture is read, and each page whose picture
// cannot be read is named in err. Returns the process exit code: 0 done, 1
// the file could not be read (message in err), or with verify a picture
// could not be read.
int RunInfo(const InfoRequest& request, QString& out, QString& err);
