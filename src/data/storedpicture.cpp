#include "data/storedpicture.h"

#include "data/picturestore.h"

StoredPicture::StoredPicture(CImage image)
    : m_entry(PictureStore::Default().Hold(std::move(image)).m_entry) {}

bool StoredPicture::IsNull() const {
    const PictureState state = State();
    return state == PictureState::None || state == PictureState::Unreadable;
}

QSize StoredPicture::Size() const {
    return IsNull() ? QSize() : m_entry->store->SizeOf(*m_entry);
}

PictureState StoredPicture::State() const {
    return m_entry ? m_entry->store->StateOf(*m_entry) : PictureState::None;
}

QString StoredPicture::File() const {
    return m_entry ? m_entry->store->FileOf(*m_entry) : QString();
}

FileStamp StoredPicture::Stamp() const {
    return m_entry ? m_entry->store->StampOf(*m_entry) : FileStamp();
}

CImage StoredPicture::Pixels() const {
    return m_entry ? m_entry->store->Pixels(*m_entry, PictureStore::Use::Now) : CImage();
}

CImage StoredPicture::HeldPixels() const {
    return m_entry ? m_entry->store->HeldPixels(*m_entry) : CImage();
}

CImage StoredPicture::WaitForPixels(std::chrono::milliseconds wait) const {
    return m_entry ? m_entry->store->WaitForPixels(*m_entry, wait) : CImage();
}

PictureState StoredPicture::Preload() const {
    if (!m_entry)
        return PictureState::None;
    PictureState after = PictureState::None;
    m_entry->store->Pixels(*m_entry, PictureStore::Use::Background, &after);
    return after;
}

void StoredPicture::Reread() const {
    if (m_entry)
        m_entry->store->Reread(*this);
}

bool StoredPicture::KeepInMemory() const {
    return m_entry && m_entry->store->KeepInMemory(*this);
}

void StoredPicture::TakeFile(const QString& file, const FileStamp& stamp) const {
    if (m_entry)
        m_entry->store->TakeFile(*this, file, stamp);
}
