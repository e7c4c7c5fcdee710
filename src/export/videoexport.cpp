#include "export/videoexport.h"

#include "export/exportbudget.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "export/ffmpegobjects.h"
#include "export/gifpalette.h"
#include "export/pagefile.h"
#include "export/pagepipeline.h"
#include "platform/fileerror.h"
#include "platform/stagedfile.h"

extern "C" {
#include <QCoreApplication>
#include <libavutil/opt.h>
}

#include <QDir>
#include <QThread>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
// FFmpeg's own account of an error, kept for the message rather than printed.
std::mutex g_logMutex;
QString g_lastLog;

void keepLog(void*, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    const std::lock_guard lock(g_logMutex);
    g_lastLog = QString::fromLocal8Bit(line).trimmed();
}

QString lastLog() {
    const std::lock_guard lock(g_logMutex);
    return g_lastLog;
}

constexpr int kMaxGifSide = 65535;
// Threads of the H.264 encoder: each of them holds frames of its own (the
// one it codes, the one it makes), so more of them cost memory for little
// speed, the frames being made on other threads.
constexpr int kH264Threads = 6;
// Threads of the VP9 encoder in its real-time mode: more add no speed.
constexpr int kVp9Threads = 4;
// Threads that make the frames from the pages for the encoder.
constexpr int kFrameMakers = 4;
// The longest a movie goes without a key frame, in seconds: where a player
// can start, or jump to.
constexpr int kKeyFrameSeconds = 120;

struct Codec {
    const char* container; // FFmpeg's muxer
    const char* encoder;   // FFmpeg's encoder
    const char* name;      // for the messages
    AVPixelFormat pixels;
    AVRational timeBase;
};

Codec codecOf(VideoFormat format) {
    switch (format) {
    case VideoFormat::WebM:
        return {"webm", "libvpx-vp9", "VP9", AV_PIX_FMT_YUV420P, {1, 1000}};
    case VideoFormat::Gif:
        return {"gif", "gif", "GIF", AV_PIX_FMT_PAL8, {1, 100}};
    case VideoFormat::Mp4:
        break;
    }
    return {"mp4", "libx264", "H.264", AV_PIX_FMT_YUV420P, {1, 1000}};
}

// FFmpeg's reading of a picture's rows as they are in memory.
AVPixelFormat sourceFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR888:
        return AV_PIX_FMT_BGR24;
    case QImage::Format_RGB888:
        return AV_PIX_FMT_RGB24;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// The scaler from a page of `page` size, its rows as `from`, into `rect` of
