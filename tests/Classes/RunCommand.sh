#!/usr/bin/env bash
# The README's run command as tools/run-player.sh ends it (tools/start-player.sh on the built player), on a
# bundle made from the generated data:
#   headless    no DISPLAY or WAYLAND_DISPLAY: a headless run whose last frame is written as PNG to the
#               default place (beside the player's folder) and whose path is printed; the frame shows the
#               title scene (clear corners, the language panel's white "English"); the game's own service
#               ran on a loopback port for the run and is gone after it; a local player was signed in to the
#               host's game service ("Game Center: signed in").
#   no-display  DISPLAY names a display where no server runs: the window cannot open, so the run falls
#               back to headless and prints the frame's path.
#   explicit    VORNA_PLATFORM chooses: headless though DISPLAY is set (with VORNA_GAME_SERVER set, no service
#               is started; VORNA_GAME_CENTER_PLAYER set empty signs nobody in); sdl without a display fails
#               at once.
#   window      a virtual X server (Xvfb on a display number it picks): the player opens its 1136 x 640
#               window on it and draws the title there (the screen read back from the server's frame
#               buffer); closing the window (the window manager's delete message) ends the run with
#               status 0, and no PNG is written.
# Usage: RunCommand.sh <start-player.sh> <player> <data folder> <work folder> <case>; exit 77 when the
# window case lacks Xvfb or xdotool, or no OpenGL ES context draws here.
set -u
launcher="$1" player="$2" data="$3" work="$4" case="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/VirtualDisplay.sh"
rm -rf "$work" && mkdir -p "$work/bin" "$work/bundle/Data" "$work/home" || exit 2
cp -Rl "$data/." "$work/bundle/Data/" || exit 2
# The default frame path is the folder above the player's: the player is linked into bin/ of the work folder.
ln -s "$player" "$work/bin/VornaPlayer" || exit 2
png="$work/last-frame.png"
log="$work/run.log"
export VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home" VORNA_LANGUAGES=xx MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
unset VORNA_PLATFORM VORNA_HEADLESS_PNG VORNA_HEADLESS_FRAMES VORNA_HEADLESS_SCRIPT SDL_VIDEODRIVER
fail() { cat "$log"; echo "RunCommand: $*"; exit 1; }

# A headless run: its status 0, the printed path, and the frame's pixels.
check_headless_frame() {
  grep -qxF "run-player: the last frame is in $png" "$log" || fail "the frame's path was not printed"
  [ -s "$png" ] || fail "no frame at $png"
  grep -qE "Creating (OpenGLES2.0|OpenGL ES 3.0) graphics device" "$log" ||
    { echo "RunCommand: no OpenGL ES context here, nothing was drawn: skipped"; exit 77; }
  python3 "$here/TitleFrame.py" png "$png" || fail "the frame is not the title's"
}

