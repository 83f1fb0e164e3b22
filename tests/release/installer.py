#!/usr/bin/python3
"""Checks of the Windows installer in dist/: what it holds, and what it does under
Wine, in a prefix of its own that the install makes afresh.

Usage: installer.py --dist DIR --version TEXT --work DIR [unittest names...]
       installer.py --dist DIR --version TEXT --work DIR --start-installed [suite names...]

The Wine steps share WORK/prefix and follow each other: InstallTest makes the
prefix, notes what is in it, and installs an older version, then this one, then
this one again; the second form runs the end-to-end suite's tests on the installed
program; UninstallTest removes it and finds the prefix as it was, and
CorruptPackageTest then tries damaged copies of the installer, and CustomFolderTest
installs into a folder of the user's choosing, starts the program there and
uninstalls it. Exits with 77 when
the installer is not made (cmake --workflow --preset release makes it), or when
a step finds nothing installed before it.
"""

import argparse
import calendar
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

from dist import OPTIONS, commit_time, in_dist, msi_name, sha256, zip_name, zipped_exe

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
MAKE_MSI = os.path.join(SOURCE, "packaging", "windows", "make_msi.py")
E2E_SUITE = os.path.join(SOURCE, "tests", "e2e", "suite.py")

PRODUCT_NAME = "Velmora: The Ombrelith Countdown"
# The name as Windows allows it in a file name: the install folder's and the
# shortcut's.
FILE_NAME = "Velmora - The Ombrelith Countdown"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Windows Installer's own register of products installed for the user.
INSTALLER_PRODUCTS = r"HKEY_CURRENT_USER\Software\Microsoft\Installer\Products"
# A version older than the release's, and a time for its making.
OLDER_VERSION = "0.9.0"
OLDER_DISPLAY_VERSION = "0.90"
OLDER_TIME = 946684800  # 2000-01-01

# What a look at the prefix before the install and after the uninstall leaves
# out, because something other than the package changes it.
IGNORED_FOLDERS = {
    # Windows Installer's own folder in the user's profile: it makes it to keep
    # the icon of the first product installed for the user, and keeps it.
    "AppData/Roaming/Microsoft/Installer",
}
IGNORED_KEYS = [
    # Wine's own settings and bookkeeping: its "Temporary System Parameters",
    # written whenever a program starts, and what its menu builder looked at.
    r"HKEY_CURRENT_USER\Software\Wine",
    # The machine's devices, which Wine's display and network drivers register
    # anew whenever Wine starts, with or without a display.
    r"HKEY_LOCAL_MACHINE\System",
    r"HKEY_LOCAL_MACHINE\Hardware",
    r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards",
    r"HKEY_LOCAL_MACHINE\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\NetworkCards",
]
IGNORED_VALUES = {
    # The screen's DPI, which the end-to-end run sets in the prefix.
    (r"HKEY_CURRENT_USER\Control Panel\Desktop", '"LogPixels"'),
}
# Windows Installer makes its register of products and components on first use
# and keeps the keys; Wine also keeps those of components it rolled back. Keys
# there count only when they hold a value.
INSTALLER_TREES = [
    r"HKEY_CURRENT_USER\Software\Microsoft\Installer",
    r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer",
]


def version_header():
    """The text and number macros of app/version.h."""
    with open(os.path.join(SOURCE, "app", "version.h"), encoding="utf-8") as header:
        text = header.read()
    return {name: value.strip('"') for name, value in
            re.findall(r'^#define (COUNTDOWN_[A-Z_]+) ("[^"]*"|\d+)$', text, re.MULTILINE)}


def msi_version():
    """major.minor.revision, the version as Windows Installer compares it."""
    header = version_header()
    return ".".join(header[f"COUNTDOWN_VERSION_{part}"] for part in ("MAJOR", "MINOR", "REVISION"))


def file_version():
    """major.minor.revision.build, the program's own version as its record gives it."""
    header = version_header()
    return ".".join(header[f"COUNTDOWN_VERSION_{part}"]
                    for part in ("MAJOR", "MINOR", "REVISION", "BUILD"))


