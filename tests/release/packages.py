#!/usr/bin/python3
"""Checks of the release packages in dist/, as a user gets them.

Usage: packages.py --dist DIR --version TEXT [--source DIR] [--release-build DIR]
                   [--windows-build DIR] [--linux-build DIR] [unittest names...]
       packages.py --dist DIR --version TEXT --unpack DIR
The second form unpacks the zip into DIR/zip and the .deb into DIR/deb-root, for
the end-to-end suite to run the programs from there. Both exit with 77 when the
packages are not made (cmake --workflow --preset release makes them).
"""

import argparse
import calendar
import gzip
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "hardening"))
import hardening  # noqa: E402  (beside this folder)

from dist import (OPTIONS, commit_time, deb_name, in_dist, msi_name, sha256,  # noqa: E402
                  zip_name, zipped_exe)

PRODUCT_NAME = "Velmora: The Ombrelith Countdown"
LARGEST_EXE = 400 * 1024  # bytes: 400 KiB
# The warnings and information tags of lintian that the package may draw, each with
# why it stays; any other fails. None stays: each one lintian has given was a fault of
# the package's own (no manual page, a desktop entry without keywords, the compiler's
# .comment left in the stripped program), and so is any new one until shown otherwise.
ACCEPTED_LINTIAN_TAGS = {}


def stand_in_font_packages():
    """What the .deb's dependencies must name besides what dpkg-shlibdeps finds: the
    package of the first font that stands in for each Windows family the windows ask
    for, from the Qt backend's table."""
    table = os.path.join(OPTIONS.source, "platform", "qt", "font_stand_ins.h")
    with open(table, encoding="utf-8") as source:
        text = re.sub(r"//[^\n]*", "", source.read())
    first = {}
    for family, _, package in re.findall(r'\{"([^"]+)",\s*"([^"]+)",\s*"([^"]+)"\}', text):
        first.setdefault(family, package)
    if not first:
        raise RuntimeError(f"{table} lists no font stand-ins")
    return sorted(set(first.values()))


class PortableExecutable:
    """The headers of a PE image that say whether it carries symbols, debug
    sections or a link time."""

    def __init__(self, data):
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        if data[:2] != b"MZ" or data[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise AssertionError("not a PE image")
        (self.machine, sections, self.time_stamp, self.symbol_table, self.symbols,
         optional_size, _) = struct.unpack_from("<HHIIIHH", data, pe_offset + 4)
        table = pe_offset + 24 + optional_size
        self.section_names = [data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode()
                              for i in range(sections)]


class ZipTest(unittest.TestCase):
    """The Windows download: the program and a read-me, nothing else."""

    def setUp(self):
        self.archive = zipfile.ZipFile(in_dist(zip_name()))
        self.addCleanup(self.archive.close)

    def test_holds_exactly_the_program_and_its_read_me_at_the_top(self):
        self.assertEqual(sorted(self.archive.namelist()), ["README.txt", "countdown.exe"])
        self.assertIsNone(self.archive.testzip())

    def test_the_program_is_stripped_small_and_carries_no_link_time(self):
        data = self.archive.read("countdown.exe")
        self.assertLessEqual(len(data), LARGEST_EXE,
                             f"countdown.exe is {len(data)} bytes, more than 400 KiB")
        image = PortableExecutable(data)
        self.assertEqual(image.machine, 0x8664)  # x64
        self.assertEqual((image.symbol_table, image.symbols), (0, 0))
        # Debug sections have long names, which only an unstripped image can hold
        # (as "/n", an offset into its symbols' string table).
        for name in image.section_names:
            self.assertFalse(name.startswith((".debug", "/")), image.section_names)
        self.assertEqual(image.time_stamp, 0)

    def test_the_read_me_says_what_it_is_that_it_needs_nothing_and_how_to_end_it(self):
        text = self.archive.read("README.txt").decode("ascii")
        self.assertTrue(text.startswith(f"{PRODUCT_NAME} {OPTIONS.version}\r\n"), text[:80])
        self.assertNotIn("\n", text.replace("\r\n", ""), "a line end without CR")
        words = " ".join(text.split())
        for phrase in ["days left to the premiere", "needs nothing installed",
                       'click the "X" button', "press Enter or Space"]:
            self.assertIn(phrase, words)


class ReproducibleBuildTest(unittest.TestCase):
    """A second build of the Windows program, in another folder and at another time,
    gives the program in the zip byte for byte. The second build is the windows
    preset's, which the tests need anyway, brought up to date with the sources first;
    where there is none, one from scratch in a folder of its own."""

    def test_a_build_in_another_folder_gives_the_same_program(self):
        shipped = zipped_exe()
        folder = OPTIONS.windows_build
        if folder and os.path.exists(os.path.join(folder, "build.ninja")):
            subprocess.run(["cmake", "--build", folder, "--target", "countdown"], check=True,
                           stdout=subprocess.DEVNULL)
        else:
            folder = tempfile.mkdtemp(prefix="countdown-second-windows-build-")
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
            settings = os.path.join(OPTIONS.source, "packaging", "windows-release.cmake")
            subprocess.run(["cmake", "-S", OPTIONS.source, "-B", folder, "-G", "Ninja",
                            "-C", settings], check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", folder, "--target", "countdown"], check=True,
                           stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "countdown.exe"), "rb") as built:
            self.assertEqual(sha256(built.read()), sha256(shipped))

    def test_a_build_in_another_folder_gives_the_same_linux_program(self):
        # The linux preset's program, stripped as the package strips it.
        built = os.path.join(OPTIONS.linux_build or "", "countdown")
        if not os.path.exists(built):
            self.skipTest(f"no Linux build at {OPTIONS.linux_build}")
        subprocess.run(["cmake", "--build", OPTIONS.linux_build, "--target", "countdown"],
                       check=True, stdout=subprocess.DEVNULL)
        with tempfile.TemporaryDirectory() as scratch:
            stripped = os.path.join(scratch, "countdown")
            subprocess.run(["strip", "--remove-section=.comment", "-o", stripped, built],
                           check=True)
            with open(stripped, "rb") as program:
                self.assertEqual(sha256(program.read()), sha256(packaged_linux_program()))


