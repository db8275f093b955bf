#!/usr/bin/env bash
# The game's loop in the player, headless on the virtual clock (568 x 320 at one pixel a point), on the sample
# data with the tests' first-battle data laid over it (its session log "BattleSessionLog" seeds the battle and
# logs the hero, the wave, the kills, the drops and each enemy's fight) and a save holding only that data's
# setting "session.HeroStrike" 250 (so the boss falls within the stage's time). Two runs (GameLoopWalk.sh's
# walks):
#   first:  a new player: the title, the name, the tips, the menu with its opening story told, its STAGES
#           button, the stage screen, stage 1-1 started through its ready panel, the battle-loading scene,
#           the battle with its tutorial guide closed, a skill button, the fight (BattleWalk.sh): the hero
#           runs and strikes 250 a blow, the first wave's enemies fall, the hero takes their blows, the wave
#           is cleared and the second wave's boss falls, dropping an item that is picked up; the stage is
#           cleared, the result panel's exit, the menu again.
#   second: on the save the first leaves: the title straight to the menu (no opening story again), its STORY
#           button to the story dialog scene, whose end opens the stage screen, on which stage 1-2 is now
#           open: started through its ready panel into the battle, whose opening plays the stage's dialogue,
#           paged through by its next button.
#   dialogue: the second's way on the first's save (a home of its own), ended at the dialogue's first line:
#           its box over the on-screen controls and its next button over the box, read from the last frame.
# Checked after each run: the scenes in order, no script exception or other fault in the log, and the save
# key by key, each checked value beside its checksum (demos/checked_save.py).
# Usage: GameLoopSession.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "GameLoopSession: $*"; exit 1; }
. "$here/GameLoopWalk.sh"

bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tsession.HeroStrike\t250\n' > "$prefs" || exit 2

# run <name> <script> <scenes>: one run on the save in $home; its log in <name>.txt, the save copied beside it.
run() {
  local log="$work/$1.txt"
  VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/$1.png" \
    VORNA_HEADLESS_SCRIPT="$2 terminate" timeout 280 "$player" >"$log" 2>&1
  local status=$?
  grep -E "^(SoundManager: level loaded|headless:|player:)" "$log"
  [ "$status" -eq 0 ] || { tail -n 40 "$log"; fail "$1: exit status $status"; }
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || {
    echo "GameLoopSession: no OpenGL ES context here: skipped"; exit 77; }
  local scenes
  scenes="$(loop_scenes "$log")"
  [ "$scenes" = "$3" ] || fail "$1: the scenes were: $scenes"
  # The sample data's enemy tables name no minor enemy of the radar's flank pairs (noted, not a fault of
  # the loop).
  loop_faults "$log" "No text for the key: enemy.name.1001" || fail "$1: the log shows a fault"
  cp "$prefs" "$work/$1.defaults" || exit 2
}

run first "$loop_title_to_hub $loop_hub_story $loop_hub_stages $(loop_stage_start 169 113) ticks:480 $loop_guide $fight $loop_results_menu" \
  "Title Loading Hub Shop BattleLoading Battle Hub "
python3 - "$work/first.txt" "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$here/demos" \
  "$here/../../content/tables/items.csv" <<'PYTHON' || exit 1
