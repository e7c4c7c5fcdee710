#include "platform/screencaststream.h"

#include <QCoreApplication>

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <unistd.h>

namespace {

// The channel bytes in memory of a 32-bit format: where red, green and blue sit.
struct Layout32 {
    int r, g, b;
};
bool Layout32Of(uint32_t format, Layout32& layout) {
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
        layout = {2, 1, 0};
        return true;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        layout = {0, 1, 2};
        return true;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
        layout = {1, 2, 3};
        return true;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
        layout = {3, 2, 1};
        return true;
    default:
        return false;
    }
}
} // namespace

QImage VideoFrameToImage(uint32_t format, const uchar* data, qsizetype size, int width, int height,
                         int stride) {
    Layout32 l32{};
    const bool is32 = Layout32Of(format, l32);
    const bool is24 = format == SPA_VIDEO_FORMAT_RGB || format == SPA_VIDEO_FORMAT_BGR;
    if ((!is32 && !is24) || !data || width <= 0 || height <= 0 || stride <= 0)
        return {};
    const qsizetype rowBytes = qsizetype(width) * (is32 ? 4 : 3);
    if (stride < rowBytes || qsizetype(stride) * (height - 1) + rowBytes > size)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const uchar* src = data + qsizetype(stride) * y;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (format == SPA_VIDEO_FORMAT_BGRx || format == SPA_VIDEO_FORMAT_BGRA) {
            // The image's own layout in memory on little-endian machines.
            if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
                std::memcpy(dst, src, size_t(rowBytes));
                for (int x = 0; x < width; ++x)
                    dst[x] |= 0xff000000u;
                continue;
            }
        }
        if (is32) {
            for (int x = 0; x < width; ++x, src += 4)
                dst[x] = qRgb(src[l32.r], src[l32.g], src[l32.b]);
        } else if (format == SPA_VIDEO_FORMAT_RGB) {
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[0], src[1], src[2]);
        } else {
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
        }
    }
    return image;
}

struct ScreenCastStream::State {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook coreListener{};
    spa_hook streamListener{};
    bool streaming = false; // the stream reached the streaming state once

    // Under the loop's lock: the format and the newest buffer, held back
    // from the stream until a newer one comes, so that a picture is read
    // only when a copy wants it.
    spa_video_info_raw format{};
    pw_buffer* held = nullptr;

    // Shared with the PipeWire thread under the mutex.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    uint64_t frames = 0;
    bool ended = false;
    QString problem;

    void End(const QString& why) {
        {
            std::lock_guard lock(mutex);
            if (!ended) {
                ended = true;
                problem = why;
            }
        }
        changed.notify_all();
    }

    // Calls use with the held buffer's picture; under the loop's lock.
    bool UseHeld(const std::function<void(const QImage&)>& use) const {
        if (!held || held->buffer->n_datas == 0)
            return false;
        const spa_data& d = held->buffer->datas[0];
        const spa_chunk& chunk = *d.chunk;
        const uint32_t available = std::min(chunk.size, d.maxsize - chunk.offset);
        const bool is24 =
            format.format == SPA_VIDEO_FORMAT_RGB || format.format == SPA_VIDEO_FORMAT_BGR;
        const int width = int(format.size.width), height = int(format.size.height);
        const int stride = chunk.stride > 0 ? chunk.stride : width * (is24 ? 3 : 4);
        const auto* data = static_cast<const uchar*>(d.data) + chunk.offset;
        // The image's own layout in memory on little-endian machines: read in place.
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
            (format.format == SPA_VIDEO_FORMAT_BGRx || format.format == SPA_VIDEO_FORMAT_BGRA) &&
            width > 0 && height > 0 && stride >= width * 4 &&
            qsizetype(stride) * (height - 1) + qsizetype(width) * 4 <= qsizetype(available)) {
            use(QImage(data, width, height, stride, QImage::Format_RGB32));
            return true;
        }
        const QImage image =
            VideoFrameToImage(format.format, data, available, width, height, stride);
        if (image.isNull())
            return false;
        use(image);
        return true;
    }

    ~State() {
        if (loop)
            pw_thread_loop_stop(loop);
        if (stream && held)
            pw_stream_queue_buffer(stream, held);
        if (stream)
            pw_stream_destroy(stream);
        if (core)
            pw_core_disconnect(core);
        if (context)
            pw_context_destroy(context);
        if (loop)
            pw_thread_loop_destroy(loop);
    }
};

