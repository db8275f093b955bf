#!/usr/bin/env bash
# The story scene with no story due, in the player (headless, 1136 x 640 at a pixel a point): a save past the
# first stage's story (story step 2, stage 102 the frontier) whose current stage is the story's 102 (case
# "current-102", English) or the event's 20002 (case "current-20002", German). The title's START, the hub's
# STORY button, the entrance: the dialog tells stage 102's line (never a missing key's "???"); a tap on the
# dialog box then leads on to the stage screen, and the save keeps its story step 2 (a retold story moves
# nothing on). Usage: StoryRetold.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped)
# without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/FirstStart.sh"
player="$1" data="$2" work="$3" case="$4"
case "$case" in
  current-102) language=English current=102 ;;
  current-20002) language=German current=20002 ;;
  *) echo "StoryRetold: no case $case"; exit 2 ;;
esac
rm -rf "$work" && mkdir -p "$work" || exit 2
export VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN="1136x640@1" TZ=UTC \
       MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fail() { echo "StoryRetold: $*"; exit 1; }
keys="$here/../../scripts/game/state/GameStateKeys.h"
bundle="$work/bundle" home="$work/home"
# A first start writes the save; the story step, the stages and the tutorial's flag are written over it.
first_start_save "$bundle" "$home" "$data" "$work/first.txt" VORNA_HEADLESS_DATE="2026-12-20T12:29:00Z"
case $? in 0) ;; 1) fail "the first start wrote no save" ;; *) exit 2 ;; esac
python3 - "$prefs" "$keys" "$here/demos" "$language" "$current" <<'SAVE' || exit 2
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import salt_keys, write_prefs
write_prefs(sys.argv[1], {"Language": ("s", sys.argv[4]), "battle.TutorialDone": ("i", "1"), "gs.PlayerName": ("c", "Player"),
                          "gs.IntA": ("ci", "2"), "gs.ModeValueA0": ("ci", "2"), "flow.Step": ("s", "flow.StepA"),
                          "flow.Text": ("s", "Hero"), "gs.Current0": ("ci", sys.argv[5]), "gs.Unlocked0": ("ci", "102")},
            salt_keys(sys.argv[2]))
SAVE
tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# START; the hub's STORY button; the entrance and the line typed out (300 ticks); the dialog box; its exit.
walk="launch active ticks:300 $(tap 1 568 440) ticks:460 $(tap 2 608 395) ticks:300"
output="$(VORNA_HEADLESS_DATE="2026-12-20T12:30:00Z" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" \
          VORNA_HEADLESS_PNG="$work/frame.png" VORNA_HEADLESS_SCRIPT="$walk terminate" "$player" 2>&1)"
status=$?
printf '%s\n' "$output" > "$work/output.txt"
[ "$status" -eq 0 ] || { echo "$output" | tail -n 30; fail "exit status $status"; }
grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output" || { echo "StoryRetold: no OpenGL ES context here: skipped"; exit 77; }
grep -qE '^SoundManager: level loaded at [0-9.]+: Story$' <<<"$output" || fail "the story scene did not load"
if grep -F -- "No text for the key" <<<"$output"; then fail "the story scene asked for a missing text"; fi
if grep -qF -- "Exception" <<<"$output"; then fail "a script failed"; fi
# The same walk on, with a tap on the dialog box and the exit's slides: the stage screen loads.
output="$(VORNA_HEADLESS_DATE="2026-12-20T12:30:00Z" VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" \
          VORNA_HEADLESS_SCRIPT="$walk $(tap 3 836 490) ticks:200 terminate" "$player" 2>&1)"
printf '%s\n' "$output" > "$work/output2.txt"
grep -qE '^SoundManager: level loaded at [0-9.]+: Shop$' <<<"$output" || fail "the dialog box's tap did not lead to the stage screen"
python3 - "$here/demos" "$prefs" "$keys" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from checked_save import check_int, read_prefs, salt_keys
wrong = check_int(read_prefs(sys.argv[2]), salt_keys(sys.argv[3]), "gs.ModeValueA0", "2")
if wrong:
    sys.exit("StoryRetold: " + wrong + " after the retold story")
PYTHON
echo "StoryRetold: $case: stage 102's story retold, the stage screen next, the story step kept"
