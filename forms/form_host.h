#pragma once

#include <cstddef>
#include <optional>

#include "forms/focus_holder.h"
#include "forms/geometry.h"
#include "forms/reader_access.h"

namespace forms {

class FormHost;

// Where a window stands: on its own at the form's position, or, where the platform
// shows the window only as part of another of the program's windows
// (FormHost::ShowsOnlyOverAnother), over that window, its top left corner at an
// offset from that window's, wherever the platform put that one.
struct Standing {
    const FormHost* over = nullptr;  // none: on its own
    Point offset;                    // pixels, from over's top left corner
};

// The native window behind a form, as the engine drives it. A backend creates it
// hidden at the form's position, with the form's caption, client size, taskbar
// button, icon and push button, and reports its events back to the form.
//
// Calls back. A platform reports what a call did while the call runs, as Win32
// sends messages and Qt delivers events; a host may call the form back from these
// calls before they return, and from no other:
// - Show: ActivationChanged(true) (the window activated as it showed),
//   ActivationChanged(false) of the window it took the activation from,
//   FocusArrived, and Moved. The form counts as shown before the call.
// - Hide: ActivationChanged(false), of it and of other windows, and the
//   activation of another of the program's windows. The form counts as hidden,
//   inactive and without a press before the call.
// - MoveTo and Relayout: Moved, and DpiChanged where the window lands on a monitor
//   of another DPI. Inside Relayout a DPI change is held until Relayout returns
//   and followed then (the last one reported wins), so layouts never nest; after
//   each relayout the engine asks which monitor the window landed on, told of the
//   move or not, and a window whose every layout lands it on the other monitor
//   stops after a few rounds where it is.
// - PlaceFocus: FocusArrived, where the focus went to the window itself.
// Nothing else calls back: Repaint, the questions, and PostDefaultAction, which
// runs the action later, from the event loop.
//
// Readers' questions come whenever a reader asks, from inside any of these calls
// too: NotifyReaders among them (Win32's in-context event hooks send WM_GETOBJECT
// and may ask for a default action before the notification returns; Qt's bridge
// reads the interfaces at once), and while the native window is still being made,
// before Attach. A question only reads the form (forms/reader_access.h); a default
// action asked for is posted, never run inside the call, and refused before Attach.
//
// Where the activation moves from one of the program's windows to another, each
// hears its own news: Win32 tells the one that loses it first, Qt in the order of
// its windows, and a hidden window may hear of its loss only later, from the loop;
// the engine takes any of these orders.
class FormHost {
public:
    virtual ~FormHost() = default;

    // Shows the window where the engine says it stands; with activate it becomes
    // the active window, otherwise the keyboard stays where it is.
    virtual void Show(bool activate, const Standing& standing) = 0;
    virtual void Hide() = 0;
    // Moves the window's top left corner to a point on the screen, in pixels.
    virtual void MoveTo(Point screen) = 0;
    // The form's contents changed: paint it again from a new draw list.
    virtual void Repaint() = 0;
    // The form was laid out again at another DPI: the window takes the form's
    // position (or stands over another window as before, at the new offset) and
    // client size, its push button the new rectangle and font, and everything is
    // painted again.
    virtual void Relayout(const Standing& standing) = 0;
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
    // The DPI of the monitor the window stands on now, which may be another
    // monitor's than the one the form was first laid out for, or the same monitor
    // at a scale changed since the program started; 0 where the platform cannot
    // tell (Windows before 10, 1607).
    virtual int MonitorDpi() const = 0;
    // The area of that same monitor on the screen, in pixels, the primary
    // monitor's top left corner at 0,0; empty where the platform cannot tell, and
    // the engine takes the primary screen's (Device::ScreenSize).
    virtual Rect MonitorArea() const = 0;
    // Whether the platform shows this window only as part of another of the
    // program's windows (Wayland shows a window that never takes the keyboard as a
    // popup of another), so that it cannot show while none of those shows.
    virtual bool ShowsOnlyOverAnother() const = 0;
};

}  // namespace forms
