#!/usr/bin/env bash
# Damaged saves on the sample data, headless: a first play (FirstPlay.sh's walk) leaves a save; each case
# copies it, damages the copy as an editor, a crash or a full disk can, and starts the player on it with one
# tap on START once the title shows. Every start must complete without a script exception and say what it
# replaced:
#   no-regen      the energy timer's start dates removed: the current time replaces them, START answers;
#   bad-regen     one start date unreadable: the same;
#   no-tables     the player name kept, every saved table removed: their new-game tables replace them;
#   edited-table  one table edited outside the game (its checksum stale): replaced, the edited text kept;
#   name          one byte of the player name changed: a new game (the rule), the save it replaces kept;
#   crlf          the whole file with CR LF line ends: read as it was (START goes to the menu scene), and
#                 written back without a CR;
#   empty         an empty file: a new player, and a warning naming the file.
# Usage: DamagedSaves.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without an OpenGL ES
# context.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
player="$1" data="$2" work="$3"
bundle="$work/bundle" good="$work/good"
prefs_in() { echo "$1/Library/Preferences/com.vorna.player.defaults"; }
rm -rf "$work" && mkdir -p "$bundle/Data" "$good" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=1136x640@0.5 MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
# The hub's story is told to its end before the hub is tapped (FirstVisit.sh; PlayAwaiting.py runs the player).
. "$here/FirstVisit.sh"
script="launch active ticks:20 $(tap 1 518 365) ticks:260 $(tap 2 638 440) ticks:10 $(tap 3 468 465) ticks:120"
for tip in 1 2 3 4; do script="$script $(tap $((10 + tip)) 988 560) ticks:118"; done
script="$script $(first_visit_story 25) $(tap 20 608 395) ticks:240"
for line in 1 2 3; do script="$script $(tap $((30 + line)) 836 490) ticks:178"; done
VORNA_HOME="$good" VORNA_HEADLESS_SCRIPT="$script ticks:60 terminate" timeout 150 python3 "$here/PlayAwaiting.py" "$player" >"$work/first.log" 2>&1 ||
  { tail -n 30 "$work/first.log"; echo "DamagedSaves: the first play failed"; exit 1; }
if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$work/first.log"; then
  echo "DamagedSaves: no OpenGL ES context here: skipped"
  exit 77
fi
grep -qP '^i\tgs.ModeValueA0\t1$' "$(prefs_in "$good")" || { echo "DamagedSaves: the first play saved no story step"; exit 1; }

failed=0
fail() { echo "DamagedSaves: $case: $1"; failed=1; }
# Starts the player on a damaged copy of the save: the title (its notice and fade take 8.5 s after a menu
# visit), then START.
start() {
  home="$work/$case" log="$work/$case.log"
  rm -rf "$home" && cp -R "$good" "$home" || exit 2
  prefs="$(prefs_in "$home")"
  damage "$prefs"
  VORNA_HOME="$home" VORNA_HEADLESS_SCRIPT="launch active ticks:600 ${before_start:-}$(tap 40 468 465) ticks:60 terminate" \
    timeout 120 python3 "$here/PlayAwaiting.py" "$player" >"$log" 2>&1 || fail "exit status $?"
  scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
  if grep -qF -- "Exception" "$log"; then fail "a script failed: $(grep -m1 -F Exception "$log")"; fi
}
says() { grep -qF -- "$1" "$log" || fail "missing output: $1"; }
holds() { grep -qP -- "$1" "$prefs" || fail "the save lacks $1"; }

case=no-regen
damage() { sed -i '/^s\tregen\.StartMode[01]\t/d' "$1"; }
start
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
says 'GameState: the saved date "regen.StartMode0" is missing or unreadable (""); the current time replaces it.'
holds '^s\tregen\.StartMode0\t\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$'

case=bad-regen
damage() { sed -i 's/^s\tregen\.StartMode0\t.*/s\tregen.StartMode0\tyesterday/' "$1"; }
start
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
says 'GameState: the saved date "regen.StartMode0" is missing or unreadable ("yesterday"); the current time replaces it.'

case=no-tables
damage() { sed -i '/^.\tgs\.Table[0-9]*\(\.chk\|\.idx\)\?\t/d' "$1"; }
start
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
for table in 4 14 100 1 2 3 110 11 12 13 5 15 9 19; do
  says "GameState: the saved table \"gs.Table$table\" is missing or failed its check; its new-game table replaces it."
done
holds '^s\tgs\.Table4\t<Rows><Row Slot="1" '
holds '^i\tgs\.ModeValueA0\t1$'

case=edited-table
damage() { sed -i 's/^s\tgs\.Table9\t<Rows><Row Serial="1" Item="901" Count="3" \/>/s\tgs.Table9\t<Rows><Row Serial="1" Item="901" Count="99" \/>/' "$1"; }
start
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
says 'GameState: the saved table "gs.Table9" is missing or failed its check; its new-game table replaces it, and the saved text is kept under "gs.Table9.damaged".'
holds '^s\tgs\.Table9\.damaged\t<Rows><Row Serial="1" Item="901" Count="99" /></Rows>$'
holds '^s\tgs\.Table9\t<Rows><Row Serial="1" Item="901" Count="3" /></Rows>$'

case=name
damage() { sed -i 's/^s\tgs\.PlayerName\tPlayer$/s\tgs.PlayerName\tPlayeR/' "$1"; }
# The new-game path: the title asks for the name again (START does nothing without one): its OK, then
# START, which loads the first play's loading screen.
before_start="$(tap 41 638 440) ticks:10 "
start
before_start=""
[ "$scenes" = "Title Loading " ] || fail "the scenes were: $scenes"
says 'GameState: the saved player name "PlayeR" failed its check; a new game replaces the saved progress, which is kept under its keys with ".replaced" added.'
holds '^i\tgs\.ModeValueA0\.replaced\t1$'
holds "^s\tgs\.ModeValueA0\.chk\.replaced\t$(grep -oP '^s\tgs\.ModeValueA0\.chk\t\K.*' "$(prefs_in "$good")")$"
holds '^i\tgs\.ModeValueA0\t0$'

case=crlf
damage() { sed -i 's/$/\r/' "$1"; }
start
[ "$scenes" = "Title Hub " ] || fail "the scenes were: $scenes"
if grep -q $'\r' "$prefs"; then fail "a CR was written back"; fi
holds '^i\tgs\.ModeValueA0\t1$'
holds '^s\tgs\.PlayerName\tPlayer$'
if grep -qF -- "damaged entr" "$log"; then fail "lines were read as damaged"; fi

case=empty
damage() { : >"$1"; }
start
[ "$scenes" = "Title " ] || fail "the scenes were: $scenes"
says "Player preferences: \"$prefs\" is empty; no saved values were read."

[ "$failed" -eq 0 ] || exit 1
echo "DamagedSaves: every damaged save started, with what it replaced named"
