#include "platform/x11presswatch.h"

#include "platform/x11screencopy.h"
#include "platform/xcbreply.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto reply =
        XcbWait(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

const xcb_screen_t* ScreenOf(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

QString NoRawEvents() {
    return QCoreApplication::translate(
        "X11PressWatch", "この X サーバーは、ほかのプログラムでのクリックを知らせません "
                         "(XInput 2.1 がありません)。");
}

// Whether the connection's server sends raw events to the root window while
// another client has grabbed the pointer: XInput 2.1 and later.
bool HasRawEvents(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
    if (!xi || !xi->present)
        return false;
    auto version =
        XcbWait(c, xcb_input_xi_query_version(c, 2, 2), xcb_input_xi_query_version_reply);
    return version && (version->major_version > 2 ||
                       (version->major_version == 2 && version->minor_version >= 1));
}
} // namespace

// How long the watch waits for the handler before it makes the picture
// for the next press all the same.
constexpr int kHandOverWaitMs = 50;

struct X11PressWatch::State {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_window_t wake = 0; // a window of ours that the stop is sent to
    uint8_t xiOpcode = 0;
    xcb_atom_t wmState = 0, wmPid = 0;
    std::unique_ptr<X11ScreenCopy> copy;
    std::vector<uint8_t> buttons;     // the logical button of each physical one
    std::unique_ptr<QObject> context; // on the starting thread: where the handler runs
    PressHandler handler;
    TitleReader titles;
    std::atomic<bool> titlesWanted{false};
    std::mutex lock;
    // The presses handed to the handler and those it has done with, and that
    // the watch ends. Shared with the calls of the handler, which may end
    // the watch.
    struct HandOver {
        std::mutex lock;
        std::condition_variable done;
        uint64_t handedOver = 0, handled = 0; // under lock
        bool stopping = false;                // under lock
    };
    std::shared_ptr<HandOver> handOver = std::make_shared<HandOver>();
    QRect area;   // under lock
    CImage spare; // under lock: a picture of the area's size, ready for the next press
    std::thread thread;

    ~State() {
        copy.reset();
        if (c)
            xcb_disconnect(c);
    }

    void ReadButtonMap() {
        buttons.clear();
        auto map = XcbWait(c, xcb_get_pointer_mapping(c), xcb_get_pointer_mapping_reply);
        if (!map)
            return;
        const uint8_t* values = xcb_get_pointer_mapping_map(map.get());
        buttons.assign(values, values + xcb_get_pointer_mapping_map_length(map.get()));
    }
    bool IsPrimary(uint32_t physical) const {
        if (physical == 0)
            return false;
        if (physical > buttons.size())
            return physical == 1;
        return buttons[physical - 1] == 1;
    }

    // The client window (the one with WM_STATE) at or below a child of the
    // root, the child itself when none is found.
    xcb_window_t ClientOf(xcb_window_t top, int depth = 0) {
        auto state = XcbWait(c, xcb_get_property(c, 0, top, wmState, XCB_ATOM_ANY, 0, 0),
                             xcb_get_property_reply);
        if (state && state->type != XCB_ATOM_NONE)
            return top;
        if (depth >= 3)
            return 0;
        auto tree = XcbWait(c, xcb_query_tree(c, top), xcb_query_tree_reply);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
            if (const xcb_window_t client = ClientOf(children[i], depth + 1))
                return client;
        return depth == 0 ? top : 0;
    }

    // Whether either window belongs to this process; both asked at once.
    bool AreOurs(xcb_window_t window, xcb_window_t frame) {
        const xcb_get_property_cookie_t cookies[2] = {
            xcb_get_property(c, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1),
            xcb_get_property(c, 0, frame, wmPid, XCB_ATOM_CARDINAL, 0, 1)};
        bool ours = false;
        for (const xcb_get_property_cookie_t cookie : cookies) {
            auto pid = XcbWait(c, cookie, xcb_get_property_reply);
            ours = ours ||
                   (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) == 4 &&
                    *static_cast<const uint32_t*>(xcb_get_property_value(pid.get())) ==
                        uint32_t(getpid()));
        }
        return ours;
    }

    void Pressed() {
        // The copy first: the program under the pointer is painting already.
        // The pointer is asked for with it rather than before it, and the
        // picture was made ready beforehand, so that the copy begins at once;
        // a press that turns out to lie outside the area gives its picture
        // back for the next one.
        const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(c, root);
        QRect watched;
        CImage picture;
        {
            const std::lock_guard<std::mutex> guard(lock);
            watched = area;
            std::swap(picture, spare);
        }
        const bool ready = !picture.IsNull() && picture.GetWidth() == watched.width() &&
                           picture.GetHeight() == watched.height();
        const bool copied = !watched.isEmpty() &&
                            (ready || picture.Create(watched.width(), watched.height())) &&
                            copy->Copy(watched.topLeft(), picture);
        auto pointer = XcbWait(c, pointerCookie, xcb_query_pointer_reply);
        ScreenPress press;
        if (pointer)
            press.point = QPoint(pointer->root_x, pointer->root_y);
        if (pointer && copied && watched.contains(press.point)) {
            press.picture = std::move(picture);
            press.area = watched;
        } else {
            const std::lock_guard<std::mutex> guard(lock);
            if (spare.IsNull() && !picture.IsNull() && area.width() == picture.GetWidth() &&
                area.height() == picture.GetHeight())
                spare = std::move(picture);
        }
        if (!pointer)
            return;
        if (pointer->child) {
            press.window = ClientOf(pointer->child);
            press.ours = AreOurs(press.window, pointer->child);
        }
        if (titles && titlesWanted.load(std::memory_order_relaxed) && !press.ours &&
            !press.area.isEmpty())
            press.title = titles(press.point, WId(press.window));
        {
            const std::lock_guard<std::mutex> guard(handOver->lock);
            ++handOver->handedOver;
        }
        QMetaObject::invokeMethod(
            context.get(),
            [handler = handler, handOver = handOver, press = std::move(press)]() mutable {
                handler(press);
                {
                    const std::lock_guard<std::mutex> guard(handOver->lock);
                    ++handOver->handled;
                }
                handOver->done.notify_one();
            },
            Qt::QueuedConnection);
        if (watched.isEmpty())
            return;
        // The next picture once the handler has taken this one: the kernel's
        // work for fresh memory would hold up that thread meanwhile, and with
        // it the page. A handler that takes long is not waited for.
        {
            HandOver& h = *handOver;
            std::unique_lock<std::mutex> guard(h.lock);
            h.done.wait_for(guard, std::chrono::milliseconds(kHandOverWaitMs),
                            [&h] { return h.handled == h.handedOver || h.stopping; });
        }
        MakeSpare(watched.size());
    }

    // A picture for the next press, made while no press waits.
    void MakeSpare(QSize size) {
        CImage next;
        if (!next.Create(size.width(), size.height()))
            return;
        const std::lock_guard<std::mutex> guard(lock);
        if (area.size() == size && spare.IsNull())
            spare = std::move(next);
    }

    void Run() {
        while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
            const XcbReply<xcb_generic_event_t> event(raw);
            const int type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t*>(raw)->window == wake)
                return;
            if (type == XCB_MAPPING_NOTIFY &&
                reinterpret_cast<xcb_mapping_notify_event_t*>(raw)->request ==
                    XCB_MAPPING_POINTER) {
                ReadButtonMap();
                continue;
            }
            if (type != XCB_GE_GENERIC)
                continue;
            const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(raw);
            if (generic->extension != xiOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
                continue;
            const auto* button = reinterpret_cast<xcb_input_raw_button_press_event_t*>(raw);
            if (IsPrimary(button->detail))
                Pressed();
        }
    }
};