def msi_table(path, table):
    """The rows of a table of an MSI as msiinfo exports them: dicts by column."""
    lines = subprocess.run(["msiinfo", "export", path, table], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def properties(path):
    return {row["Property"]: row["Value"] for row in msi_table(path, "Property")}


def summary(path):
    """The summary information as msiinfo shows it, its times in UTC."""
    text = subprocess.run(["msiinfo", "suminfo", path], capture_output=True, text=True,
                          check=True, env=dict(os.environ, TZ="UTC", LC_ALL="C")).stdout
    return dict(line.split(": ", 1) for line in text.splitlines() if ": " in line)


class PackageTest(unittest.TestCase):
    """What the installer holds, read with msitools, without installing it."""

    def setUp(self):
        self.msi = in_dist(msi_name())
        self.properties = properties(self.msi)

    def test_names_the_program_its_publisher_and_its_version_from_the_version_header(self):
        header = version_header()
        self.assertEqual(self.properties["ProductName"], PRODUCT_NAME)
        self.assertEqual(self.properties["ProductName"], header["COUNTDOWN_PRODUCT_NAME"])
        self.assertEqual(self.properties["Manufacturer"], header["COUNTDOWN_COMPANY_NAME"])
        self.assertEqual(self.properties["ProductVersion"], msi_version())
        self.assertEqual(header["COUNTDOWN_VERSION_TEXT"], OPTIONS.version)

    def test_gives_the_program_the_version_of_its_own_version_record(self):
        # Without one, Windows Installer takes it for an unversioned file when it
        # decides what an upgrade replaces.
        (program,) = msi_table(self.msi, "File")
        self.assertEqual(program["Version"], file_version())

    def test_is_a_64_bit_package_for_the_current_user_that_needs_no_administrator(self):
        info = summary(self.msi)
        self.assertEqual(info["Template"], "x64;1033")
        # Word count: 2, compressed; 8, no elevation needed.
        self.assertEqual(int(info["Source"].split()[0]) & 10, 10, info["Source"])
        self.assertNotIn("ALLUSERS", self.properties)
        for component in msi_table(self.msi, "Component"):
            # 256: 64-bit; 4: known by a registry value, as in a user's profile.
            self.assertEqual(int(component["Attributes"]) & 260, 260, component)
        # The program goes to the user's own programs folder.
        (program,) = msi_table(self.msi, "File")
        components = {row["Component"]: row for row in msi_table(self.msi, "Component")}
        directories = {row["Directory"]: row for row in msi_table(self.msi, "Directory")}
        folder = directories[components[program["Component_"]]["Directory_"]]
        self.assertEqual(folder["DefaultDir"], FILE_NAME)
        self.assertEqual(directories[folder["Directory_Parent"]]["DefaultDir"], "Programs")
        self.assertEqual(directories[folder["Directory_Parent"]]["Directory_Parent"],
                         "LocalAppDataFolder")

    def test_codes_follow_from_what_the_package_is(self):
        upgrade = uuid.UUID(self.properties["UpgradeCode"])
        product = uuid.UUID(self.properties["ProductCode"])
        # The product code: the same for every making of a version, another for
        # another version.
        self.assertEqual(product, uuid.uuid5(upgrade, msi_version()))
        # The package code is name-based (version 5), not drawn at random
        # (version 4, as wixl draws it).
        package = uuid.UUID(summary(self.msi)["Revision number (UUID)"])
        self.assertEqual(package.version, 5)
        self.assertNotIn(package, (upgrade, product))

    def test_its_times_are_the_commits(self):
        epoch = commit_time(SOURCE)
        if epoch is None:
            self.skipTest("not a git checkout: no commit time to compare with")
        info = summary(self.msi)
        for name in ("Created", "Last saved"):
            stamp = calendar.timegm(time.strptime(info[name], "%a %b %d %H:%M:%S %Y"))
            self.assertEqual(stamp, epoch, f"{name}: {info[name]} (is dist/ from an earlier "
                                           "commit?)")

    def test_holds_the_zips_program_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["msiextract", "-C", folder, self.msi], check=True,
                           stdout=subprocess.DEVNULL)
            found = [os.path.relpath(os.path.join(root, name), folder)
                     for root, _, names in os.walk(folder) for name in names]
            self.assertEqual(found, [f"Programs/{FILE_NAME}/countdown.exe"])
            with open(os.path.join(folder, found[0]), "rb") as program:
                self.assertEqual(sha256(program.read()), sha256(zipped_exe()))


