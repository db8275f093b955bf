# The GUI-texture controls' frames (content/demos/gui-controls.txt) against places and colours worked out
# from the scene's declaration on the 1136 x 640 screen: a GUI texture at the viewport point (u, v) with a
# pixel inset of w x h covers 1136 u -+ w / 2 across and 640 v -+ h / 2 up from the bottom, and with the
# default tint (mid-grey at half opacity) draws its picture's colours as they are. The pictures are flat:
# the joystick's base a slate disc of radius 80 and its knob an orange disc of radius 32, both at rest
# centred at (284, 224); Fire 120 pixels square at (852, 224), grey-green up and red down; Guard 80 pixels
# square at (710, 416), blue up and yellow down.
# Given the last frame (everything let go) and the early frame 25 (gui-controls.screenshot), taken while the
# joystick's finger is 30 left and 40 up of the knob's centre (so the knob 30 left, at its own height) and
# both buttons are held (gui-controls.input). With "xwd <file> <left> <top> <width> <height> <state>" it
# checks the window's rectangle of an X server's screen dump instead (tests/Classes/GuiControlsWindow.sh),
# the state one of "rest", "stick-held" (the knob 30 left, the buttons up) and "fire-down" (Fire's down look,
# the knob at rest).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from caption import check_caption
from png import near, read_png  # noqa: E402


def byte(c):
    return int(c * 255 + 0.5)


def colour(r, g, b):
    return (byte(r), byte(g), byte(b), 255)


CLEAR = colour(0.10, 0.12, 0.16)
BASE = colour(0.30, 0.36, 0.48)
KNOB = colour(1.00, 0.55, 0.10)
FIRE_UP, FIRE_DOWN = colour(0.35, 0.55, 0.40), colour(0.90, 0.15, 0.12)
GUARD_UP, GUARD_DOWN = colour(0.20, 0.35, 0.85), colour(0.95, 0.85, 0.15)
STICK = (284, 224)
FIRE = (852, 224)
GUARD = (710, 416)

failures = []
checked = 0


def check(name, pixel, points, wanted, what):
    global checked
    for p in points:
        checked += 1
        got = pixel(*p)
        if not near(got, wanted, 3):
            failures.append("%s: %s at %s is %s, not %s" % (name, what, p, got, wanted))


def off(centre, dx, dy):
    return (centre[0] + dx, centre[1] + dy)


def frame(source, name, knob_x, fire, guard):
    width, height, pixel = source
    if (width, height) != (1136, 640):
        failures.append("%s: the frame is %d x %d, not 1136 x 640" % (name, width, height))
        return
    # The top left corner holds the caption: the title, two lines of hint and the last event.
    check_caption(width, height, pixel, 0, 0, 4, name="demo-gui-controls: %s: caption" % name)
    check(name, pixel, [(0, 0), (width - 1, 0), (width - 1, height - 1)], CLEAR, "the corner")
    knob = (knob_x, STICK[1])
    # The knob: 26 pixels from its centre either way is inside it; 38 above it is the base (it stays at
    # the height of its rest place).
    check(name, pixel, [knob, off(knob, -26, 0), off(knob, 26, 0), off(knob, 0, 26), off(knob, 0, -26)], KNOB, "the knob")
    check(name, pixel, [off(knob, 0, 38), off(knob, 0, -38)], BASE, "the base above and below the knob")
    # The base round the knob, and the background beyond its radius.
    far_side = 1 if knob_x <= STICK[0] else -1
    check(name, pixel, [off(STICK, far_side * 60, 0), off(STICK, 0, 60), off(STICK, 0, -60)], BASE, "the base")
    check(name, pixel, [off(STICK, -90, 0), off(STICK, 90, 0), off(STICK, 0, 90)], CLEAR, "beyond the base")
    # The buttons' looks over their whole squares (corners rounded, so 8 pixels in), and the background
    # just beside them.
    check(name, pixel, [FIRE, off(FIRE, -52, 0), off(FIRE, 52, 0), off(FIRE, -50, -50), off(FIRE, 50, 50)], fire, "Fire's look")
    check(name, pixel, [off(FIRE, -64, 0), off(FIRE, 64, 0), off(FIRE, 0, 64)], CLEAR, "beside Fire")
    check(name, pixel, [GUARD, off(GUARD, -34, 0), off(GUARD, 34, 0), off(GUARD, -32, -32), off(GUARD, 32, 32)], guard, "Guard's look")
    check(name, pixel, [off(GUARD, -44, 0), off(GUARD, 44, 0), off(GUARD, 0, -44)], CLEAR, "beside Guard")
    return pixel


def from_xwd(path, left, top, width, height):
    """The window's rectangle of the dump, read with y from the bottom as the PNG frames are."""
    from TitleFrame import read_xwd
    width, height, pixel = read_xwd(path, left, top, width, height)
    return width, height, lambda x, y: pixel(x, height - 1 - y)


if len(sys.argv) == 8 and sys.argv[1] == "xwd":
    state = sys.argv[7]
    knob_x, fire = {"rest": (STICK[0], FIRE_UP), "stick-held": (STICK[0] - 30, FIRE_UP), "fire-down": (STICK[0], FIRE_DOWN)}[state]
    frame(from_xwd(sys.argv[2], *(int(v) for v in sys.argv[3:7])), "window " + state, knob_x, fire, GUARD_UP)
    if failures:
        for failure in failures:
            print("demo-gui-controls: " + failure)
        sys.exit(1)
    print("demo-gui-controls: the window shows %s (%d pixels)" % (state, checked))
    sys.exit(0)

# Everything let go: the knob back at its centre, both buttons up.
last = frame(read_png(sys.argv[1]), "last frame", STICK[0], FIRE_UP, GUARD_UP)
# Held: the knob 30 left (254), so 26 right of its rest centre is the base where the knob sat at rest; both
# buttons show their down looks.
if len(sys.argv) > 2:
    held = frame(read_png(sys.argv[2]), "frame 25", STICK[0] - 30, FIRE_DOWN, GUARD_DOWN)
    if held is not None:
        check("frame 25", held, [off(STICK, 28, 0)], BASE, "the knob's rest place, left by the knob")
else:
    failures.append("no early frame given")

if failures:
    for failure in failures:
        print("demo-gui-controls: " + failure)
    sys.exit(1)
print("demo-gui-controls: %d pixels of the held and the released frame as worked out" % checked)
