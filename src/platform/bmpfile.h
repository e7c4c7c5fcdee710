#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// 24-bit uncompressed BMP files, the project folder's picture format. The writer
// stores rows top-down (a negative height), so the image's rows go to the file
// in one write; the reader takes both row orders, and checks every other BMP
// before a general decoder may see it: such decoders make up the pixels a
// damaged file lacks.

// Writes a Format_BGR888 image to an open device. False when the image cannot
// be stored as one (another format, more than 4 GB) or the device refused a
// write: the device's own error then says why.
bool WriteBmp24(QIODevice& device, const QImage& image);

class PictureBudget;
class RegularFile;

// What reading a file as a BMP gave.
enum class BmpRead {
    Done,     // a 24-bit uncompressed BMP, read into the image
    NotBmp,   // not a BMP file: another decoder may know it
    OtherBmp, // an uncompressed BMP of another depth whose file holds all its
              // pixels: a general decoder may read it
    Broken,   // a BMP that must not be decoded: damaged headers, pixels that
              // would come from the headers, a file cut short, a size beyond
              // CImage::SizeFits, run-length coding, or a read that failed
    NoMemory, // a sound 24-bit BMP whose pixels the budget or the memory
              // could not hold
};

// Reads a 24-bit uncompressed BMP, either row order, straight into a
// Format_BGR888 image; for any other file the image is left null. The pixels
// are taken from the budget, when one is given, before they are allocated.
BmpRead ReadBmp(RegularFile& file, QImage& image, PictureBudget* budget = nullptr);
// What ReadBmp would give, from the headers and the file's size alone: Done
// for a 24-bit uncompressed BMP whose file holds every pixel (size then says
// its width and height), OtherBmp with its size for a BMP a general decoder
// may read, NotBmp or Broken as above. Reads no pixels.
BmpRead ReadBmpSize(RegularFile& file, QSize& size);

// Where the pixels of a 24-bit uncompressed BMP lie in its file.
struct BmpLayout {
    qint64 offset = 0; // of the first row stored
    qint64 pitch = 0;  // bytes from one stored row to the next
    int width = 0;
    int height = 0;
    bool topDown = false; // rows stored top row first (else bottom row first)
};
// For a 24-bit uncompressed BMP whose file holds every pixel (Done as
// ReadBmp would give it): true and where its rows lie. False for any other
// file. Reads no pixels.
bool ReadBmpLayout(RegularFile& file, BmpLayout& layout);
