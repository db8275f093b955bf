#!/usr/bin/env bash
# The menu's timed event and timed banner in the player on a first play of the sample data, headless on the
# virtual clock (the game clock starts at the case's date, the zone UTC) at one pixel a UI unit (the UI's
# origin at the screen's centre (568, 320)): the title, the loading tips and the menu's story entrance are
# tapped through as HubSession.sh does (1502 ticks: the menu starts about 25 s after the date), then
# - "banner" (10:00): the frame after the entrance shows the waiting banner (a clone of its prefab under the
#   character panel at (30 - 571, -178) scaled 8; its face, 14 x 8 drawn rightwards from (70, 42) of it, is
#   the UI's rectangle x 19 to 131, y 126 to 190) in its colour, and the countdown's text below it (UI
#   (75, 100)); then five days pass (clock:+432000) and the scene flow's facility unlocks: the last frame
#   shows the ready banner (at (30 - 634, 200) scaled 6.4; its face, 20 x 12 centred at (106, -6.5) of it, is
#   the UI's x 10.4 to 138.4, y 120 to 196.8) and no waiting one, and the name's text below it, and the save
#   holds the unlock ("flow.Unlocked" 1, its time five days and some 25 s after the date); the ready banner's
#   face tapped (the UI's (74, 158)), once the name prompt the unlock opens is closed by its X (the UI's (325, 155)),
#   tells the scene flow, which opens its facility panel (closed again by its X, the UI's (475, 255), before the
#   last frame);
#   "banner-narrow" and "banner-wide": the same at 4:3 (852 x 640) and at 19.5:9 (1386 x 640): the UI's
#   origin at the screen's centre, the taps moved with it, the banners' rectangles the same in the UI (which
#   a screen narrower than 1136 x 640 holds whole, scaled to its width: 0.75 pixel a unit at 4:3);
# - "event-opens" (06:58:30) and "event-closes" (08:58:30): the event button's sprite (at (88, 120)) grey
#   (a closed window) or red (an open one) after the entrance; then two minutes pass (clock:+120) and the
#   last frame shows the other colour (07:00 opens window 1, 09:00 closes it);
# - "event" (12:30:00, window 3 open) and "event-closed" (14:30:00): the event button tapped: the open
#   window's popup (its back (0.10, 0.12, 0.24) at (318, 320)) or the closed popup (0.18, 0.18, 0.22).
# The log has no exception and no missing text; the save holds the menu visit with its checksum.
# Usage: OnlineSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" TZ=UTC
width=1136
case "$case" in banner-narrow) width=852 ;; banner-wide) width=1386 ;; esac
export VORNA_HEADLESS_SCREEN=${width}x640@1
fail() { tail -n 30 "$log"; echo "OnlineSession: $1"; exit 1; }

# A tap at a point of the 1136-wide screen, moved with the UI's centre on another width (and scaled with the
# UI on a narrower one).
tap() {
  local x y
  # awk, not a Python start a tap: printf rounds halves to even as Python's round() does.
  read -r x y < <(awk -v w="$width" -v x="$2" -v y="$3" \
    'BEGIN { k = w / 1136.0; if (k > 1) k = 1; printf "%.0f %.0f\n", w / 2.0 + (x - 568) * k, 320 + (y - 320) * k }')
  echo "touch:began:$1:$x:$y ticks:2 touch:ended:$1:$x:$y"
}
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
script="$script ticks:120 ticks:120"
for line in 1 2 3; do script="$script $(tap $((20 + line)) 606 170) ticks:60"; done
# 1502 ticks so far (a frame every second tick): frame 740 is after the entrance's end.
case "$case" in
  banner | banner-narrow | banner-wide) date=10:00:00 frame=740; script="$script ticks:180 clock:+432000 ticks:120 $(tap 39 893 165) ticks:30 $(tap 40 642 162) ticks:60 $(tap 41 1043 65) ticks:60 terminate" ;;
  event-opens) date=06:58:30 frame=740; script="$script ticks:180 clock:+120 ticks:120 terminate" ;;
  event-closes) date=08:58:30 frame=740; script="$script ticks:180 clock:+120 ticks:120 terminate" ;;
  event) date=12:30:00 frame=780; script="$script ticks:180 $(tap 30 148 120) ticks:60 ticks:20 terminate" ;;
  event-closed) date=14:30:00 frame=780; script="$script ticks:180 $(tap 30 148 120) ticks:60 ticks:20 terminate" ;;
  *) echo "OnlineSession: no case $case"; exit 2 ;;
