#pragma once

#include "data/cdata.h"
#include "data/pageitem.h"

#include <QByteArray>
#include <QString>

class PictureStore;

// What keeps a guide's edits editable lives beside its pictures, in files
// that readers of the pictures alone never look at: the edits file (a small
// versioned JSON naming, for each edited page, its capture number, its
// original picture, the crop and the marks) and each edited page's original
// as a PNG file. The page's own picture file always holds the result.

// The edits file and the original picture of a capture number in a folder.
QString EditsFile(const QString& folder);
QString OriginalFile(const QString& folder, int32_t captureNumber);
// Whether file names an original picture (for clearing out old ones).
bool IsOriginalFileName(const QString& fileName);

inline constexpr int kEditsVersion = 1;

// The edits file's contents for data's edited pages: of pages that share a
// capture number the last one with a picture is kept, as the save keeps its
// picture.
QByteArray EditsJson(const CData& data);

// What reading an edits file found.
struct EditsRead {
    int kept = 0; // pages whose edits were taken up
    int lost = 0; // edited pages whose edits are missing, damaged or do not fit their picture
    bool damaged = false; // the file itself could not be read or understood
    bool Complete() const { return lost == 0 && !damaged; }
};

// Gives data's pages the edits the file holds (their originals opened in
// store from folder, read when used). An entry whose original is missing or
// unreadable, or whose result does not have the size of the page's picture,
// is dropped: its page keeps its picture, no longer editable. Only bytes are
// parsed here; pages without an entry are left alone.
EditsRead ParseEdits(const QByteArray& json, const QString& folder, CData& data,
                     PictureStore& store);
// The same from the project's folder. No edits file and no original in the
// folder is a guide that was never edited: nothing is lost.
EditsRead LoadEdits(const QString& projectPath, CData& data, PictureStore& store);

// The sentence that tells the user, for what LoadEdits found.
QString EditsLostMessage(const EditsRead& read);
