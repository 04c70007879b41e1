#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's icon, a piece of three coloured cells standing on a dark board, as
packaging/temiros.svg (the desktop entry's) and packaging/temiros.ico (the Windows programs'),
both from the one grid of squares below. Run it again after changing the picture; with a folder
as its argument it writes the two files there instead."""
import pathlib
import struct
import sys
import zlib

ROOT = (pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else
        pathlib.Path(__file__).resolve().parent.parent / "packaging")
UNITS = 16  # the picture is a 16 x 16 grid of squares

BOARD = (0x00, 0x00, 0xAA)
EDGE = (0x55, 0x55, 0xFF)
# The three cells of the piece, top to bottom: each a face and its lighter top-left rim.
CELLS = [((0xAA, 0x00, 0x00), (0xFF, 0x55, 0x55)),
         ((0xAA, 0x55, 0x00), (0xFF, 0xFF, 0x55)),
         ((0x00, 0xAA, 0x00), (0x55, 0xFF, 0x55))]


def squares():
    """(x, y, width, height, colour) in grid units, drawn in order."""
    out = [(0, 0, 16, 16, EDGE), (1, 1, 14, 14, BOARD)]
    # Rows 1, 6 and 10, of 5, 4 and 5 units: the cells fill the board's height.
    for (face, rim), y, height in zip(CELLS, (1, 6, 10), (5, 4, 5)):
        out.append((4, y, 8, height, rim))
        out.append((5, y + 1, 7, height - 1, face))
    return out


def svg():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16"'
             ' shape-rendering="crispEdges">']
    for x, y, w, h, (r, g, b) in squares():
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}"'
                     f' fill="#{r:02X}{g:02X}{b:02X}"/>')
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


def pixels(size):
    """Rows of (r, g, b, a), top row first."""
    grid = [[(0, 0, 0, 0)] * UNITS for _ in range(UNITS)]
    for x, y, w, h, (r, g, b) in squares():
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                grid[yy][xx] = (r, g, b, 255)
    return [[grid[y * UNITS // size][x * UNITS // size] for x in range(size)]
            for y in range(size)]


def bmp_entry(size):
    """An icon image as Windows keeps it: a BITMAPINFOHEADER of twice the height, BGRA rows
    bottom up, then the (unused, all clear) AND mask."""
    rows = pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + body + bytes(mask_row * size)


def png_entry(size):
    rows = pixels(size)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico():
    images = [(s, bmp_entry(s)) for s in (16, 32, 48)] + [(256, png_entry(256))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


ROOT.mkdir(exist_ok=True)
(ROOT / "temiros.svg").write_text(svg())
(ROOT / "temiros.ico").write_bytes(ico())
