# The PNG reader the player sessions' checkers share: 8-bit RGBA or RGB (read as opaque), every filter kind.
# The player's frames are written unfiltered, so their rows cost one slice each; the filters other writers
# use are undone a row at a time without a Python step per byte where the filter allows it.
import struct
import zlib
from itertools import accumulate


def _undo_sub(row, step):
    # Each byte adds the one a pixel to its left: per channel a running sum, modulo 256.
    out = bytearray(len(row))
    for channel in range(step):
        out[channel::step] = bytes(v & 255 for v in accumulate(row[channel::step]))
    return out


def _undo_up(row, previous):
    # Byte-wise sums modulo 256 done on the rows as two big integers, carries kept inside each byte.
    n = len(row)
    a, b = int.from_bytes(row, "little"), int.from_bytes(previous, "little")
    low, high = int.from_bytes(b"\x7f" * n, "little"), int.from_bytes(b"\x80" * n, "little")
    return bytearray((((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(n, "little"))


def _undo_average_or_paeth(kind, row, previous, step):
    # One channel at a time, its left byte (as undone) and the one above that kept in locals: a third less
    # time than indexing three neighbours a byte. Before the row's first pixel both are 0, and the predictor
    # then gives the byte above, as the filter's definition has it.
    row = bytearray(row)
    n = len(row)
    for channel in range(step):
        left = corner = 0
        for x in range(channel, n, step):
            up = previous[x]
            if kind == 3:
                left = (row[x] + ((left + up) >> 1)) & 255
            else:
                # |p - left|, |p - up| and |p - corner| for p = left + up - corner.
                pa = up - corner
                pb = left - corner
                pc = pa + pb
                if pa < 0:
                    pa = -pa
                if pb < 0:
                    pb = -pb
                if pc < 0:
                    pc = -pc
                left = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            row[x] = left
            corner = up
    return row


def decode_png(path):
    """(width, height, channels, rows): rows top first, each `width * channels` bytes."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG file"
    at, idat, header = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body[:13])
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    assert header is not None, path + ": no header"
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": not 8-bit RGBA or RGB, not interlaced"
    step = 4 if colour == 6 else 3
    stride = width * step
    raw = zlib.decompress(b"".join(idat))
    assert len(raw) >= height * (stride + 1), path + ": image data too short"
    previous = bytes(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], raw[start + 1:start + 1 + stride]
        if kind == 0:
            row = line
        elif kind == 1:
            row = _undo_sub(line, step)
        elif kind == 2:
            row = _undo_up(line, previous)
        elif kind in (3, 4):
            row = _undo_average_or_paeth(kind, line, previous, step)
        else:
            raise AssertionError("%s: filter %d in row %d" % (path, kind, y))
        rows.append(bytes(row))
        previous = row
    return width, height, step, rows


def read_png(path):
    """(width, height, pixel) where pixel(x, y) is the (r, g, b, a) at x from the left, y from the bottom."""
    width, height, step, rows = decode_png(path)

    def pixel(x, y):
        row = rows[height - 1 - y]
        if step == 3:
            return tuple(row[3 * x:3 * x + 3]) + (255,)
        return tuple(row[4 * x:4 * x + 4])

    return width, height, pixel


def near(a, b, tolerance=2):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
