#!/usr/bin/env bash
# A battle by scripted taps (virtual clock, 568 x 320 at one pixel a point): the title, the loading screen's
# tips and the menu scene's battle button (BattleWalk.sh's walk), then the battle of stage 101 (its wave
# row, content/tables/waves.csv key 1011: two waves, two to four of the enemies 1 and 2 in the first, the
# boss 1001 in the last). The save is read back after the run.
#
# On the tests' battle data (tests/content/battle, laid over the sample data) every enemy is the tests'
# enemy: it falls four game seconds after it wakes (the boss five) and reports its death as an enemy does,
# logging "WaveTestEnemy: <name> falls in wave <n> at <game time> s; the clock shows <clock>". The save is
# a player's who has done the tutorial (so no guide opens and holds the clock). The cases:
#   clear:  20 s of the battle: the first wave's enemies fall, then the second wave's boss, whose fall clears
#           the stage (its achievement report) and opens stage 102 in the save. The clock shown at every fall
#           is the battle's 180 s less the game time since the opening started it (2.1 s after the load),
#           to within its once-a-second writes.
#   pause:  the HUD's pause button (60 x 60 UI units at (520, 280): (544, 20) on the screen) half a second
#           in, then 10 s: time stands, nobody falls, the stage stays as it was (101) and the opening does
#           not reach its hand-over (no battle counted as started).
#   resume: the pause, 5 s, the pause panel's resume button ((-120, 0): (224, 160)), then 20 s: the falls,
#           the clock and the clear as in "clear" (game time stood while the battle was paused).
#   quit:   the pause, 5 s, the pause panel's quit button ((120, 0): (344, 160)): the menu scene loads, nobody
#           fell, the stage as it was.
#   back-pause, back-resume: the device's back key (keyboard:escape) half a second in pauses the battle as the
#           pause button does ("pause"); pressed again 5 s later it resumes it ("resume").
#   app-pause: the application resigns a third of a second into the battle and becomes active again half a
#           second later, then 10 s: the battle paused as it left (its pause panel shown), so time stands as in
#           "pause", with no script error.
#   app-resume: the same, 5 s, the pause panel's resume button, then 20 s: the falls, the clock and the clear
#           as in "clear".
#   opening: three runs ending 0.33 s, 1.25 s and 4 s into the battle, their last frames read back: the
#           opening's camera starts well above its place (the player's hero, at the origin, low on the screen
#           or below it), is on its way down 1.25 s in and ends where the hero's torso stands at the row the
#           camera's place gives.
#   captions: two runs, the player's language English and then German, the pause pressed half a second in and
#           read back a second later: the pause panel's title (white, its 40 UI units 20 pixels high at the
#           UI's half scale, at (0, 110) of the panel: centred at (284, 105)) reads
#           "Paused" and "Pause", so both are drawn about the screen's middle and the English one is wider by
#           its last letter.
# On the sample data alone:
#   sample: 15 s of a new player's battle: the sample enemies spawn and stand (they have no behaviour yet), so
#           no wave is passed by and the stage does not clear; the opening opens the guide (one battle
#           counted as started).
# Usage: BattleSession.sh <player> <data folder> <tests' battle data folder> <work folder> <case>. Exit
# status 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
player="$1" data="$2" test_data="$3" work="$4" case="$5"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

. "$here/BattleWalk.sh"
pause="ticks:30 $(tap 30 544 20)"

