// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

#ifdef PSYTEST_HAVE_WAYLAND
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#endif

#if defined(PSYTEST_HAVE_XCB) && QT_CONFIG(xcb)
#define PSYTEST_X11_HINTS
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace tk {

namespace {

Q_LOGGING_CATEGORY(lcScale, "psytest.scale")

// A scale factor as Qt reads it, made 1 where it is below; whether it was.
bool raiseToOne(QByteArray &factor)
{
    bool number = false;
    const double value = factor.toDouble(&number);
    if (!number || value >= 1)
        return false;
    factor = "1";
    return true;
}

// Says what the variable asked for, and what the program takes instead.
void warnScaleKept(const char *variable, const QByteArray &asked, const QByteArray &kept)
{
    qCWarning(lcScale,
        "%s=%s: the windows cannot be drawn whole at a scale below 1, and are drawn as with %s",
        variable, asked.constData(), kept.constData());
}

// Qt's own title bar on Wayland offers maximise to every window and asks
// the compositor at once. A maximised state must be obeyed at the size the
// compositor names, which a fixed window cannot: the compositor would end
// the connection at its next frame. Qt sends only what differs from the
// state it was last given, so the retraction goes out here, by hand, within
// the same call: both reach the compositor together, and it answers with
// the normal state.
void takeBackMaximise(QWindow &window)
{
#ifdef PSYTEST_HAVE_WAYLAND
    QObject::connect(
        &window, &QWindow::windowStateChanged, &window, [&window](Qt::WindowState state) {
            if (state != Qt::WindowMaximized)
                return;
            QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
            auto *toplevel = native
                ? static_cast<wl_proxy *>(native->nativeResourceForWindow("xdg_toplevel", &window))
                : nullptr;
            // xdg_toplevel.unset_maximized
            constexpr uint32_t UnsetMaximized = 10;
            if (toplevel)
                wl_proxy_marshal_flags(
                    toplevel, UnsetMaximized, nullptr, wl_proxy_get_version(toplevel), 0);
        });
#else
    Q_UNUSED(window)
#endif
}

} // namespace

void holdNormalState(QWidget &window)
{
    window.winId();
    QWindow *handle = window.windowHandle();
    const QRect geometry = window.geometry();
    const bool wayland = QGuiApplication::platformName().startsWith(u"wayland");
    if (wayland)
        takeBackMaximise(*handle);
    // Queued: the window system's state change is still being delivered.
    QObject::connect(
        handle, &QWindow::windowStateChanged, &window,
        [&window, handle, geometry, wayland](Qt::WindowState changed) {
            if (wayland && changed == Qt::WindowMinimized) {
                // Wayland has no way to ask for a minimised window back (Qt
                // even reports it normal again at once); a window mapped
                // anew is shown, and given the keyboard.
                window.hide();
                window.setVisible(true);
                window.activateWindow();
                return;
            }
            const Qt::WindowStates states = handle->windowStates();
            if (states == Qt::WindowNoState)
                return;
            handle->setWindowStates(Qt::WindowNoState);
            window.setGeometry(geometry);
            // Back from a minimise, the window manager may leave the
            // keyboard with another window; the window asks for it.
            if (states & Qt::WindowMinimized)
                handle->requestActivate();
        },
        Qt::QueuedConnection);
}

#ifdef PSYTEST_X11_HINTS
namespace {

// The program's connection to its X server; null on any other platform.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, false, static_cast<uint16_t>(std::strlen(name)), name);
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

ReplyPointer<xcb_get_property_reply_t> property(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, false, window, name, type, 0, 1024);
    return ReplyPointer<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection, cookie, nullptr));
}

// The running window manager's name, as it gives it (EWMH); empty if none.
QString windowManagerName(xcb_connection_t *connection, xcb_window_t root)
{
    const auto check
        = property(connection, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4)
        return {};
    const xcb_window_t wm = *static_cast<const xcb_window_t *>(xcb_get_property_value(check.get()));
    const auto name = property(
        connection, wm, atom(connection, "_NET_WM_NAME"), atom(connection, "UTF8_STRING"));
    if (!name || name->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())),
        xcb_get_property_value_length(name.get()));
}

