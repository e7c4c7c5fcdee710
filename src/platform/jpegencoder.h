#pragma once

#include <QByteArray>
#include <QImage>

class QIODevice;

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// JPEG files written by libjpeg-turbo straight from the rows the pixels lie
// in: 24-bit BMP rows (blue, green, red), RGB rows, or 32-bit rows, top row
// first, each handed over where it is, without a converted copy. The files
// are those Qt's own JPEG writer makes of the same picture, byte for byte
// (same library, same settings, same markers), so pictures written either
// way are interchangeable.

// The byte order of one pixel of the rows handed to the encoder.
enum class JpegPixels {
    Bgr,  // blue, green, red: 24-bit BMP rows, QImage::Format_BGR888
    Rgb,  // red, green, blue: QImage::Format_RGB888
    Bgrx, // blue, green, red, one byte unused: QImage::Format_RGB32 and
          // Format_ARGB32 in this machine's memory
};

// How the coefficients of a picture are quantized.
enum class JpegTables {
    Standard, // the example tables of the JPEG standard, made for photographs
    Flat,     // one step for every coefficient of both colour planes: the
              // smallest error for the size on pictures of windows and text,
              // whose detail lies in the high frequencies the standard tables
              // quantize most
};

// Everything about a JPEG file but its pixels.
struct JpegSettings {
    int quality = 75; // 0 to 100, libjpeg's scale of its tables
    JpegTables tables = JpegTables::Standard;
    bool optimizeCoding = false;      // Huffman tables made for each picture
    uint8_t densityUnit = 1;          // JFIF: 1 dots per inch, 2 dots per cm
    uint16_t xDensity = 100;          //
    uint16_t yDensity = 100;          //
    std::vector<QByteArray> comments; // one COM marker each, in order
    QByteArray iccProfile;            // APP2 markers, when not empty
};

// The settings Qt's JPEG writer takes for image: quality 0 to 100, any
// negative value giving its default of 75, more than 100 taken as 100; the
// density from the image's dots per metre, in whichever unit states it more
// exactly; a comment "key: value" for each of the image's texts, keys sorted;
// the image colour space's ICC profile.
JpegSettings JpegSettingsOf(const QImage& image, int quality = -1);

// Where a JPEG file goes, a piece at a time.
class JpegOutput {
public:
    virtual ~JpegOutput() = default;
    // False when the bytes could not be taken: the encoding then fails.
    virtual bool Write(const uchar* data, size_t size) = 0;
};

// Collects a JPEG file in memory.
class JpegMemoryOutput : public JpegOutput {
public:
    explicit JpegMemoryOutput(QByteArray& bytes) : m_bytes(bytes) { m_bytes.resize(0); }
    bool Write(const uchar* data, size_t size) override;

private:
    QByteArray& m_bytes;
};

// Writes a JPEG file to an open device (a file): the device's own error says
// why a write failed.
class JpegDeviceOutput : public JpegOutput {
public:
    explicit JpegDeviceOutput(QIODevice& device) : m_device(device) {}
    bool Write(const uchar* data, size_t size) override;

private:
    QIODevice& m_device;
};

// Hands the rows of a picture to the encoder, top row first.
class JpegRows {
public:
    virtual ~JpegRows() = default;
    // Points rows[0], rows[1]... at the next rows, at most `most` of them,
    // and returns how many; 0 when they cannot be had (a read failed): the
    // encoding then fails. The rows stay valid until the next call.
    virtual int Next(const uchar** rows, int most) = 0;
};

// Rows that lie in memory one after another, `pitch` bytes apart, the top
// one at `top`; below the last of `count` rows the picture goes on black up
// to its height (a page shorter than its export picture).
class JpegMemoryRows : public JpegRows {
public:
    JpegMemoryRows(const uchar* top, ptrdiff_t pitch, int count, int height, size_t rowBytes);
    int Next(const uchar** rows, int most) override;

private:
    const uchar* m_top;
    ptrdiff_t m_pitch;
    int m_count;
    int m_height;
    int m_next = 0;
    std::vector<uchar> m_black;
};

// One libjpeg compressor, used for one picture after another on one thread.
class JpegEncoder {
public:
    JpegEncoder();
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // Encodes a picture of width x height whose rows come from rows. False
    // when the size is not one a JPEG file can have (1 to 65500 each way),
    // when rows or output fail, or when libjpeg gives up (out of memory);
    // what was written to output by then is no picture.
    bool Encode(int width, int height, JpegPixels pixels, const JpegSettings& settings,
                JpegRows& rows, JpegOutput& output);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The layout the encoder takes image's rows in as they are; false for a
// format it does not take (those are converted to RGB first).
bool JpegPixelsOf(QImage::Format format, JpegPixels& pixels);

// The image as Qt's JPEG writer writes image.convertToFormat(Format_RGB888)
// with these settings: its rows handed over as they are when the encoder
// takes their format, else converted once.
bool EncodeJpeg(const QImage& image, const JpegSettings& settings, JpegOutput& output);
// The same into memory, with the settings Qt takes for the image at quality.
bool EncodeJpeg(const QImage& image, int quality, QByteArray& out);
