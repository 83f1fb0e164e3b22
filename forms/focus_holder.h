#pragma once

namespace forms {

// What holds a window's keyboard focus.
enum class FocusHolder {
    Elsewhere,   // another window is active
    Window,      // the window itself
    PushButton,  // the window's native push button
};

}  // namespace forms
