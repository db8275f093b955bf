"""Checks that the title's version line stands clear of the 3D arm at the screen's lower left.

  TitleVersionLine.py <frame.png>

In the left 22 hundredths of the lower half of the frame, the arm is drawn in cyan (red low, green and blue high) and
the version line in a pale grey-blue (every channel high, blue the highest, red and green within 40 of each
other). The bounding boxes of the two kinds of pixel must not meet; both must be there.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "demos"))
from png import decode_png  # noqa: E402


def main():
    width, height, step, rows = decode_png(sys.argv[1])
    arm, text = [], []
    for y in range(height // 2, height):
        row = rows[y]
        for x in range(width * 22 // 100):
            r, g, b = row[step * x:step * x + 3]
            if r < 110 and g > 150 and b > 150:
                arm.append((x, y))
            elif r > 120 and g > 120 and b > 140 and b >= r and b >= g and abs(r - g) < 40 and b - r < 60:
                text.append((x, y))
    if len(arm) < 50 or len(text) < 20:
        sys.exit("arm pixels %d, version pixels %d: not the title's lower left" % (len(arm), len(text)))

    def box(points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return min(xs), min(ys), max(xs), max(ys)
    a, t = box(arm), box(text)
    print("arm %s, version line %s" % (a, t))
    if a[0] <= t[2] and t[0] <= a[2] and a[1] <= t[3] and t[1] <= a[3]:
        sys.exit("the version line %s overlaps the arm %s" % (t, a))


main()
