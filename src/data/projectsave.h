#pragma once

#include "data/cdata.h"
#include "data/projecterror.h"
#include "data/storedpicture.h"
#include "platform/fileerror.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PictureFiles;

// What a save does with one picture file of the guide.
struct PictureStep {
    enum class Kind {
        Keep,    // the file holds the picture already: left untouched
        Write,   // a picture held in memory only, or one whose file is gone
                 // while the store holds its pixels: written to the file
        Copy,    // a picture in another file (the guide saved elsewhere): copied
        Changed, // the picture's file changed on the disk since it was read
                 // or written here: KeepChangedFiles decides
    };
    Kind kind = Kind::Keep;
    size_t page = 0; // the page it is taken from: the last one of its capture number
    StoredPicture picture;
    QString file;                      // the picture file of the saved guide
    QString source;                    // the file that holds the picture now
    CImage pixels;                     // Write of a picture whose file is gone: its pixels
    FileCause cause = FileCause::none; // why carrying it out failed
    bool noMemory = false;             // a picture to write whose pixels could not be had
};

// One save of a guide into a project file and its picture folder, in steps
// that may run on a worker thread, so that a question can come between them:
//
//   ProjectSave save(path, data); // takes what it needs: data may change after
//   save.Plan();                  // looks at the files on the disk, reads no pixels
//   if (save.ChangedOnDisk() > 0) // ask; then either stop or
//       save.KeepChangedFiles();
//   save.Write();                 // the pictures, then the project file
//
// Edited pages also have their originals saved (as pictures, the same way)
// and the edits file, which is written after the pictures and before the
// project file.
//
// Only what changed is written: a picture held in memory (captured, edited,
// imported) is written to its file, a picture whose file is in another folder
// is copied, and a file that already holds its picture, unchanged since it
// was read or written here, is left untouched. Each file is replaced in one
// step, so a save cut short at any moment leaves every file either as it
// was or as the save writes it. A failed save removes the folders and files
// it made; what was there before stays.
class ProjectSave {
public:
    // The project file's contents and the pictures of data's pages.
    ProjectSave(const QString& path, CData& data);

    // Decides each picture file's step from the files on the disk now.
    ProjectError Plan();
    // Pictures whose files changed on the disk since they were read or
    // written here (or are gone), and the first of those files.
    int ChangedOnDisk() const;
    QString FirstChangedFile() const;
    // Those pictures take their files as they are now, and are saved so:
    // the files are left as the other program left them (a file that is gone
    // or unreadable leaves its page without a picture).
    void KeepChangedFiles();
    // The pictures Write writes or copies.
    int PicturesToWrite() const;

    // Writes the folder, the pictures that need it and then the project
    // file. Changed steps not decided are left alone, as Keep. progress,
    // when given, is called on any thread after each picture. On success the
    // pictures stand for their files in the saved folder.
    ProjectError Write(const std::function<void(int done, int total)>& progress = {});

    const std::vector<PictureStep>& Steps() const { return m_steps; }
    // Pictures the guide may take back (the undo steps'): one whose file
    // the save replaces with another picture is first taken into memory, so
    // that it still shows what it showed.
    void SetKeptAside(std::vector<StoredPicture> pictures) { m_keptAside = std::move(pictures); }
    // Where pictures are written, copied and looked at; the program's store's
    // files unless set.
    void SetFiles(std::shared_ptr<PictureFiles> files) { m_files = std::move(files); }

private:
    QString m_path;
    QString m_folder;
    QByteArray m_archive;
    QByteArray m_edits; // the edits file's contents
    bool m_anyEdits = false;
    std::vector<PictureStep> m_steps;
    std::shared_ptr<PictureFiles> m_files;
    std::vector<StoredPicture> m_keptAside;
};
