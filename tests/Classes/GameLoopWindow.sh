#!/usr/bin/env bash
# The game's loop in a real window: the player on the SDL back end (1136 x 640, one UI unit a pixel from the
# centre) inside a virtual X server, driven by xdotool's mouse on the sample data with the tests' first-battle
# data over it (its session log names the hero's strikes on the enemies), on a fresh save that has been
# through the battle tutorial. The title's language, name and START; the loading screen's tips; the menu's
# story entrance with its dialogue box clicked through its three lines and the shop's STAGES button; the stage
# screen's stage 1-1 and its ready panel's start; the battle: the joystick dragged right and held until an
# enemy chases the hero, then the attack button clicked until a strike reaches an enemy; then the window is
# closed. Real time is not repeatable, so every click waits, with a bound, for what it needs: a log line (the
# scene loaded, the menu set up, the battle's session log) or the window's pixels read from the server's
# screen dump (the dialogue box shown, the STAGES button shown, stage 1-1's current-stage arrow, the ready
# panel's tier badge, the battle's controls). Checked afterwards: the scenes in order, the menu's hero kind,
# a strike in the log, no script exception, and the save: the language, one menu visit and one story told,
# one energy spent on stage 101 (each checked value with its checksum), the battle counted.
# Usage: GameLoopWindow.sh <player> <data folder> <first-battle data folder> <work folder>. Exit status 77
# (skipped) without Xvfb and xdotool or without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" test_data="$3" work="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "GameLoopWindow: no Xvfb or xdotool: skipped"; exit 77; }
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
log="$work/window.txt"
fail() { echo "GameLoopWindow: $*"; exit 1; }

bundle="$work/bundle" home="$work/home"
prefs="$home/Library/Preferences/com.vorna.player.defaults"
mkdir -p "$bundle/Data" "$(dirname "$prefs")" "$work/screen" || exit 2
cp -Rl "$data/." "$bundle/Data/" && cp -Rl --remove-destination "$test_data/." "$bundle/Data/" || exit 2
printf 'i\tbattle.TutorialDone\t1\n' > "$prefs" || exit 2

run=""
# Whatever ends the run stops the player (if still running) and the server.
cleanup() {
  [ -n "$run" ] && { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}
virtual_display_start "$work" || { echo "GameLoopWindow: $virtual_display_fault: skipped"; exit 77; }
trap cleanup EXIT
env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 \
    VORNA_SDL_FRAMES=36000 "$player" >"$log" 2>&1 &
run=$!
window="$(virtual_display_window '^Vorna$' "$run")"
[ -n "$window" ] || fail "no window named Vorna appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1136 ] && [ "$HEIGHT" = 640 ] || fail "the window is $WIDTH x $HEIGHT"
broke() { tail -n 30 "$log"; fail "$@"; }

# Waits up to $2 tenths of a second for a log line matching $1.
await() {
  local waited=0
  until grep -qE -- "$1" "$log"; do
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt "$2" ] || return 1
  done
}
loaded() { grep -qE "^SoundManager: level loaded at [0-9.]+: $1\$" "$log"; }
# Waits up to $1 seconds for the window's pixels (WindowPixels.py's checks).
shows() { python3 "$here/WindowPixels.py" "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"; }
# A click at a window pixel, the button held 0.3 s (a loaded machine's window frame can outlast a tenth of a
# second). The title's clicks come every half second from before its name panel shows: one is held across the
# moment the name field takes the selection, which once left the field typing, its label empty, and the name
# panel's OK refusing every later click (START never loaded).
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 && sleep 0.3 && xdotool mouseup 1; }

if ! await "^SoundManager: level loaded at [0-9.]+: Title$" 900; then
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "GameLoopWindow: no OpenGL ES context here: skipped"; exit 77; }
  broke "the title did not open in the window"
fi
# The title: its language panel (read from the screen), "English"; then the name panel's OK and START,
# again until the loading screen loads (both show once the title's entrance has run).
shown=0
for _ in $(seq 600); do
  python3 "$here/TitleFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/title.txt" 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ "$shown" = 1 ] || { cat "$work/title.txt"; broke "the title's language panel did not show"; }
