#!/usr/bin/env bash
# The hurt flash of the hero's first hit, read back from the frame: the first battle (stage 101) on the tests'
# first-battle data (its session log names each enemy's attack; the hero has 30000 hit points), headless at 568 x
# 320 on the virtual clock, a fresh save past the tutorial; after the opening the joystick is held to the right
# until the first slime attacks the hero. A first run finds the tick of that attack in the log; three more end
# 4, 8 and 12 ticks after it, and of their last frames the one reddest at the screen's left edge is the flash's.
# Read along a row of plain ground (y 225, whose colour the middle of the row gives): from the left edge inward
# the flash's added red (red less green, over the ground's own) is strong at the edge (at least 40), falls
# without rising again (by 3 at most) and without a step (12 at most between neighbouring pixels) and is gone
# (4 at most) 110 pixels in, the fight in the middle untouched; likewise up a column from the bottom edge (x 250).
# The four flat bands the flash once was gave a step of their full red at their inner edges.
# Usage: HurtFlashSession.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       VORNA_HEADLESS_DRAW_EVERY=4 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
. "$here/BattleWalk.sh"
fail() { echo "HurtFlashSession: $*"; exit 1; }
# The walk's ticks: the battle's clock (the session log's seconds) counts them from the launch.
walk_ticks=0
for word in $walk; do case "$word" in ticks:*) walk_ticks=$((walk_ticks + ${word#ticks:})) ;; esac; done
hold="ticks:300 touch:began:1:44:275 ticks:2 touch:moved:1:60:275 ticks:2 touch:moved:1:90:275"
hold_ticks=304

# run <name> <ticks after the hold began>: one session on a fresh save; its log and last frame in $work.
run() {
  local name="$1" bundle="$work/$1/bundle" home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
  cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
  printf 'i\tbattle.TutorialDone\t1\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$name.png" \
    VORNA_HEADLESS_SCRIPT="$walk $hold ticks:$2 terminate" "$player" >"$work/$name.txt" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { tail -n 30 "$work/$name.txt"; fail "$name: exit status $status"; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$name.txt"; then
    echo "HurtFlashSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "is not built yet"; do
    if grep -qF -- "$line" "$work/$name.txt"; then grep -m3 -F -- "$line" "$work/$name.txt"; fail "$name: unexpected output: $line"; fi
  done
}
run find 900
attack="$(grep -m1 -oE '^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) attacks at distance' "$work/find.txt" | sed -E 's/^BattleSessionLog: ([0-9.]+) s.*/\1/')"
[ -n "$attack" ] || { grep "BattleSessionLog" "$work/find.txt" | tail -n 5; fail "no enemy attacked the hero in 15 s of its run"; }
grep -m1 -E '^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) attacks at distance' "$work/find.txt"
after="$(python3 -c "print(round($attack * 60) - $walk_ticks - $hold_ticks)")"
[ "$after" -gt 0 ] && [ "$after" -lt 900 ] || fail "the attack at $attack s is outside the run"
for more in 4 8 12; do run "hit$more" $((after + more)) & done
wait
python3 - "$here/demos" "$work" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

def frame(name):
    width, height, pixel = read_png("%s/%s.png" % (sys.argv[2], name))
    assert (width, height) == (568, 320), "%s is %dx%d" % (name, width, height)
    return lambda x, y: pixel(x, height - 1 - y)[:3]

def red(colour):
    return colour[0] - colour[1]

frames = {name: frame(name) for name in ("hit4", "hit8", "hit12")}
name = max(frames, key=lambda n: red(frames[n](1, 225)))
at = frames[name]
ground = red(at(284, 225))
faults = []
for what, points in (("the row 225 from the left edge", [(x, 225) for x in range(0, 140)]),
                     ("the column 250 from the bottom edge", [(250, 319 - y) for y in range(0, 140)])):
    added = [red(at(x, y)) - ground for x, y in points]
    print("HurtFlashSession: %s, %s: the flash's added red %s" % (name, what, added[:120:8]))
    if added[0] < 40:
        faults.append("%s: the edge's added red is %d, under 40: no flash" % (what, added[0]))
    rises = [i for i in range(1, len(added)) if added[i] > added[i - 1] + 3]
    steps = [i for i in range(1, len(added)) if abs(added[i] - added[i - 1]) > 12]
    if rises:
        faults.append("%s: the red rises again %d pixels in" % (what, rises[0]))
    if steps:
        faults.append("%s: a step of %d between %d and %d pixels in (a hard edge)" %
                      (what, added[steps[0]] - added[steps[0] - 1], steps[0] - 1, steps[0]))
    if max(added[110:]) > 4:
        faults.append("%s: red is still added 110 pixels in (%d)" % (what, max(added[110:])))
for fault in faults:
    print("HurtFlashSession: " + fault)
sys.exit(1 if faults else 0)
PYTHON
echo "HurtFlashSession: the hero's first hit reddened the screen's edges softly, the middle untouched"
