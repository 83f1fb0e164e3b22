/*
 * Finds the size and place of a screen in its own pixels, although Qt reports its size in rounded
 * device-independent ones. ScreenArea tries the exact sources first: the X screen's size where
 * there is a single screen, then the RandR monitor at the same corner. Without X11, or when
 * neither answers, it multiplies Qt's size by the pixel ratio. PrimaryScreenSize goes the same way
 * for the primary screen.
 */
#include "platform/qt/screen_areas.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <optional>

#ifdef COUNTDOWN_HAVE_XCB
#include <xcb/randr.h>
#include <xcb/xcb.h>
#endif

namespace platform::qt {
namespace {

#ifdef COUNTDOWN_HAVE_XCB
// The X connection where Qt runs on X11.
xcb_connection_t* XConnection() {
    // Needs a running QGuiApplication. The connection is Qt's, so callers use it but never close
    // it.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr) {
        return nullptr;
    }
    return x11->connection();
}
#endif

std::optional<forms::Size> XScreenSize() {
#ifdef COUNTDOWN_HAVE_XCB
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || QGuiApplication::screens().size() != 1) {
        return std::nullopt;  // the X screen spans several monitors, or is not there
    }
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (root != nullptr) {
        return forms::Size{root->width_in_pixels, root->height_in_pixels};
    }
#endif
    return std::nullopt;
}

// The RandR monitor whose top left corner is at origin, the one nearest to the
// size expected where monitors share a corner (mirrored, say). Qt's screens on X11
// are these monitors.
std::optional<forms::Rect> XMonitorAt(QPoint origin, forms::Size expected) {
#ifdef COUNTDOWN_HAVE_XCB
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    // This reply belongs to xcb's own cache and must not be freed, unlike the monitors' reply
    // below, which the unique_ptr frees.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (randr == nullptr || !randr->present || root == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> reply(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root->root, 1),
                                     nullptr),
        &std::free);
    if (!reply) {
        return std::nullopt;  // RandR before 1.5
    }
    std::optional<forms::Rect> found;
    const auto distance = [&](const forms::Rect& area) {
        return std::abs(area.width - expected.width) + std::abs(area.height - expected.height);
    };
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& monitor = *it.data;
        const forms::Rect area{monitor.x, monitor.y, monitor.width, monitor.height};
        // With monitors of 1920 by 1080 and 1280 by 720 both at 0,0 and 1280 by 720 expected, the
        // first is taken at distance 640 + 360 = 1000, then replaced by the second at 0. On a tie
        // the earlier one stays.
        if (area.left == origin.x() && area.top == origin.y() &&
            (!found || distance(area) < distance(*found))) {
            found = area;
        }
    }
    return found;
#else
    (void)origin;
    (void)expected;
    return std::nullopt;
#endif
}

forms::Size ScaledBack(const QScreen& screen) {
    const QSize logical = screen.geometry().size();
    const qreal ratio = screen.devicePixelRatio();
    // Rounding can miss by a pixel: 683 at a ratio of 1.5 is 1024.5 and gives 1025, even where the
    // screen has 1024. Hence this is the last resort, and otherwise only the size to compare
    // monitors with.
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

}  // namespace

DevicePixels PrimaryScreenPixels() {
    // A primary screen must exist, as the pointer is used unchecked.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return {primary->devicePixelRatio(), primary->geometry().topLeft()};
}

forms::Size PrimaryScreenSize() {
    const forms::Rect area = ScreenArea(*QGuiApplication::primaryScreen());
    return {area.width, area.height};
}

forms::Rect ScreenArea(const QScreen& screen) {
    const QPoint origin = screen.geometry().topLeft();
    if (const std::optional<forms::Size> size = XScreenSize()) {
        return {origin.x(), origin.y(), size->width, size->height};  // the one screen
    }
    const forms::Size scaled = ScaledBack(screen);
    if (const std::optional<forms::Rect> area = XMonitorAt(origin, scaled)) {
        return *area;
    }
    return {origin.x(), origin.y(), scaled.width, scaled.height};
}

}  // namespace platform::qt
