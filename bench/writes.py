"""What the Linux program opens and connects to, under strace -f -e trace=%file,%network.

The run covers start-up, a swap there and back, and the end by the Enter key (the
baseline: start-up only, for comparison). Every
open that could write (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC), every call that changes
the file system, and every socket and connection is listed; the files opened for
reading are summed up by folder. Besides: what the run wrote to standard error, what
it left in its TMPDIR, and the processes it left running.

The program is traced in the benchmark's own surroundings and in those a desktop
session's services are missing from (SURROUNDINGS).
"""

import collections
import os
import re
import subprocess
import tempfile
import time

import programs  # noqa: F401  (puts the end-to-end harness on the path)
import harness
import startup
import swaps

_LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")
_WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC")
# Calls of %file that change the file system when they succeed.
_CHANGES = ("mkdir", "mkdirat", "unlink", "unlinkat", "rename", "renameat", "renameat2",
            "rmdir", "link", "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown",
            "fchownat", "lchown", "truncate", "utimensat", "mknod", "mknodat", "creat")


# Where else the program runs: name -> the environment it gets there, with "{runtime}"
# a private, empty runtime directory and "{tmpdir}" a private, empty TMPDIR.
SURROUNDINGS = {
    # As in a bare X session or over SSH: no bus address and no user bus socket.
    "no session bus": {"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": "{runtime}",
                       "TMPDIR": "{tmpdir}"},
    # As under su or from cron.
    "no runtime directory": {"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None,
                             "TMPDIR": "{tmpdir}"},
}


def trace(screen, watcher, program, surroundings=None):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "trace")
        runtime, tmpdir = os.path.join(scratch, "runtime"), os.path.join(scratch, "tmp")
        os.mkdir(runtime, 0o700)
        os.mkdir(tmpdir)
        mark = f"countdown-bench-{os.getpid()}-{time.monotonic_ns()}"
        env = {"COUNTDOWN_BENCH_MARK": mark}
        for name, value in (surroundings or {}).items():
            env[name] = value.format(runtime=runtime, tmpdir=tmpdir) if value else value
        errors = tempfile.TemporaryFile(mode="w+")
        running = program.start(screen, env=env, stderr=errors, wrapper=[
            "strace", "-f", "-s", "256", "-o", path, "-e", "trace=%file,%network"])
        ended = False
        try:
            if program.is_baseline:  # it only shows its window
                if watcher.wait_until(startup.count_box(screen), startup.has_text, 60) is None:
                    raise RuntimeError("the baseline did not paint")
                time.sleep(1.0)
            else:
                swaps.Swapper(screen, watcher, running)  # there and back once
                window = watcher.window_named(program.caption)
                subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id), "key",
                                "Return"], env=screen.env(), check=False, timeout=30)
                ended = _wait_exit(running.process, 10)
        finally:
            running.stop()
        with open(path) as f:
            result = _summarise(f.readlines())
        time.sleep(0.5)  # anything the program started has had time to settle
        result["left_running"] = harness.processes_with("COUNTDOWN_BENCH_MARK", mark)
        result["left_in_tmpdir"] = sorted(os.listdir(tmpdir))
    errors.seek(0)
    # strace's own lines aside: it writes them to its -o file.
    result["error_output"] = errors.read().splitlines()
    result["ended_by_enter"] = ended
    return result


def _wait_exit(process, seconds):
    deadline = time.monotonic() + seconds
    while process.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    return process.poll() is not None


_UNFINISHED = re.compile(r"^(\d+)\s+(.*?)\s*<unfinished \.\.\.>$")
_RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>\s?(.*)$")


def _whole_calls(lines):
    """The trace's calls one a line. With -f, a call that another thread interrupts is
    split in two, "<unfinished ...>" and "<... name resumed>": they are put back
    together, so that no call, a connection least of all, goes unseen."""
    pending = {}
    for line in lines:
        line = line.strip()
        unfinished = _UNFINISHED.match(line)
        if unfinished:
            pending[unfinished.group(1)] = unfinished.group(2)
            continue
        resumed = _RESUMED.match(line)
        if resumed and resumed.group(1) in pending:
            yield f"{resumed.group(1)} {pending.pop(resumed.group(1))}{resumed.group(2)}"
            continue
        yield line


def _summarise(lines):
    opens_for_writing, changes, sockets, connects, execs = [], [], [], [], []
    read_folders = collections.Counter()
    for line in _whole_calls(lines):
        match = _LINE.match(line.strip())
        if not match:
            continue
        pid, name, args, result, rest = match.groups()
        failed = result.startswith("-")
        outcome = "" if not failed else " -> " + rest.strip()
        if name in ("open", "openat", "openat2"):
            file = re.search(r'"([^"]*)"', args)
            file = file.group(1) if file else args
            if any(flag in args for flag in _WRITE_FLAGS):
                opens_for_writing.append(f"{name}({file}, {args.split(',')[-1].strip()})"
                                         f"{outcome} [pid {pid}]")
            elif not failed:
                read_folders[_folder(file)] += 1
        elif name in _CHANGES:
            changes.append(f"{name}({args}){outcome} [pid {pid}]")
        elif name == "socket":
            sockets.append(f"socket({args}){outcome} [pid {pid}]")
        elif name == "connect":
            address = re.search(r'(sun_path=@?"[^"]*"|sin6?_addr=[^,}]+|sin6?_port=[^,]+)', args)
            connects.append(f"connect({address.group(1) if address else args}){outcome} "
                            f"[pid {pid}]")
        elif name == "execve":
            execs.append(f"execve({args.split(',')[0]}){outcome} [pid {pid}]")
    return {
        "opens_for_writing": opens_for_writing,
        "file_system_changes": changes,
        "sockets": sockets,
        "connects": connects,
        "execs": execs,
        "read_folders": dict(read_folders.most_common()),
    }


def _folder(path):
    """A short name for where a file lies: the first three levels of its folder."""
    parts = path.split("/")
    return "/".join(parts[:4]) if len(parts) > 4 else os.path.dirname(path) or path
