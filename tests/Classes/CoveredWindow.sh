#!/usr/bin/env bash
# The game's window while another program's windows take the focus, cover it, uncover it and while it is moved:
# the player on the SDL back end (568 x 320) inside a virtual X server, on the sample data and a fresh save (the
# title). As soon as the window is mapped and holds the focus (SDL takes it for its window where no window manager
# runs; a focus given before that would be taken back) another window takes it away (CoverWindow.py), before the
# game has shown a frame: the game resigns (paused, presenting nothing new) once its first frame is
# shown, not before, so the window never stays black. Then, the game still unfocused and paused:
#   - its picture is kept (WindowPicture.py) and must not change while it is paused;
#   - a magenta window covers the middle of it, then goes: the game's own picture must come back whole (X keeps
#     no hidden pixels of a window: before, the uncovered part kept the cover's magenta);
#   - the window is moved half off the screen and back: its picture must come back whole again;
# and the game never became active again. Then SIGTERM ends the run as closing the window does: the back end's
# line naming the signal, the terminate, exit status 0.
# Usage: CoveredWindow.sh <player> <data folder> <work folder>. Exit status 77 (skipped) without Xvfb and
# xdotool or without an OpenGL ES context.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/VirtualDisplay.sh"
player="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" || exit 2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "CoveredWindow: no Xvfb or xdotool: skipped"; exit 77; }
export VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
log="$work/window.txt"
fail() { echo "CoveredWindow: $*"; exit 1; }
bundle="$work/bundle" home="$work/home"
mkdir -p "$bundle/Data" "$home" || exit 2
cp -Rl "$data/." "$bundle/Data/" || exit 2

run="" helper=""
cleanup() {
  [ -n "$helper" ] && { echo quit >&"${others[1]}"; wait "$helper" 2>/dev/null; }
  [ -n "$run" ] && { kill -KILL "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
  kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}
virtual_display_start "$work" || { echo "CoveredWindow: $virtual_display_fault: skipped"; exit 77; }
trap cleanup EXIT
coproc others { python3 "$here/CoverWindow.py" "${DISPLAY#:}"; }
helper=$!
# One command to the other program's windows; its answer in $answer (bounded: the server answers at once, a
# window is awaited 60 s at most).
other() {
  echo "$*" >&"${others[1]}"
  answer=""
  read -r -t 90 answer <&"${others[0]}" || fail "no answer to '$*' from CoverWindow.py"
  [ "${answer#ok}" != "$answer" ] || fail "CoverWindow.py: '$*': $answer"
}

other watch-maps
env -u WAYLAND_DISPLAY VORNA_BUNDLE_PATH="$bundle" VORNA_HOME="$home" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=568x320 \
    VORNA_SDL_FRAMES=36000 VORNA_HEADLESS_REPORT=1 "$player" >"$log" 2>&1 &
run=$!
other focus-new-then-away
mapped="${answer#ok }"
window="$(timeout 60 xdotool search --sync --name '^Vorna$' | head -n 1)"
[ -n "$window" ] || fail "no window named Vorna appeared"
[ "$mapped" = "$window" ] || fail "the window mapped first was $mapped, not the game's $window"
broke() { tail -n 30 "$log"; fail "$@"; }
await() {
  local waited=0
  until grep -qE -- "$1" "$log"; do
    kill -0 "$run" 2>/dev/null || broke "the player ended"
    sleep 0.1; waited=$((waited + 1))
    [ "$waited" -lt "$2" ] || return 1
  done
}
if ! await "^SoundManager: level loaded at [0-9.]+: Title$" 900; then
  grep -qE -- "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" || { echo "CoveredWindow: no OpenGL ES context here: skipped"; exit 77; }
  broke "the title did not open in the window"
fi
await '^-> applicationWillResignActive\(\)$' 600 || broke "the game did not resign when the focus went"
# The resign waits for the first frame: the game's picture is in the window.
first="$(grep -nxF "host: first frame presented" "$log" | head -n 1 | cut -d: -f1)"
resigned="$(grep -nxF -- "-> applicationWillResignActive()" "$log" | head -n 1 | cut -d: -f1)"
[ -n "$first" ] && [ "$first" -lt "$resigned" ] || broke "the game resigned before its first frame was shown"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 568 ] && [ "$HEIGHT" = 320 ] || fail "the window is $WIDTH x $HEIGHT"
picture() { python3 "$here/WindowPicture.py" "$1" "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "${@:2}"; }
picture shown 30 || broke "the unfocused window shows no picture"
picture keep "$work/paused.rgb"
# Paused: the picture holds (a second later, still the same).
sleep 1
picture same "$work/paused.rgb" 0 || broke "the paused game's picture changed"

# Covered in its middle by magenta, then uncovered.
other cover $((X + 100)) $((Y + 60)) 368 200 255 0 255
python3 "$here/WindowPixels.py" "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" 10 "284,160=255,0,255" ||
  fail "the cover window did not show over the game's"
other uncover
picture same "$work/paused.rgb" 10 || broke "the uncovered window did not show the game's picture again"

# Moved half off the screen's left edge, then back.
xdotool windowmove --sync "$window" -284 "$Y" || fail "the window could not be moved"
xdotool windowmove --sync "$window" "$X" "$Y" || fail "the window could not be moved back"
picture same "$work/paused.rgb" 10 || broke "the moved window did not show the game's picture again"

resigns="$(grep -cE '^-> applicationWillResignActive\(\)$' "$log")"
[ "$resigns" -eq 1 ] || broke "the game resigned $resigns times"
grep -A1000 -E '^-> applicationWillResignActive\(\)$' "$log" | grep -qE '^-> applicationDidBecomeActive\(\)$' &&
  broke "the game became active again while another window held the focus"

kill -TERM "$run"
timeout 60 tail --pid="$run" -f /dev/null || fail "the player did not end within 60 s of SIGTERM"
wait "$run"; status=$?; run=""
[ "$status" -eq 0 ] || broke "the player's exit status was $status after SIGTERM"
grep -qxF "sdl: SIGTERM: the run ends as a quit" "$log" || broke "no line of the signal's quit"
grep -qxF -- "-> applicationWillTerminate()" "$log" || broke "SIGTERM did not terminate the game"
for line in "Exception" "is not built yet" "No text for the key"; do
  if grep -qF -- "$line" "$log"; then grep -m3 -B2 -A8 -F -- "$line" "$log"; fail "unexpected output: $line"; fi
done
echo "CoveredWindow: unfocused and paused, the window showed its own picture again after a cover and a move; SIGTERM quit it"
