#!/usr/bin/env bash
# A first play in a real window with the mouse: the player on the SDL back end inside a virtual X server
# (xvfb-run), clicked by xdotool at window points of its 1136 x 640 window (one UI unit a point, from the
# centre), each click off its button's centre: on the title the language button "English", then, once the
# title shows, the name panel's OK and START; on the loading screen its next-tip button through the tips;
# in the menu scene the story button; in the story dialog the dialog box until the dialog ends (it asks for
# the stage screen's scene, which the sample data does not hold: logged). Each step waits for the scene the
# sound manager (kept across loads) names as loaded; the save then holds the language and the dialog seen.
# Usage: FirstPlayClicks.sh <player> <data folder> <work folder>; exit 77 when xvfb-run or xdotool is missing.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = --inside ]; then inside_run=1; shift; else inside_run=0; fi
player="$1" data="$2" work="$3"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "FirstPlayClicks: no xvfb-run or xdotool"; exit 77; }
bundle="$work/bundle"
log="$work/player.log"
loaded() { grep -qE "^SoundManager: level loaded at [0-9.]+: $1\$" "$log"; }
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/home" VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
export VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=7200

# Inside the X server: start the player, wait for its window and each scene, then click. The player ends
# by itself after its refreshes, or is stopped once the dialog has ended.
inside() {
  "$player" >"$log" 2>&1 &
  local pid=$! win=""
  win="$(timeout 60 xdotool search --sync --name '^Vorna$' | head -n 1)"
  [ -n "$win" ] || { kill "$pid"; echo "FirstPlayClicks: no window"; return 1; }
  click() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1 && sleep 0.1 && xdotool mouseup 1; }
  # Waits up to $2 tenths of a second for scene $1.
  await() {
    local waited=0
    until loaded "$1"; do
      sleep 0.1; waited=$((waited + 1))
      [ "$waited" -lt "$2" ] || return 1
    done
  }
  await Title 600 || { kill "$pid"; echo "FirstPlayClicks: the title scene did not load"; return 1; }
  # The language panel, read from the server's screen dump, then "English" (240 x 64 at (-150, -20)).
  local X Y WIDTH HEIGHT SCREEN WINDOW shown=0
  eval "$(xdotool getwindowgeometry --shell "$win")"
  panel() { python3 "$here/TitleFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/title.txt" 2>&1; }
  for _ in $(seq 150); do panel && { shown=1; break; }; sleep 0.1; done
  [ "$shown" = 1 ] || { kill "$pid"; cat "$work/title.txt"; echo "FirstPlayClicks: the title's language panel did not show"; return 1; }
  click 518 365
  # The name panel's OK (180 x 56 at (0, -100)) and START (240 x 64 at (0, -120)) take input once the title
  # has shown (3.5 s after the language): both again until the loading screen loads ("English" again while
  # its panel still shows, a click that came before the panel took input).
  for attempt in $(seq 60); do
    panel && click 518 365
    click 638 440; await Loading 5 && break      # the name panel's OK
    click 468 465; await Loading 10 && break     # START
  done
  loaded Loading || { kill "$pid"; echo "FirstPlayClicks: START did not load the loading screen"; return 1; }
  # The next-tip button (120 x 64 at (420, -240)) is shown 1.5 s after a tip starts to fade in; clicks
  # while it is hidden do nothing, so click every half second until the menu scene loads.
  local tries=0
  until loaded Hub; do
    click 995 570; sleep 0.5; tries=$((tries + 1))
    [ "$tries" -lt 120 ] || { kill "$pid"; echo "FirstPlayClicks: the tips did not end"; return 1; }
  done
  sleep 1
  tries=0
  until loaded Story; do                 # the story button (280 x 72 at (0, -60))
    click 608 395; sleep 1; tries=$((tries + 1))
    [ "$tries" -lt 20 ] || { kill "$pid"; echo "FirstPlayClicks: the story button loaded nothing"; return 1; }
  done
  sleep 3                                # the entrance slides the dialog box in
  tries=0
  until loaded Shop; do
    click 836 490; sleep 1.5; tries=$((tries + 1))  # the dialog box's advance button at (268, -170)
    [ "$tries" -lt 20 ] || { kill "$pid"; echo "FirstPlayClicks: the dialog did not end"; return 1; }
  done
  sleep 0.5
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  return 0
}
if [ "$inside_run" = 1 ]; then inside; exit $?; fi
rm -rf "$work" && mkdir -p "$bundle/Data" "$work/home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
mkdir -p "$work/screen" || exit 2
xvfb-run -a -s "-screen 0 1280x720x24 -fbdir $work/screen" bash "$0" --inside "$player" "$data" "$work"
status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "FirstPlayClicks: exit status $status"; exit 1; }
if grep -q "Exception" "$log"; then echo "FirstPlayClicks: a script failed"; exit 1; fi
prefs="$work/home/Library/Preferences/com.vorna.player.defaults"
grep -qP '^s\tLanguage\tEnglish$' "$prefs" || { echo "FirstPlayClicks: no saved language"; exit 1; }
grep -qP '^i\tgs.ModeValueA0\t1$' "$prefs" || { echo "FirstPlayClicks: the dialog was not saved as seen"; exit 1; }
echo "FirstPlayClicks: the mouse took the first play from the title through the loading screen and the menu to the story dialog's end"
