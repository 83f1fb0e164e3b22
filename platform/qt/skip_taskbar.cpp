#include "platform/qt/skip_taskbar.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef COUNTDOWN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::qt {

void SkipTaskbar([[maybe_unused]] QWidget& window) {
#ifdef COUNTDOWN_HAVE_XCB
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !connection) {
        return;  // not on X11: offscreen, for one
    }
    const auto intern = [connection](const char* name) {
        const auto cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    // Before the window is mapped its state is a plain property; Qt keeps the
    // states it does not manage itself when it maps the window.
    const std::array<xcb_atom_t, 2> states{intern("_NET_WM_STATE_SKIP_TASKBAR"),
                                           intern("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), intern("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, states.size(), states.data());
    xcb_flush(connection);
#endif
}

}  // namespace platform::qt
