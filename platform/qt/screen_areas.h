#pragma once

#include <QScreen>

#include "forms/geometry.h"
#include "platform/qt/device_pixels.h"

// Screens in their own pixels, as the engine lays windows out on them.
namespace platform::qt {

// The primary screen, where the windows start.
DevicePixels PrimaryScreenPixels();

// The primary screen's size in its own pixels, as ScreenArea finds it.
forms::Size PrimaryScreenSize();

// A screen's area on the whole screen, in its own pixels. Its top left corner is
// the same in both kinds of pixels. Qt gives only its size in device-independent
// pixels, rounded, which at 150 % stands for two sizes: a 1024-pixel screen and a
// 1025-pixel one are both 683 wide. On X11 the X server says which (the root
// window's size with one screen, else RandR's monitor at that corner); elsewhere
// the size is scaled back.
forms::Rect ScreenArea(const QScreen& screen);

}  // namespace platform::qt
