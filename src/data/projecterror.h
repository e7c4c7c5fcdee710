#pragma once

#include "platform/fileerror.h"

#include <QString>

// How reading or writing a project went.
struct ProjectError {
    enum class Kind {
        None,
        EndOfFile, // the archive ended early or is malformed
        Generic,   // a value the archive cannot hold
        Memory,    // not enough memory
        File,      // the file system refused: see cause and path
    };
    Kind kind = Kind::None;
    FileCause cause = FileCause::none;
    QString path;         // the file the error is about
    bool started = false; // reading: the archive was opened and reading began

    bool Ok() const { return kind == Kind::None; }
    static ProjectError FileError(FileCause cause, const QString& path) {
        return {Kind::File, cause, path, false};
    }
};
