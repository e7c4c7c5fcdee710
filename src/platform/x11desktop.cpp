#include "platform/x11desktop.h"

#include "platform/cimage.h"
#include "platform/pause.h"
#include "platform/x11keygrab.h"
#include "platform/x11presswatch.h"
#include "platform/x11screencopy.h"
#include "platform/xcbreply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMargins>
#include <QStringDecoder>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
enum AtomIndex {
    NetActiveWindow,
    NetClientListStacking,
    NetFrameExtents,
    NetWmState,
    NetWmStateHidden,
    WmState,
    NetWmPid,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    NetMoveResizeWindow,
    NetSupported,
    GtkFrameExtents,
    NetWmName,
    AtomCount
};
constexpr const char* kAtomNames[AtomCount] = {"_NET_ACTIVE_WINDOW",
                                               "_NET_CLIENT_LIST_STACKING",
                                               "_NET_FRAME_EXTENTS",
                                               "_NET_WM_STATE",
                                               "_NET_WM_STATE_HIDDEN",
                                               "WM_STATE",
                                               "_NET_WM_PID",
                                               "_NET_WM_WINDOW_TYPE",
                                               "_NET_WM_WINDOW_TYPE_NORMAL",
                                               "_NET_MOVERESIZE_WINDOW",
                                               "_NET_SUPPORTED",
                                               "_GTK_FRAME_EXTENTS",
                                               "_NET_WM_NAME"};

constexpr uint32_t kIconicState = 3; // ICCCM WM_STATE
constexpr uint32_t kNorthWestGravity = 1;
constexpr uint32_t kSourcePager = 2;  // EWMH source indication: a tool acting for the user
constexpr int kMaxWindowSide = 32767; // X window sizes are 16-bit
constexpr int kMaxTitleBytes = 4096;  // more of a title is not shown anywhere

bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
} // namespace

struct X11Desktop::State {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<X11ScreenCopy> copy;
    QByteArray displayName;           // empty: DISPLAY
    QString pressesMissing;           // why the display cannot tell of presses
    std::unique_ptr<X11KeyGrab> keys; // the global shortcut, once one is set
    xcb_atom_t atoms[AtomCount] = {};

    ~State() {
        keys.reset();
        copy.reset(); // its segment goes with the connection
        if (c)
            xcb_disconnect(c);
    }
};

// A client window as the window manager frames it.
struct X11Desktop::Frame {
    QRect client; // root coordinates, inside the border
    int border = 0;
    QMargins extents; // the window manager's decorations
    // What a program that draws its own title bar and frame (GTK under a
    // compositing window manager) keeps around them inside its window for
    // shadows: invisible, not part of the window the user sees.
    QMargins shadows;

    QMargins Around() const { return extents + QMargins(border, border, border, border); }
    // The window as the user sees it, decorations included, shadows left out.
    QRect Outer() const { return client.marginsAdded(Around()).marginsRemoved(shadows); }
    // The top-left corner of the window manager's frame, which a move or
    // resize request with north-west gravity places.
    QPoint Corner() const { return client.topLeft() - QPoint(Around().left(), Around().top()); }
};

namespace {
// Four CARDINALs left, right, top, bottom (_NET_FRAME_EXTENTS, _GTK_FRAME_EXTENTS),
// or nullopt when the reply holds something else.
std::optional<QMargins> Margins(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
        xcb_get_property_value_length(reply) != 16)
        return std::nullopt;
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < 4; ++i)
        if (e[i] > uint32_t(kMaxWindowSide))
            return std::nullopt;
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}
} // namespace

X11Desktop::X11Desktop(std::unique_ptr<State> state) : m(std::move(state)) {}
X11Desktop::~X11Desktop() = default;

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* displayName, Options options) {
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->c = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(state->c))
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(state->c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    const xcb_screen_t* screen = screens.data;
    state->root = screen->root;
    state->copy = std::make_unique<X11ScreenCopy>(state->c, screen, options.sharedMemory);
    if (displayName)
        state->displayName = displayName;
    state->pressesMissing = X11PressWatch::Missing(displayName);

    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] =
            xcb_intern_atom(state->c, 0, uint16_t(std::strlen(kAtomNames[i])), kAtomNames[i]);
    for (int i = 0; i < AtomCount; ++i) {
        auto reply = XcbWait(state->c, cookies[i], xcb_intern_atom_reply);
        if (!reply)
            return nullptr;
        state->atoms[i] = reply->atom;
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(state)));
}

namespace {
// The 32-bit values of a property reply of the type, none for another type.
std::vector<uint32_t> ValuesOf(const xcb_get_property_reply_t* reply, uint32_t type) {
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const uint32_t*>(
        xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(reply)));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::vector<uint32_t>(data, data + std::max(count, 0));
}

