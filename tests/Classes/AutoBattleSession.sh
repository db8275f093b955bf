#!/usr/bin/env bash
# The player's auto-battle in the player: the first stage (101) played to its clear by the auto mode alone,
# on the tests' first-battle data (tests/content/firstbattle, laid over the sample data: its session log
# seeds the battle's generators with 35210 and logs the kills and the clear) and a save with the auto mode
# on, the tutorial done and a hero's strike of 250 (the brute takes four, the boss more: enemies the hero
# runs past stand behind it, and the auto mode turns back to them; it once stood at the section's bound
# striking the air, while the stage's showcase figures carried the player's and the enemies' tags and it
# took them for the player and for an enemy that never falls).
#   headless: 568 x 320 at one pixel a point on the virtual clock, from the title by taps (BattleWalk.sh) to
#             the battle, then no touch at all. Two short runs first: 25 s into the battle the auto mode's
#             marker stands at the screen's right (read back from the frame) and the hero has run on from
#             the origin by itself; with the auto mode off in the save, no marker and the hero stands. Then two full runs: in each the first wave and the boss die and
#             the stage clears once after the boss, without a loss; the two runs' kill times, clears and
#             saved gold and experience are equal, the gold the coins the battle earned.
# Usage: AutoBattleSession.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "AutoBattleSession: $*"; exit 1; }

. "$here/BattleWalk.sh"

bundle="$work/bundle"
mkdir -p "$bundle/Data" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2

# One run from a fresh save: $1 the run's name, $2 the frames after the walk. Its log in $work/$1.txt, its
# save in $work/$1/, its last frame in $work/$1.png.
run() {
  local home="$work/$1" auto="${3:-1}"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$(dirname "$prefs")" || exit 2
  printf 'i\tbattle.TutorialDone\t1\ni\tsession.HeroStrike\t250\ni\tbattle.AutoBattle\t%s\n' "$auto" > "$prefs" || exit 2
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 \
    VORNA_HEADLESS_PNG="$work/$1.png" VORNA_HEADLESS_SCRIPT="$walk ticks:$2 terminate" timeout 280 "$player" > "$work/$1.txt" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { tail -n 40 "$work/$1.txt"; fail "$1: exit status $status"; }
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$1.txt" || {
    echo "AutoBattleSession: no OpenGL ES context here: skipped"; exit 77; }
  for line in "Exception" "is not built yet" "is refused" "corrupted"; do
    if grep -qF -- "$line" "$work/$1.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/$1.txt"; fail "$1: unexpected output: $line"; fi
  done
}

# The short runs: 25 s of the battle (60 frames a second), with the auto mode on and, for comparison, off.
run short 1500
run manual 1500 0
python3 - "$here/demos" "$work/short.txt" "$work/short.png" "$work/manual.txt" "$work/manual.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
def fail(why):
    sys.exit("AutoBattleSession: the short runs: " + why)
