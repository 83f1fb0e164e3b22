#pragma once

#include <cstddef>
#include <optional>

#include "forms/geometry.h"
#include "forms/reader_access.h"

namespace forms {

// What holds a window's keyboard focus.
enum class FocusHolder {
    Elsewhere,   // another window is active
    Window,      // the window itself
    PushButton,  // the window's native push button
};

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
    // The form was laid out again at another DPI: the window takes the form's
    // position and client size, its push button the new rectangle and font, and
    // everything is painted again.
    virtual void Relayout() = 0;
    // Gives the keyboard focus to what the form says holds it.
    virtual void PlaceFocus(FocusHolder holder) = 0;
    // Whether a screen reader may listen to the window now: one has asked about it,
    // or the platform's bridge to readers is up.
    virtual bool ReadersListen() const = 0;
    // Tells screen readers what changed, as the platform's readers expect to hear
    // it, of the element the event's target names.
    virtual void NotifyReaders(const ReaderEvent& event) = 0;
    // Runs a reader's default action later, from the event loop, as a click would
    // be, so that the reader's call returns at once: the host calls
    // form.DefaultAction(control) from there.
    virtual void PostDefaultAction(std::optional<std::size_t> control) = 0;
    // Whether a screen reader runs in the user's session now, as the platform tells
    // its programs. Asked only when it decides what a key means.
    virtual bool ScreenReaderRunning() const = 0;
    // The DPI of the monitor the window stands on, where the platform tells it
    // apart from the screen's DPI the backend gave for laying the form out: another
    // monitor's, or a scale changed since the program started. None where it is
    // the same.
    virtual std::optional<int> OwnDpi() const = 0;
};

}  // namespace forms
