#include "data/archive.h"

#include "platform/codepage.h"

#include <bit>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little,
              "the archive assumes a little-endian host");

CArchive::CArchive() : m_storing(true) {}

CArchive::CArchive(const char* data, qint64 size, qint64 memoryLimit)
    : m_storing(false), m_data(data), m_size(size), m_memoryLeft(memoryLimit) {}

void CArchive::Fail(Error error) {
    if (m_error == Error::None)
        m_error = error;
}

bool CArchive::Reserve(qint64 bytes) {
    if (!Ok())
        return false;
    if (bytes < 0 || bytes > m_memoryLeft) {
        Fail(Error::Memory);
        return false;
    }
    m_memoryLeft -= bytes;
    return true;
}

void CArchive::WriteBytes(const void* data, qint64 size) {
    m_out.append(static_cast<const char*>(data), size);
}

bool CArchive::ReadBytes(void* data, qint64 size) {
    if (!Ok())
        return false;
    if (size > BytesLeft()) {
        Fail(Error::EndOfFile);
        return false;
    }
    std::memcpy(data, m_data + m_pos, size_t(size));
    m_pos += size;
    return true;
}

void CArchive::WriteU16(uint16_t v) {
    WriteBytes(&v, 2);
}
void CArchive::WriteU32(uint32_t v) {
    WriteBytes(&v, 4);
}

template <typename T> bool CArchive::readLE(T& value) {
    T v;
    if (!ReadBytes(&v, sizeof v))
        return false;
    value = v;
    return true;
}

void CArchive::Int32(int32_t& value) {
    if (m_storing)
        WriteBytes(&value, 4);
    else
        readLE(value);
}

void CArchive::UInt32(uint32_t& value) {
    if (m_storing)
        WriteBytes(&value, 4);
    else
        readLE(value);
}

void CArchive::Float(float& value) {
    if (m_storing)
        WriteBytes(&value, 4);
    else
        readLE(value);
}

void CArchive::Rect(CRect& rect) {
    int32_t v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    if (m_storing) {
        WriteBytes(v, sizeof v);
        return;
    }
    if (ReadBytes(v, sizeof v))
        rect = {v[0], v[1], v[2], v[3]};
}

void CArchive::WriteLength(quint64 n, bool utf16) {
    if (utf16) {
        WriteU8(0xFF);
        WriteU16(0xFFFE);
    }
    if (n < 0xFF) {
        WriteU8(uint8_t(n));
    } else if (n < (utf16 ? 0xFFFFu : 0xFFFEu)) {
        WriteU8(0xFF);
        WriteU16(uint16_t(n));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(uint32_t(n));
    }
}

bool CArchive::readLength(quint64& length, bool& utf16) {
    utf16 = false;
    uint8_t b = 0;
    if (!readLE(b))
        return false;
    if (b < 0xFF) {
        length = b;
        return true;
    }
    uint16_t w = 0;
    if (!readLE(w))
        return false;
    if (w == 0xFFFE) {
        utf16 = true;
        if (!readLE(b))
            return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        if (!readLE(w))
            return false;
    }
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    uint32_t d = 0;
    if (!readLE(d))
        return false;
    if (d < 0xFFFFFFFFu) {
        length = d;
        return true;
    }
    uint64_t q = 0;
    if (!readLE(q))
        return false;
    if (q > 0x7FFFFFFF) {
        Fail(Error::Generic);
        return false;
    }
    length = q;
    return true;
}

void CArchive::String(QString& text) {
    if (m_storing) {
        // Text code page 932 cannot hold exactly goes in the UTF-16 form, which
        // every reader of the format takes, so nothing typed is lost.
        if (const auto bytes = ToCp932(text)) {
            WriteLength(quint64(bytes->size()), false);
            WriteBytes(bytes->constData(), bytes->size());
        } else {
            WriteLength(quint64(text.size()), true);
            WriteBytes(text.utf16(), qint64(text.size()) * 2);
        }
        return;
    }
    quint64 length = 0;
    bool utf16 = false;
    if (!readLength(length, utf16))
        return;
    const quint64 bytes = utf16 ? length * 2 : length;
    // Checked before anything is allocated: a length the file cannot hold is
    // the end of the file, however large it claims to be.
    if (bytes > quint64(BytesLeft())) {
        Fail(Error::EndOfFile);
        return;
    }
    // A decoded text takes at most two bytes a character, and its header.
    if (length > 0 && !Reserve(qint64(length) * 2 + 32))
        return;
    try {
        const char* start = m_data + m_pos;
        m_pos += qint64(bytes);
        if (utf16) {
            QString decoded(qsizetype(length), Qt::Uninitialized);
            std::memcpy(decoded.data(), start, size_t(bytes));
            text = std::move(decoded);
        } else
            text = FromCp932(QByteArray::fromRawData(start, qsizetype(length)));
    } catch (const std::bad_alloc&) {
        Fail(Error::Memory);
    }
}
