"""Checks that the title's lit 3D figures are not dotted by their own shadows ("shadow acne").

  TitleShadowDots.py <frame.png> [<limit>]

A face that shadows itself in a shadow map of too little bias shows rows of dark dots: one or two pixels under
seven tenths of the pixel before them, followed at once by a pixel within a tenth of that one again. Counted
along the rows of the lower left of the frame where the arm and its base stand (the left 22 hundredths of the
lower half, above the version line's rows); the figures' own stripes and edges are wider than that. More than
<limit> (default 6) such dots fail.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "demos"))
from png import decode_png  # noqa: E402


def main():
    width, height, step, rows = decode_png(sys.argv[1])
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    dots = 0
    for y in range(height // 2, height - 40):
        row = rows[y]
        lum = [0.299 * row[step * x] + 0.587 * row[step * x + 1] + 0.114 * row[step * x + 2]
               for x in range(width * 22 // 100)]
        for x in range(1, len(lum) - 2):
            before = lum[x - 1]
            if before < 40 or lum[x] >= 0.7 * before:
                continue
            for k in (1, 2):
                if all(lum[x + j] < 0.7 * before for j in range(k)) and 0.9 * before <= lum[x + k] <= 1.1 * before:
                    dots += 1
                    break
    print("dark dots on the title's figures: %d (at most %d)" % (dots, limit))
    if dots > limit:
        sys.exit("the title's figures are dotted by their own shadows: %d dots" % dots)


main()
