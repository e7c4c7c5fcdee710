#pragma once

#include "platform/cimage.h"
#include "platform/filestamp.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <memory>

struct PictureEntry;

// Where a page's picture stands.
enum class PictureState {
    None,       // no picture
    Unreadable, // its file could not be read: the page has no picture
    Waiting,    // in its file, known by its headers, not read since
    Ready,      // in its file, and read since it was opened or written
    NoMemory,   // in its file, but its last read found no memory for it
    Changed,    // in memory only (captured, edited, imported) until a save writes it
};

// A page's picture, kept by the picture store (PictureStore). Copies share
// one picture, whose pixels never change in place: a page given other pixels
// gets another picture, so a copy behaves as a deep copy. The size and the
// state need no pixels; the pixels are read from the picture's file when they
// are asked for and the store does not hold them. Every member may be used on
// any thread.
class StoredPicture {
public:
    StoredPicture() = default; // no picture
    // Pixels that the program's store holds until a save writes them to a
    // file; a null image gives no picture.
    StoredPicture(CImage image);

    // No picture, or one whose file could not be read.
    bool IsNull() const;
    int GetWidth() const { return Size().width(); }
    int GetHeight() const { return Size().height(); }
    QSize Size() const; // empty when null
    int GetBPP() const { return IsNull() ? 0 : 24; }
    void Destroy() { m_entry.reset(); }

    PictureState State() const;
    bool IsChanged() const { return State() == PictureState::Changed; }
    // The file that holds the picture, empty while it is changed or null.
    QString File() const;
    // That file's stamp as it was last read or written here.
    FileStamp Stamp() const;

    // The pixels: those held at once, else read from the file now, on this
    // thread (a read of the same picture under way elsewhere is waited for
    // instead). Null without a picture or when it cannot be read; State then
    // says why.
    CImage Pixels() const;
    // The pixels only when they are held now; never reads.
    CImage HeldPixels() const;
    // The pixels when they are held now or come within the wait (read by
    // another thread); never reads itself.
    CImage WaitForPixels(std::chrono::milliseconds wait) const;
    // Reads the pixels unless they are held, keeping them only where the
    // store has room without dropping others; the state that leaves. For the
    // reading of a guide's pictures in the background.
    PictureState Preload() const;

    // Takes the picture's file as it is on the disk now, after another
    // program changed it: its headers are read again, its pixels dropped.
    void Reread() const;
    // The picture was written or copied to file, whose stamp is now stamp:
    // it stands for that file from now on, and a changed picture becomes one
    // read from its file, which the store may drop and read again.
    void TakeFile(const QString& file, const FileStamp& stamp) const;

    // Takes the pixels into memory for good: the picture stands for no file
    // any more until a save writes it (see PictureStore::KeepInMemory).
    bool KeepInMemory() const;

    // Whether both are the same picture (one of them copied from the other).
    bool SameAs(const StoredPicture& other) const { return m_entry == other.m_entry; }
    // What tells pictures apart (null for no picture), for maps.
    const void* Id() const { return m_entry.get(); }

private:
    friend class PictureStore;
    explicit StoredPicture(std::shared_ptr<PictureEntry> entry) : m_entry(std::move(entry)) {}
    std::shared_ptr<PictureEntry> m_entry;
};
