"""The times of the files in the cabinets of an MSI file, changed in place.

wixl packs each file into the cabinet (MS-CAB) with the time that stat() gives for
it, which follows the file system and, under faketime, the faked clock (Debian 13's
libfaketime fakes statx(), which GLib reads the times with). make_msi.py gives
every file in the cabinet SOURCE_DATE_EPOCH's time instead. The time is in the
cabinet's list of files (CFFILE), which no checksum covers; sizes do not change,
nothing else in the file moves.
"""

import struct
import time

import msi_summary

SIGNATURE = b"MSCF"
HEADER = 36  # CFHEADER, without its optional fields
FILE_ENTRY = 16  # CFFILE, without its name


def dos_time(seconds):
    """(date, time) of an MS-DOS time stamp: UTC, to two seconds, from 1980 to 2107."""
    utc = time.gmtime(seconds)
    if not 1980 <= utc.tm_year <= 2107:
        raise ValueError(f"{seconds}: outside the years an MS-DOS time can hold (1980-2107)")
    return ((utc.tm_year - 1980) << 9 | utc.tm_mon << 5 | utc.tm_mday,
            utc.tm_hour << 11 | utc.tm_min << 5 | utc.tm_sec // 2)


def set_file_times(data, seconds):
    """Gives every file in every cabinet in the MSI held in the bytearray data the
    time `seconds` (seconds since 1970, UTC). Returns the names of the files."""
    stamp = struct.pack("<HH", *dos_time(seconds))
    names = []
    for pieces in msi_summary.CompoundFile(bytes(data)).streams().values():
        cabinet = msi_summary.read_pieces(data, pieces)
        if not cabinet.startswith(SIGNATURE):
            continue
        if len(cabinet) < HEADER:
            raise ValueError("a cabinet shorter than its header")
        (first_file,) = struct.unpack_from("<I", cabinet, 16)
        (files,) = struct.unpack_from("<H", cabinet, 28)
        at = first_file
        for _ in range(files):
            name_end = cabinet.find(b"\0", at + FILE_ENTRY)
            if name_end < 0:
                raise ValueError("a cabinet's list of files runs past its end")
            # size, offset in the folder, folder index, date, time, attributes, name
            msi_summary.write_pieces(data, pieces, at + 10, stamp)
            names.append(cabinet[at + FILE_ENTRY:name_end].decode("utf-8", "replace"))
            at = name_end + 1
    if not names:
        raise ValueError("the MSI holds no cabinet, or one without files")
    return names
