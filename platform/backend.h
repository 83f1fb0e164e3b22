#pragma once

#include <memory>
#include <string_view>

#include "forms/device.h"
#include "forms/form.h"
#include "forms/form_host.h"

namespace platform {

// What a toolkit provides to run the program. A backend translates; the decisions
// stay in the forms engine and the program above it: the layout and the DPI it is
// made at, the painting (where each line's baseline lies), what a click or a key
// does, what activation and the focus's arrival mean and where the keyboard focus
// goes, everything a screen reader finds, asks and hears and when
// (forms/reader_access.h), which the backend converts to its platform's
// accessibility interface, and when each window is on the screen and which window
// one stands over where the platform shows it only as a popup (Wayland;
// forms/window_set.h). A backend implements this, the window the engine drives
// (forms/form_host.h, which says which calls may call the engine back) and the
// device (forms/device.h).
//
// A backend reports each window's events to its form: paint (draw the form's draw
// list), mouse presses and releases in client pixels (with the mouse captured in
// between) and the loss of that capture, the window becoming active or inactive,
// the keys the window gets, with whether the key is a repeat (the engine takes only
// the active window's; while the native push button holds the focus, the keys
// forms::WindowTakesKeyFromItsButton names go to the window, the rest to the
// button), clicks of the push button, and the system's requests to close the
// window. The end of the user's session never waits for the program.
//
// Everything the engine calls from inside the platform's callbacks may throw, also
// from a screen reader's call. No exception crosses a callback: the backend catches
// it there, answers the platform with its error (or an empty answer), ends the
// event loop and Run throws it again.
class Backend : public forms::Device {
public:
    // A native window for the form, hidden, borderless, at form.Position(), built
    // from form.Design() and form.Layout(): caption, client size, taskbar button
    // or not, icon or not, and form.PushButton(), if it has one. Throws when the
    // platform cannot make it.
    virtual std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) = 0;

    // Runs the event loop until the program ends. When a callback failed, the loop
    // ends and Run throws what the callback threw.
    virtual void Run() = 0;

    // Tells the user the program failed, in the platform's usual way, before it
    // ends with an error.
    virtual void ReportError(std::string_view what) = 0;

    // Ends the program at once: every window closes, shown or hidden, and no
    // handler runs any more.
    [[noreturn]] virtual void EndNow() = 0;
};

}  // namespace platform
