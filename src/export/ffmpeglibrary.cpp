#include "export/ffmpeglibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace {
#define PICTRA_TEXT(x) #x
#define PICTRA_VERSION_TEXT(x) PICTRA_TEXT(x)

// The file of each library, by the major version of its headers.
constexpr const char* kAvutil = "libavutil.so." PICTRA_VERSION_TEXT(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." PICTRA_VERSION_TEXT(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." PICTRA_VERSION_TEXT(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." PICTRA_VERSION_TEXT(LIBSWSCALE_VERSION_MAJOR);

struct Opened {
    FfmpegLibrary functions;
    QString why; // empty when every function was found
};

// A library of another build, without a function the movies use.
QString missing(const char* file, const char* function) {
    return QCoreApplication::translate("VideoExport", "FFmpeg のライブラリ %1 に %2 がありません。")
        .arg(QLatin1String(file), QLatin1String(function));
}

Opened open() {
    Opened opened;
    struct Library {
        const char* file;
        void* handle;
    };
    // In the order they need each other. They stay open for the process's life.
    Library avutil{kAvutil, nullptr}, swscale{kSwscale, nullptr}, avcodec{kAvcodec, nullptr},
        avformat{kAvformat, nullptr};
    for (Library* library : {&avutil, &swscale, &avcodec, &avformat}) {
        library->handle = ::dlopen(library->file, RTLD_NOW | RTLD_LOCAL);
        if (!library->handle) {
            const char* error = ::dlerror();
            opened.why =
                QCoreApplication::translate("VideoExport",
                                            "FFmpeg のライブラリ %1 を読み込めません (%2)。")
                    .arg(QLatin1String(library->file), QString::fromLocal8Bit(error ? error : "?"));
            return opened;
        }
    }
#define PICTRA_FFMPEG_FIND(library, name)                                                          \
    opened.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library.handle, #name));   \
    if (!opened.functions.name) {                                                                  \
        opened.why = missing(library.file, #name);                                                 \
        return opened;                                                                             \
    }
    PICTRA_FFMPEG_FUNCTIONS(PICTRA_FFMPEG_FIND)
#undef PICTRA_FFMPEG_FIND
    return opened;
}

const Opened& opened() {
    static const Opened library = open();
    return library;
}
} // namespace

bool OpenFfmpeg(QString* why) {
    if (why)
        *why = opened().why;
    return opened().why.isEmpty();
}

const FfmpegLibrary& Ffmpeg() {
    return opened().functions;
}
