#!/usr/bin/env bash
# The battle's radar and the hero's companion in the player's battle on the sample data (virtual clock,
# 568 x 320 at one pixel a point): the walk of BattleWalk.sh into the battle of a player who has done the
# tutorial, then 600 more ticks; the last frame read back.
#   radar:     the strip "Radar" stands at (0, 300) of the battle's UI (the UI at half scale: centred on the
#              screen's row 160 - 300 / 2 = 10 from the top). Its markers (22 x 40 UI units at scale 0.4,
#              4.4 x 8 pixels; the knob picture's fill (0.85, 0.88, 0.98) at alpha 0.9 tinted (1, 0.85, 0.2):
#              (0.765, 0.673, 0.176) plus a tenth of what lies behind) lie on rows 5 to 14, only within 240 UI units of
#              the centre (284 +- 120 pixels); the far enemies of the first wave (x up to 80) beyond that
#              draw none, and there is at least one (the first wave's near ones; the stage's showcase figures
#              are untagged scenery and draw none). The wave is drawn at random from seeds the virtual clock
#              gives, so every run meets the same one.
#   companion: it starts at the left anchor (1.3 left of the player's hero and 2.4 up, at the origin) and
#              flies to the right one on the side the hero faces, stopping within a unit of it: the camera
#              shows x 4.2 at column 284 and y -0.6 at row 160, 32 pixels a unit, so the right anchor is at
#              (191, 64) from the top-left and the left one at (108, 64). The bat's wing and body colours
#              ((0.58, 0.40, 0.66) and (0.42, 0.26, 0.52)) fill the first place and none of the second.
# Usage: PropsSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
. "$here/BattleWalk.sh"
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" \
       VORNA_HEADLESS_PNG="$work/last.png"
output="$(VORNA_HEADLESS_SCRIPT="$walk ticks:600 terminate" timeout 200 "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(SoundManager: level loaded|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 40; echo "PropsSession: exit status $status"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
  echo "PropsSession: no OpenGL ES context here: skipped"
  exit 77
fi
for line in "Exception" "is not built yet" "does not load"; do
  if grep -qF -- "$line" <<<"$output"; then grep -m3 -A8 -F -- "$line" <<<"$output"; echo "PropsSession: unexpected output: $line"; exit 1; fi
done
grep -qF "SoundManager: level loaded" <<<"$output" || { echo "PropsSession: the battle did not load"; exit 1; }
python3 - "$here/demos" "$work/last.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png
width, height, pixel = read_png(sys.argv[2])
assert (width, height) == (568, 320), "the frame is %dx%d" % (width, height)
def at(x, row):  # row from the top
    return pixel(x, height - 1 - row)[:3]
def fail(why):
    print("PropsSession:", why); sys.exit(1)
def near(c, want, tol=12):
    return all(abs(a - round(b * 255)) <= tol for a, b in zip(c, want))
def is_marker(c):
    low = (0.765, 0.673, 0.176)
    return all(round(v * 255) - 1 <= a <= round((v + 0.1) * 255) + 1 for a, v in zip(c, low))
# The markers: columns holding marker pixels in the strip's rows, grouped into runs.
columns = sorted({x for x in range(width) for row in range(0, 20) if is_marker(at(x, row))})
rows = sorted({row for x in columns for row in range(0, 20) if is_marker(at(x, row))})
if not columns: fail("no radar marker on the strip")
if rows[0] < 5 or rows[-1] > 14: fail("marker rows %d to %d, not within 5 to 14" % (rows[0], rows[-1]))
if columns[0] < 284 - 120 or columns[-1] > 284 + 120: fail("markers from column %d to %d, beyond 284 +- 120" % (columns[0], columns[-1]))
runs, start = [], columns[0]
for a, b in zip(columns, columns[1:] + [None]):
    if b != a + 1:
        runs.append((start, a)); start = b
alone = [r for r in runs if r[1] - r[0] + 1 <= 5]
if sum(max(1, round((b - a + 1) / 4.4)) for a, b in runs) < 1: fail("too few markers: %s" % runs)
# A marker 4.4 pixels wide lands on 4 or 5 columns; at some sub-pixel places its blended edge columns fall
# outside the colour band, so 3 is the narrowest a whole marker shows.
if any(b - a + 1 < 3 for a, b in alone): fail("a marker narrower than 3 pixels: %s" % runs)
# The companion: the bat's colours by the right anchor, none by the left one.
bat = [(0.58, 0.40, 0.66), (0.42, 0.26, 0.52)]
def bat_pixels(cx, cy):
    return sum(1 for x in range(cx - 32, cx + 33) for row in range(cy - 32, cy + 33)
               if 0 <= x < width and 0 <= row < height and any(near(at(x, row), c, 6) for c in bat))
right, left = bat_pixels(191, 64), bat_pixels(108, 64)
if right < 40: fail("the companion is not by the right anchor (%d of its pixels there)" % right)
if left > 0: fail("%d of the companion's pixels by the left anchor" % left)
print("PropsSession: %d markers' runs %s on rows %d-%d; the companion by the right anchor (%d pixels)" % (len(runs), runs, rows[0], rows[-1], right))
PYTHON
