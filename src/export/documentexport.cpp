#include "export/documentexport.h"

#include "platform/fileerror.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

ExportFile::ExportFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path)) {}

ExportFile::~ExportFile() {
    if (m_file->isOpen())
        m_file->cancelWriting();
}

bool ExportFile::Open() {
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return Fail();
    return true;
}

QIODevice* ExportFile::Device() {
    return m_file.get();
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
