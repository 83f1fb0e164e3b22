#pragma once

#include <windows.h>

namespace platform::win32 {

// What a window of ours hands its messages to. The window procedure finds it through
// the window's user data, set when the window is created.
class MessageTarget {
public:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~MessageTarget() = default;
};

}  // namespace platform::win32
