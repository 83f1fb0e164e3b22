"""Drives the real program on a private X display, as a user would.

The program runs under Xvfb (natively, or under Wine for the .exe) with its date
set by faketime. The harness acts with XTEST and xdotool and looks with xprop and its own X
connection (windows by name, where they stand, screenshots); it never asks the program
anything. xrandr describes a screen of several monitors, as a desktop's display settings do.
"""

import collections
import contextlib
import functools
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

try:
    from Xlib import ext as _xlib_extensions
except ImportError:  # the Windows-only runs need no X connection of their own
    _xlib_extensions = None
if _xlib_extensions:
    # python-xlib's RANDR module fails to load on some XWayland servers (its
    # event codes clash: "'type' object does not support item assignment"), and
    # with it every connection; the harness reads screens with xrandr instead.
    _xlib_extensions.__extensions__ = [
        extension for extension in _xlib_extensions.__extensions__ if extension[0] != "RANDR"]

MAIN_CAPTION = "Velmora: The Ombrelith Countdown"
ABOUT_CAPTION = "Zentharo"
NOTICE_CAPTION = "Form3"

# Where Wine reads the screen's DPI: the user's setting, and the machine's that
# stands when the user has none.
WINE_DPI_KEYS = (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts")

# Where Wine keeps the Windows version it tells the prefix's programs ("win7",
# "win10"), and the version each such name tells them as "major.minor". Without the
# value Wine tells what the prefix's own record says.
WINE_VERSION_KEY = r"HKCU\Software\Wine"
WINE_WINDOWS_VERSIONS = {"win7": "6.1", "win10": "10.0"}

# The DPI that the running Wine session of each prefix read as it started, while the
# suite knows it.
_session_dpi = {}


def wait_for(condition, timeout=10.0, interval=0.05, what="condition"):
    """Polls condition until it gives a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def command_line(pid):
    """A process's command line as /proc holds it, or nothing once it has ended."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read()
    except OSError:
        return b""


def stop_group(process, signal_number=signal.SIGTERM):
    """Ends a process started in a session of its own, with every process it
    started there, and waits for it."""
    try:
        os.killpg(process.pid, signal_number)
    except ProcessLookupError:
        pass
    process.wait(timeout=10)


# One monitor of a screen: its rectangle on the screen and the scale a user gave it
# (1.5 for 150 %).
Monitor = collections.namedtuple("Monitor", "name x y width height scale")


# Real window managers the suite can run on its display, as a desktop does.
WINDOW_MANAGERS = {
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "openbox": ["openbox", "--sm-disable"],
    "metacity": ["metacity", "--sm-disable"],
}


def x_connection(name, xauthority=None):
    """A connection to the X display name, with the cookie from xauthority if given
    (python-xlib reads the file only from the environment)."""
    from Xlib import display
    if not xauthority:
        return display.Display(name)
    saved = os.environ.get("XAUTHORITY")
    os.environ["XAUTHORITY"] = xauthority
    try:
        return display.Display(name)
    finally:
        if saved is None:
            del os.environ["XAUTHORITY"]
        else:
            os.environ["XAUTHORITY"] = saved


class Display:
    """An Xvfb server of its own. By default no window manager: nothing decorates,
    moves or focuses, and only the WM_STATE a window manager keeps is kept
    (wm_state.py), unless told not to: Wine waits up to 2 s for it whenever it hides a
    window. With window_manager (a name in WINDOW_MANAGERS), that one runs instead,
    as on a desktop."""

    # The whole screen is one monitor, at the display's DPI.
    monitors = ()

    def __init__(self, width, height, dpi=96, extra_args=(), wm_state=True,
                 window_manager=None, depth=24):
        self.width, self.height, self.depth = width, height, depth
        # A display number far above the low ones that the compositors' XWayland
        # servers take (from :0 up): one of them ending removes its socket after its
        # lock, and an Xvfb that had just taken the same number would lose its own.
        # Xvfb writes the number to the pipe once it answers; a number in use ends it.
        # It listens on its socket in /tmp alone ("-nolisten local": no abstract
        # socket): abstract sockets are shared by every chroot and container on the
        # machine's network, where a display of the same number in another run, whose
        # /tmp holds another lock, would answer this run's clients first.
        for _ in range(20):
            number = str(random.randrange(200, 30000))
            read_fd, write_fd = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0",
                 f"{width}x{height}x{depth}", "-dpi", str(dpi), "-nolisten", "tcp", "-nolisten", "local",
                 *extra_args],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_fd)
            with os.fdopen(read_fd) as pipe:
                ready = pipe.readline().strip() == number
            if ready:
                break
            self.process.wait(timeout=10)
        else:
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        self._connection = None  # the suite's own, once it looks or acts
        self.wm_state = None
        self.window_manager = None
        if window_manager:
            try:
                self.start_window_manager(window_manager)
            except BaseException:
                self.close()
                raise
        elif wm_state:
            self.wm_state = subprocess.Popen(
                [sys.executable, os.path.join(os.path.dirname(__file__), "wm_state.py"),
                 self.name], stdout=subprocess.PIPE, text=True)
            if self.wm_state.stdout.readline().strip() != "listening":
                raise RuntimeError("wm_state.py did not start")

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def start_window_manager(self, name):
        """Starts the window manager with its default settings, on a session bus
        with a home of its own (xfwm4 reads its settings over D-Bus, and will not
        run without them), and waits until it manages the screen."""
        self.wm_bus = SessionBus()
        self.window_manager = None
        env = self.env()
        env.update(HOME=self.wm_bus.home.name, DBUS_SESSION_BUS_ADDRESS=self.wm_bus.address)
        # What it says goes to a file, which a failure to start shows.
        self.wm_log = tempfile.TemporaryFile()
        self.window_manager = subprocess.Popen(
            WINDOW_MANAGERS[name], env=env, stdout=self.wm_log, stderr=subprocess.STDOUT,
            start_new_session=True)

        def managing():
            if self.window_manager.poll() is not None:
                raise AssertionError(f"{name} ended with status "
                                     f"{self.window_manager.returncode} before it managed "
                                     f"the screen")
            return self.active_window_supported()

        # xfwm4 first starts its settings daemon on the bus: slow on a loaded machine.
        try:
            wait_for(managing, 60, what=f"{name} to manage the screen")
        except AssertionError as failure:
            self.wm_log.seek(0)
            said = self.wm_log.read().decode(errors="replace")
            raise AssertionError(f"{failure}; it said:\n{said}") from None
        self.wait_until_managing(name)

    def wait_until_managing(self, name):
        """Waits until the window manager has taken a window of the suite's in hand
        (put it into a frame of its own): it announces itself before it has read its
        settings, and a window mapped in between may wait long for it."""
        from Xlib import X, display
        connection = display.Display(self.name)
        try:
            root = connection.screen().root
            probe = root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
            probe.map()
            connection.sync()
            wait_for(lambda: probe.query_tree().parent.id != root.id, 60,
                     what=f"{name} to manage a window")
            probe.destroy()
            connection.sync()
        finally:
            connection.close()

    def active_window_supported(self):
        """Whether a window manager announces EWMH's active window on the root."""
        return "_NET_ACTIVE_WINDOW" in self.run("xprop", "-root", "_NET_SUPPORTED", check=False)

    def has_keyboard(self, window):
        """Whether the X keyboard focus is in the window (on it or a window inside)."""
        from Xlib import display
        connection = display.Display(self.name)
        try:
            focus = connection.get_input_focus().focus
            root = connection.screen().root
            while isinstance(focus, type(root)) and focus.id not in (0, root.id):
                if focus.id == window:
                    return True
                focus = focus.query_tree().parent
            return False
        finally:
            connection.close()

    def active_window(self):
        """The window the window manager says is active (_NET_ACTIVE_WINDOW), or None."""
        out = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
        match = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(match.group(1), 16) or None if match else None

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), check=check, text=True,
                              capture_output=True).stdout

    def close(self):
        if self._connection:
            self._connection.close()
        if self.window_manager:
            stop_group(self.window_manager)
            self.wm_log.close()
        if getattr(self, "wm_bus", None):
            self.wm_bus.close()
        if self.wm_state:
            self.wm_state.kill()
            self.wm_state.wait()
            self.wm_state.stdout.close()
        self.process.terminate()
        self.process.wait(timeout=10)

    # Looking -----------------------------------------------------------------

    def windows_named(self, caption, visible_only=True):
        """The windows whose name is caption (viewable ones only, unless told), found
        as xdotool's search --name finds them: in any case, and in its order (a
        window's children from the bottom of the stack up, then each child's own)."""
        from Xlib import X, Xatom, error
        connection = self.connection
        utf8_name = connection.intern_atom("_NET_WM_NAME")
        utf8 = connection.intern_atom("UTF8_STRING")

        def name_of(window):
            prop = window.get_full_property(utf8_name, utf8)
            if prop and prop.value:
                return prop.value.decode("utf-8", "replace")
            prop = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
            if prop and prop.value:
                value = prop.value
                return value.decode("latin-1") if isinstance(value, bytes) else str(value)
            return ""

        def named(window):
            if visible_only and window.get_attributes().map_state != X.IsViewable:
                return False
            return re.fullmatch(re.escape(caption), name_of(window), re.IGNORECASE) is not None

        found = []

        def search(parent):
            # A window may go between the question and the answer.
            with contextlib.suppress(error.BadWindow, error.BadDrawable):
                children = parent.query_tree().children
                for window in children:
                    with contextlib.suppress(error.BadWindow, error.BadDrawable):
                        if named(window):
                            found.append(window.id)
                for window in children:
                    search(window)

        search(connection.screen().root)
        return found

    def visible_window(self, caption):
        found = self.windows_named(caption)
        return found[0] if found else None

    def wait_visible(self, caption, timeout=15.0):
        return wait_for(lambda: self.visible_window(caption), timeout,
                        what=f"window {caption!r} to be visible")

    def wait_hidden(self, caption, timeout=10.0):
        wait_for(lambda: not self.windows_named(caption), timeout,
                 what=f"window {caption!r} to be hidden")

    @property
    def connection(self):
        """The suite's own X connection, kept open: a process for each look costs
        more than the look, and the suite looks every 50 ms while it waits."""
        if self._connection is None:
            self._connection = x_connection(self.name, getattr(self, "xauthority", None))
        return self._connection

    def geometry(self, window):
        """The window's position on the screen and its size, as xwininfo gives them:
        where its border's outer corner stands, and its size inside the border."""
        target = self.connection.create_resource_object("window", window)
        size = target.get_geometry()
        corner = self.connection.screen().root.translate_coords(
            target, -size.border_width, -size.border_width)
        return corner.x, corner.y, size.width, size.height

    def settled_geometry(self, window, quiet, timeout=10.0):
        """The window's geometry once it has stayed the same for quiet seconds."""
        last, since = None, time.monotonic()
        deadline = since + timeout
        while True:
            now = self.geometry(window)
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return now
            if time.monotonic() > deadline:
                raise AssertionError(f"the window's geometry kept changing, last {now}")
            time.sleep(0.05)

    def properties(self, window):
        return self.run("xprop", "-id", str(window))

    def wm_class(self, window):
        """The window's WM_CLASS: its instance and its class, as a dock reads them to
        find the window's desktop entry."""
        from Xlib import display
        connection = display.Display(self.name)
        try:
            return connection.create_resource_object("window", window).get_wm_class()
        finally:
            connection.close()

    def window_icons(self, window):
        """The window's icons from _NET_WM_ICON, by size, as lists of ARGB values."""
        from Xlib import Xatom, display
        connection = display.Display(self.name)
        try:
            target = connection.create_resource_object("window", window)
            prop = target.get_full_property(connection.intern_atom("_NET_WM_ICON"),
                                            Xatom.CARDINAL)
        finally:
            connection.close()
        icons, data, at = {}, list(prop.value) if prop else [], 0
        while at + 2 <= len(data):
            width, height = data[at], data[at + 1]
            icons[(width, height)] = data[at + 2:at + 2 + width * height]
            at += 2 + width * height
        return icons

    def screenshot(self, path=None):
        """The whole screen as an RGB picture, optionally also saved."""
        from Xlib import X
        screen = self.connection.screen()
        formats = {f.depth: f.bits_per_pixel for f in self.connection.display.info.pixmap_formats}
        # Xvfb's 24-bit screens keep a pixel in 32 bits, blue first; its 16-bit ones
        # in 16, 5 bits red, 6 green and 5 blue.
        layouts = {(24, 32): "BGRX", (16, 16): "BGR;16"}
        layout = layouts.get((screen.root_depth, formats.get(screen.root_depth)))
        if layout is None or self.connection.display.info.image_byte_order != X.LSBFirst:
            raise RuntimeError(f"a screen of depth {screen.root_depth}, {formats} bits a pixel")
        width, height = screen.width_in_pixels, screen.height_in_pixels
        raw = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        image = Image.frombytes("RGB", (width, height), raw.data, "raw", layout)
        if path:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            image.save(path)
        return image

    # Acting ------------------------------------------------------------------

    def click(self, x, y):
        """A left click at a screen point, through XTEST as xdotool makes one. (xdotool
        itself costs a process a click, and its --sync waits out a long timeout when
        the pointer already stands at the point.)"""
        from Xlib import X
        self.connection.xtest_fake_input(X.MotionNotify, x=x, y=y)
        self.connection.xtest_fake_input(X.ButtonPress, 1)
        self.connection.xtest_fake_input(X.ButtonRelease, 1)
        self.connection.sync()

    def move(self, window, x, y):
        """Moves the window's top left corner to x, y with an X request, as a window
        manager moves a window the user drags."""
        self.run("xdotool", "windowmove", "--sync", str(window), str(x), str(y))

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", str(window), check=False)

    def key(self, *names):
        """Presses and releases each key in turn, as fast as a hand presses a key
        twice: a reader takes two of the same for a double press."""
        self.run("xdotool", "key", *names)

    def send_configure_notify(self, window, width, height):
        """Sends the window a ConfigureNotify of another client's making, as any
        client may, that gives it a size."""
        from Xlib import X, display, protocol
        connection = display.Display(self.name)
        try:
            target = connection.create_resource_object("window", window)
            event = protocol.event.ConfigureNotify(
                window=target, event=target, above_sibling=X.NONE, x=0, y=0, width=width,
                height=height, border_width=0, override=0)
            target.send_event(event, event_mask=X.StructureNotifyMask)
            connection.sync()
        finally:
            connection.close()

    def request_close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        from Xlib import X, display, protocol
        connection = display.Display(self.name)
        target = connection.create_resource_object("window", window)
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=target, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        target.send_event(event, event_mask=X.NoEventMask)
        connection.sync()
        connection.close()