namespace {
using State = ScreenCastStream::State;

void OnCoreError(void* data, uint32_t id, int, int res, const char* message) {
    auto* s = static_cast<State*>(data);
    // The connection itself failed (PipeWire went away, the remote was refused).
    if (id == PW_ID_CORE)
        s->End(
            QCoreApplication::translate("ScreenCastStream", "PipeWire との接続が切れました。") +
            QStringLiteral(" (%1: %2)")
                .arg(QString::fromUtf8(strerror(-res)), QString::fromUtf8(message ? message : "")));
}

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto* s = static_cast<State*>(data);
    if (state == PW_STREAM_STATE_STREAMING)
        s->streaming = true;
    if (state == PW_STREAM_STATE_ERROR)
        s->End(QCoreApplication::translate("ScreenCastStream",
                                           "画面の共有のストリームが失敗しました。") +
               QStringLiteral(" (%1)").arg(QString::fromUtf8(error ? error : "")));
    else if (state == PW_STREAM_STATE_UNCONNECTED)
        s->End(QCoreApplication::translate("ScreenCastStream",
                                           "画面の共有のストリームが終わりました。"));
}

void OnParamChanged(void* data, uint32_t id, const spa_pod* param) {
    auto* s = static_cast<State*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    uint32_t mediaType = 0, mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
        return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0)
        return;
    s->format = info;
    // Pictures in memory only: shared memory or memory the stream maps for us.
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 16), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
    pw_stream_update_params(s->stream, params, 1);
}

void OnProcess(void* data) {
    auto* s = static_cast<State*>(data);
    // Only the newest buffer counts: older ones go straight back.
    pw_buffer* newest = nullptr;
    while (pw_buffer* b = pw_stream_dequeue_buffer(s->stream)) {
        if (newest)
            pw_stream_queue_buffer(s->stream, newest);
        newest = b;
    }
    if (!newest)
        return;
    const spa_buffer* buffer = newest->buffer;
    // An empty chunk carries no new picture (a pointer move alone, say).
    const bool picture = buffer->n_datas > 0 && buffer->datas[0].data && buffer->datas[0].chunk &&
                         buffer->datas[0].chunk->size > 0 &&
                         buffer->datas[0].chunk->offset < buffer->datas[0].maxsize &&
                         !(buffer->datas[0].chunk->flags & SPA_CHUNK_FLAG_CORRUPTED);
    if (!picture) {
        pw_stream_queue_buffer(s->stream, newest);
        return;
    }
    if (s->held)
        pw_stream_queue_buffer(s->stream, s->held);
    s->held = newest;
    {
        std::lock_guard lock(s->mutex);
        ++s->frames;
    }
    s->changed.notify_all();
}

void OnRemoveBuffer(void* data, pw_buffer* buffer) {
    auto* s = static_cast<State*>(data);
    if (s->held == buffer)
        s->held = nullptr;
}

const pw_core_events kCoreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = OnCoreError;
    return events;
}();

const pw_stream_events kStreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = OnStateChanged;
    events.param_changed = OnParamChanged;
    events.process = OnProcess;
    events.remove_buffer = OnRemoveBuffer;
    return events;
}();
} // namespace

ScreenCastStream::ScreenCastStream(std::unique_ptr<State> state) : m(std::move(state)) {}

ScreenCastStream::~ScreenCastStream() = default;

