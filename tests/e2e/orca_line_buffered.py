"""Starts Orca as /usr/bin/orca does, with the debug log it is given written a line
at a time: Orca writes it in blocks, so a test would hear what it says only
thousands of lines later, or never if Orca is stopped.

    orca_line_buffered.py --debug-file LOG [orca's other options]
"""

import builtins
import runpy
import sys

LOG = sys.argv[sys.argv.index("--debug-file") + 1]
_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == LOG and "w" in mode and not args:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
