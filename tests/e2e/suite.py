#!/usr/bin/python3
"""End-to-end tests of the program as a user sees it: one suite for both builds.

Usage: suite.py --program PATH [--screen WxH] [--dpi N] [--screenshots DIR]
                [--wine-prefix DIR] [unittest names...]
A program whose name ends in .exe runs under Wine. --dpi sets the screen's DPI:
Wine's setting in the prefix for the .exe, Qt's scale factor for the Linux program.
"""

import argparse
import collections
import concurrent.futures
import difflib
import glob
import math
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from fractions import Fraction
from xml.etree import ElementTree

from PIL import Image, ImageChops

import harness
import version_record
from harness import ABOUT_CAPTION, MAIN_CAPTION, NOTICE_CAPTION

OPTIONS = argparse.Namespace()

# Points in the main window's client area (pixels at 96 DPI).
LOGO = (418, 180)
STARFIELD = (20, 60)
THERE_ARE = (150, 12)
COUNT = (165, 45)
DAYS_LEFT_TO = (120, 80)
VELMORA = (50, 125)
OMBRELITH = (12, 170)
COUNT_BOX = (150, 28, 340, 72)  # where the count stands, for reading it

# Points in the about window's client area.
ABOUT_LOGO = (80, 100)
BANNER = (310, 145)
WEB_ADDRESS = (205, 197)
EMAIL_ADDRESS = (262, 221)
BARE = (430, 205)
TITLE = (300, 20)
ABOUT_RULE = (210, 88)  # on the white rule under the credit line
CREDIT_LINE = (300, 75)
SEND_COMMENTS = (205, 103)

# The windows' designs, in twips (1440 to the inch, 15 to the pixel at 96 DPI).
MAIN_TWIPS = (6705, 3300)
ABOUT_TWIPS = (6765, 3480)
NOTICE_TWIPS = (3135, 1875)
NOTICE_PLACE_TWIPS = (4500, 1050)

# The grey frames of the pictures shown at their own size: a point on each side.
LOGO_FRAME = [(392, 180), (443, 180), (420, 144), (420, 215)]
ABOUT_LOGO_FRAME = [(16, 100), (159, 100), (80, 16), (80, 217)]

QUIET = 0.6  # how long to watch for something that must not happen
# What Windows screen readers switch on while they run (SPI_SETSCREENREADER), where
# Wine keeps it for SPI_GETSCREENREADER.
READER_FLAG_KEY = r"HKCU\Control Panel\Accessibility\Blind Access"

# The program's icon, as the asset script made it.
PROGRAM_ICON = Image.open(os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                       "countdown.png")).convert("RGBA")


def screen_size():
    width, height = OPTIONS.screen.split("x")
    return int(width), int(height)


def half_up(value):
    """A value of at least zero rounded to the nearest whole number, halves up."""
    return math.floor(value + Fraction(1, 2))