class TwoMonitorDisplay(Display):
    """One screen of two monitors side by side, their tops aligned, each width x
    height or of its own size (sizes), the first the primary one, as RandR 1.5 tells
    programs of a desktop spread over two monitors. Each has its user's scale (1 for
    100 %), which Qt is given by the monitor's name. Xvfb has one output: the first
    monitor takes it, the second has none."""

    def __init__(self, width, height, scales=(1, 1.5), sizes=None):
        sizes = sizes or [(width, height)] * len(scales)
        lefts = [sum(w for w, _ in sizes[:number]) for number in range(len(sizes))]
        # Without -noreset the server starts afresh when its last client leaves, and
        # forgets the monitors.
        super().__init__(sum(w for w, _ in sizes), max(h for _, h in sizes),
                         extra_args=("-noreset",))
        self.monitors = tuple(Monitor(f"MONITOR{number}", left, 0, w, h, scale)
                              for number, (left, (w, h), scale)
                              in enumerate(zip(lefts, sizes, scales), start=1))
        outputs = [line.split()[0] for line in self.run("xrandr").splitlines()
                   if " connected" in line]
        for monitor in self.monitors:
            # A denser monitor for a larger scale: millimetres at 96 DPI times the scale.
            millimetres = [round(pixels * 25.4 / (96 * monitor.scale))
                           for pixels in (monitor.width, monitor.height)]
            geometry = (f"{monitor.width}/{millimetres[0]}x{monitor.height}/{millimetres[1]}"
                        f"+{monitor.x}+{monitor.y}")
            first = monitor is self.monitors[0]
            # xrandr makes a monitor whose name it is given after a "*" the primary one.
            self.run("xrandr", "--setmonitor", ("*" if first else "") + monitor.name,
                     geometry, outputs[0] if first else "none")
        listed = re.findall(r"^\s*\d+: [*+]*(\S+)", self.run("xrandr", "--listmonitors"),
                            re.MULTILINE)
        if listed != [monitor.name for monitor in self.monitors]:
            self.close()
            raise RuntimeError(f"Xvfb lists the monitors {listed}")


