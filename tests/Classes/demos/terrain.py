# The terrain demonstration scene's frames (content/demos/terrain.txt). The far frame (the camera at the
# start of its path, high above the near edge) shows the whole ridge drawn with the base map: the screen's
# centre, where the camera looks at the crest, is the snow's near-white, points projected from beside and
# beyond the terrain are the camera's background, and the opaque terrain pixels are all coloured. The near
# frame (the end of the path, on the ridge's flank) shows the close ground drawn with the splat passes: the
# bottom of the screen, between the trees standing there, is grass green, and along a row there the grass splat's checker alternates light and
# dark, a detail the base map (two units a texel) cannot hold; its top row is the background.
# The near frame also shows the details: straw-coloured grass stands on the ground where the detail map puts
# it (points inside its rectangle, projected at the ridge's height there) and nowhere where the map holds
# nothing (points beside the rectangles); the flowers' rectangle shows pink billboards and the stones' grey
# stones on the green ground.
# The trees (the shared assets' tree lines): counted by their distance from the camera at the end of its
# path into meshes (nearer than the billboard distance and the cross-fade), billboards and trees past the
# tree distance; in the near frame the near broadleaf and the fir beside the camera show their crowns as
# meshes, the fir on the crest 99 units off shows as a billboard of the same colours as that near fir's mesh;
# in the far frame that fir, nearly 300 units off, is past the tree distance and the crest shows there. The
# ball stops at the broadleaf in its way.
import math
import os
import sys

from caption import check_caption, inside as in_caption
from png import near, read_png

here = os.path.dirname(os.path.abspath(__file__))
declaration = os.path.join(here, "..", "..", "..", "content", "demos", "terrain.txt")


def read_scene(path, name="level7"):
    """{local id: [(key, value), ...]} of the file's objects."""
    objects, current, inside = {}, None, False
    for line in open(path):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "file":
            inside = words[1] == name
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
# Both frames show the caption at the top left: the title, three lines of hint and the status.
early_caption = check_caption(early_w, early_h, early, 0, 0, 5, name="demo-terrain: far frame: caption")
last_caption = check_caption(last_w, last_h, last, 0, 0, 5, name="demo-terrain: near frame: caption")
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
    if in_caption(early_caption, x, height - 1 - y):
        continue
    expect(is_background(early(x, y)), "far frame: the corner %d, %d is the background, not %s" % (x, y, early(x, y)))
# The ground a little inside the near edge, halfway across, lies on the screen and is drawn.
x, y = far((0, 0, -90))
expect(not is_background(early(x, y)), "far frame: the near edge at %d, %d is drawn" % (x, y))

# The near frame.
for x in range(0, width, 71):
    if in_caption(last_caption, x, 1):
        continue
    expect(is_background(last(x, height - 2)), "near frame: the top row at %d is the background, not %s" % (x, last(x, height - 2)))
row = 40


def is_tree(c):
    """Leaves (orange), needles (blue-green) or bark (brown, dark): the trees standing in front."""
    r, g, b = c[:3]
    return (r > g + 30 and r > b + 60) or (b > r + 10 and g > r + 10 and abs(g - b) < 20) or (r > g >= b and r < 110)


