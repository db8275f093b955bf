#!/usr/bin/env bash
# The GUI-texture controls' scene "DemoGuiControls" (content/demos/gui-controls.txt) in a window: the SDL
# back end at 1136 x 640 (one pixel a point) on a virtual X server, driven with the mouse by xdotool. The
# mouse's press on the knob's scaled hit area beside its texture takes the joystick and its drag moves the
# knob (read from the screen while held); a press on Fire shows its down look; released, everything is back
# at rest. Each step waits for its log line and then reads the window from the screen until the state shows
# (demos/gui-controls.py xwd), so a loaded machine's slow frames cannot merge two steps.
# Usage: GuiControlsWindow.sh <player> <data folder> <work folder>
# Exit 77 (skipped) without Xvfb and xdotool or without an OpenGL ES context.
set -u
player="$1" data="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
fail() { echo "GuiControlsWindow: $*"; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "GuiControlsWindow: no Xvfb or xdotool: skipped"; exit 77; }
rm -rf "$work" && mkdir -p "$work/bundle/Data" "$work/screen" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
virtual_display_start "$work" || { echo "GuiControlsWindow: $virtual_display_fault: skipped"; exit 77; }
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
log="$work/window.txt"
env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home" VORNA_FIRST_LEVEL=DemoGuiControls \
  MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=14400 \
  "$player" >"$log" 2>&1 &
run=$!
stop() { kill "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
window="$(virtual_display_window '^Vorna$' "$run")"
[ -n "$window" ] || { stop; fail "no window named Vorna appeared"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# Waits up to $2 tenths of a second for a "GUI controls: " line starting with $1.
await() {
  local waited=0
  until grep -qF -- "GUI controls: $1" "$log"; do
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt "$2" ] || return 1
  done
}
# Reads the window from the screen until it shows the state (at most 10 s).
shows() {
  for _ in $(seq 50); do
    python3 "$here/demos/gui-controls.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" >"$work/frame.txt" 2>&1 && return 0
    sleep 0.2
  done
  cat "$work/frame.txt"; return 1
}
if ! await "joystick and buttons ready" 900; then
  stop
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "GuiControlsWindow: no OpenGL ES context here: skipped"; exit 77; }
  tail -n 30 "$log"; fail "the scene did not start in the window"
fi
shows rest || { stop; fail "the untouched controls in the window"; }
# Window points from its top left: the knob's centre (284, 416), its scaled hit area x 236 to 332.
xdotool mousemove --window "$window" 320 416 mousedown 1
await "finger 0 down at 320.00 224.00: taken by the joystick" 300 || { xdotool mouseup 1; stop; fail "the press beside the knob was not taken"; }
xdotool mousemove --window "$window" 290 396; sleep 0.2
xdotool mousemove --window "$window" 254 376
await "knob at 254.00 224.00" 300 || { xdotool mouseup 1; stop; fail "the knob did not follow the mouse"; }
shows stick-held || { xdotool mouseup 1; stop; fail "the window does not show the knob where the mouse took it"; }
xdotool mouseup 1
await "joystick let go, knob back at 284.00 224.00" 300 || { stop; fail "the joystick kept the mouse"; }
shows rest || { stop; fail "the knob did not go back on the screen"; }
# Fire's centre (852, 416).
xdotool mousemove --window "$window" 852 416 mousedown 1
await "Fire shows up off, down on" 300 || { xdotool mouseup 1; stop; fail "Fire was not pressed"; }
shows fire-down || { xdotool mouseup 1; stop; fail "the window does not show Fire's down look"; }
xdotool mouseup 1
await "Fire shows up on, down off" 300 || { stop; fail "Fire was not released"; }
shows rest || { stop; fail "the window does not show Fire's up look again"; }
python3 "$here/CloseWindow.py" "${DISPLAY#:}" "$window" || { stop; fail "the close message could not be sent"; }
timeout 60 tail --pid="$run" -f /dev/null || { stop; fail "the player did not end when its window was closed"; }
if grep -qF -- "Exception" "$log"; then grep -m3 -A8 -F Exception "$log"; fail "a script failed"; fi
echo "GuiControlsWindow: the joystick and Fire driven with the mouse in the window, the screen read back at each step"
