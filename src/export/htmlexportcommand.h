#pragma once

#include <QString>

#include <optional>

// "pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]"
// as the command line gives it: what is not given is what the settings
// dialog opens with.
struct HtmlExportRequest {
    QString output;
    QString project;
    std::optional<QString> title;
    std::optional<int> width; // from 1 on
    std::optional<int> height;
};

// Exports a guide as an HTML page with its pictures, without any window.
// Returns the process exit code: 0 done, 1 failed (message in err).
int RunHtmlExport(const HtmlExportRequest& request, QString& out, QString& err);
