#include "platform/aviwriter.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAviifKeyFrame = 0x10;
constexpr int kIndxHeaderBytes = 24;
constexpr int kIndxBytes = kIndxHeaderBytes + 16 * AviWriter::kSuperIndexEntries;
constexpr int kDmlhBytes = 248;
constexpr int kOdmlBytes = 4 + 8 + kDmlhBytes; // the "odml" list's data
constexpr int kIx00HeaderBytes = 24;
constexpr int64_t kMinRiffLimit = 4096;

// Little-endian bytes, built up for one header or index at a time.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        m_data.push_back(char(v));
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& u64(uint64_t v) { return u32(uint32_t(v)).u32(uint32_t(v >> 32)); }
    Bytes& zeros(size_t n) {
        m_data.append(n, '\0');
        return *this;
    }
    const char* data() const { return m_data.data(); }
    int64_t size() const { return int64_t(m_data.size()); }

private:
    std::string m_data;
};

uint16_t frameEdge(int32_t v) {
    return uint16_t(std::clamp(v, 0, 0x7FFF));
}
} // namespace

AviWriter::AviWriter(int64_t riffLimit, bool copyRepeats)
    : m_riffLimit(std::clamp(riffLimit, kMinRiffLimit, kDefaultRiffLimit)),
      m_copyRepeats(copyRepeats) {}

AviWriter::~AviWriter() {
    if (IsOpen())
        Close();
}

bool AviWriter::fail(FileCause cause) {
    if (m_error == FileCause::none)
        m_error = cause == FileCause::none ? FileCause::generic : cause;
    return false;
}

bool AviWriter::failErrno(int err) {
    return fail(err == 0 ? FileCause::diskFull : CauseFromErrno(err));
}

bool AviWriter::Create(const QString& path) {
    if (IsOpen())
        Close();
    m_path = path;
    m_regularFile = false;
    m_kernelCopy = m_copyRepeats;
    m_error = FileCause::none;
    m_format = AviStreamFormat();
    m_headerWritten = false;
    m_pos = m_avihPos = m_strhPos = m_indxPos = m_odmlPos = m_riffPos = m_moviPos = 0;
    m_riffCount = 0;
    m_firstIndex.clear();
    m_segment.clear();
    m_superIndex.clear();
    m_totalFrames = m_firstRiffFrames = 0;
    m_largestSample = 0;
    const QByteArray name = QFile::encodeName(path);
    // Read access lets repeated samples be copied inside the file; a file we
    // may only write is written all the same.
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno == EACCES)
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) // a missing folder is a bad path, not a missing file
        return fail(CauseFromErrno(errno, path));
    struct stat st {};
    m_regularFile = ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

// Writes all bytes at the end of the file, or at offset when it is 0 or more.
bool AviWriter::writeAll(const void* data, int64_t size, int64_t offset) {
    if (Failed())
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const size_t part = size_t(std::min<int64_t>(size, 1 << 30));
        const ssize_t n =
            offset < 0 ? ::write(m_fd, p, part) : ::pwrite(m_fd, p, part, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failErrno(n < 0 ? errno : 0);
        p += n;
        size -= n;
        if (offset < 0)
            m_pos += n;
        else
            offset += n;
    }
    return true;
}

bool AviWriter::append(const void* data, int64_t size) {
    return writeAll(data, size, -1);
}

bool AviWriter::patch(int64_t offset, const void* data, int64_t size) {
    return writeAll(data, size, offset);
}

bool AviWriter::patch32(int64_t offset, uint32_t value) {
    Bytes b;
    b.u32(value);
    return patch(offset, b.data(), b.size());
}

