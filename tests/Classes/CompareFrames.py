"""Compares the last frames of two headless runs (8-bit RGBA PNG files) drawn by two graphics devices.

  CompareFrames.py <first.png> <second.png> <least share>

Both frames must have the same size and the same colour at the four corners (the camera's clear, exactly);
the share of pixels whose channels all differ by at most 8 must be at least <least share> (0..1). Prints the
share.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TitleFrame import read_png  # noqa: E402

TOLERANCE = 8


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    w1, h1, first = read_png(sys.argv[1])
    w2, h2, second = read_png(sys.argv[2])
    least = float(sys.argv[3])
    if (w1, h1) != (w2, h2):
        sys.exit("sizes differ: %d x %d and %d x %d" % (w1, h1, w2, h2))
    for x, y in ((0, 0), (w1 - 1, 0), (0, h1 - 1), (w1 - 1, h1 - 1)):
        if first(x, y) != second(x, y):
            sys.exit("corner %d, %d differs: %s and %s" % (x, y, first(x, y), second(x, y)))
    close = sum(1 for y in range(h1) for x in range(w1)
                if max(abs(a - b) for a, b in zip(first(x, y), second(x, y))) <= TOLERANCE)
    share = close / float(w1 * h1)
    print("CompareFrames: %d x %d, corners equal, %.3f of the pixels within %d levels" % (w1, h1, share, TOLERANCE))
    if share < least:
        sys.exit("only %.3f of the pixels agree, at least %.3f expected" % (share, least))


main()