// a frame as `to`: from full-range RGB to BT.709, limited range for YUV.
SwsScaler newScaler(QSize page, AVPixelFormat from, const QRect& rect, AVPixelFormat to) {
    SwsScaler scaler(Ffmpeg().sws_getContext(
        page.width(), page.height(), from, rect.width(), rect.height(), to,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (scaler && to == AV_PIX_FMT_YUV420P) {
        const int* rgb = Ffmpeg().sws_getCoefficients(SWS_CS_DEFAULT);
        const int* yuv = Ffmpeg().sws_getCoefficients(SWS_CS_ITU709);
        if (Ffmpeg().sws_setColorspaceDetails(scaler.get(), rgb, 1, yuv, 0, 0, 1 << 16, 1 << 16) <
            0)
            scaler.reset();
    }
    return scaler;
}

// Where the rectangle's pixels start in each of the planes.
void rectPlanes(const QRect& rect, AVPixelFormat to, uint8_t* const planes[4], const int strides[4],
                uint8_t* dst[4]) {
    const bool yuv = to == AV_PIX_FMT_YUV420P;
    dst[0] = planes[0] + ptrdiff_t(rect.y()) * strides[0] + rect.x() * (yuv ? 1 : 3);
    for (int p = 1; p < 4; ++p)
        dst[p] = yuv && p < 3 ? planes[p] + ptrdiff_t(rect.y() / 2) * strides[p] + rect.x() / 2
                              : nullptr;
}

// The page scaled into the rectangle of the planes (already black).
bool scaleInto(const QImage& page, const QRect& rect, AVPixelFormat to, uint8_t* const planes[4],
               const int strides[4]) {
    QImage source = page;
    AVPixelFormat from = sourceFormat(source.format());
    if (from == AV_PIX_FMT_NONE) {
        source = page.convertToFormat(QImage::Format_RGB888);
        from = AV_PIX_FMT_RGB24;
    }
    if (source.isNull())
        return false;
    const SwsScaler scaler = newScaler(source.size(), from, rect, to);
    if (!scaler)
        return false;
    const uint8_t* src[4] = {source.constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(source.bytesPerLine()), 0, 0, 0};
    uint8_t* dst[4] = {};
    rectPlanes(rect, to, planes, strides, dst);
    return Ffmpeg().sws_scale(scaler.get(), src, srcStride, 0, source.height(), dst, strides) > 0;
}

// What scaling the rows of a page's file came to.
enum class FileScale { Done, ReadFailed, Failed };

// The page's rows read from its file a strip at a time and scaled into the
// rectangle of the planes (already black), so that no picture of the whole
// page is made: the strips of a bottom-up file are scaled where they lie,
// their rows a negative stride apart.
FileScale scaleFileInto(PageFile& file, const QRect& rect, AVPixelFormat to,
                        uint8_t* const planes[4], const int strides[4]) {
    const int height = file.Height();
    const SwsScaler scaler = newScaler(QSize(file.Width(), height), AV_PIX_FMT_BGR24, rect, to);
    if (!scaler)
        return FileScale::Failed;
    uint8_t* dst[4] = {};
    rectPlanes(rect, to, planes, strides, dst);
    BmpFileRows rows = file.Rows(height, height);
    constexpr int kStrip = 64;
    const uchar* strip[kStrip] = {};
    for (int y = 0; y < height;) {
        const int n = rows.Next(strip, kStrip);
        if (n <= 0)
            return rows.Failed() ? FileScale::ReadFailed : FileScale::Failed;
        const uint8_t* src[4] = {strip[0], nullptr, nullptr, nullptr};
        const int stride = n > 1 ? int(strip[1] - strip[0]) : file.Width() * 3;
        const int srcStride[4] = {stride, 0, 0, 0};
        if (Ffmpeg().sws_scale(scaler.get(), src, srcStride, y, n, dst, strides) < 0)
            return FileScale::Failed;
        y += n;
    }
    return FileScale::Done;
}

AvFrame newFrame(AVPixelFormat format, QSize size) {
    AvFrame frame(Ffmpeg().av_frame_alloc());
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    if (Ffmpeg().av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

// The movie's frames once the encoder is done with them, for the next pages:
// fresh memory for every frame costs more in page faults than the scaling.
class FramePool {
public:
    FramePool(AVPixelFormat format, QSize size) : m_format(format), m_size(size) {}

    // A frame of the movie's format and size, its pixels as they were left.
    AvFrame Take() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                AvFrame frame = std::move(m_free.back());
                m_free.pop_back();
                return frame;
            }
        }
        return newFrame(m_format, m_size);
    }
    // Keeps a frame that nothing else refers to any more.
    void Give(AvFrame frame) {
        if (!frame || frame->format != m_format || !Ffmpeg().av_frame_is_writable(frame.get()))
            return;
        frame->pts = AV_NOPTS_VALUE;
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        const std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(frame));
    }

private:
    const AVPixelFormat m_format;
    const QSize m_size;
    std::mutex m_mutex;
    std::vector<AvFrame> m_free;
};

