"""The programs the benchmarks run, and how each one starts.

Four programs: the countdown and its baseline, each as the native Linux build and as
the Windows build under Wine. Wine runs from a private prefix with one persistent
wineserver and its services already started, so a measured start is the program's
start and not Wine's first boot.
"""

import contextlib
import os
import signal
import subprocess
import sys
import time

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
BUILD = os.path.join(REPO, "build")
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import harness  # noqa: E402  (the end-to-end suite's Wine set-up, reused)

MAIN_CAPTION = harness.MAIN_CAPTION
ABOUT_CAPTION = harness.ABOUT_CAPTION
BASELINE_CAPTION = "Baseline"
WINE_PREFIX = os.path.join(BUILD, "bench", "wine-prefix")


class Program:
    def __init__(self, key, label, path, caption, baseline):
        self.key, self.label, self.path = key, label, path
        self.caption = caption
        self.is_baseline = baseline

    @property
    def is_windows(self):
        return self.path.endswith(".exe")

    @property
    def image_name(self):
        """What Wine calls the process, and what /proc/PID/comm shows for it."""
        return os.path.basename(self.path)

    def command(self):
        return ["wine", self.path] if self.is_windows else [self.path]

    def env(self, screen):
        env = screen.env()
        # Both Qt programs see the same environment; no session bus is set up for them.
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if self.is_baseline and not self.is_windows:
            # The countdown then keeps off D-Bus by itself; plain Qt would have libdbus
            # launch a bus (dbus-launch, a dbus-daemon left running) on every start.
            # Given the address the countdown sets itself, the baseline starts none.
            env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if self.is_windows:
            env["WINEPREFIX"] = WINE_PREFIX
            env["WINEDEBUG"] = "-all"
            env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def start(self, screen, wrapper=(), env=None, stderr=subprocess.DEVNULL):
        """Starts the program; env adds to or overrides its environment (None: not
        set)."""
        merged = {name: value for name, value in {**self.env(screen), **(env or {})}.items()
                  if value is not None}
        return Running(self, subprocess.Popen(
            list(wrapper) + self.command(), env=merged, stdout=subprocess.DEVNULL,
            stderr=stderr, start_new_session=True))


class Running:
    """One started program. pid is the process that runs the program's code: under
    Wine, the loader execs itself into the Windows process, so it is the same pid."""

    def __init__(self, program, process):
        self.program, self.process = program, process

    @property
    def pid(self):
        return self.process.pid

    def program_pid(self, timeout=10.0):
        """The pid whose comm is the program's (Wine renames its process to the
        .exe's name once the program is loaded)."""
        if not self.program.is_windows:
            return self.pid
        want = self.program.image_name[:15]
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for pid in [self.pid] + _descendants(self.pid):
                try:
                    with open(f"/proc/{pid}/comm") as f:
                        if f.read().strip() == want:
                            return pid
                except OSError:
                    pass
            time.sleep(0.01)
        raise RuntimeError(f"no process {want} under {self.pid}")

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait(timeout=10)


def _descendants(pid):
    found, todo = [], [pid]
    while todo:
        parent = todo.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        found += children
        todo += children
    return found


def all_programs():
    linux = os.path.join(BUILD, "linux", "countdown")
    windows = os.path.join(BUILD, "windows", "countdown.exe")
    return {
        "linux": Program("linux", "Linux (Qt 6)", linux, MAIN_CAPTION, False),
        "linux-baseline": Program("linux-baseline", "Linux baseline (plain Qt 6 Widgets)",
                                  os.path.join(BUILD, "bench", "linux", "bin", "baseline"),
                                  BASELINE_CAPTION, True),
        "windows": Program("windows", "Windows .exe (Wine)", windows, MAIN_CAPTION, False),
        "windows-baseline": Program("windows-baseline",
                                    "Windows baseline (plain Win32/GDI/WIC, Wine)",
                                    os.path.join(BUILD, "bench", "windows", "bin",
                                                 "baseline.exe"),
                                    BASELINE_CAPTION, True),
    }


PROBES = os.path.join(BUILD, "bench", "windows", "bin")
GUI_OBJECTS = os.path.join(PROBES, "gui_objects.exe")
DESKTOP_USER = os.path.join(PROBES, "desktop_user.exe")


class Wine:
    """The private prefix with one wineserver kept running, Wine's services up, and its
    desktop kept up by a resident process (see probes/desktop_user.cpp)."""

    def __init__(self, screen):
        self.screen = screen
        os.makedirs(os.path.dirname(WINE_PREFIX), exist_ok=True)
        self.build = harness.Build("bench", "x.exe", WINE_PREFIX)
        self.build.prepare(screen)
        self.desktop_user = subprocess.Popen(
            ["wine", DESKTOP_USER], env=self.env(), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        time.sleep(2)  # until the desktop is up

    def env(self):
        return self.build.env(self.screen)

    @contextlib.contextmanager
    def dpi(self, dpi):
        """The prefix's DPI while the block runs; programs started in it lay out so."""
        self._set_dpi(dpi)
        try:
            yield
        finally:
            self._set_dpi(96)

    def _set_dpi(self, dpi):
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env(), check=True,
                       capture_output=True, timeout=120)

    def gui_objects(self, image_name):
        """The GDI and USER objects of a running Windows process, from the probe."""
        out = subprocess.run(["wine", GUI_OBJECTS, image_name], env=self.env(), text=True,
                             capture_output=True, timeout=60).stdout
        values = {}
        for pair in out.split():
            name, _, value = pair.partition("=")
            values[name] = int(value)
        return values

    def close(self):
        os.killpg(self.desktop_user.pid, signal.SIGKILL)
        self.desktop_user.wait()
        self.build.finish(self.screen)