# Wine ---------------------------------------------------------------------------


def prefix():
    return os.path.join(OPTIONS.work, "prefix")


def before_file():
    return os.path.join(OPTIONS.work, "before.json")


def installed_file():
    return os.path.join(OPTIONS.work, "installed.json")


def wine_env():
    env = dict(os.environ, WINEPREFIX=prefix(), WINEDEBUG="-all",
               # No Mono or Gecko to install; and no menu entries on this machine's
               # desktop for the prefix's Start menu.
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    # Installing needs no display: nothing shows on the one this runs on.
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def wine(*args, check=True):
    # Never a pipe: the services Wine starts with its first command inherit it,
    # and a pipe stays open as long as they run. Arguments and paths go to Wine
    # in UTF-8, whatever the locale of the run.
    return subprocess.run(["wine", *args], env=dict(wine_env(), LC_ALL="C.UTF-8"),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=check,
                          timeout=120)


def msiexec(*args):
    """msiexec's exit status, as Wine passes it on: its low byte."""
    return wine("msiexec", *args, "/qn", check=False).returncode


def as_typed():
    """windows/as_typed.cpp, compiled into the work folder (linked statically: the
    prefix has no compiler's libraries)."""
    compiler = next(filter(shutil.which, ["x86_64-w64-mingw32-g++-posix",
                                          "x86_64-w64-mingw32-g++"]))
    output = os.path.join(OPTIONS.work, "as_typed.exe")
    subprocess.run([compiler, "-std=c++20", "-O2", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                    "-municode", "-static", os.path.join(HERE, "windows", "as_typed.cpp"),
                    "-o", output], check=True)
    return output


def msiexec_as_typed(command_line):
    """msiexec's exit status (its low byte) for a command line as a user types it at a
    Windows prompt, /qn added. msiexec reads its own command line, quotes and all: a
    value with a space has to be quoted after its "=", as in INSTALLDIR="C:\A B\",
    and Wine, which quotes each of its Unix arguments whole, cannot put it so."""
    return wine(as_typed(), f"msiexec {command_line} /qn", check=False).returncode


def user_folder():
    users = os.path.join(prefix(), "drive_c", "users")
    found = [name for name in os.listdir(users) if name != "Public"]
    if len(found) != 1:
        raise AssertionError(f"users in the prefix: {found}")
    return os.path.join(users, found[0])


def installed_program():
    return os.path.join(user_folder(), "AppData", "Local", "Programs", FILE_NAME,
                        "countdown.exe")


def start_menu_shortcut():
    return os.path.join(user_folder(), "AppData", "Roaming", "Microsoft", "Windows",
                        "Start Menu", "Programs", f"{FILE_NAME}.lnk")


def windows_path(path):
    relative = os.path.relpath(path, os.path.join(prefix(), "drive_c"))
    return "C:\\" + relative.replace("/", "\\")


def read(path):
    with open(path, "rb") as file:
        return file.read()


def registries():
    """{key: {value name: data}} of the user's and the machine's registry, as Wine
    keeps them in the prefix: its server writes them to user.reg and system.reg
    as it stops. (`wine reg export HKLM` takes 5 s here, each time.)"""
    for command in (["wineserver", "-k"], ["wineserver", "-w"]):
        subprocess.run(command, env=wine_env(), check=False, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    keys = {}
    for hive, root in [("user.reg", "HKEY_CURRENT_USER"), ("system.reg", "HKEY_LOCAL_MACHINE")]:
        with open(os.path.join(prefix(), hive), encoding="utf-8") as file:
            keys.update(parse_hive(file.read(), root))
    return keys


def parse_hive(text, root):
    """A hive as Wine saves it: each key, relative to the root, and its values."""
    keys, key, pending = {}, None, ""
    for line in text.splitlines():
        if pending:
            line, pending = pending + line.lstrip(), ""
        if not line or line.startswith(("#", ";", "WINE REGISTRY")):
            continue
        if line.startswith("["):
            key = root + "\\" + line[1:line.rindex("]")].replace("\\\\", "\\")
            keys[key] = {}
        elif line.endswith("\\"):  # hexadecimal data going on on the next line
            pending = line[:-1]
        elif key is not None:
            name, data = split_value(line)
            keys[key][name] = data
    return keys


def split_value(line):
    """A value line's name (quoted as written, or @) and its data."""
    if line.startswith("@="):
        return "@", line[2:]
    at = 1
    while line[at] != '"':
        at += 2 if line[at] == "\\" else 1
    return line[:at + 1], line[at + 2:]


def unquote(data):
    """A string value's text, as Wine escapes it in its hives: backslashes and quotes
    behind a backslash, and characters outside ASCII as \\x and their UTF-16 units
    in hexadecimal."""
    if not data.startswith('"'):
        return data
    text, units, at = data[1:-1], [], 0
    while at < len(text):
        if text[at] == "\\" and text[at + 1:at + 2] == "x":
            hex_digits = re.match(r"[0-9a-fA-F]{1,4}", text[at + 2:]).group(0)
            units.append(int(hex_digits, 16))
            at += 2 + len(hex_digits)
        else:
            if text[at] == "\\":
                at += 1
            units.append(ord(text[at]))
            at += 1
    return struct.pack(f"<{len(units)}H", *units).decode("utf-16-le", "surrogatepass")


def uninstall_entries(keys):
    """{key: values} of every entry in the lists of installed programs that a user
    sees (Windows Installer's own are hidden as system components)."""
    entries = {}
    for root in ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"):
        parent = f"{root}\\{UNINSTALL}\\"
        for key, values in keys.items():
            if key.startswith(parent) and "\\" not in key[len(parent):] and \
                    values.get('"SystemComponent"') != "dword:00000001":
                entries[key] = {name.strip('"'): unquote(data) for name, data in values.items()}
    return entries


def our_entries(keys):
    return {key: values for key, values in uninstall_entries(keys).items()
            if values.get("DisplayName") == PRODUCT_NAME}


def products(keys):
    """Windows Installer's products installed for the user, by name: version."""
    found = {}
    for key, values in keys.items():
        if key.startswith(INSTALLER_PRODUCTS + "\\") and key.count("\\") == \
                INSTALLER_PRODUCTS.count("\\") + 1:
            found.setdefault(unquote(values.get('"ProductName"', "")), []).append(
                values.get('"Version"'))
    return found


def files():
    """{path under drive_c/users: SHA-256, or None for a folder}."""
    users = os.path.join(prefix(), "drive_c", "users")
    found = {}
    for root, folders, names in os.walk(users):
        for name in folders:
            found[os.path.relpath(os.path.join(root, name), users)] = None
        for name in names:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                found[os.path.relpath(path, users)] = sha256(read(path))
    return found


def snapshot():
    return {"files": files(), "registry": registries()}


def counted_files(snap):
    return {path: digest for path, digest in snap["files"].items()
            if path.split("/", 1)[-1] not in IGNORED_FOLDERS}


def counted_registry(snap):
    counted = {}
    for key, values in snap["registry"].items():
        if any(key == ignored or key.startswith(ignored + "\\") for ignored in IGNORED_KEYS):
            continue
        kept = {name: data for name, data in values.items()
                if (key, name) not in IGNORED_VALUES}
        if not kept and any(key.startswith(tree + "\\") or key == tree
                            for tree in INSTALLER_TREES):
            continue
        counted[key] = kept
    return counted


def differences(before, after):
    """What differs between two snapshots, in the parts that count, as lines."""
    lines = []
    files_before, files_after = counted_files(before), counted_files(after)
    for path in sorted(set(files_before) | set(files_after)):
        if files_before.get(path, "gone") != files_after.get(path, "gone"):
            lines.append(f"file {path}: {files_before.get(path, 'absent')} -> "
                         f"{files_after.get(path, 'absent')}")
    keys_before, keys_after = counted_registry(before), counted_registry(after)
    for key in sorted(set(keys_before) | set(keys_after)):
        if key not in keys_after:
            lines.append(f"key removed: {key}")
        elif key not in keys_before:
            lines.append(f"key added: {key} {keys_after[key]}")
        elif keys_before[key] != keys_after[key]:
            lines.append(f"key changed: {key} {keys_before[key]} -> {keys_after[key]}")
    return lines


def shortcut_target(path):
    """(target, working folder, whether it names an icon) of a shell link."""
    data = read(path)
    header_size, = struct.unpack_from("<I", data, 0)
    flags, = struct.unpack_from("<I", data, 0x14)
    at = header_size
    if flags & 0x01:  # an item ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # link info, with the target's local path
        size, _, _, _, local = struct.unpack_from("<IIIII", data, at)
        target = data[at + local:data.index(b"\0", at + local)].decode("cp1252")
        at += size
    strings = {}
    for bit, name in [(0x04, "name"), (0x08, "relative"), (0x10, "working"),
                      (0x20, "arguments"), (0x40, "icon")]:
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            strings[name] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0 ")
            at += 2 + 2 * count
    return target, strings.get("working"), "icon" in strings


class WineTest(unittest.TestCase):
    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=wine_env(), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class InstallTest(WineTest):
    """In a fresh prefix: an older version installed, then this one, then this one
    again after the user lost its program and shortcut."""

    @classmethod
    def setUpClass(cls):
        shutil.rmtree(OPTIONS.work, ignore_errors=True)
        os.makedirs(prefix())
        subprocess.run(["wineboot", "--init"], env=wine_env(), check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        before = snapshot()
        with open(before_file(), "w") as file:
            json.dump(before, file)
        with tempfile.TemporaryDirectory() as folder:
            older = os.path.join(folder, "older.msi")
            cls.older_program = b"an older countdown.exe\n"
            with open(os.path.join(folder, "countdown.exe"), "wb") as program:
                program.write(cls.older_program)
            header = version_header()
            subprocess.run(["/usr/bin/python3", MAKE_MSI, "--version", OLDER_VERSION,
                            "--file-version", OLDER_VERSION + ".0",
                            "--display-version", OLDER_DISPLAY_VERSION,
                            "--program", os.path.join(folder, "countdown.exe"),
                            "--icon", os.path.join(SOURCE, "assets", "countdown.ico"),
                            "--name", header["COUNTDOWN_PRODUCT_NAME"],
                            "--publisher", header["COUNTDOWN_COMPANY_NAME"],
                            "--source-date-epoch", str(OLDER_TIME), "--output", older],
                           check=True)
            cls.older_status = msiexec("/i", older)
        cls.after_older = registries()
        cls.older_installed = read(installed_program())
        cls.status = msiexec("/i", in_dist(msi_name()))
        cls.after_upgrade = registries()
        cls.program = read(installed_program())
        # The user deletes the program and its shortcut; installing again repairs.
        os.remove(installed_program())
        os.remove(start_menu_shortcut())
        cls.again_status = msiexec("/i", in_dist(msi_name()))
        installed = snapshot()
        with open(installed_file(), "w") as file:
            json.dump(installed, file)
        cls.after_again = installed["registry"]

    def setUp(self):
        self.properties = properties(in_dist(msi_name()))

    def test_installs_the_zips_program_in_the_users_programs_folder(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(sha256(self.program), sha256(zipped_exe()))
        self.assertEqual(os.listdir(os.path.dirname(installed_program())), ["countdown.exe"])

    def test_the_start_menu_shortcut_starts_the_program_with_its_icon(self):
        target, working, names_icon = shortcut_target(start_menu_shortcut())
        self.assertEqual(target, windows_path(installed_program()))
        self.assertEqual(working, windows_path(os.path.dirname(installed_program())) + "\\")
        # A shortcut that names no icon shows its program's.
        self.assertFalse(names_icon)

    def test_the_uninstall_entry_names_the_program_publisher_version_and_icon(self):
        code = self.properties["ProductCode"]
        key = f"HKEY_CURRENT_USER\\{UNINSTALL}\\{code}"
        self.assertEqual(list(our_entries(self.after_upgrade)), [key])
        entry = our_entries(self.after_upgrade)[key]
        self.assertEqual(entry["DisplayName"], PRODUCT_NAME)
        self.assertEqual(entry["Publisher"], self.properties["Manufacturer"])
        # As people read it, as in the packages' names.
        self.assertEqual(entry["DisplayVersion"], OPTIONS.version)
        self.assertEqual(entry["DisplayIcon"], windows_path(installed_program()))
        self.assertEqual(entry["UninstallString"], f"MsiExec.exe /X{code}")

    def test_replaces_an_older_version(self):
        self.assertEqual(self.older_status, 0)
        # The older version was there, with its own program and entry ...
        self.assertEqual(self.older_installed, self.older_program)
        self.assertEqual([entry["DisplayVersion"]
                          for entry in our_entries(self.after_older).values()],
                         [OLDER_DISPLAY_VERSION])
        # ... and nothing of it is left: one entry, one product, the new program.
        self.assertEqual([entry["DisplayVersion"]
                          for entry in our_entries(self.after_upgrade).values()],
                         [OPTIONS.version])
        self.assertEqual(len(products(self.after_upgrade)[PRODUCT_NAME]), 1)
        self.assertEqual(sha256(self.program), sha256(zipped_exe()))

    def test_installing_the_same_version_again_repairs_it_and_adds_nothing(self):
        self.assertEqual(self.again_status, 0)
        self.assertEqual(sha256(read(installed_program())), sha256(zipped_exe()))
        self.assertTrue(os.path.exists(start_menu_shortcut()))
        self.assertEqual(our_entries(self.after_again), our_entries(self.after_upgrade))
        self.assertEqual(len(products(self.after_again)[PRODUCT_NAME]), 1)


def load(path):
    if not os.path.exists(path):
        raise unittest.SkipTest(f"nothing installed: no {path}")
    with open(path) as file:
        return json.load(file)


class UninstallTest(WineTest):
    """The uninstall takes away all that the install added, and nothing else."""

    @classmethod
    def setUpClass(cls):
        cls.before = load(before_file())
        cls.installed = load(installed_file())
        cls.status = msiexec("/x", in_dist(msi_name()))
        cls.after = snapshot()

    def test_leaves_the_prefix_as_it_was_before_the_install(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(differences(self.before, self.after), [])

    def test_the_comparison_sees_all_that_the_install_added(self):
        # What the comparison above finds empty after the uninstall, it finds full
        # while installed: nothing the install adds hides among what it leaves out.
        added = "\n".join(differences(self.before, self.installed))
        users = os.path.join(prefix(), "drive_c", "users")
        code = properties(in_dist(msi_name()))["ProductCode"]
        publisher = version_header()["COUNTDOWN_COMPANY_NAME"]
        for thing in [f"file {os.path.relpath(installed_program(), users)}:",
                      f"file {os.path.relpath(start_menu_shortcut(), users)}:",
                      f"key added: HKEY_CURRENT_USER\\{UNINSTALL}\\{code} ",
                      f"key added: HKEY_CURRENT_USER\\Software\\{publisher}\\{FILE_NAME} ",
                      f"key added: {INSTALLER_PRODUCTS}\\"]:
            self.assertIn(thing, added)


class CorruptPackageTest(WineTest):
    """A damaged installer fails, and installs nothing."""

    @classmethod
    def setUpClass(cls):
        cls.before = load(before_file())

    def test_a_damaged_installer_fails_and_installs_nothing(self):
        data = read(in_dist(msi_name()))
        middle = len(data) // 2
        # Five bytes: the cabinet's checksums are XORs of 32-bit words, which an
        # even number of whole words flipped alike would leave as they were.
        flipped = bytearray(data)
        flipped[middle:middle + 5] = bytes(byte ^ 0xFF for byte in data[middle:middle + 5])
        for name, damaged in [("truncated to its first half", data[:middle]),
                              ("five bytes flipped in the middle", bytes(flipped))]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, msi_name())
                with open(path, "wb") as file:
                    file.write(damaged)
                self.assertNotEqual(msiexec("/i", path), 0)
                self.assertEqual(differences(self.before, snapshot()), [])


# A folder of the user's choosing, with spaces, accents and a character outside
# the Basic Multilingual Plane.
CUSTOM_FOLDER = "C:\\Prögräm Fïles 🎬\\Cöunt döwn ✓\\"


def unix_path(windows):
    """Where a path on the prefix's drive C lies on this machine."""
    return os.path.join(prefix(), "drive_c", *windows[3:].rstrip("\\").split("\\"))


def run_suite(program, names):
    """Runs the end-to-end suite's tests on a program installed in the prefix."""
    return subprocess.run(["/usr/bin/python3", E2E_SUITE, "--program", program,
                           "--wine-prefix", prefix(), *names],
                          env=dict(os.environ, LC_ALL="C.UTF-8")).returncode


class CustomFolderTest(WineTest):
    """Installed into a folder the user chose (INSTALLDIR), once the prefix is as
    it was before any install: the program runs from there, and uninstalling, which
    finds the folder by itself, takes all of it away again."""

    @classmethod
    def setUpClass(cls):
        cls.before = load(before_file())
        cls.status = msiexec_as_typed(f'/i "{in_dist(msi_name())}" INSTALLDIR="{CUSTOM_FOLDER}"')
        cls.program = os.path.join(unix_path(CUSTOM_FOLDER), "countdown.exe")
        cls.installed = os.path.exists(cls.program) and sha256(read(cls.program))
        cls.entry = our_entries(registries())
        cls.started = run_suite(cls.program, ["MainWindowTest"]) if cls.installed else None
        cls.removed = msiexec("/x", in_dist(msi_name()))
        cls.after = snapshot()

    def test_installs_there_and_only_there(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(self.installed, sha256(zipped_exe()))
        self.assertFalse(os.path.exists(installed_program()))
        (entry,) = self.entry.values()
        self.assertEqual(entry["InstallLocation"], CUSTOM_FOLDER)
        self.assertEqual(entry["DisplayIcon"], CUSTOM_FOLDER + "countdown.exe")

    def test_the_program_starts_from_there(self):
        self.assertEqual(self.started, 0)

    def test_uninstalling_finds_the_folder_and_leaves_nothing(self):
        self.assertEqual(self.removed, 0)
        self.assertFalse(os.path.exists(self.program))
        folder = unix_path(CUSTOM_FOLDER)
        self.assertFalse(os.path.exists(folder))
        # The folder above, which the user's path named and the install made on its
        # way, is empty (Wine's installer removes only the folders of the package's
        # own components).
        parent = os.path.dirname(folder)
        self.assertEqual(os.listdir(parent) if os.path.exists(parent) else [], [])
        self.assertEqual(differences(self.before, self.after), [])


def start_installed(names):
    """Runs the end-to-end suite's tests on the installed program, in its prefix."""
    program = None
    if os.path.exists(before_file()):
        program = installed_program()
    if not program or not os.path.exists(program):
        print(f"nothing installed in {prefix()}: skipped")
        return 77
    return run_suite(program, names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--work", required=True, help="where the Wine prefix and what was in "
                        "it before the install are kept")
    parser.add_argument("--start-installed", action="store_true")
    args, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(args))
    OPTIONS.work = os.path.abspath(OPTIONS.work)
    missing = [name for name in (msi_name(), zip_name()) if not os.path.exists(in_dist(name))]
    if missing:
        print(f"not made ({', '.join(missing)} missing from {OPTIONS.dist}): skipped")
        return 77
    if OPTIONS.start_installed:
        return start_installed(rest)
    result = unittest.main(module=__name__, argv=[sys.argv[0]] + rest, exit=False,
                           verbosity=2).result
    # Nothing but skips (a class skipped whole does not count as run).
    if result.skipped and result.wasSuccessful() and result.testsRun <= len(result.skipped):
        return 77
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