// Whether a window is this program's: one of those named, or one of this
// process by its _NET_WM_PID.
bool IsOursBy(WId window, const std::vector<uint32_t>& pid, const std::vector<WId>& ours) {
    return std::find(ours.begin(), ours.end(), window) != ours.end() ||
           (!pid.empty() && pid[0] == uint32_t(getpid()));
}
} // namespace

std::vector<uint32_t> X11Desktop::Values(WId window, uint32_t property, uint32_t type) {
    auto reply =
        XcbWait(m->c, xcb_get_property(m->c, 0, xcb_window_t(window), property, type, 0, 4096),
                xcb_get_property_reply);
    return ValuesOf(reply.get(), type);
}

struct X11Desktop::Standing {
    std::vector<uint32_t> pid, types, transientFor, netState, wmState;
    bool viewable = false;

    bool IsNormal(const xcb_atom_t* atoms) const {
        if (!types.empty())
            return Contains(types, atoms[NetWmWindowTypeNormal]);
        // Without a type, a window is normal unless it is transient for another.
        return transientFor.empty();
    }
    bool IsMinimized(const xcb_atom_t* atoms) const {
        return Contains(netState, atoms[NetWmStateHidden]) ||
               (!wmState.empty() && wmState[0] == kIconicState);
    }
};

std::vector<X11Desktop::Standing> X11Desktop::ReadStanding(const std::vector<WId>& windows) {
    struct Asked {
        xcb_get_property_cookie_t pid, types, transientFor, netState, wmState;
        xcb_get_window_attributes_cookie_t attributes;
    };
    auto property = [this](WId window, uint32_t name, uint32_t type) {
        return xcb_get_property(m->c, 0, xcb_window_t(window), name, type, 0, 4096);
    };
    const xcb_atom_t* atoms = m->atoms;
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (const WId window : windows)
        asked.push_back({property(window, atoms[NetWmPid], XCB_ATOM_CARDINAL),
                         property(window, atoms[NetWmWindowType], XCB_ATOM_ATOM),
                         property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW),
                         property(window, atoms[NetWmState], XCB_ATOM_ATOM),
                         property(window, atoms[WmState], atoms[WmState]),
                         xcb_get_window_attributes(m->c, xcb_window_t(window))});
    std::vector<Standing> standing(windows.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        auto read = [this](xcb_get_property_cookie_t cookie, uint32_t type) {
            return ValuesOf(XcbWait(m->c, cookie, xcb_get_property_reply).get(), type);
        };
        Standing& s = standing[i];
        s.pid = read(asked[i].pid, XCB_ATOM_CARDINAL);
        s.types = read(asked[i].types, XCB_ATOM_ATOM);
        s.transientFor = read(asked[i].transientFor, XCB_ATOM_WINDOW);
        s.netState = read(asked[i].netState, XCB_ATOM_ATOM);
        s.wmState = read(asked[i].wmState, atoms[WmState]);
        auto attributes = XcbWait(m->c, asked[i].attributes, xcb_get_window_attributes_reply);
        s.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    return standing;
}

bool X11Desktop::IsPickable(WId window, const Standing& standing,
                            const std::vector<WId>& ours) const {
    return !IsOursBy(window, standing.pid, ours) && standing.IsNormal(m->atoms) &&
           standing.viewable && !standing.IsMinimized(m->atoms);
}

