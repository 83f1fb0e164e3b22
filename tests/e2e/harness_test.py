#!/usr/bin/python3
"""Checks of the end-to-end harness's own reading of /proc, which every test's
clean-up counts on: a process it cannot read would keep it from stopping the
program it started."""

import os
import subprocess
import sys
import time
import unittest

import harness

# A process's name is its first 15 bytes, cut wherever they end: here in the middle
# of a "é" (0xc3 0xa9).
CUT_NAME = b"countdown-cut-\xc3"


class StatFieldsTest(unittest.TestCase):
    def test_the_fields_after_the_name_whatever_the_name_holds(self):
        cases = [
            (b"812 (countdown) S 1 812 812 0 -1", (b"S", b"1", b"812")),
            (b"77 (" + CUT_NAME + b") R 76 70 70 0 -1", (b"R", b"76", b"70")),
            (b"9 (a) b) (c d) Z 8 9 9 0 -1", (b"Z", b"8", b"9")),
            (b"5 (\xff\xfe\n) D 2 0 0 0 -1\n", (b"D", b"2", b"0")),
        ]
        for stat, (state, ppid, pgrp) in cases:
            with self.subTest(stat=stat):
                self.assertEqual(tuple(harness.stat_fields(stat)[:3]), (state, ppid, pgrp))


class LiveProcessTest(unittest.TestCase):
    """A process on the machine whose name is cut in the middle of a character."""

    def setUp(self):
        self.mark = f"{os.getpid()}-{time.monotonic_ns()}"
        # prctl(PR_SET_NAME) sets the name the kernel shows in /proc/PID/stat.
        program = ("import ctypes, sys, time; "
                   "ctypes.CDLL(None).prctl(15, sys.argv[1].encode('latin-1'), 0, 0, 0); "
                   "print(flush=True); time.sleep(60)")
        self.process = subprocess.Popen(
            [sys.executable, "-c", program, CUT_NAME.decode("latin-1")],
            env=dict(os.environ, COUNTDOWN_HARNESS_MARK=self.mark), stdout=subprocess.PIPE,
            start_new_session=True)
        self.addCleanup(self.process.stdout.close)
        self.addCleanup(harness.stop_group, self.process, 9)
        self.process.stdout.readline()  # the name is set
        with open(f"/proc/{self.process.pid}/comm", "rb") as comm:
            self.assertEqual(comm.read().rstrip(b"\n"), CUT_NAME)

    def test_is_found_by_its_environment(self):
        self.assertEqual(harness.pids_with("COUNTDOWN_HARNESS_MARK", self.mark),
                         [self.process.pid])

    def test_is_found_in_its_process_group(self):
        self.assertEqual(harness._process_group(self.process.pid), [self.process.pid])


if __name__ == "__main__":
    unittest.main(verbosity=2)
