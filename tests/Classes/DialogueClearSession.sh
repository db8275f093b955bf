#!/usr/bin/env bash
# A stage cleared while its opening dialogue still shows, in the player (virtual clock, 568 x 320 at one pixel a
# point): a player who has done the tutorial, at the frontier on stage 1-2 (the save's stage 102, whose stage
# information has two dialogue lines), enters its battle from the hub on the tests' battle data (laid over the
# sample data: every enemy falls on time, four game seconds after it wakes, the boss five, whatever holds the
# battle). The opening's hand-over plays the dialogue 2.1 s in and nobody taps it: the enemies of both waves
# fall under it (the HUD hidden: their log lines find no clock text) and the last one's fall clears the
# stage (its wave row has no boss), which unlocks stage 103. The clear ends the stage there: the opening,
# which waited for the dialogue, does not go on to hand the battle over, so the battle is never counted as
# started (battle.BattlesStarted not in the save); it once did, 0.7 s after the clear, and turned the touch
# controls on under the hidden controls.
# Usage: DialogueClearSession.sh <player> <data folder> <tests' battle data folder> <work folder>. Exit status
# 77 (skipped) without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "DialogueClearSession: $*"; exit 1; }

. "$here/BattleWalk.sh"
keys="$here/../../scripts/game/state/GameStateKeys.h"
# The hub's way into the battle for a player with a save: the title's START, the hub's BATTLE button.
hub_walk="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 284 245)"
bundle="$work/bundle" home="$work/home"
# A first start writes the save; the frontier's stage and the tutorial's flag are written over it.
first_start_save "$bundle" "$home" "$data" "$work/first.txt"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
stage_save "$keys" "$here/demos" 102 1 || exit 2
# 18 s of the battle: the clear about 9.5 s in, its banner's sequence and the stage progress it writes over
# by 16 s.
output="$(VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="$hub_walk ticks:1100 terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
echo "$output" | grep -E "^(SoundManager: level loaded|WaveTestEnemy:|Game Center: stage|headless:|player:)"
[ "$status" -eq 0 ] || { echo "$output"; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output" || { echo "DialogueClearSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "corrupted" "does not load" "cannot spawn" "No text for the key"; do
  if grep -qF -- "$line" <<<"$output"; then fail "unexpected output: $line"; fi
done

python3 - "$work/output.txt" "$here/demos" "$prefs" "$keys" <<'PYTHON' || exit 1
import re, sys
sys.path.insert(0, sys.argv[2])
from checked_save import check_int, read_prefs, salt_keys
def fail(why):
    sys.exit("DialogueClearSession: " + why)
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
loads = [l for l in lines if re.match(r"^SoundManager: level loaded at [0-9.]+: Battle$", l)]
falls = [re.match(r"^WaveTestEnemy: (\S+) falls in wave (\d+) at [0-9.]+ s; the clock shows ?(.*)$", l) for l in lines]
falls = [m for m in falls if m]
if len(loads) != 1:
    fail("the battle loaded %d times" % len(loads))
waves = [int(m.group(2)) for m in falls]
if not waves or waves != sorted(waves) or waves[0] != 1 or waves[-1] != 2:
    fail("the falls were not the first wave's, then the second's: %s" % waves)
clears = [i for i, l in enumerate(lines) if l.startswith("Game Center: stage achievement at ")]
if len(clears) != 1 or clears[0] < max(i for i, l in enumerate(lines) if l.startswith("WaveTestEnemy:")):
    fail("the stage did not clear once after the last fall")
# Under the dialogue the HUD is hidden: the falls find no clock text.
shown = [m.group(0) for m in falls if m.group(3).strip()]
if shown:
    fail("a fall with the clock shown (the dialogue was not up): %s" % shown[0])
prefs, keys = read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
wrong = check_int(prefs, keys, "gs.Unlocked0", "103")
if wrong:
    fail("the stage did not clear: " + wrong)
if "battle.BattlesStarted" in prefs:
    fail("the opening went on after the clear: battle.BattlesStarted is %s" % prefs["battle.BattlesStarted"])
print("DialogueClearSession: %d falls under the dialogue (waves %s), then the clear; stage 103 unlocked; no battle counted as started" % (len(falls), waves))
PYTHON
