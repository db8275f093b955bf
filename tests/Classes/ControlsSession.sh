#!/usr/bin/env bash
# The battle's on-screen controls in the player on the sample data: the controls' session
# (content/demos/controls.txt, VORNA_FIRST_LEVEL=DemoControls) loads the battle and logs what the controls
# and the hero do ("Controls: ..."); the save is a player's who has done the tutorial, so no guide holds the
# controls. The UI is 640 units high from the screen's centre: the joystick's base at (-480, -230) (its hit
# box 200 units square), the attack button at (470, -230), jump at (330, -260), dash at (470, -90).
#   touches: headless (virtual clock, 568 x 320 at one pixel a point: half a pixel a unit, so the joystick
#            at (44, 275), attack (519, 275), jump (449, 290), dash (519, 205)): a drag of 60 pixels right,
#            held a second, moves the knob to the range's 50 and the hero to the right, and lifting puts the
#            knob back; two taps 0.1 s apart are a double tap; the attack button held a third of a second
#            is pressed, held every frame from the next one (its hold time growing to just under a third
#            of a second) and released, and the hero strikes; the jump and dash
#            buttons start the jump and the dash; a tap of the attack button that begins and ends between
#            two frames (seen down for one) strikes too.
#   pixels:  two headless runs ending at the same tick, read back: untouched, the knob at its rest and the
#            attack button dark; with one finger dragged right on the joystick and another on the attack
#            button, the knob 50 x scale pixels right and the attack button's gold pressed look.
#   window:  the same battle in a window (SDL back end, 1136 x 640, one pixel a unit) on a virtual X server,
#            driven with the mouse by xdotool: the drag moves the knob (read from the screen while held) and
#            the hero, the attack button shows its pressed look while the button is held, jump and dash
#            start; the log as in "touches" but for the double tap (two clicks within 0.2 s of game time
#            are not certain on a loaded machine's window frames).
# Usage: ControlsSession.sh <player> <data folder> <work folder> <case>. Exit status 77 (skipped) without an
# OpenGL ES context, or without Xvfb and xdotool for the window.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" work="$3" case="$4"
rm -rf "$work" && mkdir -p "$work" || exit 2
bundle="$work/bundle"
mkdir -p "$bundle/Data" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2
export VORNA_BUNDLE_PATH="$bundle" VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_FIRST_LEVEL=DemoControls
fail() { echo "ControlsSession: $*"; exit 1; }

# A fresh home with the tutorial done.
home_for() {
  export VORNA_HOME="$work/$1/home"
  mkdir -p "$VORNA_HOME/Library/Preferences" || exit 2
  printf 'i\tbattle.TutorialDone\t1\n' > "$VORNA_HOME/Library/Preferences/com.vorna.player.defaults" || exit 2
}
# The headless run <name> <script> [png]: its output in $output and <name>.txt.
run() {
  home_for "$1"
  local png="${3:-}"
  if [ -n "$png" ]; then export VORNA_HEADLESS_PNG="$png"; else unset VORNA_HEADLESS_PNG; fi
  output="$(VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 VORNA_HEADLESS_SCREEN=568x320@1 VORNA_HEADLESS_SCRIPT="$2" \
            timeout 150 "$player" 2>&1)"
  local status=$?
  printf '%s\n' "$output" > "$work/$1.txt"
  [ "$status" -eq 0 ] || { echo "$output" | tail -n 40; fail "$1: exit status $status"; }
  if ! grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" <<<"$output"; then
    echo "ControlsSession: no OpenGL ES context here: skipped"; exit 77
  fi
  if grep -qF -- "Exception" <<<"$output"; then grep -m3 -A8 -F Exception <<<"$output"; fail "$1: a script failed"; fi
}
# The "Controls: " lines of a log checked in order against the expected patterns (python regular
# expressions, one a line); lines the patterns do not name may come between.
check_lines() {
  python3 - "$1" "$2" <<'PYTHON'
import re, sys
log, expected = open(sys.argv[1]).read(), sys.argv[2]
lines = [l[len("Controls: "):] for l in log.splitlines() if l.startswith("Controls: ")]
at = 0
for pattern in [p for p in expected.splitlines() if p.strip()]:
    while at < len(lines) and not re.fullmatch(pattern, lines[at]):
        at += 1
    if at == len(lines):
        print("ControlsSession: no line like '%s' in its place; the log:" % pattern)
        print("\n".join(lines)); sys.exit(1)
    m = re.fullmatch(pattern, lines[at])
    if "hero went" in pattern and not float(m.group(2)) - float(m.group(1)) > 1.0:
        print("ControlsSession: the hero went only from %s to %s" % (m.group(1), m.group(2))); sys.exit(1)
    at += 1
print("ControlsSession: %d lines as expected" % len([p for p in expected.splitlines() if p.strip()]))
PYTHON
}
# What every case's log shows, in order (the battle, the drag, the double tap, attack, jump, dash).
expected='the battle runs; hero at x 0\.00, knob at x 0\.00; buttons Attack Jump Dash Skill1 Skill2 Skill3 Skill4
joystick holds finger [0-9]+ from .*; hero at x 0\.00
joystick let go: the knob went to x 50\.00 and is back at x 0\.00; the hero went from x (0\.00) to x ([0-9.]+)
joystick double tap, tap count 2
Attack pressed
hero striking True
Attack held [0-9.]+ s
Attack released
Jump pressed
hero jumping True
Jump released
hero jumping False
Dash pressed
hero dashing True
Dash released
hero dashing False'

