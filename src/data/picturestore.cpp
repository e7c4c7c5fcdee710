#include "data/picturestore.h"

#include "platform/memorylimit.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {
constexpr qint64 kMiB = 1024 * 1024;

// Reads a picture's pixels; running out of memory anywhere in the read is
// the memory outcome.
PictureRead readPixels(PictureFiles& files, const QString& file, CImage& image, FileStamp& stamp) {
    try {
        return files.Read(file, image, stamp);
    } catch (const std::bad_alloc&) {
        image.Destroy();
        return PictureRead::NoMemory;
    }
}
} // namespace

PictureEntry::~PictureEntry() {
    if (store)
        store->Forget(*this);
}

PictureStore::PictureStore(qint64 bound, std::shared_ptr<PictureFiles> files)
    : m_bound(std::max<qint64>(bound, 0)), m_files(std::move(files)) {}

std::shared_ptr<PictureStore> PictureStore::Create(qint64 bound,
                                                   std::shared_ptr<PictureFiles> files) {
    ReturnLargeBlocksToSystem();
    return std::shared_ptr<PictureStore>(new PictureStore(bound, std::move(files)));
}

PictureStore& PictureStore::Default() {
    // The pictures of the program-wide guide keep the store alive as long as
    // they live, also after this pointer is gone at exit.
    static const std::shared_ptr<PictureStore> store =
        Create(DefaultBound(), std::make_shared<DiskPictureFiles>());
    return *store;
}

qint64 PictureStore::DefaultBound() {
    return std::min<qint64>(512 * kMiB, AvailableMemory() / 4);
}

