"""Counts the battle frame's objects from its pixels, so the two sides of BattleAgainstPeer.sh can be seen to
draw the same load.

  FrameCensus.py <frame.png> [<frame.png> ...]

Per frame one line: "<name>: <w>x<h>, <n> slimes, <n> bats, <n> shots, <n> popups". Each kind is the set of
pixels within TOLERANCE of its key colour (the sample data's own colours: the slime's and the bat's bodies,
the shot's star as it lies over the hills, the damage popups' yellow), counted as 4-connected pieces of at
least its least area; a popup's glyphs (pieces within GAP pixels of each other along a line) count as one
popup (a popup drawn larger as it appears spaces its digits wider). The hero's companion is a small bat and
counts among the bats. The peer's scene (GodotBattle/battle.gd) paints its objects in the same colours.
Objects drawn over one another count as one: the figure is what the frame shows, not what was placed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "Classes", "demos"))
from png import decode_png  # noqa: E402

TOLERANCE = 10
GAP = 16
# name, key colour, least area of a piece
KINDS = (
    ("slimes", (0x33, 0xC7, 0xB2), 300),
    ("bats", (0x94, 0x66, 0xA8), 150),
    ("shots", (0x80, 0xC1, 0x8C), 40),
    ("popups", (0xFF, 0xF2, 0x66), 6),
)


def pieces(width, height, inside):
    """The 4-connected pieces of the pixels for which inside(index) holds: a list of (area, x0, y0, x1, y1)."""
    seen = bytearray(width * height)
    found = []
    for start in range(width * height):
        if seen[start] or not inside[start]:
            continue
        seen[start] = 1
        stack = [start]
        area = 0
        x0 = y0 = 1 << 30
        x1 = y1 = -1
        while stack:
            i = stack.pop()
            area += 1
            y, x = divmod(i, width)
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for j in (i - 1 if x > 0 else -1, i + 1 if x + 1 < width else -1, i - width, i + width):
                if 0 <= j < width * height and not seen[j] and inside[j]:
                    seen[j] = 1
                    stack.append(j)
        found.append((area, x0, y0, x1, y1))
    return found


def grouped(boxes, gap):
    """Boxes joined when they overlap vertically and lie within `gap` pixels of each other across: the count."""
    groups = []
    for box in sorted(boxes, key=lambda b: b[1]):
        for g in groups:
            if box[2] <= g[4] and box[4] >= g[2] and box[1] - g[3] <= gap:
                g[1], g[2], g[3], g[4] = min(g[1], box[1]), min(g[2], box[2]), max(g[3], box[3]), max(g[4], box[4])
                break
        else:
            groups.append(list(box))
    return len(groups)


def census(path):
    width, height, step, rows = decode_png(path)
    counts = []
    for name, key, least in KINDS:
        inside = bytearray(width * height)
        for y in range(height):
            row = rows[y]
            base = y * width
            for x in range(width):
                k = step * x
                if (abs(row[k] - key[0]) <= TOLERANCE and abs(row[k + 1] - key[1]) <= TOLERANCE and
                        abs(row[k + 2] - key[2]) <= TOLERANCE):
                    inside[base + x] = 1
        found = [p for p in pieces(width, height, inside) if p[0] >= least]
        if name == "popups":
            counts.append((name, grouped(found, GAP)))
        else:
            counts.append((name, len(found)))
    return width, height, counts


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        width, height, counts = census(path)
        print("%s: %dx%d, %s" % (os.path.basename(path), width, height,
                                 ", ".join("%d %s" % (n, name) for name, n in counts)))


if __name__ == "__main__":
    main()