def expected_geometry(size_twips, place_twips=None, dpi=None):
    """Where a window stands on the screen and its size, as the program lays it out
    at the run's DPI (or the one given): centred, or at its place. Both builds lay
    out in the screen's own pixels at that DPI."""
    dpi = dpi or OPTIONS.dpi
    size = [half_up(Fraction(twips * dpi, 1440)) for twips in size_twips]
    if place_twips:
        place = [half_up(Fraction(twips * dpi, 1440)) for twips in place_twips]
    else:
        place = [(length - pixels) // 2 for length, pixels in zip(screen_size(), size)]
    return tuple(place + size)


def scaled(values, dpi=None):
    """Points and regions in pixels at 96 DPI, at the run's DPI or the one given."""
    return tuple(half_up(Fraction(value * (dpi or OPTIONS.dpi), 96)) for value in values)


# Tests that fail in some runs for a known reason: (test, whether this run is one).
# They become expected failures once the options are read.
KNOWN_FAILURES = []


def known_to_fail(in_run):
    def mark(test):
        KNOWN_FAILURES.append((test, in_run))
        return test
    return mark


class Session:
    """The run's display (with its window manager, if the run names one) and the
    program on it, the .exe's Wine server started with the screen's DPI set: made
    once, for the first class that asks, and ended after the last class. Starting
    them again for each class would prove nothing more: every test starts its own
    program and waits until its windows have gone."""

    display = build = None

    @classmethod
    def get(cls):
        if cls.display is None:
            harness.remove_stale_faketime_clocks()
            display = harness.Display(*screen_size(), window_manager=OPTIONS.window_manager)
            build = harness.Build(os.path.basename(OPTIONS.program), OPTIONS.program,
                                  OPTIONS.wine_prefix, OPTIONS.dpi)
            try:
                build.prepare(display)
            except BaseException:
                display.close()
                raise
            cls.display, cls.build = display, build
        return cls.display, cls.build

    @classmethod
    def end(cls):
        if cls.display is not None:
            try:
                cls.build.finish(cls.display)
            finally:
                cls.display.close()
                cls.display = cls.build = None


def tearDownModule():
    Session.end()


class ProgramTest(unittest.TestCase):
    """The run's display; a fresh run of the program for each test."""

    @classmethod
    def setUpClass(cls):
        cls.display, cls.build = Session.get()

    def start(self, date="10-10-1998", **run_options):
        # Now and then faketime itself fails to start on this machine (about one
        # start in a hundred, exit code 1 before the program runs); such a start is
        # tried again, and a program that fails every time still fails the test.
        for attempt in range(3):
            try:
                return self.start_once(date, **run_options)
            except harness.StartFailed as failure:
                print(f"start {attempt + 1} failed: {failure}", file=sys.stderr)
                self.doCleanups()
        raise AssertionError("the program did not start three times running")

    def start_once(self, date, build=None, **run_options):
        run = harness.Run(build or self.build, self.display, date, **run_options)
        # Cleanups run last first: stop the program, then let its windows go.
        self.addCleanup(lambda: harness.wait_for(
            lambda: not harness.program_windows(self.display), 10, what="windows to go"))
        self.addCleanup(run.close)
        window = run.main_window()
        self.main = window
        self.main_origin = self.display.geometry(window)[:2]
        # A freshly mapped window may not have painted yet.
        harness.wait_for(lambda: self.painted(window), 10, what="the first paint")
        return run

    def painted(self, window, display=None):
        display = display or self.display
        x, y, w, h = display.geometry(window)
        image = display.screenshot()
        # A window shows all black for a moment before its first paint, on both
        # platforms; that paint comes whole, stars, texts and all. Its lower half
        # tells: the .exe's "X" is a window of its own, which may paint first (its focus
        # frame on the black under Wine 10 on a busy machine).
        lower_half = image.crop((x, y + h // 2, x + w, y + h))
        if all(low == high for low, high in lower_half.getextrema()):
            return False
        # The starfield's black covers what Xvfb's grey background was.
        return image.getpixel((x + 5, y + h - 5)) != image.getpixel((0, 0)) or \
            image.getpixel((x + 5, y + h - 5))[0] < 40

    def click_main(self, point):
        x, y = self.main_origin
        point = scaled(point)
        self.display.click(x + point[0], y + point[1])

    def click_in(self, window, point, dpi=None):
        x, y, _, _ = self.display.geometry(window)
        point = scaled(point, dpi)
        self.display.click(x + point[0], y + point[1])

    def open_about(self):
        self.click_main(LOGO)
        about = self.display.wait_visible(ABOUT_CAPTION)
        self.display.wait_hidden(MAIN_CAPTION)
        return about

    def about_image(self, about, name=None, dpi=None):
        """The about window's picture once it has painted: shown is not yet painted,
        and its white rule, which it draws, is the sign that it has."""
        return harness.wait_for(
            lambda: (image := self.window_image(about, name)).getpixel(scaled(ABOUT_RULE, dpi))
            == (255, 255, 255) and image, 10, what="the about window's first paint")

    def drawn_notice(self, notice, name=None):
        """The notice's picture once its red text shows: shown is not yet painted."""
        def drawn():
            image = self.window_image(notice, name)
            return image if sum(map(is_red, image.getdata())) > 200 else None
        return harness.wait_for(drawn, 10, what="the notice's text")

    def back_to_main(self, about, point=BARE):
        self.click_in(about, point)
        self.display.wait_visible(MAIN_CAPTION)
        self.display.wait_hidden(ABOUT_CAPTION)
        # Shown again is not yet painted again: it is black for a moment, as at first.
        harness.wait_for(lambda: self.painted(self.main), 10, what="the main window's paint")

    def assert_stays(self, caption_visible, caption_hidden):
        time.sleep(QUIET)
        self.assertTrue(self.display.windows_named(caption_visible), caption_visible)
        self.assertFalse(self.display.windows_named(caption_hidden), caption_hidden)

    def window_image(self, window, name=None):
        x, y, w, h = self.display.geometry(window)
        path = os.path.join(OPTIONS.screenshots, name) if name and OPTIONS.screenshots else None
        image = self.display.screenshot().crop((x, y, x + w, y + h))
        if path:
            os.makedirs(OPTIONS.screenshots, exist_ok=True)
            image.save(path)
        return image

    def assert_centred(self, window, width, height):
        screen_w, screen_h = screen_size()
        self.assertEqual(self.display.geometry(window),
                         ((screen_w - width) // 2, (screen_h - height) // 2, width, height))

    def assert_borderless(self, window):
        props = self.display.properties(window)
        # Motif hints: the decorations field (the third value) is 0 when the
        # decorations flag (bit 1 of the first) is set.
        line = next(l for l in props.splitlines() if l.startswith("_MOTIF_WM_HINTS"))
        values = [int(v, 0) for v in line.split("=")[1].split(",")]
        self.assertTrue(values[0] & 0x2, line)
        self.assertEqual(values[2], 0, line)

    def has_program_icon(self, window):
        icon = self.display.window_icons(window).get((32, 32))
        return icon is not None and harness.icon_matches(icon, PROGRAM_ICON)

    def in_taskbar(self, window):
        """Whether a taskbar lists the window: a managed window that asks not to be
        left out and is no utility, dialog or transient window."""
        props = self.display.properties(window)
        if "override_redirect" in props.lower():
            return False
        skip = "_NET_WM_STATE_SKIP_TASKBAR" in props
        utility = "_NET_WM_WINDOW_TYPE_UTILITY" in props
        transient = "WM_TRANSIENT_FOR" in props
        return not (skip or utility or transient)


class MainWindowTest(ProgramTest):
    def test_appears_centred_borderless_with_its_caption_icon_and_taskbar_entry(self):
        self.start()
        self.assert_centred(self.main, 447, 220)
        self.assert_borderless(self.main)
        props = self.display.properties(self.main)
        self.assertIn(f'"{MAIN_CAPTION}"', props)
        self.assertTrue(self.has_program_icon(self.main))
        self.assertTrue(self.in_taskbar(self.main))
        self.assertFalse(self.display.windows_named(ABOUT_CAPTION, visible_only=False) and
                         self.display.windows_named(ABOUT_CAPTION))

    def test_draws_the_starfield_the_labels_the_count_and_the_cut_off_button(self):
        self.start()
        image = self.window_image(self.main, "main-window.png")
        self.assertEqual(image.size, (447, 220))
        # The sky is black with sparse stars everywhere, corners included.
        dark = sum(1 for x in range(0, 140) for y in range(0, 100)
                   if max(image.getpixel((x, y))) < 60)
        self.assertGreater(dark, 140 * 100 * 0.9)
        for corner in [(0, 0), (0, 219), (300, 219), (446, 219), (420, 60)]:
            self.assertLess(max(image.getpixel(corner)), 200, corner)
        # Yellow text on black boxes: inside the boxes no star shows through.
        for top, bottom in [(112, 150), (160, 186)]:
            yellow = [(x, y) for x in range(0, 380) for y in range(top, bottom)
                      if self.is_yellow(image.getpixel((x, y)))]
            self.assertTrue(yellow, (top, bottom))
            left = min(x for x, _ in yellow)
            right = max(x for x, _ in yellow)
            self.assertGreaterEqual(left, 8 if top == 160 else 40)
            for x in range(left, right + 1):
                for y in range(min(y for _, y in yellow), max(y for _, y in yellow) + 1):
                    self.assertLess(image.getpixel((x, y))[2], 60, (x, y))
        # The count, white on the sky.
        self.assertEqual(harness.read_count(image, COUNT_BOX), "223")
        # The logo's grey frame.
        for point in [(392, 180), (443, 180), (420, 144), (420, 215)]:
            self.assertEqual(image.getpixel(point), (128, 128, 128), point)
        # The "X" button reaches the window's right edge: its last two columns are
        # cut off, so its light face runs to the last visible column.
        face = [image.getpixel((x, y)) for x in range(434, 447) for y in range(1, 14)]
        self.assertGreater(sum(1 for p in face if min(p) > 90), 0.7 * len(face))
        edge = [image.getpixel((446, y)) for y in range(2, 13)]
        self.assertTrue(all(min(p) > 90 for p in edge), edge)

    @staticmethod
    def is_yellow(pixel):
        r, g, b = pixel
        return r > 180 and g > 180 and b < 80


class CountTest(ProgramTest):
    def assert_count(self, date, count, **run_options):
        self.start(date, **run_options)
        self.assertEqual(harness.read_count(self.window_image(self.main), COUNT_BOX), count)

    def test_days_before_the_premiere(self):
        self.assert_count("10-10-1998", "223")

    def test_days_before_the_premiere_in_the_next_century(self):
        self.assert_count("01-01-2000", "36300")

    def test_days_since_the_premiere_are_negative(self):
        self.assert_count("12-31-1999", "-224")

    def test_a_two_digit_count(self):
        self.assert_count("02-28-1999", "82")

    def test_after_the_year_3000_only_the_last_two_digits_of_the_year_count(self):
        self.assert_count("01-01-3001", "35934")  # as on 1 January 2001

    def test_just_after_midnight_east_of_utc_the_count_follows_the_local_date(self):
        # 00:30 on 1 January 2000 in Tokyo, while it is still 31 December in UTC. The
        # zone is given as a Unix system names it, which Windows programs never read.
        self.assert_count("01-01-2000", "36300", time="00:30:00", env={"TZ": "Asia/Tokyo"})

    def test_the_notice_stands_at_its_place_on_the_premiere_day_and_hides_when_clicked(self):
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.assertEqual(self.display.geometry(notice), (300, 70, 209, 125))
        self.assertFalse(self.in_taskbar(notice))
        self.assertTrue(self.in_taskbar(self.main))
        self.drawn_notice(notice, "notice-window.png")
        self.click_in(notice, (3, 60))  # the bare strip on the left
        self.assert_stays(NOTICE_CAPTION, ABOUT_CAPTION)
        self.click_in(notice, (104, 20))  # the text
        self.display.wait_hidden(NOTICE_CAPTION)
        self.assertTrue(self.display.windows_named(MAIN_CAPTION))

    def test_no_notice_the_day_before(self):
        self.start("05-20-1999")
        time.sleep(QUIET)
        self.assertFalse(self.display.windows_named(NOTICE_CAPTION))


class DpiTest(ProgramTest):
    """The notice at 96, 120, 144 and 192 DPI: its size follows the DPI and its whole
    text shows. The Windows program's Wine prefix is set to each DPI in turn, and
    back to the run's at the end; Qt scales the Linux program as on a screen of that DPI."""

    @classmethod
    def tearDownClass(cls):
        if cls.build.is_windows:
            cls.build.set_dpi(cls.display, cls.build.dpi)

    def assert_whole_notice_at(self, dpi, size):
        env = {}
        if self.build.is_windows:
            self.build.set_dpi(self.display, dpi)
        else:
            env["QT_SCALE_FACTOR"] = str(dpi / 96)
        self.start("05-21-1999", env=env)
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.assertEqual(self.display.geometry(notice)[2:], size)
        text = harness.read_notice(self.drawn_notice(notice, f"notice-at-{dpi}-dpi.png"))
        # OCR now and then takes the cut-off "g" for a "q", or "!!" for "!".
        self.assertRegex(text, r"^Go to the theater ri\w+ NOW!")

    def test_at_96_dpi(self):
        self.assert_whole_notice_at(96, (209, 125))

    def test_at_120_dpi(self):
        self.assert_whole_notice_at(120, (261, 156))

    def test_at_144_dpi(self):
        self.assert_whole_notice_at(144, (314, 188))

    def test_at_192_dpi(self):
        self.assert_whole_notice_at(192, (418, 250))


class ClickTest(ProgramTest):
    def test_labels_and_starfield_do_nothing(self):
        self.start()
        for point in [STARFIELD, THERE_ARE, COUNT, DAYS_LEFT_TO, VELMORA, OMBRELITH]:
            with self.subTest(point=point):
                self.click_main(point)
                self.assert_stays(MAIN_CAPTION, ABOUT_CAPTION)

    def test_the_logo_opens_the_about_window_centred(self):
        self.start()
        about = self.open_about()
        self.assert_centred(about, 451, 232)
        self.assert_borderless(about)
        props = self.display.properties(about)
        self.assertIn(f'"{ABOUT_CAPTION}"', props)
        # No icon of its own: none at all, or the platform's default.
        self.assertFalse(self.has_program_icon(about))
        self.assertTrue(self.in_taskbar(about))
        image = self.about_image(about, "about-window.png")
        self.assertEqual(image.getpixel(BARE), (0, 0, 0))
        self.assertEqual(image.getpixel((300, 88)), (255, 255, 255))  # over the credit box

    def test_the_about_windows_texts_do_nothing_and_the_rest_returns(self):
        self.start()
        about = self.open_about()
        for point in [TITLE, CREDIT_LINE, SEND_COMMENTS]:
            with self.subTest(point=point):
                self.click_in(about, point)
                self.assert_stays(ABOUT_CAPTION, MAIN_CAPTION)
        for point in [ABOUT_LOGO, BANNER, WEB_ADDRESS, EMAIL_ADDRESS, BARE]:
            with self.subTest(point=point):
                self.back_to_main(about, point)
                self.assertEqual(self.display.geometry(self.main)[:2], self.main_origin)
                about = self.open_about()

    def test_many_swaps_keep_the_count(self):
        self.start("01-01-2000")
        for _ in range(20):
            about = self.open_about()
            self.back_to_main(about)
        self.assertEqual(harness.read_count(self.window_image(self.main), COUNT_BOX), "36300")


class EndTest(ProgramTest):
    def assert_ended(self, run):
        self.assertEqual(run.wait_exit(), 0)
        self.assertFalse(harness.program_windows(self.display))

    def end_with_key(self, key):
        run = self.start()
        self.display.focus(self.main)
        self.display.key(key)
        self.assert_ended(run)

    def test_enter_ends_the_program(self):
        self.end_with_key("Return")

    def test_space_ends_the_program(self):
        self.end_with_key("space")

    def test_the_keypads_enter_ends_the_program_without_a_screen_reader(self):
        if self.build.is_windows:
            # Whatever an interrupted run left in the shared prefix: no reader runs.
            self.build.run_wine(self.display, "reg", "delete", READER_FLAG_KEY, "/v", "On",
                                "/f", check=False)
        self.end_with_key("KP_Enter")

    def test_with_a_screen_reader_running_the_keypads_enter_is_the_readers(self):
        if not self.build.is_windows:
            self.skipTest("on Linux the session's reader status: ScreenReaderTest")
        self.addCleanup(self.build.run_wine, self.display, "reg", "delete", READER_FLAG_KEY,
                        "/v", "On", "/f", check=False)
        self.build.run_wine(self.display, "reg", "add", READER_FLAG_KEY, "/v", "On", "/t",
                            "REG_SZ", "/d", "1", "/f")
        run = self.start()
        self.display.focus(self.main)
        self.display.key("KP_Enter")
        time.sleep(QUIET)
        self.assertTrue(run.running(), "the keypad's Enter, a reader's command, ended it")
        self.display.key("Return")
        self.assert_ended(run)

    def test_a_readers_press_of_x_is_told_it_succeeded_and_ends_the_program(self):
        if not self.build.is_windows:
            self.skipTest("on Linux AT-SPI's action: ScreenReaderTest")
        tools = tempfile.mkdtemp(prefix="countdown-reader-")
        self.addCleanup(shutil.rmtree, tools, ignore_errors=True)
        press = build_windows_tool("press_as_a_reader.c", tools, "-municode",
                                   libraries=("oleacc", "oleaut32", "ole32"))
        # The program used to end before COM's answer left it: the reader was told the
        # call failed (0x800706BE) in nearly every try, so a few tries show it.
        for attempt in range(5):
            with self.subTest(attempt=attempt):
                run = self.start()
                answer = subprocess.run(["faketime", run.clock, "wine", press,
                                         harness.MAIN_CAPTION, "X"],
                                        env=self.build.env(self.display), capture_output=True,
                                        text=True, timeout=60)
                self.assertEqual((answer.returncode, answer.stdout.strip()), (0, "0x00000000"),
                                 answer.stderr)
                self.assert_ended(run)

    def test_escape_does_nothing(self):
        run = self.start()
        self.display.focus(self.main)
        self.display.key("Escape")
        time.sleep(QUIET)
        self.assertTrue(run.running())
        self.assertTrue(self.display.windows_named(MAIN_CAPTION))

    def test_the_button_ends_the_program_with_the_hidden_about_window(self):
        run = self.start()
        about = self.open_about()
        self.back_to_main(about)
        self.click_main((440, 8))
        self.assert_ended(run)
        self.assertFalse(self.display.windows_named(ABOUT_CAPTION, visible_only=False))

    def test_a_close_request_on_the_main_window_ends_the_program(self):
        run = self.start()
        about = self.open_about()
        self.back_to_main(about)
        self.display.request_close(self.main)
        self.assert_ended(run)


class FocusTest(ProgramTest):
    """Where the keyboard is: the main window has it from the start, the about
    window takes it and gives it back, and the notice never takes it, whatever
    window manager runs (on a bare display, the program places it itself)."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe") and not OPTIONS.window_manager:
            raise unittest.SkipTest("Wine leaves the X focus to a window manager")
        super().setUpClass()

    def assert_has_keyboard(self, window, caption):
        harness.wait_for(lambda: self.display.has_keyboard(window), 10,
                         what=f"{caption!r} to have the keyboard")
        if self.display.window_manager:
            harness.wait_for(lambda: self.display.active_window() == window, 10,
                             what=f"the window manager to call {caption!r} active")

    def test_the_main_window_starts_with_the_keyboard(self):
        self.start()
        self.assert_has_keyboard(self.main, MAIN_CAPTION)

    def test_the_about_window_takes_the_keyboard_and_gives_it_back(self):
        self.start()
        self.assert_has_keyboard(self.main, MAIN_CAPTION)
        about = self.open_about()
        self.assert_has_keyboard(about, ABOUT_CAPTION)
        self.back_to_main(about)
        self.assert_has_keyboard(self.main, MAIN_CAPTION)

    def test_the_notice_shows_without_taking_the_keyboard_and_enter_still_ends(self):
        run = self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.assert_has_keyboard(self.main, MAIN_CAPTION)
        time.sleep(QUIET)  # a window manager that focuses new windows has done so now
        self.assertFalse(self.display.has_keyboard(notice))
        self.assertNotEqual(self.display.active_window(), notice)
        self.display.key("Return")
        self.assertEqual(run.wait_exit(), 0)


class CompositorSessionTest(unittest.TestCase):
    """A Wayland session of the class's compositor (session_class, from the harness)
    on a display of its own, for the Linux program; self.screen is its XWayland."""

    session_class = None

    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Wayland sessions are the Linux program's")
        cls.display = harness.Display(*screen_size(), wm_state=False)
        cls.build = harness.Build(os.path.basename(OPTIONS.program), OPTIONS.program)
        try:
            cls.session = cls.session_class(cls.display)
        except BaseException:
            cls.display.close()
            raise
        cls.screen = cls.session.x_display

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        cls.display.close()

    def start(self, date="10-10-1998", env=None):
        run = harness.Run(self.build, self.screen, date,
                          env={**self.session.program_env(), **(env or {})})
        self.addCleanup(run.close)
        return run

    def assert_as_designed_on_x11(self, main):
        """On a premiere day, through XWayland: the main window centred and active,
        the notice at its place, off the taskbar and not active. Returns the notice."""
        notice = self.screen.wait_visible(NOTICE_CAPTION)
        width, height = expected_geometry(MAIN_TWIPS)[2:]
        self.assertEqual(self.screen.geometry(main),
                         ((self.screen.width - width) // 2, (self.screen.height - height) // 2,
                          width, height))
        self.assertEqual(self.screen.geometry(notice),
                         expected_geometry(NOTICE_TWIPS, NOTICE_PLACE_TWIPS))
        harness.wait_for(lambda: self.screen.active_window() == main, 10,
                         what="the main window to be active")
        time.sleep(QUIET)  # a compositor that focuses new windows has done so now
        self.assertEqual(self.screen.active_window(), main)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.screen.properties(notice))
        return notice


class WaylandSessionTest(CompositorSessionTest):
    """The Linux program in a Wayland desktop session under GNOME's compositor
    (mutter, nested on the suite's display), with XWayland and Qt's Wayland platform
    there, as on a GNOME desktop. Input cannot be sent through the nested
    compositor from here: these tests look, and do not act."""

    session_class = harness.WaylandSession

    def test_with_xwayland_it_opens_on_x11_where_the_windows_stand_as_designed(self):
        run = self.start("05-21-1999")
        main = run.main_window()
        self.assert_as_designed_on_x11(main)
        # Qt tried no Wayland first, and said nothing.
        self.assertEqual(run.error_output(), "")

    def test_without_an_x_server_it_runs_on_wayland_itself(self):
        run = self.start("10-10-1998", env={"DISPLAY": None, "XAUTHORITY": None})
        time.sleep(3 * QUIET)
        self.assertTrue(run.running(), run.error_output())
        self.assertEqual(self.screen.windows_named(MAIN_CAPTION, visible_only=False), [])
        self.assertEqual(run.error_output(), "")


class KwinSessionTest(CompositorSessionTest):
    """The Linux program in a Wayland desktop session under KDE Plasma's compositor
    (kwin, as a window on the suite's display, which it fills from its top left
    corner), with XWayland and Qt's Wayland platform there, acted on as a user
    would: kwin takes the keys and clicks made on the display."""

    session_class = harness.KwinSession

    def settled_screen(self):
        """The display once kwin has stopped drawing: the same picture twice."""
        last = [None]

        def same_again():
            image = self.display.screenshot()
            same, last[0] = image == last[0], image
            return same and image

        return harness.wait_for(same_again, 15, interval=0.2, what="kwin's picture to settle")

    def click(self, window_place, point):
        self.display.click(window_place[0] + point[0], window_place[1] + point[1])

    def test_on_x11_the_windows_stand_as_designed_and_only_the_main_window_takes_keys(self):
        run = self.start("05-21-1999")
        main = run.main_window()
        notice = self.assert_as_designed_on_x11(main)
        self.assertFalse(self.screen.has_keyboard(notice))
        self.display.key("Return")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.error_output(), "")

    def test_on_x11_the_logo_swaps_centred_the_keyboard_follows_and_space_ends(self):
        run = self.start()
        main = run.main_window()
        place = self.screen.geometry(main)[:2]
        self.settled_screen()
        self.click(place, LOGO)
        about = self.screen.wait_visible(ABOUT_CAPTION)
        self.screen.wait_hidden(MAIN_CAPTION)
        width, height = expected_geometry(ABOUT_TWIPS)[2:]
        self.assertEqual(self.screen.geometry(about),
                         ((self.screen.width - width) // 2, (self.screen.height - height) // 2,
                          width, height))
        harness.wait_for(lambda: self.screen.active_window() == about, 10,
                         what="the about window to be active")
        self.settled_screen()
        self.click(place, BARE)
        self.screen.wait_visible(MAIN_CAPTION)
        self.assertEqual(self.screen.geometry(main)[:2], place)
        harness.wait_for(lambda: self.screen.active_window() == main, 10,
                         what="the main window to be active again")
        self.display.key("space")
        self.assertEqual(run.wait_exit(), 0)

    def pictures_of_a_premiere_day(self, run, place, key):
        """The screen with the main window and the notice, with the about window
        after a click on the logo, and after a click on it back; then the key."""
        pictures = [self.settled_screen()]
        self.click(place, LOGO)
        harness.wait_for(lambda: self.settled_screen() != pictures[0], 10,
                         what="the about window on the screen")
        pictures.append(self.settled_screen())
        self.click(place, BARE)
        harness.wait_for(lambda: self.settled_screen() != pictures[1], 10,
                         what="the main window back on the screen")
        pictures.append(self.settled_screen())
        self.display.key(key)
        self.assertEqual(run.wait_exit(), 0)
        return pictures

    def test_on_wayland_itself_the_screen_is_as_on_x11_and_enter_and_space_end(self):
        # Wayland lets a program place no window: kwin centres the main window as
        # the program does, and the notice, a popup of it, stands where the layout
        # puts it. So the screen is the same, pixel for pixel, while it swaps.
        run = self.start("05-21-1999")
        place = self.screen.geometry(run.main_window())[:2]
        self.screen.wait_visible(NOTICE_CAPTION)
        on_x11 = self.pictures_of_a_premiere_day(run, place, "Return")
        self.assertNotEqual(on_x11[0], on_x11[1])
        self.assertEqual(on_x11[0], on_x11[2])
        for key in ("Return", "space"):
            with self.subTest(key):
                run = self.start("05-21-1999", env={"DISPLAY": None})
                # Nothing of it on XWayland, and kwin has drawn the same picture.
                harness.wait_for(lambda: self.settled_screen() == on_x11[0], 15,
                                 what="the program's windows as on X11")
                self.assertEqual(self.screen.windows_named(MAIN_CAPTION, visible_only=False),
                                 [])
                natively = self.pictures_of_a_premiere_day(run, place, key)
                for name, x11_picture, picture in zip(("start", "about", "back"), on_x11,
                                                      natively):
                    self.assertIsNone(ImageChops.difference(picture, x11_picture).getbbox(),
                                      f"where the {name} picture differs")
                self.assertEqual(run.error_output(), "")


class WestonSessionTest(CompositorSessionTest):
    """The Linux program in a Wayland session under weston (XWayland, Qt's Wayland
    platform installed), acted on as a user would: weston's window on the display
    takes the keys and clicks made there. weston places X11 windows by its own rules,
    so where they stand is checked under GNOME's compositor (WaylandSessionTest)."""

    session_class = harness.WestonSession

    def start(self, date="10-10-1998", env=None):
        run = super().start(date, env)
        self.main = run.main_window()
        # Mapped is not yet on weston's screen: its starfield's black shows there
        # once weston has composited it, and only then do clicks reach it.
        x, y, _, height = self.screen.geometry(self.main)
        harness.wait_for(lambda: self.display.screenshot().getpixel((x + 5, y + height - 5))[0]
                         < 40, 10, what="the main window on weston's screen")
        return run

    def point_at(self, window, point):
        """Brings the pointer onto a point of the window from outside it. weston's
        output fills the display from its top left corner: XWayland's places are
        the display's. weston hands a window the pointer, and the keyboard with a
        click, only once the pointer has moved onto it."""
        x, y = self.screen.geometry(window)[:2]
        self.display.run("xdotool", "mousemove", "0", "0")
        time.sleep(QUIET / 6)
        self.display.run("xdotool", "mousemove", str(x + point[0]), str(y + point[1]))
        time.sleep(QUIET / 3)

    def click_in(self, window, point):
        self.point_at(window, point)
        self.display.run("xdotool", "click", "1")

    def test_enter_and_space_end_the_program(self):
        for key in ("Return", "space"):
            with self.subTest(key):
                run = self.start()
                self.click_in(self.main, STARFIELD)  # which does nothing
                time.sleep(QUIET / 3)
                self.display.key(key)
                self.assertEqual(run.wait_exit(), 0)

    def test_the_logo_opens_the_about_window_and_a_click_on_it_returns(self):
        run = self.start()
        self.click_in(self.main, LOGO)
        about = self.screen.wait_visible(ABOUT_CAPTION)
        self.screen.wait_hidden(MAIN_CAPTION)
        self.click_in(about, BARE)
        self.screen.wait_visible(MAIN_CAPTION)
        self.screen.wait_hidden(ABOUT_CAPTION)
        self.assertTrue(run.running())


class NativeWindowStateTest(ProgramTest):
    """What the native Linux program tells the window manager."""

    def setUp(self):
        if OPTIONS.program.endswith(".exe"):
            self.skipTest("Wine decides these for the Windows program")

    def test_only_the_notice_skips_the_taskbar_and_no_window_is_decorated(self):
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        for window in [self.main, notice]:
            self.assert_borderless(window)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.display.properties(notice))
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", self.display.properties(self.main))
        about = self.open_about()
        self.assert_borderless(about)
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", self.display.properties(about))

    def test_a_size_another_client_sends_is_refused(self):
        # Any X client may send a window a ConfigureNotify of its own making; one of
        # 45000 x 30000 had Qt take gigabytes for the window's backing store, and
        # the program answered nothing for half a minute.
        mark = f"countdown-e2e-{os.getpid()}-{id(self)}"
        run = self.start(env={"COUNTDOWN_E2E_MARK": mark})
        program = os.path.realpath(OPTIONS.program)
        (pid,) = [pid for pid in harness.pids_with("COUNTDOWN_E2E_MARK", mark)
                  if os.path.realpath(f"/proc/{pid}/exe") == program]
        before = peak_memory_kib(pid)
        geometry = self.display.geometry(self.main)
        self.display.send_configure_notify(self.main, 45000, 30000)
        time.sleep(QUIET)
        self.assertEqual(self.display.geometry(self.main), geometry)
        self.assertLess(peak_memory_kib(pid) - before, 64 * 1024)
        self.display.focus(self.main)
        self.display.key("Return")
        self.assertEqual(run.wait_exit(), 0)

    def test_windows_name_the_desktop_entry_as_their_class(self):
        # A dock shows a window under the entry whose StartupWMClass is the class in
        # its WM_CLASS, or whose id is that class, with the entry's name and icon.
        entry = desktop_entry()
        entry_id = os.path.basename(entry)[:-len(".desktop")]
        self.assertEqual(desktop_entry_keys(entry).get("StartupWMClass"), entry_id)
        with tempfile.TemporaryDirectory() as folder:
            # The instance is the name the program was started under, as X11 has it;
            # the class stays.
            link = os.path.join(folder, "velmora")
            os.symlink(OPTIONS.program, link)
            for program in [OPTIONS.program, link]:
                with self.subTest(program=program):
                    name = os.path.basename(program)
                    run = self.start("05-21-1999",
                                     build=harness.Build(name, program, dpi=OPTIONS.dpi))
                    try:
                        windows = [self.main, self.display.wait_visible(NOTICE_CAPTION),
                                   self.open_about()]
                        for window in windows:
                            self.assertEqual(self.display.wm_class(window), (name, entry_id))
                    finally:
                        run.stop()
                        harness.wait_for(lambda: not harness.program_windows(self.display),
                                         10, what="windows to go")


def peak_memory_kib(pid):
    """The most memory the process has held (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        return int(next(line for line in status if line.startswith("VmHWM:")).split()[1])


def desktop_entry():
    """The desktop entry made with the Linux program: in its build folder, the one the
    build wrote (app/linux/); beside an installed or unpacked program, the one in its
    prefix's share/applications/."""
    folder = os.path.dirname(OPTIONS.program)
    found = (glob.glob(os.path.join(folder, "app", "linux", "*.desktop"))
             + glob.glob(os.path.join(folder, "..", "share", "applications", "*.desktop")))
    if len(found) != 1:
        raise AssertionError(f"not one desktop entry beside {OPTIONS.program}: {found}")
    return found[0]


def desktop_entry_keys(path):
    """The keys of a desktop entry's [Desktop Entry] group and their values."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


class ScreenReaderTest(ProgramTest):
    """The native program as a screen reader reads it over AT-SPI: the reader turns
    accessibility on over D-Bus, as readers do, before the program starts. Runs
    inside a session bus of its own (dbus-run-session)."""

    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Wine cannot hand MSAA objects to another process")
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise unittest.SkipTest("needs a session bus: run it under dbus-run-session")
        super().setUpClass()
        cls.reader = harness.ScreenReader(cls.display)

    @classmethod
    def tearDownClass(cls):
        cls.reader.close()
        super().tearDownClass()

    def names(self, frame):
        return [child.name for child in self.reader.children(frame)]

    def test_the_main_window_reads_its_count_and_every_text_in_reading_order(self):
        self.start("10-10-1998")
        frame = self.reader.frame(MAIN_CAPTION)
        self.assertEqual(frame.description,
                         "There are 223 days left to the premiere of VELMORA: The Ombrelith")
        children = self.reader.children(frame)
        roles = self.reader.pyatspi
        self.assertEqual([(child.getRole(), child.name) for child in children], [
            (roles.ROLE_PUSH_BUTTON, "X"),
            (roles.ROLE_LABEL, "There are"),
            (roles.ROLE_LABEL, "223"),
            (roles.ROLE_LABEL, "days left to the premiere of"),
            (roles.ROLE_LABEL, "VELMORA:"),
            (roles.ROLE_IMAGE, "About the countdown"),
            (roles.ROLE_LABEL, "The Ombrelith"),
        ])
        self.assertEqual(children[5].description, "Opens the about window")
        # Where the reader says the count stands is where it is drawn.
        box = children[2].queryComponent().getExtents(harness.SCREEN_COORDINATES)
        x, y = self.main_origin
        self.assertTrue(box.x <= x + COUNT[0] < box.x + box.width and
                        box.y <= y + COUNT[1] < box.y + box.height, box)

    def test_the_logos_action_opens_the_about_window_and_the_about_logos_comes_back(self):
        self.start("10-10-1998")
        main = self.reader.frame(MAIN_CAPTION)
        self.reader.press(self.reader.child_named(main, "About the countdown"))
        about_window = self.display.wait_visible(ABOUT_CAPTION)
        self.display.wait_hidden(MAIN_CAPTION)
        about = self.reader.frame(ABOUT_CAPTION)
        self.assertEqual(self.names(about), [
            "The Ombrelith Countdown", "Tomas Wren's logo", "by Tomas Wren",
            "Send your comments to:", "Film banner", "www.wren.example/countdown",
            "tomas@wren.example"])
        self.reader.press(self.reader.child_named(about, "Tomas Wren's logo"))
        self.display.wait_visible(MAIN_CAPTION)
        self.assertFalse(self.display.windows_named(ABOUT_CAPTION), about_window)

    def test_with_a_reader_running_its_keypad_enter_leaves_the_program_and_enter_ends_it(self):
        # The reader here answers no keys, as Orca does when it answers late or
        # before the program has joined it: the keypad's Enter reaches the program.
        run = self.start("10-10-1998")
        self.display.focus(self.main)
        self.display.key("KP_Enter")
        time.sleep(QUIET)
        self.assertTrue(run.running(), "the keypad's Enter, a reader's command, ended it")
        self.display.key("Return")
        self.assertEqual(run.wait_exit(), 0)

    def test_the_notice_is_a_notification_announced_by_what_it_says_on_the_premiere_day(self):
        # A reader listens before the program starts, as one does all session.
        shown = self.reader.listen("object:state-changed:showing")
        self.addCleanup(shown.close)
        self.start("05-21-1999")
        text = "Go to the theater right NOW!!"
        # Its caption tells a person nothing: readers name it by what it says.
        notice = self.reader.frame(text)
        # The role AT-SPI readers speak as it shows, without the focus (an "alert"
        # is announced only when it takes the focus).
        self.assertEqual(notice.getRole(), self.reader.pyatspi.ROLE_NOTIFICATION)
        self.assertEqual(notice.description, "")
        self.assertEqual(self.names(notice), [text])
        # It appeared, which readers announce; the keyboard stayed with the main window.
        harness.wait_for(lambda: any(role == self.reader.pyatspi.ROLE_NOTIFICATION and
                                     name == text for role, name in shown.heard()),
                         10, what=f"the notice's showing among {shown.heard()}")
        self.assertNotIn(self.reader.pyatspi.STATE_FOCUSED, self.reader.states(notice))


class OrcaTest(ProgramTest):
    """The native program as Orca, the screen reader people run, speaks it: what it
    says is read from its log. Each test has a session bus of its own, where Orca
    starts the accessibility bus and switches accessibility on, as it does on a
    desktop."""


    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Orca reads AT-SPI: the native program")
        super().setUpClass()

    def setUp(self):
        self.bus = harness.SessionBus()
        self.addCleanup(self.bus.close)

    def start(self, date="10-10-1998", **run_options):
        return super().start(date, env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address},
                             **run_options)

    def start_orca(self):
        orca = harness.Orca(self.display, self.bus)
        self.addCleanup(orca.close)
        return orca

    @staticmethod
    def role(name):
        """What this machine's Orca calls the AT-SPI role of that name."""
        return harness.Orca.role_name(getattr(harness.atspi().Role, name))

    def spoken_main_window(self, count):
        """What Orca says as the main window activates: the window, its count where
        this Orca speaks the description of a window that activates, then the button
        that takes the focus. Orca 48 speaks the window by its name and role alone:
        the count, its description, it leaves to flat review (see
        test_flat_review_reads_the_whole_window_with_its_count). With nothing after
        them, the name and role end in no pause, and so in no full stop."""
        window = f"Velmora: The Ombrelith Countdown {self.role('FRAME')}"
        button = [f"X {self.role('PUSH_BUTTON')}.", "Ends the countdown."]
        if not harness.Orca.speaks_description_of_window_activated():
            return [window] + button
        return [f"{window}.", f"There are {count} days left to the premiere of VELMORA: "
                "The Ombrelith."] + button

    def assert_spoken_main_window(self, said, count):
        expected = self.spoken_main_window(count)
        self.assertEqual(said[:len(expected)], expected)

    def test_started_before_the_program_it_speaks_the_window_its_count_and_the_button(self):
        orca = self.start_orca()
        mark = orca.mark()
        self.start("10-10-1998")
        said = orca.wait_said("Ends the countdown.", since=mark)
        self.assert_spoken_main_window(said, 223)

    def test_joined_only_after_its_window_became_active_it_is_spoken_all_the_same(self):
        # On a loaded desktop the program may join the reader only once its window
        # is active, after the moment the reader would have heard it activate.
        orca = self.start_orca()
        mark = orca.mark()
        with self.bus.readers_answer_late():
            self.start("10-10-1998")
            harness.wait_for(lambda: self.display.has_keyboard(self.main), 10,
                             what="the keyboard in the main window")
            self.assertEqual(orca.said_since(mark), [])
        said = orca.wait_said("Ends the countdown.", since=mark)
        self.assert_spoken_main_window(said, 223)

    def test_flat_review_reads_the_whole_window_with_its_count(self):
        # Flat review's "speak entire window", the keypad's plus pressed twice, reads
        # the window line by line from the top, each line its objects' names: the
        # count's labels, the button's and the logo's.
        orca = self.start_orca()
        mark = orca.mark()
        self.start("10-10-1998")
        orca.wait_said("Ends the countdown.", since=mark)
        mark = orca.mark()
        self.display.key("KP_Add", "KP_Add")
        said = orca.wait_said("The Ombrelith", since=mark)
        self.assertTrue(orca.spoke(said, ["X", "There are", "223", "days left to the premiere of",
                                          "VELMORA:", "About the countdown", "The Ombrelith"]),
                        said)

    def test_on_the_premiere_day_it_speaks_the_notice_as_it_appears(self):
        orca = self.start_orca()
        mark = orca.mark()
        self.start("05-21-1999")
        # Its role, then its text: Orca 43 speaks them as one, Orca 48 as two
        # messages (default.py, on_showing_changed).
        said = orca.wait_spoken([self.role("NOTIFICATION"), "Go to the theater right NOW!!"],
                                since=mark)
        # The notice shows without the focus: the main window and its button are
        # spoken as on any other day.
        self.assert_spoken_main_window(said, 0)

    def test_started_after_the_program_it_finds_it_and_where_am_i_leaves_it_running(self):
        run = self.start("10-10-1998")
        orca = self.start_orca()
        # The program joins the accessibility bus as the reader starts it; the reader
        # finds the active window and its focus as it starts, and speaks them as it
        # would had it been there first, at once after saying it is on: heard from
        # there, not from whenever the test read that it is on.
        said = orca.wait_said("Ends the countdown.", since=orca.started)
        self.assert_spoken_main_window(said, 223)
        # Where Am I, the keypad's Enter, is Orca's: it speaks, and the program goes on.
        # Orca 48 speaks the button and its description apart, at the pause between.
        mark = orca.mark()
        self.display.key("KP_Enter")
        orca.wait_spoken([f"X {self.role('PUSH_BUTTON')}", "Ends the countdown"], since=mark)
        time.sleep(QUIET)
        self.assertTrue(run.running())


def is_red(pixel):
    r, g, b = pixel
    return r > 180 and g < 80 and b < 80


def is_white(pixel):
    return min(pixel) > 150


def is_yellow(pixel):
    r, g, b = pixel
    return r > 180 and g > 180 and b < 80


class ScaledContents:
    """Looks at a screenshot of a window laid out at layout_dpi: reads its texts by
    OCR and tells whether each is whole, and finds its pictures' frames."""

    # The main window's texts: where each stands at 96 DPI, and its colour on a plain
    # background or None for light text on the sky.
    MAIN_TEXTS = [
        ((100, 0, 350, 28), "There are", None),
        ((60, 72, 360, 100), "days left to the premiere of", None),
        ((0, 108, 380, 155), "VELMORA:", is_yellow),
        ((0, 155, 380, 190), "The Ombrelith", is_yellow),
    ]

    # The about window's texts, as the main window's: all but the comment line.
    ABOUT_TEXTS = [
        ((200, 8, 449, 65), "The Ombrelith Countdown", is_yellow),
        ((248, 64, 377, 89), "by Tomas Wren", is_red),
        ((200, 192, 439, 205), "www.wren.example/countdown", is_white),
        ((256, 216, 377, 229), "tomas@wren.example", is_white),
    ]
    COMMENT_LINE = ((200, 96, 321, 113), "Send your comments to:", is_white)
    NOTICE_TEXT = "Go to the theater right NOW!!"

    layout_dpi = 96

    @property
    def enlarge(self):
        # OCR reads text best about as big as the count at 96 DPI enlarged three times.
        return max(1, round(3 * 96 / self.layout_dpi))

    def read(self, image, box, ink, enlarge=None):
        enlarge = enlarge or self.enlarge
        if ink is None:
            return harness.read_caption(image, scaled(box, self.layout_dpi), enlarge)
        return harness.read_text(image, scaled(box, self.layout_dpi), ink, enlarge)

    @staticmethod
    def reads_whole(read, text):
        """Whether OCR read the text whole: as many words, each close to its own. A
        display face or a cut-off descender may cost a letter; a lost word fails."""
        words = lambda line: re.findall(r"[a-z0-9]+", line.lower())
        return len(words(read)) == len(words(text)) and all(
            difflib.SequenceMatcher(None, got, wanted).ratio() >= 0.7
            for got, wanted in zip(words(read), words(text)))

    def assert_reads(self, image, box, ink, text):
        """That the text in the box reads whole. OCR splits small letters at one
        enlargement that it reads at another, so it has a few tries; a text that is
        not all there reads at none of them."""
        readings = []
        for enlarge in dict.fromkeys([self.enlarge, 1, 3]):
            readings.append(self.read(image, box, ink, enlarge))
            if self.reads_whole(readings[-1], text):
                return
        self.fail(f"read {readings!r} for {text!r}")

    def assert_main_texts_whole(self, image):
        """That the main window's count (223 days) and every text of it read whole."""
        self.assertEqual(harness.read_count(image, scaled(COUNT_BOX, self.layout_dpi),
                                            self.enlarge), "223")
        for box, text, ink in self.MAIN_TEXTS:
            with self.subTest(text=text):
                self.assert_reads(image, box, ink, text)

    def frame_missing(self, image, points):
        """The points of a picture's grey frame (pixels at 96 DPI) where it does not show."""
        return [point for point in points
                if image.getpixel(scaled(point, self.layout_dpi)) != (128, 128, 128)]

    def assert_frame(self, image, points):
        self.assertEqual(self.frame_missing(image, points), [])


class ScaledWindowsTest(ScaledContents, ProgramTest):
    """The windows on a screen of more than 96 DPI (--dpi): each one scales in size and
    place, and nothing in it is cut off."""

    def setUp(self):
        if OPTIONS.dpi == 96:
            self.skipTest("the other tests look at the windows at 96 DPI")
        self.layout_dpi = OPTIONS.dpi

    def test_the_main_window_is_centred_with_its_texts_logo_and_button_whole(self):
        self.start()
        self.assertEqual(self.display.geometry(self.main), expected_geometry(MAIN_TWIPS))
        image = self.window_image(self.main, "main-window.png")
        self.assert_main_texts_whole(image)
        self.assert_frame(image, LOGO_FRAME)
        # The "X" button still runs past the right edge: a light face to the last
        # columns, with the X in the middle of the whole button.
        # (The focus rectangle may dot the very last column.)
        left, top, bottom = scaled((434, 1, 14))
        face = [image.getpixel((x, y)) for x in range(left, image.width)
                for y in range(top, bottom)]
        self.assertGreater(sum(1 for p in face if min(p) > 90), 0.7 * len(face))
        top, bottom = scaled((2, 13))
        edge = [image.getpixel((x, y)) for x in range(image.width - 3, image.width)
                for y in range(top, bottom)]
        self.assertGreater(sum(1 for p in edge if min(p) > 90), 0.7 * len(edge))
        x, y = scaled((440, 8))
        middle = [image.getpixel((x + dx, y + dy)) for dx in range(-4, 5) for dy in range(-4, 5)]
        self.assertGreater(sum(1 for p in middle if max(p) < 90), 8)

    def test_the_about_window_is_centred_whole_and_clicks_land_where_it_draws(self):
        self.start()
        about = self.open_about()
        self.assertEqual(self.display.geometry(about), expected_geometry(ABOUT_TWIPS))
        image = self.about_image(about, "about-window.png")
        self.assertEqual(image.getpixel(scaled(BARE)), (0, 0, 0))
        self.assert_frame(image, ABOUT_LOGO_FRAME)
        for box, text, ink in self.ABOUT_TEXTS:
            with self.subTest(text=text):
                self.assert_reads(image, box, ink, text)
        self.click_in(about, CREDIT_LINE)
        self.assert_stays(ABOUT_CAPTION, MAIN_CAPTION)
        self.back_to_main(about, WEB_ADDRESS)
        self.assertEqual(self.display.geometry(self.main)[:2], self.main_origin)

    def test_the_about_windows_comment_line_is_whole(self):
        self.start()
        about = self.open_about()
        box, text, ink = self.COMMENT_LINE
        self.assert_reads(self.about_image(about), box, ink, text)

    def test_the_notice_stands_at_its_place_and_its_text_hides_it(self):
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.assertEqual(self.display.geometry(notice),
                         expected_geometry(NOTICE_TWIPS, NOTICE_PLACE_TWIPS))
        self.click_in(notice, (3, 60))  # the bare strip on the left
        self.assert_stays(NOTICE_CAPTION, ABOUT_CAPTION)
        self.click_in(notice, (104, 20))  # the text
        self.display.wait_hidden(NOTICE_CAPTION)

    def test_the_notices_text_is_whole(self):
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        image = self.drawn_notice(notice, "notice-window.png")
        self.assert_reads(image, (0, 0, 209, 125), is_red, self.NOTICE_TEXT)


def fitting_dpi(size_twips, dpi=None, screen=None):
    """The largest DPI, up to the run's, at which a window of the size fits on the
    screen (or on a monitor of that size): the one the program lays it out at where
    the screen is too small for it."""
    width, height = screen or screen_size()
    return next(d for d in range(dpi or OPTIONS.dpi, 0, -1)
                if expected_geometry(size_twips, (0, 0), d)[2] <= width
                and expected_geometry(size_twips, (0, 0), d)[3] <= height)


class SmallScreenTest(ScaledContents, ProgramTest):
    """A screen too small for the windows at its DPI (--screen and --dpi, such as
    800 x 600 at 200 %): each window is laid out smaller, at the largest DPI at which
    it fits, and stands whole on the screen; the notice, which fits, moves onto it."""

    def setUp(self):
        if fitting_dpi(MAIN_TWIPS) == OPTIONS.dpi:
            self.skipTest("the main window fits this screen")

    def assert_laid_out(self, window, expected):
        """The window where and as large as the layout says, to within a pixel: at
        200 % Qt makes a window a whole number of its own pixels, two of the
        screen's, so an odd width or height grows by one."""
        actual = self.display.geometry(window)
        self.assertTrue(all(abs(a - e) <= 1 for a, e in zip(actual, expected)),
                        f"{actual} is not {expected}")

    def assert_on_screen(self, window):
        x, y, width, height = self.display.geometry(window)
        self.assertTrue(x >= 0 and y >= 0 and x + width <= self.display.width
                        and y + height <= self.display.height, (x, y, width, height))

    def test_the_main_window_is_whole_on_the_screen_and_its_x_ends_the_program(self):
        run = self.start()
        self.layout_dpi = fitting_dpi(MAIN_TWIPS)
        self.assert_laid_out(self.main, expected_geometry(MAIN_TWIPS, dpi=self.layout_dpi))
        self.assert_on_screen(self.main)
        self.assert_main_texts_whole(self.window_image(self.main, "small-screen-main.png"))
        self.click_in(self.main, (440, 8), self.layout_dpi)  # the "X"
        self.assertEqual(run.wait_exit(), 0)

    def test_the_logo_opens_the_about_window_whole_on_the_screen(self):
        self.start()
        self.click_in(self.main, LOGO, fitting_dpi(MAIN_TWIPS))
        about = self.display.wait_visible(ABOUT_CAPTION)
        self.layout_dpi = fitting_dpi(ABOUT_TWIPS)
        self.assert_laid_out(about, expected_geometry(ABOUT_TWIPS, dpi=self.layout_dpi))
        self.assert_on_screen(about)
        image = self.about_image(about, "small-screen-about.png", self.layout_dpi)
        for box, text, ink in self.ABOUT_TEXTS:
            with self.subTest(text=text):
                self.assert_reads(image, box, ink, text)

    def test_the_notice_moves_onto_the_screen_and_reads_whole(self):
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.layout_dpi = fitting_dpi(NOTICE_TWIPS)
        x, y, width, height = expected_geometry(NOTICE_TWIPS, NOTICE_PLACE_TWIPS,
                                                self.layout_dpi)
        self.assert_laid_out(notice, (min(x, self.display.width - width),
                                      min(y, self.display.height - height), width, height))
        self.assert_on_screen(notice)
        image = self.drawn_notice(notice, "small-screen-notice.png")
        self.assert_reads(image, (0, 0, 209, 125), is_red, self.NOTICE_TEXT)


class TwoMonitorTest(ScaledContents, ProgramTest):
    """A screen of two monitors side by side, each of --screen's size, the second at
    150 %. The main window starts centred on the first, at 96 DPI; moved onto the
    second, as a window manager moves a window its user drags there, it is laid out
    again at that monitor's DPI, whole, and stays there."""

    SCALES = (1, 1.5)
    BEFORE = "main-window-on-the-first-monitor.png"
    AFTER = "main-window-on-the-second-monitor.png"

    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Wine gives no monitor a scale of its own: the conformance "
                                    "suite moves the .exe's windows to another DPI in-process")
        harness.remove_stale_faketime_clocks()
        cls.display = harness.TwoMonitorDisplay(*screen_size(), cls.SCALES)
        cls.build = harness.Build(os.path.basename(OPTIONS.program), OPTIONS.program)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def main_window_painted(self, name=None):
        """A screenshot of the main window once its logo's frame shows at layout_dpi."""
        def framed():
            image = self.window_image(self.main, name)
            return None if self.frame_missing(image, LOGO_FRAME) else image
        return harness.wait_for(framed, 10, what=f"the logo's frame at {self.layout_dpi} DPI")

    def test_moved_onto_the_second_monitor_the_main_window_is_laid_out_again_whole(self):
        first, second = self.display.monitors
        self.start()
        width, height = expected_geometry(MAIN_TWIPS, dpi=96)[2:]
        # The first monitor is the primary one, at the screen's top left.
        self.assert_centred(self.main, width, height)
        self.main_window_painted(self.BEFORE)
        # Dragged to the middle of the second monitor.
        self.display.move(self.main, second.x + (second.width - width) // 2,
                          second.y + (second.height - height) // 2)
        moved = self.display.settled_geometry(self.main, QUIET)
        # What the user sees then, kept whatever the checks find.
        self.window_image(self.main, self.AFTER)
        self.layout_dpi = round(96 * second.scale)
        self.assertEqual(moved[2:], expected_geometry(MAIN_TWIPS, dpi=self.layout_dpi)[2:])
        x, y, width, height = moved
        self.assertTrue(second.x <= x and x + width <= second.x + second.width and
                        second.y <= y and y + height <= second.y + second.height,
                        f"{moved} is not on {second}")
        self.assert_main_texts_whole(self.main_window_painted())
        # Still there once read: it did not go back to the first monitor.
        self.assertEqual(self.display.geometry(self.main), moved)


class MonitorsOfTwoSizesTest(ScaledContents, ProgramTest):
    """Two monitors of other sizes and scales side by side: a small primary one at
    150 %, too small for the main window at 144 DPI, and a large one at 200 %. The
    window starts centred on the small one, laid out smaller to stand whole there;
    dragged onto the large one, it is laid out at that one's 192 DPI, as large as
    it is meant to be there; dragged back, it is smaller again, whole on the small
    one. Each time its texts read whole."""

    MONITORS = ((640, 480, 1.5), (1280, 800, 2))

    @classmethod
    def setUpClass(cls):
        if OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Wine gives no monitor a scale of its own: the conformance "
                                    "suite moves the .exe's windows to another DPI in-process")
        if OPTIONS.dpi != 96:
            raise unittest.SkipTest("the monitors' own scales give the DPIs")
        harness.remove_stale_faketime_clocks()
        cls.display = harness.TwoMonitorDisplay(
            0, 0, [scale for _, _, scale in cls.MONITORS],
            [(width, height) for width, height, _ in cls.MONITORS])
        cls.build = harness.Build(os.path.basename(OPTIONS.program), OPTIONS.program)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def assert_whole_on(self, monitor, geometry, name):
        """The main window laid out for the monitor (to within the pixel Qt adds to
        an odd size at 200 %), wholly on it, and its texts whole."""
        self.layout_dpi = fitting_dpi(MAIN_TWIPS, round(96 * monitor.scale),
                                      (monitor.width, monitor.height))
        x, y, width, height = geometry
        expected = expected_geometry(MAIN_TWIPS, dpi=self.layout_dpi)[2:]
        self.assertTrue(abs(width - expected[0]) <= 1 and abs(height - expected[1]) <= 1,
                        f"{geometry} is not as large as at {self.layout_dpi} DPI, {expected}")
        self.assertTrue(monitor.x <= x and x + width <= monitor.x + monitor.width and
                        monitor.y <= y and y + height <= monitor.y + monitor.height,
                        f"{geometry} is not whole on {monitor}")

        def counted():
            image = self.window_image(self.main, name)
            count = harness.read_count(image, scaled(COUNT_BOX, self.layout_dpi), self.enlarge)
            return image if count == "223" else None
        image = harness.wait_for(counted, 10, what=f"the count painted at {self.layout_dpi} DPI")
        self.assert_main_texts_whole(image)

    def centred_on(self, monitor):
        """Where the window's top left corner goes for its centre to be the monitor's."""
        width, height = self.display.geometry(self.main)[2:]
        return (monitor.x + monitor.width // 2 - width // 2,
                monitor.y + monitor.height // 2 - height // 2)

    def test_the_main_window_stands_whole_on_each_at_its_largest(self):
        small, large = self.display.monitors
        self.start()
        started = self.display.settled_geometry(self.main, QUIET)
        self.assert_whole_on(small, started, "main-window-on-the-small-monitor.png")
        self.assertLess(self.layout_dpi, 144)
        self.display.move(self.main, *self.centred_on(large))
        moved = self.display.settled_geometry(self.main, QUIET)
        self.assert_whole_on(large, moved, "main-window-on-the-large-monitor.png")
        self.assertEqual(self.layout_dpi, 192)
        self.display.move(self.main, *self.centred_on(small))
        back = self.display.settled_geometry(self.main, QUIET)
        self.assert_whole_on(small, back, "main-window-back-on-the-small-monitor.png")


def keeping_centre(before, size):
    """Where a window of size stands that keeps the centre of one at before (x, y,
    width, height), as the program rounds it."""
    x, y, width, height = before
    return (x + width // 2 - size[0] // 2, y + height // 2 - size[1] // 2, *size)


class DpiChangeTest(ScaledContents, ProgramTest):
    """The Windows program at 96 DPI hears that its windows' monitor is at 144 now,
    as Windows tells it: WM_DPICHANGED on the window's own thread, its suggested
    rectangle in the program's memory. A hook library that Wine loads into the
    program delivers it (windows/send_dpi_change.c). Each window is laid out again:
    a centred one keeps its centre, the notice its place scaled, and every text
    shows whole."""

    FROM_DPI = 96
    layout_dpi = 144

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("the Windows program's WM_DPICHANGED")
        if OPTIONS.dpi != cls.FROM_DPI:
            raise unittest.SkipTest(f"starts at {cls.FROM_DPI} DPI")
        cls.tools = tempfile.mkdtemp(prefix="countdown-dpi-change-")
        # Compiled while Wine gets ready.
        with concurrent.futures.ThreadPoolExecutor() as compiling:
            hook = compiling.submit(build_windows_tool, "dpi_change_hook.c", cls.tools,
                                    "-shared")
            send = compiling.submit(build_windows_tool, "send_dpi_change.c", cls.tools,
                                    "-municode")
            super().setUpClass()
            hook.result()
            cls.send = send.result()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.tools, ignore_errors=True)

    def change_dpi(self, caption):
        sent = subprocess.run(["wine", self.send, caption, str(self.FROM_DPI), str(self.layout_dpi)],
                              env=self.build.env(self.display), capture_output=True, text=True,
                              timeout=60)
        # It ends well only once the hook has run inside the program's own process.
        self.assertEqual(sent.returncode, 0, sent.stderr)

    def assert_laid_out_again(self, window, caption, expected, drawn, name):
        """Changes the window's DPI, checks that it then stands where expected (given
        where it stood) says, and returns its picture once drawn() finds it drawn at
        the new DPI."""
        before = self.display.geometry(window)
        self.window_image(window, f"{name}-before-dpi-change.png")
        self.change_dpi(caption)
        standing = [before]
        try:
            harness.wait_for(lambda: standing.append(self.display.geometry(window))
                             or standing[-1] == expected(before), 10)
        except AssertionError:
            pass  # the comparison below says where it stands instead
        self.assertEqual(standing[-1], expected(before))
        name = f"{name}-after-dpi-change.png"
        return harness.wait_for(
            lambda: drawn(image := self.window_image(window, name)) and image,
            what=f"{caption!r} drawn at {self.layout_dpi} DPI")

    def framed(self, points):
        return lambda image: not self.frame_missing(image, points)

    def test_each_window_is_laid_out_again_where_its_rule_puts_it_and_reads_whole(self):
        if OPTIONS.screenshots:
            print(f"\nscreenshots in {OPTIONS.screenshots}", file=sys.stderr)
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.drawn_notice(notice)

        main_size = expected_geometry(MAIN_TWIPS, dpi=self.layout_dpi)[2:]
        image = self.assert_laid_out_again(self.main, MAIN_CAPTION,
                                           lambda before: keeping_centre(before, main_size),
                                           self.framed(LOGO_FRAME), "main-window")
        for box, text, ink in self.MAIN_TEXTS:
            with self.subTest(text=text):
                self.assert_reads(image, box, ink, text)

        # The notice's text fills more of it at 144 DPI than it can at 96.
        at_96 = sum(map(is_red, self.window_image(notice).getdata()))
        image = self.assert_laid_out_again(
            notice, NOTICE_CAPTION,
            lambda before: expected_geometry(NOTICE_TWIPS, NOTICE_PLACE_TWIPS, dpi=self.layout_dpi),
            lambda image: sum(map(is_red, image.getdata())) > 1.5 * at_96, "notice-window")
        self.assert_reads(image, (0, 0, 209, 125), is_red, self.NOTICE_TEXT)
        self.click_in(notice, (104, 20), self.layout_dpi)  # the text, where it stands now
        self.display.wait_hidden(NOTICE_CAPTION)

        self.click_in(self.main, LOGO, self.layout_dpi)
        about = self.display.wait_visible(ABOUT_CAPTION)
        about_size = expected_geometry(ABOUT_TWIPS, dpi=self.layout_dpi)[2:]
        image = self.assert_laid_out_again(about, ABOUT_CAPTION,
                                           lambda before: keeping_centre(before, about_size),
                                           self.framed(ABOUT_LOGO_FRAME), "about-window")
        for box, text, ink in self.ABOUT_TEXTS + [self.COMMENT_LINE]:
            with self.subTest(text=text):
                self.assert_reads(image, box, ink, text)


class SurroundingsTest(ProgramTest):
    """The Linux program where a desktop session's services are missing: it starts
    nothing and leaves nothing behind. Wine brings its own services."""

    def setUp(self):
        if OPTIONS.program.endswith(".exe"):
            self.skipTest("the Linux program's surroundings")
        self.mark = f"countdown-e2e-{os.getpid()}-{id(self)}"
        self.runtime = tempfile.TemporaryDirectory()
        self.addCleanup(self.runtime.cleanup)

    def run_and_end(self, env):
        """Starts the program with env (None: not set) and a mark in its environment,
        ends it with Enter; returns what it wrote to standard error."""
        run = self.start(env={"COUNTDOWN_E2E_MARK": self.mark, **env})
        self.display.focus(self.main)
        self.display.key("Return")
        self.assertEqual(run.wait_exit(), 0)
        return run.error_output()

    def test_without_a_session_bus_it_starts_none_and_leaves_nothing_running(self):
        # As in a bare X session or over SSH: no address, and no user bus in the
        # runtime directory. libdbus would launch dbus-launch and a dbus-daemon.
        errors = self.run_and_end({"DBUS_SESSION_BUS_ADDRESS": None,
                                   "XDG_RUNTIME_DIR": self.runtime.name})
        time.sleep(QUIET)
        self.assertEqual(harness.processes_with("COUNTDOWN_E2E_MARK", self.mark), [])
        self.assertEqual(errors, "")

    def test_without_a_runtime_directory_it_makes_none_and_says_nothing(self):
        # As under su or from cron: no XDG_RUNTIME_DIR, and a TMPDIR of the test's own.
        with tempfile.TemporaryDirectory() as tmpdir:
            errors = self.run_and_end({"XDG_RUNTIME_DIR": None, "TMPDIR": tmpdir,
                                       "DBUS_SESSION_BUS_ADDRESS": None})
            self.assertEqual(os.listdir(tmpdir), [])
        self.assertEqual(errors, "")

    def test_qts_own_switches_change_nothing_it_shows(self):
        # The program takes no options. Given to Qt, these would turn the text's
        # direction around (":VELMORA"), draw the button in another style and
        # colour it from a style sheet.
        run = self.start()
        plain = self.window_image(self.main)
        run.stop()
        harness.wait_for(lambda: not harness.program_windows(self.display), 10,
                         what="windows to go")
        with tempfile.NamedTemporaryFile("w", suffix=".qss") as sheet:
            sheet.write("QPushButton { background: red; color: red; } QWidget { color: red; }")
            sheet.flush()
            self.start(args=["-reverse", "-style", "windows", "-stylesheet", sheet.name])
            switched = self.window_image(self.main)
        differing = sum(1 for a, b in zip(plain.getdata(), switched.getdata()) if a != b)
        self.assertEqual((switched.size, differing), (plain.size, 0))

    def test_with_a_session_bus_it_connects_to_it_and_starts_nothing_there(self):
        # Where a bus exists the program is on it, where a screen reader finds it.
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(daemon.stdout.close)
        self.addCleanup(daemon.wait, 10)
        self.addCleanup(daemon.terminate)
        address = daemon.stdout.readline().strip()
        run = self.start(env={"DBUS_SESSION_BUS_ADDRESS": address,
                              "XDG_RUNTIME_DIR": self.runtime.name})
        program = os.path.realpath(OPTIONS.program)
        harness.wait_for(lambda: program in bus_client_programs(address), 10,
                         what="the program on the session bus")
        # No reader is there: it starts no accessibility bus to wait for one, nor
        # to find out whether one runs when the keypad's Enter asks.
        self.display.focus(self.main)
        self.display.key("KP_Enter")
        self.assertEqual(run.wait_exit(), 0)
        time.sleep(QUIET)
        self.assertEqual(bus_client_programs(address) - {os.path.realpath(DBUS_SEND)}, set())
        self.assertEqual(run.error_output(), "")


DBUS_SEND = "/usr/bin/dbus-send"
# Qt's Wayland platform, from the package qt6-wayland.
QT_WAYLAND_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


def bus_client_programs(address):
    """The executables of the processes connected to the bus at address."""
    def call(*args):
        return subprocess.run([DBUS_SEND, f"--bus={address}", "--print-reply",
                               "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", *args],
                              capture_output=True, text=True).stdout
    programs = set()
    for name in re.findall(r'string "(:[^"]+)"', call("org.freedesktop.DBus.ListNames")):
        pid = re.search(r"uint32 (\d+)",
                        call("org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"))
        if pid:
            try:
                programs.add(os.path.realpath(f"/proc/{pid.group(1)}/exe"))
            except OSError:
                pass
    return programs


class WindowsVersionTest(ProgramTest):
    """The Windows program under Wine set to the oldest Windows it runs on (the
    README's Windows 7) and to Windows 10, each a Windows its manifest names: the main
    window comes up at its layout's size, painted, and Enter ends the program. The
    prefix's own setting comes back at the end, so that no other test runs on
    another Windows."""

    VERSIONS = ["win7", "win10"]

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("Wine's Windows version is the Windows program's")
        super().setUpClass()
        cls.stored_version = cls.build.stored_windows_version(cls.display)

    @classmethod
    def tearDownClass(cls):
        cls.build.restore_windows_version(cls.display, cls.stored_version)

    def test_the_main_window_shows_as_laid_out_and_enter_ends_the_program(self):
        for version in self.VERSIONS:
            with self.subTest(version=version):
                try:
                    self.build.set_windows_version(self.display, version)
                    self.assertEqual(self.build.told_windows_version(self.display),
                                     harness.WINE_WINDOWS_VERSIONS[version])
                    run = self.start()
                    self.assertEqual(self.display.geometry(self.main),
                                     expected_geometry(MAIN_TWIPS))
                    image = self.window_image(self.main, f"main-window-{version}.png")
                    self.assertEqual(harness.read_count(image, COUNT_BOX), "223")
                    self.display.focus(self.main)
                    self.display.key("Return")
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertFalse(harness.program_windows(self.display))
                finally:
                    # The next version's run starts only after this one's windows went.
                    self.doCleanups()


class PlantedLibraryTest(ProgramTest):
    """The Windows program unzipped into a folder where other files land unasked, as
    a Downloads folder is. Beside it lies a library under the name of each system
    library the program loads itself, one that leaves a mark when it is loaded, and
    Wine looks beside a program first for those names, as Windows does for every
    library that is not one of its known ones. None may run, and a screen reader's
    question is still answered, by the system's own library."""

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("the Windows program's library search")
        harness.remove_stale_faketime_clocks()
        cls.folder = tempfile.mkdtemp(prefix="countdown-downloads-")
        cls.tools = tempfile.mkdtemp(prefix="countdown-reader-")
        program = os.path.join(cls.folder, "countdown.exe")
        shutil.copyfile(OPTIONS.program, program)
        cls.names = sorted(libraries_loaded_by_name(program) - loaded_before_the_program(program))
        planted = build_windows_tool("planted_library.c", cls.tools, "-shared")
        for name in cls.names:
            shutil.copyfile(planted, os.path.join(cls.folder, name))
        cls.ask = build_windows_tool("ask_as_a_reader.c", cls.tools, "-municode")
        cls.load_by_name = build_windows_tool("load_by_name.c", cls.folder, "-municode")
        # The run's display and Wine server, which the session has made ready.
        cls.display, _ = Session.get()
        cls.build = harness.Build("countdown.exe", program, OPTIONS.wine_prefix, OPTIONS.dpi)
        overrides = cls.build.env(cls.display)["WINEDLLOVERRIDES"]
        names = ",".join(name[:-len(".dll")] for name in cls.names)
        cls.native_first = {"WINEDLLOVERRIDES": f"{overrides};{names}=n,b"}

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)
        shutil.rmtree(cls.tools, ignore_errors=True)

    def marks(self):
        return sorted(name for name in os.listdir(self.folder) if name.endswith(".loaded"))

    def wine(self, *command, env=None):
        return subprocess.run(["wine", *command], env={**self.build.env(self.display), **env},
                              capture_output=True, text=True, timeout=60)

    def setUp(self):
        for mark in self.marks():
            os.remove(os.path.join(self.folder, mark))

    def test_the_program_loads_the_screen_readers_library_itself(self):
        # Else the planted libraries would prove nothing.
        self.assertIn("oleacc.dll", self.names)

    def test_a_library_looked_for_by_its_bare_name_would_run(self):
        # The planting works: a program that loads these libraries as the countdown
        # once did runs each planted one.
        for name in self.names:
            with self.subTest(name=name):
                self.assertEqual(self.wine(self.load_by_name, name, env=self.native_first)
                                 .returncode, 0)
                self.assertIn(f"{name}.loaded", self.marks())

    def test_no_planted_library_runs_and_a_readers_question_is_answered(self):
        self.start(env=self.native_first)
        asked = self.wine(self.ask, MAIN_CAPTION, env={})
        self.assertEqual(asked.returncode, 0, asked.stderr)
        # The program has loaded the libraries by the time it answers.
        self.assertEqual(self.marks(), [])
        # Only the system's oleacc.dll makes an object for the reader (the planted
        # one has no functions), and the program answers 0 without one.
        self.assertNotEqual(int(asked.stdout.split()[-1]), 0, asked.stdout)


# UI Automation's control type ids, as its headers define them.
UIA_BUTTON = 50000
UIA_IMAGE = 50006
UIA_TEXT = 50020
UIA_PANE = 50033
UIA_WINDOW = 50032

# What UI Automation makes of each window, through the system's MSAA proxy: the
# reader's role of each control (push button, graphic, static text) becomes a button,
# an image and a text, a window stays one, and the notice, an alert, is a pane. Per
# window: its caption, its name and control type, then its controls that readers
# find by their place in the design, with their names and control types; the others
# (the starfield, the about window's rule) are decoration, hidden from readers.
UIA_WINDOWS = {
    "main": (MAIN_CAPTION, MAIN_CAPTION, UIA_WINDOW, {
        0: ("X", UIA_BUTTON),
        1: ("The Ombrelith", UIA_TEXT),
        2: ("There are", UIA_TEXT),
        3: ("days left to the premiere of", UIA_TEXT),
        4: ("223", UIA_TEXT),
        5: ("VELMORA:", UIA_TEXT),
        6: ("About the countdown", UIA_IMAGE),
    }),
    "about": (ABOUT_CAPTION, ABOUT_CAPTION, UIA_WINDOW, {
        0: ("Film banner", UIA_IMAGE),
        1: ("Send your comments to:", UIA_TEXT),
        3: ("by Tomas Wren", UIA_TEXT),
        4: ("The Ombrelith Countdown", UIA_TEXT),
        5: ("tomas@wren.example", UIA_TEXT),
        6: ("www.wren.example/countdown", UIA_TEXT),
        7: ("Tomas Wren's logo", UIA_IMAGE),
    }),
    "notice": (NOTICE_CAPTION, "Go to the theater right NOW!!", UIA_PANE, {
        0: ("Go to the theater right NOW!!", UIA_TEXT),
    }),
}


class UiaElement(tuple):
    """What a UI Automation client reads of an element: its control type, its
    bounding rectangle on the screen (left, top, width, height), the native window
    it stands for (0 for none of its own) and its name."""

    @classmethod
    def parse(cls, fields):
        parts = fields.split(" ", 6)
        return cls((int(parts[0]), tuple(int(value) for value in parts[1:5]), int(parts[5]),
                    parts[6] if len(parts) > 6 else ""))

    control_type = property(lambda self: self[0])
    rect = property(lambda self: self[1])
    window = property(lambda self: self[2])
    name = property(lambda self: self[3])


class UiaClient:
    """The suite's UI Automation client (windows/uia_client.cpp) under Wine, listening
    from its start until closed: its focus and alert events as they come, and the
    answers to the questions it is asked."""

    def __init__(self, program, env):
        self.process = subprocess.Popen(["wine", program], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, encoding="utf-8", bufsize=1)
        self.lines = collections.deque()
        self.events = []  # ("focus" or "alert", UiaElement), in the order heard
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        first = self._next_line(60)
        if first != "ready":
            self.close()
            raise UiaUnavailable(first or f"ended with {self.process.poll()}")

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            kind, _, fields = line.partition(" ")
            if kind in ("focus", "alert"):
                self.events.append((kind, UiaElement.parse(fields)))
            else:
                self.lines.append(line)

    def _next_line(self, timeout=30):
        try:
            return harness.wait_for(lambda: self.lines and self.lines.popleft(), timeout,
                                    what="the UI Automation client's answer")
        except AssertionError:
            return None

    def ask(self, command):
        """The answer's lines up to its "end"; an error line fails the test."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = []
        while (line := self._next_line()) != "end":
            if line is None or line.startswith("error"):
                raise AssertionError(f"{command!r}: {line or 'no answer'}")
            answer.append(line)
        return answer

    def tree(self, caption):
        """Every element of the window, depth first: (depth, UiaElement) each."""
        return [(int(line.split(" ", 2)[1]), UiaElement.parse(line.split(" ", 2)[2]))
                for line in self.ask(f"tree {caption}")]

    def heard(self, kind):
        return [element for heard, element in self.events if heard == kind]

    def close(self):
        """Ends the client as its standard input ends, or kills it."""
        try:
            self.process.stdin.close()
        except OSError:
            pass  # it had ended already
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        self.reader.join(timeout=10)
        self.process.stdout.close()


class UiaUnavailable(Exception):
    """The client could not listen: its first line says why."""


def mingw_headers_version():
    compiler = next(filter(shutil.which, ["x86_64-w64-mingw32-gcc-posix",
                                          "x86_64-w64-mingw32-gcc"]))
    macros = subprocess.run([compiler, "-dM", "-E", "-x", "c", "-"], input="#include <_mingw.h>\n",
                            capture_output=True, text=True, check=True).stdout
    parts = [re.search(rf"#define __MINGW64_VERSION_{part} (\d+)", macros)
             for part in ("MAJOR", "MINOR")]
    return ".".join(found.group(1) for found in parts) if all(parts) else "of unknown version"


def mingw_headers_declare_iuiautomation():
    """Whether the cross compiler's headers declare the interface the client uses, as
    the windows preset's build asks before it builds the client."""
    compiler = next(filter(shutil.which, ["x86_64-w64-mingw32-g++-posix",
                                          "x86_64-w64-mingw32-g++"]))
    probe = ("#include <windows.h>\n#include <uiautomation.h>\n"
             "IUIAutomation* automation = nullptr;\n")
    return subprocess.run([compiler, "-fsyntax-only", "-x", "c++", "-"], input=probe,
                          capture_output=True, text=True).returncode == 0


class UiAutomationTest(ProgramTest):
    """The Windows program as a UI Automation client reads it, as Windows' own reader
    and the modern ones do: through the system's MSAA-to-UIA proxy, from a process of
    their own. Every element of each window with its name, control type and
    rectangle (the engine's layout at the run's DPI, as print_layout.exe gives it
    for this system's fonts), in reading order; the one "X" of the main window,
    which holds the focus after start and after the return from the about window;
    one focus event per focus change; and the notice heard as an alert on the
    premiere day while the keyboard stays with the main window."""

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.program.endswith(".exe"):
            raise unittest.SkipTest("UI Automation reads the Windows program")
        tools = os.path.join(os.path.dirname(OPTIONS.program), "tests", "e2e", "windows")
        cls.client = os.path.join(tools, "uia_client.exe")
        if not os.path.exists(cls.client):
            if mingw_headers_declare_iuiautomation():
                raise AssertionError(f"{cls.client} is not built, though the cross compiler's "
                                     "headers declare IUIAutomation")
            wine = subprocess.run(["wine", "--version"], capture_output=True,
                                  text=True).stdout.strip()
            older = re.match(r"wine-(\d+)", wine)
            client_note = (f"{wine} has no UI Automation client; "
                           if older and int(older.group(1)) < 10 else f"under {wine}: ")
            raise unittest.SkipTest(
                f"{client_note}the headers of mingw-w64 {mingw_headers_version()} declare no "
                "IUIAutomation, so the suite's UI Automation client is not built")
        super().setUpClass()
        env = cls.build.env(cls.display)
        laid_out = subprocess.run(["wine", os.path.join(tools, "print_layout.exe"),
                                   str(OPTIONS.dpi), "223"], env=env, capture_output=True,
                                  text=True, timeout=120, check=True).stdout
        cls.layout, window = {}, None
        for line in laid_out.splitlines():
            fields = line.split()
            if fields[:1] == ["window"]:
                window = cls.layout.setdefault(" ".join(fields[1:-2]), {})
                window["client"] = (0, 0, int(fields[-2]), int(fields[-1]))
            elif fields[:1] == ["control"]:
                window[int(fields[1])] = tuple(int(value) for value in fields[3:7])

    def listen(self):
        """A UI Automation client, listening before the program starts."""
        try:
            client = UiaClient(self.client, self.build.env(self.display))
        except UiaUnavailable as reason:
            if "no UI Automation client" in str(reason):
                self.skipTest(f"this Wine has no UI Automation client: {reason}")
            raise
        self.addCleanup(client.close)
        return client

    def expected_tree(self, which, window):
        """The window's elements as a UIA client should read them: the window, then
        each control readers find, at its place in the layout within the client
        area, in reading order (top to bottom, then left to right)."""
        caption, name, control_type, controls = UIA_WINDOWS[which]
        x, y, width, height = self.display.geometry(window)
        layout = self.layout[caption]
        self.assertEqual(layout["client"][2:], (width, height), "the window's size")
        children = []
        for index, (child_name, child_type) in controls.items():
            left, top, w, h = layout[index]
            right, bottom = min(left + w, width), min(top + h, height)
            left, top = max(left, 0), max(top, 0)
            children.append((child_type, (x + left, y + top, right - left, bottom - top),
                             child_name))
        children.sort(key=lambda child: (child[1][1], child[1][0]))
        return [(0, (control_type, (x, y, width, height), name))] + [(1, child)
                                                                     for child in children]

    @staticmethod
    def without_windows(tree):
        """The tree without the native windows the elements stand for, which the
        design cannot know."""
        return [(depth, (element.control_type, element.rect, element.name))
                for depth, element in tree]

    def wait_heard(self, client, kind, count, what):
        harness.wait_for(lambda: len(client.heard(kind)) >= count, 15, what=what)
        # A second event for the same change comes soon after the first, or never.
        time.sleep(2 * QUIET)
        return client.heard(kind)

    def the_x(self, client):
        """The main window's "X" as its tree holds it: the only element of that name."""
        xs = [element for _, element in client.tree(MAIN_CAPTION) if element.name == "X"]
        self.assertEqual(len(xs), 1, f"the main window's elements named X: {xs}")
        return xs[0]

    def the_focused_x(self, client):
        """The tree's one "X" as a focus event names it: the element of the button's own
        window, which holds the keyboard. UI Automation gives an element that is its
        window's root that window's handle and rectangle (the button as laid out, a
        little past the main window's edge), where Wine 10's walker reaches the X
        through the main window and reads its place there (accLocation: the part within
        the window) and no window of its own."""
        x = self.the_x(client)
        keyboard = client.ask("keyboard")[0].split(" ", 2)
        self.assertEqual(keyboard[2], MAIN_CAPTION, "the window with the keyboard")
        left, top, width, height = self.layout[MAIN_CAPTION][0]
        origin = self.display.geometry(self.main)[:2]
        self.assertNotEqual(int(keyboard[1]), 0, "the X's own window")
        return UiaElement((x.control_type, (origin[0] + left, origin[1] + top, width, height),
                           int(keyboard[1]), x.name))

    def assert_read_as_designed(self, client, which, window):
        self.assertEqual(self.without_windows(client.tree(UIA_WINDOWS[which][0])),
                         self.expected_tree(which, window))

    def test_every_element_of_the_main_and_about_windows_is_read_as_laid_out_in_reading_order(
            self):
        client = self.listen()
        self.start()
        with self.subTest(window="main"):
            self.assert_read_as_designed(client, "main", self.main)
        about = self.open_about()
        self.about_image(about)
        with self.subTest(window="about"):
            self.assert_read_as_designed(client, "about", about)

    def test_the_notice_and_its_text_are_read_as_laid_out(self):
        client = self.listen()
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.drawn_notice(notice)
        self.assert_read_as_designed(client, "notice", notice)

    def test_the_main_window_has_one_x_which_holds_the_focus_after_start_heard_once(self):
        client = self.listen()
        self.start()
        focus = self.wait_heard(client, "focus", 1, "a focus event after start")
        # The element the system's focus event names is the tree's X: the same control
        # type and name, in the native window that holds the keyboard, where the engine
        # laid the button out.
        self.assertEqual(focus, [self.the_focused_x(client)])

    def test_the_focus_goes_to_the_about_window_and_back_to_the_x_one_event_each_time(self):
        client = self.listen()
        self.start()
        self.wait_heard(client, "focus", 1, "a focus event after start")
        x, focused_x = self.the_x(client), self.the_focused_x(client)
        heard = len(client.heard("focus"))
        about = self.open_about()
        focus = self.wait_heard(client, "focus", heard + 1, "a focus event in the about window")
        with self.subTest(focus="in the about window"):
            # The window itself: it has no control that takes the keyboard.
            about_window = client.tree(ABOUT_CAPTION)[0][1]
            self.assertEqual(about_window.rect, self.display.geometry(about))
            self.assertEqual(focus[heard:], [about_window])
        heard = len(client.heard("focus"))
        self.back_to_main(about)
        focus = self.wait_heard(client, "focus", heard + 1, "a focus event back in the main window")
        with self.subTest(focus="back in the main window"):
            self.assertEqual(focus[heard:], [focused_x])
            self.assertEqual(self.the_x(client), x)
            self.assertEqual(self.the_focused_x(client), focused_x)

    def test_on_the_premiere_day_the_notice_is_heard_as_an_alert_and_the_focus_stays_on_the_x(
            self):
        client = self.listen()
        self.start("05-21-1999")
        notice = self.display.wait_visible(NOTICE_CAPTION)
        self.drawn_notice(notice)
        alerts = self.wait_heard(client, "alert", 1, "a SystemAlert event")
        caption, name, control_type, _ = UIA_WINDOWS["notice"]
        self.assertEqual([(alert.control_type, alert.rect, alert.name) for alert in alerts],
                         [(control_type, self.display.geometry(notice), name)])
        with self.subTest(keyboard="as the system has it"):
            self.assertEqual(client.ask("keyboard")[0].split(" ", 2)[2], MAIN_CAPTION)
        with self.subTest(keyboard="as a reader heard it"):
            # The notice takes no focus: the only focus event is the main window's X,
            # at start, so the keyboard stays where a reader last heard it.
            self.assertEqual(client.heard("focus"), [self.the_focused_x(client)])


def build_windows_tool(source, folder, *options, libraries=()):
    """Compiles one of the small Windows programs or libraries in windows/ into
    folder; a library with -shared; linked with the libraries named (oleacc). Returns
    its path."""
    compiler = next(filter(shutil.which, ["x86_64-w64-mingw32-gcc-posix",
                                          "x86_64-w64-mingw32-gcc"]))
    name = os.path.splitext(source)[0] + (".dll" if "-shared" in options else ".exe")
    output = os.path.join(folder, name)
    subprocess.run([compiler, "-O2", "-Wall", "-Werror", *options,
                    os.path.join(os.path.dirname(__file__), "windows", source), "-o", output,
                    *(f"-l{library}" for library in libraries)],
                   check=True)
    return output


def loaded_before_the_program(program):
    """The DLLs Wine maps before the program's first line: its imports and, in Wine's
    own libraries, theirs, all the way down. A copy of one of these planted beside
    the program would be loaded before the program could do anything about it;
    Windows loads each of them from System32 whatever lies beside a program (they
    are its known DLLs, or the system's own libraries' imports)."""
    folders = (glob.glob("/usr/lib/*/wine/x86_64-windows")
               + glob.glob("/usr/lib/wine/x86_64-windows"))
    if not folders:
        raise AssertionError("Wine's own 64-bit libraries are not where Debian puts them")
    found, todo = set(), imported_libraries(program)
    while todo:
        name = todo.pop()
        if name not in found:
            found.add(name)
            library = os.path.join(folders[0], name)
            if os.path.exists(library):
                todo += imported_libraries(library)
    return found


def imported_libraries(program):
    """The DLLs a Windows program's import table names, in lower case."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program],
                          capture_output=True, text=True, check=True).stdout
    return sorted(line.split(":")[1].strip().lower() for line in dump.splitlines()
                  if "DLL Name:" in line)


def libraries_loaded_by_name(program):
    """The DLL names a Windows program holds as wide strings, in lower case: the
    names it passes to the system's library calls (the import table's are narrow)."""
    with open(program, "rb") as file:
        data = file.read()
    found = re.findall(rb"(?:[A-Za-z0-9_]\0)+\.\0[dD]\0[lL]\0[lL]\0", data)
    return {name.decode("utf-16-le").lower() for name in found}


class NoDisplayTest(unittest.TestCase):
    """Started where no display can be opened, the program says so in one line and
    ends with status 1: no abort, no core dump, no advice about plugins."""

    @classmethod
    def setUpClass(cls):
        # The run's display, only for Wine's own services, which the session starts.
        cls.display, cls.build = Session.get()

    def run_on(self, display, env=None):
        """The program's exit status, its standard error's lines and the core files
        it left, run with DISPLAY set to display (None: not set) and cores allowed;
        env adds to the environment or, with None, takes a variable out."""
        env = {**self.build.env(self.display), **(env or {})}
        env = {name: value for name, value in env.items() if value is not None}
        env.pop("DISPLAY")
        if display is not None:
            env["DISPLAY"] = display

        def allow_cores():
            _, hard = resource.getrlimit(resource.RLIMIT_CORE)
            resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))

        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run(self.build.command(), env=env, cwd=folder, text=True,
                                    capture_output=True, timeout=120, preexec_fn=allow_cores)
            cores = [name for name in os.listdir(folder) if name.startswith("core")]
        return result.returncode, result.stderr.splitlines(), cores

    def assert_reported(self, display, words, env=None):
        status, lines, cores = self.run_on(display, env)
        self.assertEqual(status, 1, lines)
        self.assertEqual(len(lines), 1, lines)
        for word in words:
            self.assertIn(word, lines[0])
        self.assertEqual(cores, [])

    def expected_words(self, display):
        if self.build.is_windows:
            # Wine has no window to make without a display, and says no more.
            return ["CreateWindowExW failed"]
        return [display] if display else ["neither DISPLAY nor WAYLAND_DISPLAY is set"]

    def test_without_a_display_variable(self):
        self.assert_reported(None, self.expected_words(None))

    def test_with_a_display_that_does_not_answer(self):
        display = f":{unused_display_number()}"
        self.assert_reported(display, self.expected_words(display))

    def test_in_a_wayland_session_without_an_x_server(self):
        if self.build.is_windows:
            self.skipTest("Wayland sessions are the Linux program's")
        # As a Wayland desktop without XWayland starts it; the compositor named is
        # not there. Where Qt's Wayland platform is missing, the line says so.
        wayland = f"wayland-countdown-e2e-{os.getpid()}"
        words = [f'Wayland display "{wayland}"']
        if not os.path.exists(QT_WAYLAND_PLUGIN):
            words += ["qt6-wayland", "DISPLAY is not set"]
        with tempfile.TemporaryDirectory() as runtime:
            self.assert_reported(None, words, env={"WAYLAND_DISPLAY": wayland,
                                                   "XDG_SESSION_TYPE": "wayland",
                                                   "XDG_RUNTIME_DIR": runtime,
                                                   "QT_QPA_PLATFORM": None})

    def test_with_neither_an_x_server_nor_wayland(self):
        if self.build.is_windows:
            self.skipTest("Wayland sessions are the Linux program's")
        self.assert_reported(None, ["neither DISPLAY nor WAYLAND_DISPLAY is set"],
                             env={"WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": "wayland",
                                  "QT_QPA_PLATFORM": None})


Outcome = collections.namedtuple("Outcome", "status lines image")


def unused_user_id():
    """A user id that no process on the machine has: a process limit counts every
    process of its user, so this one's are the program's alone."""
    in_use = set()
    for status in glob.glob("/proc/[0-9]*/status"):
        try:
            with open(status) as lines:
                in_use.update(int(line.split()[1]) for line in lines if line.startswith("Uid:"))
        except OSError:
            pass  # gone meanwhile
    return next(uid for uid in range(3_900_000, 4_000_000) if uid not in in_use)


class LimitsTest(ProgramTest):
    """Under a limit users meet (a session at its process limit, a container's small
    memory, few open files) and on a screen Qt cannot paint, the program shows its
    window painted as it always is and ends on Enter, or says in one line why it
    cannot start and ends with status 1, within seconds: never a window that looks
    alive and answers nothing, no abort, no crash."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.build.is_windows:
            raise unittest.SkipTest("limits on the Linux program: the .exe runs inside Wine, "
                                    "whose own processes and mappings a limit would measure")
        cls.reference = None

    def outcome(self, limits=(), user=None, display=None):
        """How a run under prlimit's limits ends: its status and standard error's
        lines, and its main window's picture when it painted one (ended with Enter).
        user: run as that user id (a process limit counts the user's processes)."""
        from Xlib.error import XError
        display = display or self.display
        with tempfile.TemporaryDirectory() as home:
            command = ["prlimit", *limits, "--", self.build.program]
            if user is not None:
                os.chown(home, user, user)
                command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups",
                           *command]
            # A home of its own for fontconfig's cache; no session bus, which another
            # user could not join.
            env = {**self.build.env(display), "HOME": home}
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            process = subprocess.Popen(command, env=env, cwd=home, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, text=True,
                                       start_new_session=True)
            try:
                def settled():
                    if process.poll() is not None:
                        return "ended"
                    if display.depth < 16:
                        return None  # a screen this suite cannot take a picture of
                    windows = display.windows_named(MAIN_CAPTION)
                    try:
                        return windows[0] if windows and self.painted(windows[0], display) \
                            else None
                    except XError:
                        # Gone as it was looked at: refused memory as its window showed
                        # (first paint), which the next look finds ended.
                        return None
                window = harness.wait_for(settled, 15, what="a painted window or the end")
                image = None
                if window != "ended":
                    x, y, w, h = display.geometry(window)
                    image = display.screenshot().crop((x, y, x + w, y + h))
                    display.key("Return")
                    process.wait(timeout=10)
                return Outcome(process.returncode, process.stderr.read().splitlines(), image)
            finally:
                if process.poll() is None:
                    harness.stop_group(process, signal.SIGKILL)
                process.stderr.close()

    def reference_image(self):
        if LimitsTest.reference is None:
            outcome = self.outcome()
            self.assertEqual((outcome.status, outcome.lines), (0, []))
            LimitsTest.reference = outcome.image
        return LimitsTest.reference

    def assert_painted_or_said(self, outcome, words, what, same_pixels=True):
        """Painted as without limits and ended by Enter, or one line of the program's
        and status 1; which one it was."""
        if outcome.image is not None:
            self.assertEqual((outcome.status, outcome.lines), (0, []), what)
            if same_pixels:
                self.assertIsNone(ImageChops.difference(outcome.image,
                                                        self.reference_image()).getbbox(),
                                  f"{what}: where the window differs from one without limits")
            return "painted"
        self.assertEqual(outcome.status, 1, f"{what}: {outcome.lines}")
        self.assertEqual(len(outcome.lines), 1, f"{what}: {outcome.lines}")
        self.assertTrue(outcome.lines[0].startswith("countdown: "), f"{what}: {outcome.lines}")
        self.assertTrue(any(word in outcome.lines[0] for word in words),
                        f"{what}: {outcome.lines[0]} names none of {words}")
        return "said"

    def test_at_each_process_limit(self):
        if os.geteuid() != 0:
            self.skipTest("a process limit counts every process of the user: it takes root to "
                          "start the program as a user of its own")
        user = unused_user_id()
        seen = {limit: self.assert_painted_or_said(self.outcome([f"--nproc={limit}"], user),
                                                   ["thread"], f"at {limit} processes")
                for limit in range(1, 7)}
        # It runs three threads: its own, Qt's X11 event reader and Qt's D-Bus
        # connection, and while Qt starts a fourth that loads the font configuration
        # (Qt 6.8 connects to D-Bus then, Qt 6.4 later: 3 suffice there). Painting
        # waits on no other: Qt's thread pool never starts.
        first = min(limit for limit, kind in seen.items() if kind == "painted")
        self.assertLessEqual(first, 4, seen)
        self.assertEqual(seen, {limit: "painted" if limit >= first else "said"
                                for limit in seen}, "said below some limit, painted from it on")

    def test_at_each_limit_on_its_address_space(self):
        # From below what the dynamic loader needs to map the libraries up to room
        # enough: in between, threads' stacks, the X11 plugin's libraries and the
        # allocations of fontconfig and Qt are refused in turn.
        seen = set()
        for mib in range(48, 321, 16):
            outcome = self.outcome([f"--as={mib * 1024 * 1024}"])
            if outcome.status == 127 and len(outcome.lines) == 1 \
                    and "error while loading shared libraries" in outcome.lines[0]:
                seen.add("loader")  # the loader's own line, before the program runs
                continue
            seen.add(self.assert_painted_or_said(
                outcome, ["memory", "thread", "could not load"], f"at {mib} MiB"))
        self.assertEqual(seen, {"loader", "said", "painted"})
        self.assertIsNotNone(outcome.image, "at the most room given")

    def test_at_each_limit_on_open_files(self):
        # Below 4 the dynamic loader cannot open the libraries.
        for soft, hard in [(4, 4), (8, 8), (16, 16), (31, 31), (32, 32), (64, 64), (8, 64)]:
            what = f"at {soft} open files (at most {hard})"
            expected = "painted" if hard >= 32 else "said"
            self.assertEqual(self.assert_painted_or_said(
                self.outcome([f"--nofile={soft}:{hard}"]), ["files open"], what), expected, what)

    def test_on_an_8_bit_screen_it_says_so_and_on_a_16_bit_one_it_paints(self):
        for depth, name, visual_class, expected in [(8, "PseudoColor", 3, "said"),
                                                    (8, "TrueColor", 4, "said"),
                                                    (16, "TrueColor", 4, "painted")]:
            what = f"on a {depth}-bit {name} screen"
            display = harness.Display(*screen_size(), depth=depth,
                                      extra_args=["-cc", str(visual_class)])
            try:
                # Fewer colours: the pixels are the screen's, not those of a 24-bit one.
                self.assertEqual(self.assert_painted_or_said(
                    self.outcome(display=display), [f"{depth} bits"], what, same_pixels=False),
                    expected, what)
            finally:
                display.close()


def unused_display_number():
    """An X display number that no server answers on."""
    for number in range(150, 250):
        if not any(os.path.exists(path) for path in
                   (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock")):
            return number
    raise AssertionError("no free display number")


class ResourcesTest(unittest.TestCase):
    """What the Windows program carries besides its code, read by an independent tool."""

    def setUp(self):
        if not OPTIONS.program.endswith(".exe"):
            self.skipTest("only Windows programs carry resources")

    def wrestool(self, *args):
        return subprocess.run(["wrestool", *args, OPTIONS.program], capture_output=True,
                              check=True).stdout

    def test_exactly_a_manifest_a_version_record_an_icon_group_and_its_image(self):
        listing = self.wrestool("-l").decode().split("\n")
        resources = sorted(line.split(" [")[0] for line in listing if line.strip())
        self.assertEqual(resources, ["--type=14 --name=1 --language=0",
                                     "--type=16 --name=1 --language=1033",
                                     "--type=24 --name=1 --language=0",
                                     "--type=3 --name=30001 --language=0"])
        image = self.wrestool("-x", "--raw", "--type=3", "--name=30001")
        self.assertEqual(len(image), 2216)
        self.assertEqual(struct.unpack_from("<IiiHH", image), (40, 32, 64, 1, 8))
        group = self.wrestool("-x", "--raw", "--type=14", "--name=1")
        # One entry: 32 x 32, 256 colours, one plane, 8 bits, 2216 bytes, image 30001.
        self.assertEqual(struct.unpack_from("<HHH", group), (0, 1, 1))
        self.assertEqual(struct.unpack_from("<BBBBHHIH", group, 6),
                         (32, 32, 0, 0, 1, 8, 2216, 30001))

    def test_the_manifest(self):
        """Read as Windows reads it: the manifest of a process is resource 1 of type
        RT_MANIFEST, and each setting is an element in its own namespace."""
        root = ElementTree.fromstring(self.wrestool("-x", "--raw", "--type=24", "--name=1"))
        v1, v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
        compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
        self.assertEqual((root.tag, root.get("manifestVersion")), (f"{v1}assembly", "1.0"))
        # No dependency on the common controls 6: under a theme they load the theme's
        # library and file at every start (15 % to start and 17 % more memory, seen
        # under Wine), for a button whose classic face the window is designed around.
        self.assertEqual([child.tag for child in root],
                         [f"{v3}trustInfo", f"{compatibility}compatibility",
                          f"{v3}application"])
        levels = root.findall(f"{v3}trustInfo/{v3}security/{v3}requestedPrivileges/"
                              f"{v3}requestedExecutionLevel")
        self.assertEqual([(level.get("level"), level.get("uiAccess")) for level in levels],
                         [("asInvoker", "false")])
        # Windows 7, 8, 8.1 and 10 (which 11 shares), by the identifiers Windows defines.
        supported = root.findall(f"{compatibility}compatibility/{compatibility}application/"
                                 f"{compatibility}supportedOS")
        self.assertEqual([os_.get("Id") for os_ in supported],
                         ["{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                          "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"])
        settings = root.find(f"{v3}application/{v3}windowsSettings")
        self.assertEqual([(setting.tag, setting.text.strip()) for setting in settings],
                         [("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware",
                           "true"),
                          ("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness",
                           "PerMonitorV2, system")])

    def test_the_version_record(self):
        data = self.wrestool("-x", "--raw", "--type=16", "--name=1")
        (key, value, children), _ = version_record.parse_block(data)
        self.assertEqual(key, "VS_VERSION_INFO")
        fixed = version_record.fixed_info(value)
        self.assertEqual(fixed["signature"], 0xFEEF04BD)
        self.assertEqual(version_record.version_text(fixed["file_ms"], fixed["file_ls"]),
                         "2.5.0.0")
        self.assertEqual(version_record.version_text(fixed["product_ms"], fixed["product_ls"]),
                         "2.5.0.0")
        self.assertEqual((fixed["flags_mask"], fixed["flags"], fixed["os"], fixed["type"],
                          fixed["subtype"], fixed["date_ms"], fixed["date_ls"]),
                         (0, 0, 4, 1, 0, 0, 0))
        # The translation comes before the string table.
        self.assertEqual([child[0] for child in children], ["VarFileInfo", "StringFileInfo"])
        translation = children[0][2][0]
        self.assertEqual(translation[0], "Translation")
        self.assertEqual(struct.unpack("<HH", translation[1]), (0x0409, 1200))
        table = children[1][2]
        self.assertEqual([t[0] for t in table], ["040904B0"])
        strings = [(entry[0], entry[1]) for entry in table[0][2]]
        self.assertEqual([name for name, _ in strings],
                         ["CompanyName", "ProductName", "FileVersion", "ProductVersion",
                          "InternalName", "OriginalFilename"])
        values = dict(strings)
        self.assertEqual(values["ProductName"], MAIN_CAPTION)
        self.assertEqual(values["FileVersion"], "2.05")
        self.assertEqual(values["ProductVersion"], "2.05")
        self.assertEqual(values["InternalName"], "countdown")
        self.assertEqual(values["OriginalFilename"], "countdown.exe")
        self.assertTrue(values["CompanyName"])

    def test_loads_at_a_random_address_and_runs_no_code_from_data(self):
        # ASLR, with 64-bit entropy, and DEP: the linker sets them by default; they
        # are checked here so that no change of its flags drops them silently.
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", OPTIONS.program],
                              capture_output=True, text=True, check=True).stdout
        flags = int(re.search(r"^DllCharacteristics\s+([0-9a-fA-F]+)", dump, re.M).group(1), 16)
        for name, bit in [("HIGH_ENTROPY_VA", 0x20), ("DYNAMIC_BASE", 0x40), ("NX_COMPAT", 0x100)]:
            with self.subTest(name):
                self.assertTrue(flags & bit, f"{flags:#x}")
        # Without its relocations the image cannot move, whatever the flags say.
        relocations = re.search(r"^Entry 5 [0-9a-fA-F]+ ([0-9a-fA-F]+) Base Relocation", dump, re.M)
        self.assertGreater(int(relocations.group(1), 16), 0)

    def test_imports_only_system_libraries(self):
        # The system's own DLLs, every one of them on any Windows: USER, GDI and COM
        # for WIC. MSAA's DLLs load only when a screen reader asks.
        self.assertEqual(imported_libraries(OPTIONS.program), ["gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                                "user32.dll"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screen", default="1024x768")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--screenshots", default="")
    parser.add_argument("--wine-prefix", default="")
    parser.add_argument("--window-manager", choices=sorted(harness.WINDOW_MANAGERS),
                        help="run the program under this window manager, as on a desktop")
    args, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(args))
    OPTIONS.program = os.path.abspath(OPTIONS.program)
    if not os.path.exists(OPTIONS.program):
        print(f"{OPTIONS.program} is not built: skipped")
        return 77
    if OPTIONS.wine_prefix:
        OPTIONS.wine_prefix = os.path.abspath(OPTIONS.wine_prefix)
    for test, in_run in KNOWN_FAILURES:
        if in_run():
            unittest.expectedFailure(test)
    result = unittest.main(module=__name__, argv=[sys.argv[0]] + rest, exit=False,
                           verbosity=2).result
    failed = len({id(test) for test, _ in result.failures + result.errors})
    # A class skipped as a whole (in setUpClass) is one entry, for tests that never ran.
    skipped = sum(1 for test, _ in result.skipped if isinstance(test, unittest.TestCase))
    skipped_classes = len(result.skipped) - skipped
    known = len(result.expectedFailures)
    # A known failure that passes fails the run: the mark has to go.
    unexpected = len(result.unexpectedSuccesses)
    passed = result.testsRun - failed - skipped - known - unexpected
    print(f"{passed} passed, {failed + unexpected} failed, {skipped} skipped"
          + (f", {known} failed as known" if known else "")
          + (f", {skipped_classes} classes skipped whole" if skipped_classes else ""))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
