#!/usr/bin/python3
"""Whether a Linux program carries the hardening Debian builds its own packages
with, as Debian's hardening-check reads it from the binary.

Usage: hardening.py --program PATH [--compile-commands FILE]
Checks the program, and with a compilation database that every file of the
program's own was compiled with the flags the binary may not show.
"""

import argparse
import json
import os
import subprocess
import sys
import unittest

OPTIONS = argparse.Namespace()

FEATURES = ["Position Independent Executable", "Stack protected", "Fortify Source functions",
            "Read-only relocations", "Immediate binding", "Stack clash protection",
            "Control flow integrity"]

# hardening-check knows stack clash protection only by the probing loop the
# compiler writes where one frame may grow past a page (alloca, a variable-length
# array); a program without such a frame has nothing to probe. This answer is
# accepted, and the flag itself is read from how each file was compiled.
NOTHING_TO_PROBE = "unknown, no -fstack-clash-protection instructions found"

# A program is marked as protected by control-flow protection (IBT and shadow
# stacks) only when every object linked into it is, the C library's start files
# among them. Debian 12's are built without it, so no program linked there can
# be marked; this answer is accepted only when they are not, and the flag itself
# is read from how each file was compiled.
START_FILES = ["Scrt1.o", "crti.o", "crtn.o"]
NOT_MARKED = "no, not found!"

# Flags of which the binary may show nothing.
FLAGS_THE_BINARY_MAY_NOT_SHOW = ["-fstack-clash-protection", "-fcf-protection",
                                 "-Werror=format-security"]


def report(program):
    """hardening-check's answer for each feature it checks."""
    run = subprocess.run(["hardening-check", program], capture_output=True, text=True)
    answers = {}
    for line in run.stdout.splitlines()[1:]:
        name, _, answer = line.strip().partition(": ")
        answers[name] = answer
    return answers


def start_files_protect_control_flow():
    """Whether the C library's start files the compiler links into every program
    are marked for control-flow protection."""
    for name in START_FILES:
        path = subprocess.run(["cc", f"-print-file-name={name}"], capture_output=True,
                              text=True, check=True).stdout.strip()
        notes = subprocess.run(["readelf", "--notes", path], capture_output=True, text=True,
                               check=True).stdout
        if "x86 feature: IBT, SHSTK" not in notes:
            return False
    return True


def missing_features(program):
    """The features the program lacks, each with hardening-check's answer."""
    answers = report(program)
    accepted = {"Stack clash protection": NOTHING_TO_PROBE}
    if not start_files_protect_control_flow():
        accepted["Control flow integrity"] = NOT_MARKED
    missing = {}
    for feature in FEATURES:
        answer = answers.get(feature, "not checked")
        if not answer.startswith("yes") and answer != accepted.get(feature):
            missing[feature] = answer
    return missing


class HardeningTest(unittest.TestCase):
    def test_hardening_check_finds_every_feature(self):
        self.assertEqual(missing_features(OPTIONS.program), {})

    def test_every_file_of_the_program_is_compiled_with_the_flags_the_binary_may_not_show(self):
        if not OPTIONS.compile_commands:
            self.skipTest("no compilation database given")
        with open(OPTIONS.compile_commands) as file:
            commands = json.load(file)
        source = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
        own = [entry for entry in commands
               if os.path.realpath(entry["file"]).startswith(source + os.sep)
               and "/tests/" not in entry["file"]]
        self.assertTrue(own)
        for entry in own:
            words = entry.get("arguments") or entry["command"].split()
            for flag in FLAGS_THE_BINARY_MAY_NOT_SHOW:
                with self.subTest(file=entry["file"], flag=flag):
                    self.assertIn(flag, words)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--compile-commands")
    args, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(args))
    result = unittest.main(module=__name__, argv=[sys.argv[0]] + rest, exit=False,
                           verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
