#!/usr/bin/env bash
# The first play of FirstPlay.sh, headless on the sample data, killed (SIGKILL, as the system kills an
# application: no pause, no quit, no exit handlers) 2.5 s of the virtual clock after its last tap, the one
# that ends the story dialog. The store writes changed preferences on its own within 2 s, so the save holds
# the session's progress: the language, the player name and the story step 1.
# Usage: KilledSession.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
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
# The walk of FirstPlay.sh (which names the buttons and points) up to the dialog's last tap.
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
script="$script $(first_visit_story 25) $(tap 20 608 395) ticks:240"
for line in 1 2; do script="$script $(tap $((30 + line)) 836 490) ticks:178"; done
script="$script $(tap 33 836 490) ticks:150 kill"

(VORNA_HEADLESS_SCRIPT="$script" exec timeout 150 python3 "$here/PlayAwaiting.py" "$player" >"$log" 2>&1)
status=$?
# 137: killed by SIGKILL.
[ "$status" -eq 137 ] || { tail -n 40 "$log"; echo "KilledSession: exit status $status, not killed"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log"; then
  echo "KilledSession: no OpenGL ES context here: skipped"
  exit 77
fi
grep -qE -- '^SoundManager: level loaded at [0-9.]+: Shop$' "$log" || { echo "KilledSession: the dialog did not end before the kill"; exit 1; }
if grep -qF -- "applicationWillResignActive" "$log"; then echo "KilledSession: the session paused"; exit 1; fi
[ -f "$prefs" ] || { echo "KilledSession: no save after the kill"; exit 1; }
for entry in '^s\tLanguage\tEnglish$' '^s\tgs.PlayerName\tPlayer$' '^i\tgs.ModeValueA0\t1$'; do
  grep -qP -- "$entry" "$prefs" || { cat "$prefs"; echo "KilledSession: the save lacks $entry"; exit 1; }
done
echo "KilledSession: killed after its last tap, the session's progress is saved"
