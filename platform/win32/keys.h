#pragma once

#include <windows.h>

#include "forms/keys.h"

namespace platform::win32 {

// A WM_KEYDOWN's key as the engine tells keys apart.
forms::Key KeyOf(WPARAM virtualKey, LPARAM lParam);

}  // namespace platform::win32
