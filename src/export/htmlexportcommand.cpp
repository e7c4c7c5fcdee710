#include "export/htmlexportcommand.h"

#include "data/cdata.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "export/htmlexport.h"
#include "export/sizefields.h"

#include <QDir>

#include <optional>

namespace {
const char* const kUsage =
    "usage: pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]\n";

// A size on the command line: a whole number from 1 on.
std::optional<int> parseSize(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

struct Options {
    QString output;
    QString project;
    std::optional<QString> title;
    std::optional<int> width;
    std::optional<int> height;
};

bool parse(const QStringList& args, Options& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--title")) {
            if (o.title || !hasValue)
                return false;
            o.title = args[++i];
        } else if (a == QLatin1String("--width") || a == QLatin1String("--height")) {
            std::optional<int>& size = a == QLatin1String("--width") ? o.width : o.height;
            if (size || !hasValue)
                return false;
            size = parseSize(args[++i]);
            if (!size)
                return false;
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else if (o.output.isEmpty()) {
            o.output = a;
        } else if (o.project.isEmpty()) {
            o.project = a;
        } else {
            return false;
        }
    }
    return !o.output.isEmpty() && !o.project.isEmpty();
}
} // namespace

void DefaultExportSize(const CData& data, int& width, int& height) {
    width = data.targetRect.Width();
    height = data.targetRect.Height();
    if (data.targetRect.IsRectEmpty() && !data.pages.empty() && !data.pages[0].image.IsNull()) {
        width = data.pages[0].image.GetWidth();
        height = data.pages[0].image.GetHeight();
    }
}

void CommandLineExportSize(const CData& data, std::optional<int> givenWidth,
                           std::optional<int> givenHeight, SizeFormula formula, int& width,
                           int& height) {
    int baseWidth, baseHeight;
    DefaultExportSize(data, baseWidth, baseHeight);
    width = givenWidth.value_or(baseWidth);
    height = givenHeight.value_or(baseHeight);
    if (givenWidth && !givenHeight)
        height = LinkedSize(width, baseWidth, baseHeight, formula);
    else if (givenHeight && !givenWidth)
        width = LinkedSize(height, baseHeight, baseWidth, formula);
}

int RunHtmlExportCommand(const QStringList& args, QString& out, QString& err) {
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

    int width, height;
    CommandLineExportSize(data, o.width, o.height, SizeFormula::RatioFirst, width, height);
    if (data.PageCount() > 0 && (width < 1 || height < 1)) {
        err = QStringLiteral("pictra: the picture size %1x%2 is empty; give --width and --height\n")
                  .arg(width)
                  .arg(height);
        return 1;
    }
    if (width > 0 && height > CImage::kMaxBytes / 3 / width) {
        err =
            QStringLiteral("pictra: the picture size %1x%2 is too large\n").arg(width).arg(height);
        return 1;
    }

    const QString title = o.title.value_or(data.title);
    if (!ExportHtml(data, o.output, title, width, height)) {
        err = QStringLiteral("%1: %2\n")
                  .arg(QDir::toNativeSeparators(o.output), QStringLiteral("失敗しました"));
        return 1;
    }
    out = QStringLiteral("%1: %2 pages, pictures %3x%4 in %5\n")
              .arg(o.output)
              .arg(data.PageCount())
              .arg(width)
              .arg(height)
              .arg(HtmlImageFolder(o.output));
    return 0;
}
