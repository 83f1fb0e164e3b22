#pragma once

#include "platform/win32/window_class.h"

namespace platform::win32 {

// Dispatches the thread's messages until WM_QUIT; returns its exit code.
//
// Enter and Escape go to our top-level window even while its push button holds the
// focus: the button would swallow them, and the form decides what they do. Space
// stays with the button, which clicks itself.
int RunMessageLoop(const WindowClass& windowClass);

// Dispatches the messages waiting, as the loop does, and returns once there are
// none; false when it met WM_QUIT, which it leaves for the loop.
bool DispatchPending(const WindowClass& windowClass);

}  // namespace platform::win32
