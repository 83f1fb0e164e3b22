#pragma once

#include <memory>

#include "forms/device.h"
#include "forms/form.h"
#include "forms/form_host.h"

namespace platform {

// What a toolkit provides to run the program. A backend translates; every decision
// stays in the forms engine and the program above it.
//
// A backend reports each window's events to its form: paint (draw the form's draw
// list), mouse presses and releases in client pixels (with the mouse captured in
// between), keys while the window is active (Enter, Space and Escape, unless its
// native push button already handled the key), clicks of the push button, and the
// system's requests to close the window. The end of the user's session never
// waits for the program.
class Backend : public forms::Device {
public:
    // A native window for the form, hidden, borderless, at form.Position(), built
    // from form.Design() and form.Layout(): caption, client size, taskbar button
    // or not, icon or not, and the window's push button, if it has one.
    virtual std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) = 0;

    // Runs the event loop; returns the exit code if the loop ever ends.
    virtual int Run() = 0;

    // Ends the program at once: every window closes, shown or hidden, and no
    // handler runs any more.
    [[noreturn]] virtual void EndNow() = 0;
};

}  // namespace platform
