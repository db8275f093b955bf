# The physics demonstration scene's frame (content/demos/physics.txt): the static boxes' flat colours where
# their faces' centres fall on the screen, worked out from the declared transforms and the camera, the camera's
# background in the corners, and the two cloths over the boxes their declared rectangles span.
import math
import os
import sys

from png import near, read_png

here = os.path.dirname(os.path.abspath(__file__))
declaration = os.path.join(here, "..", "..", "..", "content", "demos", "physics.txt")


def read_scene(path):
    """{local id: {key: value}} of the level file's objects."""
    objects, current, inside = {}, None, False
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "file":
            inside = words[1] == "level5"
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


def rotate(euler, v):
    """Euler angles in degrees applied z, then x, then y (left-handed)."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in euler)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return (x, y, z)


def unrotate(euler, v):
    x, y, z = v
    ax, ay, az = (math.radians(-a) for a in euler)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    return (x, y, z)


objects = read_scene(declaration)
width, height, pixel = read_png(sys.argv[1])
if (width, height) != (1136, 640):
    sys.exit("demo-physics: the frame is %d x %d, not 1136 x 640" % (width, height))

camera_transform = objects[2]
camera_at = vector(camera_transform["position"])
camera_turn = vector(camera_transform.get("rotation", "0 0 0"))
half = math.tan(math.radians(float(objects[3]["fieldOfView"])) / 2)


def screen(point):
    d = tuple(p - c for p, c in zip(point, camera_at))
    x, y, z = unrotate(camera_turn, d)
    assert z > 0, "behind the camera"
    return ((x / (z * half * width / height) + 1) / 2 * width, (y / (z * half) + 1) / 2 * height)


def colour(material):
    values = [l.split() for l in open(declaration)]
    inside, found = False, None
    for words in values:
        if len(words) >= 3 and words[0] == "object" and words[1] == str(material):
            inside = "Material" == words[2]
        elif inside and words[:2] == ["color", "_Color"]:
            found = tuple(round(float(v) * 255) for v in words[2:6])
            inside = False
    return found


# Each look: a unit cube under an unscaled object, scaled to the object's box; the face to sample.
looks = {"Demo Floor Look": (0, 0.5, -0.2), "Demo Floor Right Look": (0, 0.5, -0.25), "Ramp Look": (0, 0.5, -0.45),
         "Step 1 Look": (0, 0, -0.5), "Step 2 Look": (0, 0, -0.5), "Step 3 Look": (0, 0, -0.5)}
checked = 0
for local_id, values in sorted(objects.items()):
    if values["class"] != "Transform" or "parent" not in values:
        continue
    owner = int(values["gameObject"])
    name = None
    for line in open(declaration):
        words = line.split()
        if len(words) >= 4 and words[0] == "object" and words[1] == str(owner) and words[2] == "GameObject":
            name = " ".join(words[3:])
    if name not in looks:
        continue
    parent = objects[int(values["parent"])]
    scale = vector(values["scale"])
    local = tuple(s * f for s, f in zip(scale, looks[name]))
    turned = rotate(vector(parent.get("rotation", "0 0 0")), local)
    point = tuple(p + t for p, t in zip(vector(parent["position"]), turned))
    material = int(objects[owner + 3]["material"].split()[0])
    expected = colour(material)
    sx, sy = screen(point)
    x, y = int(sx), int(sy)
    if not (0 <= x < width and 0 <= y < height):
        sys.exit("demo-physics: %s's sample point %s falls outside the screen (%d, %d)" % (name, point, x, y))
    if not near(pixel(x, y), expected, 3):
        sys.exit("demo-physics: %s at %d, %d is %s, not its colour %s" % (name, x, y, pixel(x, y), expected))
    checked += 1
if checked != len(looks):
    sys.exit("demo-physics: %d of the %d looks found in the declaration" % (checked, len(looks)))
# The cloths (not sampled pixel by pixel: their shapes come from the simulation): the flag, blown out from its
# pole, shows its colour over much of the box its declared rectangle spans on the screen; the sheet shows
# its colour over its box, and the heavy ball that tore through it lies nowhere on it, nor where it started.
def cloth_box(transform_id, margin):
    at, scale = vector(objects[transform_id]["position"]), vector(objects[transform_id]["scale"])
    turn = vector(objects[transform_id].get("rotation", "0 0 0"))
    corners = [screen(tuple(p + t for p, t in zip(at, rotate(turn, (sx * scale[0] / 2, sy * scale[1] / 2, 0)))))
               for sx in (-1, 1) for sy in (-1, 1)]
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return (int(min(xs)) - margin, int(min(ys)) - margin, int(max(xs)) + margin, int(max(ys)) + margin)


def count(box, rgba, tolerance=3):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(max(y0, 0), min(y1, height - 1) + 1) for x in range(max(x0, 0), min(x1, width - 1) + 1)
               if near(pixel(x, y), rgba, tolerance))


flag_box = cloth_box(167, 6)
flag_area = (flag_box[2] - flag_box[0]) * (flag_box[3] - flag_box[1])
flag_pixels = count(flag_box, colour(10))
if flag_pixels < flag_area // 4:
    sys.exit("demo-physics: the flag shows %d of its box's %d pixels" % (flag_pixels, flag_area))
sheet_box = cloth_box(183, 6)
sheet_area = (sheet_box[2] - sheet_box[0]) * (sheet_box[3] - sheet_box[1])
sheet_pixels = count(sheet_box, colour(11))
if sheet_pixels < sheet_area // 4:
    sys.exit("demo-physics: the sheet shows %d of its box's %d pixels" % (sheet_pixels, sheet_area))
ball = colour(8)
on_sheet = count(sheet_box, ball)
bx, by = (int(v) for v in screen(vector(objects[187]["position"])))
if on_sheet > 0 or near(pixel(bx, by), ball, 3):
    sys.exit("demo-physics: the heavy ball is still on the sheet (%d pixels) or where it started" % on_sheet)

clear = (26, 31, 51, 255)
for x, y in ((0, height - 1), (width - 1, height - 1)):
    if not near(pixel(x, y), clear):
        sys.exit("demo-physics: corner %d, %d is %s, not the camera's background %s" % (x, y, pixel(x, y), clear))
print("demo-physics: %d x %d frame, %d boxes in their colours where the declaration puts them, the background above;"
      " the flag over %d of its box's %d pixels, the sheet over %d of %d, the ball through it"
      % (width, height, checked, flag_pixels, flag_area, sheet_pixels, sheet_area))
