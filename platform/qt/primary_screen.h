#pragma once

#include "forms/geometry.h"
#include "platform/qt/device_pixels.h"

namespace platform::qt {

// The primary screen, where the windows start.
DevicePixels PrimaryScreenPixels();

// The primary screen's size in its own pixels. Qt gives only its size in
// device-independent pixels, rounded, which at 150 % stands for two sizes: a
// 1024-pixel screen and a 1025-pixel one are both 683 wide. On X11 with one
// screen the X server says which; elsewhere the size is scaled back.
forms::Size PrimaryScreenSize();

}  // namespace platform::qt