case "$case" in
  touches)
    tap() { echo "touch:began:$1:$2:$3 ticks:2 touch:ended:$1:$2:$3"; }
    script="launch active ticks:400 touch:began:1:44:275 ticks:2 touch:moved:1:74:275 ticks:2 touch:moved:1:104:275 ticks:60"
    script="$script touch:ended:1:104:275 ticks:20 $(tap 2 44 275) ticks:4 $(tap 3 44 275) ticks:30"
    script="$script touch:began:4:519:275 ticks:20 touch:ended:4:519:275 ticks:60 $(tap 5 449 290) ticks:90 $(tap 6 519 205) ticks:60"
    # Then a tap of the attack button whose touch begins and ends between two frames: seen down for one frame.
    script="$script touch:began:7:519:275 touch:ended:7:519:275 ticks:60 terminate"
    run touches "$script"
    check_lines "$work/touches.txt" "$expected" || exit 1
    # The hold: raised every frame from the one after the press until the release, 20 ticks of 1/60 s
    # later, its time growing by each frame's time up to a third of a second less the press's frame.
    python3 - "$work/touches.txt" <<'PYTHON' || exit 1
import re, sys
held = [float(m.group(1)) for m in re.finditer(r"^Controls: Attack held ([0-9.]+) s$", open(sys.argv[1]).read(), re.M)]
if len(held) < 5 or any(b <= a for a, b in zip(held, held[1:])) or not 0.25 <= held[-1] <= 1 / 3.0 + 0.005:
    print("ControlsSession: the attack button's hold times were %s" % held); sys.exit(1)
PYTHON
    # The one-frame tap after the dash: pressed and released with no hold between, and the hero strikes.
    python3 - "$work/touches.txt" <<'PYTHON' || exit 1
import sys
lines = [l[len("Controls: "):] for l in open(sys.argv[1]).read().splitlines() if l.startswith("Controls: ")]
after = lines[len(lines) - 1 - lines[::-1].index("hero dashing False") + 1:] if "hero dashing False" in lines else []
if "Attack pressed" not in after or "Attack released" not in after or any(l.startswith("Attack held") for l in after):
    print("ControlsSession: the one-frame tap was not a press and a release: %s" % after); sys.exit(1)
if "hero striking True" not in after:
    print("ControlsSession: the one-frame tap of the attack button did not strike: %s" % after); sys.exit(1)
