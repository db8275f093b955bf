"""A window's whole picture read from a virtual X server's screen dump: kept, or awaited again.

  WindowPicture.py keep <xwd> <x> <y> <w> <h> <file>             the picture into <file> (raw RGB rows)
  WindowPicture.py shown <xwd> <x> <y> <w> <h> <seconds>          waits until the window shows a picture: at
                                                                  least half its pixels not black
  WindowPicture.py same <xwd> <x> <y> <w> <h> <file> <seconds>    waits until the window shows the kept picture
                                                                  again: no pixel off by more than 12 in a channel

The waits read the dump every 100 ms; exit status 0 once it holds, 1 when the seconds have passed (what the
window last showed is printed: the share of black pixels, or how many differ and where the first does).
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TitleFrame import read_xwd  # noqa: E402


def picture(path, box):
    width, height, pixel = read_xwd(path, *box)
    return width, height, [pixel(x, y) for y in range(height) for x in range(width)]


def await_true(seconds, test):
    deadline = time.monotonic() + seconds
    while True:
        held, said = test()
        if held:
            return 0
        if time.monotonic() > deadline:
            print("WindowPicture: " + said)
            return 1
        time.sleep(0.1)


def main():
    command, path = sys.argv[1], sys.argv[2]
    box = [int(v) for v in sys.argv[3:7]]
    if command == "keep":
        _, _, pixels = picture(path, box)
        with open(sys.argv[7], "wb") as out:
            out.write(bytes(c for p in pixels for c in p))
        return 0
    if command == "shown":
        def shown():
            _, _, pixels = picture(path, box)
            black = sum(1 for p in pixels if max(p) <= 8)
            return black * 2 <= len(pixels), "%d of %d pixels are black" % (black, len(pixels))
        return await_true(float(sys.argv[7]), shown)
    if command == "same":
        kept = open(sys.argv[7], "rb").read()
        width = box[2]

        def same():
            _, _, pixels = picture(path, box)
            if len(kept) != 3 * len(pixels):
                return False, "the kept picture is not of this window's size"
            off = [i for i, p in enumerate(pixels) if any(abs(p[c] - kept[3 * i + c]) > 12 for c in range(3))]
            if not off:
                return True, ""
            first = off[0]
            return False, "%d of %d pixels differ from the kept picture; the first, (%d, %d), is %s, was %s" % (
                len(off), len(pixels), first % width, first // width, pixels[first], tuple(kept[3 * first:3 * first + 3]))
        return await_true(float(sys.argv[8]), same)
    sys.exit("WindowPicture: not a command: %s" % command)


if __name__ == "__main__":
    sys.exit(main())
