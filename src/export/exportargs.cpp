#include "export/exportargs.h"

#include "data/cdata.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"

std::optional<QString> ExportArgs::Value(const QString& option) const {
    const auto it = values.constFind(option);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

bool ExportArgs::Number(const QString& option, int min, int max, std::optional<int>& number) const {
    number.reset();
    const std::optional<QString> text = Value(option);
    if (!text)
        return true;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    if (!ok || value < min || value > max)
        return false;
    number = value;
    return true;
}

std::optional<ExportArgs> SplitExportArgs(const QStringList& args, const QStringList& options) {
    ExportArgs split;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (options.contains(a)) {
            if (split.values.contains(a) || i + 1 >= args.size())
                return std::nullopt;
            split.values.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (split.output.isEmpty()) {
            split.output = a;
        } else if (split.project.isEmpty()) {
            split.project = a;
        } else {
            return std::nullopt;
        }
    }
    if (split.output.isEmpty() || split.project.isEmpty())
        return std::nullopt;
    return split;
}

int StartExportCommand(bool parsed, const char* usage, const QString& project, CData& data,
                       QString& err) {
    if (!parsed) {
        err = QString::fromLatin1(usage);
        return 2;
    }
    const ProjectError error = ReadProject(project, data);
    if (!error.Ok()) {
        err = OpenErrorMessage(error) + u'\n';
        return 1;
    }
    LoadPictures(project, data);
    // Such a page is still exported, black or left out: say which it is.
    const QString folder = ProjectFolder(project);
    for (int i = 0; i < data.PageCount(); ++i) {
        const CDataList& page = data.pages[size_t(i)];
        if (page.image.IsNull())
            err += QStringLiteral("pictra: page %1 has no picture: %2 cannot be read\n")
                       .arg(i)
                       .arg(PictureFile(folder, page.captureNumber));
    }
    return 0;
}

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