def packaged_file(path):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", in_dist(deb_name())],
                             capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(listing)) as data:
        return data.extractfile(path).read()


def packaged_linux_program():
    return packaged_file("./usr/bin/countdown")


def ar_members(path):
    """(name, time, uid, gid, mode, data) of each member of an ar archive."""
    with open(path, "rb") as archive:
        data = archive.read()
    if not data.startswith(b"!<arch>\n"):
        raise AssertionError(f"{path} is not an ar archive")
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60].decode("ascii")
        size = int(header[48:58])
        members.append((header[:16].rstrip().rstrip("/"), int(header[16:28]), int(header[28:34]),
                        int(header[34:40]), header[40:48].rstrip(),
                        data[at + 60:at + 60 + size]))
        at += 60 + size + size % 2
    return members


def packaged_files():
    """(where, content) of every file inside the zip and the .deb, uncompressed."""
    with zipfile.ZipFile(in_dist(zip_name())) as archive:
        for entry in archive.infolist():
            yield f"{zip_name()}:{entry.filename}", archive.read(entry)
    for name, _, _, _, _, data in ar_members(in_dist(deb_name())):
        if not name.endswith(".tar.gz"):
            yield f"{deb_name()}:{name}", data
            continue
        with tarfile.open(fileobj=io.BytesIO(data)) as tar:
            for member in tar.getmembers():
                if member.isfile():
                    yield (f"{deb_name()}:{name}:{member.name}",
                           tar.extractfile(member).read())


