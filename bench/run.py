#!/usr/bin/python3
"""Runs every benchmark and writes the figures to a JSON file, then RESULTS.md.

Usage: run.py [--only NAME,...] [--runs N] [--idle-seconds S] [--soak N]
              [--linux-program PATH] [--json PATH] [--results PATH]
NAME is one of startup, idle, swaps, soak, writes. ./benchmark runs it all.
"""

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import threading
import time
from fractions import Fraction

import idle
import programs
import report
import startup
import swaps
import writes
import xscreen

HERE = os.path.dirname(os.path.abspath(__file__))
ALL = ("startup", "idle", "swaps", "soak", "writes")


def log(text):
    print(text, flush=True)


def machine():
    def out(*command):
        try:
            return subprocess.run(command, capture_output=True, text=True,
                                  timeout=60).stdout.strip()
        except (OSError, subprocess.TimeoutExpired):
            return "?"
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), "?")
    return {
        "cpu": cpu,
        "cores": os.cpu_count(),
        "kernel": platform.release(),
        "os": out("sh", "-c", ". /etc/os-release && echo $PRETTY_NAME"),
        "wine": out("wine", "--version"),
        "qt": out("dpkg-query", "-W", "-f=${Version}", "libqt6core6"),
        "xvfb": out("dpkg-query", "-W", "-f=${Version}", "xvfb"),
        "gcc": out("g++", "-dumpfullversion"),
        "mingw": out("x86_64-w64-mingw32-g++-posix", "-dumpfullversion"),
        "load_before": open("/proc/loadavg").read().split()[:3],
        "other_test_runs": out("pgrep", "-af", "ci-check|tests/e2e/suite.py|ctest") or "none",
        "date": time.strftime("%Y-%m-%d %H:%M %Z"),
        "commit": out("git", "-C", programs.REPO, "rev-parse", "--short", "HEAD"),
        "work_tree_changed": out("git", "-C", programs.REPO, "status", "--porcelain",
                                 "--untracked-files=no") != "",
    }


