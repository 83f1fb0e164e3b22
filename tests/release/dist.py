"""The release's files in dist/, as the release checks name and read them: the
packages' names, their checksums, the program in the zip, and the time of the commit
they are made from. OPTIONS holds the folder (dist) and the version (version) the
checks were given."""

import argparse
import hashlib
import os
import subprocess
import zipfile

OPTIONS = argparse.Namespace()


def zip_name():
    return f"countdown-{OPTIONS.version}-windows-x64.zip"


def msi_name():
    return f"countdown-{OPTIONS.version}-windows-x64.msi"


def deb_name():
    architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                                  text=True, check=True).stdout.strip()
    return f"countdown_{OPTIONS.version}_{architecture}.deb"


def in_dist(name):
    return os.path.join(OPTIONS.dist, name)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def zipped_exe():
    with zipfile.ZipFile(in_dist(zip_name())) as archive:
        return archive.read("countdown.exe")


def commit_time(source):
    """The time of the commit the sources in SOURCE are at, or None outside a git
    checkout: the time the packages' time stamps must all be."""
    run = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                         capture_output=True, text=True)
    return int(run.stdout) if run.returncode == 0 and run.stdout.strip() else None