class ReproduciblePackagesTest(unittest.TestCase):
    """Every file in dist/ made again from the same build, elsewhere and otherwise: in
    other folders, a year later, in another time zone and locale, with a umask that
    gives nobody else anything. It must be the same, byte for byte; where it is not,
    diffoscope says what differs inside."""

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.release_build or not os.path.exists(
                os.path.join(OPTIONS.release_build, "CPackConfig.cmake")):
            raise unittest.SkipTest(f"no release build at {OPTIONS.release_build}")
        cls.scratch = tempfile.mkdtemp(prefix="countdown-second-packaging-")
        cls.again = os.path.join(cls.scratch, "dist")
        environment = dict(os.environ, TZ="Pacific/Kiritimati", LC_ALL="C", LANG="C")
        environment.pop("SOURCE_DATE_EPOCH", None)
        subprocess.run(["faketime", "-f", "+400d", "cpack",
                        "--config", os.path.join(OPTIONS.release_build, "CPackConfig.cmake"),
                        "-B", os.path.join(cls.scratch, "packaging"),
                        "-D", f"CPACK_COUNTDOWN_DIST={cls.again}"],
                       env=environment, preexec_fn=lambda: os.umask(0o077), check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def differences(self, first, second):
        if not shutil.which("diffoscope"):
            return "(diffoscope is not installed: no account of the differences)"
        run = subprocess.run(["diffoscope", "--no-progress", first, second],
                             capture_output=True, text=True)
        return run.stdout[-20000:] + run.stderr[-2000:]

    def test_every_file_made_again_elsewhere_and_otherwise_is_the_same(self):
        self.assertEqual(sorted(os.listdir(self.again)), sorted(os.listdir(OPTIONS.dist)))
        for name in sorted(os.listdir(OPTIONS.dist)):
            with self.subTest(name):
                first, second = in_dist(name), os.path.join(self.again, name)
                with open(first, "rb") as one, open(second, "rb") as other:
                    if sha256(one.read()) != sha256(other.read()):
                        self.fail(f"{name} differs:\n{self.differences(first, second)}")

    def test_every_time_inside_the_packages_is_the_commits(self):
        epoch = commit_time(OPTIONS.source)
        if epoch is None:
            self.skipTest("not a git checkout: no commit time to compare with")
        with zipfile.ZipFile(in_dist(zip_name())) as archive:
            for entry in archive.infolist():
                # DOS times, in UTC, to two seconds.
                stamp = calendar.timegm(entry.date_time + (0, 0, 0))
                self.assertEqual(stamp, epoch - epoch % 2,
                                 f"{entry.filename}: not the time of the commit the sources "
                                 f"are at (is dist/ from an earlier one?)")
        for name, stamp, uid, gid, mode, data in ar_members(in_dist(deb_name())):
            self.assertEqual((name, stamp, uid, gid, mode), (name, epoch, 0, 0, "100644"))
            if name.endswith(".tar.gz"):
                with tarfile.open(fileobj=io.BytesIO(data)) as tar:
                    for member in tar.getmembers():
                        self.assertEqual((member.name, member.mtime), (member.name, epoch))

    def test_nothing_says_who_made_them_or_where(self):
        with zipfile.ZipFile(in_dist(zip_name())) as archive:
            for entry in archive.infolist():
                self.assertEqual(entry.create_system, 3, entry.filename)  # Unix
                self.assertIn(entry.external_attr >> 16, (0o100644, 0o100755), entry.filename)
        for name, _, _, _, _, data in ar_members(in_dist(deb_name())):
            if name.endswith(".tar.gz"):
                with tarfile.open(fileobj=io.BytesIO(data)) as tar:
                    for member in tar.getmembers():
                        self.assertEqual((member.uname, member.gname, member.uid, member.gid),
                                         ("root", "root", 0, 0), member.name)
                        if member.isdir():
                            self.assertEqual(member.mode, 0o755, member.name)
        # Neither the source folder nor the build folder appears in any file inside.
        folders = [os.fsencode(os.path.realpath(folder))
                   for folder in (OPTIONS.source, OPTIONS.release_build) if folder]
        for name, data in packaged_files():
            for folder in folders:
                self.assertNotIn(folder, data, name)


class DebTest(unittest.TestCase):
    """The Debian package: what dpkg-deb says of it."""

    def dpkg_deb(self, *args):
        return subprocess.run(["dpkg-deb", *args, in_dist(deb_name())], capture_output=True,
                              text=True, check=True).stdout

    def test_names_itself_its_version_section_maintainer_and_description(self):
        info = self.dpkg_deb("--info")
        fields = dict(re.findall(r"^ ([A-Za-z-]+): (.*)$", info, re.MULTILINE))
        self.assertEqual(fields["Package"], "countdown")
        self.assertEqual(fields["Version"], OPTIONS.version)
        self.assertEqual(fields["Section"], "utils")
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")
        self.assertTrue(fields["Description"].strip())
        # The long description follows the summary, one space in.
        self.assertRegex(info, r"\n Description: .+\n  \S")

    def test_depends_on_qt_widgets_and_on_the_stand_in_fonts(self):
        info = self.dpkg_deb("--info")
        depends = re.search(r"^ Depends: (.*)$", info, re.MULTILINE).group(1)
        packages = [re.match(r"[a-z0-9.+-]+", item.strip()).group(0)
                    for item in depends.split(",")]
        # dpkg-shlibdeps found these in the program itself.
        for library in ["libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"]:
            self.assertIn(library, packages)
        for font in stand_in_font_packages():
            self.assertIn(font, packages)

    def test_holds_the_program_its_desktop_files_and_debians_documents(self):
        listing = self.dpkg_deb("--contents")
        files = {}
        for line in listing.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", line)
            if not mode.startswith("d"):
                files[path] = mode
        app_id = "example.wren.Countdown"
        self.assertEqual(files, {
            "./usr/bin/countdown": "-rwxr-xr-x",
            f"./usr/share/applications/{app_id}.desktop": "-rw-r--r--",
            f"./usr/share/metainfo/{app_id}.metainfo.xml": "-rw-r--r--",
            f"./usr/share/icons/hicolor/32x32/apps/{app_id}.png": "-rw-r--r--",
            "./usr/share/man/man1/countdown.1.gz": "-rw-r--r--",
            "./usr/share/doc/countdown/copyright": "-rw-r--r--",
            "./usr/share/doc/countdown/changelog.gz": "-rw-r--r--",
        })

    def test_its_manual_page_is_of_this_version_and_compressed_without_a_name_or_time(self):
        data = packaged_file("./usr/share/man/man1/countdown.1.gz")
        # The gzip header: deflate, no flags (so no file name), no time, and the
        # extra flags of the most compression, as Debian asks.
        method, flags, stamp, extra = struct.unpack_from("<BBIB", data, 2)
        self.assertEqual((data[:2], method, flags, stamp, extra), (b"\x1f\x8b", 8, 0, 0, 2))
        page = gzip.decompress(data).decode("utf-8")
        self.assertRegex(page, rf'(?m)^\.TH COUNTDOWN 1 \d{{4}}-\d\d-\d\d '
                               rf'"countdown {re.escape(OPTIONS.version)}" ')
        self.assertIn(PRODUCT_NAME, page)


class LintianTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Information tags too: lintian reports missing hardening among them.
        cls.lintian = subprocess.run(["lintian", "--fail-on", "error", "--display-info",
                                      in_dist(deb_name())], capture_output=True, text=True)
        print(cls.lintian.stdout, end="")
        cls.tags = re.findall(r"^([EWI]): countdown[^:]*: (\S+)", cls.lintian.stdout,
                              re.MULTILINE)

    def test_lintian_finds_no_errors_and_no_warnings_but_the_accepted_ones(self):
        self.assertEqual([tag for level, tag in self.tags if level == "E"], [])
        self.assertEqual(self.lintian.returncode, 0, self.lintian.stderr)
        self.assertLessEqual({tag for level, tag in self.tags if level == "W"},
                             set(ACCEPTED_LINTIAN_TAGS))

    def test_lintian_gives_no_information_but_the_accepted(self):
        self.assertLessEqual({tag for level, tag in self.tags if level == "I"},
                             set(ACCEPTED_LINTIAN_TAGS))
        # Every line it wrote is a tag read above: none goes unread.
        lines = [line for line in self.lintian.stdout.splitlines() if line.strip()]
        self.assertEqual(len(lines), len(self.tags), lines)

    def test_lintian_misses_no_hardening(self):
        self.assertEqual([tag for _, tag in self.tags if tag.startswith("hardening-")], [])


class HardeningTest(unittest.TestCase):
    def test_the_packaged_program_carries_every_hardening_feature(self):
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["dpkg-deb", "-x", in_dist(deb_name()), root], check=True)
            self.assertEqual(hardening.missing_features(os.path.join(root, "usr/bin/countdown")),
                             {})


