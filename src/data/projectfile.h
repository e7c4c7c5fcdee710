#pragma once

#include "data/cdata.h"
#include "platform/fileerror.h"

#include <QString>

class CArchive;

// The version written at the start of every project file: the value last read,
// 0.9 until a file is read.
extern float formatVersion;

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

// formatVersion, then the record.
void SerializeProject(CArchive& ar, CData& data);

// The folder beside the project file that holds its pictures ("" when the file
// name gives no folder name; relative for a bare file name), and the picture
// file of a capture number in it.
QString ProjectFolder(const QString& projectPath);
QString PictureFile(const QString& folder, int32_t captureNumber);

// Writes the folder, every page's picture and then the project file. Each file
// is replaced in one step, so a save cut short at any moment leaves every file
// either old or new. A picture that cannot be written fails the save with its
// own error before the project file is written. A failed save removes the
// folders and files it made; what was there before stays.
ProjectError WriteProject(const QString& path, CData& data);

// Reads the project file into data (which the caller has reset). Fields read
// before a failure keep their values. A zero-length file is an empty guide.
// Only a regular file is read, and what the read may allocate is bounded by
// the memory the process can have: beyond it, or whenever memory runs out,
// the read fails with the memory error.
ProjectError ReadProject(const QString& path, CData& data);
// Loads every page's picture from the project folder; a missing or unreadable
// picture leaves its page without one. Each file is read once: pages naming
// the same capture number share one picture (until one of them is drawn
// into), and the pictures together take no more than the memory there is.
void LoadPictures(const QString& path, CData& data);
