"""Checks that a picture of the player shows its title scene with the language panel open.

  TitleFrame.py png <file>                  the last frame a headless run wrote (8-bit RGBA)
  TitleFrame.py xwd <file> <x> <y> <w> <h>  the window's rectangle of an X server's screen dump (XWD)

The title camera clears to its background colour (0.06, 0.08, 0.16: bytes 15, 20, 41), which the corners
show; the scene covers the centre. The UI is 640 units high over the picture's height, from the centre: the
language panel's left button "English" (240 x 64 at (-150, -20)) carries a white label, and boxes of the
label's size left of the buttons and below the left one hold no white.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "demos"))
from png import decode_png  # noqa: E402

CLEAR = (15, 20, 41)


def read_png(path):
    width, height, step, rows = decode_png(path)

    def pixel(x, y):
        return tuple(rows[y][step * x:step * x + 3])
    return width, height, pixel


def read_xwd(path, left, top, width, height):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, screen_w, screen_h = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colours = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        sys.exit("XWD version %d, format %d, %d bits a pixel: not a 32-bit screen dump" %
                 (version, pixmap_format, bits_per_pixel))
    if left < 0 or top < 0 or left + width > screen_w or top + height > screen_h:
        sys.exit("the window %d, %d, %d x %d is not on the %d x %d screen" % (left, top, width, height, screen_w, screen_h))
    start = header_size + 12 * colours
    order = "<I" if byte_order == 0 else ">I"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return ((value & mask) >> shift) * 255 // (mask >> shift)

    def pixel(x, y):
        at = start + (top + y) * bytes_per_line + 4 * (left + x)
        value = struct.unpack(order, data[at:at + 4])[0]
        return tuple(channel(value, mask) for mask in masks)
    return width, height, pixel


def main():
    if sys.argv[1] == "png":
        width, height, pixel = read_png(sys.argv[2])
    else:
        width, height, pixel = read_xwd(sys.argv[2], *(int(v) for v in sys.argv[3:7]))

    def near(a, b):
        return all(abs(p - q) <= 2 for p, q in zip(a, b))
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        if not near(pixel(x, y), CLEAR):
            sys.exit("corner %d, %d is %s, not the clear colour" % (x, y, pixel(x, y)))
    if near(pixel(width // 2, height // 2), CLEAR):
        sys.exit("the centre shows the clear colour, no scene")
    scale = height / 640.0
    box_w, box_h = int(120 * scale), int(24 * scale)

    def white(x0, y0):
        return sum(1 for x in range(x0, x0 + box_w) for y in range(y0, y0 + box_h) if min(pixel(x, y)) >= 200)
    cx, cy = int(width / 2 - 150 * scale), int(height / 2 + 20 * scale)
    label = white(cx - box_w // 2, cy - box_h // 2)
    if label < 25 * scale * scale:
        sys.exit("%d white pixels around the language button's label at %d, %d" % (label, cx, cy))
    for x0, y0 in ((cx - box_w // 2 - int(280 * scale), cy - box_h // 2), (cx - box_w // 2, cy - box_h // 2 + int(50 * scale))):
        if white(x0, y0) > 0:
            sys.exit("white pixels beside the language button at %d, %d" % (x0, y0))
    print("TitleFrame: %d x %d, clear corners, the scene in the centre, the language panel's label (%d white pixels)" %
          (width, height, label))


if __name__ == "__main__":
    main()