# run <name> <script> [png]: one session in a bundle of its own; its output in $output (and output.txt), its
# home in $home.
run() {
  local name="$1" script="$2" png="${3:-}" bundle="$work/$1/bundle"
  home="$work/$1/home"
  mkdir -p "$bundle/Data" "$home" || exit 2
  cp -Rl "$data/." "$bundle/Data/" || exit 2
  if [ "$case" != sample ]; then
    cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
    # A player who has been through the tutorial once: the opening hands over instead of opening the guide,
    # which holds the clock for a new player.
    mkdir -p "$home/Library/Preferences" || exit 2
    printf 'i\tbattle.TutorialDone\t1\n' > "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
    if [ -n "${language:-}" ]; then
      printf 's\tLanguage\t%s\n' "$language" >> "$home/Library/Preferences/com.vorna.player.defaults" || exit 2
    fi
  fi
  if [ -n "$png" ]; then export VORNA_HEADLESS_PNG="$png"; else unset VORNA_HEADLESS_PNG; fi
  output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$script terminate" "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$1/output.txt"
  echo "$output" | grep -E "^(SoundManager: level loaded|StageDirector:|WaveTestEnemy:|Game Center:|headless:|player:)"
  [ "$status" -eq 0 ] || { echo "$output"; echo "BattleSession: exit status $status"; exit 1; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "BattleSession: no OpenGL ES context here: skipped"
    exit 77
  fi
  for line in "Exception" "corrupted" "does not load" "cannot spawn" "The thing you want to instantiate is null"; do
    if grep -qF -- "$line" <<<"$output"; then echo "BattleSession: unexpected output: $line"; exit 1; fi
  done
}

if [ "$case" = opening ]; then
  run early "$walk ticks:20" "$work/early.png"
  run middle "$walk ticks:75" "$work/middle.png"
  run late "$walk ticks:240" "$work/late.png"
  python3 - "$here/demos" "$work/early.png" "$work/middle.png" "$work/late.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

# The camera's place at the end of the opening: the rig 10 units in front of the stage, the camera 4.2 ahead
# and 0.6 below in the rig's space: centre (4.2, -0.6), orthographic size 5 over 320 rows, 32 pixels a unit.
# The player's hero stands at the origin; its torso (24 x 32 picture pixels at 32 a unit, its centre 1.2 above
# the feet) is filled (0.22, 0.42, 0.86). Rows count from the top.
def screen(wx, wy, camera_y=-0.6):
    return 284 + 32 * (wx - 4.2), 160 - 32 * (wy - camera_y)
fill = tuple(round(v * 255) for v in (0.22, 0.42, 0.86))
def torso_rows(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%s is %dx%d" % (path, width, height)
    x0, _ = screen(-0.375 - 0.06, 0)
    x1, _ = screen(0.375 + 0.06, 0)
    rows = []
    for x in range(int(x0), int(x1) + 1):
        for y in range(height):
            if all(abs(a - b) <= 4 for a, b in zip(pixel(x, y)[:3], fill)):
                rows.append(height - 1 - y)
    return rows
early, middle, late = (torso_rows(path) for path in sys.argv[2:5])
_, final_centre = screen(0, 1.2)
area = 20 * 28
def centre(rows):
    return sum(rows) / len(rows) if rows else None
print("torso fill pixels in the hero's columns: early %d, middle %d, late %d (a torso about %d)" % (len(early), len(middle), len(late), area))
print("their centre rows: early %s, middle %s, late %s; the camera's place puts it at %.1f" % (centre(early), centre(middle), centre(late), final_centre))
if len(late) < 0.35 * area or abs(centre(late) - final_centre) > 3:
    sys.exit("BattleSession: after the opening the hero's torso is not where the camera's place puts it")
# Before the move the camera stands well above its place: the torso low on the screen (or below it).
if early and centre(early) < final_centre + 60:
    sys.exit("BattleSession: before the camera's move the hero already stands near its place on the screen")
# No enemy drawn magnified over the battle (the UI camera once drew the one the first wave places at x 100):
# the slimes' fill (0.20, 0.78, 0.70) covers no more than the showcase slime and the tests' enemies would.
slime = tuple(round(v * 255) for v in (0.20, 0.78, 0.70))
for path in sys.argv[2:5]:
    width, height, pixel = read_png(path)
    count = sum(1 for y in range(height) for x in range(width) if all(abs(a - b) <= 4 for a, b in zip(pixel(x, y)[:3], slime)))
    print("%s: %d pixels of the slimes' fill" % (path.rsplit("/", 1)[-1], count))
    if count > 4000:
        sys.exit("BattleSession: %s shows a slime far larger than any on the stage" % path)
# Mid-move the camera is still above its place and below where it started.
if not middle or centre(middle) < final_centre + 5 or (early and centre(middle) > centre(early) - 5):
    sys.exit("BattleSession: 1.25 s in the camera is not between its start and its place")
PYTHON
  echo "BattleSession (opening): the camera moved from above to its place"
  exit 0
fi

if [ "$case" = captions ]; then
  language=English run english "$walk $pause ticks:60" "$work/english.png"
  language=German run german "$walk $pause ticks:60" "$work/german.png"
  python3 - "$here/demos" "$work/english.png" "$work/german.png" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

# The columns holding the title's white in its band of rows (counted from the top; its centre row 105, 20
# pixels high).
def title_columns(path):
    width, height, pixel = read_png(path)
    assert (width, height) == (568, 320), "%s is %dx%d" % (path, width, height)
    columns = [x for x in range(width) if any(all(c >= 235 for c in pixel(x, height - 1 - row)[:3]) for row in range(93, 118))]
    return (min(columns), max(columns)) if columns else None
english, german = (title_columns(path) for path in sys.argv[2:4])
print("the pause title's columns: English %s, German %s" % (english, german))
if not english or not german:
    sys.exit("BattleSession: the pause panel's title is not drawn")
for span in (english, german):
    if abs((span[0] + span[1]) / 2 - 284) > 6:
        sys.exit("BattleSession: the pause panel's title is not centred: %s" % (span,))
grown = (english[1] - english[0]) - (german[1] - german[0])
if not 5 <= grown <= 25:
    sys.exit("BattleSession: \"Paused\" is %d columns wider than \"Pause\", not a letter's width" % grown)
PYTHON
  echo "BattleSession (captions): the pause panel's title in English and in German"
  exit 0
fi

case "$case" in
  sample) script="$walk ticks:900"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=101 started=1 falls=no ;;
  clear) script="$walk ticks:1200"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 falls=yes ;;
  pause) script="$walk $pause ticks:600"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=101 started=none falls=no ;;
  resume) script="$walk $pause ticks:300 $(tap 31 224 160) ticks:1200"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 falls=yes ;;
  quit) script="$walk $pause ticks:300 $(tap 31 344 160) ticks:300"; scenes_expected="Title Loading Hub Battle Hub " stage=101 unlocked=101 started=none falls=no ;;
  back-pause) script="$walk ticks:30 keyboard:escape ticks:600"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=101 started=none falls=no ;;
  back-resume) script="$walk ticks:30 keyboard:escape ticks:300 keyboard:escape ticks:1200"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 falls=yes ;;
  app-pause) script="$walk ticks:20 resign ticks:30 active ticks:600"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=101 started=none falls=no ;;
  app-resume) script="$walk ticks:20 resign ticks:30 active ticks:300 $(tap 31 224 160) ticks:1200"; scenes_expected="Title Loading Hub Battle " stage=101 unlocked=102 started=1 falls=yes ;;
  *) echo "BattleSession: unknown case $case"; exit 2 ;;
