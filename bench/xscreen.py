"""Watching and acting on a private X display from outside the program.

Everything here is an ordinary X client: it reads pixels back with GetImage and
clicks with XTEST, the way a user's screen and mouse would. It never asks the
program anything.
"""

import os
import re
import select
import subprocess
import time

from Xlib import X, display
from Xlib.ext import damage

import programs  # noqa: F401  (puts the end-to-end harness on the path)
import harness  # noqa: E402

BRIGHT = 200  # a channel value that only text and stars reach on the starfield


class Xvfb(harness.Display):
    """An Xvfb server of its own. Its root window is black (-br), so nothing white is
    on the screen before a program paints."""

    def __init__(self, width=1024, height=768):
        # WM_STATE only where a figure says so (run.py's WmState).
        super().__init__(width, height, extra_args=["-br"], wm_state=False)

    def centred(self, width, height):
        """Where a window of this size stands when centred, as the programs do."""
        return (self.width - width) // 2, (self.height - height) // 2

    def x_window_count(self):
        """Every window on the display, from xwininfo -root -tree (the root not counted)."""
        out = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env(), text=True,
                             capture_output=True, check=True).stdout
        return len(re.findall(r"^\s+0x[0-9a-f]+ ", out, re.MULTILINE))


class Watcher:
    """One X connection that reads screen regions and waits for them to change.

    Waiting sleeps on DAMAGE events for the root window, which the server sends when
    anything is drawn anywhere on the screen, so the watcher costs nothing while it
    waits and wakes as soon as a frame lands. Every few milliseconds it looks anyway,
    in case a change came without an event."""

    def __init__(self, name, safety_poll=0.004):
        self.connection = display.Display(name)
        self.root = self.connection.screen().root
        self.safety_poll = safety_poll
        self.damage = None
        if self.connection.has_extension("DAMAGE"):
            self.connection.damage_query_version()
            self.damage = self.root.damage_create(damage.DamageReportNonEmpty)
        self.connection.sync()

    def close(self):
        self.connection.close()

    def grab(self, box):
        """The pixels of a screen box (left, top, right, bottom) as bytes, 4 a pixel
        (blue, green, red, unused)."""
        left, top, right, bottom = box
        return self.root.get_image(left, top, right - left, bottom - top, X.ZPixmap,
                                   0xFFFFFFFF).data

    def _rearm(self):
        while self.connection.pending_events():
            self.connection.next_event()
        if self.damage is not None:
            self.connection.damage_subtract(self.damage)

    def wait_until(self, box, test, timeout=30.0):
        """Waits until test(pixels of box) holds; returns the monotonic time at which
        it was seen to hold, or None on timeout."""
        deadline = time.monotonic() + timeout
        while True:
            self._rearm()  # before looking, so that a frame after the look wakes us
            pixels = self.grab(box)
            seen = time.monotonic()
            if test(pixels):
                return seen
            if seen > deadline:
                return None
            select.select([self.connection.fileno()], [], [],
                          min(self.safety_poll, max(0.0, deadline - seen)))

    def click(self, x, y, before_release=None):
        """A left click at a screen point through XTEST. before_release runs between
        the press and the release, whose effect a caller may want to time."""
        self.connection.xtest_fake_input(X.MotionNotify, x=x, y=y)
        self.connection.xtest_fake_input(X.ButtonPress, 1)
        self.connection.sync()
        if before_release:
            before_release()
        self.connection.xtest_fake_input(X.ButtonRelease, 1)
        self.connection.flush()

    def key(self, keysym_name):
        from Xlib import XK
        code = self.connection.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        self.connection.xtest_fake_input(X.KeyPress, code)
        self.connection.xtest_fake_input(X.KeyRelease, code)
        self.connection.sync()

    def window_named(self, caption):
        """A viewable top-level window with this WM_NAME, or None."""
        for child in self.root.query_tree().children:
            try:
                if (child.get_attributes().map_state == X.IsViewable
                        and child.get_wm_name() == caption):
                    return child
            except Exception:  # the window went away while we looked
                continue
        return None

    def geometry(self, window):
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height


def bright_pixels(pixels):
    """How many pixels have every channel at BRIGHT or above: white text."""
    view = memoryview(pixels)
    blue, green, red = view[0::4], view[1::4], view[2::4]
    return sum(1 for b, g, r in zip(blue, green, red) if b >= BRIGHT and g >= BRIGHT
               and r >= BRIGHT)
