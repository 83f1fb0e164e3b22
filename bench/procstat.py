"""What the kernel says about a process, read from /proc."""

import os

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def status_kb(pid, field):
    """A size field of /proc/PID/status (VmHWM, VmRSS, ...) in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def threads(pid):
    """Each thread's name, CPU time in seconds (user + system) and context switches
    (voluntary, involuntary), from /proc/PID/task/*."""
    result = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{base}/stat") as f:
                stat = f.read()
            with open(f"{base}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue  # the thread ended while we read
        # The name may hold spaces and parentheses; the fields follow the last ")".
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime
        result[int(tid)] = {
            "name": name,
            "cpu": cpu,
            "voluntary": int(status["voluntary_ctxt_switches"]),
            "involuntary": int(status["nonvoluntary_ctxt_switches"]),
        }
    return result


def difference(before, after):
    """Per-thread growth between two threads() samples; threads born in between
    count from zero."""
    grown = {}
    for tid, now in after.items():
        then = before.get(tid, {"cpu": 0.0, "voluntary": 0, "involuntary": 0})
        grown[tid] = {
            "name": now["name"],
            "cpu": now["cpu"] - then["cpu"],
            "voluntary": now["voluntary"] - then["voluntary"],
            "involuntary": now["involuntary"] - then["involuntary"],
            "new": tid not in before,
        }
    return grown


def totals(grown):
    return {
        "cpu": sum(t["cpu"] for t in grown.values()),
        "wakeups": sum(t["voluntary"] + t["involuntary"] for t in grown.values()),
        "voluntary": sum(t["voluntary"] for t in grown.values()),
        "involuntary": sum(t["involuntary"] for t in grown.values()),
    }


def open_fds(pid):
    return os.listdir(f"/proc/{pid}/fd")
