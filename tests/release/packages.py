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
import time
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
    table = os.path.join(OPTIONS.source, "platform", "linux_desktop", "font_stand_ins.h")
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


def linked_libraries():
    """{soname: path} of the libraries the packaged program links (its ELF NEEDED
    entries, which dpkg-shlibdeps reads), where the dynamic linker finds them here."""
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", in_dist(deb_name()), root], check=True)
        program = os.path.join(root, "usr", "bin", "countdown")
        dynamic = subprocess.run(["readelf", "--dynamic", "--wide", program], capture_output=True,
                                 text=True, check=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic)
        loaded = subprocess.run(["ldd", program], capture_output=True, text=True,
                                check=True).stdout
    found = dict(re.findall(r"^\s*(\S+) => (/\S+)", loaded, re.MULTILINE))
    missing = [soname for soname in needed if soname not in found]
    if missing:
        raise AssertionError(f"the dynamic linker finds no {', '.join(missing)}:\n{loaded}")
    return {soname: found[soname] for soname in needed}


def library_package(path):
    """The package that owns the library at PATH, as dpkg says. dpkg knows each file
    by the path its package ships it at, which on a merged /usr may be the other
    side of the /lib -> /usr/lib link than the dynamic linker's (Debian 12 ships libc6
    in /lib, Debian 13 in /usr/lib), or the file the soname's link points to."""
    candidates = []
    for name in (path, os.path.realpath(path)):
        other = name[len("/usr"):] if name.startswith("/usr/") else "/usr" + name
        candidates += [name, other]
    for candidate in candidates:
        search = subprocess.run(["dpkg-query", "--search", candidate], capture_output=True,
                                text=True)
        owners = [line.rsplit(": ", 1)[0] for line in search.stdout.splitlines()
                  if search.returncode == 0 and not line.startswith("diversion ")]
        if owners:
            # "package:architecture: path"; a path several packages share lists
            # them all, comma-separated, which a library's never is.
            if len(owners) != 1 or "," in owners[0]:
                raise AssertionError(f"{candidate} is owned by {owners}, not by one package")
            return owners[0].split(":")[0]
    raise AssertionError(f"no package owns {path} ({', '.join(candidates)}), says dpkg")


def data_tar(deb):
    """The .deb's data.tar.*, as it holds it."""
    for name, _, _, _, _, data in ar_members(deb):
        if name.startswith("data.tar"):
            return data
    raise AssertionError(f"{deb} holds no data.tar")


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


def file_system(path):
    """The type of the file system PATH is on, as stat(1) names it ("tmpfs", "ext2/ext3")."""
    return subprocess.run(["stat", "--file-system", "--format=%T", path], capture_output=True,
                          text=True, check=True).stdout.strip()


def cabinet_file_times(msi):
    """{name: DOS (date, time)} of each file in the cabinets an MSI holds."""
    streams = subprocess.run(["msiinfo", "streams", msi], capture_output=True, text=True,
                             check=True).stdout.split()
    times = {}
    for stream in streams:
        data = subprocess.run(["msiinfo", "extract", msi, stream], capture_output=True,
                              check=True).stdout
        if not data.startswith(b"MSCF"):
            continue
        (first_file,) = struct.unpack_from("<I", data, 16)
        (files,) = struct.unpack_from("<H", data, 28)
        at = first_file
        for _ in range(files):
            # size, offset in the folder, folder, date, time, attributes, name
            date, time_of_day = struct.unpack_from("<HH", data, at + 10)
            name_end = data.index(b"\0", at + 16)
            times[data[at + 16:name_end].decode("ascii")] = (date, time_of_day)
            at = name_end + 1
    if not times:
        raise AssertionError(f"{msi} holds no cabinet")
    return times


