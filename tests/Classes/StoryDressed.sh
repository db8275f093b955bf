#!/usr/bin/env bash
# The story dialog's character dressed with the equipped items, shown by a first play on the sample data
# (FirstPlay.sh's walk up to the dialog's first line), headless, its last frame written as PNG. A new game
# equips the short sword (item 101, category 1: its icon in the character's slot "Icon") and the leather
# armour (item 201, category 3: the slots "Armour", "ArmourLower1", "Trim" ...). The frame must show the sword's
# picture (stripes of (0.80, 0.82, 0.88) and (0.45, 0.30, 0.15)) where the icon slot stands and the armour's
# (checks of (0.55, 0.40, 0.25) and (0.45, 0.32, 0.20)) on the torso, each under the slots' tint (1, 1, 0.99).
# Where (screen pixels from the top left, one pixel a UI unit, the UI's origin at the centre (568, 320)):
# the speaker side ends its entrance at x 30, the character stands at (-358, 2.5) under it at scale 6.4, so
# its origin is at (240, 317.5); the icon slot at (24, 0) of the character is at (393.6, 317.5), the
# armour slot "ArmourLower1" at (0, -4) at (240, 343.1); each shows a 12-unit square (76.8 pixels).
# Usage: StoryDressed.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home" log="$work/player.log" frame="$work/frame.png"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The hub's story is told to its end before the hub is tapped (FirstVisit.sh; PlayAwaiting.py runs the player).
. "$here/FirstVisit.sh"
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
# The story button, then the entrance (3.5 s) and a little more.
script="$script $(first_visit_story 25) $(tap 20 608 395) ticks:300 terminate"
VORNA_HEADLESS_PNG="$frame" VORNA_HEADLESS_SCRIPT="$script" timeout 150 python3 "$here/PlayAwaiting.py" "$player" >"$log" 2>&1 ||
  { tail -n 30 "$log"; echo "StoryDressed: the run failed"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "StoryDressed: no OpenGL ES context here: skipped"
  exit 77
fi
grep -qE '^SoundManager: level loaded at [0-9.]+: Story$' "$log" || { echo "StoryDressed: the story dialog did not load"; exit 1; }
if grep -qF -- "Exception" "$log"; then grep -m3 -A4 -F Exception "$log"; echo "StoryDressed: a script failed"; exit 1; fi
python3 - "$frame" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import decode_png
width, height, _, rows = decode_png(sys.argv[1])
assert (width, height) == (1136, 640), "the frame is %d x %d" % (width, height)
def pixel(x, y):
    return tuple(rows[y][4 * x:4 * x + 3])
def tinted(rgb):
    return tuple(round(c * t * 255) for c, t in zip(rgb, (1, 1, 0.99)))
def near(a, b):
    return all(abs(p - q) <= 3 for p, q in zip(a, b))
# In a square of 2 * half pixels around the slot's centre (inside the 76.8-pixel picture), the pixels that are
# not on a filtered seam between cells (a texel is 4.8 pixels here) show the picture's two colours: half of the
# square at least, and a fifth each.
def shows(name, cx, cy, half, colours):
    box = [pixel(x, y) for x in range(round(cx) - half, round(cx) + half) for y in range(round(cy) - half, round(cy) + half)]
    counts = [sum(1 for p in box if near(p, tinted(c))) for c in colours]
    if sum(counts) < 0.5 * len(box) or min(counts) < 0.2 * len(box):
        sys.exit("StoryDressed: the %s slot does not show its item: %s of %d pixels match; the centre is %s"
                 % (name, counts, len(box), pixel(round(cx), round(cy))))
    print("StoryDressed: the %s slot shows its item (%s of %d pixels)" % (name, counts, len(box)))
shows("icon", 393.6, 317.5, 30, [(0.80, 0.82, 0.88), (0.45, 0.30, 0.15)])
shows("armour", 240.0, 343.1, 20, [(0.55, 0.40, 0.25), (0.45, 0.32, 0.20)])
PYTHON
echo "StoryDressed: the story character wears the equipped sword and armour"
