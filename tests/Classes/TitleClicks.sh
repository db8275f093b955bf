#!/usr/bin/env bash
# The title screen in a real window with the mouse: the player on the SDL back end inside a virtual X server
# (xvfb-run), clicked by xdotool at window points of its 1136 x 640 window (one UI unit a point, from the
# centre): the language button "English", then, once the title shows, the name panel's OK and START, each
# off its button's centre. START loads the loading screen (the sound manager, kept across loads, names it).
# Usage: TitleClicks.sh <player> <data folder> <work folder>; exit 77 when xvfb-run or xdotool is missing.
set -u
if [ "${1:-}" = --inside ]; then inside_run=1; shift; else inside_run=0; fi
player="$1" data="$2" work="$3"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "TitleClicks: no xvfb-run or xdotool"; exit 77; }
bundle="$work/bundle"
log="$work/player.log"
loaded='^SoundManager: level loaded at [0-9.]+: Loading$'
export VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$work/home" VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE=true
export VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=1500

# Inside the X server: start the player, wait for its window and the title scene, then click.
inside() {
  "$player" >"$log" 2>&1 &
  local pid=$! win=""
  win="$(timeout 60 xdotool search --sync --name '^Vorna$' | head -n 1)"
  [ -n "$win" ] || { kill "$pid"; echo "TitleClicks: no window"; return 1; }
  click() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1 && sleep 0.1 && xdotool mouseup 1; }
  local waited=0
  until grep -q '^SoundManager: level loaded at 0: Title$' "$log"; do
    sleep 0.2; waited=$((waited + 1))
    [ "$waited" -lt 300 ] || { kill "$pid"; echo "TitleClicks: the title scene did not load"; return 1; }
  done
  sleep 0.5
  click 518 365                          # "English" (240 x 64 at (-150, -20))
  sleep 4.5                              # the title shows after 3.5 s
  for attempt in 1 2 3; do               # a loaded machine may need a second round
    click 638 440; sleep 0.8             # the name panel's OK (180 x 56 at (0, -100))
    click 468 465; sleep 3               # START (240 x 64 at (0, -120))
    grep -qE "$loaded" "$log" && break
  done
  wait "$pid"
}
if [ "$inside_run" = 1 ]; then inside; exit $?; fi
rm -rf "$work" && mkdir -p "$bundle/Data" "$work/home" || exit 2
cp -R "$data/." "$bundle/Data/" || exit 2
xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" --inside "$player" "$data" "$work"
status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "TitleClicks: exit status $status"; exit 1; }
grep -qE "$loaded" "$log" || { echo "TitleClicks: START did not load the loading screen"; exit 1; }
if grep -q "Exception" "$log"; then echo "TitleClicks: a script failed"; exit 1; fi
grep -qP '^s\tLanguage\tEnglish$' "$work/home/Library/Preferences/com.vorna.player.defaults" ||
  { echo "TitleClicks: no saved language"; exit 1; }
echo "TitleClicks: the mouse picked the language and START loaded the loading screen"
