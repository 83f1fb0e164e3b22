"""The window swap: how fast it is, and whether doing it many times leaks anything.

A swap is a click on the main window's logo, which hides the main window and shows
the about window, or a click on the about window's bare area, which swaps back. The
click goes in through XTEST; the swap counts as done when the screen shows the new
window's pixels as they look once it has painted. The clock starts when the button
is released, as the program acts on the release.
"""

import statistics
import time

import procstat
import startup
from programs import ABOUT_CAPTION

MAIN_SIZE = (startup.WIDTH, startup.HEIGHT)
ABOUT_SIZE = (451, 232)
LOGO = (417, 179)  # in the main window: the logo spans (392..443, 144..215)
BARE = (430, 205)  # in the about window: no control there
ABOUT_TITLE_BOX = (240, 10, 420, 60)  # in the about window: its yellow title


class Swapper:
    """Swaps the windows of a program laid out at scale times 96 DPI."""

    def __init__(self, screen, watcher, running, scale=1):
        self.screen, self.watcher, self.running = screen, watcher, running
        main_left, main_top = screen.centred(*startup.scaled(MAIN_SIZE, scale))
        about_left, about_top = screen.centred(*startup.scaled(ABOUT_SIZE, scale))
        logo, bare = startup.scaled(LOGO, scale), startup.scaled(BARE, scale)
        self.logo = (main_left + logo[0], main_top + logo[1])
        self.bare = (about_left + bare[0], about_top + bare[1])
        self.main_box = startup.count_box(screen, scale)
        title = startup.scaled(ABOUT_TITLE_BOX, scale)
        self.about_box = (about_left + title[0], about_top + title[1],
                          about_left + title[2], about_top + title[3])
        if watcher.wait_until(self.main_box, startup.has_text, 60) is None:
            raise RuntimeError("the main window did not paint")
        self.main_look = self._settled(self.main_box)
        # The first swap creates the about window and shows how it looks once painted.
        self._click(self.logo)
        deadline = time.monotonic() + 30
        while watcher.window_named(ABOUT_CAPTION) is None:
            if time.monotonic() > deadline:
                raise RuntimeError("the about window did not show")
            time.sleep(0.01)
        self.about_look = self._settled(self.about_box)
        self.to_main()

    def _settled(self, box):
        """The box's pixels once they stop changing."""
        look = self.watcher.grab(box)
        while True:
            time.sleep(0.3)
            again = self.watcher.grab(box)
            if again == look:
                return look
            look = again

    def _click(self, point):
        pressed = {}
        self.watcher.click(*point, before_release=lambda: pressed.setdefault(
            "released", time.monotonic()))
        return pressed["released"]

    def _swap(self, point, box, look):
        released = self._click(point)
        seen = self.watcher.wait_until(box, lambda pixels: pixels == look, 30)
        if seen is None:
            raise RuntimeError("a swap did not finish")
        return seen - released

    def to_about(self):
        return self._swap(self.logo, self.about_box, self.about_look)

    def to_main(self):
        return self._swap(self.bare, self.main_box, self.main_look)


def latency(screen, watcher, program, swaps, env=None, scale=1):
    """Seconds from the click to the painted window, both ways, over swaps round trips,
    with the program laid out at scale times 96 DPI (env tells it the scale)."""
    running = program.start(screen, env=env)
    try:
        swapper = Swapper(screen, watcher, running, scale)
        to_about, to_main = [], []
        for _ in range(swaps):
            to_about.append(swapper.to_about())
            to_main.append(swapper.to_main())
        return {"to_about": to_about, "to_main": to_main}
    finally:
        running.stop()


def soak(screen, watcher, program, round_trips, checkpoints, wine=None, log=print):
    """round_trips swaps there and back; at each checkpoint the process's memory and
    file descriptors, the display's window count and, for Wine, the GDI and USER
    objects of the process."""
    running = program.start(screen)
    try:
        swapper = Swapper(screen, watcher, running)
        pid = running.program_pid()
        if wine:
            # The probe reads the process's whole GDI handle table (1.5 MiB) through
            # ReadProcessMemory, and the kernel gives every page of it that the process
            # never touched a page of its own: its first run alone puts about 1.5 MiB on
            # the process's RSS. Run once before the first sample, it weighs on every
            # sample alike instead of showing up as growth after the first.
            wine.gui_objects(program.image_name)
        samples, times = {}, []
        for done in range(1, round_trips + 1):
            times.append(swapper.to_about() + swapper.to_main())
            if done in checkpoints:
                time.sleep(0.5)  # let anything a swap leaves to do finish first
                sample = {
                    "rss_kb": procstat.status_kb(pid, "VmRSS"),
                    "hwm_kb": procstat.status_kb(pid, "VmHWM"),
                    "fds": len(procstat.open_fds(pid)),
                    "threads": len(procstat.threads(pid)),
                    "x_windows": screen.x_window_count(),
                }
                if wine:
                    sample["gui"] = wine.gui_objects(program.image_name)
                samples[done] = sample
                log(f"  {program.key:8} after {done:5} round trips: {sample}")
        return {"samples": samples, "median_round_trip": statistics.median(times)}
    finally:
        running.stop()
