#include "export/pagefile.h"

#include "data/storedpicture.h"
#include "platform/filestamp.h"

bool PageFile::Open(const StoredPicture& page) {
    m_file.Close();
    if (page.IsNull() || page.State() == PictureState::Changed || !page.HeldPixels().IsNull())
        return false;
    const QString path = page.File();
    // A file changed since its headers were read is the store's to read anew.
    if (path.isEmpty() || !m_file.Open(path) ||
        !(FileStamp::OfHandle(m_file.Handle()) == page.Stamp()) ||
        !ReadBmpLayout(m_file, m_layout) || QSize(m_layout.width, m_layout.height) != page.Size()) {
        m_file.Close();
        return false;
    }
    return true;
}

QImage PageFile::Markers() {
    // The reader makes each picture anew.
    return QImage(1, 1, QImage::Format_BGR888);
}
