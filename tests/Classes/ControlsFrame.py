"""Checks the battle's on-screen controls in a picture of the player.

  ControlsFrame.py png <file> <state>...                  the last frame a headless run wrote
  ControlsFrame.py xwd <file> <x> <y> <w> <h> <state>...  the window's rectangle of an X server's dump

States, each checked:
  knob-rest    the joystick's knob (a light disc, 70 UI units) at the centre of its base, (-480, -230)
  knob-right   the knob moved right by the joystick's range: the finger's offset is clamped to 50 pixels,
               which the knob takes as 50 UI units, so its centre is 50 x scale pixels right of the base's
  attack-up    the attack button ((470, -230), 130 units) shows its dark base
  attack-down  it shows its pressed look, a gold disc
The UI is 640 units high over the picture's height, from the centre (scale = height / 640 pixels a unit).
The knob's fill is (0.85, 0.88, 0.98) at 0.9 alpha, so its pixels are at least about (190, 195, 215)
whatever lies behind; the pressed look is the knob's disc tinted (1, 0.78, 0.3): red well above blue.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from TitleFrame import read_png, read_xwd  # noqa: E402


def main():
    if sys.argv[1] == "png":
        width, height, pixel = read_png(sys.argv[2])
        states = sys.argv[3:]
    else:
        width, height, pixel = read_xwd(sys.argv[2], *(int(v) for v in sys.argv[3:7]))
        states = sys.argv[7:]
    scale = height / 640.0

    def at(ux, uy):
        return int(round(width / 2 + ux * scale)), int(round(height / 2 - uy * scale))

    def share(ux, uy, half, test):
        cx, cy = at(ux, uy)
        r = max(2, int(half * scale))
        points = [(x, y) for x in range(cx - r, cx + r + 1) for y in range(cy - r, cy + r + 1)]
        return sum(1 for x, y in points if test(pixel(x, y))) / float(len(points))

    def light(p):
        return p[0] >= 185 and p[1] >= 190 and p[2] >= 210

    def gold(p):
        return p[0] >= 170 and p[0] - p[2] >= 70 and p[1] >= 110

    # The knob's centre and the ring of the button between its icon (48 units) and its rim (65 units).
    knob = lambda x: share(x, -230, 10, light)  # noqa: E731
    attack = lambda: min(share(470 + dx, -230 + dy, 4, gold) for dx, dy in ((40, 0), (-40, 0), (0, 40), (0, -40)))  # noqa: E731
    failures = []
    for state in states:
        if state == "knob-rest":
            if knob(-480) < 0.9 or knob(-430) > 0.1:
                failures.append("knob-rest: the knob's light %.2f at its rest, %.2f 50 units right" % (knob(-480), knob(-430)))
        elif state == "knob-right":
            if knob(-430) < 0.9 or knob(-480) > 0.1:
                failures.append("knob-right: the knob's light %.2f 50 units right, %.2f at its rest" % (knob(-430), knob(-480)))
        elif state == "attack-up":
            if attack() > 0.0:
                failures.append("attack-up: gold %.2f on the attack button" % attack())
        elif state == "attack-down":
            if attack() < 0.9:
                failures.append("attack-down: gold %.2f on the attack button" % attack())
        else:
            sys.exit("unknown state %s" % state)
    if failures:
        sys.exit("; ".join(failures))
    print("ControlsFrame: %s shown" % ", ".join(states))


if __name__ == "__main__":
    main()
