#!/usr/bin/python3
"""Takes out of a package what only says who made it, where: the last two things
cpack writes from the machine rather than from the sources.

Usage: normalise_package.py PACKAGE...

- A .zip: cpack stores each file's owner (the Info-ZIP Unix extra field) as the
  user and group who ran it; they become 0, root, as in the .deb.
- A .deb: cpack gives the ar members (debian-binary, control.tar.gz, data.tar.gz)
  the permissions of its temporary files, which follow the umask; they become
  rw-r--r--, as dpkg-deb writes them.

- A .msi: nothing; make_msi.py writes nothing of the machine into it.

The first two are changed in place, byte for byte the same size; nothing else moves.
"""

import struct
import sys

ZIP_LOCAL = b"PK\x03\x04"
ZIP_CENTRAL = b"PK\x01\x02"
ZIP_END = b"PK\x05\x06"
UNIX_OWNER_FIELD = 0x7875
AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60
AR_MODE = slice(40, 48)
AR_SIZE = slice(48, 58)


def zero_owners(data, start, length):
    """Sets the owner in the extra fields data[start:start + length] to 0:0."""
    end = start + length
    while start + 4 <= end:
        field, size = struct.unpack_from("<HH", data, start)
        body = start + 4
        if field == UNIX_OWNER_FIELD:
            # version, uid size, uid, gid size, gid
            if data[body] != 1:
                raise ValueError(f"unknown owner field version {data[body]}")
            uid_size = data[body + 1]
            gid_at = body + 2 + uid_size
            gid_size = data[gid_at]
            if 2 + uid_size + 1 + gid_size != size:
                raise ValueError("owner field of an unexpected size")
            data[body + 2:gid_at] = bytes(uid_size)
            data[gid_at + 1:gid_at + 1 + gid_size] = bytes(gid_size)
        start = body + size


def normalise_zip(data):
    end = data.rfind(ZIP_END)
    if end < 0:
        raise ValueError("no end of central directory")
    entries, _, central = struct.unpack_from("<HII", data, end + 10)
    for _ in range(entries):
        if data[central:central + 4] != ZIP_CENTRAL:
            raise ValueError(f"no central directory entry at {central}")
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, central + 28)
        (local,) = struct.unpack_from("<I", data, central + 42)
        zero_owners(data, central + 46 + name_length, extra_length)
        if data[local:local + 4] != ZIP_LOCAL:
            raise ValueError(f"no local header at {local}")
        local_name, local_extra = struct.unpack_from("<HH", data, local + 26)
        zero_owners(data, local + 30 + local_name, local_extra)
        central += 46 + name_length + extra_length + comment_length


def normalise_deb(data):
    if data[:len(AR_MAGIC)] != AR_MAGIC:
        raise ValueError("not an ar archive")
    at = len(AR_MAGIC)
    while at < len(data):
        header = at
        if data[header + 58:header + 60] != b"`\n":
            raise ValueError(f"no ar member header at {header}")
        size = int(data[header:header + AR_HEADER][AR_SIZE])
        data[header + AR_MODE.start:header + AR_MODE.stop] = b"100644".ljust(8)
        at = header + AR_HEADER + size + size % 2


def main(paths):
    for path in paths:
        with open(path, "rb") as package:
            data = bytearray(package.read())
        size = len(data)
        if path.endswith(".zip"):
            normalise_zip(data)
        elif path.endswith(".deb"):
            normalise_deb(data)
        elif path.endswith(".msi"):
            continue
        else:
            raise SystemExit(f"{path}: not a .zip, .deb or .msi")
        assert len(data) == size
        with open(path, "r+b") as package:
            package.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
