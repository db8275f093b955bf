#!/usr/bin/env bash
# The last stage won at the first tier, in the player (virtual clock, 568 x 320 at one pixel a point, one frame
# in four drawn): a player at the frontier on stage 10-10 (the save's stage 200, tier limit 1, the story told)
# enters its battle from the hub on the tests' battle data (laid over the sample data: every enemy falls on
# time, four game seconds after it wakes, the boss five). The boss's fall clears the stage, and the clear plays
# the tier ending before the result: the whole battle screen under the ending's dark cover, its first line
# "The first foe has fallen." across the middle (read from a frame about 31 s into the battle, checked by its
# pixels: the sky at the right, light blue in play, dark under the cover; the line's light letters in the
# middle band, where the cover alone is dark). After the ending the progress moves on: tier limit 2, the
# unlocked stage back to 101, the first ending kept as seen. The ending once found neither its panel nor its
# label and was skipped: the clear went straight to the result.
# Usage: TierEndingSession.sh <player> <data folder> <tests' battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       VORNA_HEADLESS_DRAW_EVERY=4 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "TierEndingSession: $*"; exit 1; }

. "$here/BattleWalk.sh"
keys="$here/../../scripts/game/state/GameStateKeys.h"
# The title's START, the hub's BATTLE button; the battle loads about 13 s in.
hub_walk="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 284 245)"
bundle="$work/bundle" home="$work/home"
first_start_save "$bundle" "$home" "$data" "$work/first.txt"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
stage_save "$keys" "$here/demos" 200 5 || exit 2
# Times from the run's start: the battle from 13 s, the clear at 33 s, the ending's first line from about 42.5 s
# to 47.5 s (frame 1330, at 44 s, lies in it), the ending over and the progress moved on at about 59 s; the run
# ends at 61 s.
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_SCREENSHOT="1330:$work/ending.png" \
          VORNA_HEADLESS_SCRIPT="$hub_walk ticks:2900 terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(SoundManager: level loaded|Game Center: stage achievement at 200|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output"; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output" || { echo "TierEndingSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "corrupted" "does not load" "cannot spawn" "No text for the key"; do
  if grep -qF -- "$line" <<<"$output"; then fail "unexpected output: $line"; fi
done
[ -f "$work/ending.png" ] || fail "no frame of the ending was written"

python3 - "$work/output.txt" "$here/demos" "$prefs" "$keys" "$work/ending.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[2])
from checked_save import check_int, read_prefs, salt_keys
from png import read_png
def fail(why):
    sys.exit("TierEndingSession: " + why)
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
if len([l for l in lines if re.match(r"^SoundManager: level loaded at [0-9.]+: Battle$", l)]) != 1:
    fail("the battle did not load once")
if not any(l.startswith("WaveTestEnemy: WaveTestBoss") for l in lines):
    fail("the boss never fell")
width, height, pixel = read_png(sys.argv[5])
if (width, height) != (568, 320):
    fail("the frame is %d x %d, not 568 x 320" % (width, height))
# Rows counted from the top, as on the screen.
at = lambda x, y: pixel(x, height - 1 - y)
light = lambda p: (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000
sky = [light(at(x, y)) for x in range(484, 564, 4) for y in range(56, 72, 2)]
mean_sky = sum(sky) // len(sky)
# In play the sky there is light blue (about 180); under the cover, at least nine tenths opaque, below 70.
if mean_sky > 70:
    fail("the sky at the right is not covered (its mean lightness %d): no ending over the battle" % mean_sky)
letters = sum(1 for x in range(150, 420) for y in range(150, 174) if min(at(x, y)[:3]) > 170)
if letters < 120:
    fail("only %d light pixels in the middle band: the ending's line is not shown" % letters)
prefs, keys = read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
for key, value in (("gs.TierLimit0", "2"), ("gs.Unlocked0", "101"), ("story.EndingFlag1", "1")):
    wrong = check_int(prefs, keys, key, value)
    if wrong:
        fail("after the ending: " + wrong)
print("TierEndingSession: the ending over the battle (sky lightness %d, %d light pixels of its line), then tier 2 from stage 101" % (mean_sky, letters))
PYTHON