greens, levels, ground = 0, [], 0
for x in range(width // 4, 3 * width // 4):
    r, g, b, a = last(x, row)
    if is_tree((r, g, b)):
        continue
    ground += 1
    if g > r + 15 and g > b + 15:
        greens += 1
    levels.append(g)
expect(ground > width // 4 and greens > 0.9 * ground,
       "near frame: the ground in front, between the trees, is grass (%d of %d pixels green)" % (greens, ground))
# The checker of the grass splat: the green channel crosses between its light and dark squares many times.
low, high = min(levels), max(levels)
middle = (low + high) / 2
crossings = sum(1 for a, b in zip(levels, levels[1:]) if (a - middle) * (b - middle) < 0)
expect(high - low >= 30 and crossings >= 6,
       "near frame: the grass splat's checker shows (green %d to %d, %d crossings along row %d)" % (low, high, crossings, row))
expect(last(width // 2, row) != early(width // 2, row), "the near and far frames differ")


# ---- the details ----
# The ridge's height, as the content builder makes it: a crest winding along z, valley floors, two octaves
# of seeded value noise; "ridge <levels> <step x> <height> <step z> <seed>".
M32 = 0xFFFFFFFF
assets = read_scene(declaration, "sharedassets8.assets")
data = dict(assets[2])
levels, step_x, range_y, step_z, seed = (float(v) for v in data["ridge"].split())
side = (16 << int(levels)) + 1
terrain_origin = vector(dict(objects[11])["position"])


def lattice(x, z, s):
    h = (x * 374761393 + z * 668265263 + s * 2246822519) & M32
    h = ((h ^ (h >> 13)) * 1274126177) & M32
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, z, cell, s):
    fx, fz = x / cell, z / cell
    ix, iz = math.floor(fx), math.floor(fz)
    a, b = fx - ix, fz - iz
    a, b = a * a * (3 - 2 * a), b * b * (3 - 2 * b)
    n00, n10 = lattice(ix, iz, s), lattice(ix + 1, iz, s)
    n01, n11 = lattice(ix, iz + 1, s), lattice(ix + 1, iz + 1, s)
    return (n00 * (1 - a) + n10 * a) * (1 - b) + (n01 * (1 - a) + n11 * a) * b


def ground(u, v):
    crest = 0.5 + 0.18 * math.sin(2 * math.pi * v)
    d = (u - crest) / 0.22
    x, z = u * side, v * side
    rough = 0.6 * value_noise(x, z, side / 6.0, int(seed)) + 0.4 * value_noise(x, z, side / 20.0, int(seed) + 1)
    return range_y * min(max(0.05 + 0.7 * math.exp(-d * d) + 0.18 * rough, 0.0), 1.0)


size_x, size_z = step_x * (side - 1), step_z * (side - 1)


def ground_point(u, v, lift=0.0):
    return (terrain_origin[0] + u * size_x, terrain_origin[1] + ground(u, v) + lift, terrain_origin[2] + v * size_z)


rects = {}
for key, value in assets[2]:
    if key == "detailRect":
        n = [float(w) for w in value.split()]
        rects[int(n[0])] = n[1:5]
near = projector(finish)


def straw(c):
    return c[0] > c[1] and c[0] > c[2] + 60


def window(point, radius=4):
    x, y = near(point)
    return [last(i, j) for i in range(x - radius, x + radius + 1) for j in range(y - radius, y + radius + 1)
            if 0 <= i < width and 0 <= j < height]


def fraction(pixels, test):
    return sum(1 for c in pixels if test(c)) / max(len(pixels), 1)


# Grass: points a little inside its rectangle (and on the screen) are mostly straw.
u0, v0, u1, v1 = rects[0]
grass_points = [(u0 + (u1 - u0) * a, v0 + (v1 - v0) * b) for a in (0.55, 0.75, 0.9) for b in (0.55, 0.75, 0.9)]
shown = 0
for u, v in grass_points:
    x, y = near(ground_point(u, v, 0.3))
    if not (8 <= x < width - 8 and 8 <= y < height - 8):
        continue
    shown += 1
    f = fraction(window(ground_point(u, v, 0.3)), straw)
    expect(f > 0.5, "near frame: grass at u %.3f v %.3f (%d, %d): %.0f%% straw" % (u, v, x, y, 100 * f))
expect(shown >= 4, "near frame: %d of the grass rectangle's points are on the screen" % shown)
# Nothing where the map holds nothing: beside both rectangles, between them and in front of the stones.
s0, t0, s1, t1 = rects[1]
empty_points = [(u1 + 0.015, 0.25), (s1 + 0.04, (t0 + t1) / 2), ((s0 + s1) / 2, t0 - 0.03), (s1 + 0.04, v0),
                (0.55, 0.25)]
for u, v in empty_points:
    point = ground_point(u, v, 0.1)
    x, y = near(point)
    expect(0 <= x < width and 0 <= y < height, "near frame: the empty point u %.3f v %.3f is on the screen" % (u, v))
    f = fraction(window(point, 5), straw)
    expect(f == 0, "near frame: no grass where the map holds none, u %.3f v %.3f (%d, %d): %.0f%% straw" % (u, v, x, y, 100 * f))
# Flowers: billboards turned to the camera, pink in their rectangle.
def pink(c):
    return c[0] > c[1] + 50 and c[2] > c[1] + 20


f0, g0, f1, g1 = rects[2]
flowers = window(ground_point((f0 + f1) / 2, (g0 + g1) / 2, 0.4), 10)
expect(fraction(flowers, pink) > 0.05, "near frame: the flowers' rectangle shows flowers (%.0f%% pink)" % (100 * fraction(flowers, pink)))
for u, v in empty_points:
    expect(fraction(window(ground_point(u, v, 0.1), 5), pink) == 0, "near frame: no flowers at u %.3f v %.3f" % (u, v))
# Stones: their rectangle shows grey pixels among the green; beside it there are none.
def grey(c):
    return abs(c[0] - c[1]) < 12 and abs(c[1] - c[2]) < 12 and c[0] < 200


stones = window(ground_point((s0 + s1) / 2, (t0 + t1) / 2, 0.2), 10)
expect(fraction(stones, grey) > 0.05, "near frame: the stones' rectangle shows stones (%.0f%% grey)" % (100 * fraction(stones, grey)))
bare = window(ground_point(s1 + 0.04, (t0 + t1) / 2, 0.1), 10)
expect(fraction(bare, grey) == 0, "near frame: no stones beside their rectangle (%.0f%% grey)" % (100 * fraction(bare, grey)))

# ---- The trees ----
log_path = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "output.log")
output = open(log_path).read().splitlines() if os.path.exists(log_path) else []
grounds = {}
for line in output:
    if line.startswith("Terrain ground under tree "):
        number, rest = line[len("Terrain ground under tree "):].split(": ")
        grounds[int(number)] = float(rest.split()[0])
expect(sorted(grounds) == [1, 2, 3, 4], "the ground under the four trees is logged: %s" % (sorted(grounds),))

terrain_fields = [value for key, value in objects[12] if key == "field"]
tree_distance = float(terrain_fields[1].split()[1])
billboard_distance = float(terrain_fields[2].split()[1])
cross_fade = float(terrain_fields[3].split()[1])
# The tree lines of the terrain data, in order (the builder's scatter uses the ridge's lattice value).
trees = []
for key, value in read_scene(declaration, "sharedassets8.assets")[2]:
    n = value.split()
    if key == "tree":
        trees.append((float(n[0]), float(n[1])))
    elif key == "trees":
        count, seed, u0, v0, u1, v1 = int(n[0]), int(n[1]), *map(float, n[2:])
        for i in range(count):
            trees.append((u0 + (u1 - u0) * lattice(i, 0, seed), v0 + (v1 - v0) * lattice(i, 1, seed)))
expect(len(trees) == 300, "the scene has 300 trees, not %d" % len(trees))
# Distances from the camera's last position, across the ground (the trees' bands ignore height).
bands = {"meshes": 0, "billboards": 0, "past the tree distance": 0}
for u, v in trees:
    x, z = -128 + 256 * u, -128 + 256 * v
    d = math.hypot(x - finish[0], z - finish[2])
    if d < billboard_distance + cross_fade:
        bands["meshes"] += 1
    elif d < tree_distance:
        bands["billboards"] += 1
    else:
        bands["past the tree distance"] += 1
for band, count in bands.items():
    expect(count > 0, "some trees are %s from the last camera position" % band)


def is_leaves(c):
    return c[0] > 100 and c[0] > c[1] + 30 and c[0] > c[2] + 60


def is_needles(c):
    return c[2] > c[0] + 10 and c[1] > c[0] + 10


def window(image, x, y):
    """The mean colour of the 3 x 3 pixels around (x, y)."""
    pixels = [image(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return tuple(sum(p[k] for p in pixels) / 9.0 for k in range(3))


near = projector(finish)
if sorted(grounds) == [1, 2, 3, 4]:
    report = [vector(value.split(" ", 1)[1]) for key, value in objects[52] if key == "field"]
    # Crown middles: the broadleaf's round crown 1.6 + 2 up, a fir's cone 1.2 + 1.8 up (the wide part).
    crowns = [(report[0][0], grounds[1] + 3.6, report[0][2]), (report[1][0], grounds[2] + 3.0, report[1][2]),
              (report[2][0], grounds[3] + 3.0, report[2][2])]
    (bx, by), (fx, fy), (sx, sy) = (near(c) for c in crowns)
    leaves, billboard, mesh = window(last, bx, by), window(last, fx, fy), window(last, sx, sy)
    for what, point in (("the near broadleaf", crowns[0]), ("the far fir", crowns[1]), ("the fir beside the camera", crowns[2])):
        d = math.hypot(point[0] - finish[0], point[2] - finish[2])
        print("demo-terrain: %s stands %.1f units from the camera" % (what, d))
    expect(is_leaves(leaves), "near frame: the near broadleaf's crown at %d, %d is orange, not %s" % (bx, by, leaves))
    expect(is_needles(mesh), "near frame: the near fir's crown at %d, %d is blue-green, not %s" % (sx, sy, mesh))
    expect(is_needles(billboard), "near frame: the far fir's billboard at %d, %d is blue-green, not %s" % (fx, fy, billboard))
    expect(all(abs(a - b) <= 40 for a, b in zip(billboard, mesh)),
           "the far fir's billboard %s has the near fir mesh's colours %s" % (billboard, mesh))
    # In the far frame the far fir is past the tree distance: the crest shows there, no tree.
    x, y = far(crowns[1])
    expect(not is_needles(early(x, y)), "far frame: no tree drawn at %d, %d (%s)" % (x, y, early(x, y)))
    print("demo-terrain: trees by distance: %s; billboard %s against mesh %s" %
          (", ".join("%d %s" % (c, b) for b, c in bands.items()), tuple(round(v) for v in billboard),
           tuple(round(v) for v in mesh)))
# The ball let go at (-24, 8) rolls down the flank through its 115 updates (1.92 s), glancing off the
# broadleaf's capsule (radius 0.5) 1.8 units down its way. With the physics kit's sleep velocities (0.15 and
# 0.14) it keeps rolling: farther than the 2.3 units after which sleep velocities of 1 stopped it, and no
# farther than a ball rolling without slipping can go in that time even down a wall, (5/7) g t^2 / 2 = 12.9 m.
balls = [line for line in output if line.startswith("Terrain ball: ")]
expect(len(balls) == 1, "the ball's line is logged once")
if balls:
    came = float(balls[0].split(", ")[1].split()[0])
    rolling_limit = 0.5 * (5.0 / 7.0) * 9.81 * (115 / 60.0) ** 2
    expect(2.3 < came <= rolling_limit, "the ball rolled down the flank (%.1f m from where it fell)" % came)

if failures:
    for failure in failures:
        print("demo-terrain: " + failure)
    sys.exit(1)
print("demo-terrain: %d checks of the far and near frames passed" % checked)
