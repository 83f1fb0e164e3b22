#pragma once

#include <cstddef>

#include "forms/geometry.h"

namespace forms {

// The native window behind a form, as the engine drives it. A backend creates it
// hidden at the form's position, with the form's caption, client size, taskbar
// button, icon and push button, and reports its events back to the form.
class FormHost {
public:
    virtual ~FormHost() = default;

    // Shows the window; with activate it becomes the active window, otherwise the
    // keyboard stays where it is.
    virtual void Show(bool activate) = 0;
    virtual void Hide() = 0;
    // Moves the window's top left corner to a point on the screen, in pixels.
    virtual void MoveTo(Point screen) = 0;
    // The form's contents changed: paint it again from a new draw list.
    virtual void Repaint() = 0;
    // The text of a control changed, and with it the window's description: a
    // screen reader that listens hears of it.
    virtual void TextChanged(std::size_t control) = 0;
};

}  // namespace forms
