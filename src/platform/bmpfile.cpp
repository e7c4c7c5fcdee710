#include "platform/bmpfile.h"

#include "platform/cimage.h"

#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;

void put16(uchar* p, quint16 v) {
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}
void put32(uchar* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(v >> (8 * i));
}
quint16 get16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 get32(const uchar* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool readAll(int fd, uchar* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

bool WriteBmp24(QIODevice& device, const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_BGR888)
        return false;
    const qint64 pitch = image.bytesPerLine();
    const qint64 pixelBytes = pitch * image.height();
    const qint64 fileSize = kFileHeader + kInfoHeader + pixelBytes;
    if (fileSize > 0xFFFFFFFFLL)
        return false;

    uchar header[kFileHeader + kInfoHeader] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, quint32(fileSize));
    put32(header + 10, kFileHeader + kInfoHeader);
    uchar* info = header + kFileHeader;
    put32(info, kInfoHeader);
    put32(info + 4, quint32(image.width()));
    put32(info + 8, quint32(-image.height())); // top-down rows
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 20, quint32(pixelBytes));
    put32(info + 24, 2835); // 72 dpi
    put32(info + 28, 2835);

    return device.write(reinterpret_cast<const char*>(header), sizeof header) ==
               qint64(sizeof header) &&
           device.write(reinterpret_cast<const char*>(image.constBits()), pixelBytes) == pixelBytes;
}

bool ReadBmp24(const QString& path, QImage& image) {
    image = QImage();
    const QByteArray name = QFile::encodeName(path);
    Fd file;
    file.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0)
        return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    uchar header[kFileHeader + kInfoHeader];
    if (!readAll(file.fd, header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    const uchar* info = header + kFileHeader;
    const quint32 offset = get32(header + 10);
    const quint32 infoSize = get32(info);
    const qint32 width = qint32(get32(info + 4));
    const qint32 rawHeight = qint32(get32(info + 8));
    const quint16 planes = get16(info + 12);
    const quint16 bpp = get16(info + 14);
    const quint32 compression = get32(info + 16);
    if (infoSize < kInfoHeader || planes != 1 || bpp != 24 || compression != 0 || width < 1 ||
        rawHeight == 0 || rawHeight == INT32_MIN)
        return false;
    const bool topDown = rawHeight < 0;
    const qint64 height = topDown ? -qint64(rawHeight) : rawHeight;
    const qint64 pitch = (qint64(width) * 3 + 3) / 4 * 4;
    if (pitch * height > CImage::kMaxBytes || offset < kFileHeader + infoSize ||
        qint64(offset) + pitch * height > qint64(st.st_size))
        return false;

    QImage result(width, int(height), QImage::Format_BGR888);
    if (result.isNull() || result.bytesPerLine() != pitch)
        return false;
    if (::lseek(file.fd, offset, SEEK_SET) != off_t(offset) ||
        !readAll(file.fd, result.bits(), size_t(pitch * height)))
        return false;
    if (!topDown) {
        const auto row = std::make_unique<uchar[]>(size_t(pitch));
        for (qint64 y = 0; y < height / 2; ++y) {
            uchar* a = result.scanLine(int(y));
            uchar* b = result.scanLine(int(height - 1 - y));
            std::memcpy(row.get(), a, size_t(pitch));
            std::memcpy(a, b, size_t(pitch));
            std::memcpy(b, row.get(), size_t(pitch));
        }
    }
    image = std::move(result);
    return true;
}
