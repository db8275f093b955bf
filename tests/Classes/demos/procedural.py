# The procedural demonstration scene's frames (content/demos/procedural.txt): the cube's screen box, worked out
# from its declared transform and the camera, is coloured by the generated bricks (nothing in it is the
# camera's background) while just outside it is the background; the box's colours differ between the early
# frame and the last, the bricks' hue having turned with the clock between them.
import math
import os
import sys

from caption import check_caption
from png import near, read_png

here = os.path.dirname(os.path.abspath(__file__))
declaration = os.path.join(here, "..", "..", "..", "content", "demos", "procedural.txt")


def read_scene(path):
    """{local id: {key: value}} of the level file's objects."""
    objects, current, inside = {}, None, False
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "file":
            inside = words[1] == "level6"
            continue
        if not inside:
            continue
        if words[0] == "object":
            current = objects.setdefault(int(words[1]), {"class": words[2]})
        else:
            current[words[0]] = " ".join(words[1:])
    return objects


def vector(text):
    return tuple(float(v) for v in text.split())


if len(sys.argv) != 3:
    sys.exit("demo-procedural: usage: procedural.py <last frame> <early frame>")
objects = read_scene(declaration)
last_w, last_h, last = read_png(sys.argv[1])
early_w, early_h, early = read_png(sys.argv[2])
# Both frames show the caption at the top left: the title, three lines of hint and the status.
for name, (w, h, p) in (("last", (last_w, last_h, last)), ("early", (early_w, early_h, early))):
    check_caption(w, h, p, 0, 0, 5, name="demo-procedural: %s frame: caption" % name)
for w, h in ((last_w, last_h), (early_w, early_h)):
    if (w, h) != (1136, 640):
        sys.exit("demo-procedural: a frame is %d x %d, not 1136 x 640" % (w, h))
width, height = last_w, last_h

# The camera (looking along +z, unturned) and the cube (a unit cube scaled, unturned): the face towards the
# camera is a rectangle at the cube's near z; the camera sees it whole, so it is the cube's screen box.
camera_at = vector(objects[2]["position"])
half = math.tan(math.radians(float(objects[3]["fieldOfView"])) / 2)
clear = tuple(round(v * 255) for v in vector(objects[3]["backgroundColor"]))
cube = next(v for v in objects.values() if v["class"] == "MeshRenderer")
cube_transform = next(v for v in objects.values() if v["class"] == "Transform" and v["gameObject"] == cube["gameObject"])
centre = vector(cube_transform.get("position", "0 0 0"))
size = vector(cube_transform.get("scale", "1 1 1"))
depth = centre[2] - size[2] / 2 - camera_at[2]


def screen(x, y):
    return ((((x - camera_at[0]) / (depth * half * width / height)) + 1) / 2 * width,
            (((y - camera_at[1]) / (depth * half)) + 1) / 2 * height)


left, bottom = screen(centre[0] - size[0] / 2, centre[1] - size[1] / 2)
right, top = screen(centre[0] + size[0] / 2, centre[1] + size[1] / 2)
inset = 3
samples = [(int(left + inset + (right - left - 2 * inset) * i / 15), int(bottom + inset + (top - bottom - 2 * inset) * j / 15))
           for i in range(16) for j in range(16)]
for name, pixel in (("last", last), ("early", early)):
    for x, y in samples:
        if near(pixel(x, y), clear, 3):
            sys.exit("demo-procedural: the %s frame's pixel %d, %d in the cube's box is the background %s" % (name, x, y, clear))
    for x, y in ((int(left) - inset, int((bottom + top) / 2)), (int(right) + inset, int((bottom + top) / 2)),
                 (int((left + right) / 2), int(bottom) - inset), (int((left + right) / 2), int(top) + inset)):
        if not near(pixel(x, y), clear, 3):
            sys.exit("demo-procedural: the %s frame's pixel %d, %d just outside the cube's box is %s, not the background %s"
                     % (name, x, y, pixel(x, y), clear))
changed = sum(1 for x, y in samples if not near(last(x, y), early(x, y), 8))
if changed < len(samples) // 2:
    sys.exit("demo-procedural: only %d of the cube's %d sample pixels changed between the frames" % (changed, len(samples)))
print("demo-procedural: the cube's box %.0f-%.0f x %.0f-%.0f is bricks in both frames, the background round it; %d of %d samples changed"
      % (left, right, bottom, top, changed, len(samples)))