// A YUV frame made black outside rect, once the page was scaled into it:
// the scaler may write a few pixels past the rectangle's right edge.
void blackOutside(AVFrame& frame, const QRect& rect, QSize size) {
    // Black in limited range.
    const uint8_t black[3] = {16, 128, 128};
    for (int p = 0; p < 3; ++p) {
        const int shift = p == 0 ? 0 : 1; // the colour planes are half the size
        const int width = (size.width() + shift) >> shift;
        const int rows = (size.height() + shift) >> shift;
        const int top = rect.y() >> shift, bottom = (rect.y() + rect.height()) >> shift;
        const int left = rect.x() >> shift, right = (rect.x() + rect.width()) >> shift;
        for (int y = 0; y < rows; ++y) {
            uint8_t* row = frame.data[p] + ptrdiff_t(y) * frame.linesize[p];
            if (y < top || y >= bottom) {
                std::memset(row, black[p], size_t(width));
                continue;
            }
            std::memset(row, black[p], size_t(left));
            std::memset(row + right, black[p], size_t(width - right));
        }
    }
}

// A page's frame, ready for the encoder; null when it cannot be made.
AvFrame makeFrame(const QImage& page, const Codec& codec, QSize size, FramePool& pool) {
    if (codec.pixels == AV_PIX_FMT_YUV420P) {
        AvFrame frame = pool.Take();
        if (!frame)
            return nullptr;
        const QRect rect = LetterboxRect(page.size(), size, true);
        if (!scaleInto(page, rect, AV_PIX_FMT_YUV420P, frame->data, frame->linesize))
            return nullptr;
        blackOutside(*frame, rect, size);
        return frame;
    }
    // GIF: the picture on black in RGB, then its own palette.
    QImage rgb(size, QImage::Format_RGB888);
    if (rgb.isNull())
        return nullptr;
    rgb.fill(Qt::black);
    uint8_t* planes[4] = {rgb.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(rgb.bytesPerLine()), 0, 0, 0};
    if (!scaleInto(page, LetterboxRect(page.size(), size, false), AV_PIX_FMT_RGB24, planes,
                   strides))
        return nullptr;
    AvFrame frame = pool.Take();
    if (!frame)
        return nullptr;
    MakeGifPalette(rgb.constBits(), rgb.bytesPerLine(), size.width(), size.height(), frame->data[0],
                   frame->linesize[0], reinterpret_cast<uint32_t*>(frame->data[1]));
    return frame;
}

struct PageFrame {
    AvFrame frame;
    bool hadPicture = false;
};

// The message for a failed FFmpeg step on the movie's file.
QString failure(const QString& shown, const QString& what, int code) {
    // FFmpeg's codes for system errors are the negated errno values.
    if (code < 0 && -code < 4096) {
        const FileCause cause = CauseFromErrno(-code);
        if (cause != FileCause::generic && cause != FileCause::none)
            return QStringLiteral("%1\n%2").arg(what, FileErrorText(cause, shown));
    }
    const QString told = lastLog();
    return QStringLiteral("%1\n%2 (%3)")
        .arg(what, shown, told.isEmpty() ? AvErrorText(code) : told);
}

class VideoWriter {
public:
    VideoWriter(const CData& data, const QString& path, const VideoOptions& options)
        : m_data(data), m_path(path), m_shown(QDir::toNativeSeparators(path)), m_options(options),
          m_codec(codecOf(options.format)), m_size(VideoFrameSize(options.format, options.size)) {}

