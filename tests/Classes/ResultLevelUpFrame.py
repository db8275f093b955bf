#!/usr/bin/env python3
"""The results' gold line whole above the level-up panel, read back from the frame: the screen check's menus run
(for its save), then its results run (a clear on the tests' battle data whose hook gives 550 experience and 1250
gold: two levels up) to its level-up panel, its last frame at 1136 x 640 points at a pixel a point.

The level-up panel (its back, the widget dump's LevelUp/Back) covers the result panel's lower half, the
experience line with it; the gold line ("GOLD 1,250", its box in the dump) stands above it. On the three rows
just above the panel's top, across the gold line's box, no pixel may be the line's gold: its letters end
before the panel does. The panel once stood 10 units higher and its top cut the letters' lower ends. The
line's upper rows hold its gold (it is shown).

Usage: ResultLevelUpFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

# The gold line's colour (1, 0.85, 0.3).
GOLD = (255, 217, 77)
BACK = "BattleUI/ResultPanel/LevelUp/Back"
LINE = "BattleUI/ResultPanel/Gold"


def is_gold(pixel):
    return abs(pixel[0] - GOLD[0]) <= 40 and abs(pixel[1] - GOLD[1]) <= 50 and abs(pixel[2] - GOLD[2]) <= 60 and \
        pixel[0] > pixel[2] + 100


def main():
    args = ScreenCheckSession.frame_check_args(sys.argv, scale="1")
    status = ScreenCheckSession.play_menus(args, "ResultLevelUpFrame")
    if status != 0:
        return status
    make, prefs, overlay, after_menus = ScreenCheckSession.RUNS["results"][:4]
    steps = make("en")
    steps = steps[:[name for name, _ in steps].index("level-up") + 1]
    frame = os.path.join(args.work, "level-up.png")
    status, log = ScreenCheckSession.play(args, "results", steps, prefs, overlay, after_menus,
                                          os.path.join(args.work, "results"), frame)
    if status != 0 or not os.path.exists(frame):
        print("ResultLevelUpFrame: the results' run ended with status %d" % status)
        return 1
    rects, texts = {}, {}
    for line in log.splitlines():
        fields = line.split("\t")
        if fields[0] == "ScreenProbe" and fields[1] == "BEGIN":
            rects, texts = {}, {}
        elif fields[0] == "ScreenProbe" and fields[1] == "W" and len(fields) >= 14:
            rects[fields[5]] = tuple(float(v) for v in fields[8:12])
            texts[fields[5]] = fields[13]
    if BACK not in rects or not texts.get(LINE, "").startswith("GOLD"):
        print("ResultLevelUpFrame: the dump shows the panel %s and the gold line %r" % (rects.get(BACK), texts.get(LINE)))
        return 1
    left, top, right, bottom = (int(round(v)) for v in rects[LINE])
    panel_top = int(round(rects[BACK][1]))
    width, height, channels, rows = decode_png(frame)
    pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])  # noqa: E731
    shown = sum(1 for y in range(top, min(bottom, panel_top)) for x in range(left, right) if is_gold(pixel(x, y)))
    cut = [(x, y) for y in range(panel_top - 3, panel_top) for x in range(left, right) if is_gold(pixel(x, y))]
    print("ResultLevelUpFrame: %r at rows %d to %d, the panel's top at row %d: %d gold pixels, %d on the rows above the panel"
          % (texts[LINE], top, bottom, panel_top, shown, len(cut)))
    faults = []
    if shown < 50:
        faults.append("the gold line shows %d gold pixels" % shown)
    if cut:
        faults.append("the gold line's letters run down to the panel's top: gold at %s" % (cut[0],))
    for fault in faults:
        print("ResultLevelUpFrame: " + fault)
    print("ResultLevelUpFrame: %s" % ("failed" if faults else "the gold line stands whole above the level-up panel"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
