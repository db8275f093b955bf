#!/usr/bin/env bash
# A versus battle in the player on the sample data played by the two heroes' own pilots, no command to
# either (virtual clock, 568 x 320 at one pixel a point): the hero's drive (content/demos/hero.txt,
# VORNA_FIRST_LEVEL=DemoHeroDrive) with the saved preference "demo.VersusPilot" hands over to the pilot
# drive (scripts/demos/Hero/VersusPilotDriveBodies.cpp), which saves versus mode and an opponent (its four
# skills 101 106 201 107 among its values) before the battle loads, seeds the generators and then only
# watches, logging "VersusPilot: ..." lines. The AI hero's pilot walks it to the player's hero, strikes
# (its strike box named "HeroStrike"), uses its skills (the slots hold the opponent's skill ids) and takes
# the player's hero's hits from its auto-battle; the bout ends:
#   won:  a weak opponent (400 hit points, 10 a strike) falls to four of the hero's 100s: "YOU WIN",
#         "BOUT WON", the save holds 1 bout won by the hero and none by the AI hero;
#   lost: a strong one (100000 hit points, 500 a strike) fells the player's hero: "YOU LOSE", "BOUT LOST",
#         the save holds 1 bout won by the AI hero.
# Each case runs twice: the two logs are the same line for line (seeded, the virtual clock). The 330th frame
# (11 s into the run, the fight) is read back: the AI hero's orange tunic (1, 0.5, 0) and the player's hero's
# blue one (0.22, 0.42, 0.86) both show; the last frame shows the bout panel's gold title and, under it,
# the two portraits the matchup panel took from the HUD at the frame's left and right: the run ends while
# the bout's result holds, before the battle leaves for the menu (VersusToTheEndSession.sh follows it there).
# Usage: VersusPilotSession.sh <player> <data folder> <work folder> <won|lost>. Exit status 77 (skipped)
# without an OpenGL ES context.
set -u
player="$1" data="$2" work="$3" case="$4"
here="$(cd "$(dirname "$0")" && pwd)"
case "$case" in
  won) mode=1 ticks=1900 expect="YOU WIN|BOUT WON|1|0" ;;
  lost) mode=2 ticks=2900 expect="YOU LOSE|BOUT LOST|0|1" ;;
  *) echo "VersusPilotSession: unknown case $case"; exit 2 ;;
esac
rm -rf "$work" && mkdir -p "$work/bundle/Data" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2

run() {
  local home="$work/$1"
  local prefs="$home/Library/Preferences/com.vorna.player.defaults"
  mkdir -p "$(dirname "$prefs")" || exit 2
  printf 'i\tbattle.HeroKind\t0\ni\tdemo.VersusPilot\t%s\n' "$mode" > "$prefs"
  VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
    VORNA_HEADLESS_SCREEN=568x320@1 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoHeroDrive VORNA_HEADLESS_PNG="$work/$1.png" \
    VORNA_SCREENSHOT="330:$work/$1-fight.png" VORNA_HEADLESS_SCRIPT="launch active ticks:$ticks terminate" \
    timeout 280 "$player" > "$work/$1.txt" 2>&1
  local status=$?
  grep -E "^(VersusPilot:|headless:|player:)" "$work/$1.txt"
  [ "$status" -eq 0 ] || { tail -n 40 "$work/$1.txt"; echo "VersusPilotSession: $1: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/$1.txt"; then
    echo "VersusPilotSession: no OpenGL ES context here: skipped"; exit 77
  fi
  for line in "Exception" "is not built yet"; do
    if grep -qF -- "$line" "$work/$1.txt"; then grep -m3 -A8 -F -- "$line" "$work/$1.txt"; echo "VersusPilotSession: $1: '$line'"; exit 1; fi
  done
  grep -E '^VersusPilot: ' "$work/$1.txt" > "$work/$1-drive.txt"
}
run first
run second
cmp -s "$work/first-drive.txt" "$work/second-drive.txt" || { diff "$work/first-drive.txt" "$work/second-drive.txt"; echo "VersusPilotSession: the two runs differ"; exit 1; }

python3 - "$here/demos" "$work" "$case" "$expect" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[1])
from png import decode_png
work, case = sys.argv[2], sys.argv[3]
caption, title, hero_wins, rival_wins = sys.argv[4].split("|")
lines = [l[len("VersusPilot: "):].rstrip("\n") for l in open(work + "/first-drive.txt")]
def fail(why):
    print("VersusPilotSession (%s):" % case, why); print("\n".join(lines)); sys.exit(1)
def one(pattern):
    found = [m for m in (re.fullmatch(pattern, l) for l in lines) if m]
    if len(found) != 1:
        fail("expected one line like '%s', found %d" % (pattern, len(found)))
    return found[0]
hp = "400" if case == "won" else "100000"
one(r"the AI hero VersusHero\(Clone\) at x 28\.00, its pilot on True, skills 101 106 201 107, hit points %s against the player's hero's 2000" % hp)
walk = one(r"the pilot walks the AI hero towards the player's hero: input -44\.00, ([0-9.]+) apart, at ([0-9.]+) s")
if float(walk.group(2)) < 5.0: fail("the pilot moved before its 5 s of idling")
one(r"the AI hero closes in: [0-9.]+ apart")
one(r"the AI hero strikes: its strike box HeroStrike")
used = [re.fullmatch(r"the AI hero uses skill ([1-4]) \(([0-9]+)\), its strike box (\w+)", l) for l in lines]
used = [m for m in used if m]
if not used: fail("the AI hero used no skill")
ids = {"1": "101", "2": "106", "3": "201", "4": "107"}
for m in used:
    if ids[m.group(1)] != m.group(2): fail("slot %s holds skill %s" % (m.group(1), m.group(2)))
