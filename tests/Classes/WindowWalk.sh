# Sourced by the window sessions that play the first battle from the title (FirstBattleSession.sh and
# StrikesClearFirstStage.sh, their window case): the mouse's walk from the title to the battle's opening, each
# click waiting, with a bound, for what it needs rather than for a fixed time (real time is not repeatable:
# on a loaded machine a fixed pause ran short, on an idle one it was mostly spent waiting).
# Needs: $here (this folder), $log (the player's output), $work/screen/Xvfb_screen0 (the server's screen dump),
# $window and the window's geometry $X $Y $WIDTH $HEIGHT (`xdotool getwindowgeometry --shell`), and click
# <x> <y> at a point of the 568 x 320 layout (twice that in the window's pixels).
#   window_walk <battle pattern>  the title's "English", the name panel's OK and START, the loading screen's
#                                 tips, the menu's battle button, until a log line matches the pattern; then
#                                 the battle's controls at rest and its first summary line (the opening has
#                                 handed over). Prints why and returns 1 when a step's bound runs out.

# Waits up to $2 tenths of a second for a log line matching $1.
window_await() {
  local waited=0
  until grep -qE -- "$1" "$log"; do
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt "$2" ] || return 1
  done
}
window_loaded() { grep -qE "^SoundManager: level loaded at [0-9.]+: $1\$" "$log"; }
window_title_panel() { python3 "$here/TitleFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/title.txt" 2>&1; }

window_walk() {
  local tries shown
  # The title's language panel, read from the screen, then "English" (240 x 64 at (-150, -20)).
  shown=0
  for _ in $(seq 600); do window_title_panel && { shown=1; break; }; sleep 0.1; done
  [ "$shown" = 1 ] || { cat "$work/title.txt"; echo "the title's language panel did not show"; return 1; }
  click 259 182
  # The name panel's OK (180 x 56 at (0, -100)) and START (240 x 64 at (0, -120)), again until the loading
  # screen loads: both take input once the title's entrance (3.5 s) has run. A click that reached the
  # language panel before it took input leaves it open: "English" again while it shows.
  tries=0
  until window_loaded Loading; do
    window_title_panel && click 259 182
    click 319 220; window_await "^SoundManager: level loaded at [0-9.]+: Loading$" 5 && break
    click 234 232; window_await "^SoundManager: level loaded at [0-9.]+: Loading$" 10 && break
    tries=$((tries + 1)); [ "$tries" -lt 60 ] || { echo "START did not load the loading screen"; return 1; }
  done
  # The loading screen's next-tip button (at (420, -240)) shows a while after each tip; clicks while it is
  # hidden do nothing, so click every half second until the menu scene loads.
  tries=0
  until window_loaded Hub; do
    click 494 280; window_await "^SoundManager: level loaded at [0-9.]+: Hub$" 5 && break
    tries=$((tries + 1)); [ "$tries" -lt 60 ] || { echo "the tips did not end in the menu"; return 1; }
  done
  window_await "^MenuScreen: hero kind " 300 || { echo "the menu did not set up"; return 1; }
  # The menu's battle button (at (0, -170)), which takes input once the menu's entrance has run: clicked
  # until the battle's load begins (the hero's stats for it logged), a second apart so that a click the
  # menu took has begun the load before the next.
  tries=0
  until grep -qE "^PlayerStats: battle attack " "$log"; do
    click 284 245; window_await "^PlayerStats: battle attack " 10 && break
    tries=$((tries + 1)); [ "$tries" -lt 20 ] || { echo "the menu's battle button loaded nothing"; return 1; }
  done
  window_await "$1" 900 || { echo "the battle did not start"; return 1; }
  # The opening's hand-over: the controls at rest on the screen, and the first summary line after it.
  shown=0
  for _ in $(seq 600); do
    python3 "$here/ControlsFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" knob-rest attack-up \
      >"$work/frame.txt" 2>&1 && { shown=1; break; }
    sleep 0.1
  done
  [ "$shown" = 1 ] || { cat "$work/frame.txt"; echo "the battle's controls did not show"; return 1; }
  local summaries
  summaries="$(grep -cE "^BattleSessionLog: [0-9.]+ s: hero x " "$log")"
  local waited=0
  until [ "$(grep -cE "^BattleSessionLog: [0-9.]+ s: hero x " "$log")" -gt "$summaries" ]; do
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt 600 ] || { echo "the battle's summaries did not go on"; return 1; }
  done
}