    ExportOutcome Run(ExportTicker& ticker) {
        const QString cannot =
            QCoreApplication::translate("VideoExport", "動画を書き出せませんでした。");
        if (m_options.frameSeconds < 1)
            return ExportOutcome::Failure(QCoreApplication::translate(
                "VideoExport", "1 ページを表示する秒数は 1 以上にしてください。"));
        if (m_size.isEmpty())
            return ExportOutcome::Failure(
                QCoreApplication::translate("VideoExport", "動画の大きさ %1 x %2 は使えません。")
                    .arg(m_options.size.width())
                    .arg(m_options.size.height()));
        const AVCodec* encoder = Ffmpeg().avcodec_find_encoder_by_name(m_codec.encoder);
        if (!encoder)
            return ExportOutcome::Failure(
                QCoreApplication::translate(
                    "VideoExport", "%1 のエンコーダー (%2) がこのシステムの FFmpeg にありません。")
                    .arg(QLatin1String(m_codec.name), QLatin1String(m_codec.encoder)));

        FileCause cause = FileCause::none;
        StagedFile staged(m_path); // after the output below goes, the file goes
        if (!staged.Create(&cause))
            return ExportOutcome::Failure(cannot + u'\n' + FileErrorText(cause, m_shown));
        AVFormatContext* raw = nullptr;
        int ret = Ffmpeg().avformat_alloc_output_context2(
            &raw, nullptr, m_codec.container, QFile::encodeName(staged.Path()).constData());
        AvOutput output(raw);
        if (ret < 0 || !output)
            return ExportOutcome::Failure(failure(m_shown, cannot, ret));
        AVStream* stream = Ffmpeg().avformat_new_stream(output.get(), nullptr);
        AvCodecContext context(Ffmpeg().avcodec_alloc_context3(encoder));
        if (!stream || !context)
            return ExportOutcome::Failure(failure(m_shown, cannot, AVERROR(ENOMEM)));
        m_cores = m_options.threads > 0 ? m_options.threads : QThread::idealThreadCount();
        Configure(*context, *output);
        AVDictionary* encoderOptions = nullptr;
        EncoderOptions(&encoderOptions);
        ret = Ffmpeg().avcodec_open2(context.get(), encoder, &encoderOptions);
        Ffmpeg().av_dict_free(&encoderOptions);
        if (ret < 0)
            return ExportOutcome::Failure(
                failure(m_shown,
                        QCoreApplication::translate(
                            "VideoExport", "%1 のエンコーダーが %2 x %3 の動画を作れませんでした。")
                            .arg(QLatin1String(m_codec.name))
                            .arg(m_size.width())
                            .arg(m_size.height()),
                        ret));
        if ((ret = Ffmpeg().avcodec_parameters_from_context(stream->codecpar, context.get())) < 0)
            return ExportOutcome::Failure(failure(m_shown, cannot, ret));
        stream->time_base = context->time_base;
        if (!(output->oformat->flags & AVFMT_NOFILE) &&
            (ret = Ffmpeg().avio_open(&output->pb, QFile::encodeName(staged.Path()).constData(),
                                      AVIO_FLAG_WRITE)) < 0)
            return ExportOutcome::Failure(failure(m_shown, cannot, ret));
        AVDictionary* muxerOptions = nullptr;
        if (m_options.format == VideoFormat::Mp4)
            Ffmpeg().av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
        if (m_options.format == VideoFormat::Gif)
            Ffmpeg().av_dict_set_int(&muxerOptions, "final_delay", GifFrameDelay(), 0);
        ret = Ffmpeg().avformat_write_header(output.get(), &muxerOptions);
        Ffmpeg().av_dict_free(&muxerOptions);
        if (ret < 0)
            return ExportOutcome::Failure(failure(m_shown, cannot, ret));
        // Only the trailer frees what the muxer holds (a GIF's last packet):
        // a movie given up is finished too, into the file that then goes.
        struct Trailer {
            AVFormatContext* output;
            bool written = false;
            ~Trailer() {
                if (!written)
                    Ffmpeg().av_write_trailer(output);
            }
        } trailer{output.get()};

        ExportOutcome outcome = EncodeInOrder(ticker, *context, *output, *stream);
        if (!outcome.Ok())
            return outcome;
        trailer.written = true;
        if ((ret = Ffmpeg().av_write_trailer(output.get())) < 0)
            return ExportOutcome::Failure(failure(m_shown, cannot, ret));
        if (!(output->oformat->flags & AVFMT_NOFILE)) {
            // The last bytes reach the file here; a full disk shows now.
            ret = output->pb->error;
            const int closed = Ffmpeg().avio_closep(&output->pb);
            if (ret < 0 || closed < 0)
                return ExportOutcome::Failure(failure(m_shown, cannot, ret < 0 ? ret : closed));
        }
        if (!staged.Commit(&cause))
            return ExportOutcome::Failure(cannot + u'\n' + FileErrorText(cause, m_shown));
        return outcome;
    }

private:
    static QString Cannot() {
        return QCoreApplication::translate("VideoExport", "動画を書き出せませんでした。");
    }

