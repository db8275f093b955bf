"""Compares two read-back frames pixel for pixel, to show a change that cuts fill leaves the picture as it was.

  FrameCompare.py <before.png> <after.png>

Prints "<n> of <total> pixels differ" with, when any do, their bounding rectangle (x0,y0-x1,y1, top-left
origin) and the largest difference of one channel; exits 1 when any differ or the sizes do not match.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "Classes", "demos"))
from png import decode_png  # noqa: E402


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    w0, h0, c0, rows0 = decode_png(argv[1])
    w1, h1, c1, rows1 = decode_png(argv[2])
    if (w0, h0) != (w1, h1):
        print("FrameCompare: %dx%d against %dx%d" % (w0, h0, w1, h1))
        return 1
    differ, worst = 0, 0
    x0 = y0 = 1 << 30
    x1 = y1 = -1
    for y in range(h0):
        a, b = rows0[y], rows1[y]
        if a == b and c0 == c1:
            continue
        for x in range(w0):
            p = a[x * c0:x * c0 + 3]
            q = b[x * c1:x * c1 + 3]
            if p != q:
                differ += 1
                worst = max(worst, max(abs(i - j) for i, j in zip(p, q)))
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
    line = "%d of %d pixels differ" % (differ, w0 * h0)
    if differ:
        line += ", within %d,%d-%d,%d, largest channel difference %d" % (x0, y0, x1, y1, worst)
    print(line)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
