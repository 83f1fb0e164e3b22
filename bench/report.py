"""Writes RESULTS.md from the figures run.py gathered."""

import os
import statistics

HERE = os.path.dirname(os.path.abspath(__file__))
STARTUP_GOAL = MEMORY_GOAL = 1.10
SWAP_GOAL_MS = 16.0
RSS_NOISE_KB = 128  # allocator and page-table noise; a leak of 1,000 swaps is far more


def verdict(ok):
    return "**met**" if ok else "**missed**"


def spread(values, scale=1.0, unit="", digits=1):
    """median (min–max, n)."""
    values = [v * scale for v in values]
    return (f"{statistics.median(values):.{digits}f}{unit} "
            f"({min(values):.{digits}f}–{max(values):.{digits}f}, n={len(values)})")


def ratio(program, baseline):
    return statistics.median(program) / statistics.median(baseline)


def write(results, path):
    lines = []
    add = lines.append
    m = results["machine"]
    add("# Benchmarks\n")
    add("Start-up, memory, idle behaviour, the window swap, a soak and the files and sockets "
        "the program uses, each measured from outside the program, against baselines where a "
        "baseline makes sense. `./benchmark` at the top of the repository installs what is "
        "missing, builds both programs and the baselines, runs everything (about six minutes "
        "once built) and rewrites this page; the raw figures land in "
        "`build/bench/results.json`.\n")
    add("## Machine\n")
    add(f"- CPU: {m['cpu']}, {m['cores']} cores; kernel {m['kernel']}; {m['os']}")
    add(f"- Wine {m['wine']}; Qt {m['qt']}; Xvfb {m['xvfb']}; GCC {m['gcc']}; "
        f"MinGW-w64 GCC {m['mingw']}")
    add(f"- Run on {m['date']} at commit {m['commit']}"
        f"{' with local changes' if m['work_tree_changed'] else ''}. Other test runs at the "
        f"start: {m['other_test_runs']}; load average before {' '.join(m['load_before'])}, "
        f"after {' '.join(m.get('load_after', ['?']))}. The machine was otherwise idle.\n")
    add("## Commands\n")
    add("```sh\n./benchmark                                  # everything, then this page\n"
        "/usr/bin/python3 bench/run.py --only idle    # only some: startup, idle, swaps, soak,"
        " writes\n```\n")
    add("Both programs are built with their presets (`cmake --preset linux|windows`); the "
        "baselines and the GDI/USER probe with the separate CMake project in `bench/` "
        "(`build/bench/linux`, `build/bench/windows`). Every program runs on a private Xvfb "
        "(1024 × 768, 24 bits, black root window); the Windows builds run under Wine from "
        "`build/bench/wine-prefix`, with one `wineserver -p` and Wine's services started "
        "before anything is measured.\n")

    summary, details = [], []
    for part in ("startup", "idle", "swaps", "soak", "writes"):
        if part in results:
            globals()["_" + part](results[part], summary, details)
    add("## Summary\n")
    add("| goal | build | figure | verdict |")
    add("|---|---|---|---|")
    lines += summary
    add("")
    lines += details
    notes = os.path.join(HERE, "findings.md")
    if os.path.exists(notes):
        with open(notes) as f:
            add(f.read())
    with open(path, "w") as f:
        f.write("\n".join(lines).rstrip() + "\n")


def _startup(r, summary, details):
    details.append("## Start-up and memory\n")
    details.append(
        "Start-up: from starting the process to the first frame on the screen with white "
        "text where the count stands (client 160..200 × 32..65; the baseline draws its line "
        "of text there), seen by an X client that reads those pixels back with GetImage "
        "whenever DAMAGE reports drawing (and every 4 ms regardless). Program and baseline "
        "runs alternate, after one unmeasured round. Memory: VmHWM of the process that runs "
        "the program (under Wine, the .exe's own process), 0.3 s after that frame, just "
        "before the process is killed.\n")
    details.append("| build | program | baseline | ratio (medians) | goal | verdict |")
    details.append("|---|---|---|---|---|---|")
    builds = [b for b in ("linux", "windows") if b in r]
    labels = {"linux": "Linux", "windows": ".exe (Wine)"}
    paired = {}
    for build in builds:
        p, b = r[build]["startup"], r[build + "-baseline"]["startup"]
        k = ratio(p, b)
        # Runs come in rounds of one program run and one baseline run, so each round
        # also gives a ratio of its own; their median is less sensitive to drift.
        paired[build] = statistics.median(x / y for x, y in zip(p, b))
        details.append(f"| {labels[build]}, start-up ms | {spread(p, 1000)} | {spread(b, 1000)} "
                       f"| {k:.2f}× (per round: {paired[build]:.2f}×) | "
                       f"≤ {STARTUP_GOAL:.2f}× | {verdict(k <= STARTUP_GOAL)} |")
        summary.append(f"| start-up ≤ {STARTUP_GOAL:.2f}× baseline | {build} | "
                       f"{statistics.median(p) * 1000:.1f} ms vs "
                       f"{statistics.median(b) * 1000:.1f} ms = {k:.2f}× "
                       f"(median of per-round ratios {paired[build]:.2f}×) | "
                       f"{verdict(k <= STARTUP_GOAL)} |")
    for build in builds:
        label = f"{labels[build]}, VmHWM KiB"
        p, b = r[build]["hwm"], r[build + "-baseline"]["hwm"]
        k = ratio(p, b)
        details.append(f"| {label} | {spread(p, digits=0)} | {spread(b, digits=0)} | "
                       f"{k:.2f}× | ≤ {MEMORY_GOAL:.2f}× | {verdict(k <= MEMORY_GOAL)} |")
        summary.append(f"| peak RSS ≤ {MEMORY_GOAL:.2f}× baseline | {build} | "
                       f"{statistics.median(p):.0f} KiB vs {statistics.median(b):.0f} KiB = "
                       f"{k:.2f}× | {verdict(k <= MEMORY_GOAL)} |")
    details.append("")