    // The frame of page i, made on a worker thread; null frame when the page
    // has no picture or it could not be made (hadPicture tells which).
    PageFrame MakePageFrame(int i) const {
        PageFrame made;
        // A YUV frame of the page's own height is converted from the rows of
        // the page's file as they are read, when the page can be read that
        // way; a file that changed since is read through the store like the
        // other pages. (Scaled a strip at a time, a page's last colour column
        // would come out a little unlike the page scaled whole.)
        const StoredPicture& stored = m_data.pages[size_t(i)].image;
        const QRect rect = LetterboxRect(stored.Size(), m_size, true);
        PageFile file;
        if (m_codec.pixels == AV_PIX_FMT_YUV420P && rect.height() == stored.GetHeight() &&
            file.Open(stored)) {
            AvFrame frame = m_frames.Take();
            if (!frame)
                return made;
            const FileScale scaled =
                scaleFileInto(file, rect, AV_PIX_FMT_YUV420P, frame->data, frame->linesize);
            made.hadPicture = scaled != FileScale::ReadFailed;
            if (scaled == FileScale::Done) {
                blackOutside(*frame, rect, m_size);
                made.frame = std::move(frame);
                return made;
            }
            m_frames.Give(std::move(frame));
            if (made.hadPicture)
                return made;
        }
        const QImage page = ExportPagePicture(m_data, i);
        made.hadPicture = !page.isNull();
        if (made.hadPicture)
            made.frame = makeFrame(page, m_codec, m_size, m_frames);
        return made;
    }

    // One encoder for the whole movie, the frames made ahead on other
    // threads. An H.264 or VP9 encoder holds tens of megabytes of frames and
    // tables at full HD, so there is only one, whatever the pages; its own
    // threads keep the cores busy (GIF: its encoder keeps the previous frame
    // to store only what changed).
    ExportOutcome EncodeInOrder(ExportTicker& ticker, AVCodecContext& context,
                                AVFormatContext& output, AVStream& stream) {
        AvPacket packet(Ffmpeg().av_packet_alloc());
        if (!packet)
            return ExportOutcome::Failure(failure(m_shown, Cannot(), AVERROR(ENOMEM)));
        const int total = m_data.PageCount();
        // A movie frame in YUV takes 1.5 bytes a pixel, its page being read a
        // strip at a time or lent by the store; a GIF frame is made from a
        // picture in RGB.
        const bool yuv = m_codec.pixels == AV_PIX_FMT_YUV420P;
        const int64_t frameBytes = yuv ? PictureBytes(m_size) * 3 / 8 : PictureBytes(m_size) * 2;
        PagePipeline<PageFrame> frames(
            total, [this](int i) { return MakePageFrame(i); },
            yuv ? std::min(m_cores, kFrameMakers) : m_options.threads, frameBytes,
            m_options.memoryBudget);
        ExportOutcome outcome;
        int64_t pts = 0;
        const int64_t step = FrameStep();
        const int repeats = FramesPerPage();
        int ret = 0;
        for (int i = 0; i < total; ++i) {
            if (ticker.StopAsked())
                return ExportOutcome::Cancel();
            PageFrame page = std::move(*frames.Next());
            if (!page.hadPicture) {
                ++outcome.missingPictures;
            } else if (!page.frame) {
                return ExportOutcome::Failure(PageFailure(i));
            } else {
                for (int r = 0; r < repeats; ++r) {
                    AvFrame frame(r + 1 < repeats ? Ffmpeg().av_frame_clone(page.frame.get())
                                                  : page.frame.release());
                    if (!frame)
                        return ExportOutcome::Failure(failure(m_shown, Cannot(), AVERROR(ENOMEM)));
                    frame->pts = pts;
                    pts += step;
                    if ((ret = Ffmpeg().avcodec_send_frame(&context, frame.get())) < 0 ||
                        (ret = Drain(context, output, stream, *packet)) < 0)
                        return ExportOutcome::Failure(failure(m_shown, Cannot(), ret));
                    m_frames.Give(std::move(frame));
                }
            }
            ticker.SetDone(i + 1);
        }
        if (ticker.StopAsked())
            return ExportOutcome::Cancel();
        if (pts == 0)
            return ExportOutcome::Failure(NoPictures());
        if ((ret = Ffmpeg().avcodec_send_frame(&context, nullptr)) < 0 ||
            (ret = Drain(context, output, stream, *packet)) < 0)
            return ExportOutcome::Failure(failure(m_shown, Cannot(), ret));
        return outcome;
    }

