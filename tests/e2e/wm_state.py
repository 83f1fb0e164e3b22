#!/usr/bin/python3
"""The one part of a window manager that Wine waits for, on a display that has none.

Wine hides or shows a window the window manager looks after only once the window
manager has acknowledged the last change, through the window's WM_STATE property
(ICCCM 4.1.3.1). Xvfb runs no window manager, so every swap of windows under Wine
waits out a 2 s timeout. This client sets WM_STATE as a window manager would: Normal
when a top-level window is mapped, Withdrawn when it is unmapped. It moves, decorates
and focuses nothing.

Usage: wm_state.py DISPLAY (runs until it is killed; says "listening" once it does)
"""

import sys

from Xlib import X, display, error

NORMAL, WITHDRAWN = 1, 0


def main():
    connection = display.Display(sys.argv[1])
    root = connection.screen().root
    wm_state = connection.intern_atom("WM_STATE")
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    print("listening", flush=True)
    while True:
        event = connection.next_event()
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