one(r"the AI hero takes the player's hero's hit: 100, its gauge at %d / %s" % (int(hp) - 100, hp))
# The AI hero's strike: its attack x 0.25 (40 -> 10, 2000 -> 500), less a quarter of that (truncated) for the
# player's hero's versus reduction.
one(r"the player's hero takes the AI hero's hit: %s" % ("8" if case == "won" else "375"))
over = one(r"the bout over at ([0-9.]+) s: the AI hero's hit points ([0-9]+), the player's hero's ([0-9]+); strikes ([0-9]+), skills ([0-9]+), hits taken by the AI hero ([0-9]+), by the player's hero ([0-9]+)")
if case == "won" and (over.group(2) != "0" or int(over.group(3)) == 0 or over.group(6) != "4"): fail("the won bout did not end on the AI hero's fall")
if case == "lost" and (over.group(3) != "0" or over.group(2) == "0"): fail("the lost bout did not end on the player's hero's fall")
if int(over.group(5)) != len(used): fail("the skill count does not match the skills logged")
one(re.escape("caption '%s'" % caption))
one(re.escape("the bout panel: title '%s', saved wins: hero %s, AI hero %s" % (title, hero_wins, rival_wins)))
score = one(r"the score '([^']*)', the matchup '([0-9]+)/([0-9]+)/([0-9]+)' against '([0-9]+)/([0-9]+)/([0-9]+)'")
if score.group(1) != "Bouts:%s-%s" % (hero_wins, rival_wins): fail("the score reads %s" % score.group(1))
# The matchup's totals come before the reductions: 100 a hit of the player's hero, 10 or 500 a hit of the AI hero.
if int(score.group(2)) != 100 * int(over.group(6)): fail("the matchup's left normal damage %s is not the hits the AI hero took" % score.group(2))
if int(score.group(5)) + int(score.group(6)) + int(score.group(7)) == 0: fail("the matchup counts no damage of the AI hero")
if lines[-1] != "done": fail("the drive did not finish")
def count(png, colour, x0=0, x1=None, y0=0, y1=None, d=12):
    """The pixels whose three channels are each within d of the colour's, in columns x0 to x1 and rows y0 to y1
    from the bottom: the byte pattern found by the regular expression engine at every offset of a row, kept
    where a pixel starts."""
    width, height, channels, rows = png
    x1, y1 = x1 or width, y1 or height
    near = re.compile(b"(?=" + b"".join(b"[" + re.escape(bytes([max(0, c - d)])) + b"-" + re.escape(bytes([min(255, c + d)])) + b"]"
                                        for c in colour) + b")", re.DOTALL)
    return sum(1 for y in range(y0, y1) for m in near.finditer(rows[height - 1 - y], channels * x0, channels * x1)
               if m.start() % channels == 0)
fight = decode_png(work + "/first-fight.png")
orange, blue = count(fight, (255, 128, 0)), count(fight, (56, 107, 219))
if orange < 40 or blue < 40: fail("the fight's frame shows %d orange and %d blue pixels" % (orange, blue))
last = decode_png(work + "/first.png")
width = last[0]
gold = count(last, (255, 217, 51))
# The portraits (24 pixels square, the tinted red fill) at about 54 and 490 pixels from the frame's left,
# 36 rows above its middle (TimedSession.sh works their colours out).
rows = (last[1] // 2 + 36 - 14, last[1] // 2 + 36 + 14)
left = count(last, (46, 41, 28), 40, 68, *rows)
right = count(last, (184, 10, 28), 476, 504, *rows), count(last, (184, 10, 28), 0, 466)
print("VersusPilotSession (%s): fight %d orange, %d blue; last frame %d gold, portraits %d and %s" % (case, orange, blue, gold, left, right))
if gold < 40: fail("the bout panel's title shows %d gold pixels" % gold)
if left < 400: fail("no left portrait at x 54 (%d pixels of its colour)" % left)
if right[0] < 400 or right[1] > right[0] // 4: fail("the right portrait is not at x 490 (%d there, %d elsewhere)" % right)
PYTHON
python3 - "$here/demos" "$work/first/Library/Preferences/com.vorna.player.defaults" "$here/../../scripts/game/state/GameStateKeys.h" "$expect" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(sys.argv[2]), salt_keys(sys.argv[3])
hero_wins, rival_wins = sys.argv[4].split("|")[2:]
for key, expected in (("battle.HeroBoutWins", hero_wins), ("battle.TimedHeroBoutWins", rival_wins)):
    if expected == "0" and key not in prefs:
        continue  # never written: no bout won by that side
    wrong = check_int(prefs, keys, key, expected)
    if wrong:
        sys.exit("VersusPilotSession: " + wrong)
print("the save: bouts %s and %s, with their checksums" % (hero_wins, rival_wins))
PYTHON
echo "VersusPilotSession ($case): both pilots fought, the bout ended the same way twice, its panel and the save as expected"
