# The UI demonstration scene's frame (content/demos/ui.txt) against colours and boxes worked out from the
# scene's declaration: the canvas scaler scales the 568 x 320 reference to the 1136 x 640 screen by 2, every
# element is anchored at the canvas's centre with a centred pivot, so an element at (x, y) sized (w, h)
# covers the pixels 568 + 2 (x -+ w/2) across and 320 + 2 (y -+ h/2) up from the bottom.
import sys

from caption import check_caption, inside as in_caption
from png import near, read_png

width, height, pixel = read_png(sys.argv[1])
if (width, height) != (1136, 640):
    sys.exit("demo-ui: the frame is %d x %d, not 1136 x 640" % (width, height))


def byte(c):
    return int(c * 255 + 0.5)


def colour(r, g, b):
    return (byte(r), byte(g), byte(b), 255)


CLEAR = colour(0.10, 0.12, 0.20)      # the camera's background
RIM = colour(0.90, 0.90, 0.80)        # the frame picture's outer 8 pixels
FILL = colour(0.25, 0.35, 0.60)       # the frame picture's inside
GREEN = colour(0.20, 0.80, 0.30)      # the tint of the simple and filled images
ORANGE = colour(1.00, 0.55, 0.10)     # the tile's disc
RED = colour(0.90, 0.10, 0.10)        # the checker's two colours
WHITE = colour(1, 1, 1)
YELLOW = colour(1, 0.85, 0)           # the title's outline; its shadow is black
SCALE = 2.0


def box(x, y, w, h):
    """The element's pixel box (left, bottom, right, top)."""
    return (568 + SCALE * (x - w / 2), 320 + SCALE * (y - h / 2), 568 + SCALE * (x + w / 2), 320 + SCALE * (y + h / 2))


def at(b, u, v):
    """The pixel at fractions u across and v up of a box."""
    left, bottom, right, top = b
    return int(left + u * (right - left)), int(bottom + v * (top - bottom))


failures = []


# The caption at the top left: the title, three lines of hint and the last press or value. What it covers
# is not checked.
caption = check_caption(width, height, pixel, 0, 0, 5, name="demo-ui: caption")


def expect(where, p, wanted, what):
    if in_caption(caption, p[0], height - 1 - p[1]):
        return
    got = pixel(*p)
    if not near(got, wanted, 3):
        failures.append("%s at %s is %s, not %s" % (what, p, got, wanted))


# The corners: the camera's background, outside the frame.
for p in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
    expect("corner", p, CLEAR, "the corner")

# The frame: sliced over 540 x 300 at the centre; its 8-pixel borders stay 8 units (16 pixels) wide.
frame = box(0, 0, 540, 300)
left, bottom, right, top = (int(v) for v in frame)
expect("frame", (left - 4, 320), CLEAR, "left of the frame")
expect("frame", (right + 4, 320), CLEAR, "right of the frame")
for p in ((left + 8, 320), (right - 8, 320), (568, bottom + 8), (568, top - 8), (left + 8, bottom + 8)):
    expect("frame", p, RIM, "the frame's rim")
for p in ((568, 352), (800, 330), (left + 60, bottom + 60)):
    expect("frame", p, FILL, "the frame's inside")

# The raw image: the 2 x 2 checker over 64 x 64 units at (-200, 40): opposite quadrants alike, red and white.
raw = box(-200, 40, 64, 64)
quarters = [pixel(*at(raw, u, v)) for u, v in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))]
if not (near(quarters[0], quarters[3], 3) and near(quarters[1], quarters[2], 3)):
    failures.append("the raw image's opposite quadrants differ: %s" % (quarters,))
if not ((near(quarters[0], RED, 3) and near(quarters[1], WHITE, 3)) or
        (near(quarters[0], WHITE, 3) and near(quarters[1], RED, 3))):
    failures.append("the raw image's quadrants are %s, not the checker's red and white" % (quarters,))