esac
VORNA_HEADLESS_DATE="2026-12-20T${date}Z" VORNA_SCREENSHOT="$frame:$work/frame.png" VORNA_HEADLESS_PNG="$work/last.png" \
  VORNA_HEADLESS_SCRIPT="$script" timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
grep -qF -- "host: no OpenGL ES context" "$log" && exit 77
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub " ] || fail "the scenes were: $scenes"

case "$case" in
  banner*) grep -qF "SceneFlowController: opening a menu panel" "$log" || fail "the ready banner's tap told the scene flow nothing" ;;
esac
python3 - "$work/frame.png" "$work/last.png" "$here/demos" "$case" "$width" <<'PYTHON' || exit 1
import functools
import re
import sys
sys.path.insert(0, sys.argv[3])
import png
# Each frame is read once: the checks below look at the same two files several times.
decode_png = functools.lru_cache(maxsize=None)(png.decode_png)
case, width = sys.argv[4], int(sys.argv[5])
# Pixels a UI unit: the UI's 1136 x 640 units fit whole on a narrower screen.
k = min(width / 1136.0, 1.0)
rgb = lambda *c: tuple(round(v * 255) for v in c)
def check(path, name, x, y, expected, same=True):
    w, height, channels, rows = decode_png(path)
    assert (w, height) == (width, 640), "%s is %d x %d" % (path, w, height)
    got = tuple(rows[y][channels * x:channels * x + 3])
    near = all(abs(a - b) <= 3 for a, b in zip(got, expected))
    if near != same:
        sys.exit("OnlineSession: %s at (%d, %d) is %s, %s %s" % (name, x, y, got, "not" if same else "still", expected))
    print("OnlineSession: %s at (%d, %d) is %s" % (name, x, y, got), flush=True)
