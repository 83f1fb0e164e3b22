#!/usr/bin/python3
"""Checks of the end-to-end harness's own reading of /proc, which every test's
clean-up counts on: a process it cannot read would keep it from stopping the
program it started; and of Orca's debug log, where the Orca tests hear what Orca
says from the moment it started."""

import os
import subprocess
import sys
import tempfile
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


class OrcaStartTest(unittest.TestCase):
    """Where what Orca says after it has started begins, read from a debug log as
    Orca 43 writes it."""

    WINDOW = ["Velmora: The Ombrelith Countdown frame.",
              "There are 223 days left to the premiere of VELMORA: The Ombrelith.",
              "X push button.", "Ends the countdown."]

    def reading(self, utterances):
        """An Orca, not started, that reads a log in which it has said utterances."""
        log = tempfile.NamedTemporaryFile("w", suffix=".debug")
        self.addCleanup(log.close)
        for utterance in utterances:
            log.write(f"11:44:14.902320 - SPEECH OUTPUT: '{utterance}'{{'established': False}}\n"
                      "11:44:14.903620 - BRAILLE: Line 0\n")
        log.flush()
        orca = harness.Orca.__new__(harness.Orca)
        orca.log_path = log.name
        orca.log = open(log.name)
        self.addCleanup(orca.log.close)
        orca.heard, orca.partial = [], ""
        return orca

    def test_what_it_found_as_it_started_counts_though_logged_before_it_was_read(self):
        orca = self.reading(["Welcome", harness.Orca.STARTED] + self.WINDOW)
        self.assertEqual(orca.said_since(orca.wait_started(timeout=1)), self.WINDOW)

    def test_it_has_not_started_before_it_says_so(self):
        orca = self.reading(self.WINDOW)
        with self.assertRaises(AssertionError):
            orca.wait_started(timeout=0.1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
