#!/usr/bin/env python3
"""The versus battle's speech bubbles read back from its frames: inside the screen, clear of the HUD. The screen
check's menus run (for its save), then its versus run (the stage screen's VERSUS, every frame drawn) to three
moments:
  - 16:9, 15 s in: the player's hero says its line ("Take this!"), the opponent its skill's ("Rising Cut!");
  - 4:3 (852 x 640 points, a 426 x 320 frame), 10 s in: the hero says its line left of the view's middle;
  - 4:3, 11 s in: the opponent's skill lifts it off the ground above the view, the hero's own skill's line shows.
A bubble is a dark frame (every channel under 62, blue about the largest: not the ground's brown nor the grass's green) wider than 2.5 times its height and at least 40 pixels wide (the
HUD's portraits and the controls' buttons are round). In every frame at least one bubble shows, each whole inside
the frame by 4 pixels; at 16:9 the clock's and gold's place (x 250-330, y 15-45, below the stage's progress bar)
holds no more than a few dark pixels (the bubble once stood above the hero's head over them); at 4:3 the band
of the skill points' bar's name line (x 80-155, y 52-90) holds none (a bubble beside the head lay on it), and
11 s in every bubble's top lies below the HUD's bars, name lines and potion button (y 106): a bubble rose with
its body over the bars, and the opponent's opening line ran past the screen's edge.

Usage: VersusBubbleFrame.py <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
without an OpenGL ES context."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "demos"))
import ScreenCheckSession  # noqa: E402
from png import decode_png  # noqa: E402



def dark_at(rows, channels):
    def dark(x, y):
        r, g, b = rows[y][channels * x:channels * x + 3]
        return max(r, g, b) < 62 and b >= g - 4 and b >= r
    return dark


def bubbles(width, height, dark):
    """The bounding boxes (x0, y0, x1, y1, inclusive) of the frame's bubbles: its dark regions (four-connected) of
    a bubble's shape."""
    seen = bytearray(width * height)
    found = []
    for y in range(height):
        for x in range(width):
            if seen[y * width + x] or not dark(x, y):
                continue
            stack, box = [(x, y)], [x, y, x, y]
            seen[y * width + x] = 1
            while stack:
                px, py = stack.pop()
                box = [min(box[0], px), min(box[1], py), max(box[2], px), max(box[3], py)]
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if 0 <= nx < width and 0 <= ny < height and not seen[ny * width + nx] and dark(nx, ny):
                        seen[ny * width + nx] = 1
                        stack.append((nx, ny))
            w, h = box[2] - box[0] + 1, box[3] - box[1] + 1
            if w >= 40 and h >= 8 and w >= 2.5 * h:
                found.append(tuple(box))
    return found


def play_to(args, screen, ticks, png):
    args.screen = screen
    make, prefs, overlay, after_menus = ScreenCheckSession.RUNS["versus"]
    steps = make("en")
    steps[-1] = ("versus", "%s ticks:%d ticks:8" % (ScreenCheckSession.ui(5, 60, -250), ticks))
    folder = os.path.join(args.work, os.path.splitext(os.path.basename(png))[0])
    return ScreenCheckSession.play(args, "versus", steps, prefs, overlay, after_menus, folder, png)[0]


def main():
    args = ScreenCheckSession.frame_check_args(sys.argv)
    status = ScreenCheckSession.play_menus(args, "VersusBubbleFrame")
    if status != 0:
        return status
    faults = []
    # (the screen, the ticks into the versus battle, the frame's size, the frame's name)
    for screen, ticks, size, name in (((1136, 640), 900, (568, 320), "versus"), ((852, 640), 600, (426, 320), "versus-4x3"),
                                      ((852, 640), 660, (426, 320), "versus-4x3-rising")):
        png = os.path.join(args.work, name + ".png")
        status = play_to(args, screen, ticks, png)
        if status != 0 or not os.path.exists(png):
            faults.append("%s: the versus run ended with status %d" % (name, status))
            continue
        width, height, channels, rows = decode_png(png)
        if (width, height) != size:
            faults.append("%s: the frame is %d x %d, not %d x %d" % (name, width, height, size[0], size[1]))
            continue
        dark = dark_at(rows, channels)
        found = bubbles(width, height, dark)
        print("VersusBubbleFrame: %s: bubbles at %s" % (name, ", ".join("(%d, %d)-(%d, %d)" % b for b in found) or "none"))
        if not found:
            faults.append("%s: no speech bubble shows" % name)
        for b in found:
            if b[0] < 4 or b[1] < 4 or b[2] > width - 5 or b[3] > height - 5:
                faults.append("%s: a bubble at (%d, %d)-(%d, %d) reaches the frame's edge" % ((name,) + b))
        if name == "versus":
            over_clock = sum(1 for y in range(15, 45) for x in range(250, 330) if dark(x, y))
            if over_clock > 40:
                faults.append("%s: %d dark pixels over the HUD's clock and gold (a speech bubble's frame)" % (name, over_clock))
        elif name == "versus-4x3":
            over_bar = sum(1 for y in range(52, 90) for x in range(80, 155) if dark(x, y))
            if over_bar > 40:
                faults.append("%s: %d dark pixels on the skill points' bar's name line" % (name, over_bar))
        else:
            for b in found:
                if b[1] < 106:
                    faults.append("%s: a bubble at (%d, %d)-(%d, %d) on the HUD's rows (above y 106)" % ((name,) + b))
    for fault in faults:
        print("VersusBubbleFrame: " + fault)
    print("VersusBubbleFrame: %s" % ("failed" if faults else "every bubble inside the screen and clear of the HUD"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