// Window managers whose Alt+Tab still reaches a window kept off the taskbar.
// Xfwm4, Metacity and Mutter leave such a window out of their switchers: a
// user who switched away could not come back, so there it keeps its entry.
bool switcherListsSkippedWindows(const QString &windowManager)
{
    for (const char *name : {"Openbox", "IceWM", "Fluxbox", "KWin"}) {
        if (windowManager.startsWith(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void skipTaskbar(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    // Before the window is mapped its state is ours to write; Qt adds its own to it.
    std::vector<xcb_atom_t> states;
    if (const auto reply = property(connection, window, state, XCB_ATOM_ATOM);
        reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        states.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    if (std::find(states.begin(), states.end(), skip) != states.end())
        return;
    states.push_back(skip);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(states.size()), states.data());
}

// Qt offers the window manager resizing with a title and a close button;
// a window of a fixed size offers moving and closing only.
void moveAndCloseOnly(xcb_connection_t *connection, xcb_window_t window)
{
    enum : uint32_t {
        Functions = 1 << 0,
        Decorations = 1 << 1,
        Move = 1 << 2,
        Close = 1 << 5,
        Border = 1 << 1,
        Title = 1 << 3,
        Menu = 1 << 4,
    };
    const std::array<uint32_t, 5> hints {
        Functions | Decorations, Move | Close, Border | Title | Menu};
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32,
        static_cast<uint32_t>(hints.size()), hints.data());
}

// A window manager's shade (Xfwm4's button, a double click on Fluxbox's
// title) leaves only the title bar of a window that offers no such thing;
// as with a minimise, the window asks to be unshaded at once.
class UndoShade : public QObject, public QAbstractNativeEventFilter
{
public:
    UndoShade(QWidget &window, xcb_connection_t *connection)
        : QObject(&window)
        , m_window(window)
        , m_connection(connection)
        , m_state(atom(connection, "_NET_WM_STATE"))
        , m_shaded(atom(connection, "_NET_WM_STATE_SHADED"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        const auto id = static_cast<xcb_window_t>(m_window.internalWinId());
        if (change->window != id || change->atom != m_state || !isShaded(id))
            return false;
        xcb_client_message_event_t request {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = m_state;
        request.data.data32[0] = 0; // remove
        request.data.data32[1] = m_shaded;
        request.data.data32[3] = 1; // asked by the application
        const xcb_window_t root = rootWindow(m_connection);
        xcb_send_event(m_connection, false, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&request));
        xcb_flush(m_connection);
        return false;
    }

private:
    bool isShaded(xcb_window_t id) const
    {
        const auto reply = tk::property(m_connection, id, m_state, XCB_ATOM_ATOM);
        if (!reply || reply->format != 32)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const auto *end = atoms + xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, end, m_shaded) != end;
    }

    QWidget &m_window;
    xcb_connection_t *m_connection;
    xcb_atom_t m_state;
    xcb_atom_t m_shaded;
};

// Writes the hints just before each mapping: a window manager drops a
// withdrawn window's state, and Qt writes its own flags' hints when it
// makes the window.
class FixedDialogHints : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            describe(*static_cast<QWidget *>(watched));
        return false;
    }

private:
    static void describe(QWidget &window)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return;
        const auto id = static_cast<xcb_window_t>(window.winId());
        moveAndCloseOnly(connection, id);
        const xcb_window_t root = rootWindow(connection);
        if (switcherListsSkippedWindows(windowManagerName(connection, root)))
            skipTaskbar(connection, id);
        xcb_flush(connection);
    }
};

} // namespace
#endif

void describeFixedDialog(QWidget &window)
{
#ifdef PSYTEST_X11_HINTS
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    window.installEventFilter(new FixedDialogHints(&window));
    new UndoShade(window, connection);
#else
    Q_UNUSED(window)
#endif
}

#ifdef PSYTEST_X11_HINTS
namespace {

// Where i3 or sway takes commands: the socket it hands its programs, or
// the one i3 names on the root window for programs it did not start.
QByteArray commandSocket(xcb_connection_t *connection)
{
    for (const char *name : {"I3SOCK", "SWAYSOCK"}) {
        if (const QByteArray path = qgetenv(name); !path.isEmpty())
            return path;
    }
    const xcb_window_t root = rootWindow(connection);
    const auto socket
        = property(connection, root, atom(connection, "I3_SOCKET_PATH"), XCB_ATOM_ANY);
    if (!socket || socket->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(socket.get())),
        xcb_get_property_value_length(socket.get()));
}

