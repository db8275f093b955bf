#!/usr/bin/env bash
# Nothing is earned after a clear, in the player on the sample data: stage 1-1 played by the auto mode alone, as
# AutoBattleSession.sh plays it (the tests' first-battle data: its session log seeds the battle's generators
# with 35210 and logs the set-ups, deaths, coins and the clear; a save with the auto mode on, the tutorial done
# and a hero's strike of 250), 568 x 320 at one pixel a point on the virtual clock, on to the results and 25 s
# past the clear. In this run the boss falls while a bat and a slime of its section still stand.
# Checked from the log and the save:
#   - the boss falls with at least one other enemy standing (the case this session is about);
#   - the clear sends every one of them into its death at once: each dies within half a second of the clear,
#     and from one second after it the log counts no enemy on the stage;
#   - no coin is earned after the clear: every later "coins earned" is at most the clear's; and the save's
#     gold is the clear's coins (once the hero, still striking, killed those left standing, and the results
#     showed GOLD 30 for a clear that had earned 15);
#   - no experience is earned after the clear: the save's experience is that of the kills up to the boss's fall,
#     each its enemy's experience of the enemy table (the first row with its prefab; a level-1 hero on stage 1-1
#     takes it unscaled), none for those the clear ended;
#   - the fallen boss's name is gone with its body: in the last frame (the results' item slots) the ground
#     right of the panel (x 495 to 567, rows 160 to 204 from the top) holds no bright pixel (its golden name
#     once stood there).
# Usage: ClearSession.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "ClearSession: $*"; exit 1; }

. "$here/BattleWalk.sh"

bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\ni\tsession.HeroStrike\t250\ni\tbattle.AutoBattle\t1\n' > "$prefs" || exit 2
# 80 s of the battle: the clear about 34 s in.
VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 VORNA_HEADLESS_PNG="$work/last.png" \
  VORNA_HEADLESS_SCRIPT="$walk ticks:4800 terminate" timeout 280 "$player" > "$work/output.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || { tail -n 40 "$work/output.txt"; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/output.txt" || {
  echo "ClearSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "is not built yet" "is refused" "corrupted" "does not have receiver"; do
  if grep -qF -- "$line" "$work/output.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/output.txt"; fail "unexpected output: $line"; fi
done

python3 - "$work/output.txt" "$prefs" "$here/../../content/tables/enemies.csv" "$here/demos" "$work/last.png" <<'PYTHON' || exit 1
import csv
import re, sys
def fail(why):
    sys.exit("ClearSession: " + why)
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
prefix = r"^BattleSessionLog: ([0-9.]+) s: "
setups = [(float(t), n) for t, n in re.findall(prefix + r"(\w+)\(Clone\) set up with", text, re.M)]
deaths = [(float(t), n) for t, n in re.findall(prefix + r"(\w+)\(Clone\) dies at x", text, re.M)]
clears = [(float(t), int(c)) for t, c in re.findall(prefix + r"the stage is cleared; coins earned (\d+), kills \d+$", text, re.M)]
counts = [(float(t), int(c), int(e)) for t, c, e in
          re.findall(prefix + r"hero x .*coins earned (\d+), drops \d+, enemies (\d+)$", text, re.M)]
if "battle is lost" in text or len(clears) != 1:
    fail("the stage did not clear once: %s" % clears)
clear, coins = clears[0]
boss = [t for t, n in deaths if n == "Boss"]
if len(boss) != 1 or boss[0] > clear:
    fail("the boss did not fall once before the clear: %s" % deaths)
# Standing at the boss's fall: every set-up (in order) not yet matched by a death of its kind.
standing = {}
for t, n in setups:
    if t < boss[0] and n != "Boss":
        standing[n] = standing.get(n, 0) + 1
for t, n in deaths:
    if t < boss[0] and n != "Boss":
        standing[n] -= 1
standing = {n: k for n, k in standing.items() if k > 0}
if not standing:
    fail("no enemy stood beside the boss when it fell: this run does not try the clear's message")
late = [(t, n) for t, n in deaths if t > boss[0] and n != "Boss"]
if sorted(n for _, n in late) != sorted(n for n, k in standing.items() for _ in range(k)):
    fail("the enemies standing at the boss's fall were %s; after it died %s" % (standing, late))
if any(t > clear + 0.5 for t, _ in late):
    fail("an enemy died more than half a second after the clear (at %.2f s): the clear did not end it" % max(t for t, _ in late))
after = [(t, c, e) for t, c, e in counts if t > clear]
if not after or after[-1][0] < clear + 20:
    fail("the log ends %.2f s after the clear, not 20 s" % ((after[-1][0] if after else clear) - clear))
left = [(t, e) for t, c, e in after if t > clear + 1.0 and e != 0]
if left:
    fail("%d enemies still on the stage %.2f s after the clear" % (left[0][1], left[0][0] - clear))
more = [(t, c) for t, c, e in after if c > coins]
if more:
    fail("%d coins earned %.2f s after the clear, which had earned %d" % (more[0][1], more[0][0] - clear, coins))
save = {}
for line in open(sys.argv[2], encoding="utf-8").read().splitlines():
    kind, key, value = (line.split("\t", 2) + ["", ""])[:3]
    save[key] = value
if save.get("gs.Gold0") != str(coins):
    fail("the save's gold is %s, not the clear's %d coins" % (save.get("gs.Gold0"), coins))
experience = {}
for row in csv.DictReader(open(sys.argv[3], encoding="utf-8")):
    experience.setdefault(row["text2"].split("/")[-1], int(row["value8"]))
earned = sum(experience[n] for t, n in deaths if t <= boss[0])
if save.get("gs.Experience0") != str(earned):
    fail("the save's experience is %s, not the %d of the kills up to the boss's fall" % (save.get("gs.Experience0"), earned))
sys.path.insert(0, sys.argv[4])
from png import read_png
width, height, pixel = read_png(sys.argv[5])
bright = [(x, y) for x in range(495, 568) for y in range(160, 205) if max(pixel(x, height - 1 - y)[:3]) > 200]
if bright:
    fail("%d bright pixels on the ground right of the results (the fallen boss's name?), the first at %s" % (len(bright), bright[0]))
print("ClearSession: the boss fell at %.2f s with %s standing; they died with the clear at %.2f s (%s); %d coins at the clear, "
      "none after, the save's gold %s and experience %d" % (boss[0], standing, clear, ", ".join("%s %.2f s" % (n, t) for t, n in late), coins, save["gs.Gold0"], earned))
PYTHON
