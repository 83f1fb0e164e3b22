#!/usr/bin/python3
"""Makes the Windows installer: countdown.exe in an MSI that wixl builds from
countdown.wxs beside this script, the same bytes from the same inputs.

Usage: make_msi.py [--wixl PATH] --program EXE --icon ICO --version MAJOR.MINOR.REVISION
                   [--display-version TEXT] --name NAME --publisher NAME --source-date-epoch SECONDS
                   --output MSI [--source WXS]

Windows Installer tells products apart by codes, which wixl would draw at random;
here each comes from what it stands for:
- the upgrade code, in the WiX source, is the same for every version;
- the product code is a name-based UUID of the upgrade code and the version, so
  that a rebuilt version installs as the same product and repairs it;
- the package code is one of the product code and the SHA-256 of everything
  else in the package, so that two packages with the same code are the same.
wixl reads no SOURCE_DATE_EPOCH: the times it writes into the summary
information (created, last saved) become SOURCE_DATE_EPOCH afterwards, and so do
the times of the files in the cabinet, which wixl reads with statx() (the file
system's, or faketime's clock where faketime fakes statx(), as Debian 13's does):
the package depends on no file's time, and the files wixl packs carry the time
they were copied for it.
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ElementTree

import msi_cabinet
import msi_summary

WIX = "{http://schemas.microsoft.com/wix/2006/wi}"
NO_PACKAGE_CODE = uuid.UUID(int=0)


def upgrade_code(source):
    product = ElementTree.parse(source).getroot().find(f"{WIX}Product")
    return uuid.UUID(product.get("UpgradeCode"))


def product_code(upgrade, version):
    return uuid.uuid5(upgrade, version)


def file_name(name):
    """The name as a file name: Windows allows none of <>:"/\\|?* in one."""
    return re.sub(r'[<>:"/\\|?*]', "", name.replace(": ", " - ")).strip(" .")


def check_version(version):
    # Windows Installer's limits, and all it compares of a version.
    parts = version.split(".")
    if len(parts) != 3 or not all(part.isdigit() for part in parts) or \
            int(parts[0]) > 255 or int(parts[1]) > 255 or int(parts[2]) > 65535:
        raise SystemExit(f"{version}: not a version Windows Installer takes (major.minor.revision, "
                         "at most 255.255.65535)")


def check_file_version(version):
    # A file's version: four numbers, as in its version record.
    parts = version.split(".")
    if len(parts) != 4 or not all(part.isdigit() and int(part) <= 65535 for part in parts):
        raise SystemExit(f"file version {version!r}: four numbers up to 65535, "
                         "major.minor.revision.build")


def check_time(seconds):
    # The cabinet keeps a file's time as an MS-DOS date, which starts in 1980 and
    # ends in 2107.
    try:
        msi_cabinet.dos_time(seconds)
    except ValueError:
        raise SystemExit(f"SOURCE_DATE_EPOCH {seconds}: outside 1980-2107, which an MSI's "
                         "cabinet cannot hold") from None


def set_file_version(msibuild, package, version):
    """Gives countdown.exe its version in the File table, which wixl leaves empty:
    without one, Windows Installer takes the program for an unversioned file when
    it decides what to replace."""
    check_file_version(version)
    query = f"UPDATE `File` SET `Version` = '{version}' WHERE `File` = 'countdown.exe'"
    run = subprocess.run([msibuild, package, "-q", query], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr.strip():
        raise SystemExit(f"msibuild failed ({run.returncode}):\n{run.stderr}")


def make(args):
    check_version(args.version)
    check_time(args.source_date_epoch)
    product = product_code(upgrade_code(args.source), args.version)
    with tempfile.TemporaryDirectory(prefix="countdown-msi-") as stage:
        for source, name in [(args.program, "countdown.exe"), (args.icon, "countdown.ico")]:
            shutil.copyfile(source, os.path.join(stage, name))
        built = os.path.join(stage, "countdown.msi")
        defines = {
            "ProductCode": str(product).upper(),
            "UninstallEntryCode": str(uuid.uuid5(product, "uninstall entry")).upper(),
            "ProductName": args.name,
            "FolderName": file_name(args.name),
            "Publisher": args.publisher,
            "Version": args.version,
            "DisplayVersion": args.display_version or args.version,
            "Program": "countdown.exe",
            "Icon": "countdown.ico",
        }
        command = [args.wixl, "--arch", "x64", "--output", built]
        for name, value in defines.items():
            command += ["--define", f"{name}={value}"]
        run = subprocess.run(command + [os.path.abspath(args.source)], cwd=stage,
                             env=dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC"),
                             capture_output=True, text=True)
        # wixl says what it ignored of the source as GLib warnings, and still
        # succeeds: anything it says is a fault of the source.
        if run.returncode != 0 or run.stderr.strip():
            raise SystemExit(f"wixl failed ({run.returncode}):\n{run.stderr}")
        set_file_version(args.msibuild, built, args.file_version)
        with open(built, "rb") as package:
            data = bytearray(package.read())
    msi_cabinet.set_file_times(data, args.source_date_epoch)
    summary = msi_summary.SummaryInformation(data)
    summary.set_time(msi_summary.CREATED, args.source_date_epoch)
    summary.set_time(msi_summary.LAST_SAVED, args.source_date_epoch)
    # The package's content is all its bytes but the package code's (the cabinet's
    # times among them, now SOURCE_DATE_EPOCH's).
    summary.set_package_code(NO_PACKAGE_CODE)
    summary.set_package_code(uuid.uuid5(product, hashlib.sha256(data).hexdigest()))
    partial = args.output + ".part"
    with open(partial, "wb") as package:
        package.write(data)
    os.replace(partial, args.output)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__),
                                                         "countdown.wxs"))
    parser.add_argument("--wixl", default="wixl")
    parser.add_argument("--msibuild", default="msibuild")
    parser.add_argument("--file-version", required=True,
                        help="countdown.exe's own version, major.minor.revision.build")
    parser.add_argument("--program", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--display-version", help="the version as people read it, for the "
                        "list of installed programs (default: --version)")
    parser.add_argument("--name", required=True)
    parser.add_argument("--publisher", required=True)
    parser.add_argument("--source-date-epoch", type=int, required=True)
    parser.add_argument("--output", required=True)
    return make(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
