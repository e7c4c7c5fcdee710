#pragma once

#include "export/moviefile.h"

#include <QString>

#include <optional>

// "pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] [--height N]
// [--codec dib|mjpg] [--quality Q]" as the command line gives it. What is not
// given is what the dialogs open with: the guide's seconds per page, the
// capture target's size (the first page's picture size when the target is
// empty; one size given sets the other in proportion), uncompressed frames.
struct AviExportRequest {
    QString output;
    QString project;
    std::optional<int> seconds; // from 0 on
    std::optional<int> width;   // from 1 on
    std::optional<int> height;
    std::optional<AviCodec> codec;
    std::optional<int> quality; // 0 to 100, Motion JPEG only
};

// Records a guide as a movie without any window. Returns the process exit
// code: 0 done, 1 failed (message in err).
int RunAviExport(const AviExportRequest& request, QString& out, QString& err);
