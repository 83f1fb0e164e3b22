#pragma once

#include <span>

#include "forms/form.h"

namespace forms {

// The window that a window which never takes the keyboard stands over, where a
// platform shows such a window only as part of another of the program's (Wayland
// shows it as a popup of its parent): the first of the windows shown now that take
// the keyboard. None while none shows, or for a window that takes the keyboard
// itself: it then stands on its own, or waits for a window to show.
const Form* WindowToStandOver(const Form& window, std::span<const Form* const> windows);

}  // namespace forms
