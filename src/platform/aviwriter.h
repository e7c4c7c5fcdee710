#pragma once

#include "platform/fileerror.h"

#include <QString>

#include <cstdint>
#include <sys/uio.h>
#include <vector>

// A four-character code as it is stored in a RIFF file, first character in
// the lowest byte.
constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
           uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

// The video stream of a movie: its frame size and how its samples are coded.
struct AviStreamFormat {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t handler = FourCC("DIB "); // the stream header's handler
    uint32_t compression = 0;          // the bitmap header's biCompression: 0 is plain RGB
    uint32_t imageSize = 0;            // the bitmap header's biSizeImage
    bool Compressed() const { return compression != 0; }
};

// Writes a RIFF AVI file with one video stream at one frame per second, every
// sample a key frame. The file holds the header list (main header, the stream
// header, bitmap format and name), the "movi" list with one chunk per sample
// and an "idx1" index. When the first RIFF list would grow past the size limit
// the file goes on in the OpenDML way: further "AVIX" RIFF lists, each "movi"
// list ended by a standard index, a super index in the stream list and the
// total frame count in the "odml" list, so that files far larger than 4 GiB
// stay readable. Counts and sizes are patched in when the file is closed.
//
// The first failed write is kept (Error()); everything after it is skipped, so
// a failure is never reported as success.
class AviWriter {
public:
    static constexpr int64_t kDefaultRiffLimit = int64_t(1) << 30;
    // How many RIFF lists the super index can name: with the default limit,
    // files of up to 256 GiB.
    static constexpr int kSuperIndexEntries = 256;

    // riffLimit: the size a RIFF list may reach before the next one starts;
    // at most (and by default) 1 GiB, smaller values only for tests.
    // copyRepeats: repeated samples are copied inside the file by the kernel
    // where the file system can; false always writes them from memory.
    explicit AviWriter(int64_t riffLimit = kDefaultRiffLimit, bool copyRepeats = true);
    ~AviWriter(); // closes an open file, ignoring errors
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Whether the files created from now on copy repeated samples inside the
    // file (as copyRepeats above).
    void SetCopyRepeats(bool copy) { m_copyRepeats = copy; }
    // Creates the file, or cuts an existing one to nothing.
    bool Create(const QString& path);
    // Writes the headers of the one stream; the file has to be created.
    bool WriteHeader(const AviStreamFormat& format);
    // Appends `count` samples that all hold these bytes (count 0 writes nothing).
    bool WriteSample(const void* data, int64_t size, int count = 1);
    // The same for a sample gathered from several pieces of memory, in order.
    struct SamplePart {
        const void* data;
        size_t size;
    };
    bool WriteSample(const SamplePart* parts, size_t partCount, int count = 1);
    // Completes the file and closes it; false when any write failed or the
    // close itself did. Harmless when nothing is open.
    bool Close();
    // Closes without completing and removes the file: for a file that was
    // created but is not going to be a movie.
    void Discard();
    // Removes the file after a failed Close. Only a regular file is removed,
    // never a device or anything else the path may name.
    void RemoveFile();

    bool IsOpen() const { return m_fd >= 0; }
    bool Failed() const { return m_error != FileCause::none; }
    FileCause Error() const { return m_error; }
    const QString& Path() const { return m_path; }
    int64_t FrameCount() const { return m_totalFrames; }
    int RiffCount() const { return m_riffCount; }

private:
    struct ChunkEntry {
        int64_t offset; // of the chunk's header in the file
        uint32_t size;  // of its data, without padding
    };
    struct SegmentIndex {
        int64_t offset; // of the "ix00" chunk
        uint32_t size;  // of the whole chunk, header included
        uint32_t frames;
    };

    bool fail(FileCause cause);
    bool failErrno(int err);
    bool writeAll(const void* data, int64_t size, int64_t offset);
    bool append(const void* data, int64_t size);
    bool patch(int64_t offset, const void* data, int64_t size);
    bool patch32(int64_t offset, uint32_t value);
    bool startRiff(bool first);
    bool finishRiff(bool openDml);
    bool writeFrameChunk(const SamplePart* parts, size_t partCount, uint32_t size,
                         int64_t copyFrom);
    int64_t copyWithinFile(int64_t from, int64_t bytes);
    int64_t riffBytesWith(int64_t chunkBytes) const;
    bool finishHeaders();

    int m_fd = -1;
    QString m_path;
    bool m_regularFile = false;
    bool m_kernelCopy = true; // the file system copies ranges within the file
    FileCause m_error = FileCause::none;
    int64_t m_riffLimit;
    bool m_copyRepeats;
    AviStreamFormat m_format;
    uint32_t m_chunkId = 0;
    bool m_headerWritten = false;

    int64_t m_pos = 0;     // where the next byte goes
    int64_t m_avihPos = 0; // data of the main header
    int64_t m_strhPos = 0; // data of the stream header
    int64_t m_indxPos = 0; // the chunk reserved for the super index
    int64_t m_odmlPos = 0; // the chunk reserved for the "odml" list
    int64_t m_riffPos = 0; // the current RIFF list
    int64_t m_moviPos = 0; // the current "movi" list
    int m_riffCount = 0;

    std::vector<ChunkEntry> m_firstIndex; // the samples of the first RIFF list
    std::vector<ChunkEntry> m_segment;    // the samples of the current RIFF list
    std::vector<SegmentIndex> m_superIndex;
    int64_t m_totalFrames = 0;
    int64_t m_firstRiffFrames = 0;
    uint32_t m_largestSample = 0;
    std::vector<iovec> m_iovecs; // reused by every chunk written
};