def xs(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    return [float(x) for x in re.findall(r"^BattleSessionLog: [0-9.]+ s: hero x (-?[0-9.]+), camera", text, re.M)]
auto, manual = xs(sys.argv[2]), xs(sys.argv[4])
if len(auto) < 10 or auto[0] != 0.0 or max(auto) < 20.0:
    fail("the hero did not run on by itself: %s" % auto)
if len(manual) < 10 or any(x != 0.0 for x in manual):
    fail("with the auto mode off the hero moved without a touch: %s" % manual)
# The auto marker: a plate of 150 x 44 UI units at (480, 150) of the 640 units high UI root, which the 320
# rows show at half a pixel a unit around the screen's centre (284, 160): columns 486 to 561, rows 74 to 96
# from the top (the plate's rounded rim drawn 11 rows from the centre row 85); its inside the dark green-blue of the plate's tint over the button base, its caption AUTO
# white. With the auto mode off the stage's sky and hills show there. The plate (alpha 0.95) keeps every channel
# of its inside below 100 (the sky behind it lifts its lighter side to 99), and the backdrop behind it has a
# channel of 102 or more everywhere (the mountains' green 102, the hills' 143, the sky's 191).
def marker(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%dx%d" % (width, height)
    dark = bright = 0
    for x in range(500, 550):
        for y in range(78, 92):
            r, g, b, _ = pixel(x, height - 1 - y)
            dark += max(r, g, b) < 100 and g > r + 10 and b > r + 10
    for x in range(505, 545):
        for y in range(80, 92):
            r, g, b, _ = pixel(x, height - 1 - y)
            bright += min(r, g, b) > 170
    return dark, bright
on, off = marker(sys.argv[3]), marker(sys.argv[5])
if on[0] < 0.7 * 50 * 14 or on[1] < 15:
    fail("no auto marker with its caption at the screen's right (%d of 700 plate pixels, %d caption pixels)" % on)
if off[0] > 40 or off[1] > 5:
    fail("the auto marker shows with the auto mode off (%d plate pixels, %d caption pixels)" % off)
print("AutoBattleSession: the short runs: the hero ran on by itself to x %.2f (stood at x 0 with the auto mode off);"
      " the auto marker shows (%d of 700 plate pixels, %d caption pixels; %d and %d with the auto mode off)"
      % (max(auto), on[0], on[1], off[0], off[1]))
PYTHON

# The two full runs: 70 s of the battle each.
run first 4200
run second 4200
python3 - "$work/first.txt" "$work/second.txt" "$work/first" "$work/second" <<'PYTHON' || exit 1
import re, sys
def fail(why):
    sys.exit("AutoBattleSession: " + why)
def outcome(log, home):
    text = open(log, encoding="utf-8", errors="replace").read()
    if "BattleSessionLog: " not in text or "battle is lost" in text:
        fail("%s: no session log, or the battle was lost" % log)
    if not re.search(r"^BattleSessionLog: [0-9.]+ s: the hero strikes for 250 and has 30000 hit points$", text, re.M):
        fail("%s: the hero was not readied for the session" % log)
    deaths = re.findall(r"^BattleSessionLog: ([0-9.]+) s: (\w+)\(Clone\) dies at x (-?[0-9.]+)$", text, re.M)
    cleared = re.findall(r"^BattleSessionLog: ([0-9.]+) s: the stage is cleared; coins earned (\d+), kills (\d+)$", text, re.M)
    names = [n for _, n, _ in deaths]
    if names.count("Boss") != 1 or names.count("Brute") < 1 or len(cleared) != 1:
        fail("%s: the deaths %s and the clears %s" % (log, deaths, cleared))
    boss = float([t for t, n, _ in deaths if n == "Boss"][0])
    if float(cleared[0][0]) < boss:
        fail("%s: the stage cleared at %s s, before the boss's death at %.2f s" % (log, cleared[0][0], boss))
    save = {}
    for line in open(home + "/Library/Preferences/com.vorna.player.defaults", encoding="utf-8").read().splitlines():
        kind, key, value = (line.split("\t", 2) + ["", ""])[:3]
        save[key] = value
    if "gs.Gold0" not in save or "gs.Experience0" not in save:
        fail("%s: the save holds no gold or experience" % home)
    if int(save["gs.Gold0"]) != int(cleared[0][1]) or int(save["gs.Experience0"]) <= 0:
        fail("%s: the save's gold %s is not the %s coins earned, or no experience (%s)" % (home, save["gs.Gold0"], cleared[0][1], save["gs.Experience0"]))
    return deaths, cleared, save["gs.Gold0"], save["gs.Experience0"]
a = outcome(sys.argv[1], sys.argv[3])
b = outcome(sys.argv[2], sys.argv[4])
if a != b:
    fail("the two runs differ:\n%s\n%s" % (a, b))
deaths, cleared, gold, experience = a
print("AutoBattleSession: both runs: %d kills (%s), the boss at %s s, the stage cleared at %s s with %s kills; the save holds %s gold and %s experience"
      % (len(deaths), ", ".join("%s %s s" % (n, t) for t, n, _ in deaths), [t for t, n, _ in deaths if n == "Boss"][0], cleared[0][0], cleared[0][2], gold, experience))
PYTHON
