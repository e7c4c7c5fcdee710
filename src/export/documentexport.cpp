#include "export/documentexport.h"

#include "platform/fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cerrno>

namespace {
// Writes through to the file; closing it leaves the file open.
class Passage : public QIODevice {
public:
    explicit Passage(QIODevice* file) : m_file(file) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override { return m_file->write(data, len); }

private:
    QIODevice* m_file;
};
} // namespace

bool TextCanBeLaidOut() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

ExportOutcome NoFontsFailure(const QString& format) {
    return ExportOutcome::Failure(
        QCoreApplication::translate("DocumentExport", "%1 の文字を並べるフォントが使えません。")
            .arg(format));
}

ExportFile::ExportFile(const QString& path)
    : m_file(std::make_unique<QSaveFile>(path)), m_device(std::make_unique<Passage>(m_file.get())) {
}

ExportFile::~ExportFile() {
    if (m_file->isOpen())
        m_file->cancelWriting();
}

bool ExportFile::Open() {
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return Fail();
    m_device->open(QIODevice::WriteOnly);
    return true;
}

QIODevice* ExportFile::Device() {
    return m_device.get();
}

bool ExportFile::Write(const QByteArray& bytes) {
    errno = 0;
    if (m_file->write(bytes) != bytes.size())
        return Fail();
    return true;
}

bool ExportFile::Commit() {
    errno = 0;
    if (m_file->error() != QFileDevice::NoError || !m_file->commit())
        return Fail();
    return true;
}

bool ExportFile::Fail() {
    FileCause cause = CauseFromFileDevice(*m_file, errno);
    if (cause == FileCause::none)
        cause = FileCause::generic;
    m_error = FileErrorText(cause, QDir::toNativeSeparators(m_file->fileName()));
    if (m_file->isOpen())
        m_file->cancelWriting();
    return false;
}
