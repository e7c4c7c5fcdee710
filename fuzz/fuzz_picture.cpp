// Feeds arbitrary bytes to the picture reader as a picture file. Whatever the
// bytes, the read must end with a picture or with none, in bounded memory and
// without undefined behaviour; a picture that was read must be a 24-bit
// picture of a size the program takes, which the BMP writer writes and the
// reader reads back unchanged.
#include "platform/bmpfile.h"
#include "platform/cimage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// The picture files live in memory: regular files, as the reader demands.
int g_input = -1;
QString g_inputPath;
QString g_outputPath;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString memoryFile(const char* name, int* fd) {
    *fd = memfd_create(name, MFD_CLOEXEC);
    if (*fd < 0)
        std::abort();
    return QStringLiteral("/proc/self/fd/%1").arg(*fd);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(quiet); // decoders complain about every bad file
    g_inputPath = memoryFile("picture", &g_input);
    int output = -1;
    g_outputPath = memoryFile("written", &output);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(g_input, 0) != 0 || (size > 0 && pwrite(g_input, data, size, 0) != ssize_t(size)))
        std::abort();
    CImage image;
    if (!image.Load(g_inputPath)) {
        if (!image.IsNull())
            std::abort();
        return 0;
    }
    if (image.GetBPP() != 24 || !CImage::SizeFits(image.GetWidth(), image.GetHeight()))
        std::abort();
    QFile written(g_outputPath);
    if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !WriteBmp24(written, image.image()) || !written.flush())
        std::abort();
    written.close();
    CImage back;
    if (!back.Load(g_outputPath) || back.image() != image.image())
        std::abort();
    return 0;
}
