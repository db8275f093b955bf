#!/usr/bin/env bash
# The first play of FirstPlay.sh, headless on the sample data, with the application resigning and becoming
# active again in every scene: on the title once the language is chosen, on the loading screen between two
# tips, in the menu scene before the story button, and in the story dialog two frames after each tap on the
# dialog box (the tap's end is published in the frame before the one the resignation runs). Each pause must
# leave the game running (the title's playlist yields every frame, so the title answers its later taps) and
# each tap must act once: the dialog's three lines end once (one request for the stage screen) and the saved
# story step is 1. The run must end on its own well within its time limit.
# Usage: PauseResume.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" home="$work/home" log="$work/player.log"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
rm -rf "$work" && mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual \
       VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=1136x640@0.5 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The hub's story is told to its end before the hub is tapped (FirstVisit.sh; PlayAwaiting.py runs the player).
. "$here/FirstVisit.sh"
pause() { echo "resign ticks:$1 active"; }
# The title (FirstPlay.sh names the buttons and points), paused 60 ticks after "English".
script="launch active ticks:20 $(tap 1 518 365) ticks:60 $(pause 10) ticks:190 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
# The loading screen's tips, paused after the second tap.
for tip in 1 2 3 4; do
  if [ "$tip" -eq 2 ]; then script="$script $(tap $((10 + tip)) 988 560) ticks:40 $(pause 6) ticks:72"
  else script="$script $(tap $((10 + tip)) 988 560) ticks:118"; fi
done
# The menu scene, paused before the story button.
script="$script ticks:60 $(pause 6) ticks:54 $(first_visit_story 25) $(tap 20 608 395) ticks:240"
# The story dialog: each tap on the dialog box followed two ticks later by a pause.
for line in 1 2 3; do script="$script $(tap $((30 + line)) 836 490) ticks:2 $(pause 5) ticks:171"; done
script="$script ticks:120 terminate"

# A frozen frame loop logs without end: the run is bounded in time and its log in size (40 MB).
(ulimit -f 40000; VORNA_HEADLESS_SCRIPT="$script" exec timeout 150 python3 "$here/PlayAwaiting.py" "$player" >"$log" 2>&1)
status=$?
[ "$status" -eq 0 ] || { tail -n 40 "$log"; echo "PauseResume: exit status $status (124: the run did not end)"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "PauseResume: no OpenGL ES context here: skipped"
  exit 77
fi
[ "$(grep -c -- '-> applicationWillResignActive()' "$log")" -eq 6 ] || { echo "PauseResume: not six pauses"; exit 1; }
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub Story Shop " ] || { echo "PauseResume: the scenes were: $scenes"; exit 1; }
ends="$(grep -cE -- '^SoundManager: level loaded at [0-9.]+: Shop$' "$log")"
[ "$ends" -eq 1 ] || { echo "PauseResume: the dialog's end asked for the stage screen $ends times, not once"; exit 1; }
# The title song is switched to a handful of times (its start, the resume, the short song's loops), not
# once a loop turn within a frame.
songs="$(grep -cF -- "SoundManager: playing the song music_title" "$log")"
[ "$songs" -le 60 ] || { echo "PauseResume: the title song was started $songs times"; exit 1; }
if grep -qF -- "Exception" "$log"; then grep -F -- "Exception" "$log" | head; echo "PauseResume: a script failed"; exit 1; fi
grep -qP '^i\tgs.ModeValueA0\t1$' "$prefs" || { grep -P 'gs.ModeValueA0\t' "$prefs"; echo "PauseResume: the saved story step is not 1"; exit 1; }
echo "PauseResume: a pause in every scene; every tap acted once and the story step is 1"