expect("raw", (int(raw[0]) - 4, int((raw[1] + raw[3]) / 2)), FILL, "left of the raw image")
expect("raw", (int((raw[0] + raw[2]) / 2), int(raw[3]) + 4), FILL, "above the raw image")

# The row of 52 x 52 images at y = -80, every 64 units from x = -224.
row = [box(-224 + 64 * i, -80, 52, 52) for i in range(8)]
simple, sliced, tiled, horizontal, vertical, radial90, radial180, radial360 = row
for u, v in ((0.05, 0.05), (0.5, 0.5), (0.95, 0.95)):
    expect("simple", at(simple, u, v), GREEN, "the simple image")
expect("simple", (int(simple[2]) + 4, 160), FILL, "right of the simple image")
# Sliced: the rim 8 units (16 pixels) wide around a 20-unit inside.
for u, v in ((8 / 104, 0.5), (96 / 104, 0.5), (0.5, 8 / 104), (0.5, 96 / 104)):
    expect("sliced", at(sliced, u, v), RIM, "the sliced image's rim")
expect("sliced", at(sliced, 0.5, 0.5), FILL, "the sliced image's inside")
# Tiled: 16-unit (32-pixel) discs from the bottom-left corner; between four discs the background shows.
tl, tb = int(tiled[0]), int(tiled[1])
for i, j in ((0, 0), (1, 0), (2, 0), (0, 1), (1, 2), (2, 2)):
    expect("tiled", (tl + 16 + 32 * i, tb + 16 + 32 * j), ORANGE, "a tile's centre")
for i, j in ((1, 1), (2, 1), (1, 2)):
    expect("tiled", (tl + 32 * i, tb + 32 * j), FILL, "between the tiles")
# Horizontal from the left by a half; vertical from the bottom by a half.
expect("horizontal", at(horizontal, 0.25, 0.5), GREEN, "the horizontal fill's left half")
expect("horizontal", at(horizontal, 0.75, 0.5), FILL, "the horizontal fill's right half")
expect("vertical", at(vertical, 0.5, 0.25), GREEN, "the vertical fill's lower half")
expect("vertical", at(vertical, 0.5, 0.75), FILL, "the vertical fill's upper half")
# Radial 90 about the bottom-left corner, clockwise from the left edge by 45 degrees: above the diagonal.
expect("radial90", at(radial90, 0.2, 0.8), GREEN, "the radial 90 fill above its diagonal")
expect("radial90", at(radial90, 0.8, 0.2), FILL, "the radial 90 fill below its diagonal")
# Radial 180 about the bottom edge's middle, clockwise by a half turn: the left half.
expect("radial180", at(radial180, 0.25, 0.5), GREEN, "the radial 180 fill's left half")
expect("radial180", at(radial180, 0.75, 0.5), FILL, "the radial 180 fill's right half")
# Radial 360 from the bottom, clockwise by three eighths: the lower-left quadrant and the half of the
# upper-left one next to the left edge.
expect("radial360", at(radial360, 0.25, 0.25), GREEN, "the radial 360 fill's lower-left quadrant")
expect("radial360", at(radial360, 0.1, 0.6), GREEN, "the radial 360 fill's upper-left eighth")
expect("radial360", at(radial360, 0.4, 0.9), FILL, "the radial 360 fill's unfilled upper-left eighth")
expect("radial360", at(radial360, 0.75, 0.25), FILL, "the radial 360 fill's lower-right quadrant")
expect("radial360", at(radial360, 0.75, 0.75), FILL, "the radial 360 fill's upper-right quadrant")

# The title: white "OPTIONS" centred in its 300 x 40 box at (0, 110), a black shadow 3 units (6 pixels)
# right and down, a yellow outline around it.
title = [int(v) for v in box(0, 110, 300, 40)]