bool AviWriter::WriteHeader(const AviStreamFormat& format) {
    if (!IsOpen() || m_headerWritten)
        return fail(FileCause::generic);
    m_format = format;
    m_chunkId = FourCC(format.Compressed() ? "00dc" : "00db");

    Bytes b;
    b.u32(FourCC("RIFF")).u32(0).u32(FourCC("AVI "));
    b.u32(FourCC("LIST")).u32(0).u32(FourCC("hdrl"));
    const int64_t hdrlPos = 12;

    b.u32(FourCC("avih")).u32(56);
    m_avihPos = b.size();
    b.u32(1000000) // microseconds per frame: one frame per second
        .u32(0)    // max bytes per second, patched
        .u32(0)    // padding granularity
        .u32(kAvifHasIndex)
        .u32(0) // total frames of the first RIFF list, patched
        .u32(0) // initial frames
        .u32(1) // streams
        .u32(0) // suggested buffer size, patched
        .u32(uint32_t(format.width))
        .u32(uint32_t(format.height))
        .zeros(16);

    const int64_t strlPos = b.size();
    b.u32(FourCC("LIST")).u32(0).u32(FourCC("strl"));
    b.u32(FourCC("strh")).u32(56);
    m_strhPos = b.size();
    b.u32(FourCC("vids"))
        .u32(format.handler)
        .u32(0)           // flags
        .u16(0)           // priority
        .u16(0)           // language
        .u32(0)           // initial frames
        .u32(1)           // scale
        .u32(1)           // rate: rate / scale frames per second
        .u32(0)           // start
        .u32(0)           // length in frames, patched
        .u32(0)           // suggested buffer size, patched
        .u32(0xFFFFFFFFu) // quality: the compressor's default
        .u32(0)           // sample size: samples vary
        .u16(0)
        .u16(0)
        .u16(frameEdge(format.width))
        .u16(frameEdge(format.height));

    b.u32(FourCC("strf")).u32(40);
    b.u32(40)
        .u32(uint32_t(format.width))
        .u32(uint32_t(format.height)) // positive: rows bottom-up
        .u16(1)
        .u16(24)
        .u32(format.compression)
        .u32(format.imageSize)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0);

    // Room for the super index, which is written only when the file needs it.
    m_indxPos = b.size();
    b.u32(FourCC("JUNK")).u32(kIndxBytes).zeros(kIndxBytes);

    b.u32(FourCC("strn")).u32(6);
    b.u8('V').u8('I').u8('D').u8('E').u8('O').u8(0);
    const int64_t strlEnd = b.size();

    m_odmlPos = b.size();
    b.u32(FourCC("JUNK")).u32(kOdmlBytes).zeros(kOdmlBytes);
    const int64_t hdrlEnd = b.size();

    if (!append(b.data(), b.size()) || !patch32(hdrlPos + 4, uint32_t(hdrlEnd - hdrlPos - 8)) ||
        !patch32(strlPos + 4, uint32_t(strlEnd - strlPos - 8)))
        return false;
    m_riffPos = 0;
    m_riffCount = 1;
    Bytes movi;
    movi.u32(FourCC("LIST")).u32(0).u32(FourCC("movi"));
    m_moviPos = m_pos;
    if (!append(movi.data(), movi.size()))
        return false;
    m_headerWritten = true;
    return true;
}

int64_t AviWriter::riffBytesWith(int64_t chunkBytes) const {
    const int64_t entries = int64_t(m_segment.size()) + 1;
    int64_t bytes = (m_pos - m_riffPos) + chunkBytes + 8 + kIx00HeaderBytes + 8 * entries;
    if (m_riffCount == 1)
        bytes += 8 + 16 * entries;
    return bytes;
}

bool AviWriter::startRiff(bool first) {
    Bytes b;
    if (!first)
        b.u32(FourCC("RIFF")).u32(0).u32(FourCC("AVIX"));
    const int64_t riffPos = m_pos;
    b.u32(FourCC("LIST")).u32(0).u32(FourCC("movi"));
    if (!append(b.data(), b.size()))
        return false;
    m_riffPos = riffPos;
    m_moviPos = m_pos - 12;
    ++m_riffCount;
    m_segment.clear();
    return true;
}