def _threads_woken(spell):
    woken = [f"{t['name']}: {t['voluntary'] + t['involuntary']}"
             for t in spell["threads"].values() if t["voluntary"] + t["involuntary"]]
    ended = [f"{name} (ended)" for name in spell.get("ended_threads", [])]
    return ", ".join(woken + ended) or "none"


def _idle(r, summary, details):
    details.append("## Idle\n")
    seconds = r["linux"]["seconds"]
    details.append(
        f"{seconds:.0f} s with the main window shown and nothing happening, from 3 s after "
        "its first frame. CPU time is utime + stime and wake-ups are voluntary + involuntary "
        "context switches, both summed over every thread in /proc/PID/task. The display "
        "server sends nothing in that time: no input, no exposure, no window manager.\n")
    details.append("| program | CPU time | wake-ups | threads (n) | threads that woke |")
    details.append("|---|---|---|---|---|")
    for key in [k for k in ("linux", "linux-baseline", "windows", "windows-baseline") if k in r]:
        spell = r[key]
        details.append(f"| {key} | {spell['cpu']:.2f} s | {spell['wakeups']} "
                       f"({spell['voluntary']} + {spell['involuntary']}) | "
                       f"{len(spell['threads'])} | {_threads_woken(spell)} |")
    for key in [k for k in ("windows", "windows-baseline") if k in r]:
        others = r[key].get("others", {})
        if others:
            woke = ", ".join(f"{name}: {o['wakeups']} wake-ups, {o['cpu']:.2f} s"
                             for name, o in sorted(others.items()))
            details.append(f"\nWine's own processes during the {key} spell: {woke}.")
    trace = r["linux-strace"]
    details.append(
        f"\nTimers, Linux build under `strace -f` (waits: poll, ppoll, epoll_wait, select, "
        f"futex with a timeout; timers: timerfd_*, timer_*, setitimer, alarm, nanosleep): "
        f"{len(trace['startup_timed_waits'])} timed waits and "
        f"{len(trace['startup_timer_calls'])} timer calls up to 3 s after the first frame; "
        f"in the {trace['quiet_seconds']:.0f} s after that, {len(trace['quiet_calls'])} "
        f"calls of those kinds at all, {len(trace['quiet_timed_waits'])} with a timeout.")
    for call in trace["startup_timed_waits"] + trace["quiet_timed_waits"] + \
            trace["startup_timer_calls"] + trace["quiet_timer_calls"]:
        details.append(f"    {call}")
    details.append("")
    linux = r["linux"]
    quiet = (linux["wakeups"] == 0 and not linux.get("ended_threads")
             and not trace["quiet_timed_waits"] and not trace["quiet_timer_calls"]
             and not trace["startup_timed_waits"] and not trace["startup_timer_calls"])
    summary.append(f"| idle: no wake-ups, no timer | linux | {linux['wakeups']} wake-ups, "
                   f"{linux['cpu']:.2f} s CPU in {seconds:.0f} s; "
                   f"{len(trace['startup_timed_waits']) + len(trace['quiet_timed_waits'])} "
                   f"timed waits under strace | {verdict(quiet)} |")
    if "windows" not in r:
        return
    exe = r["windows"]
    summary.append(f"| idle: no wake-ups | windows | {exe['wakeups']} wake-ups, "
                   f"{exe['cpu']:.2f} s CPU in {seconds:.0f} s (baseline "
                   f"{r['windows-baseline']['wakeups']}) | "
                   f"{verdict(exe['wakeups'] == 0)} |")


