# The terrain demonstration scene's frames (content/demos/terrain.txt). The far frame (the camera at the
# start of its path, high above the near edge) shows the whole ridge drawn with the base map: the screen's
# centre, where the camera looks at the crest, is the snow's near-white, points projected from beside and
# beyond the terrain are the camera's background, and the opaque terrain pixels are all coloured. The near
# frame (the end of the path, on the ridge's flank) shows the close ground drawn with the splat passes: the
# bottom of the screen is grass green, and along a row there the grass splat's checker alternates light and
# dark, a detail the base map (two units a texel) cannot hold; its top row is the background.
import math
import os
import sys

from png import near, read_png

here = os.path.dirname(os.path.abspath(__file__))
declaration = os.path.join(here, "..", "..", "..", "content", "demos", "terrain.txt")


def read_scene(path):
    """{local id: [(key, value), ...]} of the level file's objects."""
    objects, current, inside = {}, None, False
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "file":
            inside = words[1] == "level7"
            continue
        if inside and words[0] == "object":
            current = objects.setdefault(int(words[1]), [])
            current.append(("class", words[2]))
        elif inside:
            current.append((words[0], " ".join(words[1:])))
    return objects


def vector(text):
    return tuple(float(v) for v in text.split())


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(dot(a, a))
    return tuple(x / length for x in a)


if len(sys.argv) != 3:
    sys.exit("demo-terrain: usage: terrain.py <last frame> <early frame>")
objects = read_scene(declaration)
last_w, last_h, last = read_png(sys.argv[1])
early_w, early_h, early = read_png(sys.argv[2])
for w, h in ((last_w, last_h), (early_w, early_h)):
    if (w, h) != (1136, 640):
        sys.exit("demo-terrain: a frame is %d x %d, not 1136 x 640" % (w, h))
width, height = last_w, last_h

camera = dict(objects[3])
clear = tuple(round(v * 255) for v in vector(camera["backgroundColor"]))
fov = float(camera["fieldOfView"])
path = [value for key, value in objects[5] if key == "field"]
start, finish, target = (vector(v.split(" ", 1)[1]) for v in path[:3])


def projector(eye):
    """World point -> pixel (x from the left, y from the bottom) for the camera at eye looking at target."""
    forward = unit(sub(target, eye))
    right = unit(cross((0, 1, 0), forward))
    up = cross(forward, right)
    half = math.tan(math.radians(fov) / 2)
    aspect = width / height

    def project(point):
        v = sub(point, eye)
        depth = dot(v, forward)
        sx = dot(v, right) / depth / (half * aspect)
        sy = dot(v, up) / depth / half
        return int(round((sx + 1) / 2 * width)), int(round((sy + 1) / 2 * height))
    return project


def is_background(colour):
    return near(colour[:3], clear, 3)


failures = []
checked = 0


def expect(condition, what):
    global checked
    checked += 1
    if not condition:
        failures.append(what)


# The far frame.
far = projector(start)
cx, cy = far(target)
expect((cx, cy) == (width // 2, height // 2), "the camera looks at its target: %d, %d" % (cx, cy))
centre = early(width // 2, height // 2)
expect(min(centre[:3]) > 170, "far frame: the crest under the screen's centre is snow, not %s" % (centre,))
for name, point in (("beside the terrain", (-250, 0, 0)), ("beside it on the other side", (250, 0, 0)),
                    ("beyond it", (0, 0, 400))):
    x, y = far(point)
    expect(0 <= x < width and 0 <= y < height and is_background(early(x, y)),
           "far frame: %s (%d, %d) is the background, not %s" % (name, x, y, early(x, y) if 0 <= x < width and 0 <= y < height else None))
for x, y in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3)):
    expect(is_background(early(x, y)), "far frame: the corner %d, %d is the background, not %s" % (x, y, early(x, y)))
# The ground a little inside the near edge, halfway across, lies on the screen and is drawn.
x, y = far((0, 0, -90))
expect(not is_background(early(x, y)), "far frame: the near edge at %d, %d is drawn" % (x, y))

# The near frame.
for x in range(0, width, 71):
    expect(is_background(last(x, height - 2)), "near frame: the top row at %d is the background, not %s" % (x, last(x, height - 2)))
row = 40
greens, levels = 0, []
for x in range(width // 4, 3 * width // 4):
    r, g, b, a = last(x, row)
    if g > r + 15 and g > b + 15:
        greens += 1
    levels.append(g)
expect(greens > 0.9 * (width // 2), "near frame: the ground in front is grass (%d of %d pixels green)" % (greens, width // 2))
# The checker of the grass splat: the green channel crosses between its light and dark squares many times.
low, high = min(levels), max(levels)
middle = (low + high) / 2
crossings = sum(1 for a, b in zip(levels, levels[1:]) if (a - middle) * (b - middle) < 0)
expect(high - low >= 30 and crossings >= 6,
       "near frame: the grass splat's checker shows (green %d to %d, %d crossings along row %d)" % (low, high, crossings, row))
expect(last(width // 2, row) != early(width // 2, row), "the near and far frames differ")

if failures:
    for failure in failures:
        print("demo-terrain: " + failure)
    sys.exit(1)
print("demo-terrain: %d checks of the far and near frames passed" % checked)
