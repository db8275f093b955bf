#!/usr/bin/env python3
"""The battle HUD of the versus (timed) mode laid out on screens of three shapes: the screen check's menus run
(for its save), then, on each of 852 x 640 (4:3), 1136 x 640 (16:9) and 1386 x 640 (19.5:9) points at a pixel a
point (the UI's 640 units a pixel each), the stage screen's VERSUS and 700 ticks of the versus battle, whose last
frame is read back (the fight well under way: the clock has run four seconds, both fighters struck).

Where things stand, from the screen's edges (x from the left, y down from the top, in pixels):
  - the hero's bars: the health bar 256 x 32 with its centre 248 from the left edge and 45 down, the skill
    points' bar 40 below it; their captions HP and SP beside their right ends, the level line below;
  - the clock's row: the clock's digits centred 6 left of the screen's middle, its TIME caption 90 left of
    them, on the row 40 down on a screen as wide as 16:9 or wider (between the hero's bars and the opponent's
    gauge) and 196 down on a 4:3 screen (whose top row the bars and the gauge fill from side to side: below
    them and below the heroes' speech bubbles beside their heads); the gold's row, its value and its GOLD
    caption in gold, 40 below;
  - the versus names: the first 260 from the left edge, the second 200 from the right, 111 down (below the
    hero's skill bar and below the opponent's gauge);
  - the timed mode's dark band across the whole top of the screen;
  - in a frame of its own on the 4:3 screen, 200 ticks after VERSUS (a second into the battle's opening), the
    stage director's start banner "FIGHT!" centred 80 units above the screen's middle, below the opponent's plate;
  - and in a challenge's battle (the menu's CHALLENGE, its popup's Start, 900 ticks) on the 4:3 and 16:9
    screens, the round label "1 R" beside the clock's place, 136 right of the clock on the clock's row (a story
    battle's: 40 down on both shapes, the clock 6 left of the middle on 16:9 and 562 from the left edge on 4:3,
    beside the bars' right ends: below them, 196 down, it lay in the fight), and on 16:9 nothing white between the hero's two bars' left ends (where it stood there, and where a
    4:3 screen's left edge cut it).
Checked: the clock's white digits, the TIME caption's white letters, the gold's and its caption's gold where
they stand; no white or gold caption pixel over the right part of either bar (305 to 372 from the left, inside
the frames), where the HP text does not reach: at the HUD's own places, on a 4:3 screen, TIME and GOLD lay over
the bars' right ends and the clock stood above the screen's top on every shape; both names' white letters
(the first once stood off every screen, the second on the hero's side); the band's colour at both ends of the
top rows (it once stopped short of a 19.5:9 screen's sides); the banner's white letters (under the HUD, where
the director did not find it, it was never shown).

Usage: HudLayoutFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402

SHAPES = ((852, 640), (1136, 640), (1386, 640))
WHITE = (255, 255, 255)
GOLD = (255, 230, 77)
# The band: the HUD atlas's red fill (0.9, 0.2, 0.18) under its tint (0.55, 0.1, 0.4).
BAND = (126, 5, 18)



def versus_battle(language, ticks=700):
    return ScreenCheckSession.stage_screen(language) + [("", "%s ticks:%d" % (ScreenCheckSession.ui(5, 60, -250), ticks))]


def main():
    args = ScreenCheckSession.frame_check_args(sys.argv)
    status = ScreenCheckSession.play_menus(args, "HudLayoutFrame")
    if status != 0:
        return status
    faults = []
    for width, height in SHAPES:
        shape = "%dx%d" % (width, height)
        args.screen, args.scale = (width, height), "1"
        frame = os.path.join(args.work, "versus-%s.png" % shape)
        status, _ = ScreenCheckSession.play(args, "versus", versus_battle("en"), "", False, True,
                                            os.path.join(args.work, "versus-" + shape), frame)
        if status != 0 or not os.path.exists(frame):
            faults.append("%s: the versus run ended with status %d" % (shape, status))
            continue
        w, h, channels, rows = decode_png(frame)
        if (w, h) != (width, height):
            faults.append("%s: a %d x %d frame" % (shape, w, h))
            continue

        def count(colour, x0, x1, y0, y1, tolerance=22):
            return sum(1 for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))
                       if all(abs(rows[y][channels * x + c] - colour[c]) <= tolerance for c in range(3)))

        def box(colour, x, y, half_width, half_height):
            return count(colour, int(x - half_width), int(x + half_width), int(y - half_height), int(y + half_height))

        row = 40 if width >= 1136 else 196
        middle = width / 2.0
        found = {
            "the clock's digits": (box(WHITE, middle - 6, row, 40, 13), 60),
            "the TIME caption": (box(WHITE, middle - 96, row, 30, 10), 60),
            "the gold's value": (box(GOLD, middle - 6, row + 40, 30, 12), 25),
            "the GOLD caption": (box(GOLD, middle - 96, row + 40, 30, 10), 50),
            "the first versus name": (box(WHITE, 260, 111, 45, 10), 60),
            "the second versus name": (box(WHITE, width - 200, 111, 45, 10), 60),
        }
        for what, (pixels, least) in found.items():
            if pixels < least:
                faults.append("%s: %s not where it stands (%d pixels of its colour)" % (shape, what, pixels))
        for bar, top in (("health", 33), ("skill points'", 73)):
            over = count(WHITE, 305, 372, top, top + 25) + count(GOLD, 305, 372, top, top + 25)
            if over > 0:
                faults.append("%s: %d caption pixels over the %s bar's right end" % (shape, over, bar))
        for x in (3, width - 4):
            if count(BAND, x, x + 1, 4, 9, 30) < 5:
                faults.append("%s: the band does not reach the top row's end at x %d" % (shape, x))
        print("HudLayoutFrame: %s: %s" % (shape, ", ".join("%s %d" % (what, n) for what, (n, _) in found.items())))
    # The start banner, white, 36 units high, its text about 100 wide, 240 rows down the 4:3 frame (80 units above
    # the middle, below the opponent's plate, whose foot is 208 rows down: 180 rows down, 140 units above the
    # middle as on wider screens, it touched the plate); none of it left at that old place, left of the plate.
    args.screen, args.scale = (852, 640), "1"
    frame = os.path.join(args.work, "versus-start.png")
    status, _ = ScreenCheckSession.play(args, "versus", versus_battle("en", 200), "", False, True,
                                        os.path.join(args.work, "versus-start"), frame)
    if status != 0 or not os.path.exists(frame):
        faults.append("the versus start's run ended with status %d" % status)
    else:
        w, h, channels, rows = decode_png(frame)
        def white(top, bottom, left, right):
            return sum(1 for y in range(top, bottom) for x in range(left, right)
                       if all(rows[y][channels * x + c] >= 235 for c in range(3)))
        banner, above = white(226, 254, 356, 496), white(166, 194, 356, 470)
        print("HudLayoutFrame: the start banner's white pixels: %d (%d at the plate's height)" % (banner, above))
        if banner < 80:
            faults.append("no start banner in the middle of the versus battle's opening (%d white pixels)" % banner)
        if above > 10:
            faults.append("the start banner at the opponent's plate's height (%d white pixels there)" % above)
    for width in (852, 1136):
        args.screen, args.scale = (width, 640), "1"
        frame = os.path.join(args.work, "challenge-%d.png" % width)
        steps = [("", "launch active ticks:440 %s ticks:300 %s ticks:160 %s ticks:900" % (
            ScreenCheckSession.tap(3, 468, 465), ScreenCheckSession.ui(50, 0, -260), ScreenCheckSession.ui(51, 0, -200)))]
        status, _ = ScreenCheckSession.play(args, "challenge", steps, "", False, True,
                                            os.path.join(args.work, "challenge-%d" % width), frame)
        if status != 0 or not os.path.exists(frame):
            faults.append("the challenge run on %d ended with status %d" % (width, status))
            continue
        w, h, channels, rows = decode_png(frame)

        def white(x0, x1, y0, y1):
            return sum(1 for y in range(y0, y1) for x in range(x0, x1) if all(rows[y][channels * x + c] >= 235 for c in range(3)))
        # A challenge is a story battle: its clock's row stays 40 down on 4:3 as on 16:9, the clock 562 from the
        # left edge there (beside the bars' right ends, not below them), and the label 136 right of the clock.
        row = 40
        centre = w // 2 + 130 if width >= 1136 else 562 - 6 + 136
        label = white(centre - 30, centre + 30, row - 13, row + 13)
        # Where the label stood on 16:9, 427 units left of the middle (on 4:3 the stage's cloud drifts there).
        between = white(116, 166, 50, 75) if width == 1136 else 0
        print("HudLayoutFrame: the challenge on %d: the round label's white pixels %d, %d white pixels at the bars' "
              "left ends" % (width, label, between))
        if label < 30:
            faults.append("%d: no round label beside the clock's place (%d white pixels)" % (width, label))
        if between > 0:
            faults.append("%d: %d white pixels between the bars' left ends (the round label)" % (width, between))
    for fault in faults:
        print("HudLayoutFrame: " + fault)
    print("HudLayoutFrame: %s" % ("failed" if faults else "the HUD laid out on all three shapes"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