def _swaps(r, summary, details):
    details.append("## Swap latency\n")
    details.append(
        "From the release of a click made through XTEST to the moment the screen shows the "
        "new window as it looks once painted (its pixels compared with a settled capture): "
        "the logo → the about window, and the about window's bare area → the main window. "
        "Under Wine, `tests/e2e/wm_state.py` answers for the missing window manager (see below); "
        "the goal is for the Linux build.\n")
    details.append("| build | click → about window painted, ms | click → main window "
                   "painted, ms | goal | verdict |")
    details.append("|---|---|---|---|---|")
    for build in ("linux", "linux at 144 DPI", "windows", "windows at 144 DPI"):
        if build not in r:
            continue
        about = r[build]["to_about"]
        ok = statistics.median(about) * 1000 < SWAP_GOAL_MS
        linux = build.startswith("linux")
        goal = f"< {SWAP_GOAL_MS:.0f} ms" if linux else "(none)"
        details.append(f"| {build} | {spread(about, 1000)} | {spread(r[build]['to_main'], 1000)}"
                       f" | {goal} | {verdict(ok) if linux else '—'} |")
        if linux:
            summary.append(f"| swap < {SWAP_GOAL_MS:.0f} ms | {build} | median "
                           f"{statistics.median(about) * 1000:.1f} ms over {len(about)} | "
                           f"{verdict(ok)} |")
    details.append("")


def _soak(r, summary, details):
    details.append("## Soak\n")
    details.append(
        "Round trips of the swap (main → about → main), each waiting for the painted window. "
        "Checked after 10, after half and after all of them: resident memory, the windows on "
        "the display (`xwininfo -root -tree`, every window of every client, Wine's included), "
        "the process's file descriptors and threads and, for the .exe, its GDI objects and "
        f"windows counted by `bench/probes/gui_objects.cpp`. RSS may move by up to "
        f"{RSS_NOISE_KB} KiB without counting as growth. The probe reads the .exe's whole GDI "
        "handle table, which brings about 1.5 MiB of its untouched pages into the process's "
        "RSS; it runs once before the first sample, so the .exe's RSS here includes those "
        "pages at every checkpoint (see findings).\n")
    for build in ("linux", "windows"):
        if build not in r:
            continue
        samples = {int(k): v for k, v in r[build]["samples"].items()}
        marks = sorted(samples)
        first, last = samples[marks[0]], samples[marks[-1]]
        rows = [("VmRSS, KiB", "rss_kb"), ("X windows on the display", "x_windows"),
                ("file descriptors", "fds"), ("threads", "threads")]
        gui = [("GDI objects (handle table)", "gdi_total"), ("  of which bitmaps", "gdi_bitmap"),
               ("  DCs", "gdi_dc"), ("  brushes", "gdi_brush"), ("  fonts", "gdi_font"),
               ("  regions", "gdi_region"), ("USER: top-level windows", "windows_top_level"),
               ("USER: child windows", "windows_child"),
               ("USER: message-only windows", "windows_message_only"),
               ("GetGuiResources(GR_GDIOBJECTS)", "get_gui_resources_gdi"),
               ("GetGuiResources(GR_USEROBJECTS)", "get_gui_resources_user")]
        details.append(f"**{build}**, {marks[-1]} round trips, median round trip "
                       f"{r[build]['median_round_trip'] * 1000:.1f} ms\n")
        details.append("| | " + " | ".join(f"after {n}" for n in marks) + " | grown |")
        details.append("|---|" + "---|" * len(marks) + "---|")
        grown_any = False

        def row(label, value_of, tolerance=0):
            nonlocal grown_any
            values = [value_of(samples[n]) for n in marks]
            grown = values[-1] - values[0] > tolerance
            grown_any |= grown
            details.append(f"| {label} | " + " | ".join(str(v) for v in values)
                           + f" | {'**yes**' if grown else 'no'} |")
        for label, key in rows:
            row(label, lambda s, key=key: s[key], RSS_NOISE_KB if key == "rss_kb" else 0)
        if "gui" in first:
            for label, key in gui:
                row(label, lambda s, key=key: s["gui"][key])
        details.append("")
        what = "RSS, X windows, fds, threads" + (", GDI and USER objects" if "gui" in first
                                                  else "")
        summary.append(f"| soak: nothing grows | {build} | {what}: after {marks[0]} vs after "
                       f"{marks[-1]} round trips; RSS {first['rss_kb']} → {last['rss_kb']} KiB "
                       f"| {verdict(not grown_any)} |")
    if "windows" in r:
        error = r["windows"]["samples"]
        error = error[max(error, key=int)]["gui"]["get_gui_resources_error"]
        details.append(
            f"Under Wine, GetGuiResources returns 0 for both kinds with error {error} "
            "(ERROR_CALL_NOT_IMPLEMENTED): it is a stub there. The probe therefore reads the "
            "process's GDI handle table (PEB.GdiSharedHandleTable, which Wine keeps like "
            "Windows does) with ReadProcessMemory, and enumerates the process's top-level, "
            "child and message-only windows. Icons and cursors, the remaining USER objects, "
            "cannot be counted from outside under Wine.\n")


