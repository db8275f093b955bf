#!/usr/bin/env python3
"""The battle HUD's potion button in a story battle (a new game: ten potions) on a 4:3 screen (852 x 640 points)
and a 16:9 one (1136 x 640), at a pixel a point (the UI's 640 units a pixel each): the walk from the title to the
battle of stage 101, then 300 ticks, the opening over and the HUD in place; the last frame is read back.

The button is a round pad of 80 units with the potion's icon on it, beside the screen's top left corner below
the hero's skill points' bar: its centre 111 from the left edge and 170 down from the top on every shape (the
bars above it keep their places from that corner). The icon is found as the pixels of its light blue flask
(#66ccff), which nothing else of the frame shows, in the screen's left 200 columns: at least 400 of them (the
flask is about 32 pixels across), their middle within 4 pixels of (111, 170). On a 4:3 screen the button once
went down with the HUD's layout offset (156 units) and stood at the left edge's middle, 326 down.

Usage: PotionPlaceFrame.py <player> <data folder> <work folder>. Exit status 77 without an
OpenGL ES context."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

SHAPES = ((852, 640), (1136, 640))
# Where the button's centre stands from the top left corner, in pixels, and how far its icon may lie from it.
CENTRE = (111, 170)
NEAR = 4
FLASK = (0x66, 0xCC, 0xFF)


class Args:
    pass


def flask_pixels(rows, channels, h, tolerance=12):
    found = []
    for y in range(h):
        row = rows[y]
        for x in range(200):
            if all(abs(row[channels * x + c] - FLASK[c]) <= tolerance for c in range(3)):
                found.append((x, y))
    return found


def main():
    args = Args()
    args.player, args.data, args.work = sys.argv[1:4]
    args.test_data, args.without_backing, args.language = "", "", "en"
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    steps = ScreenCheckSession.battle_walk("en") + [("", "ticks:300")]
    faults = []
    for width, height in SHAPES:
        shape = "%dx%d" % (width, height)
        args.screen, args.scale = (width, height), "1"
        frame = os.path.join(args.work, "battle-%s.png" % shape)
        status, _ = ScreenCheckSession.play(args, "battle", steps, "i\tbattle.TutorialDone\t1\n", False, False,
                                            os.path.join(args.work, "battle-" + shape), frame)
        if status == 77:
            print("PotionPlaceFrame: no OpenGL ES context here: skipped")
            return 77
        if status != 0 or not os.path.exists(frame):
            faults.append("%s: the battle run ended with status %d" % (shape, status))
            continue
        w, h, channels, rows = decode_png(frame)
        if (w, h) != (width, height):
            faults.append("%s: a %d x %d frame" % (shape, w, h))
            continue
        flask = flask_pixels(rows, channels, h)
        if len(flask) < 400:
            faults.append("%s: no potion icon at the screen's left (%d pixels of its flask)" % (shape, len(flask)))
            continue
        x = sum(p[0] for p in flask) / len(flask)
        y = sum(p[1] for p in flask) / len(flask)
        off = ((x - CENTRE[0]) ** 2 + (y - CENTRE[1]) ** 2) ** 0.5
        if off > NEAR:
            faults.append("%s: the potion button's icon centred at (%.0f, %.0f), %.0f pixels from (%d, %d)"
                          % (shape, x, y, off, CENTRE[0], CENTRE[1]))
        print("PotionPlaceFrame: %s: the potion's icon (%d pixels) centred at (%.1f, %.1f)" % (shape, len(flask), x, y))
    for fault in faults:
        print("PotionPlaceFrame: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
