#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/colour.h"
#include "forms/controls.h"
#include "forms/font.h"
#include "forms/geometry.h"
#include "forms/picture.h"

namespace forms {

// Where a window stands when it first becomes visible.
struct Placement {
    bool centred = true;
    Point position;  // twips from its monitor's top left corner, when not centred
};

// A window as data. Every window is borderless: its client area is the whole window.
struct WindowDesign {
    std::string className;  // also the window's name in event bindings
    std::string caption;    // the text of its taskbar button
    Size clientSize;        // twips
    Placement placement;
    bool taskbarButton = true;
    // Whether showing the window makes it the active one, with the keyboard. A
    // window that does not never takes the keyboard, neither as it shows nor when
    // clicked, and window managers are asked not to give it: the keyboard stays
    // with the window the user is working in.
    bool activateOnShow = true;
    // Whether screen readers announce the window when it appears, wherever the
    // keyboard is: a notice that must not go unheard.
    bool alert = false;
    // The window's icon: the bytes of an ICO file, which the backend decodes and
    // shows at the sizes the platform asks for. Each window shows its own; none
    // when empty.
    Picture icon;
    Colour background = kWindowBackground;
    FontRequest defaultFont;
    std::vector<ControlDesign> controls;  // the top of the stacking order first
};

// The window's push button: the first button control of its design, as a window
// has at most one.
inline std::optional<std::size_t> PushButtonOf(const WindowDesign& window) {
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        if (std::holds_alternative<ButtonDesign>(window.controls[i].kind)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace forms
