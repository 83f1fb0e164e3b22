"""Reads a Windows version record (VS_VERSIONINFO) as the resource stores it."""

import struct


def _align(offset):
    return (offset + 3) & ~3


def _read_key(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def parse_block(data, offset=0):
    """One block: (key, value, children). A text value is decoded; a binary value
    stays bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key, at = _read_key(data, offset + 6)
    at = _align(at)
    if kind == 1:  # text: the length counts UTF-16 characters, the final zero too
        raw = data[at:at + value_length * 2]
        value = raw.decode("utf-16-le").rstrip("\0")
        at += value_length * 2
    else:
        value = bytes(data[at:at + value_length])
        at += value_length
    children = []
    at = _align(at)
    while at < end:
        child, at = parse_block(data, at)
        children.append(child)
        at = _align(at)
    return (key, value, children), end


def fixed_info(value):
    """The numbers of VS_FIXEDFILEINFO, by name."""
    names = ["signature", "struct_version", "file_ms", "file_ls", "product_ms", "product_ls",
             "flags_mask", "flags", "os", "type", "subtype", "date_ms", "date_ls"]
    return dict(zip(names, struct.unpack_from("<13I", value)))


def version_text(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
