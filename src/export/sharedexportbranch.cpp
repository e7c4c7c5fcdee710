#include "export/sharedexportbranch.h"

#include "data/cdata.h"
#include "data/guideinuse.h"
#include "export/headlessexport.h"
#include "export/sharedexport.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
QSettings userSettings() {
    return QSettings(QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}
const char* const kPaperKey = "Export/Paper";
} // namespace

PaperSize SavedPaperSize() {
    const QString name = userSettings().value(QLatin1String(kPaperKey)).toString();
    return PaperSizeNamed(name).value_or(DefaultPaperSize());
}

void SavePaperSize(PaperSize paper) {
    userSettings().setValue(QLatin1String(kPaperKey), paper == PaperSize::Letter
                                                          ? QStringLiteral("letter")
                                                          : QStringLiteral("a4"));
}

void RunSharedExport(CData& data, ExportKind kind, const QString& path, ExportHost& host) {
    int width, height;
    DefaultExportSize(data, width, height);
    SharedExportSettings settings;
    if (IsVideoExport(kind)) {
        MovieExportSettings asked{data.frameSeconds, width, height};
        if (!host.AskMovieSettings(asked))
            return;
        data.frameSeconds = asked.frameSeconds;
        data.outputWidth = asked.width;
        data.outputHeight = asked.height;
        settings.frameSeconds = asked.frameSeconds;
        settings.size = QSize(asked.width, asked.height);
    } else {
        DocumentExportSettings asked{kind, data.title, width, height, SavedPaperSize()};
        if (!host.AskDocumentSettings(asked))
            return;
        data.title = asked.title;
        if (kind == ExportKind::Pdf)
            SavePaperSize(asked.paper);
        settings.title = asked.title;
        settings.size = QSize(asked.width, asked.height);
        settings.paper = asked.paper;
    }

    ExportOutcome outcome;
    {
        const GuideInUse inUse; // the pages are read on worker threads
        std::unique_ptr<ExportProgress> progress = host.ShowProgress();
        outcome = WriteSharedExport(data, kind, path, settings, progress.get());
    }
    switch (outcome.status) {
    case ExportOutcome::Status::Failed:
        host.ShowWarning(outcome.message);
        break;
    case ExportOutcome::Status::Cancelled:
        host.ShowInformation(QCoreApplication::translate(
            "ExportCommand", "書き出しを中止しました。ファイルは書き出されていません。"));
        break;
    case ExportOutcome::Status::Done:
        if (outcome.missingPictures > 0)
            host.ShowWarning(MissingPicturesMessage(kind, outcome.missingPictures));
        break;
    }
}
