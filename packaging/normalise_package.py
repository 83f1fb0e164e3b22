#!/usr/bin/python3
"""Takes out of a package what only says who made it, where, and on what file
system: the things cpack writes from the machine rather than from the sources.

Usage: normalise_package.py PACKAGE...

- A .zip: cpack stores each file's owner (the Info-ZIP Unix extra field) as the
  user and group who ran it; they become 0, root, as in the .deb. And it packs the
  files in the order the folder it packs from lists them, which is the file
  system's (a tmpfs lists them otherwise than ext4); they go in the order of their
  names, every byte of each as it was.
- A .deb: cpack gives the ar members (debian-binary, control.tar.gz, data.tar.gz)
  the permissions of its temporary files, which follow the umask; they become
  rw-r--r--, as dpkg-deb writes them. And the control file's Installed-Size is the
  sum of the sizes stat() gives for every file and folder packed, a folder's being
  the file system's own (4 KiB on ext4, some tens of bytes on a tmpfs); it becomes
  dpkg-gencontrol's count of what data.tar holds (deb-substvars(5)), and only
  control.tar.gz changes, compressed again as cpack compresses it.

- A .msi: nothing; make_msi.py writes nothing of the machine into it.

The files are changed in place; a .zip stays byte for byte the same size.
"""

import io
import re
import struct
import sys
import tarfile
import zlib

ZIP_LOCAL = b"PK\x03\x04"
ZIP_CENTRAL = b"PK\x01\x02"
ZIP_END = b"PK\x05\x06"
UNIX_OWNER_FIELD = 0x7875
AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60
AR_MODE = slice(40, 48)
AR_SIZE = slice(48, 58)
TAR_BLOCK = 512
GZIP_MAGIC = b"\x1f\x8b\x08"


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
    sort_zip(data)


def sort_zip(data):
    """Puts the entries of the zip in data in the order of their names: each file's
    local header, data and data descriptor, and its central directory entry, move
    as they are, and only the central directory's offsets of the local headers
    change. The central directory starts where it did and the end record stays."""
    end = data.rfind(ZIP_END)
    disk, central_disk, here, entries, central_size, central_start = \
        struct.unpack_from("<HHHHII", data, end + 4)
    if (disk, central_disk) != (0, 0) or here != entries or 0xFFFFFFFF in (central_size,
                                                                            central_start):
        raise ValueError("a zip of several disks or a Zip64 archive")
    records, at = [], central_start
    for _ in range(entries):
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, at + 28)
        length = 46 + name_length + extra_length + comment_length
        (local,) = struct.unpack_from("<I", data, at + 42)
        if local == 0xFFFFFFFF:
            raise ValueError("a Zip64 archive")
        records.append((bytes(data[at + 46:at + 46 + name_length]), local,
                        bytearray(data[at:at + length])))
        at += length
    if at != central_start + central_size:
        raise ValueError("the central directory is not of the size the end record gives")
    # Each file's bytes run from its local header to the next one's, the last
    # file's to the central directory, with nothing before the first.
    starts = sorted(local for _, local, _ in records) + [central_start]
    if starts[0] != 0 or len(set(starts)) != len(starts):
        raise ValueError("the local headers do not follow one another from the start")
    extent = dict(zip(starts, starts[1:]))
    files, directory = bytearray(), bytearray()
    for _, local, record in sorted(records):
        struct.pack_into("<I", record, 42, len(files))
        files += data[local:extent[local]]
        directory += record
    data[:central_start + central_size] = files + directory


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
    set_installed_size(data)


def ar_members(data):
    """[(name, offset of its header, size)] of each member of the ar archive in data."""
    members, at = [], len(AR_MAGIC)
    while at < len(data):
        size = int(data[at:at + AR_HEADER][AR_SIZE])
        members.append((data[at:at + 16].decode("ascii").rstrip().rstrip("/"), at, size))
        at += AR_HEADER + size + size % 2
    return members


