#!/usr/bin/env bash
# The battle's end by scripted taps (virtual clock, 568 x 320 at one pixel a point): the walk to the battle of
# stage 101 (BattleSession.sh's), on the tests' battle data, whose hook (scripts/game/battle/HeroFallTestHook.decl)
# reads its schedule from the save: the hero's health 1000 brought to 400 four game seconds after the battle
# loads and to 0 at nine, as a killing hit leaves it (the hit lock held, the defeat message sent). The hook
# logs "HeroFallTestHook: health <hp> of <max>, hit lock <on|off> at <t> s" at every change. A new game: 30
# gems, 10 potions. Seven seconds after the battle tap the HUD's potion button ((-457, 150) of the UI root:
# (55, 85) on the screen) heals 35 % of 1000: 750. The fall brings the defeat: slow motion, the banner and the
# revive panel with its count from 9, one number each 2.5 s. The cases:
#   revive:  the panel's revive button ((-140, -210): (214, 265)) tapped twice in a row 13 s after the potion:
#            one gem spent (29 in the save), the hero's health back to 1000 and its hit lock off; the battle goes
#            on (no end, no scene change). A frame read back during the count shows its yellow number at the
#            panel's place ((0, -110): centred at (284, 215)), a frame after the revive none.
#   decline: the decline button ((140, -210): (354, 265)) at the same moment: no gem spent (30), the lost
#            battle's end "BattleScreenController: the battle is lost (2); back to the menu" and the menu scene.
#            A frame a second after the decline (the banner still up, the menu not yet loaded) shows none of
#            the revive offer's captions "Revive?" and "Continue" (their white letters, 120 and 60 units above
#            and below the banner's middle: rows 130 and 190 from the top), which the counting frame shows.
#   runs-out: no tap: the count runs out, the same end and the menu scene, no gem spent.
# Every case spends one potion (9 in the save). The save is read back after the run, its checksums checked.
# Usage: DefeatSession.sh <player> <data folder> <tests' battle data folder> <work folder> <case>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
# The potion 7 s after the battle tap, 12 s later (the count showing) the moment of the panel's buttons.
potion="ticks:420 $(tap 40 55 85)"
counting="$walk $potion ticks:720"

# run <name> <script> [png]: one session in a bundle of its own; its output in $output (and output.txt), its
# home in $home.
run() {
  local name="$1" script="$2" png="${3:-}" bundle="$work/$1/bundle"
  home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home/Library/Preferences" || exit 2
  cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
  printf 'i\tbattle.TutorialDone\t1\ni\ttest.HeroHurtAt\t4\ni\ttest.HeroFallsAt\t9\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
  if [ -n "$png" ]; then export VORNA_HEADLESS_PNG="$png"; else unset VORNA_HEADLESS_PNG; fi
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$1/output.txt"
  echo "$output" | grep -E "^(SoundManager: level loaded|HeroFallTestHook:|BattleScreenController:|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "DefeatSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "DefeatSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "does not load" "is not built yet"; do
    if grep -qF -- "$line" <<<"$output"; then echo "DefeatSession: unexpected output: $line"; exit 1; fi
  done
}

case "$case" in
  revive)
    run counting "$counting" "$work/counting.png"
    run revive "$counting $(tap 41 214 265) ticks:1 $(tap 42 214 265) ticks:600" "$work/revived.png"
    gems=29 scenes_expected="Title Loading Hub Battle " end=none ;;
  decline)
    run counting "$counting" "$work/counting.png"
    run declined "$counting $(tap 41 354 265) ticks:60" "$work/declined.png"
    run decline "$counting $(tap 41 354 265) ticks:300"; gems=30 scenes_expected="Title Loading Hub Battle Hub " end=2 ;;
  runs-out) run runs-out "$counting ticks:1800"; gems=30 scenes_expected="Title Loading Hub Battle Hub " end=2 ;;
  *) echo "DefeatSession: unknown case $case"; exit 2 ;;
esac
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "$scenes_expected" ] || { echo "DefeatSession: scenes were: $scenes"; exit 1; }

python3 - "$case" "$end" "$work/$case/output.txt" <<'PYTHON' || exit 1
import re, sys
case, end, path = sys.argv[1:4]
lines = open(path).read().splitlines()
states = [(int(m.group(1)), int(m.group(2)), m.group(3)) for m in
          (re.match(r"^HeroFallTestHook: health (\d+) of (\d+), hit lock (on|off) at [0-9.]+ s$", l) for l in lines) if m]
