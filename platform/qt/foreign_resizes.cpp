#include "platform/qt/foreign_resizes.h"

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>

#ifdef COUNTDOWN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::qt {
namespace {

#ifdef COUNTDOWN_HAVE_XCB
constexpr std::uint8_t kSynthetic = 0x80;  // set in response_type by SendEvent

// Whether one of the program's windows now has another size than the event's, in
// X's pixels: Qt's size times the device pixel ratio, to within the pixel Qt may
// round to.
bool GivesAnotherSize(const xcb_configure_notify_event_t& event) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->testAttribute(Qt::WA_WState_Created) ||
            static_cast<xcb_window_t>(window->winId()) != event.window) {
            continue;
        }
        const qreal ratio = window->devicePixelRatioF();
        return std::abs(window->width() * ratio - event.width) > 1 ||
               std::abs(window->height() * ratio - event.height) > 1;
    }
    return false;  // not a window of the program's
}
#endif

}  // namespace

ForeignResizes::ForeignResizes() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ForeignResizes::~ForeignResizes() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

bool ForeignResizes::nativeEventFilter([[maybe_unused]] const QByteArray& eventType,
                                       [[maybe_unused]] void* message, qintptr*) {
#ifdef COUNTDOWN_HAVE_XCB
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type != (XCB_CONFIGURE_NOTIFY | kSynthetic)) {
        return false;
    }
    return GivesAnotherSize(*reinterpret_cast<const xcb_configure_notify_event_t*>(event));
#else
    return false;
#endif
}

}  // namespace platform::qt
