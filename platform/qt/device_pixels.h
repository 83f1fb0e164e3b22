#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "forms/geometry.h"

namespace platform::qt {

// The engine lays a window out in the screen's own pixels, at 96 DPI times the
// device pixel ratio; Qt places widgets in device-independent pixels, each of
// `ratio` device pixels. These convert between the two, the way Qt itself
// rounds a widget's geometry to the screen (to the nearest pixel, halves away
// from zero).
struct DevicePixels {
    qreal ratio = 1;
    // The top left corner of the screen the window is on, which Qt keeps at the
    // same place in both kinds of pixels.
    QPoint screenOrigin;

    // The DPI the engine lays out at for this ratio.
    int Dpi() const;

    // A length in device pixels as Qt shows it: the shortest length in
    // device-independent pixels that covers all of it. It is exact wherever Qt can
    // show the length at all; at 150 %, a length of 3n + 1 pixels gets one more.
    int LogicalLength(int device) const;
    QSize LogicalSize(forms::Size device) const;
    // A rectangle in a window's client area: its corner rounded, its size covered.
    QRect LogicalRect(const forms::Rect& device) const;
    forms::Point DeviceClientPoint(QPointF logical) const;
    forms::Rect DeviceRect(const QRect& logical) const;

    // Points on the screen.
    QPoint LogicalScreenPoint(forms::Point device) const;
    forms::Point DeviceScreenPoint(QPoint logical) const;
};

}  // namespace platform::qt
