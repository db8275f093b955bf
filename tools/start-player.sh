#!/usr/bin/env bash
# Starts a built player the way tools/run-player.sh does: in the game's window where a display can be
# opened, headless elsewhere.
# Usage: tools/start-player.sh <player executable> [player arguments...]
#
# VORNA_PLATFORM=sdl or =headless chooses explicitly. Unset, the player opens its window when DISPLAY or
# WAYLAND_DISPLAY is set and a connection to that display opens, and plays until the window is closed
# (VORNA_SDL_WINDOW=WxH sets its size); otherwise it runs headless. A headless run plays VORNA_HEADLESS_FRAMES display ticks
# (the player's default is 120), writes the last frame to VORNA_HEADLESS_PNG (default: last-frame.png in
# the folder above the player's, the build folder) and prints that path. Exits with the player's status.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <player executable> [player arguments...]" >&2
  exit 2
fi
player="$1"
shift
say() { echo "run-player: $*"; }

headless() {
  local png="${VORNA_HEADLESS_PNG:-$(cd "$(dirname "$player")/.." && pwd)/last-frame.png}"
  rm -f -- "$png"
  if [ -n "${VORNA_HEADLESS_SCRIPT:-}" ]; then
    say "running headless on the script in VORNA_HEADLESS_SCRIPT"
  else
    say "running headless for ${VORNA_HEADLESS_FRAMES:-120} display ticks"
  fi
  VORNA_PLATFORM=headless VORNA_HEADLESS_PNG="$png" "$player" "$@"
  local status=$?
  if [ -s "$png" ]; then
    say "the last frame is in $png"
  else
    say "no frame was written to $png (nothing was drawn)"
  fi
  return "$status"
}

# Whether a connection to the display opens: X through xdotool (installed by tools/setup.sh; without it
# the window is tried), Wayland by its socket.
display_opens() {
  if [ -n "${DISPLAY:-}" ]; then
    if command -v xdotool >/dev/null; then
      timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1
      return $?
    fi
    return 0
  fi
  local socket="$WAYLAND_DISPLAY"
  case "$socket" in /*) ;; *) socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket" ;; esac
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' "$socket" 2>/dev/null
}

window() {
  # The display that is set, so that SDL tries no other (and reports no other's failure).
  local settings=(VORNA_PLATFORM=sdl)
  if [ -z "${SDL_VIDEODRIVER:-}" ] && [ "${VORNA_PLATFORM:-}" != sdl ]; then
    if [ -n "${DISPLAY:-}" ]; then settings+=(SDL_VIDEODRIVER=x11); else settings+=(SDL_VIDEODRIVER=wayland); fi
  fi
  say "opening the game's window on ${DISPLAY:-${WAYLAND_DISPLAY:-the display}}; close it to quit"
  env "${settings[@]}" "$player" "$@"
}

case "${VORNA_PLATFORM:-}" in
  sdl) window "$@" ;;
  headless) headless "$@" ;;
  "")
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      say "no display (DISPLAY and WAYLAND_DISPLAY are unset)"
      headless "$@"
    elif display_opens; then
      window "$@"
    else
      say "no window can be opened: the display ${DISPLAY:-$WAYLAND_DISPLAY} does not answer"
      headless "$@"
    fi
    ;;
  *) exec "$player" "$@" ;;  # the player names the values it knows
esac
