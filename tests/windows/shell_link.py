#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints what a Windows shortcut (.lnk, a Shell Link file) starts, one field a line:
target=PATH, arguments=TEXT, start_in=FOLDER."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def read(path):
    data = open(path, "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError(f"{path}: not a shell link")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, base = struct.unpack_from("<IIIII", data, at)
        if info_flags & 0x1:  # a volume and a local base path
            end = data.index(b"\0", at + base)
            target = data[at + base:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
        at += size
    strings = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "start_in"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON, "icon")):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        at += 2
        width = 2 if flags & IS_UNICODE else 1
        raw = data[at:at + count * width]
        strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
        at += count * width
    return target, strings


target, strings = read(sys.argv[1])
print(f"target={target}")
print(f"arguments={strings.get('arguments', '')}")
print(f"start_in={strings.get('start_in', '')}")
