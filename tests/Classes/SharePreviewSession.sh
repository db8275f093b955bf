#!/usr/bin/env bash
# The character panel's SHARE previews and PAGE's in-app page in the player, headless on the virtual clock,
# every frame of the SHARE cases' run drawn (a capture reads the frame it was asked in; the other runs draw one in
# sixty, their frames the same), on a prepared save (a player "Player" at level
# 45, no story left to tell), from the title's START, on screens of three shapes at one pixel a point: 1136 x 640
# (16:9, the UI's 1136 x 640 units filling it), 1024 x 768 (4:3: 1.109 units a pixel, the UI letterboxed from y
# 95) and 640 x 1000 (portrait: 1.775 units a pixel, letterboxed from y 319). A button at UI point (x, y) is at
# the screen's centre plus (x, -y) over the units a pixel. Cases:
#   share1 / share2       SHARE 1 (UI (-361, -66)) or SHARE 2 (UI (-283, -66)) at 16:9;
#   share1-43 / share2-portrait  the same at 4:3 and in portrait.
#     The preview's picture (460 x 460 units at UI (0, 10)) shows the part of the hub the capture rectangle holds,
#     worked by hand over the UI's area (type 1: 0.54 of its width from 0.23 of it, 1.03 times that high; type
#     2: a square of 0.42 of the width from 0.1 of it; both centred on the area's height): each of a grid of
#     points of the picture has the colour of the hub's own frame (a run without the press) at that point of
#     the rectangle, and the character panel's frame colour (0.20, 0.30, 0.55) fills the part of the picture
#     the panel's frame (UI x -497 to -137) falls in. Over the preview the top bar is dimmed with the hub, and a
#     tap on its Shop opens nothing (the shop's window would stand over the picture).
#   share1-post           SHARE 1, then the preview's Share (UI (-140, -262)): the host's post alert for social service
#     A ("Posted", the picture's size, 613 x 631, and where it was saved: VORNA_SHARED_FOLDER is set), then the
#     game's "Shared. Thank you!"; the picture written is a 613 x 631 PNG whose points are the hub's frame at the
#     capture rectangle (its rows from the screen's top).
#   page / page-43        PAGE (UI (-439, -66)): the in-app page over the hub (its light window, the blue bar, the red
#     X, dark text in the window); the run ends with the page up.
#   page-closed           PAGE, then the page's X (UI (380, 150)), then the back key over a second PAGE: the hub
#     again, its frame as a run without the presses at the window's middle, the page's open and close logged
#     twice each.
# No script fails in any case. Usage: SharePreviewSession.sh <player> <data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
keys="$here/../../scripts/game/state/GameStateKeys.h"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
fail() { tail -n 30 "$log"; echo "SharePreviewSession ($case): $1"; exit 1; }

case "$case" in
  share1 | share2 | share1-post | page | page-closed) screen=1136x640 ;;
  share1-43 | page-43) screen=1024x768 ;;
  share2-portrait) screen=640x1000 ;;
  *) echo "SharePreviewSession: no case $case"; exit 2 ;;
esac
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_SCREEN="$screen@1" VORNA_HEADLESS_DRAW_EVERY=1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

VORNA_HEADLESS_SCRIPT="launch active ticks:60 terminate" timeout 60 "$player" >"$log" 2>&1 || fail "the first start failed"
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "SharePreviewSession: no OpenGL ES context here: skipped"
  exit 77
fi
[ -f "$prefs" ] || fail "the first start wrote no save"
python3 - "$prefs" "$keys" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {
    "Language": ("s", "English"), "gs.PlayerName": ("c", "Player"), "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"),
    "flow.Step": ("s", "flow.StepA"), "flow.Text": ("s", "Hero"),
    "gs.Gold0": ("ci", "1000"), "gs.Gems": ("ci", "200"), "gs.Experience0": ("ci", "200000"),
}, salt_keys(sys.argv[2]))
PYTHON
cp "$prefs" "$work/prepared.defaults"