// Ends the current RIFF list: its standard index (OpenDML files only), the
// list sizes, and for the first list the "idx1" index.
bool AviWriter::finishRiff(bool openDml) {
    if (openDml) {
        if (m_superIndex.size() >= size_t(kSuperIndexEntries))
            return fail(FileCause::generic);
        Bytes ix;
        const uint32_t bytes = uint32_t(kIx00HeaderBytes + 8 * m_segment.size());
        ix.u32(FourCC("ix00")).u32(bytes);
        ix.u16(2)
            .u8(0)
            .u8(1) // two dwords per entry, an index of chunks
            .u32(uint32_t(m_segment.size()))
            .u32(m_chunkId)
            .u64(uint64_t(m_moviPos))
            .u32(0);
        for (const ChunkEntry& e : m_segment)
            ix.u32(uint32_t(e.offset + 8 - m_moviPos)).u32(e.size); // bit 31 clear: key frame
        m_superIndex.push_back({m_pos, bytes + 8, uint32_t(m_segment.size())});
        if (!append(ix.data(), ix.size()))
            return false;
    }
    if (!patch32(m_moviPos + 4, uint32_t(m_pos - m_moviPos - 8)))
        return false;
    if (m_riffCount == 1) {
        Bytes idx;
        idx.u32(FourCC("idx1")).u32(uint32_t(16 * m_firstIndex.size()));
        for (const ChunkEntry& e : m_firstIndex)
            idx.u32(m_chunkId)
                .u32(kAviifKeyFrame)
                .u32(uint32_t(e.offset - m_moviPos - 8))
                .u32(e.size);
        if (!append(idx.data(), idx.size()))
            return false;
    }
    return patch32(m_riffPos + 4, uint32_t(m_pos - m_riffPos - 8));
}