class ReproduciblePackagesTest(unittest.TestCase):
    """Every file in dist/ made again from the same build, elsewhere and otherwise: in
    other folders on another kind of file system (a tmpfs, whose folders list their
    files in another order than the disk's and are of other sizes), a year later, in
    another time zone and locale, with a umask that gives nobody else anything. It must
    be the same, byte for byte; where it is not, diffoscope says what differs inside."""

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.release_build or not os.path.exists(
                os.path.join(OPTIONS.release_build, "CPackConfig.cmake")):
            raise unittest.SkipTest(f"no release build at {OPTIONS.release_build}")
        # The release packs in its build tree, on the disk; this packing, on a tmpfs
        # (/dev/shm is one on every Linux), or on the disk where the build tree is a
        # tmpfs.
        cls.first_file_system = file_system(OPTIONS.release_build)
        elsewhere = "/var/tmp" if cls.first_file_system == "tmpfs" else "/dev/shm"
        cls.scratch = tempfile.mkdtemp(prefix="countdown-second-packaging-", dir=elsewhere)
        cls.second_file_system = file_system(cls.scratch)
        cls.again = os.path.join(cls.scratch, "dist")
        environment = dict(os.environ, TZ="Pacific/Kiritimati", LC_ALL="C", LANG="C")
        environment.pop("SOURCE_DATE_EPOCH", None)
        # faketime shifts the times that stat() and statx() give as well, unless
        # NO_FAKE_STAT is set; nothing the release makes may follow them. (Debian 13's
        # libfaketime fakes statx(), which GLib's programs, wixl among them, and
        # coreutils read the times of files with. Debian 12's 0.9.10 has no hook for
        # statx(), and no setting gives it one: there, that the cabinet's times do not
        # follow the files' is shown by test_every_time_inside_the_packages_is_the_commits:
        # the files make_msi.py hands wixl carry the time they were copied at, not the
        # commit's.)
        environment.pop("NO_FAKE_STAT", None)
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

    def test_the_second_packing_is_on_another_kind_of_file_system(self):
        self.assertNotEqual(self.second_file_system, self.first_file_system,
                            f"{self.scratch} and {OPTIONS.release_build} are both on a "
                            f"{self.first_file_system}")
        self.assertIn("tmpfs", (self.first_file_system, self.second_file_system))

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
        # The cabinet in the MSI: DOS times, in UTC, to two seconds, whatever time the
        # files that wixl packed carried.
        commit = time.gmtime(epoch)
        dos = ((commit.tm_year - 1980) << 9 | commit.tm_mon << 5 | commit.tm_mday,
               commit.tm_hour << 11 | commit.tm_min << 5 | commit.tm_sec // 2)
        for name, stamp in cabinet_file_times(in_dist(msi_name())).items():
            self.assertEqual(stamp, dos, f"{msi_name()}: {name}: not the time of the commit")

    def test_the_zips_files_are_in_the_order_of_their_names(self):
        # Not the order the folder they were packed from lists them in.
        with zipfile.ZipFile(in_dist(zip_name())) as archive:
            names = [entry.filename for entry in archive.infolist()]
            self.assertEqual(names, sorted(names))
            offsets = [entry.header_offset for entry in archive.infolist()]
            self.assertEqual(offsets, sorted(offsets))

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

    def field(self, name):
        return subprocess.run(["dpkg-deb", "--field", in_dist(deb_name()), name],
                              capture_output=True, text=True, check=True).stdout.strip()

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

    def test_depends_on_the_packages_of_the_libraries_it_links_and_on_the_stand_in_fonts(self):
        depends = self.field("Depends")
        packages = [re.match(r"[a-z0-9.+-]+", item.strip()).group(0)
                    for item in depends.split(",")]
        libraries = linked_libraries()
        for soname in ["libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6", "libc.so.6"]:
            self.assertIn(soname, libraries)
        # What dpkg-shlibdeps found in the program, as this system names it (Debian 13
        # renamed some libraries' packages, libqt6core6t64 for libqt6core6): the
        # package that owns each library the program links.
        owners = {soname: library_package(path) for soname, path in libraries.items()}
        for soname, owner in sorted(owners.items()):
            self.assertIn(owner, packages, f"{soname} is {owner}'s, which Depends does not name")
        for font in stand_in_font_packages():
            self.assertIn(font, packages)
        # And nothing else.
        self.assertEqual(sorted(packages),
                         sorted(set(owners.values()) | set(stand_in_font_packages())))

    def test_its_installed_size_counts_its_files_as_dpkg_does(self):
        # dpkg-gencontrol's count (deb-substvars(5)): each regular file and symbolic
        # link by its size, rounded up to KiB; anything else, a folder among them, as
        # 1 KiB; a hard link once. Not the sizes the folders had where it was made.
        expected = 0
        with tarfile.open(fileobj=io.BytesIO(data_tar(in_dist(deb_name())))) as data:
            for member in data.getmembers():
                if member.isreg():
                    expected += -(-member.size // 1024)
                elif member.issym():
                    expected += -(-len(os.fsencode(member.linkname)) // 1024)
                elif not member.islnk():
                    expected += 1
        self.assertEqual(int(self.field("Installed-Size")), expected)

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
