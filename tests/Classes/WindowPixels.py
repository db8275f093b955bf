"""Waits until a window on a virtual X server shows given colours, reading the server's screen dump.

  WindowPixels.py <xwd> <x> <y> <w> <h> <seconds> <check>...

Each check is `px,py=r,g,b` (the window's pixel px, py is within 12 of the colour in every channel) or
`px,py!=r,g,b` (it is not). Reads the dump every 50 ms until every check holds (exit status 0) or the
seconds have passed (exit status 1, the pixels last read printed).
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TitleFrame import read_xwd  # noqa: E402

CHECK = re.compile(r"^(\d+),(\d+)(!?=)(\d+),(\d+),(\d+)$")


def main():
    path = sys.argv[1]
    left, top, width, height = (int(v) for v in sys.argv[2:6])
    deadline = time.monotonic() + float(sys.argv[6])
    checks = []
    for text in sys.argv[7:]:
        match = CHECK.match(text)
        if not match:
            sys.exit("WindowPixels: not a check: %s" % text)
        x, y, op, r, g, b = match.groups()
        checks.append((int(x), int(y), op == "=", (int(r), int(g), int(b))))
    while True:
        _, _, pixel = read_xwd(path, left, top, width, height)
        seen = [(x, y, want, colour, pixel(x, y)) for x, y, want, colour in checks]
        if all(want == all(abs(p - q) <= 12 for p, q in zip(got, colour)) for x, y, want, colour, got in seen):
            return 0
        if time.monotonic() > deadline:
            for x, y, want, colour, got in seen:
                print("WindowPixels: (%d, %d) is %s, wanted %s%s" % (x, y, got, "" if want else "not ", colour))
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
