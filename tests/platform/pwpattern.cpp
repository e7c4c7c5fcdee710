// A PipeWire video source for the tests: a node that paints the pattern of
// the pattern window (patternpixel.h), shifted by a phase, as a screen-cast
// stream would show it.
//
// Usage: pictra_pwpattern WIDTH HEIGHT [FORMAT]
// FORMAT is BGRx (default) or RGBx. It prints "node ID" once its node is on
// the graph and "phase N" once pictures of a new phase go out; a line
// "phase N" on its standard input shifts the pattern by N pixels to the
// right; "quit" ends it.
#include "../e2e/patternpixel.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
struct Source {
    pw_main_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_source* timer = nullptr;
    int width = 0, height = 0;
    bool rgbx = false;
    bool announced = false;
    int painted = -1;
    std::atomic<int> phase{0};
};

void Paint(Source& s, uint8_t* data, int stride, int phase) {
    for (int y = 0; y < s.height; ++y) {
        uint8_t* row = data + size_t(stride) * y;
        for (int x = 0; x < s.width; ++x, row += 4) {
            const PatternRgb p = PatternPixel(x + phase, y);
            row[0] = s.rgbx ? p.r : p.b;
            row[1] = p.g;
            row[2] = s.rgbx ? p.b : p.r;
            row[3] = 0xff;
        }
    }
}

void OnProcess(void* data) {
    auto& s = *static_cast<Source*>(data);
    pw_buffer* b = pw_stream_dequeue_buffer(s.stream);
    if (!b)
        return;
    spa_data& d = b->buffer->datas[0];
    const int stride = s.width * 4;
    if (d.data && d.maxsize >= uint32_t(stride * s.height)) {
        const int phase = s.phase.load();
        // Each buffer is painted again only when the phase changed since
        // (the buffer remembers its phase, plus one, as its user data).
        const auto painted = reinterpret_cast<intptr_t>(b->user_data);
        if (painted != intptr_t(phase) + 1) {
            Paint(s, static_cast<uint8_t*>(d.data), stride, phase);
            b->user_data = reinterpret_cast<void*>(intptr_t(phase) + 1);
        }
        d.chunk->offset = 0;
        d.chunk->size = uint32_t(stride * s.height);
        d.chunk->stride = stride;
        if (phase != s.painted) {
            s.painted = phase;
            std::printf("phase %d\n", phase);
            std::fflush(stdout);
        }
    }
    pw_stream_queue_buffer(s.stream, b);
}

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto& s = *static_cast<Source*>(data);
    if (state == PW_STREAM_STATE_ERROR) {
        std::fprintf(stderr, "pwpattern: %s\n", error ? error : "stream error");
        pw_main_loop_quit(s.loop);
    }
    if ((state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) && !s.announced) {
        s.announced = true;
        std::printf("node %u\n", pw_stream_get_node_id(s.stream));
        std::fflush(stdout);
    }
}

void OnParamChanged(void* data, uint32_t id, const spa_pod* param) {
    auto& s = *static_cast<Source*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    uint8_t buffer[512];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const int stride = s.width * 4;
    const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
        SPA_PARAM_BUFFERS_size, SPA_POD_Int(stride * s.height), SPA_PARAM_BUFFERS_stride,
        SPA_POD_Int(stride), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))))};
    pw_stream_update_params(s.stream, params, 1);
}

// A buffer new to the stream (its memory too) has no phase painted yet.
void OnAddBuffer(void*, pw_buffer* buffer) {
    buffer->user_data = nullptr;
}

void OnTimer(void* data, uint64_t) {
    auto& s = *static_cast<Source*>(data);
    pw_stream_trigger_process(s.stream);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pictra_pwpattern WIDTH HEIGHT [BGRx|RGBx]\n");
        return 2;
    }
    pw_init(&argc, &argv);
    Source s;
    s.width = std::atoi(argv[1]);
    s.height = std::atoi(argv[2]);
    s.rgbx = argc > 3 && std::strcmp(argv[3], "RGBx") == 0;
    s.loop = pw_main_loop_new(nullptr);

    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.process = OnProcess;
    events.state_changed = OnStateChanged;
    events.param_changed = OnParamChanged;
    events.add_buffer = OnAddBuffer;
    s.stream = pw_stream_new_simple(
        pw_main_loop_get_loop(s.loop), "pictra-pattern",
        pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Screen", nullptr),
        &events, &s);

    uint8_t buffer[512];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_rectangle size = SPA_RECTANGLE(uint32_t(s.width), uint32_t(s.height));
    const spa_fraction rate = SPA_FRACTION(30, 1);
    const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(s.rgbx ? SPA_VIDEO_FORMAT_RGBx : SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size,
        SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)))};
    if (pw_stream_connect(s.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                          params, 1) < 0) {
        std::fprintf(stderr, "pwpattern: cannot connect\n");
        return 1;
    }
    // Thirty pictures a second, as a screen's stream gives them.
    s.timer = pw_loop_add_timer(pw_main_loop_get_loop(s.loop), OnTimer, &s);
    timespec first{0, 1000000}, interval{0, 33333333};
    pw_loop_update_timer(pw_main_loop_get_loop(s.loop), s.timer, &first, &interval, false);

    std::thread input([&s] {
        char line[128];
        while (std::fgets(line, sizeof(line), stdin)) {
            int phase = 0;
            if (std::sscanf(line, "phase %d", &phase) == 1)
                s.phase = phase;
            else if (std::strncmp(line, "quit", 4) == 0)
                break;
        }
        pw_main_loop_quit(s.loop);
    });
    pw_main_loop_run(s.loop);
    input.detach();
    pw_stream_destroy(s.stream);
    pw_main_loop_destroy(s.loop);
    std::_Exit(0);
}
