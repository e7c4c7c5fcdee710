#include "export/aviexportcommand.h"

#include "data/cdata.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "export/htmlexportcommand.h"
#include "export/moviefile.h"

#include <QDir>

#include <climits>
#include <optional>

namespace {
const char* const kUsage =
    "usage: pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] [--height N]\n"
    "                      [--codec dib|mjpg] [--quality Q]\n";

// A whole number from min to max, or nothing.
std::optional<int> parseNumber(const QString& text, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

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
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        std::optional<int>* number = nullptr;
        int min = 1, max = INT_MAX;
        if (a == QLatin1String("--seconds")) {
            number = &o.seconds;
            min = 0;
        } else if (a == QLatin1String("--width")) {
            number = &o.width;
        } else if (a == QLatin1String("--height")) {
            number = &o.height;
        } else if (a == QLatin1String("--quality")) {
            number = &o.quality;
            min = 0;
            max = 100;
        } else if (a == QLatin1String("--codec")) {
            if (o.codec || !hasValue)
                return false;
            const QString name = args[++i].toLower();
            if (name == QLatin1String("dib"))
                o.codec = AviCodec::Dib;
            else if (name == QLatin1String("mjpg"))
                o.codec = AviCodec::Mjpg;
            else
                return false;
            continue;
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else if (o.output.isEmpty()) {
            o.output = a;
            continue;
        } else if (o.project.isEmpty()) {
            o.project = a;
            continue;
        } else {
            return false;
        }
        if (number->has_value() || !hasValue)
            return false;
        *number = parseNumber(args[++i], min, max);
        if (!number->has_value())
            return false;
    }
    // A quality belongs to Motion JPEG only.
    if (o.quality && o.codec != AviCodec::Mjpg)
        return false;
    return !o.output.isEmpty() && !o.project.isEmpty();
}
} // namespace

int RunAviExportCommand(const QStringList& args, QString& out, QString& err) {
    Options o;
    if (!parse(args, o)) {
        err = QString::fromLatin1(kUsage);
        return 2;
    }
    CData data;
    const ProjectError error = ReadProject(o.project, data);
    if (!error.Ok()) {
        err = OpenErrorMessage(error) + u'\n';
        return 1;
    }
    LoadPictures(o.project, data);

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