def installed_size(data_tar):
    """dpkg-gencontrol's Installed-Size of what data_tar holds, in KiB: each regular
    file and symbolic link by its size rounded up to KiB, anything else 1 KiB, a
    hard link once (deb-substvars(5))."""
    kib = 0
    with tarfile.open(fileobj=io.BytesIO(data_tar)) as tar:
        for member in tar.getmembers():
            if member.isreg():
                kib += -(-member.size // 1024)
            elif member.issym():
                kib += -(-len(member.linkname.encode()) // 1024)
            elif not member.islnk():
                kib += 1
    return kib


def gunzip(data):
    """The content of a gzip file as cpack writes it (no name, comment or extra
    field), and its header."""
    if data[:3] != GZIP_MAGIC or data[3] != 0:
        raise ValueError("not a gzip file of a plain header")
    inflate = zlib.decompressobj(-zlib.MAX_WBITS)
    content = inflate.decompress(data[10:])
    if not inflate.eof or struct.unpack("<II", inflate.unused_data) != (
            zlib.crc32(content), len(content) & 0xFFFFFFFF):
        raise ValueError("a damaged gzip file")
    return content, data[:10]


def gzip(content, header):
    """content compressed as libarchive, which cpack packs with, does it: zlib's
    default level, under the header given (which holds no time)."""
    deflate = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION, zlib.DEFLATED, -zlib.MAX_WBITS)
    return (header + deflate.compress(content) + deflate.flush()
            + struct.pack("<II", zlib.crc32(content), len(content) & 0xFFFFFFFF))


def tar_checksum(header):
    """A tar header with its checksum field filled in as GNU tar writes it."""
    header[148:156] = b" " * 8
    header[148:156] = b"%06o\0 " % sum(header)


def replace_in_tar(tar, name, change):
    """tar (a bytearray) with the file NAME's content given by change(content), its
    header's size and checksum to match; the members after it move as they are."""
    at = 0
    while at + TAR_BLOCK <= len(tar) and any(tar[at:at + TAR_BLOCK]):
        header = bytearray(tar[at:at + TAR_BLOCK])
        if header[156:157] in (b"x", b"g", b"L", b"K"):
            raise ValueError("a tar of extended headers or long names")
        size = int(header[124:136].rstrip(b"\0 ") or b"0", 8)
        padded = -(-size // TAR_BLOCK) * TAR_BLOCK
        start = at + TAR_BLOCK
        if header[:100].rstrip(b"\0").decode("utf-8") in (name, "./" + name):
            content = change(bytes(tar[start:start + size]))
            header[124:136] = b"%011o\0" % len(content)
            tar_checksum(header)
            block = bytes(header) + content + bytes(-len(content) % TAR_BLOCK)
            return tar[:at] + block + tar[start + padded:]
        at = start + padded
    raise ValueError(f"the tar holds no {name}")


def set_installed_size(data):
    """Gives the control file in the .deb in data the Installed-Size of its data.tar."""
    members = {name: (at, size) for name, at, size in ar_members(data)}
    data_tar = next((name for name in members if name.startswith("data.tar")), None)
    if "control.tar.gz" not in members or data_tar is None:
        raise ValueError("no control.tar.gz or data.tar in the .deb")
    at, size = members[data_tar]
    kib = installed_size(bytes(data[at + AR_HEADER:at + AR_HEADER + size]))

    def fixed(control):
        text, count = re.subn(rb"^Installed-Size: \d+$", b"Installed-Size: %d" % kib,
                              control, flags=re.MULTILINE)
        if count != 1:
            raise ValueError(f"the control file has {count} Installed-Size fields")
        return text

    at, size = members["control.tar.gz"]
    tar, header = gunzip(bytes(data[at + AR_HEADER:at + AR_HEADER + size]))
    member = gzip(replace_in_tar(bytearray(tar), "control", fixed), header)
    ar_header = bytearray(data[at:at + AR_HEADER])
    ar_header[AR_SIZE] = b"%-10d" % len(member)
    data[at:at + AR_HEADER + size + size % 2] = \
        ar_header + member + (b"\n" if len(member) % 2 else b"")


def main(paths):
    for path in paths:
        with open(path, "rb") as package:
            data = bytearray(package.read())
        size = len(data)
        if path.endswith(".zip"):
            normalise_zip(data)
            assert len(data) == size
        elif path.endswith(".deb"):
            normalise_deb(data)
        elif path.endswith(".msi"):
            continue
        else:
            raise SystemExit(f"{path}: not a .zip, .deb or .msi")
        with open(path, "wb") as package:
            package.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
