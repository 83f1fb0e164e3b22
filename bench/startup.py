"""Start-up time and peak memory, each program against its baseline.

Start-up is the time from starting the process to the first frame on the screen with
the count (the baseline: its line of text) visible, seen by an X client that reads
the pixels where the count stands. Peak memory is VmHWM of the process that runs the
program, read once the window has painted and just before the process is ended.
"""

import math
import time
from fractions import Fraction

import procstat
import xscreen

WIDTH, HEIGHT = 447, 220
COUNT_BOX = (160, 32, 200, 65)  # client pixels where the count's digits stand
TEXT_PIXELS = 40  # white pixels that make text; the stars there make a few at most
SETTLE = 0.3  # after the frame, so that memory is read once start-up work is done


def scaled(values, scale=1):
    """Lengths in pixels at 96 DPI at scale times that DPI, rounded as the programs
    round them (halves up)."""
    return tuple(math.floor(value * scale + Fraction(1, 2)) for value in values)


def count_box(screen, scale=1):
    left, top = screen.centred(*scaled((WIDTH, HEIGHT), scale))
    box = scaled(COUNT_BOX, scale)
    return (left + box[0], top + box[1], left + box[2], top + box[3])


def has_text(pixels):
    return xscreen.bright_pixels(pixels) >= TEXT_PIXELS


def one_start(screen, watcher, program):
    """Starts the program once; returns (seconds to the frame with text, VmHWM KiB)."""
    box = count_box(screen)
    # The last run's windows must be gone, or their text would count.
    if watcher.wait_until(box, lambda pixels: not has_text(pixels), 15) is None:
        raise RuntimeError("the screen did not clear")
    started = time.monotonic()
    running = program.start(screen)
    try:
        seen = watcher.wait_until(box, has_text, 60)
        if seen is None:
            raise RuntimeError(f"{program.key}: no text appeared")
        time.sleep(SETTLE)
        pid = running.program_pid()
        return seen - started, procstat.status_kb(pid, "VmHWM")
    finally:
        running.stop()


def measure(screen, watcher, program, baseline, runs, log):
    """Interleaved runs: each round starts both, in turn first, so that drift in the
    machine's state touches both alike. One unmeasured round warms the caches."""
    results = {program.key: {"startup": [], "hwm": []}, baseline.key: {"startup": [], "hwm": []}}
    for round_number in range(runs + 1):
        order = (program, baseline) if round_number % 2 else (baseline, program)
        for which in order:
            seconds, hwm = one_start(screen, watcher, which)
            if round_number > 0:
                results[which.key]["startup"].append(seconds)
                results[which.key]["hwm"].append(hwm)
            log(f"  {which.key:17} start {seconds * 1000:7.1f} ms  VmHWM {hwm} KiB")
    return results
