#pragma once

#include <windows.h>

#include "forms/keys.h"

namespace platform::win32 {

// A WM_KEYDOWN's key as the engine tells keys apart.
inline forms::Key KeyOf(WPARAM virtualKey, LPARAM lParam) {
    switch (virtualKey) {
        case VK_RETURN:
            // Bit 24, the extended key: the keypad's Enter.
            return (lParam & (1 << 24)) != 0 ? forms::Key::KeypadEnter : forms::Key::Enter;
        case VK_SPACE:
            return forms::Key::Space;
        case VK_ESCAPE:
            return forms::Key::Escape;
        default:
            return forms::Key::Other;
    }
}

}  // namespace platform::win32