click 518 365
tries=0
until loaded Loading; do
  # A click that reached the panel before it took input leaves it open: "English" again while it shows.
  python3 "$here/TitleFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" >/dev/null 2>&1 && click 518 365
  click 638 440; await "^SoundManager: level loaded at [0-9.]+: Loading$" 5 && break
  click 468 465; await "^SoundManager: level loaded at [0-9.]+: Loading$" 10 && break
  tries=$((tries + 1)); [ "$tries" -lt 60 ] || broke "START did not load the loading screen"
done
# The loading screen's next-tip button shows a while after each tip; clicks while it is hidden do nothing.
tries=0
until loaded Hub; do
  click 995 570; await "^SoundManager: level loaded at [0-9.]+: Hub$" 5 && break
  tries=$((tries + 1)); [ "$tries" -lt 60 ] || broke "the tips did not end in the menu"
done
await "^MenuScreen: hero kind " 300 || broke "the menu did not set up"
# The story entrance: the dialogue box ((850, 110) at 0.8 alpha over the stage panel) shows a line a click.
# After each click the box fades out and in with the next line; after the third the stage panel leaves and
# the shop's STAGES button shows.
box="850,110=29,38,75" stages="848,280=77,158,89"
for line in 1 2 3; do
  shows 15 "$box" || broke "the story's dialogue box did not show line $line"
  click 606 170
  # The click's fade (or, after the last line, the STAGES button), so that the next click is a new one.
  shows 3 "${box/=/!=}" || shows 1 "$stages" || true
done
for extra in 1 2 3; do
  shows 8 "$stages" && break
  # A click that a slow frame merged with the one before it: the story still shows, so one more.
  shows 1 "$box" && click 606 170
done
shows 2 "$stages" || broke "the shop's STAGES button did not show after the story"
click 948 280
await "^SoundManager: level loaded at [0-9.]+: Shop$" 300 || broke "STAGES did not load the stage screen"
# The stage map: stage 1-1's current-stage arrow; its button; the ready panel's tier badge; its start.
shows 15 "288,192=242,218,73" || broke "stage 1-1's current-stage arrow did not show"
click 338 226
shows 10 "228,170=0,255,0" || broke "the ready panel did not show"
click 775 556
await "^SoundManager: level loaded at [0-9.]+: Battle$" 600 || broke "the ready panel's start did not load the battle"
await "^BattleSessionLog: .* the hero strikes for 100" 300 || broke "the battle's session did not start"
# The battle's controls at rest, then the drag: down on the joystick, right, held until an enemy chases the hero.
controls() { python3 "$here/ControlsFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@" >"$work/frame.txt" 2>&1; }
shown=0
for _ in $(seq 600); do controls knob-rest attack-up && { shown=1; break; }; sleep 0.1; done
[ "$shown" = 1 ] || { cat "$work/frame.txt"; broke "the battle's controls did not show"; }
await "^BattleSessionLog: [0-9.]+ s: hero x " 600 || broke "the battle's summaries did not start"
# (The hold logs nothing: a frame's pause between the press and each move keeps them apart.)
xdotool mousemove --window "$window" 88 550 mousedown 1; sleep 0.2
xdotool mousemove --window "$window" 118 550; sleep 0.2
xdotool mousemove --window "$window" 208 550
await "^BattleSessionLog: [0-9.]+ s: hero x [1-9]" 100 || { xdotool mouseup 1; broke "the joystick did not move the hero"; }
await "^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) chases at distance" 250 || { xdotool mouseup 1; broke "no enemy chased the hero"; }
xdotool mouseup 1
# The attack button, clicked until a strike reaches an enemy. On real time a loaded machine holds the drag
# longer, and the hero may have run past the enemies that now close in behind it: every sixth miss the
# joystick is nudged the other way (left, then right), turning the hero about. Each click waits for the hit or
# for the game's next summary line (a second of game time, however long the machine takes for it), so the
# tries count the game's time, not the machine's: sixty seconds of the battle at most.
hit="^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) takes [0-9]+ at distance"
summary="^BattleSessionLog: [0-9.]+ s: hero x "
tries=0 turn=-40
until grep -qE "$hit" "$log"; do
  summaries="$(grep -cE "$summary" "$log")"
  click 1038 550
  waited=0
  until grep -qE "$hit" "$log" || [ "$(grep -cE "$summary" "$log")" -gt "$summaries" ]; do
    kill -0 "$run" 2>/dev/null || broke "the player ended during the strikes"
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt 600 ] || broke "the battle's summaries stopped during the strikes"
  done
  grep -qE "$hit" "$log" && break
  tries=$((tries + 1)); [ "$tries" -lt 60 ] || broke "no strike reached an enemy in 60 s of the battle"
  if [ $((tries % 6)) -eq 0 ]; then
    xdotool mousemove --window "$window" 88 550 mousedown 1; sleep 0.1
    xdotool mousemove --window "$window" $((88 + turn)) 550; sleep 0.15
    xdotool mouseup 1; turn=$((-turn))
  fi
