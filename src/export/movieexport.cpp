#include "export/movieexport.h"

#include <QCoreApplication>

#include "data/cdata.h"
#include "export/exportcommand.h"

void RunMovieExport(CData& data, const QString& path, ExportHost& host) {
    // The base is the capture target as it is now, not the last movie's size.
    MovieExportSettings settings{data.frameSeconds, data.targetRect.Width(),
                                 data.targetRect.Height()};
    if (!host.AskMovieSettings(settings))
        return;
    data.frameSeconds = settings.frameSeconds;
    data.outputWidth = settings.width;
    data.outputHeight = settings.height;
    if (!host.RecordMovie(path))
        host.ShowWarning(QCoreApplication::translate("MovieExport", "失敗しました"));
}
