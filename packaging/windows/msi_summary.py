"""The summary information of an MSI file, read and changed in place; and where
any stream of it lies (see msi_cabinet.py).

An MSI is a compound file (the structured storage of COM); its summary
information is the stream "\\x05SummaryInformation", a property set. wixl writes
a random package code and the time of the making there; make_msi.py puts values
derived from the sources in their place. Values change, sizes do not: nothing
else in the file moves.
"""

import struct

SIGNATURE = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"
END_OF_CHAIN = 0xFFFFFFFE
STREAM_NAME = "\x05SummaryInformation"
STREAM = 2
DIRECTORY_ENTRY = 128

# Property identifiers and types of the summary information.
PACKAGE_CODE = 9  # PID_REVNUMBER: an MSI's package code
CREATED = 12  # PID_CREATE_DTM
LAST_SAVED = 13  # PID_LASTSAVE_DTM
VT_LPSTR = 0x1E
VT_FILETIME = 0x40
# FILETIME counts 100 ns from 1601-01-01 UTC.
FILETIME_AT_UNIX_EPOCH = 116444736000000000


class CompoundFile:
    """Where each stream of a compound file lies in its bytes."""

    def __init__(self, data):
        if data[:8] != SIGNATURE:
            raise ValueError("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_sector_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (fat_sectors, first_directory, _, self.mini_cutoff, first_mini_fat, mini_fat_sectors,
         first_difat, difat_sectors) = struct.unpack_from("<IIIIIIII", data, 0x2C)
        fat_list = list(struct.unpack_from("<109I", data, 0x4C))
        sector = first_difat
        for _ in range(difat_sectors):
            entries = struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
            fat_list += entries[:-1]
            sector = entries[-1]
        self.fat = []
        for sector in fat_list[:fat_sectors]:
            self.fat += struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
        self.mini_fat = []
        for sector in self.chain(first_mini_fat)[:mini_fat_sectors]:
            self.mini_fat += struct.unpack_from(f"<{self.sector_size // 4}I", data,
                                                self.offset(sector))
        directory = b"".join(self.sector(s) for s in self.chain(first_directory))
        self.entries = [directory[at:at + DIRECTORY_ENTRY]
                        for at in range(0, len(directory), DIRECTORY_ENTRY)]
        root = self.entries[0]
        self.mini_stream = [(self.offset(s), self.sector_size)
                            for s in self.chain(struct.unpack_from("<I", root, 116)[0])]

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def sector(self, sector):
        return self.data[self.offset(sector):self.offset(sector) + self.sector_size]

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        sectors = []
        while start != END_OF_CHAIN:
            if start >= len(table) or len(sectors) > len(table):
                raise ValueError("broken sector chain")
            sectors.append(start)
            start = table[start]
        return sectors

    def streams(self):
        """{name: [(offset, length)]} of every stream: the file's bytes that hold it,
        in order. (An MSI's tables and its cabinets and other files are streams of
        names in its own encoding; the summary information's is plain.)"""
        streams = {}
        for entry in self.entries:
            length = struct.unpack_from("<H", entry, 64)[0]
            if entry[66] != STREAM or length < 2:
                continue
            start, size = struct.unpack_from("<II", entry, 116)
            if size >= self.mini_cutoff:
                pieces = [(self.offset(s), self.sector_size) for s in self.chain(start)]
            else:
                pieces = [self.mini_offset(m * self.mini_sector_size)
                          for m in self.chain(start, self.mini_fat)]
            streams[entry[:length - 2].decode("utf-16-le", "surrogatepass")] = trim(pieces, size)
        return streams

    def stream_pieces(self, name):
        """[(offset, length)] of the file's bytes that hold the stream, in order."""
        pieces = self.streams().get(name)
        if pieces is None:
            raise ValueError(f"no stream {name!r}")
        return pieces

    def mini_offset(self, at):
        """(file offset, length) of the mini sector that starts at `at` in the mini stream."""
        sector, within = divmod(at, self.sector_size)
        return (self.mini_stream[sector][0] + within, self.mini_sector_size)


def trim(pieces, size):
    trimmed = []
    for offset, length in pieces:
        if size <= 0:
            break
        trimmed.append((offset, min(length, size)))
        size -= length
    return trimmed


def read_pieces(data, pieces):
    """The bytes of a stream that lies in data's pieces."""
    return b"".join(data[offset:offset + length] for offset, length in pieces)


def write_pieces(data, pieces, at, value):
    """Writes value at offset `at` of the stream that lies in data's pieces."""
    start = 0
    for offset, length in pieces:
        overlap_from, overlap_to = max(at, start), min(at + len(value), start + length)
        if overlap_from < overlap_to:
            data[offset + overlap_from - start:offset + overlap_to - start] = \
                value[overlap_from - at:overlap_to - at]
        start += length


class SummaryInformation:
    """The summary information stream of an MSI held in a bytearray; set_* change
    the bytearray in place."""

    def __init__(self, data):
        self.data = data
        self.pieces = CompoundFile(bytes(data)).stream_pieces(STREAM_NAME)
        stream = self.stream()
        (section,) = struct.unpack_from("<I", stream, 44)
        (count,) = struct.unpack_from("<I", stream, section + 4)
        self.properties = {}
        for index in range(count):
            identifier, offset = struct.unpack_from("<II", stream, section + 8 + 8 * index)
            self.properties[identifier] = section + offset

    def stream(self):
        return read_pieces(self.data, self.pieces)

    def write(self, at, value):
        """Writes value at offset `at` of the stream, across its pieces."""
        write_pieces(self.data, self.pieces, at, value)

    def typed(self, identifier, expected):
        at = self.properties.get(identifier)
        if at is None:
            raise ValueError(f"the summary information has no property {identifier}")
        (kind,) = struct.unpack_from("<I", self.stream(), at)
        if kind != expected:
            raise ValueError(f"property {identifier} is of type {kind:#x}, not {expected:#x}")
        return at + 4

    def package_code(self):
        at = self.typed(PACKAGE_CODE, VT_LPSTR)
        stream = self.stream()
        (size,) = struct.unpack_from("<I", stream, at)
        return stream[at + 4:at + 4 + size].rstrip(b"\0").decode("ascii")

    def set_package_code(self, code):
        text = "{" + str(code).upper() + "}"
        if len(self.package_code()) != len(text):
            raise ValueError(f"package code {self.package_code()!r} is not a GUID in braces")
        self.write(self.typed(PACKAGE_CODE, VT_LPSTR) + 4, text.encode("ascii"))

    def set_time(self, identifier, seconds):
        filetime = FILETIME_AT_UNIX_EPOCH + seconds * 10**7
        self.write(self.typed(identifier, VT_FILETIME), struct.pack("<Q", filetime))
