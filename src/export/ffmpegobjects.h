#pragma once

// FFmpeg's objects, each owned by a unique_ptr that frees it with FFmpeg's
// own function, and its error codes as text. Only once OpenFfmpeg succeeded.

#include "export/ffmpeglibrary.h"

#include <QString>

#include <memory>

struct AvFrameFree {
    void operator()(AVFrame* f) const { Ffmpeg().av_frame_free(&f); }
};
struct AvPacketFree {
    void operator()(AVPacket* p) const { Ffmpeg().av_packet_free(&p); }
};
struct AvCodecContextFree {
    void operator()(AVCodecContext* c) const { Ffmpeg().avcodec_free_context(&c); }
};
struct SwsContextFree {
    void operator()(SwsContext* s) const { Ffmpeg().sws_freeContext(s); }
};
// An output context with its file, closed (if open) before it is freed.
struct AvOutputFree {
    void operator()(AVFormatContext* f) const {
        if (f->pb && !(f->oformat->flags & AVFMT_NOFILE))
            Ffmpeg().avio_closep(&f->pb);
        Ffmpeg().avformat_free_context(f);
    }
};
struct AvDictionaryFree {
    void operator()(AVDictionary* d) const { Ffmpeg().av_dict_free(&d); }
};

using AvFrame = std::unique_ptr<AVFrame, AvFrameFree>;
using AvPacket = std::unique_ptr<AVPacket, AvPacketFree>;
using AvCodecContext = std::unique_ptr<AVCodecContext, AvCodecContextFree>;
using SwsScaler = std::unique_ptr<SwsContext, SwsContextFree>;
using AvOutput = std::unique_ptr<AVFormatContext, AvOutputFree>;

inline QString AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (Ffmpeg().av_strerror(code, text, sizeof text) < 0)
        return QStringLiteral("FFmpeg error %1").arg(code);
    return QString::fromLocal8Bit(text);
}
