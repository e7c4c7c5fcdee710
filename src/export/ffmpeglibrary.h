#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <QString>

// The functions of FFmpeg's libraries that the movies use, each with the
// library it comes from.
#define PICTRA_FFMPEG_FUNCTIONS(X)                                                                 \
    X(avutil, av_dict_free)                                                                        \
    X(avutil, av_dict_set)                                                                         \
    X(avutil, av_dict_set_int)                                                                     \
    X(avutil, av_frame_alloc)                                                                      \
    X(avutil, av_frame_clone)                                                                      \
    X(avutil, av_frame_free)                                                                       \
    X(avutil, av_frame_get_buffer)                                                                 \
    X(avutil, av_frame_is_writable)                                                                \
    X(avutil, av_log_set_callback)                                                                 \
    X(avutil, av_strerror)                                                                         \
    X(avcodec, av_packet_alloc)                                                                    \
    X(avcodec, av_packet_free)                                                                     \
    X(avcodec, av_packet_move_ref)                                                                 \
    X(avcodec, av_packet_rescale_ts)                                                               \
    X(avcodec, avcodec_alloc_context3)                                                             \
    X(avcodec, avcodec_find_encoder_by_name)                                                       \
    X(avcodec, avcodec_free_context)                                                               \
    X(avcodec, avcodec_open2)                                                                      \
    X(avcodec, avcodec_parameters_from_context)                                                    \
    X(avcodec, avcodec_receive_packet)                                                             \
    X(avcodec, avcodec_send_frame)                                                                 \
    X(avformat, av_interleaved_write_frame)                                                        \
    X(avformat, av_write_trailer)                                                                  \
    X(avformat, avformat_alloc_output_context2)                                                    \
    X(avformat, avformat_free_context)                                                             \
    X(avformat, avformat_new_stream)                                                               \
    X(avformat, avformat_write_header)                                                             \
    X(avformat, avio_closep)                                                                       \
    X(avformat, avio_open)                                                                         \
    X(swscale, sws_freeContext)                                                                    \
    X(swscale, sws_getCoefficients)                                                                \
    X(swscale, sws_getContext)                                                                     \
    X(swscale, sws_scale)                                                                          \
    X(swscale, sws_setColorspaceDetails)

// FFmpeg's libraries, opened when the first movie is made rather than linked
// into the program: linked, they and the codec libraries they need (well over
// a hundred files) took most of the program's start-up. They are the
// libraries of the major versions the program was built against.
struct FfmpegLibrary {
#define PICTRA_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    PICTRA_FFMPEG_FUNCTIONS(PICTRA_FFMPEG_MEMBER)
#undef PICTRA_FFMPEG_MEMBER
};

// Opens the libraries on the first call (from any thread); false, with why
// set when given, when a library or one of its functions cannot be had.
bool OpenFfmpeg(QString* why = nullptr);
// Their functions, once OpenFfmpeg has returned true.
const FfmpegLibrary& Ffmpeg();