import csv, re, sys
log_path, prefs_path, keys_path, demos, items_path = sys.argv[1:6]
sys.path.insert(0, demos)
from checked_save import check_int, check_text, read_prefs, salt_keys
text = open(log_path, encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("GameLoopSession: first: " + why)
def lines(pattern):
    return [m.groups() for m in re.finditer(r"^BattleSessionLog: ([0-9.]+) s: " + pattern + "$", text, re.M)]
# The menu started twice (on the way in and back from the result).
if len(re.findall(r"^MenuScreen: hero kind Instant$", text, re.M)) != 2:
    fail("the menu did not start twice")
if not lines(r"the hero strikes for 250 and has 30000 hit points"):
    fail("the hero was not readied for the session")
rows = [dict(t=float(m[0]), x=float(m[1]), hp=int(m[2]), wave=int(m[3]), kills=int(m[4]))
        for m in lines(r"hero x (-?[0-9.]+), camera -?[0-9.]+ -?[0-9.]+, hp (\d+) of 30000; wave (\d+), kills (\d+), "
                       r"coins earned \d+, drops \d+, enemies \d+")]
if not rows or rows[0]["x"] != 0.0 or max(r["x"] for r in rows) < 150.0:
    fail("the hero did not run from x 0 into the second section: %s" % [r["x"] for r in rows[-3:]])
strikes = lines(r"(\w+)\(Clone\) takes (\d+) at distance [0-9.]+: hp -?\d+ of \d+, bar [0-9.]+")
# A strike takes 250, or 375 when it lands as the heavy hit ("Hit", the strike box's name at its clip's
# events), which takes the strength of the last skill the hero used (x 1.5).
if not strikes or any(d not in ("250", "375") for _, _, d in strikes) or "250" not in {d for _, _, d in strikes}:
    fail("the hero's strikes took %s" % sorted({d for _, _, d in strikes}))
if min(r["hp"] for r in rows) >= 30000:
    fail("the hero took no damage")
# The first wave's four cleared before the second wave (the boss) came.
first_wave_end = [r for r in rows if r["wave"] == 2]
if not first_wave_end or first_wave_end[0]["kills"] < 4 or any(r["wave"] == 2 for r in rows[:1]):
    fail("the first wave was not cleared into the second")
deaths = [n for _, n, _ in lines(r"(\w+)\(Clone\) dies at x (-?[0-9.]+)")]
if deaths.count("Boss") != 1 or len(deaths) < 5:
    fail("the deaths were %s" % deaths)
cleared = lines(r"the stage is cleared; coins earned (\d+), kills (\d+)")
if len(cleared) != 1 or int(cleared[0][1]) == 0:
    fail("the stage was not cleared once with coins picked up: %s" % cleared)
coins = int(cleared[0][1])
boss_item = int(lines(r"item (\d+) dropped at x -?[0-9.]+")[-1][1])
# Its pick-up adds it to the owned items (the coins picked up are the coins earned).
if len(re.findall(r"^Item added: %d," % boss_item, text, re.M)) != 1:
    fail("the boss's item %d was not added once" % boss_item)
if "battle is lost" in text:
    fail("the battle was lost")

prefs, keys = read_prefs(prefs_path), salt_keys(keys_path)
def check(key, expected):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        fail(wrong)
# Two menu visits, the opening story told once (step 1), one energy of a new game's 30 spent, stage 101
# current and 102 opened by the clear, the coins the battle earned as the gold of a new game's none, its 30
# gems untouched, some experience.
for key, expected in (("gs.IntA", 2), ("gs.ModeValueA0", 1), ("gs.Energy0", 29), ("gs.Current0", 101),
                      ("gs.Unlocked0", 102), ("gs.Gold0", coins), ("gs.Gems", 30)):
    check(key, expected)
experience = prefs.get("gs.Experience0", "0")
if int(experience) <= 0:
    fail("no experience saved")
check("gs.Experience0", experience)
for key, expected in (("battle.TutorialDone", "1"), ("battle.BattlesStarted", "1")):
    if prefs.get(key) != expected:
        fail("%s is %s, not %s" % (key, prefs.get(key), expected))
# The boss's item owned once, in the owned table its row of the item table names, not equipped.
row = [r for r in csv.DictReader(open(items_path, encoding="utf-8")) if r["id"] == str(boss_item)]
if len(row) != 1:
    fail("item %d is not in the item table" % boss_item)
table = "gs.Table" + row[0]["table"]
owned, wrong = check_text(prefs, keys, table)
if wrong:
    fail(wrong)
held = [r for r in re.findall(r"<Row ([^>]*)/>", owned) if 'Item="%d"' % boss_item in r]
if len(held) != 1 or 'State="Off"' not in held[0]:
    fail("%s holds the boss's item %d as %s" % (table, boss_item, held))
print("GameLoopSession: first: the loop played; %d coins, %s experience, the boss's item %d owned in %s"
      % (coins, experience, boss_item, table))
PYTHON

# Stage 1-2 has dialogue lines: the battle's opening plays them at its hand-over, and its next button (UI
# (60, -230) of the battle screen) pages them through before the battle counts as started.
dialogue_next() { echo "touch:began:$1:314:275 ticks:2 touch:ended:$1:314:275"; }
run second "$loop_title_return $loop_story_scene $(loop_stage_start 224 110) ticks:480 $(dialogue_next 60) ticks:120 $(dialogue_next 61) ticks:180" \
    "Title Hub Story Shop BattleLoading Battle "
python3 - "$work/second.txt" "$prefs" "$work/first.defaults" "$here/../../scripts/game/state/GameStateKeys.h" "$here/demos" <<'PYTHON' || exit 1
import re, sys
log_path, prefs_path, first_path, keys_path, demos = sys.argv[1:6]
sys.path.insert(0, demos)
from checked_save import check_int, check_text, read_prefs, salt_keys
text = open(log_path, encoding="utf-8", errors="replace").read()
def fail(why):
    sys.exit("GameLoopSession: second: " + why)
if len(re.findall(r"^MenuScreen: hero kind Instant$", text, re.M)) != 1:
    fail("the menu did not start once")
if not re.search(r"^BattleSessionLog: [0-9.]+ s: the hero strikes for 250 and has 30000 hit points$", text, re.M):
    fail("the battle did not start")
prefs, first, keys = read_prefs(prefs_path), read_prefs(first_path), salt_keys(keys_path)
# A third menu visit; the story dialog moved the story step on to 2; a second energy spent; stage 102 the
# current one; the gold and the owned tables as the first run left them.
for key, expected in (("gs.IntA", 3), ("gs.ModeValueA0", 2), ("gs.Energy0", 28), ("gs.Current0", 102),
                      ("gs.Unlocked0", 102), ("gs.Gold0", first["gs.Gold0"])):
    wrong = check_int(prefs, keys, key, str(expected))
    if wrong:
        fail(wrong)
for table in sorted(k for k in first if re.fullmatch(r"gs\.Table\d+", k)):
    value, wrong = check_text(prefs, keys, table)
    if wrong or value != first[table]:
        fail("%s changed or lost its checksum: %s" % (table, wrong))
if prefs.get("battle.BattlesStarted") != "2":
    fail("the battles started are %s, not 2" % prefs.get("battle.BattlesStarted"))
print("GameLoopSession: second: the menu without its opening story, the story dialog, stage 102 started")
PYTHON

# The same way into stage 1-2 on the first run's save, in a home of its own, ended while the dialogue's first
# line shows (one frame in 60 drawn): the dialogue's box is drawn over the on-screen controls, its next button
# over the box. Read back from the last frame: where the skill slots stand under the box (the third one's
# middle, the second one's ring, the ground between them), the box's own colour (0.10, 0.12, 0.25: 26, 31,
# 64); in
# the next button's place (60 units right of the middle, 80 below the box's, the box 150 below the screen's:
# pixels 299 to 329, 260 to 290) the white of its icon.
dialogue_home="$work/dialogue-home"
mkdir -p "$dialogue_home/Library/Preferences" && cp "$work/first.defaults" "$dialogue_home/Library/Preferences/com.vorna.player.defaults" || exit 2
VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$dialogue_home" VORNA_HEADLESS_PNG="$work/dialogue.png" VORNA_HEADLESS_DRAW_EVERY=60 \
  VORNA_HEADLESS_SCRIPT="$loop_title_return $loop_story_scene $(loop_stage_start 224 110) ticks:480 terminate" timeout 280 "$player" >"$work/dialogue.txt" 2>&1 ||
  { tail -n 40 "$work/dialogue.txt"; fail "dialogue: the run failed"; }
[ "$(loop_scenes "$work/dialogue.txt")" = "Title Hub Story Shop BattleLoading Battle " ] || fail "dialogue: the scenes were: $(loop_scenes "$work/dialogue.txt")"
python3 - "$work/dialogue.png" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png
width, height, bottom_up = read_png(sys.argv[1])
def pixel(x, y):
    return bottom_up(x, height - 1 - y)
def fail(why):
    sys.exit("GameLoopSession: dialogue: " + why)
def box(p):
    return abs(p[0] - 26) <= 10 and abs(p[1] - 31) <= 10 and abs(p[2] - 64) <= 10
for x, y, what in ((394, 219, "the third skill slot's middle"), (426, 230, "the second skill slot's ring"),
                   (420, 200, "the ground between the slots")):
    if not box(pixel(x, y)):
        fail("%s shows through the dialogue's box at (%d, %d): %s" % (what, x, y, pixel(x, y)[:3]))
white = [(x, y) for y in range(262, 289) for x in range(301, 328) if min(pixel(x, y)[:3]) > 200]
if len(white) < 10:
    fail("the next button's icon is not drawn over the box: %d white pixels" % len(white))
print("GameLoopSession: dialogue: the box over the controls, its next button over the box")
PYTHON
echo "GameLoopSession: the loop played from a new game to the second stage's battle"
