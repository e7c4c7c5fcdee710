#include "export/aviexportcommand.h"

#include "data/cdata.h"
#include "export/exportargs.h"
#include "export/moviefile.h"

#include <QDir>

#include <climits>
#include <optional>

namespace {
const char* const kUsage =
    "usage: pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] [--height N]\n"
    "                      [--codec dib|mjpg] [--quality Q]\n";

struct Options {
    QString output;
    QString project;
    std::optional<int> seconds;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<AviCodec> codec;
    std::optional<int> quality;
};

bool parse(const QStringList& args, Options& o) {
    const auto split = SplitExportArgs(
        args, {QStringLiteral("--seconds"), QStringLiteral("--width"), QStringLiteral("--height"),
               QStringLiteral("--codec"), QStringLiteral("--quality")});
    if (!split)
        return false;
    o.output = split->output;
    o.project = split->project;
    if (!split->Number(QStringLiteral("--seconds"), 0, INT_MAX, o.seconds) ||
        !split->Number(QStringLiteral("--width"), 1, INT_MAX, o.width) ||
        !split->Number(QStringLiteral("--height"), 1, INT_MAX, o.height) ||
        !split->Number(QStringLiteral("--quality"), 0, 100, o.quality))
        return false;
    if (const auto name = split->Value(QStringLiteral("--codec"))) {
        const QString lower = name->toLower();
        if (lower == QLatin1String("dib"))
            o.codec = AviCodec::Dib;
        else if (lower == QLatin1String("mjpg"))
            o.codec = AviCodec::Mjpg;
        else
            return false;
    }
    // A quality belongs to Motion JPEG only.
    return !o.quality || o.codec == AviCodec::Mjpg;
}
} // namespace

int RunAviExportCommand(const QStringList& args, QString& out, QString& err) {
    Options o;
    CData data;
    if (const int code = StartExportCommand(parse(args, o), kUsage, o.project, data, err))
        return code;

    // As the movie dialog would open, its own proportion for a size typed.
    int width, height;
    CommandLineExportSize(data, o.width, o.height, SizeFormula::ProductFirst, width, height);
    const int seconds = o.seconds.value_or(data.frameSeconds);
    MovieCompressor compressor;
    compressor.codec = o.codec.value_or(AviCodec::Dib);
    if (compressor.codec == AviCodec::Mjpg)
        compressor.quality = o.quality.value_or(kDefaultMjpgQuality);

    const QString shown = QDir::toNativeSeparators(o.output);
    MovieFile movie;
    const MovieStep failed = movie.Open(o.output, width, height, compressor);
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
    const int64_t frames = movie.FrameCount();
    if (!movie.Close()) {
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
