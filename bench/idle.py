"""What a program does while its main window is shown and nothing happens.

Over a quiet spell, the CPU time and the context switches of every thread of the
process: each switch is a wake-up (voluntary: it slept and was woken; involuntary:
it was pre-empted while running). A program that only reacts to the display server
has none when the server sends nothing. For the Linux build, a second run under
strace shows whether anything in the process arms a timer: every poll must wait
without a timeout once the window is up.
"""

import os
import re
import tempfile
import time

import procstat
import startup

SETTLE = 3.0  # after the first frame, before the quiet spell starts


def quiet_spell(screen, watcher, program, seconds, wine=None):
    """Per-thread growth over the spell; for Wine also its own processes'."""
    running = program.start(screen)
    try:
        if watcher.wait_until(startup.count_box(screen), startup.has_text, 60) is None:
            raise RuntimeError(f"{program.key}: no text appeared")
        time.sleep(SETTLE)
        pid = running.program_pid()
        others = _wine_processes(pid) if wine else {}
        before = procstat.threads(pid)
        others_before = {p: procstat.threads(p) for p in others}
        time.sleep(seconds)
        after = procstat.threads(pid)
        grown = procstat.difference(before, after)
        result = {"seconds": seconds, "threads": grown, **procstat.totals(grown)}
        # A thread that ended in the spell woke at least once to do so; its own
        # counts went with it.
        result["ended_threads"] = [before[t]["name"] for t in before if t not in after]
        result["others"] = {}
        for other, name in others.items():
            try:
                change = procstat.difference(others_before[other], procstat.threads(other))
            except OSError:
                continue
            result["others"][name] = procstat.totals(change)
        return result
    finally:
        running.stop()


def _wine_processes(program_pid):
    """Wine's own processes for the prefix (wineserver, services, explorer, ...):
    every process with the same WINEPREFIX, other than the program."""
    mine = _environ(program_pid).get("WINEPREFIX")
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == program_pid:
            continue
        pid = int(entry)
        if _environ(pid).get("WINEPREFIX") == mine:
            try:
                with open(f"/proc/{pid}/comm") as f:
                    found[pid] = f"{f.read().strip()} ({pid})"
            except OSError:
                pass
    return found


def _environ(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            pairs = f.read().split(b"\0")
    except OSError:
        return {}
    return dict(p.decode(errors="replace").split("=", 1) for p in pairs if b"=" in p)


# A futex wait with a timeout is a timer too: that is how a thread sleeps for a while.
WAITS = ("poll", "ppoll", "epoll_wait", "epoll_pwait", "select", "pselect6", "futex")
TIMERS = ("timerfd_create", "timerfd_settime", "timer_create", "timer_settime", "setitimer",
          "alarm", "nanosleep", "clock_nanosleep")


def timers_under_strace(screen, watcher, program, seconds):
    """The Linux program under strace -f: its waits and timer calls, split into
    those before the first frame plus SETTLE and those during the quiet spell."""
    with tempfile.TemporaryDirectory() as scratch:
        trace = os.path.join(scratch, "trace")
        running = program.start(screen, wrapper=[
            "strace", "-f", "-ttt", "-o", trace, "-e", "trace=" + ",".join(WAITS + TIMERS)])
        try:
            if watcher.wait_until(startup.count_box(screen), startup.has_text, 60) is None:
                raise RuntimeError(f"{program.key}: no text appeared under strace")
            time.sleep(SETTLE)
            quiet_from = time.time()
            time.sleep(seconds)
        finally:
            running.stop()
        with open(trace) as f:
            lines = f.readlines()
    return _classify(lines, quiet_from, seconds)


_CALL = re.compile(r"^(\d+)\s+([\d.]+)\s+(\w+)\((.*)")


def _classify(lines, quiet_from, seconds):
    result = {"quiet_seconds": seconds, "startup_timed_waits": [], "startup_timer_calls": [],
              "quiet_calls": [], "quiet_timed_waits": [], "quiet_timer_calls": []}
    for line in lines:
        match = _CALL.match(line)
        if not match:
            continue  # "resumed" halves and exits: the call was seen when it began
        tid, stamp, name, args = match.groups()
        quiet = float(stamp) >= quiet_from
        call = f"{tid} {name}({args.strip()[:110]}"
        timed = name in WAITS and _has_timeout(name, args)
        if quiet:
            result["quiet_calls"].append(call)
        if name in TIMERS:
            result["quiet_timer_calls" if quiet else "startup_timer_calls"].append(call)
        elif timed:
            result["quiet_timed_waits" if quiet else "startup_timed_waits"].append(call)
    return result


def _has_timeout(name, args):
    """Whether a wait call was given a finite timeout (0 is a non-blocking check)."""
    if name == "poll" or name.startswith("epoll"):
        timeout = re.search(r",\s*(-?\d+)\s*(\)|<unfinished)", args)
        return bool(timeout) and int(timeout.group(1)) > 0
    if name == "futex":
        return "FUTEX_WAIT" in args and "{tv_sec=" in args
    if name in ("ppoll", "pselect6", "select"):
        timeout = re.search(r"\{tv_sec=(\d+), tv_n?sec=(\d+)\}", args)
        return bool(timeout) and (int(timeout.group(1)) > 0 or int(timeout.group(2)) > 0)
    return False