class Build:
    """How one build of the program is started."""

    def __init__(self, name, program, wine_prefix=None, dpi=96):
        self.name = name
        self.program = program
        self.wine_prefix = wine_prefix
        self.dpi = dpi

    @property
    def is_windows(self):
        return self.program.endswith(".exe")

    def command(self):
        return ["wine", self.program] if self.is_windows else [self.program]

    def env(self, display):
        env = display.env()
        if self.is_windows:
            env["WINEPREFIX"] = self.wine_prefix
            env["WINEDEBUG"] = "-all"
            env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
            # The device pixel ratio: the program lays out at 96 DPI times it.
            env["QT_SCALE_FACTOR"] = f"{self.dpi / 96:g}"
            if display.monitors:
                # Each monitor's own scale, on top of that factor.
                env["QT_SCREEN_SCALE_FACTORS"] = ";".join(
                    f"{monitor.name}={monitor.scale:g}" for monitor in display.monitors)
        return env

    def prepare(self, display):
        """Makes the Wine prefix once (later runs reuse it) and sets its DPI."""
        if not self.is_windows:
            return
        marker = os.path.join(self.wine_prefix, "system.reg")
        if not os.path.exists(marker):
            subprocess.run(["wineboot", "-i"], env=self.env(display), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        # A session left by an earlier run read a DPI that only it knows: a new one
        # reads what the prefix holds, which "reg query" then tells.
        self.end_session(display)
        self.start_session(display)
        # Set the screen's DPI on every run, so that no run inherits another's.
        self.set_dpi(display, self.dpi)

    def start_session(self, display):
        """Starts the prefix's Wine session and learns the DPI it read. One wineserver
        stays for the whole suite, so each start is quick. The "reg query" also starts
        Wine's own background services now: started by the first program run, they
        would inherit faketime's pipe and keep faketime from ending when the program
        does."""
        subprocess.Popen(["wineserver", "-p"], env=self.env(display),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait(timeout=30)
        _session_dpi[self.wine_prefix] = None
        for key in WINE_DPI_KEYS:
            found = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)",
                              self.wine_output(display, "reg", "query", key, "/v", "LogPixels"))
            if found:
                # The first key that holds a value is the one Wine reads.
                _session_dpi[self.wine_prefix] = int(found.group(1), 16)
                break

    def end_session(self, display):
        """Ends every process of the prefix's Wine session and waits until its
        wineserver has gone (and written the registry)."""
        for option in ("-k", "-w"):
            subprocess.run(["wineserver", option], env=self.env(display), check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        _session_dpi.pop(self.wine_prefix, None)

    def set_dpi(self, display, dpi):
        """Sets the screen's DPI, which Wine keeps in the prefix. Wine 8 reads it as
        each program starts, Wine 10 only as its session starts: a session that read
        another one is ended and started again, so that the next program reads this
        one."""
        for key in WINE_DPI_KEYS:
            self.run_wine(display, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                          "/d", str(dpi), "/f")
        if _session_dpi.get(self.wine_prefix) != dpi:
            self.end_session(display)
            self.start_session(display)
            if _session_dpi[self.wine_prefix] != dpi:
                raise RuntimeError(f"Wine's session in {self.wine_prefix} read "
                                   f"{_session_dpi[self.wine_prefix]} DPI, not {dpi}")

    def wine_output(self, display, *args):
        """What one of Wine's own programs writes, through a file: Wine's background
        services inherit the output, and a pipe would stay open as long as they run."""
        with tempfile.TemporaryFile(mode="w+") as answer:
            subprocess.run(["wine", *args], env=self.env(display), stdout=answer,
                           stderr=subprocess.DEVNULL, timeout=120)
            answer.seek(0)
            return answer.read()

    def stored_windows_version(self, display):
        """The prefix's own setting of the Windows version, None where it has none."""
        found = re.search(r"Version\s+REG_SZ\s+(\S+)",
                          self.wine_output(display, "reg", "query", WINE_VERSION_KEY, "/v",
                                           "Version"))
        return found.group(1) if found else None

    def told_windows_version(self, display):
        """The Windows version a program started now is told, as "major.minor"."""
        found = re.search(r"Windows (\d+\.\d+)\.\d+", self.wine_output(display, "cmd", "/c", "ver"))
        return found.group(1) if found else None

    def set_windows_version(self, display, name):
        """Sets the Windows version the prefix's programs are told, by Wine's name of
        it (a key of WINE_WINDOWS_VERSIONS). Wine 8 and 10 read it as each program
        starts; a Wine that reads it with the session gets its session started again."""
        self.run_wine(display, "reg", "add", WINE_VERSION_KEY, "/v", "Version", "/t", "REG_SZ",
                      "/d", name, "/f")
        if self.told_windows_version(display) != WINE_WINDOWS_VERSIONS[name]:
            self.end_session(display)
            self.start_session(display)
            told = self.told_windows_version(display)
            if told != WINE_WINDOWS_VERSIONS[name]:
                raise RuntimeError(f"Wine in {self.wine_prefix} tells programs Windows "
                                   f"{told}, not {name}")

    def restore_windows_version(self, display, stored):
        """Puts back the prefix's setting that stored_windows_version read, and starts
        the session again so that none of it keeps another."""
        if stored is None:
            self.run_wine(display, "reg", "delete", WINE_VERSION_KEY, "/v", "Version", "/f",
                          check=False)
        else:
            self.run_wine(display, "reg", "add", WINE_VERSION_KEY, "/v", "Version", "/t",
                          "REG_SZ", "/d", stored, "/f")
        self.end_session(display)
        self.start_session(display)

    def run_wine(self, display, *args, check=True):
        """Runs one of Wine's own programs (reg, ...) in the build's prefix."""
        subprocess.run(["wine", *args], env=self.env(display), check=check,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def finish(self, display):
        if self.is_windows:
            self.end_session(display)


SCREEN_COORDINATES = 0  # AT-SPI's coordinate type for extents on the screen


def atspi():
    """AT-SPI's library, for its constants (Atspi.Role) and names: it needs no
    bus until a reader connects through it."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


class _Listener:
    """What a reader hears of one kind of event: the source's role (an Atspi.Role)
    and name, as each event arrives."""

    def __init__(self, reader, event):
        self.reader, self.event, self._heard = reader, event, []
        reader.pyatspi.Registry.registerEventListener(self._hear, event)

    def _hear(self, event):
        try:
            if event.detail1:
                self._heard.append((event.source.getRole(), event.source.name))
        except Exception:  # the source may be gone by the time it is read
            pass

    def heard(self):
        self.reader._pump()
        return list(self._heard)

    def close(self):
        self.reader.pyatspi.Registry.deregisterEventListener(self._hear, self.event)


class ScreenReader:
    """What a screen reader does on the display: it starts the accessibility bus,
    switches accessibility on over D-Bus and reads programs' trees with pyatspi.
    Needs a session bus."""

    def __init__(self, display):
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=display.env(),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # Set, and waited for: a program that starts earlier finds it off.
        wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
             "string:IsEnabled", "variant:boolean:true"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
            10, what="the accessibility bus")
        os.environ["DISPLAY"] = display.name
        import pyatspi  # only here: it needs the bus and the display
        from gi.repository import GLib
        self.pyatspi, self.context = pyatspi, GLib.MainContext.default()

    def close(self):
        # The launcher, its bus and the registry that bus started: one process group.
        stop_group(self.launcher)

    def _pump(self):
        while self.context.iteration(False):
            pass

    def frame(self, caption, timeout=15):
        """The window named caption, as the reader finds it."""
        def find():
            self._pump()
            for app in self.pyatspi.Registry.getDesktop(0):
                for frame in (app or []):
                    if frame is not None and frame.name == caption:
                        return frame
            return None
        return wait_for(find, timeout, what=f"a reader's window {caption!r}")

    def listen(self, event):
        """Starts hearing event (an AT-SPI event name) from every program."""
        return _Listener(self, event)

    def states(self, node):
        """The node's states, as AT-SPI's constants (pyatspi.STATE_*)."""
        self._pump()
        return set(node.getState().getStates())

    def children(self, node):
        self._pump()
        return [node.getChildAtIndex(i) for i in range(node.childCount)]

    def child_named(self, node, name):
        for child in self.children(node):
            if child.name == name:
                return child
        raise AssertionError(f"no child named {name!r}")

    def press(self, node):
        """The node's default action, as a reader's user asks for it."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if not names:
            raise AssertionError(f"{node.name!r} has no action")
        action.doAction(0)


class SessionBus:
    """A D-Bus session bus of the test's own, whose services (the accessibility
    bus's launcher among them) start with a home of their own: the session's
    accessibility switch, which the launcher keeps in the user's settings and which
    stays on once any reader has set it, starts off each time."""

    def __init__(self):
        self.home = tempfile.TemporaryDirectory(prefix="bus-home-")
        home = self.home.name
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"],
            pass_fds=(write_fd,), env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.address = pipe.readline().strip()
        if not self.address:
            self.close()
            raise RuntimeError("dbus-daemon did not start")

    @contextlib.contextmanager
    def readers_answer_late(self):
        """Holds the accessibility bus's launcher still while the block runs, as a
        loaded desktop may: a program started meanwhile joins its readers only once
        the block ends, after its windows showed. A reader must have started the
        launcher."""
        launchers = [pid for pid in _process_group(self.process.pid)
                     if b"at-spi-bus-launcher" in command_line(pid)]
        if not launchers:
            raise AssertionError("no accessibility bus launcher on the bus")
        for pid in launchers:
            os.kill(pid, signal.SIGSTOP)
        try:
            yield
        finally:
            for pid in launchers:
                os.kill(pid, signal.SIGCONT)

    def close(self):
        # The bus and what it started for its clients: one process group.
        stop_group(self.process, signal.SIGKILL)
        self.home.cleanup()


class AttachedDisplay(Display):
    """An X display that something else runs (XWayland under a compositor): looked
    at and acted on like the suite's own, never started or stopped by it."""

    def __init__(self, name, xauthority):
        self.name, self.xauthority = name, xauthority
        self._connection = self.wm_state = self.window_manager = None
        size = re.search(r"geometry (\d+)x(\d+)", self.run("xwininfo", "-root"))
        self.width, self.height = int(size.group(1)), int(size.group(2))

    def env(self):
        env = super().env()
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def close(self):
        if self._connection:
            self._connection.close()


class DesktopSession:
    """A Wayland desktop session's compositor (process, its output in log), its
    XWayland (x_display), its socket, session bus and runtime directory."""

    def program_env(self):
        """What a program started in the session finds: both displays, no platform
        named (None takes a variable out)."""
        return {"DISPLAY": self.x_display.name, "XAUTHORITY": self.x_display.xauthority,
                "WAYLAND_DISPLAY": self.socket, "XDG_SESSION_TYPE": "wayland",
                "XDG_RUNTIME_DIR": self.runtime.name, "QT_QPA_PLATFORM": None,
                "DBUS_SESSION_BUS_ADDRESS": self.bus.address}

    def close(self):
        stop_group(self.process)
        self.log.close()
        self.bus.close()
        self.runtime.cleanup()


class WaylandSession(DesktopSession):
    """A Wayland desktop session as GNOME runs it: its compositor, mutter, nested
    on the display as a window of its own (its screen 800 x 600), with XWayland for
    X11 programs, on a session bus and in a runtime directory of its own."""

    def __init__(self, display):
        self.bus = SessionBus()
        self.runtime = tempfile.TemporaryDirectory(prefix="wayland-runtime-")
        os.chmod(self.runtime.name, 0o700)
        self.socket = f"wayland-countdown-e2e-{os.getpid()}"
        env = display.env()
        env.update(HOME=self.bus.home.name, XDG_RUNTIME_DIR=self.runtime.name,
                   DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            ["mutter", "--nested", "--wayland", "--wayland-display", self.socket], env=env,
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            number = wait_for(self._x_display_number, 30, what="mutter's XWayland display")
            auth = wait_for(lambda: [name for name in os.listdir(self.runtime.name)
                                     if name.startswith(".mutter-Xwaylandauth.")], 10,
                            what="XWayland's authority file")
            self.x_display = AttachedDisplay(f":{number}",
                                             os.path.join(self.runtime.name, auth[0]))
        except BaseException:
            self.close()
            raise

    def _x_display_number(self):
        self.log.seek(0)
        match = re.search(r"Using public X11 display :(\d+)", self.log.read())
        return match and match.group(1)



class WestonSession:
    """A Wayland session under weston, the reference compositor, as a window of
    its own on the display (its X11 backend), with XWayland for X11 programs. Its
    input comes from the display: keys and clicks made there reach the programs in
    it, which mutter's nested and headless modes do not let a test do."""

    def __init__(self, display):
        self.display = display
        self.runtime = tempfile.TemporaryDirectory(prefix="weston-runtime-")
        os.chmod(self.runtime.name, 0o700)
        self.socket = f"wayland-countdown-e2e-{os.getpid()}"
        self.log_path = os.path.join(self.runtime.name, "weston.log")
        env = dict(display.env(), XDG_RUNTIME_DIR=self.runtime.name)
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
             f"--socket={self.socket}", f"--width={display.width}",
             f"--height={display.height}", "--idle-time=0", f"--log={self.log_path}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        try:
            number = wait_for(self._x_display_number, 30, what="weston's XWayland display")
            self.x_display = AttachedDisplay(f":{number}", None)
        except BaseException:
            self.close()
            raise

    def _x_display_number(self):
        if not os.path.exists(self.log_path):
            return None
        with open(self.log_path) as log:
            match = re.search(r"xserver listening on display :(\d+)", log.read())
        return match and match.group(1)

    def program_env(self):
        """What a program started in the session finds (None takes a variable out)."""
        return {"DISPLAY": self.x_display.name, "WAYLAND_DISPLAY": self.socket,
                "XDG_SESSION_TYPE": "wayland", "XDG_RUNTIME_DIR": self.runtime.name,
                "QT_QPA_PLATFORM": None}

    def close(self):
        stop_group(self.process)
        self.runtime.cleanup()


class KwinSession(DesktopSession):
    """A Wayland session as KDE Plasma runs it: its compositor, kwin, as a window of
    its own on the display (its X11 backend, its screen the display's size), with
    XWayland for X11 programs, on a session bus and in a runtime directory of its
    own. Its input comes from the display: keys and clicks made there reach the
    programs in it, and it places X11 windows where they ask."""

    def __init__(self, display):
        self.display = display
        self.bus = SessionBus()
        home = self.bus.home.name
        self.runtime = tempfile.TemporaryDirectory(prefix="kwin-runtime-")
        os.chmod(self.runtime.name, 0o700)
        self.socket = f"wayland-countdown-e2e-{os.getpid()}"
        # Debian gives kwin_wayland a file capability, which a container may refuse
        # to grant: a plain copy runs.
        compositor = os.path.join(self.runtime.name, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", compositor)
        # No animations: a window is on the screen as soon as it maps.
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        with open(os.path.join(home, ".config", "kdeglobals"), "w") as settings:
            settings.write("[KDE]\nAnimationDurationFactor=0\n")
        # kwin starts the programs it is given once XWayland is up, with its display.
        self.where = os.path.join(self.runtime.name, "x-display")
        teller = os.path.join(self.runtime.name, "tell-x-display")
        with open(teller, "w") as script:
            script.write(f'#!/bin/sh\nprintf %s "$DISPLAY" > "{self.where}.new"\n'
                         f'mv "{self.where}.new" "{self.where}"\n')
        os.chmod(teller, 0o700)
        env = dict(display.env(), HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=self.runtime.name, DBUS_SESSION_BUS_ADDRESS=self.bus.address,
                   KWIN_COMPOSE="Q")
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [compositor, "--x11-display", display.name, "--xwayland", "--socket", self.socket,
             "--width", str(display.width), "--height", str(display.height), teller],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            wait_for(lambda: os.path.exists(self.where), 30, what="kwin's XWayland display")
            with open(self.where) as name:
                self.x_display = AttachedDisplay(name.read(), None)
        except BaseException:
            self.close()
            raise


class Orca:
    """Orca, the screen reader people run on Linux, as they run it: it starts the
    accessibility bus as it needs it and switches accessibility on itself. Speech
    goes through speech-dispatcher and espeak-ng into an ALSA device that drops the
    sound; what Orca says is read from its debug log, line by line. Orca, speech-
    dispatcher and their settings live in a home of their own, on the session bus
    given. One Orca at a time on the machine: Orca will not start beside another of
    the user's."""

    # The utterance, then the voice it is spoken in: Orca 43 writes the voice's
    # settings right after the closing quote, Orca 48 after a space; Orca 43 writes
    # None for what it speaks in no voice of its own (flat review's lines).
    SAID = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: ?(?:\{.*\}|None))?$")
    # What Orca says once it has started (messages.START_ORCA).
    STARTED = "Screen reader on."
    EVENT = re.compile(r" - EVENT MANAGER: [a-z-]+:[a-z:-]* for ")

    def __init__(self, display, bus):
        self.home = tempfile.TemporaryDirectory(prefix="orca-home-")
        home = self.home.name
        self.runtime = os.path.join(home, "runtime")
        os.mkdir(self.runtime, 0o700)
        # speech-dispatcher's own settings: its default, PulseAudio, is not here, and
        # without audio it never answers Orca again. ALSA's null device drops it all.
        settings = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(settings)
        with open(os.path.join(settings, "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       'DefaultModule espeak-ng\n')
        env = display.env()
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=self.runtime,
                   DBUS_SESSION_BUS_ADDRESS=bus.address)
        self.log_path = os.path.join(home, "orca.debug")
        self.output = open(os.path.join(home, "orca.out"), "w")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "orca_line_buffered.py"),
             "--debug-file", self.log_path], env=env, stdout=self.output,
            stderr=subprocess.STDOUT, start_new_session=True)
        self.log = None
        self.heard, self.partial = [], ""
        try:
            wait_for(lambda: os.path.exists(self.log_path), 20, what="Orca's debug log")
            self.log = open(self.log_path)
            self.started = self.wait_started(timeout=30)
        except BaseException:
            self.close()
            raise

    def wait_started(self, timeout=15):
        """Waits until Orca says it has started; returns where what it says after
        that starts, for said_since. Orca 43 and 48 look for the active window and
        its focus as they start and speak them right after, in the same moment
        (orca.py, main): by the time a test reads that Orca is on, those lines may
        be in the log already, and a mark() taken then would leave them out."""
        said = self.wait_said(self.STARTED, timeout=timeout)
        return said.index(self.STARTED) + 1

    @staticmethod
    def role_name(role):
        """The name Orca speaks for an AT-SPI role (an Atspi.Role), found as Orca
        finds it: Orca 48 asks AT-SPI for the role's localized name; Orca 43 asks
        ATK for that of the ATK role of the same name, and its AT-SPI (2.46) has no
        localized names to ask."""
        import gi
        gi.require_version("Atk", "1.0")
        from gi.repository import Atk
        Atspi = atspi()
        if hasattr(Atspi, "role_get_localized_name"):
            return Atspi.role_get_localized_name(role)
        return Atk.role_get_localized_name(Atk.role_for_name(Atspi.role_get_name(role)))

    @staticmethod
    @functools.cache
    def version():
        """The machine's Orca's version, as (major, minor)."""
        shown = subprocess.run(["orca", "--version"], env={"PATH": os.environ["PATH"]},
                               capture_output=True, text=True, check=True).stdout
        return tuple(map(int, re.search(r"(\d+)\.(\d+)", shown).groups()))

    @staticmethod
    def speaks_description_of_window_activated():
        """Whether Orca speaks a window's description as the window activates.
        Orca 43 presents the window it moves the focus to as new, with its
        description (speech_generator.py, _generateDescription). Orca 48 takes a
        window that activates with no focus before it as where the focus came from
        (default.py, locus_of_focus_changed), and speaks no description of the
        object the focus came from (speech_generator.py,
        _generate_accessible_description): only the window's name and role."""
        return Orca.version() < (48, 0)

    @staticmethod
    def spoke(said, phrases):
        """Whether the utterances said, somewhere, speak the phrases in order and
        nothing between them: Orca speaks what it generates for an object as one
        utterance, and starts a new one at each pause and each change of voice in
        it, where it ends a phrase that ends in a letter or digit with a full stop
        (speech.py, speak). Where the pauses fall is each Orca's own."""
        def spoken_from(start, phrase):
            if phrase == len(phrases):
                return True
            if start == len(said):
                return False
            utterance = said[start]
            if re.search(r"\w\.$", utterance):
                utterance = utterance[:-1]
            return any(utterance == " ".join(phrases[phrase:end])
                       and spoken_from(start + 1, end)
                       for end in range(phrase + 1, len(phrases) + 1))
        return any(spoken_from(start, 0) for start in range(len(said)))

    def wait_spoken(self, phrases, since=0, timeout=15):
        """Waits until Orca has spoken the phrases after since, as spoke() hears
        them; returns everything said after since."""
        try:
            return wait_for(lambda: self.spoke(heard := self.said_since(since), phrases)
                            and heard, timeout, what=f"Orca to speak {phrases!r}")
        except AssertionError as timeout_error:
            raise AssertionError(f"{timeout_error}; it said {self.said_since(since)}; the last "
                                 f"events it heard:\n{self.last_events()}") from None

    def said(self):
        """Every utterance so far, in order."""
        lines = (self.partial + self.log.read()).split("\n")
        self.partial = lines.pop()  # a line Orca is still writing
        for line in lines:
            match = self.SAID.search(line)
            if match:
                self.heard.append(match.group(1))
        return list(self.heard)

    def mark(self):
        """Where what Orca says next starts, for said_since."""
        return len(self.said())

    def said_since(self, mark):
        return self.said()[mark:]

    def wait_said(self, wanted, since=0, timeout=15):
        """Waits until Orca has said wanted (an utterance, or a predicate over one)
        after since; returns everything said after since."""
        matches = wanted if callable(wanted) else (lambda utterance: utterance == wanted)
        try:
            return wait_for(lambda: any(map(matches, (heard := self.said_since(since)))) and heard,
                            timeout, what=f"Orca to say {wanted!r}")
        except AssertionError as timeout_error:
            raise AssertionError(f"{timeout_error}; it said {self.said_since(since)}; the last "
                                 f"events it heard:\n{self.last_events()}") from None

    def last_events(self, count=30):
        """The last events Orca's log shows it receiving, one a line, for a failure
        to say why Orca was silent."""
        with open(self.log_path, errors="replace") as log:
            events = [line.rstrip("\n") for line in log if self.EVENT.search(line)]
        return "\n".join(events[-count:]) or "(none)"

    def close(self):
        stop_group(self.process, signal.SIGKILL)
        # speech-dispatcher leaves Orca's group as it starts: found by its socket,
        # which lies in this Orca's runtime directory.
        for pid in filter(str.isdigit, os.listdir("/proc")):
            if self.runtime.encode() in command_line(pid):
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except OSError:
                    pass  # ended meanwhile
        if self.log:
            self.log.close()
        self.output.close()
        self.home.cleanup()


class StartFailed(Exception):
    """The run ended before its main window showed."""


class Run:
    """One run of the program, on a date (mm-dd-yyyy) and at a time of the test's
    choosing, in the local time of the run's environment (TZ); env adds to or
    overrides the build's environment; args follow the program on its command line."""

    def __init__(self, build, display, date, time="12:00:00", env=None, args=()):
        self.build, self.display = build, display
        # faketime sets the clock the program reads; a tool that acts on the program
        # under Wine runs on the same clock (Wine takes a prefix last used at another
        # date for out of date, and rebuilds it as the next program starts).
        stamp = f"{date[6:]}-{date[0:2]}-{date[3:5]} {time}"
        self.clock = stamp
        self.errors = tempfile.TemporaryFile(mode="w+")
        # A variable given as None is left out.
        merged = {name: value for name, value in {**build.env(display), **(env or {})}.items()
                  if value is not None}
        self.process = subprocess.Popen(
            ["faketime", stamp] + build.command() + list(args), env=merged,
            stdout=subprocess.DEVNULL, stderr=self.errors, start_new_session=True)

    def error_output(self):
        """What the run wrote to standard error so far."""
        self.errors.seek(0)
        return self.errors.read()

    def main_window(self):
        """The main window once it is visible; StartFailed if the run ends first."""
        found = wait_for(lambda: self.display.visible_window(MAIN_CAPTION) or not self.running(),
                         30, what=f"window {MAIN_CAPTION!r} to be visible")
        if not self.running() and not self.display.visible_window(MAIN_CAPTION):
            self.errors.seek(0)
            raise StartFailed(f"ended with {self.process.returncode} before its window "
                              f"showed: {self.errors.read()[-500:]!r}")
        return found

    def wait_exit(self, timeout=15):
        return self.process.wait(timeout=timeout)

    def running(self):
        return self.process.poll() is None

    def close(self):
        """Stops the program and lets go of what it wrote to standard error."""
        try:
            self.stop()
        finally:
            self.errors.close()

    def stop(self):
        """Kills the program but lets faketime end by itself: only then does it
        remove the shared memory that holds its clock. Whatever goes wrong on the
        way, the program does not outlive the test: its whole group is killed."""
        if not self.running():
            return
        try:
            for pid in _process_group(self.process.pid):
                if pid != self.process.pid:
                    with contextlib.suppress(ProcessLookupError):  # ended meanwhile
                        os.kill(pid, signal.SIGKILL)
            self.process.wait(timeout=10)
        except BaseException as failure:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=10)
            if not isinstance(failure, subprocess.TimeoutExpired):
                raise


