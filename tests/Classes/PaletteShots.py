#!/usr/bin/env python3
"""The screen checks' palette frames (tools/screenshots.py's quantize and write_palette_png) on frames of
other sizes than that tool's own 568 x 320: a 4:3 frame (426 x 320, the screen check's `--screen 852x640`),
a 19.5:9 one (693 x 320) and a small one, each of a few flat colours. Each palette PNG is read back (its
header, palette and rows) and must have the frame's size and every pixel's own colour. Exit status 1 on a
fault."""
import os
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
import screenshots  # noqa: E402


def frame(width, height, channels):
    """Four flat quarters (red, green, blue, grey) and a white one-pixel frame around them."""
    quarters = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (90, 90, 90)]
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                colour = (255, 255, 255)
            else:
                colour = quarters[(2 if y >= height // 2 else 0) + (1 if x >= width // 2 else 0)]
            row += bytes(colour) + (b"\xff" if channels == 4 else b"")
        rows.append(bytes(row))
    return rows


def read_palette_png(path):
    data = open(path, "rb").read()
    at, idat, header, palette = 8, [], None, None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    width, height, depth, colour = header[:4]
    raw = zlib.decompress(b"".join(idat))
    rows = []
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        if len(line) != width + 1 or line[0] != 0:
            raise ValueError("row %d is not an unfiltered row of %d indices" % (y, width))
        rows.append([palette[i] for i in line[1:]])
    return width, height, depth, colour, rows


def main():
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for width, height, channels in [(426, 320, 4), (693, 320, 3), (40, 24, 4)]:
            rows = frame(width, height, channels)
            palette, indices = screenshots.quantize(rows, channels)
            path = os.path.join(work, "%dx%d.png" % (width, height))
            screenshots.write_palette_png(path, palette, indices)
            got_width, got_height, depth, colour, pixels = read_palette_png(path)
            if (got_width, got_height, depth, colour) != (width, height, 8, 3):
                faults.append("%dx%d: the PNG is %dx%d, depth %d, colour type %d" % (width, height, got_width,
                                                                                    got_height, depth, colour))
                continue
            wrong = [(x, y) for y in range(height) for x in range(width)
                     if pixels[y][x] != tuple(rows[y][x * channels:x * channels + 3])]
            if wrong:
                x, y = wrong[0]
                faults.append("%dx%d: %d pixels not their colour (first at (%d, %d): %s, not %s)" % (
                    width, height, len(wrong), x, y, pixels[y][x], tuple(rows[y][x * channels:x * channels + 3])))
    for fault in faults:
        print("PaletteShots: " + fault)
    print("PaletteShots: %s" % ("failed" if faults else "three frames of their own sizes, every pixel kept"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
