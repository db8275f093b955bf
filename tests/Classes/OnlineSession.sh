#!/usr/bin/env bash
# The menu's timed event and timed banner in the player on a first play of the sample data, headless on the
# virtual clock at one pixel a UI unit (the UI's origin at the screen's centre (568, 320)): the title, the
# loading tips and the menu's story entrance are tapped through as HubSession.sh does, then
# - "banner": the frame after the entrance shows the waiting banner (a clone of its prefab under the
#   character panel at (30 - 571, -178), 14 x 8 scaled 8: its left part at (20, 498)) in its colour, and the
#   event button (at (-420, 200): (148, 120)) with its sprite (at (88, 120)) red while the game clock's hour
#   is in an open window (7-8, 12-13, 18-19, 22-23; minute 59 keeps the last state, so that minute is not
#   judged) and grey otherwise;
# - "event": the event button tapped: the open window's popup (its back (0.10, 0.12, 0.24) at (318, 320))
#   or the closed popup (0.18, 0.18, 0.22) by the same hour.
# The log has no exception and no missing text; the save holds the menu visit with its checksum and no
# banner state (the waiting state is the default; only a restart writes it).
# Usage: OnlineSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3" case="$4"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE=true \
       TZ=UTC VORNA_HEADLESS_DATE=2026-12-20T10:00:00Z
fail() { tail -n 30 "$log"; echo "OnlineSession: $1"; exit 1; }

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
script="$script ticks:120 ticks:120"
for line in 1 2 3; do script="$script $(tap $((20 + line)) 606 170) ticks:60"; done
# 1502 ticks so far (a frame every second tick): frame 740 is after the entrance's end.
case "$case" in
  banner) frame=740; script="$script ticks:180 ticks:60 terminate" ;;
  event) frame=780; script="$script ticks:180 $(tap 30 148 120) ticks:60 ticks:20 terminate" ;;
  *) echo "OnlineSession: no case $case"; exit 2 ;;
esac
# The game clock's hour and minute when the menu starts (the trusted clock has no offset on a fresh save):
# the virtual clock's start, less than a minute before.
before="10:00"
VORNA_SCREENSHOT="$frame:$work/frame.png" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" \
  timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
after="$before"
grep -qF -- "host: no OpenGL ES context" "$log" && exit 77
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub " ] || fail "the scenes were: $scenes"

python3 - "$work/frame.png" "$here/demos" "$case" "$before" "$after" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
path, case, before, after = sys.argv[1], sys.argv[3], sys.argv[4], sys.argv[5]
width, height, channels, rows = decode_png(path)
assert (width, height) == (1136, 640), "%s is %d x %d" % (path, width, height)
pixel = lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
rgb = lambda *c: tuple(round(v * 255) for v in c)
def check(name, x, y, expected):
    got = pixel(x, y)
    if any(abs(a - b) > 3 for a, b in zip(got, expected)):
        sys.exit("OnlineSession: %s at (%d, %d) is %s, not %s" % (name, x, y, got, expected))
    print("OnlineSession: %s at (%d, %d) is %s" % (name, x, y, got), flush=True)
def is_open(hm):
    hour = int(hm[:2])
    return hour in (7, 8, 12, 13, 18, 19, 22, 23)
if before != after or before.endswith(":59"):
    print("OnlineSession: the hour or minute changed during the run (%s, %s); the window is not judged" % (before, after))
    window = None
else:
    window = is_open(before)
if case == "banner":
    check("the waiting banner", 20, 498, rgb(0.95, 0.55, 0.15))
    if window is not None:
        check("the event button's sprite (%s)" % ("open" if window else "closed"), 88, 120,
              rgb(1, 0, 0) if window else rgb(0.5, 0.5, 0.5))
elif window is not None:
    check("the event popup's back" if window else "the closed popup's back", 318, 320,
          rgb(0.10, 0.12, 0.24) if window else rgb(0.18, 0.18, 0.22))
PYTHON

# The save: one menu visit with its checksum (as HubSession.sh reads it), no banner state written.
python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" <<'PYTHON' || exit 1
import hashlib, re, sys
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
for key in ("menu.BannerState", "menu.BannerDue", "LinkButtonA", "LinkButtonB"):
    if key in prefs and key.startswith("menu."):
        sys.exit("OnlineSession: %s was written (%s)" % (key, prefs[key]))
print("OnlineSession: the save holds one menu visit and no banner state")
PYTHON
echo "OnlineSession: $case checked"
