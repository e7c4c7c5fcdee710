#pragma once

#include "data/cdata.h"
#include "data/picturestore.h"
#include "data/projecterror.h"

#include <QString>

#include <functional>

class CArchive;

// The version written at the start of every project file: the value last read,
// 0.9 until a file is read.
extern float formatVersion;

// formatVersion, then the record.
void SerializeProject(CArchive& ar, CData& data);

// The folder beside the project file that holds its pictures ("" when the file
// name gives no folder name; relative for a bare file name), and the picture
// file of a capture number in it.
QString ProjectFolder(const QString& projectPath);
QString PictureFile(const QString& folder, int32_t captureNumber);

// Writes the folder, the pictures that need writing (see ProjectSave) and then
// the project file. Each file is replaced in one step, so a save cut short at
// any moment leaves every file either old or new. A picture that cannot be
// written fails the save with its own error before the project file is
// written. A failed save removes the folders and files it made; what was
// there before stays. A picture file changed on the disk by another program
// since it was read is left as that program left it.
ProjectError WriteProject(const QString& path, CData& data);

// Reads the project file into data (which the caller has reset). Fields read
// before a failure keep their values. A zero-length file is an empty guide.
// Only a regular file is read, and what the read may allocate is bounded by
// the memory the process can have: beyond it, or whenever memory runs out,
// the read fails with the memory error.
ProjectError ReadProject(const QString& path, CData& data);
// Gives every page the picture of its file in the project folder, known by
// the file's headers (its pixels are read from the store when they are
// used); a missing or unreadable file leaves its page without a picture.
// Pages naming the same capture number share one picture. The headers are
// read side by side; progress, when given, is called on any thread after
// each file, and its false stops the reading, leaving the pages not reached
// without a picture: LoadPictures then returns false.
bool LoadPictures(const QString& path, CData& data, PictureStore& store = PictureStore::Default(),
                  const std::function<bool(int done, int total)>& progress = {});
// Reads every picture of data that has not been read yet (each file once,
// side by side), keeping those the store has room for: afterwards a page
// whose picture cannot be read has none. Returns how many could not be read.
int VerifyPictures(const CData& data);
