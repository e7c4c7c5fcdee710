#pragma once

#include "data/picturefiles.h"
#include "data/storedpicture.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class PictureStore;

// One picture of the store. Its members are the store's and change only
// under the store's lock.
struct PictureEntry {
    explicit PictureEntry(std::shared_ptr<PictureStore> owner) : store(std::move(owner)) {}
    ~PictureEntry();
    PictureEntry(const PictureEntry&) = delete;
    PictureEntry& operator=(const PictureEntry&) = delete;

    std::shared_ptr<PictureStore> store;
    QString file;    // the file holding it (a full, clean path); empty while changed
    FileStamp stamp; // that file as last read or written here
    QSize size;
    CImage pixels; // always held while changed; held while read ones have room
    qint64 bytes = 0;
    PictureState state = PictureState::None;
    bool reading = false; // a thread reads its file now
    bool recent = false;  // on the list of read pictures held
    std::list<PictureEntry*>::iterator place;
};

// Keeps the pictures of guides. Pictures held in memory until a save writes
// them (captured, edited, imported) are never dropped. Pictures read from
// their files are held in a cache bounded by bytes: the most recently used
// are kept, and beyond the bound only the one used last. Pages naming one
// file share one picture: opening a file that an open picture stands for,
// unchanged since, gives that picture. All reading and writing of files goes
// through PictureFiles. Every member may be used on any thread.
class PictureStore : public std::enable_shared_from_this<PictureStore> {
public:
    // A store holding at most bound bytes of read pictures, reading through files.
    static std::shared_ptr<PictureStore> Create(qint64 bound, std::shared_ptr<PictureFiles> files);
    // The program's store: DefaultBound(), the files on disk. Pictures made
    // from pixels (StoredPicture(CImage)) are held here.
    static PictureStore& Default();
    // 512 MiB, or a quarter of the memory the process can have when less.
    static qint64 DefaultBound();
    // The form of a file's name the store keeps: a full, clean path.
    static QString FileKey(const QString& file);

    qint64 Bound() const;
    // Drops read pictures, the least recently used first, down to the bound.
    void SetBound(qint64 bytes);
    std::shared_ptr<PictureFiles> Files() const;
    void SetFiles(std::shared_ptr<PictureFiles> files);

    // The picture in file, by its headers, read now; its pixels are read
    // when they are used. A file whose headers cannot be read gives a
    // picture of state Unreadable (a null one).
    StoredPicture Open(const QString& file);
    // A picture held in memory until a save writes it; none for a null image.
    StoredPicture Hold(CImage image);

    // Takes a picture's pixels into memory for good: it stands for no file
    // any more and is written by the next save, as a captured one. For a
    // picture kept aside (by an undo step) whose file a save is about to
    // replace with another picture. False when its pixels could not be had.
    bool KeepInMemory(const StoredPicture& picture);

    // Drops every read picture; changed ones stay. Returns the bytes freed.
    qint64 DropRead();

    struct Usage {
        qint64 readBytes = 0; // read pictures held
        int readCount = 0;
        qint64 changedBytes = 0; // changed pictures held
        int changedCount = 0;
        qint64 reads = 0; // pixel reads of files done so far
    };
    Usage GetUsage() const;

private:
    friend class StoredPicture;
    friend struct PictureEntry;
    enum class Use {
        Now,        // a view, an export, a save: kept as the most recent
        Background, // kept only where there is room
    };

    PictureStore(qint64 bound, std::shared_ptr<PictureFiles> files);

    void TakeFile(const StoredPicture& picture, const QString& file, const FileStamp& stamp);
    void Reread(const StoredPicture& picture);

    CImage Pixels(PictureEntry& entry, Use use, PictureState* after = nullptr);
    CImage HeldPixels(PictureEntry& entry);
    CImage WaitForPixels(PictureEntry& entry, std::chrono::milliseconds wait);
    PictureState StateOf(const PictureEntry& entry) const;
    QSize SizeOf(const PictureEntry& entry) const;
    QString FileOf(const PictureEntry& entry) const;
    FileStamp StampOf(const PictureEntry& entry) const;
    void Forget(PictureEntry& entry);

    // With the lock held. Pixels that leave the store go to dropped, to be
    // freed once the lock is given back.
    void Touch(PictureEntry& entry);
    void Keep(PictureEntry& entry, const CImage& image, bool mostRecent,
              std::vector<CImage>& dropped);
    void Unkeep(PictureEntry& entry, std::vector<CImage>& dropped);
    void DropDownTo(qint64 bytes, const PictureEntry* spared, std::vector<CImage>& dropped);
    void MapFile(const std::shared_ptr<PictureEntry>& entry, const QString& previous);

    mutable std::mutex m_mutex;
    std::condition_variable m_readEnded;
    qint64 m_bound;
    std::shared_ptr<PictureFiles> m_files;
    std::list<PictureEntry*> m_recent; // read pictures held, the most recent first
    qint64 m_readBytes = 0;
    qint64 m_changedBytes = 0;
    int m_changedCount = 0;
    qint64 m_reads = 0;
    QHash<QString, std::weak_ptr<PictureEntry>> m_byFile;
};