case "$case" in
  headless)
    env -u DISPLAY -u WAYLAND_DISPLAY bash "$launcher" "$work/bin/VornaPlayer" >"$log" 2>&1 || fail "exit status $?"
    grep -qF "run-player: no display" "$log" || fail "the run did not say why it ran headless"
    grep -qE "^player: [0-9]+ frames run" "$log" || fail "no summary"
    check_headless_frame
    grep -qF 'run-player: signed in to the game service as the local player "Player"' "$log" || fail "the run signed no local player in"
    grep -qxF "Game Center: signed in" "$log" || fail "the game saw no signed-in player"
    # The game's own service ran on a loopback port for the run, and stopped with it.
    port="$(sed -n 's/^run-player: the game service listens on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")"
    [ -n "$port" ] || fail "the run started no game service"
    python3 -c "import socket, sys; s = socket.socket(); s.settimeout(2); sys.exit(s.connect_ex(('127.0.0.1', int(sys.argv[1]))) == 0)" "$port" \
      || fail "the game service on port $port still answers after the run"
    ;;
  no-display)
    # A display number with neither a socket nor a lock file.
    number=90
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    env -u WAYLAND_DISPLAY DISPLAY=":$number" bash "$launcher" "$work/bin/VornaPlayer" >"$log" 2>&1 || fail "exit status $?"
    grep -qF "run-player: no window can be opened: the display :$number does not answer" "$log" || fail "no fallback to headless"
    check_headless_frame
    ;;
  explicit)
    # VORNA_PLATFORM=headless runs headless though a display is named; VORNA_PLATFORM=sdl without any
    # display ends at once with the reason and status 1, rather than playing in a window nobody sees.
    # A service named by VORNA_GAME_SERVER is used as it is: none is started.
    env VORNA_PLATFORM=headless DISPLAY=:0 VORNA_GAME_SERVER=http://127.0.0.1:9 VORNA_GAME_CENTER_PLAYER= bash "$launcher" "$work/bin/VornaPlayer" >"$log" 2>&1 || fail "exit status $?"
    if grep -q "opening the game's window" "$log"; then fail "VORNA_PLATFORM=headless opened a window"; fi
    if grep -q "game service listens" "$log"; then fail "a game service was started though VORNA_GAME_SERVER names one"; fi
    if grep -qE "^(run-player: signed in|Game Center: signed in)" "$log"; then fail "a player was signed in though VORNA_GAME_CENTER_PLAYER was set empty"; fi
    check_headless_frame
    env -u DISPLAY -u WAYLAND_DISPLAY VORNA_PLATFORM=sdl timeout 60 bash "$launcher" "$work/bin/VornaPlayer" >"$log" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "VORNA_PLATFORM=sdl without a display: exit status $status, expected 1"
    grep -qF "SDL video could not start: " "$log" || fail "VORNA_PLATFORM=sdl without a display gave no reason"
    ;;
  window)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "RunCommand: no Xvfb or xdotool"; exit 77; }
    mkdir -p "$work/screen"
    virtual_display_start "$work" || { echo "RunCommand: $virtual_display_fault: skipped"; exit 77; }
    trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
    display="${DISPLAY#:}"
    env -u WAYLAND_DISPLAY VORNA_SDL_WINDOW=1136x640 VORNA_HEADLESS_REPORT=1 \
      bash "$launcher" "$work/bin/VornaPlayer" >"$log" 2>&1 &
    run=$!
    window="$(virtual_display_window '^Vorna$' "$run")"
    [ -n "$window" ] || { kill "$run"; fail "no window named Vorna appeared"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 1136 ] && [ "$HEIGHT" = 640 ] || { kill "$run"; fail "the window is $WIDTH x $HEIGHT"; }
    # The title scene loads, then its language panel draws: the screen is read until it shows the title
    # in the window (the first frames may still be black), for at most 60 s.
    shown=0
    for _ in $(seq 120); do
      if grep -qE '^SoundManager: level loaded at [0-9.]+: Title$' "$log" &&
         python3 "$here/TitleFrame.py" xwd "$work/screen/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/frame.txt" 2>&1; then
        shown=1
        break
      fi
      sleep 0.5
    done
    [ "$shown" = 1 ] || { kill "$run"; cat "$work/frame.txt"; fail "the window did not show the title"; }
    cat "$work/frame.txt"
    python3 "$here/CloseWindow.py" "$display" "$window" || { kill "$run"; fail "the close message could not be sent"; }
    timeout 60 tail --pid="$run" -f /dev/null || { kill "$run"; fail "the player did not end when its window was closed"; }
    wait "$run" || fail "exit status $? after the window was closed"
    grep -qF "run-player: opening the game's window on :$display" "$log" || fail "the run did not say it opened a window"
    grep -qE "^sdl: [0-9]+ refreshes, [1-9][0-9]* frames presented" "$log" || fail "no window summary"
    if grep -q "headless" "$log"; then fail "the window run went headless"; fi
    [ ! -e "$png" ] || fail "a window run wrote $png"
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
if grep -q "Exception" "$log"; then fail "a script failed"; fi
echo "RunCommand: $case passed"