class ChecksumsTest(unittest.TestCase):
    def test_sha256sums_lists_every_package_with_its_sum(self):
        with open(in_dist("SHA256SUMS")) as file:
            lines = file.read().splitlines()
        expected = []
        for name in sorted([zip_name(), msi_name(), deb_name()]):
            with open(in_dist(name), "rb") as package:
                expected.append(f"{sha256(package.read())}  {name}")
        # Whatever order the file lists them in: sorted lines sort by their sums.
        self.assertEqual(sorted(lines), sorted(expected))


def unpack(into):
    """The zip into INTO/zip, the .deb's files into INTO/deb-root."""
    with zipfile.ZipFile(in_dist(zip_name())) as archive:
        archive.extractall(os.path.join(into, "zip"))
    subprocess.run(["dpkg-deb", "-x", in_dist(deb_name()), os.path.join(into, "deb-root")],
                   check=True)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--unpack")
    parser.add_argument("--windows-build", help="a build folder of the Windows program "
                        "other than the release's own")
    parser.add_argument("--linux-build", help="a build folder of the Linux program other "
                        "than the release's own")
    parser.add_argument("--release-build", help="the release's build folder, whose "
                        "packaging is done again")
    args, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(args))
    OPTIONS.source = os.path.abspath(OPTIONS.source)
    if OPTIONS.unpack:
        shutil.rmtree(OPTIONS.unpack, ignore_errors=True)  # nothing left from earlier packages
    missing = [name for name in (zip_name(), deb_name(), "SHA256SUMS")
               if not os.path.exists(in_dist(name))]
    if missing:
        print(f"not made ({', '.join(missing)} missing from {OPTIONS.dist}): skipped")
        return 77
    if OPTIONS.unpack:
        return unpack(OPTIONS.unpack)
    result = unittest.main(module=__name__, argv=[sys.argv[0]] + rest, exit=False,
                           verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
