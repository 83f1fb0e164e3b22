#include "platform/qt/paintable_screen.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace platform::qt {

std::optional<std::string> WhyWindowsCannotBePainted() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int depth = screen != nullptr ? screen->depth() : 0;
    // Qt paints every screen of 24 bits and more (X11's, Wayland's): asking costs a
    // window and half a millisecond at every start, so only a screen of fewer is asked.
    if (depth >= 24) {
        return std::nullopt;
    }
    // A window as the program's are painted, never shown: the paint device its
    // backing store gives, and whether a painter can begin on it.
    QWindow window;
    window.setSurfaceType(QSurface::RasterSurface);
    window.resize(1, 1);
    window.create();
    QBackingStore store(&window);
    store.resize(QSize(1, 1));
    const QRegion area(0, 0, 1, 1);
    store.beginPaint(area);
    QPainter painter;
    const bool paints = painter.begin(store.paintDevice());
    if (paints) {
        painter.end();
    }
    store.endPaint();
    if (paints) {
        return std::nullopt;
    }
    return "Qt cannot paint windows on this screen, whose colours are " + std::to_string(depth) +
           " bits a pixel";
}

}  // namespace platform::qt