QString X11PressWatch::Missing(const char* displayName) {
    xcb_connection_t* c = xcb_connect(displayName, nullptr);
    const bool has = !xcb_connection_has_error(c) && HasRawEvents(c);
    xcb_disconnect(c);
    return has ? QString() : NoRawEvents();
}

X11PressWatch::X11PressWatch(std::unique_ptr<State> state) : m(std::move(state)) {}

std::unique_ptr<X11PressWatch> X11PressWatch::Start(PressHandler handler, QString* why,
                                                    const char* displayName, TitleReader titles) {
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return nullptr;
    };
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->c = xcb_connect(displayName, &screenNumber);
    const xcb_screen_t* screen =
        xcb_connection_has_error(state->c) ? nullptr : ScreenOf(state->c, screenNumber);
    if (!screen)
        return fail(
            QCoreApplication::translate("X11PressWatch", "X のディスプレイにつながりません。"));
    if (!HasRawEvents(state->c))
        return fail(NoRawEvents());
    state->root = screen->root;
    state->xiOpcode = xcb_get_extension_data(state->c, &xcb_input_id)->major_opcode;
    state->wmState = Atom(state->c, "WM_STATE");
    state->wmPid = Atom(state->c, "_NET_WM_PID");
    state->copy = std::make_unique<X11ScreenCopy>(state->c, screen);
    if (!state->copy->FormatKnown())
        return fail(QCoreApplication::translate(
            "X11PressWatch", "この X サーバーの画面のピクセルの形式を読めません。"));
    state->ReadButtonMap();

    state->wake = xcb_generate_id(state->c);
    xcb_create_window(state->c, 0, state->wake, state->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    const XcbReply<xcb_generic_error_t> error(xcb_request_check(
        state->c, xcb_input_xi_select_events_checked(state->c, state->root, 1, &mask.head)));
    if (error)
        return fail(NoRawEvents());

    state->handler = std::move(handler);
    state->titles = std::move(titles);
    state->context = std::make_unique<QObject>();
    State* running = state.get();
    state->thread = std::thread([running] { running->Run(); });
    return std::unique_ptr<X11PressWatch>(new X11PressWatch(std::move(state)));
}

X11PressWatch::~X11PressWatch() {
    // The handler's thread is this one: the watch is not to wait for it.
    {
        const std::lock_guard<std::mutex> guard(m->handOver->lock);
        m->handOver->stopping = true;
    }
    m->handOver->done.notify_one();
    // The thread ends at the message to its own window.
    xcb_client_message_event_t stop{};
    stop.response_type = XCB_CLIENT_MESSAGE;
    stop.format = 32;
    stop.window = m->wake;
    stop.type = XCB_ATOM_NOTICE;
    xcb_send_event(m->c, 0, m->wake, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
    xcb_flush(m->c);
    if (m->thread.joinable())
        m->thread.join();
}

void X11PressWatch::SetArea(const QRect& area) {
    const std::lock_guard<std::mutex> guard(m->lock);
    m->area = area;
    if (m->spare.GetWidth() != area.width() || m->spare.GetHeight() != area.height()) {
        m->spare.Destroy();
        if (!area.isEmpty())
            m->spare.Create(area.width(), area.height());
    }
}

void X11PressWatch::SetTitlesWanted(bool wanted) {
    m->titlesWanted.store(wanted, std::memory_order_relaxed);
}
