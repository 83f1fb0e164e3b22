#pragma once

#include "platform/win32/window_class.h"

namespace platform::win32 {

// Dispatches the thread's messages until WM_QUIT; returns its exit code.
//
// Enter and Escape go to our top-level window even while its push button holds the
// focus: the button would swallow them, and the form decides what they do. Space
// stays with the button, which clicks itself.
int RunMessageLoop(const WindowClass& windowClass);

}  // namespace platform::win32