done
python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || fail "the close message could not be sent"
timeout 60 tail --pid="$run" -f /dev/null || fail "the player did not end when its window was closed"
wait "$run"; status=$?; run=""
[ "$status" -eq 0 ] || broke "the player's exit status was $status"

# The log: the scenes in order, the menu's set-up, the strike, no failure.
scenes="$(grep -oE '^SoundManager: level loaded at [0-9.]+: [A-Za-z]+$' "$log" | uniq | sed 's/.*: //' | tr '\n' ' ')"
[ "$scenes" = "Title Loading Hub Shop BattleLoading Battle " ] || fail "the scenes were: $scenes"
for line in "Exception" "is not built yet" "No text for the key" "corrupted"; do
  if grep -qF -- "$line" "$log"; then grep -m3 -B2 -A8 -F -- "$line" "$log"; fail "unexpected output: $line"; fi
done
grep -m1 -E "^MenuScreen: hero kind " "$log"
grep -m1 -E "^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) chases at distance" "$log"
strike="$(grep -m1 -E "^BattleSessionLog: [0-9.]+ s: \w+\(Clone\) takes [0-9]+ at distance" "$log")"
echo "$strike"
# The hero's strike of 100 (the session's, no criticals) off the enemy's full hit points.
echo "$strike" | grep -qE "takes 100 at distance [0-9.]+: hp ([0-9]+) of ([0-9]+)" || fail "the strike was not the hero's 100"
python3 - "$strike" <<'PYTHON' || exit 1
import re, sys
left, full = (int(v) for v in re.search(r"hp (-?\d+) of (\d+)", sys.argv[1]).groups())
if left != full - 100:
    sys.exit("GameLoopWindow: the first strike left %d of %d, not %d" % (left, full, full - 100))
PYTHON

# The save: the language, one menu visit, one story told, stage 101 current with one of the 30 energy spent,
# and the battle counted.
grep -qP '^s\tLanguage\tEnglish$' "$prefs" || fail "no saved language"
grep -qxF "$(printf 'i\tbattle.BattlesStarted\t1')" "$prefs" || fail "the save does not count the battle"
python3 - "$prefs" "$here/../../scripts/game/state/GameStateKeys.h" "$here/demos" <<'PYTHON' || exit 1
import sys
sys.path.insert(0, sys.argv[3])
from checked_save import check_int, read_prefs, salt_keys
prefs, keys = read_prefs(sys.argv[1]), salt_keys(sys.argv[2])
for key, expected in (("gs.IntA", "1"), ("gs.ModeValueA0", "1"), ("gs.Current0", "101"), ("gs.Energy0", "29")):
    fault = check_int(prefs, keys, key, expected)
    if fault:
        sys.exit("GameLoopWindow: " + fault)
    print("GameLoopWindow: the save's %s = %s" % (key, expected))
PYTHON
echo "GameLoopWindow: the mouse took the game from the title through the menu's story and the stage screen into the battle, where a strike reached an enemy"
