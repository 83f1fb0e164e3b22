/*
 * Converts lengths, rectangles and points between device and device-independent pixels by the
 * ratio. Sizes going to Qt pass through LogicalLength so that they cover the content, while
 * corners and points are rounded to the nearest pixel.
 */
#include "platform/qt/device_pixels.h"

#include <QtMath>

#include "forms/units.h"

namespace platform::qt {

int DevicePixels::Dpi() const {
    return forms::DpiForPixelRatio(ratio);
}

int DevicePixels::LogicalLength(int device) const {
    // Starts at or below the answer and steps up until Qt's rounding covers the length. At ratio
    // 1.5, 100 starts at 66, which gives 99, so 67 is returned; 101 stays at 67, since 100.5
    // rounds to 101.
    int logical = qFloor(device / ratio);
    while (qRound(logical * ratio) < device) {
        ++logical;
    }
    return logical;
}

QSize DevicePixels::LogicalSize(forms::Size device) const {
    return {LogicalLength(device.width), LogicalLength(device.height)};
}

QRect DevicePixels::LogicalRect(const forms::Rect& device) const {
    return {qRound(device.left / ratio), qRound(device.top / ratio), LogicalLength(device.width),
            LogicalLength(device.height)};
}

forms::Point DevicePixels::DeviceClientPoint(QPointF logical) const {
    return {qRound(logical.x() * ratio), qRound(logical.y() * ratio)};
}

forms::Rect DevicePixels::DeviceRect(const QRect& logical) const {
    return {qRound(logical.x() * ratio), qRound(logical.y() * ratio),
            qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

QPoint DevicePixels::LogicalScreenPoint(forms::Point device) const {
    // Only the distance from the screen's corner scales: at ratio 2 with the corner at 1920,
    // device x 2120 becomes 2020.
    return screenOrigin + QPoint(qRound((device.x - screenOrigin.x()) / ratio),
                                 qRound((device.y - screenOrigin.y()) / ratio));
}

forms::Point DevicePixels::DeviceScreenPoint(QPoint logical) const {
    const QPoint offset = logical - screenOrigin;
    return {screenOrigin.x() + qRound(offset.x() * ratio),
            screenOrigin.y() + qRound(offset.y() * ratio)};
}

}  // namespace platform::qt
