#pragma once

#include <windows.h>

namespace platform::win32 {

// The window class of every form's window, registered for as long as the object
// lives. Its windows pass their messages to the MessageTarget given as the creation
// parameter of CreateWindowExW. It has no icon: a window that has one sets its own.
class WindowClass {
public:
    explicit WindowClass(HINSTANCE instance);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    const wchar_t* Name() const;
    HINSTANCE Instance() const { return instance_; }

    // The top-level window of this class that window is, or lies inside; null when
    // window belongs to no window of ours.
    HWND OwnTopLevel(HWND window) const;

private:
    HINSTANCE instance_;
    ATOM atom_ = 0;
};

}  // namespace platform::win32