print("the hero's health and hit lock:", states)
# Full at the start, hurt to 400, the potion's 35 % of 1000 on top, the fall with the lock held.
expected = [(1000, 1000, "off"), (400, 1000, "off"), (750, 1000, "off"), (0, 1000, "on")]
if case == "revive":
    expected.append((1000, 1000, "off"))
if states != expected:
    sys.exit("DefeatSession: the hero's health went %s, not %s" % (states, expected))
ends = [l for l in lines if l.startswith("BattleScreenController: the battle is lost")]
want = [] if end == "none" else ["BattleScreenController: the battle is lost (%s); back to the menu" % end]
if ends != want:
    sys.exit("DefeatSession: the battle's end was %s, not %s" % (ends, want))
PYTHON

if [ "$case" = revive ]; then
  python3 - "$here/demos" "$work/counting.png" "$work/revived.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

# The count's yellow (1, 0.9, 0.3) in its 80 x 40 pixel box (160 x 80 UI units at the UI's half scale),
# centred at (284, 215) from the top: 105 rows from the bottom.
yellow = tuple(round(v * 255) for v in (1, 0.9, 0.3))
def count_pixels(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%s is %dx%d" % (path, width, height)
    return sum(1 for x in range(244, 325) for y in range(85, 126) if all(abs(a - b) <= 30 for a, b in zip(pixel(x, y)[:3], yellow)))
counting, revived = (count_pixels(p) for p in sys.argv[2:4])
print("the count's yellow pixels: while counting %d, after the revive %d" % (counting, revived))
# The number is drawn on the revive panel's dark window, whose blend with the digits' edges leaves fewer
# pixels near the yellow than over the battle scene: at least 25 of the box's.
if counting < 25:
    sys.exit("DefeatSession: the revive panel's count is not drawn while it counts")
if revived != 0:
    sys.exit("DefeatSession: the revive panel's count is still drawn after the revive")
# The panel's buttons show icons of their own (they borrowed the attack button's sword and the dash's chevron):
# the revive button a red heart, its two lobes and its point red, the cusp between the lobes not; the decline
# button a white cross, its middle and its four arms' ends white, the middle of its top edge not (points from
# the top, about the buttons' centres (214, 265) and (354, 265)).
width, height, pixel = read_png(sys.argv[2])
def at(x, y):
    return pixel(x, height - 1 - y)[:3]
red = lambda p: p[0] > 200 and p[1] < 150 and p[2] < 160
white = lambda p: min(p) > 200
heart = {"lobes": [at(209, 261), at(219, 261)], "point": [at(214, 268)], "cusp": [at(214, 259)]}
print("the revive button's heart: %s" % heart)
if not all(red(p) for p in heart["lobes"] + heart["point"]) or red(heart["cusp"][0]):
    sys.exit("DefeatSession: the revive button shows no heart: %s" % heart)
cross = {"middle": [at(353, 265)], "ends": [at(348, 259), at(360, 259), at(348, 270), at(360, 270)], "top": [at(354, 259)]}
print("the decline button's cross: %s" % cross)
if not all(white(p) for p in cross["middle"] + cross["ends"]) or white(cross["top"][0]):
    sys.exit("DefeatSession: the decline button shows no cross: %s" % cross)
PYTHON
fi

if [ "$case" = decline ]; then
  python3 - "$here/demos" "$work/counting.png" "$work/declined.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

# White caption pixels in each caption's band (rows from the top, 12 about its middle; columns 224 to 344).
def captions(path):
    width, height, pixel = read_png(path)
    return [sum(1 for y in range(row - 6, row + 7) for x in range(224, 345) if min(pixel(x, height - 1 - y)[:3]) > 225)
            for row in (130, 190)]
counting, declined = (captions(p) for p in sys.argv[2:4])
print("the revive captions' white pixels (Revive?, Continue): while counting %s, after the decline %s" % (counting, declined))
if min(counting) < 20:
    sys.exit("DefeatSession: the revive offer's captions are not drawn while it counts")
if max(declined) > 3:
    sys.exit("DefeatSession: the revive offer's captions stay after the decline")
PYTHON
fi

python3 - "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" "$here/../../scripts/game/state/GameStateKeys.h" "$gems" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys

prefs, keys = read_prefs(sys.argv[2]), salt_keys(sys.argv[3])
for key, expected in (("gs.Gems", sys.argv[4]), ("gs.Reward10Count0", "9")):
    wrong = check_int(prefs, keys, key, expected)
    if wrong:
        sys.exit("DefeatSession: " + wrong)
print("the save: gems %s, potions 9" % sys.argv[4])
PYTHON
echo "DefeatSession ($case): the health, the revive panel, the battle's end, the scenes and the save as expected"
