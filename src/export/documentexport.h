#pragma once

#include "export/exporttask.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;
class QSaveFile;

class CData;

// What the document exports (one-file HTML, Markdown, PDF, ODT) are given.
struct DocumentOptions {
    QString title;
    // Every picture is fitted into this many pixels, proportions kept; an
    // empty size keeps each page's own size.
    QSize pictureBox;
    int threads = 0;          // threads that make the pictures (0: one per processor)
    int64_t memoryBudget = 0; // for the pictures under way (0: DefaultExportBudget)
};

// Whether text can be laid out (Qt's fonts need a GUI application; the
// offscreen platform will do); else the failure that says so for format.
bool TextCanBeLaidOut();
ExportOutcome NoFontsFailure(const QString& format);

// The file a document export makes: written beside its name and renamed over
// it once complete, so that an export that fails or is cancelled leaves what
// was there before as it was. Not committed, it is removed when it goes.
class ExportFile {
public:
    explicit ExportFile(const QString& path);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool Open();
    // Where the export writes to while the file is open; writers may close it
    // (ODF's zip writer does) without ending the file.
    QIODevice* Device();
    bool Write(const QByteArray& bytes);
    // Completes the file under its name; false when anything written failed.
    bool Commit();
    // Why the last step failed: the file-error message with the file's name.
    QString Error() const { return m_error; }

private:
    bool Fail();
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QIODevice> m_device;
    QString m_error;
};
