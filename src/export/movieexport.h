#pragma once

#include <QString>

class CData;
class ExportHost;

// The movie branch of the export command, for a chosen name ending in ".avi":
// asks for the seconds per page and the movie size (starting from the capture
// target's size), keeps them in data, and has the host record the movie.
// "失敗しました" when the movie could not be written.
void RunMovieExport(CData& data, const QString& path, ExportHost& host);
