#!/usr/bin/env python3
"""Reads screenshots of the window mode: an X window dump (xwd) as PNG, or as the screen's text.

  vga_screen.py png DUMP PNG            the dump as a PNG picture
  vga_screen.py text DUMP [--aspect]    the 80 x 25 screen in the dump as 25 lines of text
  vga_screen.py cells DUMP [--aspect] COLUMN,ROW ...
                                        each cell as "character foreground background cursor"
  vga_screen.py close WINDOW            asks the window to close, as a window manager does
                                        (WM_DELETE_WINDOW), on the display in $DISPLAY

Reading the text checks every pixel: the screen is found where the window puts it (the largest
whole scale that fits, centred), each 9 x 16 cell must show exactly two colours of the VGA
palette (or one) in the pattern of a glyph of the console fonts, and the ninth column must
follow the VGA's rule. A cell that does not is shown as "?" and counted on stderr, and the
exit status is then 1.
"""
import gzip
import struct
import sys
import zlib

FONT_DIRECTORY = "/usr/share/consolefonts"
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
COLUMNS, ROWS, CELL_W, CELL_H = 80, 25, 9, 16
FRAME_W, FRAME_H, ASPECT_H = 720, 400, 540


class Image:
    """Pixels as 0xRRGGBB, decoded from the dump's rows when asked for."""

    def __init__(self, width, height, pixel_of_row):
        self.width, self.height, self.pixel_of_row = width, height, pixel_of_row

    def row(self, y, xs=None):
        return self.pixel_of_row(y, range(self.width) if xs is None else xs)


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit("vga_screen: only 24- and 32-bit ZPixmap dumps are read (this one: %d bits)" %
                 bits_per_pixel)
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)

    def pixel_of_row(y, xs):
        start = offset + y * bytes_per_line
        out = []
        for x in xs:
            p = int.from_bytes(data[start + x * step:start + (x + 1) * step], order)
            out.append(((p & red_mask) >> rs) << 16 | ((p & green_mask) >> gs) << 8 |
                       ((p & blue_mask) >> bs))
        return out

    return Image(width, height, pixel_of_row)