# The screen point of a UI point: the centre plus the UI offset over the units a pixel.
width="${screen%x*}" height="${screen#*x}"
units="$(python3 -c "import math,sys; w,h=int(sys.argv[1]),int(sys.argv[2]); print(max(640, math.ceil(1136*h/w))/h)" "$width" "$height")"
at() { python3 -c "import sys; w,h,u,x,y=map(float,sys.argv[1:]); print('%d:%d' % (round(w/2+x/u), round(h/2-y/u)))" "$width" "$height" "$units" "$1" "$2"; }
tap() { local p; p="$(at "$2" "$3")"; echo "touch:began:$1:$p ticks:2 touch:ended:$1:$p"; }
open="launch active ticks:300 $(tap 1 0 -120) ticks:400"
tail_ticks="ticks:40"
press_draw=1
case "$case" in
  share1 | share1-43) press="$(tap 2 -361 -66) ticks:40 $(tap 3 -180 285)" ;;
  share1-post) press="$(tap 2 -361 -66) ticks:40 $(tap 3 -140 -262) ticks:20" ;;
  share2 | share2-portrait) press="$(tap 2 -283 -66) ticks:40 $(tap 3 -180 285)" ;;
  page | page-43) press="$(tap 2 -439 -66)" press_draw=60 ;;
  page-closed) press="$(tap 2 -439 -66) ticks:40 $(tap 3 380 150) ticks:40 $(tap 4 -439 -66) ticks:40 keyboard:escape" press_draw=60 ;;
esac
# The hub as it is without the presses (as many ticks), and with them. The run without them reads back its last
# frame alone, which is drawn whatever the spacing (the back end draws every frame of a script's last six ticks),
# and the hub's frames come out the same when one in sixty is drawn: it draws that one (a frame drawn costs the
# software rasteriser some 15 ms at this size, the run's whole time otherwise). The run with them draws every
# frame, as a capture reads the frame it was asked in.
VORNA_HEADLESS_DRAW_EVERY=60 VORNA_HEADLESS_PNG="$work/hub.png" VORNA_HEADLESS_SCRIPT="$open ticks:300 terminate" timeout 150 "$player" >"$work/hub.log" 2>&1 \
  || fail "the run without the presses failed"
cp "$work/prepared.defaults" "$prefs"
ticks_used="$(python3 -c "import re,sys; print(sum(int(t) for t in re.findall(r'ticks:(\d+)', sys.argv[1])) + 2 * sys.argv[1].count('touch:began'))" "$press")"
mkdir -p "$work/shared"
VORNA_HEADLESS_DRAW_EVERY="$press_draw" VORNA_SHARED_FOLDER="$work/shared" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$open $press ticks:$((300 - ticks_used)) terminate" \
  timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
for line in "Exception" "No text for the key" "is not built yet" "ReadPixels"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

python3 - "$case" "$width" "$height" "$units" "$work/hub.png" "$work/last.png" "$log" "$here/demos" "$work/shared" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[8])
from png import decode_png
case, W, H, units = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
lines = open(sys.argv[7]).read().splitlines()
def fail(message):
    sys.exit("SharePreviewSession (%s): %s" % (case, message))
def frame(path):
    width, height, channels, rows = decode_png(path)
    if (width, height) != (W, H):
        fail("%s is %d x %d, not %d x %d" % (path, width, height, W, H))
    return lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
hub, last = frame(sys.argv[5]), frame(sys.argv[6])
near = lambda a, b, d: all(abs(p - q) <= d for p, q in zip(a, b))
rgb = lambda r, g, b: (round(r * 255), round(g * 255), round(b * 255))
screen = lambda x, y: (W / 2 + x / units, H / 2 - y / units)