def stat_fields(stat):
    """The fields of a /proc/PID/stat after the process's name (state, ppid, pgrp,
    ...), as bytes. The name comes in brackets, is whatever the process chose (up to
    15 bytes, cut anywhere, even in the middle of a character) and may hold brackets
    and spaces itself: it ends at the last ")"."""
    return stat[stat.rindex(b")") + 1:].split()


def _stat(pid):
    """The fields after the name in a process's /proc/PID/stat, or None once it has
    ended."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat_fields(stat.read())
    except OSError:
        return None


def _process_group(group):
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            fields = _stat(entry)
            if fields is not None and int(fields[2]) == group:  # state, ppid, pgrp
                members.append(int(entry))
    return members


def pids_with(variable, value):
    """The live processes whose environment sets variable to value: what a program
    started with it left running, whatever became of their parents."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        fields = _stat(entry)
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                variables = environ.read().split(b"\0")
        except OSError:
            continue
        if fields is not None and fields[0] != b"Z" and \
                f"{variable}={value}".encode() in variables:
            found.append(int(entry))
    return found


def processes_with(variable, value):
    """The command lines of pids_with(variable, value)."""
    found = []
    for pid in pids_with(variable, value):
        if line := command_line(pid):
            found.append(line.replace(b"\0", b" ").decode(errors="replace"))
    return found


