#!/usr/bin/env python3
"""The versus battle's speech bubble clear of the HUD's clock: the screen check's menus run (for its save),
then its versus run (the stage screen's VERSUS, 15 s of the versus battle, every frame drawn), whose last frame
shows the player's hero saying its line ("Take this!"). The bubble (a dark frame) once stood above the hero's
head, over the clock and gold at the top of the screen; now it stands beside the head. In the last frame the
clock's and gold's place (x 250-330, y 15-45 of the 568 x 320 frame, below the stage's progress bar) holds no
more than a few dark pixels (every channel under 70: the bubble frame's inside; the sky, the mountains and
the HUD's white and gold texts are lighter), and the bubble's dark inside fills most of its place beside the
hero's head, on the side away from the view's centre (x 275-355, y 58-74, where the sky is otherwise): the
line was said and shows there.

Then on a 4:3 screen (852 x 640 points, a 426 x 320 frame), 10 s into the versus battle (every frame drawn), when
the hero says its line standing left of the view's middle: the HUD fills the screen's top there (the bars, their
name lines, the side buttons, the clock's and gold's rows below the bars), and the bubble beside the head lay
on the skill points' bar's name line ("Lv.1 Brenzil"). Now it stands beside the hero's legs: the band under the
bar (x 80-155, y 52-90) holds no more than a few dark pixels, and the bubble's dark inside fills most of its
place below the HUD (x 70-155, y 125-142).

Usage: VersusBubbleFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402


class Args:
    pass


def main():
    args = Args()
    args.player, args.data, args.test_data, args.work = sys.argv[1:5]
    args.screen, args.without_backing, args.language = (1136, 640), "", "en"
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    frame = os.path.join(args.work, "versus.png")
    for run, png in (("menus", None), ("versus", frame)):
        make, prefs, overlay, after_menus = ScreenCheckSession.RUNS[run]
        status, _ = ScreenCheckSession.play(args, run, make("en"), prefs, overlay, after_menus,
                                            os.path.join(args.work, run), png)
        if status == 77:
            print("VersusBubbleFrame: no OpenGL ES context here: skipped")
            return 77
        if status != 0:
            print("VersusBubbleFrame: the %s run ended with status %d" % (run, status))
            return 1
    width, height, channels, rows = decode_png(frame)

    def dark(x, y):
        return max(rows[y][channels * x:channels * x + 3]) < 70
    over_clock = sum(1 for y in range(15, 45) for x in range(250, 330) if dark(x, y))
    bubble = sum(1 for y in range(58, 74) for x in range(275, 355) if dark(x, y))
    faults = []
    if over_clock > 40:
        faults.append("%d dark pixels over the HUD's clock and gold (the speech bubble's frame)" % over_clock)
    if bubble < 0.6 * 16 * 80:
        faults.append("only %d pixels of the speech bubble's dark inside beside the hero's head" % bubble)
    # The 4:3 screen: the versus run to 10 s into the battle.
    args.screen = (852, 640)
    narrow = os.path.join(args.work, "versus-4x3.png")
    make, prefs, overlay, after_menus = ScreenCheckSession.RUNS["versus"]
    steps = make("en")
    steps[-1] = ("versus", "%s ticks:600 ticks:8" % ScreenCheckSession.ui(5, 60, -250))
    status, _ = ScreenCheckSession.play(args, "versus", steps, prefs, overlay, after_menus, os.path.join(args.work, "versus-4x3"), narrow)
    if status != 0:
        print("VersusBubbleFrame: the 4:3 versus run ended with status %d" % status)
        return 1
    width, height, channels, rows = decode_png(narrow)
    over_bar = sum(1 for y in range(52, 90) for x in range(80, 155) if dark(x, y))
    beside_legs = sum(1 for y in range(125, 142) for x in range(70, 155) if dark(x, y))
    if (width, height) != (426, 320):
        faults.append("the 4:3 frame is %d x %d, not 426 x 320" % (width, height))
    if over_bar > 40:
        faults.append("%d dark pixels on the skill points' bar's name line at 4:3 (the speech bubble's frame)" % over_bar)
    if beside_legs < 0.6 * 17 * 85:
        faults.append("only %d pixels of the speech bubble's dark inside below the HUD at 4:3" % beside_legs)
    print("VersusBubbleFrame: at 4:3 %d dark pixels on the bar's name line, %d in the bubble's place" % (over_bar, beside_legs))
    for fault in faults:
        print("VersusBubbleFrame: " + fault)
    print("VersusBubbleFrame: %s (%d dark pixels over the clock, %d in the bubble's place)" % (
        "failed" if faults else "the bubble beside the hero, the clock clear", over_clock, bubble))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
