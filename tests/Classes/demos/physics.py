# The physics demonstration scene's frame (content/demos/physics.txt): the static boxes' flat colours where
# their faces' centres fall on the screen, worked out from the declared transforms and the camera, the camera's
# background in the corners, the two cloths over the boxes their declared rectangles span, and the skinned-cloth
# sleeve sagging below its skinned place by no more than its distance, and the device camera's picture on its
# quad, pixel by pixel against the host camera's test pattern.
import math
import os
import sys

from caption import check_caption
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

# The skinned-cloth sleeve: a bar 1 thick whose skinned place is found from its transform (its length along
# the turned y axis, its thickness along the turned x and z); its cloth may leave that place by the
# distance of its coefficients and gravity takes it there. Below the middle of the bar, a little under the
# lowest screen point of its skinned place, the frame shows the sleeve; past its distance it shows nothing.
sleeve_at, sleeve_turn = vector(objects[196]["position"]), vector(objects[196]["rotation"])
sleeve_distance = float(objects[198]["coefficients"].split()[1])
sleeve = colour(13)


def sleeve_point(local, drop=0.0):
    p = tuple(a + t for a, t in zip(sleeve_at, rotate(sleeve_turn, local)))
    return (p[0], p[1] - drop, p[2])


skinned_lowest = min(screen(sleeve_point((sx, 2, sz)))[1] for sx in (-0.5, 0.5) for sz in (-0.5, 0.5))
for drop, wanted in ((sleeve_distance / 2, True), (sleeve_distance * 1.5, False)):
    # The back bottom edge's middle is the skinned bar's lowest point on the screen, the camera being below.
    candidates = [screen(sleeve_point((sx, 2, 0.4), drop)) for sx in (-0.5, 0.5)]
    sx, sy = min(candidates, key=lambda c: c[1])
    x, y = int(sx), int(sy)
    shows = near(pixel(x, y), sleeve, 3)
    if wanted and not (sy < skinned_lowest - 3 and shows):
        sys.exit("demo-physics: %.2f below the sleeve's skinned place (%d, %d) is %s, not the sagging sleeve %s"
                 % (drop, x, y, pixel(x, y), sleeve))
    if not wanted and shows:
        sys.exit("demo-physics: the sleeve shows %.2f below its skinned place, past its distance %.2f"
                 % (drop, sleeve_distance))

# The webcam quad: the host camera's test pattern, the smallest of its presets (352 x 288, the one nearest the
# width 0 a plain WebCamTexture asks for), blue rising from 0 at the left column to 255 at the right, green
# from 0 at the top row to 255 at the bottom (the quad shows the picture upright), red the frame's number
# times 8, the same everywhere. Each sample is the pixel's centre traced back onto the quad's plane, read
# as the quad's texture coordinates and then as the texel centres the linear filter blends between.
def to_quad(px, py, at, scale):
    ndc_x, ndc_y = (px + 0.5) / width * 2 - 1, (py + 0.5) / height * 2 - 1
    d = rotate(camera_turn, (ndc_x * half * width / height, ndc_y * half, 1.0))
    t = (at[2] - camera_at[2]) / d[2]
    wx, wy = camera_at[0] + d[0] * t, camera_at[1] + d[1] * t
    return (wx - at[0]) / scale[0] + 0.5, (wy - at[1]) / scale[1] + 0.5


frame_w, frame_h = 352, 288
quad_at, quad_scale = vector(objects[200]["position"]), vector(objects[200]["scale"])
reds = []
for fu in (0.15, 0.5, 0.85):
    for fv in (0.15, 0.5, 0.85):
        sx, sy = screen((quad_at[0] + (fu - 0.5) * quad_scale[0], quad_at[1] + (fv - 0.5) * quad_scale[1], quad_at[2]))
        x, y = int(sx), int(sy)
        u, v = to_quad(x, y, quad_at, quad_scale)
        column = min(max(u * frame_w - 0.5, 0), frame_w - 1)
        row = min(max((1 - v) * frame_h - 0.5, 0), frame_h - 1)
        blue, green = column * 255 / (frame_w - 1), row * 255 / (frame_h - 1)
        r, g, b, a = pixel(x, y)
        if abs(b - blue) > 3 or abs(g - green) > 3 or a != 255:
            sys.exit("demo-physics: the webcam quad at %d, %d (u %.3f, v %.3f) is %s, not blue %.1f and green %.1f of the"
                     " camera's pattern" % (x, y, u, v, (r, g, b, a), blue, green))
        reds.append(r)
if max(reds) - min(reds) > 1 or reds[0] % 8 > 1:
    sys.exit("demo-physics: the webcam quad's red %s is not one frame number times 8" % reds)
# The pendulum, 1 m under its hinge at (-4, 3, 0), let go 30 degrees out with no damping: its period is
# 2 pi sqrt(L / g) (1 + theta^2 / 16 + 11 theta^4 / 3072) = 2.04 s, so the early frame (number 30, about 1 s
# in, half a period) finds it near 30 degrees on the far side and the last (number 120, about 4 s, two periods)
# back near where it started, never farther out than it was let go. The bob's angle is measured along its arc
# from where its look's colour shows; sleep settings that stopped it (it hung at -25.6 degrees) fail here.
def bob_angle(frame):
    look = colour(8)
    seen = []
    for tenth in range(-400, 401, 5):
        angle = math.radians(tenth / 10)
        sx, sy = screen((-4 + math.sin(angle), 3 - math.cos(angle), 0))
        if near(frame(int(sx), int(sy)), look, 3):
            seen.append(tenth / 10)
    return sum(seen) / len(seen) if seen else None


swing = None
if len(sys.argv) == 3:
    early_w, early_h, early = read_png(sys.argv[2])
    first, last = bob_angle(early), bob_angle(pixel)
    if first is None or last is None:
        sys.exit("demo-physics: the pendulum's bob is not on its arc (early %s, last %s)" % (first, last))
    if not -31 <= first <= -20:
        sys.exit("demo-physics: half a period in, the pendulum is at %.1f degrees, not near -30" % first)
    if not 20 <= last <= 31:
        sys.exit("demo-physics: two periods in, the pendulum is at %.1f degrees, not back near 30" % last)
    swing = (first, last)
clear = (26, 31, 51, 255)
# The top left corner holds the caption: the title, five lines of hint and the last report.
check_caption(width, height, pixel, 0, 0, 7, name="demo-physics: caption")
for x, y in ((width - 1, height - 1),):
    if not near(pixel(x, y), clear):
        sys.exit("demo-physics: corner %d, %d is %s, not the camera's background %s" % (x, y, pixel(x, y), clear))
print("demo-physics: %d x %d frame, the caption, %d boxes in their colours where the declaration puts them, the background above;"
      " the flag over %d of its box's %d pixels, the sheet over %d of %d, the ball through it; the sleeve sagging"
      " within its %.2f; the webcam quad showing the camera's pattern at %d points (red %d)"
      % (width, height, checked, flag_pixels, flag_area, sheet_pixels, sheet_area, sleeve_distance, len(reds), reds[0]))
if swing:
    print("demo-physics: the pendulum swings: %.1f degrees half a period in, %.1f two periods in" % swing)
