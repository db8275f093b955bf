# The caption a demonstration scene shows (content/demos/caption.txt), checked from a frame's pixels: an
# opaque box of (0.08, 0.09, 0.16) with its top left corner at the declared fractions of the screen, and in
# it, from the top, the title's orange (1, 0.6, 0.3), the hint's light grey (0.88) and the status's green
# (0.55, 1, 0.55) texts, 11 of the caption canvas's units high (its 568 units across the screen's width).
# The box is measured along its top row and its right column (its 3-unit edge holds no text).

BOX = tuple(round(c * 255) for c in (0.08, 0.09, 0.16))
TITLE = tuple(round(c * 255) for c in (1.0, 0.6, 0.3))
HINT = tuple(round(c * 255) for c in (0.88, 0.88, 0.88))
STATUS = tuple(round(c * 255) for c in (0.55, 1.0, 0.55))


def _near(p, want, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(p[:3], want))


def check_caption(width, height, pixel, left, top, lines, status=True, name="caption"):
    """The caption's box (x0, y0, x1, y1): columns x0 to x1 and rows y0 to y1 counted from the top, both
    ends included. `pixel(x, y)` is the (r, g, b, ...) at x from the left and y from the bottom; `lines` the
    number of text lines the scene declares (title, hint and status lines). Raises SystemExit on a fault."""
    unit = width / 568.0

    def at(x, y_top):
        return pixel(x, height - 1 - y_top)

    x0, y0 = int(round(left * width)), int(round(top * height))
    # One pixel in from the corner: the box's edge, whatever the rounding of its placement.
    cx, cy = x0 + 1, y0 + 1
    if not _near(at(cx, cy), BOX, 3):
        raise SystemExit("%s: the box's corner at %d, %d (from the top) is %s, not %s" % (name, cx, cy, at(cx, cy), BOX))
    # The box starts there: left of it and above it lies the scene.
    if x0 > 0 and _near(at(x0 - 1, cy), BOX, 3):
        raise SystemExit("%s: the box reaches left of %d" % (name, x0))
    if y0 > 0 and _near(at(cx, y0 - 1), BOX, 3):
        raise SystemExit("%s: the box reaches above %d" % (name, y0))
    x1 = cx
    while x1 + 1 < width and _near(at(x1 + 1, cy), BOX, 3):
        x1 += 1
    # Down the box's last column: the longest line ends an edge before it.
    y1 = cy
    while y1 + 1 < height and _near(at(x1, y1 + 1), BOX, 3):
        y1 += 1
    box_h = y1 - y0 + 1
    # Each line of 11 units takes 11 to 16 units with its spacing; 6 units of edge above and below.
    low, high = lines * 11 * unit, lines * 16 * unit + 8 * unit
    if not low <= box_h <= high:
        raise SystemExit("%s: the box is %d pixels high, not %.0f to %.0f for %d lines" % (name, box_h, low, high, lines))
    if x1 - x0 + 1 < 40 * unit:
        raise SystemExit("%s: the box is only %d pixels wide" % (name, x1 - x0 + 1))
    if x1 + 1 < width and _near(at(x1 + 1, cy), BOX, 3):
        raise SystemExit("%s: the box runs on past %d" % (name, x1))

    # The texts' pixels by hue, their glyphs' edges blended with the box: orange (red well over green over
    # blue), light grey (the three channels alike and bright) and green (green well over the others).
    def rows_of(kind):
        return sorted(y for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if kind(at(x, y)))

    def orange(p):
        return p[0] > BOX[0] + 60 and p[0] - p[1] > 30 and p[1] - p[2] > 10

    def grey(p):
        return min(p[:3]) > 110 and max(p[:3]) - min(p[:3]) < 20

    def green(p):
        return p[1] > BOX[1] + 60 and p[1] - p[0] > 30 and p[1] - p[2] > 30

    found = [("title", rows_of(orange)), ("hint", rows_of(grey))]
    if status:
        found.append(("status", rows_of(green)))
    least = 12 if unit >= 1 else 4
    for what, rows in found:
        if len(rows) < least:
            raise SystemExit("%s: the %s's text shows %d pixels in the box" % (name, what, len(rows)))
    # The texts stacked in their order: each starts below where the one before starts.
    starts = [rows[0] for _, rows in found]
    if starts != sorted(starts) or len(set(starts)) != len(starts):
        raise SystemExit("%s: the texts start at rows %s, not title over hint over status" % (name, starts))
    return x0, y0, x1, y1


def inside(box, x, y_top):
    """Whether the point x from the left, y_top from the top lies in the box check_caption answered."""
    x0, y0, x1, y1 = box
    return x0 <= x <= x1 and y0 <= y_top <= y1