def _execs(calls):
    """The execve calls, with a program looked for along the PATH and not found given
    once, with the number of places tried."""
    shown, missing = [], {}
    for call in calls:
        if "-> ENOENT" in call:
            name = call.split('"')[1].rsplit("/", 1)[-1]
            missing[name] = missing.get(name, 0) + 1
        else:
            shown.append(call)
    return shown + [f"{name}: not found in any of {n} places on the PATH"
                    for name, n in missing.items()]


def _started(t):
    """The programs the run started: every execve but the first, strace's start of the
    program itself; one looked for along the PATH counts even when it was not found."""
    return t["execs"][1:]


def _faults(t):
    """What the run did that the program must not: write, change the file system,
    connect elsewhere than the display, start programs, leave processes running or
    files in its TMPDIR, or write to standard error."""
    faults = [o for o in t["opens_for_writing"] if "(/dev/null," not in o]
    faults += [c for c in t["file_system_changes"] if "->" not in c]
    faults += [c for c in t["connects"] if "->" not in c and "/tmp/.X11-unix/" not in c]
    faults += _started(t)
    faults += [f"left running: {p}" for p in t.get("left_running", [])]
    faults += [f"left in TMPDIR: {f}" for f in t.get("left_in_tmpdir", [])]
    faults += [f"standard error: {line}" for line in t.get("error_output", [])]
    if not any("/tmp/.X11-unix/" in c and "->" not in c for c in t["connects"]):
        faults.append("no display connection seen: the trace was not read whole")
    return faults


def _writes(r, summary, details):
    details.append("## Files and sockets (Linux build)\n")
    details.append(
        "`strace -f -e trace=%file,%network` over start-up, a swap there and back and the end "
        "by Enter (the baseline: start-up only), in the benchmark's own surroundings and again "
        "without a session bus (no address, no user bus in an empty runtime directory) and "
        "without a runtime directory (XDG_RUNTIME_DIR unset), each with an empty TMPDIR of its "
        "own. Besides the calls: what each run wrote to standard error, left in TMPDIR or left "
        "running.\n")
    checked = [key for key in r if key.startswith("linux") and key != "linux-baseline"]
    for key in r:
        t = r[key]
        details.append(f"**{key}**" + (" (ended by Enter)" if t.get("ended_by_enter") else ""))
        details.append("")
        for title, items in (("opens that could write", t["opens_for_writing"]),
                             ("file system changes tried", t["file_system_changes"]),
                             ("sockets", t["sockets"]), ("connections", t["connects"]),
                             ("programs started", _execs(_started(t))),
                             ("left running", t.get("left_running", [])),
                             ("left in TMPDIR", t.get("left_in_tmpdir", [])),
                             ("standard error", t.get("error_output", []))):
            details.append(f"- {title}: " + ("none" if not items else ""))
            for item in items:
                details.append(f"    - `{item}`")
        folders = ", ".join(f"{folder} ({n})" for folder, n in t["read_folders"].items())
        details.append(f"- opened for reading, by folder (files): {folders}\n")
    faults = {key: _faults(r[key]) for key in checked}
    t = r["linux"]
    connected = [c for c in t["connects"] if "->" not in c]
    where = ", ".join("as benchmarked" if key == "linux" else key.split(", ", 1)[1]
                      for key in checked)
    summary.append(
        "| writes nothing, starts nothing, says nothing; only the display connection | linux "
        f"({where}) | "
        f"{len([o for o in t['opens_for_writing'] if '(/dev/null,' not in o])} files opened "
        f"for writing (/dev/null aside); {len(connected)} connection(s): "
        f"{', '.join(c.split(' [')[0] for c in connected)}; "
        + "; ".join(f"{key}: {len(f)} fault(s)" for key, f in faults.items())
        + "; Qt's own attempts listed under "
        "[Files and sockets](#files-and-sockets-linux-build) | "
        + verdict(not any(faults.values())) + " |")


if __name__ == "__main__":
    # Rewrites the page from saved figures: report.py RESULTS.JSON [RESULTS.md]
    import json
    import sys

    with open(sys.argv[1]) as f:
        figures = json.load(f)
    write(figures, sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "RESULTS.md"))
