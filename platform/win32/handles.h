#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

// The owners of the kinds of handle the backend creates.
namespace platform::win32 {

namespace release {
inline void Window(HWND window) {
    DestroyWindow(window);
}
inline void Icon(HICON icon) {
    DestroyIcon(icon);
}
inline void GdiObject(HGDIOBJ object) {
    DeleteObject(object);
}
inline void MemoryDc(HDC dc) {
    DeleteDC(dc);
}
}  // namespace release

using WindowHandle = UniqueHandle<HWND, release::Window>;
using IconHandle = UniqueHandle<HICON, release::Icon>;
using FontHandle = UniqueHandle<HFONT, release::GdiObject>;
using BitmapHandle = UniqueHandle<HBITMAP, release::GdiObject>;
using BrushHandle = UniqueHandle<HBRUSH, release::GdiObject>;
// A DC made with CreateCompatibleDC.
using MemoryDcHandle = UniqueHandle<HDC, release::MemoryDc>;

}  // namespace platform::win32