QByteArray X11Desktop::Bytes(WId window, uint32_t property, uint32_t* type) {
    auto reply = XcbWait(m->c,
                         xcb_get_property(m->c, 0, xcb_window_t(window), property,
                                          XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTitleBytes / 4),
                         xcb_get_property_reply);
    if (!reply || reply->format != 8)
        return {};
    *type = reply->type;
    const int length = std::max(xcb_get_property_value_length(reply.get()), 0);
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

QString X11Desktop::WindowTitle(WId window) {
    if (!window)
        return {};
    uint32_t type = 0;
    // _NET_WM_NAME is UTF-8, whatever type a program gave it.
    const QByteArray name = Bytes(window, m->atoms[NetWmName], &type);
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    // WM_NAME should be Latin-1 (STRING), but many programs write UTF-8 there.
    const QByteArray old = Bytes(window, XCB_ATOM_WM_NAME, &type);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(old);
    return utf8.hasError() ? QString::fromLatin1(old) : decoded;
}

bool X11Desktop::Supports(int atomIndex) {
    return Contains(Values(m->root, m->atoms[NetSupported], XCB_ATOM_ATOM), m->atoms[atomIndex]);
}

bool X11Desktop::Exists(WId window) {
    if (!window)
        return false;
    return bool(XcbWait(m->c, xcb_get_window_attributes(m->c, xcb_window_t(window)),
                        xcb_get_window_attributes_reply));
}

bool X11Desktop::IsViewable(WId window) {
    auto reply = XcbWait(m->c, xcb_get_window_attributes(m->c, xcb_window_t(window)),
                         xcb_get_window_attributes_reply);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Desktop::IsMinimized(WId window) {
    return ReadStanding({window}).front().IsMinimized(m->atoms);
}

bool X11Desktop::IsOurs(WId window, const std::vector<WId>& ours) {
    if (std::find(ours.begin(), ours.end(), window) != ours.end())
        return true;
    return IsOursBy(window, Values(window, m->atoms[NetWmPid], XCB_ATOM_CARDINAL), ours);
}

std::vector<WId> X11Desktop::StackingTopFirst() {
    const auto stacking = Values(m->root, m->atoms[NetClientListStacking], XCB_ATOM_WINDOW);
    return std::vector<WId>(stacking.rbegin(), stacking.rend()); // topmost last in the list
}

WId X11Desktop::ActiveWindow() {
    const auto active = Values(m->root, m->atoms[NetActiveWindow], XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active[0];
}

WId X11Desktop::ForegroundWindow(const std::vector<WId>& ours) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const WId active = ActiveWindow();
        if (active && !IsOurs(active, ours) && Exists(active))
            return active;
        if (waited.elapsed() >= kActivationWaitMs)
            break;
        PauseWithEvents(20);
    }
    const std::vector<WId> windows = StackingTopFirst();
    const std::vector<Standing> standing = ReadStanding(windows);
    for (size_t i = 0; i < windows.size(); ++i)
        if (IsPickable(windows[i], standing[i], ours))
            return windows[i];
    return 0;
}

WId X11Desktop::WindowAt(QPoint point, const std::vector<WId>& ours) {
    // What decides for every window asked at once; the frames of those that
    // pass, topmost first, until one holds the point.
    const std::vector<WId> windows = StackingTopFirst();
    const std::vector<Standing> standing = ReadStanding(windows);
    for (size_t i = 0; i < windows.size(); ++i) {
        if (!IsPickable(windows[i], standing[i], ours))
            continue;
        if (const auto rect = WindowRect(windows[i]); rect && rect->contains(point))
            return windows[i];
    }
    return 0;
}

std::optional<QRect> X11Desktop::WindowRectAt(QPoint point, const std::vector<WId>& ours) {
    const WId window = WindowAt(point, ours);
    return window ? WindowRect(window) : std::nullopt;
}

std::optional<X11Desktop::Frame> X11Desktop::ReadFrame(WId window) {
    if (!window)
        return std::nullopt;
    const auto w = xcb_window_t(window);
    const auto geometryCookie = xcb_get_geometry(m->c, w);
    const auto originCookie = xcb_translate_coordinates(m->c, w, m->root, 0, 0);
    const auto extentsCookie =
        xcb_get_property(m->c, 0, w, m->atoms[NetFrameExtents], XCB_ATOM_CARDINAL, 0, 4);
    const auto shadowsCookie =
        xcb_get_property(m->c, 0, w, m->atoms[GtkFrameExtents], XCB_ATOM_CARDINAL, 0, 4);
    auto geometry = XcbWait(m->c, geometryCookie, xcb_get_geometry_reply);
    auto origin = XcbWait(m->c, originCookie, xcb_translate_coordinates_reply);
    auto extents = XcbWait(m->c, extentsCookie, xcb_get_property_reply);
    auto shadows = XcbWait(m->c, shadowsCookie, xcb_get_property_reply);
    if (!geometry || !origin)
        return std::nullopt;
    Frame frame;
    frame.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    frame.border = geometry->border_width;
    if (const auto margins = Margins(extents.get()))
        frame.extents = *margins;
    // Shadows that would leave nothing of the window are not believed.
    if (const auto margins = Margins(shadows.get());
        margins && margins->left() + margins->right() < frame.client.width() &&
        margins->top() + margins->bottom() < frame.client.height())
        frame.shadows = *margins;
    return frame;
}

std::optional<QRect> X11Desktop::WindowRect(WId window) {
    const auto frame = ReadFrame(window);
    if (!frame)
        return std::nullopt;
    return frame->Outer();
}

void X11Desktop::SendToRoot(WId window, uint32_t type, const uint32_t (&data)[5]) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = type;
    std::memcpy(event.data.data32, data, sizeof data);
    xcb_send_event(m->c, 0, m->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

std::optional<QRect> X11Desktop::ResizeWindow(WId window, QSize outerSize) {
    const auto frame = ReadFrame(window);
    if (!frame)
        return std::nullopt;
    const QRect before = frame->Outer();
    // The client gets what the decorations leave, and its shadows on top, so
    // that the window the user sees has the size; X windows are at least 1
    // pixel.
    const QMargins around = frame->Around() - frame->shadows;
    const int clientWidth = std::clamp(qint64(outerSize.width()) - around.left() - around.right(),
                                       qint64(1), qint64(kMaxWindowSide));
    const int clientHeight = std::clamp(qint64(outerSize.height()) - around.top() - around.bottom(),
                                        qint64(1), qint64(kMaxWindowSide));
    const QPoint corner = frame->Corner();
    const auto w = xcb_window_t(window);
    if (Supports(NetMoveResizeWindow)) {
        // With north-west gravity the position is that of the frame's corner.
        const uint32_t flags = kNorthWestGravity | (0xF << 8) | (kSourcePager << 12);
        const uint32_t data[5] = {flags, uint32_t(corner.x()), uint32_t(corner.y()),
                                  uint32_t(clientWidth), uint32_t(clientHeight)};
        SendToRoot(window, m->atoms[NetMoveResizeWindow], data);
    } else {
        const uint32_t values[4] = {uint32_t(corner.x()), uint32_t(corner.y()),
                                    uint32_t(clientWidth), uint32_t(clientHeight)};
        xcb_configure_window(m->c, w,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }
    if (!IsViewable(window))
        xcb_map_window(m->c, w);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m->c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    RequestActivation(window);
    xcb_flush(m->c);

    // The window manager applies the request in its own time; wait until the
    // frame has the size asked for, or has settled on another one.
    const QRect wanted(before.topLeft(), outerSize);
    std::optional<QRect> last = before;
    int unchanged = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kResizeWaitMs) {
        PauseWithEvents(20);
        const auto now = WindowRect(window);
        if (!now)
            return std::nullopt;
        if (*now == wanted)
            return now;
        unchanged = (*now != before && *now == *last) ? unchanged + 1 : 0;
        if (unchanged >= 5)
            return now;
        last = now;
    }
    return last;
}

bool X11Desktop::RequestActivation(WId window) {
    if (!Supports(NetActiveWindow))
        return false;
    const uint32_t data[5] = {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0};
    SendToRoot(window, m->atoms[NetActiveWindow], data);
    return true;
}

Desktop::Activation X11Desktop::ActivateWindow(WId window) {
    if (!window)
        return Activation::Refused;
    if (ActiveWindow() == window)
        return Activation::AlreadyActive;
    if (!Exists(window) || !RequestActivation(window))
        return Activation::Refused;
    xcb_flush(m->c);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kActivationWaitMs) {
        PauseWithEvents(20);
        if (ActiveWindow() == window)
            return Activation::Activated;
    }
    return Activation::Refused;
}

QRect X11Desktop::ScreenRect() {
    return m->copy->ScreenRect();
}

QString X11Desktop::Missing(Ability ability) const {
    if (ability == Ability::CopyScreen && !m->copy->FormatKnown())
        return QCoreApplication::translate("X11Desktop",
                                           "この X サーバーの画面のピクセルの形式を読めません。");
    if (ability == Ability::WatchPresses)
        return m->pressesMissing;
    return {};
}

const char* X11Desktop::DisplayName() const {
    return m->displayName.isEmpty() ? nullptr : m->displayName.constData();
}

QString X11Desktop::SetGlobalShortcut(QKeyCombination key, std::function<void()> pressed) {
    if (!m->keys) {
        if (key.key() == Qt::Key(0))
            return {};
        m->keys = X11KeyGrab::Open(DisplayName());
        if (!m->keys)
            return QCoreApplication::translate("X11Desktop", "X のディスプレイにつながりません。");
    }
    return m->keys->Set(key, std::move(pressed));
}

std::unique_ptr<PressWatch> X11Desktop::WatchPresses(PressHandler handler, QString* why) {
    // The watch reads titles on its own thread, over a connection of its own.
    std::shared_ptr<X11Desktop> names(Open(DisplayName(), {.sharedMemory = false}));
    X11PressWatch::TitleReader titles;
    if (names)
        titles = [names](QPoint point, WId window) { return names->TitleAt(point, window); };
    return X11PressWatch::Start(std::move(handler), why, DisplayName(), std::move(titles));
}

bool X11Desktop::CopyScreen(QPoint topLeft, CImage& image, QString* why) {
    if (!m->copy->FormatKnown()) {
        if (why)
            *why = Missing(Ability::CopyScreen);
        return false;
    }
    return m->copy->Copy(topLeft, image);
}

bool X11Desktop::UsesSharedMemory() const {
    return m->copy->UsesSharedMemory();
}
