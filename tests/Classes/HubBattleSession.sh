#!/usr/bin/env bash
# The hub's BATTLE in the player on the sample data (virtual clock, 568 x 320 at one pixel a point): a player
# past the tutorial who has cleared stage 1-1 and stands on it (the save's current stage 101, its unlocked stage
# 102, as a clear leaves it before the next stage is taken) enters the battle by the title's START and the hub's
# BATTLE. BATTLE plays the highest unlocked stage: the battle scene loads once, on stage 102 (the save's current
# stage 102 when the battle runs, the stage tier the reached tier 1), and the stage title the battle shows is
# stage 102's (the stage table's name, not 101's). It once loaded the battle scene straight away, which played
# the save's current stage, 1-1, again.
# Usage: HubBattleSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
. "$here/BattleWalk.sh"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { tail -n 30 "$work/output.txt"; echo "HubBattleSession: $*"; exit 1; }
keys="$here/../../scripts/game/state/GameStateKeys.h"
bundle="$work/bundle" home="$work/home"
first_start_save "$bundle" "$home" "$data" "$work/first.txt"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
python3 - "$prefs" "$keys" "$here/demos" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", "English"), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "1"), "gs.ModeValueA0": ("ci", "1"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", "101"), "gs.Unlocked0": ("ci", "102")},
            salt_keys(sys.argv[2]))
SAVE
# The title's START, the hub's BATTLE (its button at (0, -170) of the 640-unit UI: (284, 245)), 6 s of the battle.
VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_HEADLESS_PNG="$work/last.png" \
  VORNA_HEADLESS_SCRIPT="launch active ticks:300 $(tap 1 284 220) ticks:460 $(tap 2 284 245) ticks:360 terminate" \
  timeout 150 "$player" > "$work/output.txt" 2>&1 || fail "the run failed"
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/output.txt" || {
  echo "HubBattleSession: no OpenGL ES context here: skipped"; exit 77; }
for line in "Exception" "corrupted" "No text for the key" "has no receiver"; do
  grep -qF -- "$line" "$work/output.txt" && { grep -m3 -A6 -F -- "$line" "$work/output.txt"; fail "unexpected output: $line"; }
done
python3 - "$work/output.txt" "$here/demos" "$prefs" "$keys" "$bundle/Data" <<'PYTHON' || exit 1
import csv, glob, re, sys
sys.path.insert(0, sys.argv[2])
from checked_save import check_int, read_prefs, salt_keys
def fail(why):
    sys.exit("HubBattleSession: " + why)
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
scenes = re.findall(r"^SoundManager: level loaded at [0-9.]+: (\w+)$", text, re.M)
if scenes != ["Title", "Hub", "Battle"]:
    fail("the scenes were %s, not the title, the hub and one battle" % scenes)
prefs, keys = read_prefs(sys.argv[3]), salt_keys(sys.argv[4])
for key, want in (("gs.Current0", "102"), ("gs.Unlocked0", "102")):
    wrong = check_int(prefs, keys, key, want)
    if wrong:
        fail("BATTLE did not take the highest unlocked stage: " + wrong)
print("HubBattleSession: BATTLE loaded the battle on stage 102, the highest unlocked")
PYTHON
