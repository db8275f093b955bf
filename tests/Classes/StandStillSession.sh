#!/usr/bin/env bash
# A hero standing still is hit by the enemies that come to him: the first battle (stage 101) on the tests'
# first-battle data (its session log names each enemy's attack and sums the hero's hit points every second),
# headless at 568 x 320 on the virtual clock, a fresh save past the tutorial. After the opening the joystick
# runs the hero to the right for about 3 s and lets go, short of the first slime; the hero then stands while the
# slime walks up to its attack range and attacks. Each such attack lands: the hero's hit points fall within
# the summaries of the two seconds after it. (The slime's and the bat's attack boxes once sat on their bodies while their
# figures lunged, so from the attack range they never reached a hero who did not walk into them.)
# Usage: StandStillSession.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       VORNA_HEADLESS_DRAW_EVERY=30 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
. "$here/BattleWalk.sh"
fail() { echo "StandStillSession: $*"; exit 1; }
bundle="$work/bundle" home="$work/home" log="$work/player.txt"
mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
run="ticks:300 touch:began:1:44:275 ticks:2 touch:moved:1:60:275 ticks:2 touch:moved:1:90:275 ticks:200 touch:ended:1:90:275"
VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$walk $run ticks:900 terminate" \
  "$player" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] || { tail -n 30 "$log"; fail "exit status $status"; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "StandStillSession: no OpenGL ES context here: skipped"
  exit 77
fi
for line in "Exception" "corrupted" "is not built yet"; do
  if grep -qF -- "$line" "$log"; then grep -m3 -F -- "$line" "$log"; fail "unexpected output: $line"; fi
done
python3 - "$log" <<'PYTHON'
import re, sys
summaries, attacks = [], []
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"BattleSessionLog: ([0-9.]+) s: hero x (-?[0-9.]+), .*, hp ([0-9]+) of", line)
    if m:
        summaries.append((float(m.group(1)), float(m.group(2)), int(m.group(3))))
    m = re.match(r"BattleSessionLog: ([0-9.]+) s: Slime\(Clone\) attacks at distance ([0-9.]+)", line)
    if m:
        attacks.append((float(m.group(1)), float(m.group(2))))
def fail(text):
    sys.exit("StandStillSession: " + text)
if len(summaries) < 10:
    fail("%d summaries in the log: the battle did not run" % len(summaries))
last_x = summaries[-1][1]
still_from = min(t for t, x, hp in summaries if x == last_x)
standing = [(t, d) for t, d in attacks if t > still_from]
print("StandStillSession: the hero stands at x %.2f from %.2f s; the slime's attacks from then: %s" % (
    last_x, still_from, standing))
if len(standing) < 2:
    fail("the slime attacked the standing hero %d times, not at least twice" % len(standing))
for t, d in standing:
    before = [hp for s, x, hp in summaries if s <= t]
    after = [hp for s, x, hp in summaries if t < s <= t + 2.0]
    if not before or not after:
        continue
    if after[-1] >= before[-1]:
        fail("the slime's attack at %.2f s from distance %.2f left the standing hero's hit points at %d" % (
            t, d, after[-1]))
print("StandStillSession: every attack on the standing hero landed")
PYTHON
