#!/usr/bin/python3
"""The parts of a window manager that Wine waits for or reads, on a display that has none.

Wine hides or shows a window the window manager looks after only once the window
manager has acknowledged the last change, through the window's WM_STATE property
(ICCCM 4.1.3.1). Xvfb runs no window manager, so every swap of windows under Wine
waits out a 2 s timeout. This client sets WM_STATE as a window manager would: Normal
when a top-level window is mapped, Withdrawn when it is unmapped.

It also keeps the window states that only a taskbar or a pager reads
(_NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER), and says so in the root
window's _NET_SUPPORTED, as an EWMH window manager does. Wine 10 sets a state only
when the window manager lists it there, and Wine 10 no longer marks a tool window as
a utility window: without the list, nothing on the window would tell that it stays
out of the taskbar. A window that is mapped asks for a change of its states through a
_NET_WM_STATE message to the root window (EWMH, "_NET_WM_STATE"); the client applies
it to the window's property, as the window manager would. It moves, decorates and
focuses nothing.

Usage: wm_state.py DISPLAY (runs until it is killed; says "listening" once it does)
"""

import sys

from Xlib import X, Xatom, display, error

NORMAL, WITHDRAWN = 1, 0
REMOVE, ADD, TOGGLE = 0, 1, 2  # the actions of a _NET_WM_STATE message
KEPT_STATES = ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER")


def changed_states(states, action, asked):
    """A window's states after a _NET_WM_STATE message with action for the states
    asked, of those this client keeps; other states stay as they were."""
    states = list(states)
    for state in asked:
        has = state in states
        if action == ADD or (action == TOGGLE and not has):
            if not has:
                states.append(state)
        elif action in (REMOVE, TOGGLE) and has:
            states.remove(state)
    return states


def main():
    connection = display.Display(sys.argv[1])
    root = connection.screen().root
    wm_state = connection.intern_atom("WM_STATE")
    net_wm_state = connection.intern_atom("_NET_WM_STATE")
    kept = {connection.intern_atom(name) for name in KEPT_STATES}
    root.change_property(connection.intern_atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                         [net_wm_state, *sorted(kept)])
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    print("listening", flush=True)
    while True:
        event = connection.next_event()
        if event.type == X.ClientMessage and event.client_type == net_wm_state:
            action, first, second = event.data[1][:3]
            asked = [state for state in (first, second) if state in kept]
            try:
                now = event.window.get_full_property(net_wm_state, Xatom.ATOM)
                states = changed_states(now.value if now else [], action, asked)
                event.window.change_property(net_wm_state, Xatom.ATOM, 32, states)
            except error.XError:
                pass  # the window is gone by now; that is no error of ours
            connection.flush()
            continue
        if event.type == X.MapNotify and not event.override:
            state = NORMAL
        elif event.type == X.UnmapNotify:
            state = WITHDRAWN
        else:
            continue
        # The window may be gone by now; that is no error of ours.
        event.window.change_property(wm_state, wm_state, 32, [state, X.NONE],
                                     onerror=error.CatchError())
        connection.flush()


if __name__ == "__main__":
    main()
