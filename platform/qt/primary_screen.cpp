/*
 * Gives the primary screen's scale, origin and size, taking the size from the X server where it
 * can and otherwise multiplying Qt's logical size by the pixel ratio.
 */
#include "platform/qt/primary_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

#ifdef COUNTDOWN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::qt {
namespace {

std::optional<forms::Size> XScreenSize() {
#ifdef COUNTDOWN_HAVE_XCB
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without X11 the native interface is null; the check below then returns before xcb_get_setup
    // needs a connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !connection ||
        QGuiApplication::screens().size() != 1) {
        return std::nullopt;  // the X screen spans several monitors, or is not there
    }
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (root != nullptr) {
        return forms::Size{root->width_in_pixels, root->height_in_pixels};
    }
#endif
    return std::nullopt;
}

}  // namespace

DevicePixels PrimaryScreenPixels() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return {primary->devicePixelRatio(), primary->geometry().topLeft()};
}

forms::Size PrimaryScreenSize() {
    if (const std::optional<forms::Size> size = XScreenSize()) {
        return *size;
    }
    const QSize logical = QGuiApplication::primaryScreen()->geometry().size();
    const qreal ratio = PrimaryScreenPixels().ratio;
    // At 150 % a logical width of 683 gives 1024.5, which qRound makes 1025.
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

}  // namespace platform::qt