// One command of i3's (and sway's) command language, on a connection of its
// own. The connection stays open until the answer comes: sway drops a
// connection closed under it before it reads the command.
class Command : public QObject
{
public:
    Command(const QByteArray &socketPath, const QByteArray &command, QObject *parent)
        : QObject(parent)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // Unsent, it goes at once.
        deleteLater();
        if (socketPath.isEmpty() || std::size_t(socketPath.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_socket < 0
            || ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address)
                != 0)
            return;
        // "i3-ipc", the payload's length and the message's type (0, a
        // command), in the machine's own byte order, then the payload.
        const std::array<uint32_t, 2> header {uint32_t(command.size()), 0};
        QByteArray message("i3-ipc");
        message.append(reinterpret_cast<const char *>(header.data()), sizeof header);
        message.append(command);
        if (::send(m_socket, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL)
            != message.size())
            return;
        // Sent, it waits for its answer.
        QCoreApplication::removePostedEvents(this, QEvent::DeferredDelete);
        m_answer = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
        QObject::connect(m_answer, &QSocketNotifier::activated, this, [this] {
            // Once the answer comes, the command has run.
            std::array<char, 512> answer;
            [[maybe_unused]] const auto got = ::recv(m_socket, answer.data(), answer.size(), 0);
            m_answer->setEnabled(false);
            deleteLater();
        });
    }
    ~Command() override
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }

private:
    int m_socket = -1;
    QSocketNotifier *m_answer = nullptr;
};

// A window of one size under a tiling window manager: tiled by the user, it
// is floated again; shown or floated again, its client area is put at its
// place, where i3 puts the frame's corner instead (Qt, told of no frame,
// believes the window at its place already). Moved by the user afterwards,
// it stays where it was moved.
class KeepFloating : public QObject, public QAbstractNativeEventFilter
{
public:
    KeepFloating(QWidget &window, xcb_connection_t *connection)
        : QObject(&window)
        , m_window(window)
        , m_connection(connection)
        , m_socket(commandSocket(connection))
        , m_place(window.geometry().topLeft())
        , m_size(window.size())
    {
        window.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!m_placing || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const auto id = static_cast<xcb_window_t>(m_window.internalWinId());
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_MAP_NOTIFY) {
            if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == id)
                place(id);
        } else if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto *change = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
            if (change->window == id && QSize(change->width, change->height) == m_size)
                place(id);
        }
        return false;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            m_placing = true;
        } else if (event->type() == QEvent::Resize && m_window.isVisible()
            && m_window.size() != m_size) {
            m_placing = true;
            new Command(m_socket,
                QByteArrayLiteral("[id=") + QByteArray::number(m_window.internalWinId())
                    + QByteArrayLiteral("] floating enable"),
                this);
        }
        return false;
    }

private:
    // Where X has the client area, against its place.
    void place(xcb_window_t id)
    {
        m_placing = false;
        const xcb_window_t root = rootWindow(m_connection);
        const ReplyPointer<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, root, 0, 0), nullptr));
        if (!at || QPoint(at->dst_x, at->dst_y) == m_place)
            return;
        const std::array<uint32_t, 2> place {uint32_t(m_place.x()), uint32_t(m_place.y())};
        xcb_configure_window(
            m_connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place.data());
        xcb_flush(m_connection);
    }

    QWidget &m_window;
    xcb_connection_t *m_connection;
    QByteArray m_socket;
    QPoint m_place;
    QSize m_size;
    bool m_placing = false;
};

} // namespace
#endif

void keepFloating(QWidget &window)
{
#ifdef PSYTEST_X11_HINTS
    xcb_connection_t *connection = x11Connection();
    if (!connection || commandSocket(connection).isEmpty())
        return;
    new KeepFloating(window, connection);
#else
    Q_UNUSED(window)
#endif
}

bool windowManagerTiles()
{
#ifdef PSYTEST_X11_HINTS
    // i3 names its control socket on the root window, for programs that it
    // did not start itself.
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_window_t root = rootWindow(connection);
    const auto socket
        = property(connection, root, atom(connection, "I3_SOCKET_PATH"), XCB_ATOM_ANY);
    return socket && xcb_get_property_value_length(socket.get()) > 0;
#else
    return false;
#endif
}

void keepScaleWhole()
{
    constexpr const char *Global = "QT_SCALE_FACTOR";
    const QByteArray global = qgetenv(Global);
    if (QByteArray factor = global; raiseToOne(factor)) {
        warnScaleKept(Global, global, factor);
        qputenv(Global, factor);
    }
    // One factor a screen, in order or by name: "0.8;2", "HDMI-1=0.8;eDP-1=2".
    constexpr const char *Screens = "QT_SCREEN_SCALE_FACTORS";
    const QByteArray screens = qgetenv(Screens);
    QList<QByteArray> entries = screens.split(';');
    bool raised = false;
    for (QByteArray &entry : entries) {
        const qsizetype named = entry.lastIndexOf('=') + 1;
        QByteArray factor = entry.mid(named);
        if (raiseToOne(factor)) {
            entry = entry.left(named) + factor;
            raised = true;
        }
    }
    if (raised) {
        const QByteArray kept = entries.join(';');
        warnScaleKept(Screens, screens, kept);
        qputenv(Screens, kept);
    }
}

} // namespace tk
