#!/usr/bin/env bash
# Every enemy type of one family in the player's battle, on the tests' roster data (tests/content/roster,
# laid over the sample data): its hook "EnemyRosterTestHook" takes the first stage over once the battle
# runs (the waves stopped, their enemies gone) and plays the save's roster, one type after the other: each
# spawned from its prefab, the hero placed within its sight (it chases), then a fresh copy for each of the
# type's distance bands with the hero held that far to its left (it starts that band's attack), the last
# copy's blow allowed to land, then struck twice for half its hit points and one more each (it dies and
# drops); the boss last, whose death ends the stage.
#   headless: 568 x 320 at one pixel a point on the virtual clock, from the title by taps (BattleWalk.sh) to
#             the battle. Checked from the log, against the table below (worked out from the types' band
#             rules, the hero on the enemy's left): each type's chase, the animator bools each band's attack
#             shows, the hero's hit points falling while it stood, the two strikes (hit points and bar at the
#             share left), the death and the drop (a coin drop adds the level's coin base 3 times the row's
#             coin factor; family A's types, ids 951 to 999 and bosses, always drop), the boss's stage end;
#             from the last frame (read back): the bar of a copy of the first type shown 5 units right of
#             the roster's place, struck once before the roster and then switched off, at its hit points' share.
# Usage: EnemyRosterSession.sh <player> <data folder> <roster data folder> <work folder> <family a|b>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4" family="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "EnemyRosterSession: $*"; exit 1; }

. "$here/BattleWalk.sh"

# The rosters: "<prefab> <chase distance (0: the type never walks)> <band distance>... = <expected bools per
# band, apart by /; alternatives apart by |>", the hero on the enemy's left, every roster type's sight 18.
# Family A by the types' band rules: the brute (type 1: chase from 5 within its sight 16, 3 < d < 5 first,
# d <= 3 second); 2 (d < 4 first, d < 12 second); 3 (chase from 10; 8 < d < 10 first, nearer a roll of the
# two); 5 (the leap when the hero is right of it or within 2 on its left, so 2.5 is its first band; 10 <= d <
# 14 the leap); 6 (d < 6 first; its second band needs it beyond the stage's right bound); 7 (d < 3 second,
# d < 7 first); 8 (d < 4 the standing blow on the second bool, d < 8 the dash on the first); 9 (chase from
# 10; d < 3 third, d < 6 first, d < 10 second); 10 (chase from 8; 6 < d < 8 second, 2 < d < 6 first, d <= 2
# second); 11 (d < 3.5 first, d < 10 second); 12 and 13 (d < 4 a pick of the two, d < 8 and d < 10 the
# second); 14 (chase from 10; 8 < d < 10 first, nearer a roll); 15 (d < 4 second, d < 10 first); 16 (chase
# from 8; 4 < d < 8 first, d < 4 second); 17 (chase from 12; 6 < d < 12 second, d <= 6 first); 18 (chase
# beyond 6; 2 < d < 6 and d <= 2 its own two bools); 19 (d < 3 third, d < 6 first, d < 11 second); 20 (chase
# from 10; 6 < d < 10 first, d <= 6 second); 21 (chase beyond 10; 6 < d <= 10 second, 3 < d <= 6 third,
# d <= 3 first); 22 (never walks; with its sight of 12 or more every distance starts its charge on the
# second bool or its strike on the first); 23 (d < 3 second, d < 5 first); 24 (d < 4 second, d < 6 first,
# d < 9 third); 25 (d < 5 first, d < 10 second); 26 (chase beyond 6; 3 < d <= 6 second, d <= 3 first); 27
# (d < 3 third, d < 6 second, d < 9 first); 28 (d < 3 a pick of the two, d < 6 second); 29 (chase beyond 8;
# nearer a pick of the two); and the boss (type 4, chase from 10; 4 < d < 10 a roll of the first two,
# d <= 4 third), last, whose death ends the stage.
roster_a=(
  "enemies/Brute 10 4 2 = Attack1/Attack2"
  "enemies/RosterA2 14 8 2 = Attack2/Attack1"
  "enemies/RosterA3 12 9 2 = Attack1/Attack1|Attack2"
  "enemies/RosterA5 16 12 2.5 = Attack2/Attack1"
  "enemies/RosterA6 14 2 = Attack1"
  "enemies/RosterA7 12 5 2 = Attack1/Attack2"
  "enemies/RosterA8 12 6 2 = Attack1/Attack2"
  "enemies/RosterA9 12 8 4.5 2 = Attack2/Attack1/Attack3"
  "enemies/RosterA10 10 7 4 1.5 = Attack2/Attack1/Attack2"
  "enemies/RosterA11 12 6 2 = Attack2/Attack1"
  "enemies/RosterA12 10 6 2 = Attack2/Attack1|Attack2"
  "enemies/RosterA13 12 7 2 = Attack2/Attack1|Attack2"
  "enemies/RosterA14 12 9 2 = Attack1/Attack1|Attack2"
  "enemies/RosterA15 12 7 2 = Attack1/Attack2"
  "enemies/RosterA16 10 6 2 = Attack1/Attack2"
  "enemies/RosterA17 14 9 2 = Attack2/Attack1"
  "enemies/RosterA18 10 4 1.5 = ClawAttack1/ClawAttack2"
  "enemies/RosterA19 13 9 4.5 2 = Attack2/Attack1/Attack3"
  "enemies/RosterA20 12 8 2 = Attack1/Attack2"
  "enemies/RosterA21 12 8 4.5 2 = Attack2/Attack3/Attack1"
  "enemies/RosterA22 0 2 = Attack1|Attack2"
  "enemies/RosterA23 10 4 2 = Attack1/Attack2"
  "enemies/RosterA24 12 7.5 5 2 = Attack3/Attack1/Attack2"
  "enemies/RosterA25 12 7 2 = Attack2/Attack1"
  "enemies/RosterA26 10 4.5 2 = Attack2/Attack1"
  "enemies/RosterA27 12 7.5 4.5 2 = Attack1/Attack2/Attack3"
  "enemies/RosterA28 10 4.5 2 = Attack2/Attack1|Attack2"
  "enemies/RosterA29 12 2 = Attack1|Attack2"
  "enemies/Boss 12 7 2 = Attack1|Attack2/Attack3"
)
# Family B: the slime and the bat (attack ranges 1.5 and 2) and the roster's types (attack range 6, sight
# 18), the near band at 1, where the hero stands in the attack part: the kind attack at 5 (types 7, 8, 15,
# 18, 19, 21, 25 and 26 by the kind names Blade, Spear and Hammer, 20 and 37 Axe, 23 and 35 Spear, 27 Blade,
# 28 Claw); at 1 the close attack for the types with a close limit above it (3, 4, 6, 10 and 11 below 4, 16,
# 33, 34 and 35 below 3, 31 below 4, 24 below 2), type 23's second close attack (its second kind within 4),
# the first bool for type 21's second kind (below 5), the second bool for type 29 (below 3), else the kind
# attack.
roster_b=("enemies/Slime 8 1 = Kind" "enemies/Bat 8 1 = Kind")
for t in $(seq 3 37); do
  case $t in 3|4|6|10|11|16|24|31|33|34|35) near=Close ;; 23) near=Close2 ;; 21) near=Attack1 ;; 29) near=Attack2 ;; *) near=Kind ;; esac
  roster_b+=("enemies/RosterB$t 10 5 1 = Kind/$near")
