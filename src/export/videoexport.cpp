#include "export/videoexport.h"

#include "export/exportbudget.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "export/ffmpegobjects.h"
#include "export/gifpalette.h"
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
// Threads of each of the encoders that run side by side.
constexpr int kThreadsPerEncoder = 2;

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

// The page scaled into the rectangle of the planes (already black), from
// full-range RGB to the frame's format (BT.709, limited range for YUV).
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
    const SwsScaler scaler(Ffmpeg().sws_getContext(
        source.width(), source.height(), from, rect.width(), rect.height(), to,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    if (to == AV_PIX_FMT_YUV420P) {
        const int* rgb = Ffmpeg().sws_getCoefficients(SWS_CS_DEFAULT);
        const int* yuv = Ffmpeg().sws_getCoefficients(SWS_CS_ITU709);
        if (Ffmpeg().sws_setColorspaceDetails(scaler.get(), rgb, 1, yuv, 0, 0, 1 << 16, 1 << 16) <
            0)
            return false;
    }
    const uint8_t* src[4] = {source.constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(source.bytesPerLine()), 0, 0, 0};
    uint8_t* dst[4] = {};
    const bool yuv = to == AV_PIX_FMT_YUV420P;
    dst[0] = planes[0] + ptrdiff_t(rect.y()) * strides[0] + rect.x() * (yuv ? 1 : 3);
    if (yuv) {
        for (int p = 1; p < 3; ++p)
            dst[p] = planes[p] + ptrdiff_t(rect.y() / 2) * strides[p] + rect.x() / 2;
    }
    return Ffmpeg().sws_scale(scaler.get(), src, srcStride, 0, source.height(), dst, strides) > 0;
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

// A page's frame, ready for the encoder; null when it cannot be made.
AvFrame makeFrame(const QImage& page, const Codec& codec, QSize size) {
    if (codec.pixels == AV_PIX_FMT_YUV420P) {
        AvFrame frame = newFrame(AV_PIX_FMT_YUV420P, size);
        if (!frame)
            return nullptr;
        // Black in limited range.
        const uint8_t black[3] = {16, 128, 128};
        for (int p = 0; p < 3; ++p) {
            const int rows = p == 0 ? size.height() : (size.height() + 1) / 2;
            for (int y = 0; y < rows; ++y)
                std::memset(frame->data[p] + ptrdiff_t(y) * frame->linesize[p], black[p],
                            size_t(frame->linesize[p]));
        }
        if (!scaleInto(page, LetterboxRect(page.size(), size, true), AV_PIX_FMT_YUV420P,
                       frame->data, frame->linesize))
            return nullptr;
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
    AvFrame frame = newFrame(AV_PIX_FMT_PAL8, size);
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
        m_globalHeader = output->oformat->flags & AVFMT_GLOBALHEADER;
        PlanRuns();
        Configure(*context, output.get());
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

        const bool chunked = m_options.format != VideoFormat::Gif;
        if (chunked) {
            m_extradata = QByteArray(reinterpret_cast<const char*>(context->extradata),
                                     context->extradata_size);
            context.reset(); // each run of pages gets an encoder of its own
        }
        ExportOutcome outcome = chunked ? EncodeInRuns(ticker, encoder, *output, *stream)
                                        : EncodeInOrder(ticker, *context, *output, *stream);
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
        const QImage page = ExportPagePicture(m_data, i);
        made.hadPicture = !page.isNull();
        if (made.hadPicture)
            made.frame = makeFrame(page, m_codec, m_size);
        return made;
    }

    // One encoder for the whole movie, the frames made ahead on several
    // threads (GIF: its encoder keeps the previous frame to store only what
    // changed).
    ExportOutcome EncodeInOrder(ExportTicker& ticker, AVCodecContext& context,
                                AVFormatContext& output, AVStream& stream) {
        AvPacket packet(Ffmpeg().av_packet_alloc());
        if (!packet)
            return ExportOutcome::Failure(failure(m_shown, Cannot(), AVERROR(ENOMEM)));
        const int total = m_data.PageCount();
        PagePipeline<PageFrame> frames(
            total, [this](int i) { return MakePageFrame(i); }, m_options.threads,
            PictureBytes(m_size) * 2, m_options.memoryBudget);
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
                        (ret = Drain(context, &output, &stream, *packet, nullptr)) < 0)
                        return ExportOutcome::Failure(failure(m_shown, Cannot(), ret));
                }
            }
            ticker.SetDone(i + 1);
        }
        if (ticker.StopAsked())
            return ExportOutcome::Cancel();
        if (pts == 0)
            return ExportOutcome::Failure(NoPictures());
        if ((ret = Ffmpeg().avcodec_send_frame(&context, nullptr)) < 0 ||
            (ret = Drain(context, &output, &stream, *packet, nullptr)) < 0)
            return ExportOutcome::Failure(failure(m_shown, Cannot(), ret));
        return outcome;
    }

    // What one run of pages came to: its packets in decoding order.
    struct EncodedRun {
        std::vector<AvPacket> packets;
        int error = 0;       // FFmpeg's, or
        int failedPage = -1; // the page whose frame could not be made
        bool sameHeaders = true;
    };

    // The pages cut into runs that start with a key frame and are encoded at
    // the same time, each by an encoder of its own on a few threads: several
    // encoders keep every core busy, where one encoder waits on each frame's
    // predecessor (see PlanRuns for their length). An H.264 or VP9 encoder
    // alone holds 90-200 MiB at full HD, more than the shared budget of the
    // other formats, so the runs side by side are bounded by the machine's
    // export budget instead: one run at a time would make the movie several
    // times slower (the movie is the same either way). Without B-frames every
    // run's packets follow the previous run's in decoding order, and the
    // encoders, set up alike, write the same headers; the runs are written
    // one after the other.
    ExportOutcome EncodeInRuns(ExportTicker& ticker, const AVCodec* encoder,
                               AVFormatContext& output, AVStream& stream) {
        ExportOutcome outcome;
        outcome.missingPictures = m_data.PageCount() - int(m_pictured.size());
        if (m_pictured.empty())
            return ExportOutcome::Failure(NoPictures());
        const std::vector<int>& pictured = m_pictured;
        const int pages = int(pictured.size());
        const int runLength = m_runLength;
        const int runs = (pages + runLength - 1) / runLength;
        const int encoders = std::min(std::max(1, m_cores / m_threadsEach), runs);
        const int64_t encoderBytes = EncoderBytes();

        PagePipeline<EncodedRun> done(
            runs,
            [&](int r) {
                EncodedRun run;
                const int first = r * runLength;
                const int last = std::min(pages, first + runLength);
                EncodeRun(encoder, pictured, first, last, ticker, run);
                return run;
            },
            encoders, encoderBytes,
            m_options.memoryBudget > 0 ? m_options.memoryBudget : DefaultExportBudget());
        int written = 0;
        for (int r = 0; r < runs; ++r) {
            EncodedRun run = std::move(*done.Next());
            if (ticker.StopAsked())
                return ExportOutcome::Cancel();
            if (run.failedPage >= 0)
                return ExportOutcome::Failure(PageFailure(run.failedPage));
            if (run.error < 0)
                return ExportOutcome::Failure(failure(m_shown, Cannot(), run.error));
            if (!run.sameHeaders)
                return ExportOutcome::Failure(
                    Cannot() + QCoreApplication::translate(
                                   "VideoExport", "\nエンコーダーの設定が揃いませんでした。"));
            for (AvPacket& packet : run.packets) {
                packet->stream_index = stream.index;
                Ffmpeg().av_packet_rescale_ts(packet.get(), m_codec.timeBase, stream.time_base);
                if (const int ret = Ffmpeg().av_interleaved_write_frame(&output, packet.get());
                    ret < 0)
                    return ExportOutcome::Failure(failure(m_shown, Cannot(), ret));
            }
            written = std::min(pages, written + runLength);
            ticker.SetDone(written < pages ? pictured[size_t(written)] : m_data.PageCount());
        }
        return outcome;
    }

    // Encodes the pictured pages first to last - 1 (their frames numbered
    // from first) with an encoder of its own; on a worker thread.
    void EncodeRun(const AVCodec* encoder, const std::vector<int>& pictured, int first, int last,
                   const ExportTicker& ticker, EncodedRun& run) const {
        AvCodecContext context(Ffmpeg().avcodec_alloc_context3(encoder));
        AvPacket packet(Ffmpeg().av_packet_alloc());
        if (!context || !packet) {
            run.error = AVERROR(ENOMEM);
            return;
        }
        Configure(*context, nullptr);
        AVDictionary* options = nullptr;
        EncoderOptions(&options);
        run.error = Ffmpeg().avcodec_open2(context.get(), encoder, &options);
        Ffmpeg().av_dict_free(&options);
        if (run.error < 0)
            return;
        run.sameHeaders = QByteArray(reinterpret_cast<const char*>(context->extradata),
                                     context->extradata_size) == m_extradata;
        for (int n = first; n < last && !ticker.StopAsked(); ++n) {
            PageFrame page = MakePageFrame(pictured[size_t(n)]);
            if (!page.frame) {
                run.failedPage = pictured[size_t(n)];
                return;
            }
            page.frame->pts = int64_t(n) * FrameStep();
            // Each run opens with a key frame.
            page.frame->pict_type = n == first ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
            if ((run.error = Ffmpeg().avcodec_send_frame(context.get(), page.frame.get())) < 0 ||
                (run.error = Drain(*context, nullptr, nullptr, *packet, &run.packets)) < 0)
                return;
        }
        if ((run.error = Ffmpeg().avcodec_send_frame(context.get(), nullptr)) < 0)
            return;
        run.error = Drain(*context, nullptr, nullptr, *packet, &run.packets);
    }

    // The pages with pictures and the runs they are encoded in (MP4, WebM).
    void PlanRuns() {
        m_pictured.clear();
        for (int i = 0; i < m_data.PageCount(); ++i) {
            if (!ExportPageSize(m_data, i).isEmpty())
                m_pictured.push_back(i);
        }
        m_cores = m_options.threads > 0 ? m_options.threads : QThread::idealThreadCount();
        // Encoders of a few threads each scale well; runs as long as the
        // pages allow, for fewer key frames, but a key frame at least every
        // two minutes of the movie.
        const int encoders = std::max(1, m_cores / kThreadsPerEncoder);
        const int pages = std::max(1, int(m_pictured.size()));
        const int longest = std::max(1, 120 / m_options.frameSeconds);
        m_runLength = std::clamp((pages + encoders - 1) / encoders, 1, longest);
        const int runs = (pages + m_runLength - 1) / m_runLength;
        m_threadsEach = std::max(1, m_cores / std::min(encoders, runs));
    }

    // What one encoder of a run holds at most with the options above: its
    // reference frames and tables, as measured on full-HD pages, in pictures
    // of 4 bytes a pixel (libvpx's VP9 encoder takes about twice x264's).
    int64_t EncoderBytes() const {
        return PictureBytes(m_size) * (m_options.format == VideoFormat::WebM ? 24 : 11);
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

    void Configure(AVCodecContext& c, const AVFormatContext* output) const {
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
            // Runs of pages, each from a key frame, encoded alike and side by
            // side (see EncodeInRuns).
            c.gop_size = m_runLength;
            c.max_b_frames = 0;
            c.thread_count = m_threadsEach;
        }
        if (output ? (output->oformat->flags & AVFMT_GLOBALHEADER) : m_globalHeader)
            c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }

    void EncoderOptions(AVDictionary** options) const {
        switch (m_options.format) {
        case VideoFormat::Mp4:
            // Still pictures of windows: sharp text matters more than motion.
            Ffmpeg().av_dict_set(options, "preset", "veryfast", 0);
            Ffmpeg().av_dict_set(options, "tune", "stillimage", 0);
            Ffmpeg().av_dict_set(options, "crf", "20", 0);
            // A look-ahead of one frame: the pages are stills, and each frame
            // looked ahead at holds several copies of a page in the encoder.
            Ffmpeg().av_dict_set(options, "rc-lookahead", "1", 0);
            break;
        case VideoFormat::WebM:
            Ffmpeg().av_dict_set(options, "deadline", "good", 0);
            Ffmpeg().av_dict_set(options, "cpu-used", "5", 0);
            Ffmpeg().av_dict_set(options, "row-mt", "1", 0);
            Ffmpeg().av_dict_set(options, "crf", "30", 0);
            Ffmpeg().av_dict_set(options, "b", "0", 0);
            // Frames held back for an alternate reference change none of
            // these movies' frames, but each is a page's worth of memory.
            Ffmpeg().av_dict_set(options, "lag-in-frames", "0", 0);
            break;
        case VideoFormat::Gif:
            break;
        }
    }

    // Takes the packets the encoder has ready, into the movie (output and
    // stream) or into a list (times left in the encoder's time base); 0, or
    // FFmpeg's error.
    int Drain(AVCodecContext& c, AVFormatContext* output, AVStream* stream, AVPacket& packet,
              std::vector<AvPacket>* list) const {
        while (true) {
            int ret = Ffmpeg().avcodec_receive_packet(&c, &packet);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return 0;
            if (ret < 0)
                return ret;
            if (packet.duration <= 0)
                packet.duration = FrameStep();
            if (list) {
                AvPacket kept(Ffmpeg().av_packet_alloc());
                if (!kept)
                    return AVERROR(ENOMEM);
                Ffmpeg().av_packet_move_ref(kept.get(), &packet);
                list->push_back(std::move(kept));
                continue;
            }
            Ffmpeg().av_packet_rescale_ts(&packet, c.time_base, stream->time_base);
            packet.stream_index = stream->index;
            ret = Ffmpeg().av_interleaved_write_frame(output, &packet); // takes the packet's data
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
    bool m_globalHeader = false;
    std::vector<int> m_pictured; // the pages with a picture, in order
    int m_cores = 1;
    int m_runLength = 1;
    int m_threadsEach = 1;
    QByteArray m_extradata; // the headers the movie's stream was given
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
