#pragma once

#include "data/crect.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>

// The project file's byte stream: little-endian values one after another, with
// no header, tags or gaps. A storing archive appends to a buffer; a loading
// archive reads from a block of bytes that must outlive it. The first failure
// of a loading archive sticks: later reads leave their values untouched.
// A loading archive also keeps count of the memory that what it reads takes,
// against a limit: more than that fails the read with the memory error.
class CArchive {
public:
    enum class Error { None, EndOfFile, Generic, Memory };

    CArchive(); // storing
    // loading; memoryLimit bounds what reading may allocate
    CArchive(const char* data, qint64 size,
             qint64 memoryLimit = std::numeric_limits<qint64>::max());

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    bool Ok() const { return m_error == Error::None; }
    Error GetError() const { return m_error; }
    void Fail(Error error);
    qint64 BytesLeft() const { return m_size - m_pos; }
    // Counts bytes that reading is about to allocate; false, failing the
    // archive with the memory error, when the limit leaves less than that.
    bool Reserve(qint64 bytes);
    const QByteArray& Buffer() const { return m_out; }

    // Each writes the value when storing and reads into it when loading.
    void Int32(int32_t& value);
    void UInt32(uint32_t& value);
    void Float(float& value);
    void Rect(CRect& rect);
    void String(QString& text);

    // Raw primitives, also used by tests to build files by hand.
    void WriteBytes(const void* data, qint64 size);
    bool ReadBytes(void* data, qint64 size);
    void WriteU8(uint8_t v) { WriteBytes(&v, 1); }
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    // The length prefix the writer puts before n characters of a string.
    void WriteLength(quint64 n, bool utf16);

private:
    template <typename T> bool readLE(T& value);
    bool readLength(quint64& length, bool& utf16);

    bool m_storing;
    QByteArray m_out;
    const char* m_data = nullptr;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    qint64 m_memoryLeft = std::numeric_limits<qint64>::max();
    Error m_error = Error::None;
};