done
if [ "$family" = a ]; then roster=("${roster_a[@]}"); else roster=("${roster_b[@]}"); fi
plan=""
expect="$work/expect.txt"
: > "$expect"
for entry in "${roster[@]}"; do
  plan="$plan${plan:+;}${entry%% = *}"
  echo "$entry" >> "$expect"
done

bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
# The stage's clear comes during the roster and puts the results over the battle: their windows' backings are
# taken away (the screen probe's hiding, its descriptions never logged) so that the last frame shows the bar.
printf 'i\tbattle.TutorialDone\t1\ns\ttest.Roster\t%s\ni\ttest.ScreenProbe\t100000000\ns\ttest.ScreenProbeHide\t%s\n' "$plan" \
  "BattleUI/ResultPanel/Back,BattleUI/ResultPanel/LevelUp/Back,BattleUI/ResultPanel/ItemSlots/Back,BattleUI/PickBoxPanel/Back" > "$prefs" || exit 2

ticks=$(( ${#roster[@]} * 220 + 900 ))
script="$walk ticks:$ticks"
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_SCREEN=568x320@1 \
          VORNA_HEADLESS_PNG="$work/last.png" VORNA_HEADLESS_SCRIPT="$script terminate" timeout 280 "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
grep -E "^(EnemyRoster:|player:)" "$work/output.txt"
[ "$status" -eq 0 ] || { tail -n 40 "$work/output.txt"; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/output.txt" || {
  echo "EnemyRosterSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "is not built yet" "is refused" "corrupted"; do
  if grep -qF -- "$line" "$work/output.txt"; then grep -m3 -B2 -A8 -F -- "$line" "$work/output.txt"; fail "unexpected output: $line"; fi
done
python3 - "$work/output.txt" "$expect" "$here/../../content/tables/enemies.csv" "$family" <<'PYTHON' || exit 1
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
family = sys.argv[4]
def fail(why):
    sys.exit("EnemyRosterSession: " + why)
if not re.search(r"^EnemyRoster: done after [0-9.]+ s$", text, re.M):
    fail("the roster did not run to its end")
entries = []
for line in open(sys.argv[2]):
    plan, bools = line.strip().split(" = ")
    words = plan.split()
    entries.append((words[0], float(words[1]), [float(w) for w in words[2:]], bools.split("/")))
# The coin factors of the enemy table's rows (the tenth column), by model path (the fourth).
factors = {}
for row in open(sys.argv[3]).read().splitlines()[1:]:
    f = row.split(",")
    if len(f) > 9:
        factors[f[3]] = (int(f[0]), int(f[9]))
for path, chase, distances, bools in entries:
    mine = [l[len("EnemyRoster: " + path + " "):] for l in text.splitlines() if l.startswith("EnemyRoster: " + path + " ")]
    def one(pattern):
        found = [re.fullmatch(pattern, l) for l in mine]
        found = [m for m in found if m]
        if len(found) != 1:
            fail("%s: %d lines of /%s/ in %s" % (path, len(found), pattern, mine))
        return found[0]
    if chase > 0:
        m = one(r"chases at distance ([0-9.]+)")
        if abs(float(m[1]) - chase) > 0.3:
            fail("%s chased at %s, not at %s" % (path, m[1], chase))
    elif any(l.startswith("chases") for l in mine):
        fail("%s, which never walks, chased" % path)
    for d, want in zip(distances, bools):
        m = one(r"attacks at distance %.2f: (.*)" % d)
        seen = set(m[1].split())
        if not any(seen == set(option.split("+")) for option in want.split("|")):
            fail("%s at distance %s showed %s, not %s" % (path, d, sorted(seen), want))
    m = one(r"hit the hero: hp (\d+) to (\d+)")
    if int(m[2]) >= int(m[1]):
        fail("%s did not lower the hero's hit points" % path)
    takes = [re.fullmatch(r"takes (\d+): hp (-?\d+) of (\d+), bar ([0-9.]+)", l) for l in mine]
    takes = [t for t in takes if t]
    if len(takes) != 2:
        fail("%s was struck %d times, not twice: %s" % (path, len(takes), mine))
    full = int(takes[0][3])
    strike = full // 2 + 1
    if int(takes[0][1]) != strike or int(takes[0][2]) != full - strike or abs(float(takes[0][4]) - (full - strike) / full) > 0.006:
        fail("%s's first strike: %s" % (path, takes[0].group(0)))
    if int(takes[1][2]) != full - 2 * strike or float(takes[1][4]) != 0.0:
        fail("%s's second strike: %s" % (path, takes[1].group(0)))
    one(r"dies")
    drop = one(r"drops (coins (\d+) \(total \d+\)|an item|nothing)")
    enemy_id, coin_factor = factors[path]
    if drop[2] is not None and int(drop[2]) != 3 * coin_factor:
        fail("%s dropped %s coins, not the level's 3 x its factor %d" % (path, drop[2], coin_factor))
    if (950 < enemy_id < 1000 or enemy_id > 1000) and drop[1] == "nothing":
        fail("%s (enemy %d) dropped nothing" % (path, enemy_id))
    if enemy_id > 1000:
        one(r"ends the stage")
print("EnemyRosterSession: family %s: %d types chased, attacked in their bands, hit the hero, died and dropped" % (family, len(entries)))
PYTHON
# The last frame (read back): the shown copy's bar, its red fill from its left edge as wide as the hit points
# left of 76.8 pixels (60 design units of a 25th of a unit), at 32 pixels a unit (orthographic size 5 over
# 320 rows) with the screen's centre column 284 at the resting camera's x.
python3 - "$here/demos" "$work/output.txt" "$work/last.png" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import read_png
text = open(sys.argv[2], encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("EnemyRosterSession: " + why)
shown = re.findall(r"^EnemyRoster: shown (\S+) at x (-?[0-9.]+): hp (-?\d+) of (\d+), bar ([0-9.]+)$", text, re.M)
if len(shown) != 1:
    fail("no copy was shown: %s" % shown)
path, x, hp, full, bar = shown[0]
x, hp, full = float(x), int(hp), int(full)
if hp != full - (full // 2 + 1) or abs(float(bar) - hp / full) > 0.006:
    fail("the shown %s was struck to %d of %d, bar %s" % (path, hp, full, bar))
cameras = [float(c) for c in re.findall(r"^EnemyRoster: camera at x (-?[0-9.]+)$", text, re.M)]
if len(cameras) < 2 or abs(cameras[-1] - cameras[-2]) > 0.01:
    fail("the camera did not come to rest: %s" % cameras)
width, height, pixel = read_png(sys.argv[3])
if (width, height) != (568, 320):
    fail("the last frame is %dx%d" % (width, height))
left = 284 + (x - 1.2 - cameras[-1]) * 32
right = left + 76.8 * hp / full
def red(px, top):
    r, g, b, _ = pixel(px, height - 1 - top)
    return r > 170 and g < 110 and b < 110
rows = [top for top in range(0, height) if sum(red(c, top) for c in range(int(left) + 2, int(right) - 1)) > 0.8 * (right - left - 3)]
if not rows:
    fail("no hit-point bar's fill at columns %.1f to %.1f" % (left, right))
band = rows[len(rows) // 2]
cols = [c for c in range(max(0, int(left) - 12), min(width, int(left + 76.8) + 12)) if red(c, band)]
print("EnemyRosterSession: the shown %s's bar fills columns %d to %d in row %d, expected %.1f to %.1f (%d of %d)" % (path, cols[0], cols[-1], band, left, right, hp, full))
if abs(cols[0] - left) > 3 or abs(cols[-1] - right) > 3:
    fail("the bar's fill does not end where the shown copy's hit points put it")
PYTHON
