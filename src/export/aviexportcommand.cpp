#include "export/aviexportcommand.h"

#include "data/cdata.h"
#include "export/headlessexport.h"
#include "platform/memoryreuse.h"

#include <QDir>

int RunAviExport(const AviExportRequest& request, QString& out, QString& err) {
    // Its pictures are coded from a few rows at a time and its buffers come
    // and go on every thread: reused, they are not faulted in anew each time.
    // The document formats, which hold their pictures whole, would keep far
    // more memory this way for no gain.
    KeepFreedMemoryForReuse();
    CData data;
    NamedPictures named;
    if (const int code = ReadExportGuide(request.project, data, err, &named))
        return code;

    // As the movie dialog would open, its own proportion for a size typed.
    int width, height;
    CommandLineExportSize(data, request.width, request.height, SizeFormula::ProductFirst, width,
                          height);
    const int seconds = request.seconds.value_or(data.frameSeconds);
    MovieCompressor compressor;
    compressor.codec = request.codec.value_or(AviCodec::Dib);
    if (compressor.codec == AviCodec::Mjpg)
        compressor.quality = request.quality.value_or(kDefaultMjpgQuality);

    const QString shown = QDir::toNativeSeparators(request.output);
    MovieFile movie;
    const MovieStep failed = movie.Open(request.output, width, height, compressor);
    if (failed != MovieStep::None) {
        err = QStringLiteral("%1: %2 (%3x%4)\n")
                  .arg(shown, MovieStepMessage(failed))
                  .arg(width)
                  .arg(height);
        if (failed == MovieStep::OpenFile && movie.Error() != FileCause::none)
            err += FileErrorText(movie.Error(), shown) + u'\n'; // why it cannot be made
        return 1;
    }
    for (const CDataList& page : data.pages) {
        if (!WriteMoviePage(movie, page.image, seconds))
            break;
    }
    const bool closed = movie.Close();
    const int64_t frames = movie.FrameCount(); // those written, pages left out not counted
    NameUnreadPictures(request.project, data, named, err);
    if (!closed) {
        err = FileErrorText(movie.Error(), shown) + u'\n';
        return 1;
    }
    out = QStringLiteral("%1: %2 pages, %3 frames of %4x%5, %6\n")
              .arg(shown)
              .arg(data.PageCount())
              .arg(frames)
              .arg(width)
              .arg(height)
              .arg(compressor.codec == AviCodec::Mjpg
                       ? QStringLiteral("Motion JPEG quality %1").arg(compressor.quality)
                       : QStringLiteral("uncompressed"));
    return 0;
}