// Copies bytes of the file from `from` to its end inside the kernel, the way
// a plain file copy does, instead of writing them again from memory. Returns
// the bytes copied; a file system that cannot copy within a file makes it
// stop early (the rest is then written), any other error fails.
int64_t AviWriter::copyWithinFile(int64_t from, int64_t bytes) {
    int64_t done = 0;
    while (m_kernelCopy && done < bytes) {
        loff_t in = loff_t(from + done);
        const ssize_t n = ::copy_file_range(m_fd, &in, m_fd, nullptr, size_t(bytes - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            done += n;
            m_pos += n;
            continue;
        }
        const int err = n < 0 ? errno : 0;
        if (err == 0 || err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP ||
            err == EBADF) {
            m_kernelCopy = false;
            break;
        }
        failErrno(err);
        return -1;
    }
    return done;
}

bool AviWriter::writeFrameChunk(const SamplePart* parts, size_t partCount, uint32_t size,
                                int64_t copyFrom) {
    const int64_t chunkBytes = 8 + int64_t(size) + (size & 1);
    if (!m_segment.empty() && riffBytesWith(chunkBytes) > m_riffLimit) {
        if (!finishRiff(true) || !startRiff(false))
            return false;
    }
    const ChunkEntry entry{m_pos, size};
    int64_t done = 0;
    if (copyFrom >= 0) {
        done = copyWithinFile(copyFrom, chunkBytes);
        if (done < 0)
            return false;
    }
    Bytes head;
    head.u32(m_chunkId).u32(size);
    static const char pad = 0;
    std::vector<iovec>& vec = m_iovecs;
    vec.clear();
    vec.push_back({const_cast<char*>(head.data()), 8});
    for (size_t i = 0; i < partCount; ++i)
        vec.push_back({const_cast<void*>(parts[i].data), parts[i].size});
    vec.push_back({const_cast<char*>(&pad), size & 1});
    size_t next = 0; // the first part not yet written completely
    // Skips what is in the file already, then what each write took.
    auto skip = [&](int64_t bytes) {
        while (next < vec.size() && (bytes > 0 || vec[next].iov_len == 0)) {
            const int64_t take = std::min<int64_t>(bytes, int64_t(vec[next].iov_len));
            vec[next].iov_base = static_cast<char*>(vec[next].iov_base) + take;
            vec[next].iov_len -= size_t(take);
            bytes -= take;
            if (vec[next].iov_len == 0)
                ++next;
        }
    };
    skip(done);
    static const size_t maxParts = size_t(std::max(16L, ::sysconf(_SC_IOV_MAX)));
    for (int64_t left = chunkBytes - done; left > 0;) {
        const int parts = int(std::min(vec.size() - next, maxParts));
        const ssize_t n = ::writev(m_fd, vec.data() + next, parts);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failErrno(n < 0 ? errno : 0);
        left -= n;
        m_pos += n;
        skip(n);
    }
    m_segment.push_back(entry);
    if (m_riffCount == 1) {
        m_firstIndex.push_back(entry);
        ++m_firstRiffFrames;
    }
    ++m_totalFrames;
    m_largestSample = std::max(m_largestSample, size);
    return true;
}

bool AviWriter::WriteSample(const void* data, int64_t size, int count) {
    const SamplePart part{data, size_t(std::max<int64_t>(size, 0))};
    return size < 0 ? fail(FileCause::generic) : WriteSample(&part, 1, count);
}

bool AviWriter::WriteSample(const SamplePart* parts, size_t partCount, int count) {
    if (!IsOpen() || !m_headerWritten)
        return fail(FileCause::generic);
    if (Failed())
        return false;
    int64_t size = 0;
    for (size_t i = 0; i < partCount; ++i)
        size += int64_t(parts[i].size);
    // A sample larger than the limit gets a RIFF list of its own, but the
    // list's size still has to fit its 32-bit field with room to spare.
    if (size > kDefaultRiffLimit)
        return fail(FileCause::generic);
    // The repeats are the same chunk, header and padding included: the file
    // copies the first one rather than taking the bytes from memory again.
    int64_t first = -1;
    for (int i = 0; i < count; ++i) {
        if (!writeFrameChunk(parts, partCount, uint32_t(size), first))
            return false;
        if (first < 0)
            first = m_segment.back().offset;
    }
    return true;
}

bool AviWriter::finishHeaders() {
    const bool openDml = m_riffCount > 1;
    if (!finishRiff(openDml))
        return false;
    if (openDml) {
        Bytes indx;
        indx.u32(FourCC("indx")).u32(kIndxBytes);
        indx.u16(4)
            .u8(0)
            .u8(0) // four dwords per entry, an index of indexes
            .u32(uint32_t(m_superIndex.size()))
            .u32(m_chunkId)
            .zeros(12);
        for (const SegmentIndex& s : m_superIndex)
            indx.u64(uint64_t(s.offset)).u32(s.size).u32(s.frames);
        indx.zeros(size_t(kIndxBytes + 8 - indx.size()));
        Bytes odml;
        odml.u32(FourCC("LIST")).u32(kOdmlBytes).u32(FourCC("odml"));
        odml.u32(FourCC("dmlh")).u32(kDmlhBytes).u32(uint32_t(m_totalFrames)).zeros(kDmlhBytes - 4);
        if (!patch(m_indxPos, indx.data(), indx.size()) ||
            !patch(m_odmlPos, odml.data(), odml.size()))
            return false;
    }
    return patch32(m_avihPos + 4, m_largestSample) &&
           patch32(m_avihPos + 16, uint32_t(m_firstRiffFrames)) &&
           patch32(m_avihPos + 28, m_largestSample) &&
           patch32(m_strhPos + 32, uint32_t(m_totalFrames)) &&
           patch32(m_strhPos + 36, m_largestSample);
}

bool AviWriter::Close() {
    if (!IsOpen())
        return !Failed();
    if (m_headerWritten && !Failed())
        finishHeaders();
    if (::close(m_fd) != 0 && errno != EINTR)
        failErrno(errno);
    m_fd = -1;
    return !Failed();
}

void AviWriter::Discard() {
    if (!IsOpen())
        return;
    ::close(m_fd);
    m_fd = -1;
    RemoveFile();
}

void AviWriter::RemoveFile() {
    if (!IsOpen() && m_regularFile && !m_path.isEmpty())
        QFile::remove(m_path);
    m_regularFile = false;
}