def kinds(x0, y0, x1, y1):
    found = {"white": [], "black": [], "yellow": []}
    for x in range(x0, x1):
        for y in range(y0, y1):
            p = pixel(x, y)
            if min(p[:3]) >= 245:
                found["white"].append((x, y))
            elif max(p[:3]) <= 12:
                found["black"].append((x, y))
            elif p[0] >= 245 and 205 <= p[1] <= 228 and p[2] <= 12:
                found["yellow"].append((x, y))
    return found


inside = kinds(title[0] - 10, title[1] - 10, title[2] + 10, title[3] + 10)
for kind in ("white", "black", "yellow"):
    if len(inside[kind]) < 150:
        failures.append("the title shows %d %s pixels, fewer than 150" % (len(inside[kind]), kind))


def centre(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


if inside["white"] and inside["black"]:
    wx, wy = centre(inside["white"])
    bx, by = centre(inside["black"])
    if abs(wx - 568) > 12 or abs(wy - 540) > 12:
        failures.append("the title's white pixels centre on %.1f, %.1f, not the box's 568, 540" % (wx, wy))
    if not (2 <= bx - wx <= 10 and -10 <= by - wy <= -2):
        failures.append("the shadow is %.1f, %.1f from the text, not right and down by about 6" % (bx - wx, by - wy))
below = kinds(title[0], title[1] - 60, title[2], title[1] - 12)
if any(below.values()):
    failures.append("text pixels below the title's box: %s" % {k: len(v) for k, v in below.items()})

# The buttons: Play at (0, 40) and Sound at (150, 40), 120 x 36, the white sprite tinted by their state;
# the badge of the second canvas, 30 x 30 at (60, 58), red and drawn over Play's corner. At the end neither
# button is selected or under the pointer: both show the normal tint, white.
play, sound, badge = box(0, 40, 120, 36), box(150, 40, 120, 36), box(60, 58, 30, 30)
BADGE = colour(0.90, 0.10, 0.10)
HIGHLIGHTED = (245, 245, 245, 255)    # the default highlighted tint, 8-bit 245, times the white sprite
expect("play", at(play, 0.1, 0.5), WHITE, "the Play button at the end")
expect("sound", at(sound, 0.1, 0.5), WHITE, "the Sound button at the end")
# Their labels, "Play" and "Sound" in dark grey (0.15, 0.15, 0.2) at 18 units, centred: dark text pixels in
# the middle third of each button and none in its outer sixths, across its middle rows.
LABEL = colour(0.15, 0.15, 0.2)
for name, b in (("Play", play), ("Sound", sound)):
    left_, bottom_, right_, top_ = (int(v) for v in b)
    rows = range(bottom_ + 8, top_ - 8)
    middle = sum(1 for y in rows for x in range(int(left_ + (right_ - left_) / 3), int(right_ - (right_ - left_) / 3)) if near(pixel(x, y), LABEL, 40))
    outer = sum(1 for y in rows for x in list(range(left_ + 2, int(left_ + (right_ - left_) / 6))) + list(range(int(right_ - (right_ - left_) / 6), right_ - 2))
                if near(pixel(x, y), LABEL, 40))
    if middle < 30 or outer:
        failures.append("the %s button's label shows %d dark pixels in its middle, %d at its sides" % (name, middle, outer))
expect("badge", at(badge, 0.5, 0.5), BADGE, "the badge")
expect("badge", at(badge, 0.25, 0.25), BADGE, "the badge where it covers Play's corner")
expect("play", (int(play[2]) + 4, int((play[1] + play[3]) / 2)), FILL, "right of the Play button")

# The value controls at the end of the session. The toggles (20 x 20 at y -20 from x -240, 30 apart):
# Hard's green check shows, Easy's and Normal's are faded out, leaving their light grey box. The slider
# (200 x 20 at the centre) at 100: the green fill reaches the track's right end, under the 8-unit handle
# centred there. The scroll bar (200 x 16 at (0, -30)) at 1: its handle, a quarter long, covers the last
# quarter, the dark track left of it; the presses on the scroll view and the name field after it took the
# selection away, so it shows the normal tint, white. The white sprite's
# edges blend over a few pixels when stretched, so the points keep some pixels from the edges.
BOX = colour(0.85, 0.85, 0.85)
TRACK = colour(0.30, 0.30, 0.35)
easy, normal, hard = box(-240, -20, 20, 20), box(-210, -20, 20, 20), box(-180, -20, 20, 20)
expect("toggle", at(hard, 0.5, 0.5), GREEN, "Hard's check, on")
expect("toggle", at(easy, 0.5, 0.5), BOX, "Easy's box, its check off")
expect("toggle", at(normal, 0.5, 0.5), BOX, "Normal's box, its check off")
slider, bar = box(0, 0, 200, 20), box(0, -30, 200, 16)
expect("slider", at(slider, 0.05, 0.5), GREEN, "the slider's fill at its left end")
expect("slider", (int(slider[2]) - 30, int((slider[1] + slider[3]) / 2)), GREEN, "the slider's fill left of the handle")
expect("slider", (int(slider[2]) + 4, int((slider[1] + slider[3]) / 2)), WHITE, "the slider's handle over the end")
handle_left = int(bar[0] + 0.75 * (bar[2] - bar[0]))
expect("scroll bar", (handle_left + 6, int((bar[1] + bar[3]) / 2)), WHITE, "the scroll bar's handle at 1")
expect("scroll bar", (handle_left - 3, int((bar[1] + bar[3]) / 2)), TRACK, "the scroll bar's track left of the handle")

# The scroll view: 120 x 60 at (190, -15), its content 30 rows of 20 units (amber from the first, then sky
# blue in turn), its top at the view's top plus the content's y. Where the content rests is worked out here
# from the session's two gestures (ui.input), frame by frame (1/30 s), from the view's rules: a drag moves
# the content with the pointer (a unit is two points), past an edge by the rubber band
# (1 - 1 / (|over| x 0.55 / 60 + 1)) x 60 instead; while dragged the velocity eases towards each frame's
# move by a third a frame; let go past an edge it springs back by the smooth damp of 0.1 s, inside it glides,
# its velocity falling by 0.135 a second, until below 1 unit a second.
AMBER, SKY = colour(0.95, 0.75, 0.20), colour(0.30, 0.60, 0.90)
DT, VIEW_H, HIDDEN = 1 / 30.0, 60.0, 600.0 - 60.0


def rubber(over):
    return (1 - 1 / (abs(over) * 0.55 / VIEW_H + 1)) * VIEW_H * (1 if over >= 0 else -1)


def offset_at(y):
    return -y if y < 0 else (HIDDEN - y if y > HIDDEN else 0.0)


def smooth_damp(current, target, velocity, smooth_time, dt):
    omega = 2 / smooth_time
    x = omega * dt
    k = 1 / (1 + x + 0.48 * x * x + 0.235 * x ** 3)
    change = current - target
    temp = (velocity + omega * change) * dt
    velocity = (velocity - omega * temp) * k
    result = target + (change + temp) * k
    if (target - current > 0) == (result > target):
        return target, 0.0
    return result, velocity


def rest_after(gestures):
    y, v, prev = 0.0, 0.0, 0.0
    for moves in gestures:
        frames = [None, 0.0] + moves + [None] * 200   # the press, the drag's start, the moves, then let go
        start = y
        for i, move in enumerate(frames):
            dragging = 1 <= i <= len(moves) + 1
            if move is not None:
                target = start + move
                over = offset_at(target)
                y = target + over - (rubber(over) if over else 0.0)
            over = offset_at(y)
            if not dragging and (over or v):
                if over:
                    y, v = smooth_damp(y, y + over, v, 0.1, DT)
                else:
                    v *= 0.135 ** DT
                    v = 0.0 if abs(v) < 1 else v
                    y += v * DT
            if dragging:
                v += ((y - prev) / DT - v) / 3
            prev = y
    return y


rest = rest_after([[-20.0, -50.0], [20.0, 40.0]])
if abs(rest - 200.48) > 0.01:
    failures.append("the scroll view's worked-out rest is %.4f, not the logged 200.48" % rest)
top = 15 + rest
for y in range(-42, 14, 2):
    row = int((top - y) // 20)
    if min((top - y) % 20, 20 - (top - y) % 20) < 2.5:
        continue
    for x in (150, 190, 230):
        expect("scroll view", (int(568 + 2 * x), int(320 + 2 * y)), AMBER if row % 2 == 0 else SKY,
               "row %d of the scroll view at y %d" % (row + 1, y))
# The mask: the rows above and below the view are not drawn; the frame shows there.
for x in (150, 190, 230):
    for y in (17, -47):
        expect("scroll mask", (int(568 + 2 * x), int(320 + 2 * y)), FILL, "the masked rows at y %d" % y)

# ---- The name field (120 x 20 at (0, -128)), still edited at the end as a PIN holding "1234": the white box
# in the highlighted tint of the selection; the label shows four asterisks and no placeholder; the caret,
# in its shown phase, is a dark bar 1 unit (2 pixels) wide and the font size, 12 units (24 pixels), high,
# right of the last asterisk and within one character's advance of it.
field = box(0, -128, 120, 20)
fl, fb, fr, ft = (int(v) for v in field)
expect("field", (fr - 40, (fb + ft) // 2), HIGHLIGHTED, "the name field's box, selected")
dark = {(x, y) for x in range(fl + 2, fr - 2) for y in range(fb + 1, ft - 1) if sum(pixel(x, y)[:3]) < 240}


def run_length(x):
    best = length = 0
    for y in range(fb + 1, ft - 1):
        length = length + 1 if (x, y) in dark else 0
        best = max(best, length)
    return best


caret = [x for x in range(fl + 2, fr - 2) if run_length(x) >= 20]
glyphs = {p for p in dark if p[0] not in caret}
if not caret:
    failures.append("the name field shows no caret (no dark column 20 pixels high)")
else:
    tall = max(run_length(x) for x in caret)
    if len(caret) > 3 or caret[-1] - caret[0] > 2 or not 22 <= tall <= 26:
        failures.append("the caret is %d columns %s, %d pixels high, not a 2 x 24 bar" % (len(caret), caret, tall))
    if glyphs and not 0 < caret[0] - max(p[0] for p in glyphs) <= 14:
        failures.append("the caret at %d is not just right of the text ending at %d" % (caret[0], max(p[0] for p in glyphs)))
# The masked text: four separate asterisks (8-connected blobs of dark pixels), all left of the caret.
blobs, seen = 0, set()
for start in sorted(glyphs):
    if start in seen:
        continue
    blobs += 1
    stack = [start]
    seen.add(start)
    while stack:
        x, y = stack.pop()
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (x + dx, y + dy)
                if q in glyphs and q not in seen:
                    seen.add(q)
                    stack.append(q)
if blobs != 4:
    failures.append("the name field's label shows %d marks, not the four asterisks of \"1234\"" % blobs)
# ---- end of the name field

# The early frame, after the stick moved the selection from Play to Sound: Sound highlighted, Play normal.
if len(sys.argv) > 2:
    early_width, early_height, early_pixel = read_png(sys.argv[2])
    for what, p, wanted in (("Sound highlighted by the selection", at(sound, 0.1, 0.5), HIGHLIGHTED),
                            ("Play no longer selected", at(play, 0.1, 0.5), WHITE)):
        got = early_pixel(*p)
        if not near(got, wanted, 1):
            failures.append("early frame: %s at %s is %s, not %s" % (what, p, got, wanted))

if failures:
    sys.exit("demo-ui: " + "\n demo-ui: ".join(failures))
print("demo-ui: the caption, the scaled frame, the raw image, the eight images, the title with its shadow and outline, "
      "the buttons' tints and labels, the second canvas's badge, the toggles, the slider, the scroll bar, the masked "
      "scroll view's rows at their worked-out rest and the name field's masked PIN with its caret")