def in_parallel(jobs):
    """Runs each job (a function) on its own thread; returns their results in order."""
    results, errors = [None] * len(jobs), []

    def run(index, job):
        try:
            results[index] = job()
        except Exception as failure:  # reported on the main thread
            errors.append(failure)
    threads = [threading.Thread(target=run, args=(i, job)) for i, job in enumerate(jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise errors[0]
    return results


class Displays:
    """Private Xvfb displays, each with its own watcher connection."""

    def __init__(self):
        self.open = []

    def new(self):
        screen = xscreen.Xvfb()
        watcher = xscreen.Watcher(screen.name)
        self.open.append((screen, watcher))
        return screen, watcher

    def close(self):
        for screen, watcher in self.open:
            watcher.close()
            screen.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", default=",".join(ALL))
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--swaps", type=int, default=100)
    parser.add_argument("--soak", type=int, default=1000)
    parser.add_argument("--builds", default="linux,windows")
    parser.add_argument("--linux-program", help="measure this Linux build instead")
    parser.add_argument("--json", default=os.path.join(programs.BUILD, "bench",
                                                       "results.json"))
    parser.add_argument("--results", default=os.path.join(HERE, "RESULTS.md"))
    options = parser.parse_args()
    wanted = options.only.split(",")
    builds = options.builds.split(",")

    table = programs.all_programs()
    if options.linux_program:
        table["linux"].path = os.path.abspath(options.linux_program)
    results = {"machine": machine(), "options": vars(options)}
    log(f"machine: {results['machine']}")

    displays = Displays()
    screen, watcher = displays.new()
    wine = programs.Wine(screen)
    try:
        if "startup" in wanted:
            results["startup"] = {}
            for build in builds:
                log(f"start-up and memory, {build}: {options.runs} interleaved runs each")
                results["startup"].update(startup.measure(
                    screen, watcher, table[build], table[build + "-baseline"], options.runs,
                    log))
        if "idle" in wanted:
            results["idle"] = run_idle(displays, screen, watcher, wine, table, options, builds)
        if "swaps" in wanted:
            results["swaps"] = run_swaps(screen, watcher, wine, table, options, builds)
        if "soak" in wanted:
            results["soak"] = run_soak(screen, watcher, wine, table, options, builds)
        if "writes" in wanted:
            log("files and sockets under strace, Linux")
            results["writes"] = {key: writes.trace(screen, watcher, table[key])
                                 for key in ("linux", "linux-baseline")}
            for name, surroundings in writes.SURROUNDINGS.items():
                log(f"files and sockets under strace, Linux, {name}")
                results["writes"][f"linux, {name}"] = writes.trace(
                    screen, watcher, table["linux"], surroundings)
    finally:
        wine.close()
        displays.close()

    results["machine"]["load_after"] = open("/proc/loadavg").read().split()[:3]
    os.makedirs(os.path.dirname(options.json), exist_ok=True)
    with open(options.json, "w") as f:
        json.dump(results, f, indent=1)
    report.write(results, options.results)
    log(f"wrote {options.json} and {options.results}")


def run_idle(displays, screen, watcher, wine, table, options, builds):
    seconds = options.idle_seconds
    log(f"idle: {seconds:.0f} s quiet; the Linux program, its baseline and the program "
        "under strace at once, each on its own display")
    other, strace_display = displays.new(), displays.new()
    linux, baseline, timers = in_parallel([
        lambda: idle.quiet_spell(screen, watcher, table["linux"], seconds),
        lambda: idle.quiet_spell(*other, table["linux-baseline"], seconds),
        lambda: idle.timers_under_strace(*strace_display, table["linux"], seconds),
    ])
    result = {"linux": linux, "linux-baseline": baseline, "linux-strace": timers}
    for key in ("windows", "windows-baseline") if "windows" in builds else ():
        log(f"idle: {seconds:.0f} s quiet, {key}")
        result[key] = idle.quiet_spell(screen, watcher, table[key], seconds, wine=wine)
    return result


def run_swaps(screen, watcher, wine, table, options, builds):
    log(f"swap latency: {options.swaps} round trips, Linux")
    result = {"linux": swaps.latency(screen, watcher, table["linux"], options.swaps)}
    # At 144 DPI each window is laid out and painted at 1.5 times the pixels.
    log(f"swap latency: {options.swaps} round trips, Linux at 144 DPI")
    result["linux at 144 DPI"] = swaps.latency(screen, watcher, table["linux"], options.swaps,
                                               env={"QT_SCALE_FACTOR": "1.5"},
                                               scale=Fraction(3, 2))
    if "windows" in builds:
        with WmState(screen):
            log(f"swap latency: {options.swaps} round trips, Windows under Wine")
            result["windows"] = swaps.latency(screen, watcher, table["windows"],
                                              options.swaps)
            log(f"swap latency: {options.swaps} round trips, Windows under Wine at 144 DPI")
            with wine.dpi(144):
                result["windows at 144 DPI"] = swaps.latency(
                    screen, watcher, table["windows"], options.swaps, scale=Fraction(3, 2))
    for key, value in result.items():
        log(f"  {key}: to about {statistics.median(value['to_about']) * 1000:.1f} ms, "
            f"to main {statistics.median(value['to_main']) * 1000:.1f} ms (medians)")
    return result


def run_soak(screen, watcher, wine, table, options, builds):
    checkpoints = {10, options.soak // 2, options.soak}
    log(f"soak: {options.soak} round trips, Linux")
    result = {"linux": swaps.soak(screen, watcher, table["linux"], options.soak,
                                  checkpoints, log=log)}
    if "windows" in builds:
        with WmState(screen):
            log(f"soak: {options.soak} round trips, Windows under Wine")
            result["windows"] = swaps.soak(screen, watcher, table["windows"], options.soak,
                                           checkpoints, wine=wine, log=log)
    return result


class WmState:
    """wm_state.py on the display for as long as the block runs."""

    def __init__(self, screen):
        self.screen = screen

    def __enter__(self):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "..", "tests", "e2e", "wm_state.py"),
             self.screen.name], stdout=subprocess.PIPE, text=True)
        self.process.stdout.readline()  # until it listens

    def __exit__(self, *exception):
        self.process.kill()
        self.process.wait()


if __name__ == "__main__":
    main()
