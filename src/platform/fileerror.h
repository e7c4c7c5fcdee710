#pragma once

#include <QFileDevice>
#include <QString>

// Why a file operation failed, in the numbering the file-error messages use.
enum class FileCause {
    none = 0,
    generic = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
};

FileCause CauseFromErrno(int err);
// The same for a failure on path, telling a missing folder from a missing file.
FileCause CauseFromErrno(int err, const QString& path);
// The cause of the last failure on a Qt file (its error and the errno left by it).
FileCause CauseFromFileDevice(const QFileDevice& file, int err);
// Best guess for a failure to create or write path, looked at after the fact.
FileCause CauseFromFileError(const QString& path);

// The message for a file error, with the file's full path in place of %1.
QString FileErrorText(FileCause cause, const QString& path);