def write_png(image, path):
    raw = bytearray()
    for y in range(image.height):
        raw.append(0)
        for p in image.row(y):
            raw += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def read_psf(path):
    """Glyph bitmaps (tuples of 16 rows) and, per glyph, the characters it shows."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, offset, row_bytes = (512 if mode & 1 else 256), 4, 1
        has_table = mode & 6
    elif data[:4] == b"\x72\xb5\x4a\x86":
        offset, flags, count, size, height, width = struct.unpack_from("<6I", data, 8)
        row_bytes = (width + 7) // 8
        has_table = flags & 1
    else:
        sys.exit("vga_screen: %s is not a PSF font" % path)
    glyphs = [tuple(data[offset + (g * height + y) * row_bytes] for y in range(height))
              for g in range(count)]
    characters = [[] for _ in range(count)]
    if has_table and data[:2] == b"\x36\x04":
        at, g, in_sequence = offset + count * height, 0, False
        while at + 1 < len(data) and g < count:
            v = data[at] | data[at + 1] << 8
            at += 2
            if v == 0xFFFF:
                g, in_sequence = g + 1, False
            elif v == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                characters[g].append(chr(v))
    return glyphs, characters


def screen_glyphs():
    """Bitmap -> (character, byte) of the screen's code page: code page 437 from default8x16,
    the Cyrillic letters of code page 866 from cp866-8x16."""
    glyphs, characters = read_psf(FONT_DIRECTORY + "/default8x16.psf.gz")
    cyrillic, _ = read_psf(FONT_DIRECTORY + "/cp866-8x16.psf.gz")
    table = {}
    for byte in list(range(0x80, 0xB0)) + list(range(0xE0, 0xF2)):
        table.setdefault(cyrillic[byte], (bytes([byte]).decode("cp866"), byte))
    for byte in range(256):
        if byte in range(0x80, 0xB0) or byte in range(0xE0, 0xF2):
            continue
        shown = characters[byte][0] if characters[byte] else bytes([byte]).decode("cp437")
        # Latin letters keep their own name where a Cyrillic letter looks the same.
        table[glyphs[byte]] = (" " if byte in (0, 0x20, 0xFF) else shown, byte)
    return table


def placement(image, aspect):
    unit_h = ASPECT_H if aspect else FRAME_H
    scale = max(1, min(image.width // FRAME_W, image.height // unit_h))
    width, height = FRAME_W * scale, unit_h * scale
    return (image.width - width) // 2, (image.height - height) // 2, width, height


def frame_pixels(image, aspect):
    """The 720 x 400 frame as the window scaled it (one target pixel per frame pixel)."""
    px, py, width, height = placement(image, aspect)
    xs = [px + (x * width + FRAME_W - 1) // FRAME_W for x in range(FRAME_W)]
    ys = [py + (y * height + FRAME_H - 1) // FRAME_H for y in range(FRAME_H)]
    return [image.row(y, xs) for y in ys]


CURSOR_LINES = (13, 14)


def decode_cell(frame, table, column, row):
    """(character, foreground, background, cursor shown) or None when the pixels are no glyph.
    The underline cursor sets the eight dots of its two scan lines in the ink."""
    pixels = [frame[row * CELL_H + y][column * CELL_W:(column + 1) * CELL_W] for y in range(CELL_H)]
    colours = sorted({p for line in pixels for p in line})
    if any(c not in PALETTE for c in colours) or len(colours) > 2:
        return None
    indices = [PALETTE.index(c) for c in colours]
    if len(indices) == 1:
        return (" ", None, indices[0], False)
    for fg, bg in ((indices[0], indices[1]), (indices[1], indices[0])):
        ink = PALETTE[fg]
        bitmap = tuple(sum(0x80 >> x for x in range(8) if line[x] == ink) for line in pixels)
        candidates = [(table.get(bitmap), False)]
        if all(bitmap[y] == 0xFF for y in CURSOR_LINES):
            for glyph, found in table.items():
                if all(glyph[y] == bitmap[y] for y in range(CELL_H) if y not in CURSOR_LINES):
                    candidates.append((found, glyph != bitmap))
        for found, cursor in candidates:
            if found is None:
                continue
            ch, byte = found
            line_graphics = 0xC0 <= byte <= 0xDF
            ninth_ok = all(line[8] == (line[7] if line_graphics else PALETTE[bg]) for line in pixels)
            if ninth_ok:
                return (ch, fg, bg, cursor)
    return None


def close_window(window):
    """Sends the window the WM_DELETE_WINDOW message of its WM_PROTOCOLS, through Xlib."""
    import ctypes
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]  # the size of an XEvent

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("vga_screen: cannot open the display")
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = window
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def main():
    args = sys.argv[1:]
    if len(args) >= 3 and args[0] == "png":
        write_png(read_xwd(args[1]), args[2])
        return 0
    if len(args) == 2 and args[0] == "close":
        close_window(int(args[1], 0))
        return 0
    if len(args) >= 2 and args[0] in ("text", "cells"):
        aspect = "--aspect" in args
        rest = [a for a in args[2:] if a != "--aspect"]
        image = read_xwd(args[1])
        frame = frame_pixels(image, aspect)
        table = screen_glyphs()
        if args[0] == "cells":
            for spec in rest:
                column, row = (int(v) for v in spec.split(","))
                cell = decode_cell(frame, table, column, row)
                print("? ? ? ?" if cell is None else "%s %s %d %s" % (
                    cell[0], "-" if cell[1] is None else cell[1], cell[2],
                    "cursor" if cell[3] else "-"))
            return 0
        bad = 0
        for row in range(ROWS):
            line = ""
            for column in range(COLUMNS):
                cell = decode_cell(frame, table, column, row)
                bad += cell is None
                line += "?" if cell is None else cell[0]
            print(line)
        if bad:
            print("vga_screen: %d cells are no glyph of the screen's font" % bad, file=sys.stderr)
            return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
