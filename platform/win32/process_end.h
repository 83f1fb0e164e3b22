#pragma once

#include <windows.h>

namespace platform::win32 {

// Ends the process at once. The system closes every window with it, shown or
// hidden, and no message reaches any of them afterwards.
[[noreturn]] inline void EndProcessNow() {
    ExitProcess(0);
}

}  // namespace platform::win32