esac
run "$case" "$script"
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' <<<"$output" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "$scenes_expected" ] || { echo "BattleSession: scenes were: $scenes"; exit 1; }
if [ "$case" = app-pause ] || [ "$case" = app-resume ]; then
  [ "$(grep -c -- '-> applicationWillResignActive()' <<<"$output")" -eq 1 ] || { echo "BattleSession: not one pause"; exit 1; }
fi
if grep -qE -- "^StageDirector: wave [0-9]+ has no enemy that can spawn" <<<"$output"; then
  echo "BattleSession: a wave was passed by though its enemies spawn"; exit 1
fi

python3 - "$falls" "$work/$case/output.txt" <<'PYTHON' || exit 1
import re, sys
lines = open(sys.argv[2]).read().splitlines()
loads = [float(m.group(1)) for m in (re.match(r"^SoundManager: level loaded at ([0-9.]+): Battle$", l) for l in lines) if m]
falls = [(i, m) for i, m in ((i, re.match(r"^WaveTestEnemy: (\S+) falls in wave (\d+) at (\d+\.\d) s; the clock shows (\d+):(\d\d)$", l))
                             for i, l in enumerate(lines)) if m]
others = [l for l in lines if l.startswith("WaveTestEnemy:") and not re.match(r"^WaveTestEnemy: \S+ falls in wave \d+ at \d+\.\d s; the clock shows \d+:\d\d$", l)]
clears = [i for i, l in enumerate(lines) if l == "Game Center: stage achievement at 101"]
if others:
    sys.exit("BattleSession: a fall not as expected: %s" % others[0])
if sys.argv[1] == "no":
    if falls:
        sys.exit("BattleSession: an enemy fell: %s" % lines[falls[0][0]])
    if clears:
        sys.exit("BattleSession: the stage cleared though nobody fell")
    sys.exit(0)
if len(loads) != 1:
    sys.exit("BattleSession: the battle loaded %d times" % len(loads))
waves = [int(m.group(2)) for _, m in falls]
print("falls by wave:", waves)
first = waves.count(1)
if first < 2 or waves[:first] != [1] * first:
    sys.exit("BattleSession: the first wave's falls were not two or more before any other: %s" % waves)
boss = [(i, m) for i, m in falls if m.group(1) == "WaveTestBoss(Clone)"]
if len(boss) != 1 or int(boss[0][1].group(2)) != 2 or boss[0] != falls[-1]:
    sys.exit("BattleSession: the boss did not fall once, last, in the second wave")
if len(clears) != 1 or clears[0] < boss[0][0]:
    sys.exit("BattleSession: the stage did not clear once after the boss fell")
# The clock: 180 s less the game time since it started (2.1 s after the load), written when more than a
# second passed since the last write, so it shows a whole second of a moment up to 1.1 s before the fall.
for _, m in falls:
    at, shown = float(m.group(3)), int(m.group(4)) * 60 + int(m.group(5))
    remaining = 180.0 - (at - loads[0] - 2.1)
    if not remaining - 0.2 - 1 <= shown <= remaining + 1.2 + 0.2:
        sys.exit("BattleSession: at %.1f s the clock showed %d s, not about %.1f s" % (at, shown, remaining))
PYTHON

python3 - "$here/demos" "$home/Library/Preferences/com.vorna.player.defaults" "$here/../../scripts/game/state/GameStateKeys.h" "$stage" "$unlocked" "$started" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys

prefs, keys = read_prefs(sys.argv[2]), salt_keys(sys.argv[3])
# The started battles count grows at the opening's hand-over, which a pause half a second in holds off.
started = prefs.get("battle.BattlesStarted", "none")
if started != sys.argv[6]:
    sys.exit("BattleSession: battle.BattlesStarted is %s, not %s" % (started, sys.argv[6]))
for key, expected in (("gs.Unlocked0", sys.argv[5]), ("gs.Current0", sys.argv[4])):
    wrong = check_int(prefs, keys, key, expected)
    if wrong:
        sys.exit("BattleSession: " + wrong)
PYTHON
echo "BattleSession ($case): the falls, the clock, the scenes and the save's stages as expected"