std::unique_ptr<ScreenCastStream> ScreenCastStream::Open(int remoteFd, uint32_t node,
                                                         QString* why) {
    static std::once_flag initialized;
    std::call_once(initialized, [] { pw_init(nullptr, nullptr); });
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return nullptr;
    };
    auto s = std::make_unique<State>();
    s->loop = pw_thread_loop_new("pictra-cast", nullptr);
    if (!s->loop)
        return fail(QCoreApplication::translate("ScreenCastStream", "PipeWire を使えません。"));
    s->context = pw_context_new(pw_thread_loop_get_loop(s->loop), nullptr, 0);
    if (!s->context)
        return fail(QCoreApplication::translate("ScreenCastStream", "PipeWire を使えません。"));
    if (pw_thread_loop_start(s->loop) < 0)
        return fail(QCoreApplication::translate("ScreenCastStream", "PipeWire を使えません。"));

    pw_thread_loop_lock(s->loop);
    // PipeWire owns the descriptor it is given: it gets a copy of ours.
    const int fd = remoteFd >= 0 ? fcntl(remoteFd, F_DUPFD_CLOEXEC, 3) : -1;
    s->core = fd >= 0 ? pw_context_connect_fd(s->context, fd, nullptr, 0) : nullptr;
    if (!s->core) {
        pw_thread_loop_unlock(s->loop);
        return fail(QCoreApplication::translate("ScreenCastStream", "PipeWire に接続できません。"));
    }
    pw_core_add_listener(s->core, &s->coreListener, &kCoreEvents, s.get());
    s->stream = pw_stream_new(s->core, "pictra-cast",
                              pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!s->stream) {
        pw_thread_loop_unlock(s->loop);
        return fail(
            QCoreApplication::translate("ScreenCastStream", "PipeWire のストリームを作れません。"));
    }
    pw_stream_add_listener(s->stream, &s->streamListener, &kStreamEvents, s.get());

    // Any size and rate, in the formats read.
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_rectangle minSize = SPA_RECTANGLE(1, 1), maxSize = SPA_RECTANGLE(16384, 16384),
                        defSize = SPA_RECTANGLE(1920, 1080);
    const spa_fraction minRate = SPA_FRACTION(0, 1), maxRate = SPA_FRACTION(1000, 1),
                       defRate = SPA_FRACTION(30, 1);
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(11, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA,
                               SPA_VIDEO_FORMAT_xRGB, SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR,
                               SPA_VIDEO_FORMAT_ABGR, SPA_VIDEO_FORMAT_RGB, SPA_VIDEO_FORMAT_BGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defSize, &minSize, &maxSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defRate, &minRate, &maxRate)));
    const int connected =
        pw_stream_connect(s->stream, PW_DIRECTION_INPUT, node,
                          pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                          PW_STREAM_FLAG_DONT_RECONNECT),
                          params, 1);
    pw_thread_loop_unlock(s->loop);
    if (connected < 0)
        return fail(QCoreApplication::translate("ScreenCastStream",
                                                "画面の共有のストリームに接続できません。"));
    return std::unique_ptr<ScreenCastStream>(new ScreenCastStream(std::move(s)));
}

bool ScreenCastStream::UseLatestFrame(int waitMs, const std::function<void(const QImage&)>& use,
                                      QString* why) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m->mutex);
            m->changed.wait_until(lock, until, [&] { return m->frames > seen || m->ended; });
            if (m->ended) {
                if (why)
                    *why = m->problem;
                return false;
            }
            if (m->frames <= seen) {
                if (why)
                    *why = QCoreApplication::translate(
                        "ScreenCastStream", "画面の共有のストリームから画像が届きません。");
                return false;
            }
            seen = m->frames;
        }
        pw_thread_loop_lock(m->loop);
        const bool used = m->UseHeld(use);
        pw_thread_loop_unlock(m->loop);
        if (used)
            return true;
        // The buffer went with a change of format: the next picture will do.
    }
}

QImage ScreenCastStream::LatestFrame(int waitMs, QString* why) const {
    QImage copy;
    UseLatestFrame(
        waitMs, [&](const QImage& picture) { copy = picture.copy(); }, why);
    return copy;
}

uint64_t ScreenCastStream::FrameCount() const {
    std::lock_guard lock(m->mutex);
    return m->frames;
}

bool ScreenCastStream::WaitForFrameAfter(uint64_t count, int waitMs) const {
    std::unique_lock lock(m->mutex);
    return m->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        return m->frames > count || m->ended;
    }) && !m->ended;
}

bool ScreenCastStream::HasEnded() const {
    std::lock_guard lock(m->mutex);
    return m->ended;
}

QString ScreenCastStream::Problem() const {
    std::lock_guard lock(m->mutex);
    return m->problem;
}