QString PictureStore::FileKey(const QString& file) {
    return file.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

qint64 PictureStore::Bound() const {
    std::lock_guard lock(m_mutex);
    return m_bound;
}

void PictureStore::SetBound(qint64 bytes) {
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    m_bound = std::max<qint64>(bytes, 0);
    DropDownTo(m_bound, nullptr, dropped);
}

std::shared_ptr<PictureFiles> PictureStore::Files() const {
    std::lock_guard lock(m_mutex);
    return m_files;
}

void PictureStore::SetFiles(std::shared_ptr<PictureFiles> files) {
    std::lock_guard lock(m_mutex);
    m_files = std::move(files);
}

StoredPicture PictureStore::Open(const QString& file) {
    auto entry = std::make_shared<PictureEntry>(shared_from_this());
    entry->file = FileKey(file);
    QSize size;
    FileStamp stamp;
    PictureRead read;
    try {
        read = Files()->ReadSize(entry->file, size, stamp);
    } catch (const std::bad_alloc&) {
        read = PictureRead::NoMemory;
    }
    entry->stamp = stamp;
    if (read != PictureRead::Done) {
        // Nothing is known of its size: the page has no picture.
        entry->state = PictureState::Unreadable;
        return StoredPicture(entry);
    }
    entry->size = size;
    entry->state = PictureState::Waiting;
    // Another page naming the same file may have its picture already. The
    // pointer is let go outside the lock: it may be the last one.
    std::shared_ptr<PictureEntry> shared;
    bool same = false;
    {
        std::lock_guard lock(m_mutex);
        std::weak_ptr<PictureEntry>& slot = m_byFile[entry->file];
        shared = slot.lock();
        // A file changed since gives a picture of its own.
        same = shared && shared->stamp == stamp && shared->state != PictureState::Unreadable;
        if (!same)
            slot = entry;
    }
    return StoredPicture(same ? shared : entry);
}

StoredPicture PictureStore::Hold(CImage image) {
    if (image.IsNull())
        return StoredPicture();
    auto entry = std::make_shared<PictureEntry>(shared_from_this());
    std::lock_guard lock(m_mutex);
    entry->size = QSize(image.GetWidth(), image.GetHeight());
    entry->bytes = image.image().sizeInBytes();
    entry->pixels = std::move(image);
    entry->state = PictureState::Changed;
    m_changedBytes += entry->bytes;
    ++m_changedCount;
    return StoredPicture(entry);
}

bool PictureStore::KeepInMemory(const StoredPicture& picture) {
    if (!picture.m_entry)
        return false;
    PictureEntry& entry = *picture.m_entry;
    // Read outside the lock, as any use of the pixels.
    const CImage pixels = Pixels(entry, Use::Background);
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    if (entry.state == PictureState::Changed)
        return true;
    if (pixels.IsNull())
        return false;
    if (entry.recent)
        Unkeep(entry, dropped);
    entry.pixels = pixels;
    entry.bytes = pixels.image().sizeInBytes();
    entry.state = PictureState::Changed;
    m_changedBytes += entry.bytes;
    ++m_changedCount;
    const auto it = m_byFile.find(entry.file);
    if (it != m_byFile.end() && it->lock() == picture.m_entry)
        m_byFile.erase(it);
    entry.file.clear();
    entry.stamp = {};
    return true;
}

void PictureStore::TakeFile(const StoredPicture& picture, const QString& file,
                            const FileStamp& stamp) {
    if (!picture.m_entry)
        return;
    PictureEntry& entry = *picture.m_entry;
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    const QString previous = entry.file;
    entry.file = FileKey(file);
    entry.stamp = stamp;
    MapFile(picture.m_entry, previous);
    if (entry.state != PictureState::Changed)
        return;
    // Saved, it may now be dropped and read again when needed.
    m_changedBytes -= entry.bytes;
    --m_changedCount;
    entry.state = PictureState::Ready;
    const CImage pixels = std::move(entry.pixels);
    entry.pixels = CImage();
    entry.bytes = 0;
    Keep(entry, pixels, true, dropped);
    DropDownTo(m_bound, nullptr, dropped);
}

void PictureStore::Reread(const StoredPicture& picture) {
    if (!picture.m_entry)
        return;
    PictureEntry& entry = *picture.m_entry;
    const QString file = FileOf(entry);
    if (file.isEmpty())
        return;
    QSize size;
    FileStamp stamp;
    PictureRead read;
    try {
        read = Files()->ReadSize(file, size, stamp);
    } catch (const std::bad_alloc&) {
        read = PictureRead::NoMemory;
    }
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    if (entry.recent)
        Unkeep(entry, dropped);
    entry.stamp = stamp;
    entry.size = read == PictureRead::Done ? size : QSize();
    entry.state = read == PictureRead::Done ? PictureState::Waiting : PictureState::Unreadable;
}

qint64 PictureStore::DropRead() {
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    const qint64 freed = m_readBytes;
    DropDownTo(0, nullptr, dropped);
    return freed;
}

PictureStore::Usage PictureStore::GetUsage() const {
    std::lock_guard lock(m_mutex);
    return {m_readBytes, int(m_recent.size()), m_changedBytes, m_changedCount, m_reads};
}

CImage PictureStore::Pixels(PictureEntry& entry, Use use, PictureState* after) {
    std::unique_lock lock(m_mutex);
    while (true) {
        if (!entry.pixels.IsNull()) {
            if (use == Use::Now)
                Touch(entry);
            if (after)
                *after = entry.state;
            return entry.pixels;
        }
        if (entry.file.isEmpty() || entry.state == PictureState::Unreadable ||
            entry.state == PictureState::None) {
            if (after)
                *after = entry.state;
            return CImage();
        }
        if (!entry.reading)
            break;
        // One read of a file at a time: the others take its pixels.
        m_readEnded.wait(lock);
    }
    entry.reading = true;
    const QString file = entry.file;
    const std::shared_ptr<PictureFiles> files = m_files;
    lock.unlock();

    CImage image;
    FileStamp stamp;
    PictureRead read = readPixels(*files, file, image, stamp);
    if (read == PictureRead::NoMemory && DropRead() > 0)
        read = readPixels(*files, file, image, stamp); // with the cache given back

    std::vector<CImage> dropped;
    lock.lock();
    ++m_reads;
    entry.reading = false;
    switch (read) {
    case PictureRead::Done:
        entry.size = QSize(image.GetWidth(), image.GetHeight());
        entry.state = PictureState::Ready;
        if (use == Use::Now)
            Keep(entry, image, true, dropped);
        else if (m_readBytes + image.image().sizeInBytes() <= m_bound)
            Keep(entry, image, false, dropped);
        break;
    case PictureRead::Unreadable:
        entry.state = PictureState::Unreadable;
        break;
    case PictureRead::NoMemory:
        entry.state = PictureState::NoMemory;
        break;
    }
    if (after)
        *after = entry.state;
    m_readEnded.notify_all();
    lock.unlock();
    return read == PictureRead::Done ? image : CImage();
}

CImage PictureStore::HeldPixels(PictureEntry& entry) {
    std::lock_guard lock(m_mutex);
    return entry.pixels;
}

CImage PictureStore::WaitForPixels(PictureEntry& entry, std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    m_readEnded.wait_for(lock, wait, [&] {
        return !entry.pixels.IsNull() || entry.state == PictureState::Unreadable ||
               entry.state == PictureState::NoMemory || entry.state == PictureState::None;
    });
    if (!entry.pixels.IsNull())
        Touch(entry);
    return entry.pixels;
}

PictureState PictureStore::StateOf(const PictureEntry& entry) const {
    std::lock_guard lock(m_mutex);
    return entry.state;
}

QSize PictureStore::SizeOf(const PictureEntry& entry) const {
    std::lock_guard lock(m_mutex);
    return entry.size;
}

QString PictureStore::FileOf(const PictureEntry& entry) const {
    std::lock_guard lock(m_mutex);
    return entry.file;
}

FileStamp PictureStore::StampOf(const PictureEntry& entry) const {
    std::lock_guard lock(m_mutex);
    return entry.stamp;
}

void PictureStore::Forget(PictureEntry& entry) {
    std::vector<CImage> dropped;
    std::lock_guard lock(m_mutex);
    if (entry.recent)
        Unkeep(entry, dropped);
    if (entry.state == PictureState::Changed) {
        m_changedBytes -= entry.bytes;
        --m_changedCount;
    }
    if (!entry.file.isEmpty()) {
        const auto it = m_byFile.find(entry.file);
        if (it != m_byFile.end() && it->expired())
            m_byFile.erase(it);
    }
}

void PictureStore::Touch(PictureEntry& entry) {
    if (entry.recent && entry.place != m_recent.begin())
        m_recent.splice(m_recent.begin(), m_recent, entry.place);
}

void PictureStore::Keep(PictureEntry& entry, const CImage& image, bool mostRecent,
                        std::vector<CImage>& dropped) {
    if (entry.recent)
        Unkeep(entry, dropped);
    entry.pixels = image;
    entry.bytes = image.image().sizeInBytes();
    m_readBytes += entry.bytes;
    entry.place = mostRecent ? m_recent.insert(m_recent.begin(), &entry)
                             : m_recent.insert(m_recent.end(), &entry);
    entry.recent = true;
    if (mostRecent)
        DropDownTo(m_bound, &entry, dropped);
}

void PictureStore::Unkeep(PictureEntry& entry, std::vector<CImage>& dropped) {
    m_recent.erase(entry.place);
    entry.recent = false;
    m_readBytes -= entry.bytes;
    entry.bytes = 0;
    dropped.push_back(std::move(entry.pixels));
    entry.pixels = CImage();
}

void PictureStore::DropDownTo(qint64 bytes, const PictureEntry* spared,
                              std::vector<CImage>& dropped) {
    while (m_readBytes > bytes && !m_recent.empty() && m_recent.back() != spared)
        Unkeep(*m_recent.back(), dropped);
}

void PictureStore::MapFile(const std::shared_ptr<PictureEntry>& entry, const QString& previous) {
    if (!previous.isEmpty() && previous != entry->file) {
        const auto it = m_byFile.find(previous);
        if (it != m_byFile.end() && it->lock() == entry)
            m_byFile.erase(it);
    }
    if (!entry->file.isEmpty())
        m_byFile[entry->file] = entry;
}
