"""Runs a test program on a private X display: natively on X11, or an .exe under Wine.

    run_on_display.py [--wine-prefix DIR] PROGRAM [ARGS...]

Exits with the program's own status, or 77 when the program is not built.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-prefix")
    parser.add_argument("program")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if not os.path.exists(options.program):
        print(f"{options.program} is not built", file=sys.stderr)
        return 77

    display = harness.Display(1024, 768)
    build = harness.Build("test", options.program, wine_prefix=options.wine_prefix)
    try:
        build.prepare(display)
        env = build.env(display)
        env.pop("QT_SCALE_FACTOR", None)
        return subprocess.run(build.command() + options.args, env=env, timeout=600).returncode
    finally:
        build.finish(display)
        display.close()


if __name__ == "__main__":
    sys.exit(main())