frame, last = sys.argv[1], sys.argv[2]
waiting, ready = rgb(0.95, 0.55, 0.15), rgb(0.30, 0.80, 0.40)
red, grey = rgb(1, 0, 0), rgb(0.5, 0.5, 0.5)
def box(path, colour):
    """The bounding box (left, top, right, bottom; pixels, right and bottom outside) of a colour's pixels."""
    w, height, channels, rows = decode_png(path)
    # A pixel whose three channels are each within 3 of the colour's: the byte pattern found by the regular
    # expression engine at every offset of a row, kept where a pixel starts.
    near = re.compile(b"(?=" + b"".join(b"[" + re.escape(bytes([max(0, c - 3)])) + b"-" + re.escape(bytes([min(255, c + 3)])) + b"]"
                                        for c in colour) + b")", re.DOTALL)
    found = [(at // channels, y) for y in range(height) for at in (m.start() for m in near.finditer(rows[y], 0, w * channels))
             if at % channels == 0]
    if not found:
        return None
    return (min(x for x, _ in found), min(y for _, y in found), max(x for x, _ in found) + 1, max(y for _, y in found) + 1)
def drawn_box(path, want):
    """The bounding box of the pixels that differ from the menu's background within 10 pixels of a rectangle."""
    w, height, channels, rows = decode_png(path)
    back = rgb(0.06, 0.10, 0.12)
    left, top, right, bottom = (int(v) for v in want)
    found = [(x, y) for y in range(max(0, top - 10), min(height, bottom + 10)) for x in range(max(0, left - 10), min(w, right + 10))
             if any(abs(a - b) > 6 for a, b in zip(rows[y][channels * x:channels * x + 3], back))]
    if not found:
        return None
    return (min(x for x, _ in found), min(y for _, y in found), max(x for x, _ in found) + 1, max(y for _, y in found) + 1)
def expect_box(path, name, colour, ui_left, ui_bottom, ui_right, ui_top):
    # The UI's origin is the screen's centre, one pixel a UI unit, y upwards; the face in its colour inside
    # its rectangle (out to its edges: the flat picture's edge pixels repeat into the atlas's padding, which
    # its magnified edges once mixed in as a darker rim) and all of it drawn where the layout puts it.
    cx = width / 2.0
    want = (cx + ui_left * k, 320 - ui_top * k, cx + ui_right * k, 320 - ui_bottom * k)
    inner = box(path, colour)
    if inner is None or not (want[0] - 0.5 <= inner[0] < inner[2] <= want[2] + 0.5
                             and want[1] - 0.5 <= inner[1] < inner[3] <= want[3] + 0.5):
        sys.exit("OnlineSession: %s's colour covers %s, not inside %s" % (name, inner, want))
    got = drawn_box(path, want)
    if got is None or any(abs(g - e) > 1.5 for g, e in zip(got, want)):
        sys.exit("OnlineSession: %s covers %s, not %s" % (name, got, tuple(round(v, 1) for v in want)))
    if got[0] < 0 or got[2] > width or got[1] < 0 or got[3] > 640:
        sys.exit("OnlineSession: %s leaves the screen: %s" % (name, got))
    print("OnlineSession: %s covers %s" % (name, got), flush=True)
def text_below(path, name):
    # White text pixels in the label's band below the banner's face.
    w, height, channels, rows = decode_png(path)
    cx = width // 2
    lit = sum(1 for y in range(round(320 - 115 * k), round(320 - 84 * k)) for x in range(round(cx - 25 * k), round(cx + 175 * k))
              if all(v >= 240 for v in rows[y][channels * x:channels * x + 3]))
    if lit < 20:
        sys.exit("OnlineSession: no text of %s below the banner (%d white pixels)" % (name, lit))
    print("OnlineSession: %s's text below the banner (%d white pixels)" % (name, lit), flush=True)
if case.startswith("banner"):
    expect_box(frame, "the waiting banner", waiting, 19, 126, 131, 190)
    text_below(frame, "the countdown")
    if box(frame, ready) is not None:
        sys.exit("OnlineSession: a ready banner before the five days")
    expect_box(last, "the ready banner five days on", ready, 10.4, 120, 138.4, 196.8)
    text_below(last, "the name")
    if box(last, waiting) is not None:
        sys.exit("OnlineSession: the waiting banner is still there five days on")
elif case == "event-opens":
    check(frame, "the event button's sprite at 06:58", 88, 120, grey)
    check(last, "the event button's sprite at 07:00", 88, 120, red)
elif case == "event-closes":
    check(frame, "the event button's sprite at 08:58", 88, 120, red)
    check(last, "the event button's sprite at 09:00", 88, 120, grey)
elif case == "event":
    check(frame, "the event popup's back", 318, 320, rgb(0.10, 0.12, 0.24))
else:
    check(frame, "the closed popup's back", 318, 320, rgb(0.18, 0.18, 0.22))
PYTHON

# The save: one menu visit with its checksum (as HubSession.sh reads it); the facility's unlock by the case.
python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$case" "$date" <<'PYTHON' || exit 1
import calendar, hashlib, re, sys
prefs = {}
for line in open(sys.argv[1]):
    fields = line.rstrip("\n").split("\t")
    if len(fields) == 3:
        prefs[fields[1]] = fields[2]
header = open(sys.argv[2]).read()
table = header[header.index("kCheckedKeys[43] = {"):]
keys = re.findall(r'"([^"]*)"', table[:table.index("};")])
keys += [""] * (60 - len(keys))
value, slot = prefs.get("gs.IntA"), int(prefs.get("gs.IntA.idx", "-1"))
if value != "1" or not 0 <= slot < 60 or prefs.get("gs.IntA.chk") != hashlib.md5(
        ("int|Brenzil.Vorna.Secret.2741|%s|1" % keys[slot]).encode()).hexdigest():
    sys.exit("OnlineSession: the menu visit is %s with a checksum that does not match" % value)
hour, minute, second = map(int, sys.argv[4].split(":"))
start = calendar.timegm((2026, 12, 20, hour, minute, second))
# The unlock time: a binary date of local kind, its ticks from 0001-01-01 in UTC.
binary = int(prefs.get("flow.BaseDate", "0")) % (1 << 64)
unlock = ((binary & ((1 << 62) - 1)) - 621355968000000000) / 1e7 - start
if sys.argv[3].startswith("banner"):
    if prefs.get("flow.Unlocked") != "1" or not 5 * 86400 + 20 <= unlock <= 5 * 86400 + 40:
        sys.exit("OnlineSession: the unlock is %s at %.1f s" % (prefs.get("flow.Unlocked"), unlock))
    print("OnlineSession: the facility unlocked %.1f s after the date" % unlock)
elif prefs.get("flow.Unlocked", "0") != "0" or not 5 * 86400 <= unlock <= 5 * 86400 + 20:
    sys.exit("OnlineSession: the unlock is %s at %.1f s" % (prefs.get("flow.Unlocked"), unlock))
print("OnlineSession: the save holds one menu visit")
PYTHON
echo "OnlineSession: $case checked"