    static QString PageFailure(int page) { return PagePictureFailure(page); }
    static QString NoPictures() {
        return QCoreApplication::translate("VideoExport", "画像のあるページがありません。");
    }

    // How many time-base steps a frame is shown, and how many frames a page
    // takes (a GIF frame is shown at most kGifLongestFrameSeconds).
    int FramesPerPage() const {
        if (m_options.format != VideoFormat::Gif)
            return 1;
        return (m_options.frameSeconds + kGifLongestFrameSeconds - 1) / kGifLongestFrameSeconds;
    }
    int64_t FrameStep() const {
        const int64_t ticks = int64_t(m_options.frameSeconds) * m_codec.timeBase.den;
        return ticks / FramesPerPage();
    }
    int64_t GifFrameDelay() const { return FrameStep(); }

    void Configure(AVCodecContext& c, const AVFormatContext& output) const {
        c.width = m_size.width();
        c.height = m_size.height();
        c.pix_fmt = m_codec.pixels;
        c.time_base = m_codec.timeBase;
        c.framerate = AVRational{1, m_options.frameSeconds};
        c.sample_aspect_ratio = AVRational{1, 1};
        c.thread_count = 0; // the encoder's own choice: every core
        if (m_codec.pixels == AV_PIX_FMT_YUV420P) {
            c.colorspace = AVCOL_SPC_BT709;
            c.color_primaries = AVCOL_PRI_BT709;
            c.color_trc = AVCOL_TRC_BT709;
            c.color_range = AVCOL_RANGE_MPEG;
            c.gop_size = std::max(1, kKeyFrameSeconds / m_options.frameSeconds);
            c.max_b_frames = 0;
            c.thread_count = std::min(m_cores, m_options.format == VideoFormat::Mp4 ? kH264Threads
                                                                                    : kVp9Threads);
        }
        if (output.oformat->flags & AVFMT_GLOBALHEADER)
            c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }

    void EncoderOptions(AVDictionary** options) const {
        switch (m_options.format) {
        case VideoFormat::Mp4:
            // Still pictures of windows: sharp text matters more than motion.
            Ffmpeg().av_dict_set(options, "preset", "veryfast", 0);
            Ffmpeg().av_dict_set(options, "tune", "stillimage", 0);
            // A constant quantizer, full-pixel motion search, no weighted
            // prediction and no scene cut detection: then the encoder makes no
            // quarter-size copy of each frame to look ahead at, nor half-pixel
            // copies of its reference, and holds a third of the memory. Pages
            // that scroll move by whole pixels, and each page is a frame of
            // its own: the pages come out as sharp as with a rate factor of
            // 20, in a few per cent more bytes.
            Ffmpeg().av_dict_set(options, "qp", "20", 0);
            Ffmpeg().av_dict_set(options, "x264-params",
                                 "subme=0:weightp=0:scenecut=0:sync-lookahead=0", 0);
            break;
        case VideoFormat::WebM:
            // libvpx's real-time mode at its fastest speed. One VP9 encoder
            // holds about 190 MiB of frames at full HD whatever it is set to,
            // so the movie has one encoder; in its good mode that encoder
            // keeps only two or three cores busy and takes about eight times
            // as long, for the same quality in 7% fewer bytes. A rate factor
            // of 29 gives the good mode's quality of 30. (The stream's
            // millisecond time base would keep libvpx in its good mode, which
            // it takes for any frame shorter than its one-second deadline.)
            Ffmpeg().av_dict_set(options, "deadline", "realtime", 0);
            Ffmpeg().av_dict_set(options, "cpu-used", "8", 0);
            Ffmpeg().av_dict_set(options, "row-mt", "1", 0);
            Ffmpeg().av_dict_set(options, "crf", "29", 0);
            Ffmpeg().av_dict_set(options, "b", "0", 0);
            // Frames held back for an alternate reference change none of
            // these movies' frames, but each is a page's worth of memory.
            Ffmpeg().av_dict_set(options, "lag-in-frames", "0", 0);
            break;
        case VideoFormat::Gif:
            break;
        }
    }

    // Writes the packets the encoder has ready into the movie; 0, or FFmpeg's
    // error.
    int Drain(AVCodecContext& c, AVFormatContext& output, const AVStream& stream,
              AVPacket& packet) const {
        while (true) {
            int ret = Ffmpeg().avcodec_receive_packet(&c, &packet);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return 0;
            if (ret < 0)
                return ret;
            if (packet.duration <= 0)
                packet.duration = FrameStep();
            Ffmpeg().av_packet_rescale_ts(&packet, c.time_base, stream.time_base);
            packet.stream_index = stream.index;
            ret = Ffmpeg().av_interleaved_write_frame(&output, &packet); // takes the packet's data
            if (ret < 0)
                return ret;
        }
    }

    const CData& m_data;
    const QString m_path;
    const QString m_shown;
    const VideoOptions m_options;
    const Codec m_codec;
    const QSize m_size;
    int m_cores = 1;
    mutable FramePool m_frames{m_codec.pixels, m_size};
};
} // namespace

QSize VideoFrameSize(VideoFormat format, QSize requested) {
    if (requested.width() < 1 || requested.height() < 1)
        return QSize();
    if (format == VideoFormat::Gif) {
        if (requested.width() > kMaxGifSide || requested.height() > kMaxGifSide)
            return QSize();
        return requested;
    }
    const QSize even(requested.width() & ~1, requested.height() & ~1);
    if (even.width() < 2 || even.height() < 2)
        return QSize();
    return even;
}

QString VideoExtension(VideoFormat format) {
    switch (format) {
    case VideoFormat::WebM:
        return QStringLiteral("webm");
    case VideoFormat::Gif:
        return QStringLiteral("gif");
    case VideoFormat::Mp4:
        break;
    }
    return QStringLiteral("mp4");
}

ExportOutcome ExportVideo(const CData& data, const QString& path, const VideoOptions& options,
                          ExportProgress* progress) {
    if (QString why; !OpenFfmpeg(&why))
        return ExportOutcome::Failure(why);
    static std::once_flag quiet;
    std::call_once(quiet, [] { Ffmpeg().av_log_set_callback(keepLog); });
    {
        const std::lock_guard lock(g_logMutex);
        g_lastLog.clear();
    }
    return RunExportTask(data.PageCount(), progress, [&](ExportTicker& ticker) {
        VideoWriter writer(data, path, options);
        return writer.Run(ticker);
    });
}