if case == "share1-post":
    alerts = [l[len("host: alert "):] for l in lines if l.startswith("host: alert ") and not l.startswith("host: alert closed ")]
    path = sys.argv[9] + "/shared-1.png"
    want = ["Social service A: Posted | With a picture of 613 x 631 pixels. | Saved as %s." % path, "Social A: Shared. Thank you!"]
    if alerts != want:
        fail("the host's alerts were %s, not %s" % (alerts, want))
    width, height, channels, rows = decode_png(path)
    if (width, height) != (613, 631):
        fail("the shared picture is %d x %d, not 613 x 631" % (width, height))
    total = matched = 0
    for i in range(1, 20):
        for j in range(1, 20):
            x, y = int(width * i / 20), int(height * j / 20)
            seen = tuple(rows[y][channels * x:channels * x + 3])
            total += 1
            matched += any(near(seen, hub(int(261.28 + x) + dx, int(4.5 + y) + dy), 14) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    print("SharePreviewSession (%s): %d of %d points of the shared picture as the hub's frame" % (case, matched, total))
    if matched < total * 0.9:
        fail("the shared picture holds %d of %d points of the hub's capture rectangle" % (matched, total))
elif case.startswith("share"):
    # The capture rectangles, worked by hand (left, top from the screen's top, width, height in pixels).
    rect = {"share1": (261.28, 4.5, 613, 631), "share2": (113.6, 81.5, 477, 477),
            "share1-43": (235.52, 99.5, 553, 570), "share2-portrait": (64.0, 366.0, 269, 269)}[case]
    rx, ry, rw, rh = rect
    cx, cy = screen(0, 10)
    half = 230 / units
    px0, py0 = cx - half, cy - half
    # Each point of a grid inside the picture (away from its edges) against the hub's frame at the same place of
    # the rectangle, allowing the picture's scaling a pixel or two and the pressed button's shade.
    total = matched = 0
    for i in range(1, 20):
        for j in range(1, 20):
            u, v = i / 20, j / 20
            seen = last(int(px0 + u * 2 * half), int(py0 + v * 2 * half))
            hx, hy = rx + u * rw, ry + v * rh
            total += 1
            if any(near(seen, hub(min(W - 1, max(0, int(hx) + dx)), min(H - 1, max(0, int(hy) + dy))), 14)
                   for dx in (-2, 0, 2) for dy in (-2, 0, 2)):
                matched += 1
    print("SharePreviewSession (%s): %d of %d points of the preview as the hub's frame" % (case, matched, total))
    if matched < total * 0.85:
        fail("the preview shows %d of %d points of the hub's capture rectangle" % (matched, total))
    # The character panel's frame inside the picture: where its x range (UI -497 .. -137) falls in the rectangle,
    # at the rectangle's middle height.
    frame_colour = rgb(0.20, 0.30, 0.55)
    left, right = screen(-497, 0)[0], screen(-137, 0)[0]
    lo, hi = max(left, rx), min(right, rx + rw)
    if hi - lo < 20:
        fail("the panel's frame falls outside the capture rectangle (%.0f .. %.0f)" % (left, right))
    in_picture = [last(int(px0 + (x - rx) / rw * 2 * half), int(cy)) for x in range(int(lo) + 6, int(hi) - 6, 4)]
    panel = sum(near(p, frame_colour, 10) for p in in_picture)
    print("SharePreviewSession (%s): %d of %d points of the panel's part are its frame colour" % (case, panel, len(in_picture)))
    if panel < len(in_picture) * 0.5:
        fail("the character panel's frame is not in the preview: %s" % in_picture[:8])
    # The top bar under the preview: dimmed as the hub around it (the Shop's colour at its middle), the shop not open.
    sx, sy = screen(-180, 285)
    shop_hub, shop_now = hub(int(sx), int(sy)), last(int(sx), int(sy))
    if not all(q <= p * 0.5 + 8 for p, q in zip(shop_hub, shop_now)):
        fail("the top bar's Shop is %s over the preview, not dimmed from %s" % (shop_now, shop_hub))
else:
    shows = [l for l in lines if l.startswith("InAppWebView: showing ")]
    closes = [l for l in lines if l.startswith("InAppWebView: closed ")]
    want = 2 if case == "page-closed" else 1
    if len(shows) != want or len(closes) != want - (0 if case == "page-closed" else 1):
        fail("the page was shown %d and closed %d times: %s" % (len(shows), len(closes), shows + closes))
    if case == "page-closed":
        x, y = screen(0, 0)
        if not near(last(int(x), int(y)), hub(int(x), int(y)), 14):
            fail("the hub at the window's middle is %s, not %s as without the page" % (last(int(x), int(y)), hub(int(x), int(y))))
        print("SharePreviewSession (%s): the hub again" % case)
    else:
        for name, (x, y), colour in (("window", (-300, -150), (0.94, 0.95, 0.97)), ("bar", (-400, 150), (0.16, 0.30, 0.55)),
                                     ("close", (400, 170), (0.70, 0.25, 0.25))):
            p = last(*map(int, screen(x, y)))
            if not near(p, rgb(*colour), 8):
                fail("the page's %s at UI (%d, %d) is %s, not %s" % (name, x, y, p, rgb(*colour)))
        x0, y0 = screen(-380, -40)
        x1, y1 = screen(380, -100)
        dark = sum(max(last(x, y)) < 110 for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1)))
        if dark < 200:
            fail("no text in the page's window (%d dark points)" % dark)
        print("SharePreviewSession (%s): the page over the hub with its text (%d dark points)" % (case, dark))
PYTHON
echo "SharePreviewSession ($case): passed"
