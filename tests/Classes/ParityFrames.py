"""Compares the last frames of two headless runs (8-bit RGBA PNG files) drawn by two graphics devices.

  ParityFrames.py <first.png> <second.png> <name>

The frames must have the same size, and at most 0.5% of their pixels may differ by more than 32 levels in
any colour channel. Prints that share.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TitleFrame import read_png  # noqa: E402

LEVELS = 32
MOST_SHARE = 0.005


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    w1, h1, first = read_png(sys.argv[1])
    w2, h2, second = read_png(sys.argv[2])
    name = sys.argv[3]
    if (w1, h1) != (w2, h2):
        sys.exit("%s: sizes differ: %d x %d and %d x %d" % (name, w1, h1, w2, h2))
    differing = sum(1 for y in range(h1) for x in range(w1)
                    if max(abs(a - b) for a, b in zip(first(x, y)[:3], second(x, y)[:3])) > LEVELS)
    share = differing / float(w1 * h1)
    print("%s: %.2f%% of the pixels differ by more than %d levels" % (name, 100.0 * share, LEVELS))
    if share > MOST_SHARE:
        sys.exit("%s: more than %.1f%% of the pixels differ" % (name, 100.0 * MOST_SHARE))


if __name__ == "__main__":
    main()
