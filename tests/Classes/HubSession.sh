#!/usr/bin/env bash
# The menu scene on a first play of the sample data, headless on the virtual clock at one pixel a UI unit
# (the UI's origin at the screen's centre (568, 320)): the title, the loading tips, then the menu's story
# entrance: the character panel slides in from x -800 to 30, the stage panel with the dialogue box from 1000
# to 38, the first story's three lines are tapped through (the box at (38, 150) of the UI, (606, 170) on the
# screen), the stage panel slides out, the top bar fades in and the shop panel shows; its STAGES button (at
# (380, 40), (948, 280) on the screen) loads the stage screen's scene "Shop". The frame taken before that tap
# shows the character panel's frame (360 x 500 at x 30 - 347 = -317, so its top part at (251, 120)), the
# top bar (1120 x 60 at y 285: (100, 35)) and the STAGES button (its left part at (848, 280)) in their
# colours; the frame taken during the story shows the character panel and the dialogue box, not the top
# bar. The log names the scenes (the last the stage screen's) and the hero kind; the save holds the visit
# count and the story step, each with its checksum; no script fails.
# Usage: HubSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$log"; echo "HubSession: $1"; exit 1; }

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The title (English, the name's OK, START), the four tips; the menu loads with the fourth.
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
# 3.5 s of the story entrance and a little more; the three lines (the first tap while the first line is
# still typed out), then the exit's 1.8 s and the shop's STAGES button.
script="$script ticks:120 ticks:120"
for line in 1 2 3; do script="$script $(tap $((20 + line)) 606 170) ticks:60"; done
script="$script ticks:180 $(tap 30 948 280) ticks:60 terminate"
# A frame is presented every second tick: frame 560 falls in the story (its first line shown), frame 740
# after the entrance's end, before the STAGES button's tap. The virtual clock makes both runs alike; each
# starts on a fresh save.
run() {
  rm -rf "$home" && mkdir -p "$home" || exit 2
  VORNA_SCREENSHOT="$1:$work/$2.png" VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script" \
    timeout 150 "$player" >"$log" 2>&1 || fail "the run failed"
}
run 560 story
run 740 menu
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub Shop " ] || fail "the scenes were: $scenes"
grep -qF -- "MenuScreen: hero kind Instant" "$log" || fail "the menu's start did not log the hero kind"
for line in "Exception" "No text for the key" "corrupted"; do
  grep -qF -- "$line" "$log" && { grep -m3 -A4 -F -- "$line" "$log"; fail "unexpected output: $line"; }
done

# The pictures: one pixel a UI unit, every box of the atlas's white picture, so a box's pixels are its colour
# (the dialogue box at alpha 0.8 over the story frame's (0.08, 0.10, 0.20); the camera clears to
# (0.06, 0.10, 0.12)).
python3 - "$work/story.png" "$work/menu.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from png import decode_png
def frame(path):
    width, height, channels, rows = decode_png(path)
    assert (width, height) == (1136, 640), "%s is %d x %d" % (path, width, height)
    return lambda x, y: tuple(rows[y][channels * x:channels * x + 3])
def rgb(*c):
    return tuple(round(v * 255) for v in c)
def check(pixel, name, x, y, expected):
    got = pixel(x, y)
    if any(abs(a - b) > 3 for a, b in zip(got, expected)):
        sys.exit("HubSession: %s at (%d, %d) is %s, not %s" % (name, x, y, got, expected))
    print("HubSession: %s at (%d, %d) is %s" % (name, x, y, got), flush=True)
clear = (0.06, 0.10, 0.12)
story, last = frame(sys.argv[1]), frame(sys.argv[2])
check(story, "the character panel's frame (in)", 251, 120, rgb(0.20, 0.30, 0.55))
check(story, "the dialogue box", 850, 110, rgb(*[0.8 * c + 0.2 * b for c, b in zip((0.12, 0.16, 0.32), (0.08, 0.10, 0.20))]))
check(story, "the top bar's place (still transparent)", 100, 35, rgb(*clear))
check(last, "the character panel's frame", 251, 120, rgb(0.20, 0.30, 0.55))
check(last, "the top bar", 100, 35, rgb(0.10, 0.14, 0.28))
check(last, "the STAGES button", 848, 280, rgb(0.30, 0.62, 0.35))
check(last, "the dialogue box's place (gone), left of the timed offers", 720, 110, rgb(*clear))
PYTHON

# The save: the menu visit count and the story step (the story was told once) with the checksum the game
# stores beside each (MD5 in hex of type, secret, the salt of the key's slot and value; the salt table is
# the 43 checked keys, then empty slots up to 60).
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
assert len(keys) == 43, "the salt table's keys were not found"
keys += [""] * (60 - len(keys))
for key in ("gs.IntA", "gs.ModeValueA0"):
    value, slot = prefs.get(key), int(prefs.get(key + ".idx", "-1"))
    if value != "1":
        sys.exit("HubSession: %s is %s, not 1" % (key, value))
    if not 0 <= slot < 60 or prefs.get(key + ".chk") != hashlib.md5(
            ("int|Brenzil.Vorna.Secret.2741|%s|1" % keys[slot]).encode()).hexdigest():
        sys.exit("HubSession: %s's checksum does not match (salt slot %d)" % (key, slot))
print("HubSession: the save holds one menu visit and one story told")
PYTHON
echo "HubSession: the menu entered with its story, shown, and left for the stage screen"