def remove_stale_faketime_clocks():
    """faketime keeps its clock in /dev/shm under its process id and removes it when
    it ends; one that was killed leaves it behind, and a later faketime that gets the
    same process id fails to start. Removes those of processes that are gone."""
    for name in os.listdir("/dev/shm"):
        for prefix in ("faketime_shm_", "sem.faketime_sem_"):
            pid = name[len(prefix):]
            if name.startswith(prefix) and pid.isdigit() and not os.path.exists(f"/proc/{pid}"):
                try:
                    os.remove(os.path.join("/dev/shm", name))
                except OSError:
                    pass


def program_windows(display):
    """Every window of the program that is on the screen."""
    return (display.windows_named(MAIN_CAPTION) + display.windows_named(ABOUT_CAPTION)
            + display.windows_named(NOTICE_CAPTION))


def _strokes(region, threshold=100, smallest=12):
    """The bright pixels of a greyscale picture that belong to blobs of at least
    smallest pixels: the strokes of text, without the specks of stars."""
    width, height = region.size
    bright = {(x, y) for y in range(height) for x in range(width)
              if region.getpixel((x, y)) > threshold}
    kept, seen = set(), set()
    for start in bright:
        if start in seen:
            continue
        blob, todo = [], [start]
        seen.add(start)
        while todo:
            x, y = todo.pop()
            blob.append((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    near = (x + dx, y + dy)
                    if near in bright and near not in seen:
                        seen.add(near)
                        todo.append(near)
        if len(blob) >= smallest:
            kept.update(blob)
    return kept


def read_count(image, box, enlarge=3):
    """The number in a region of a screenshot, read by OCR: white text on the sky."""
    return read_caption(image, box, enlarge, digits_only=True)


def read_caption(image, box, enlarge=3, digits_only=False):
    """A line of light text on the sky in a region of a screenshot, read by OCR."""
    region = image.crop(box).convert("L")
    options = ["--psm", "7"]
    if digits_only:
        options += ["-c", "tessedit_char_whitelist=-0123456789"]
    return _ocr(_strokes(region), enlarge, options)


def read_text(image, box, is_ink, enlarge=3):
    """The text in a region of a screenshot on a plain background, read by OCR as a
    block of lines: the pixels that is_ink picks are the text."""
    region = image.crop(box)
    ink = {(x, y) for y in range(region.height) for x in range(region.width)
           if is_ink(region.getpixel((x, y)))}
    return _ocr(ink, enlarge, ["--psm", "6"])


def _ocr(ink, enlarge, options):
    """What tesseract reads in a set of pixels, drawn black on white, cropped to
    them with a margin and enlarged: it misreads text much smaller or larger than
    the 96-DPI count enlarged three times."""
    if not ink:
        return ""
    left = min(x for x, _ in ink) - 8
    top = min(y for _, y in ink) - 8
    right = max(x for x, _ in ink) + 9
    bottom = max(y for _, y in ink) + 9
    text = Image.new("L", (right - left, bottom - top), 255)
    for x, y in ink:
        text.putpixel((x - left, y - top), 0)
    text = text.resize((text.width * enlarge, text.height * enlarge), Image.LANCZOS)
    with tempfile.NamedTemporaryFile(suffix=".png") as file:
        text.save(file.name)
        out = subprocess.run(["tesseract", file.name, "-", *options],
                             capture_output=True, text=True, check=True).stdout
    return out.strip()


def read_notice(image):
    """The words of the notice's red text in a screenshot of it, read by OCR."""
    width, height = image.size
    text = Image.new("L", (width, height), 255)
    pixels, out = image.load(), text.load()
    for y in range(height):
        for x in range(width):
            red, green, blue = pixels[x, y][:3]
            if red > 100 and green < 90 and blue < 90:
                out[x, y] = 0
    text = text.resize((width * 2, height * 2), Image.LANCZOS)
    with tempfile.NamedTemporaryFile(suffix=".png") as file:
        text.save(file.name)
        out = subprocess.run(["tesseract", file.name, "-", "--psm", "6"],
                             capture_output=True, text=True, check=True).stdout
    return " ".join(out.split())


def icon_matches(argb, picture):
    """Whether a 32 x 32 ARGB icon shows the picture (an RGBA image): the same
    colours where the picture is opaque, see-through where it is not."""
    if len(argb) != picture.width * picture.height:
        return False
    for value, (r, g, b, a) in zip(argb, picture.getdata()):
        alpha, red, green, blue = value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255
        if a == 0:
            if alpha >= 128:
                return False
        elif alpha < 128 or max(abs(red - r), abs(green - g), abs(blue - b)) > 8:
            return False
    return True
