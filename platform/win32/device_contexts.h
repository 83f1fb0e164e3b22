#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

// Device contexts borrowed for a while, each given back by its owner's end.
namespace platform::win32 {

namespace release {
inline void ScreenDc(HDC dc) {
    ReleaseDC(nullptr, dc);
}
}  // namespace release

// The screen's DC, from GetDC(nullptr).
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    HDC Get() const { return dc_.Get(); }

private:
    UniqueHandle<HDC, release::ScreenDc> dc_;
};

// A window's DC between BeginPaint and EndPaint.
class PaintSession {
public:
    explicit PaintSession(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
    ~PaintSession() { EndPaint(window_, &paint_); }
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// An object selected into a DC; the DC gets its previous object back at the end, so
// that the object can be deleted and the DC released cleanly.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform::win32
