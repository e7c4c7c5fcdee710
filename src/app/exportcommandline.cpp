#include "app/exportcommandline.h"

#include "data/paths.h"
#include "export/aviexportcommand.h"
#include "export/htmlexportcommand.h"

namespace {
const char* const kUsage =
    "usage: pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]\n"
    "       pictra --export OUT.avi FILE.pictra [--seconds N] [--width N] [--height N]\n"
    "                      [--codec dib|mjpg] [--quality Q]\n";
}

int RunExportCommandLine(const QStringList& args, QString& out, QString& err) {
    QString extension;
    if (!args.isEmpty())
        GetPathExtension(extension, args.first());
    if (extension.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
        return RunHtmlExportCommand(args, out, err);
    if (extension.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0)
        return RunAviExportCommand(args, out, err);
    err = QString::fromLatin1(kUsage);
    return 2;
}
