#!/usr/bin/env python3
"""The battle backdrop's hill strips meet without a step in the hills' line: the first start's walk to the
battle of stage 101 (the screen check's battle walk, a save past the tutorial) on a 19.5:9 screen, 1386 x 640
at a pixel a point, the HUD and its bars switched off (so that nothing but the hero stands in front of the
hills), its frame 400 ticks into the battle read back.

The camera stands where the opening leaves it, over the first strip's centre (the stage at x 4.2): the battle
camera shows 10 units over the 640 rows, 64 pixels a unit, so the strips before and after the first one meet
it 9.1 units either side of the screen's middle column (693), at x 110.6 and 1275.4 of the frame, each strip
18.2 units wide and as far from the next. About each meeting (40 columns either way) the hills' line is read
column by column: its top (the first green pixel from the top) and the foot of its dark outline (the first
pixel below that as light as the hills' fill). Along a hill both move by a pixel or two from one column to the
next (the line's steepest part climbs 0.4 of the picture's pixels a pixel); where two strips overlapped and
one strip's outline ran across the other's hill and broke off at its end, the outline's foot stepped by 8
rows from one column to the next.

Usage: BackdropSeamFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

# The HUD and the widgets of the UI root in front of the hills' rows.
HIDDEN = "BattleUI/HUD,BattleUI/Portrait,BattleUI/HpBar,BattleUI/SpBar,BattleUI/Combo,BattleUI/PauseButton,BattleUI/HintButton"
WIDTH, HEIGHT = 1386, 640
PIXELS_PER_UNIT = HEIGHT / 10.0
MEETINGS = (WIDTH / 2.0 - 9.1 * PIXELS_PER_UNIT, WIDTH / 2.0 + 9.1 * PIXELS_PER_UNIT)
STEP = 3


class Args:
    pass


def main():
    args = Args()
    args.player, args.data, args.test_data, args.work = sys.argv[1:5]
    args.screen, args.scale, args.without_backing, args.language = (WIDTH, HEIGHT), "1", HIDDEN, "en"
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    frame = os.path.join(args.work, "battle.png")
    steps = ScreenCheckSession.battle_walk("en") + [("", "ticks:400")]
    status, _ = ScreenCheckSession.play(args, "seams", steps, "i\tbattle.TutorialDone\t1\n", False, False,
                                        os.path.join(args.work, "battle"), frame)
    if status == 77:
        print("BackdropSeamFrame: no OpenGL ES context here: skipped")
        return 77
    if status != 0 or not os.path.exists(frame):
        print("BackdropSeamFrame: the run ended with status %d" % status)
        return 1
    width, height, channels, rows = decode_png(frame)
    if (width, height) != (WIDTH, HEIGHT):
        print("BackdropSeamFrame: a %d x %d frame" % (width, height))
        return 1

    def pixel(x, y):
        return rows[y][channels * x:channels * x + 3]

    def green(c):
        return c[1] > c[0] + 30 and c[1] > c[2] + 30

    faults = []
    for meeting in MEETINGS:
        line = []
        for x in range(int(meeting) - 40, int(meeting) + 40):
            top = next((y for y in range(100, 330) if green(pixel(x, y))), None)
            foot = next((y for y in range(top, 330) if pixel(x, y)[1] >= 125), None) if top is not None else None
            if top is None or foot is None:
                faults.append("no hills' line in column %d" % x)
                break
            line.append((x, top, foot))
        for (xa, top_a, foot_a), (xb, top_b, foot_b) in zip(line, line[1:]):
            if abs(top_b - top_a) > STEP or abs(foot_b - foot_a) > STEP:
                faults.append("the hills' line steps between columns %d and %d (its top from row %d to %d, its "
                              "outline's foot from %d to %d), by the strips' meeting at x %.1f" % (
                                  xa, xb, top_a, top_b, foot_a, foot_b, meeting))
        if line:
            print("BackdropSeamFrame: about x %.1f the line's top runs over rows %d-%d, its outline's foot %d-%d" % (
                meeting, min(t for _, t, _ in line), max(t for _, t, _ in line), min(f for _, _, f in line),
                max(f for _, _, f in line)))
    for fault in faults:
        print("BackdropSeamFrame: " + fault)
    print("BackdropSeamFrame: %s" % ("failed" if faults else "the hills' line runs on across both meetings"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