PYTHON
    ;;
  pixels)
    run rest "launch active ticks:400 ticks:34 terminate" "$work/rest.png"
    run held "launch active ticks:400 touch:began:1:44:275 ticks:2 touch:moved:1:74:275 ticks:2 touch:moved:1:104:275 touch:began:2:519:275 ticks:30 terminate" "$work/held.png"
    grep -qE '^Controls: Attack pressed$' "$work/held.txt" || fail "the attack button was not pressed"
    python3 "$here/ControlsFrame.py" png "$work/rest.png" knob-rest attack-up || fail "the untouched controls"
    python3 "$here/ControlsFrame.py" png "$work/held.png" knob-right attack-down || fail "the held controls"
    ;;
  window)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "ControlsSession: no Xvfb or xdotool: skipped"; exit 77; }
    home_for window
    mkdir -p "$work/screen"
    virtual_display_start "$work" || { echo "ControlsSession: $virtual_display_fault: skipped"; exit 77; }
    trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
    log="$work/window.txt"
    env -u WAYLAND_DISPLAY VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=14400 "$player" >"$log" 2>&1 &
    run=$!
    stop() { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
    window="$(virtual_display_window '^Vorna$' "$run")"
    [ -n "$window" ] || { stop; fail "no window named Vorna appeared"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # Waits up to $2 tenths of a second for a "Controls: " line matching $1.
    await() {
      local waited=0
      until grep -qE "^Controls: $1" "$log"; do
        sleep 0.1; waited=$((waited + 1))
        [ "$waited" -lt "$2" ] || return 1
      done
    }
    if ! await "the battle runs" 900; then
      stop
      grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "ControlsSession: no OpenGL ES context here: skipped"; exit 77; }
      tail -n 30 "$log"; fail "the battle did not start in the window"
    fi
    # Reads the window from the screen until the states show (at most 10 s).
    shows() {
      for _ in $(seq 50); do
        python3 "$here/ControlsFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@" >"$work/frame.txt" 2>&1 && return 0
        sleep 0.2
      done
      cat "$work/frame.txt"; return 1
    }
    shows knob-rest attack-up || { stop; fail "the untouched controls in the window"; }
    # Each step waits for what it starts to show in the log or on the screen, so a loaded machine's slow
    # frames cannot merge a press and a move or a release into one frame.
    # The drag: down on the joystick, then 30 and 70 pixels right, held while the screen is read.
    press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1; await "$3" 300 || { xdotool mouseup 1; stop; fail "no '$3' after the press at $1, $2"; }; }
    press 88 550 "joystick holds finger"
    xdotool mousemove --window "$window" 118 550; sleep 0.2
    xdotool mousemove --window "$window" 158 550
    shows knob-right || { xdotool mouseup 1; stop; fail "the knob did not follow the mouse"; }
    sleep 0.5
    xdotool mouseup 1
    await "joystick let go" 300 || { stop; fail "the joystick kept the mouse"; }
    shows knob-rest || { stop; fail "the knob did not go back"; }
    # The attack button held while the screen is read, then the jump and dash buttons.
    press 1038 550 "Attack pressed"
    shows attack-down || { xdotool mouseup 1; stop; fail "the attack button did not show its pressed look"; }
    await "Attack held" 300 || { xdotool mouseup 1; stop; fail "the attack button's hold was not raised"; }
    xdotool mouseup 1
    await "Attack released" 300 || { stop; fail "the attack button was not released"; }
    press 898 580 "Jump pressed"
    xdotool mouseup 1
    await "hero jumping False" 300 || { stop; fail "the jump did not end"; }
    press 1038 410 "Dash pressed"
    xdotool mouseup 1
    await "hero dashing False" 300 || { stop; fail "the dash did not end"; }
    python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || { stop; fail "the close message could not be sent"; }
    timeout 60 tail --pid="$run" -f /dev/null || { stop; fail "the player did not end when its window was closed"; }
    if grep -qF -- "Exception" "$log"; then grep -m3 -A8 -F Exception "$log"; fail "a script failed"; fi
    # The double tap needs two presses within 0.2 s of game time, which a loaded machine's window frames
    # may not give: it is shown by the headless cases on the virtual clock.
    # A slow frame may hold a press past the jump's or the dash's end, so the window's log is checked for
    # each press starting its action and each release, the ends in any place after the start.
    check_lines "$log" 'the battle runs; .*
joystick holds finger [0-9]+ from .*; hero at x 0\.00
joystick let go: the knob went to x 50\.00 and is back at x 0\.00; the hero went from x (0\.00) to x ([0-9.]+)
Attack pressed
Attack held [0-9.]+ s
Attack released
Jump pressed
hero jumping True
Dash pressed
hero dashing True' || exit 1
    for line in "hero striking True" "Jump released" "hero jumping False" "Dash released" "hero dashing False"; do
      grep -qxF "Controls: $line" "$log" || fail "no '$line' in the window's log"
    done
    ;;
  *) echo "ControlsSession: unknown case $case"; exit 2 ;;
esac
echo "ControlsSession: $case passed"
