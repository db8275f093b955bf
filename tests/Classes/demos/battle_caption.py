# What the three scenes that drive the player's battle show in their frame (content/demos/hero.txt,
# hero-type-a.txt, controls.txt): the battle's own screen, seen by its joystick's knob (a light disc of 70 of
# the battle UI's 640 units across the screen's height, at (-480, -230) from the centre; its fill (0.85,
# 0.88, 0.98) at 0.9 alpha keeps its pixels at least about (185, 190, 210)), and the scene's caption kept
# across the load: at 16% of the screen's width and 84% of its height, three lines (the title, the hint
# and the drive's last line), clear of the knob and of the screen's bottom edge.
import sys

from caption import check_caption
from png import read_png


def check_battle_caption(path, scene):
    width, height, pixel = read_png(path)
    box = check_caption(width, height, pixel, 0.16, 0.84, 3, name="demo %s: caption" % scene)
    scale = height / 640.0
    kx, ky_top = int(round(width / 2 - 480 * scale)), int(round(height / 2 + 230 * scale))
    r = int(10 * scale)
    points = [(x, y) for x in range(kx - r, kx + r + 1) for y in range(ky_top - r, ky_top + r + 1)]
    light = sum(1 for x, y in points if all(c >= t for c, t in zip(pixel(x, height - 1 - y), (185, 190, 210))))
    if light < len(points) * 0.9:
        sys.exit("demo %s: the battle's joystick knob at %d, %d shows %d light pixels of %d" % (scene, kx, ky_top, light, len(points)))
    knob_right = kx + int((35 + 50) * scale)
    if box[0] <= knob_right:
        sys.exit("demo %s: the caption starts at %d, over the knob's reach to %d" % (scene, box[0], knob_right))
    if box[3] >= height - 1:
        sys.exit("demo %s: the caption runs off the screen's bottom" % scene)
    print("demo %s: the battle's screen with its joystick; the caption (%d x %d pixels at %d, %d) beside it"
          % (scene, box[2] - box[0] + 1, box[3] - box[1] + 1, box[0], box[1]))
