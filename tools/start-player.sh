#!/usr/bin/env bash
# Starts a built player the way tools/run-player.sh does: in the game's window where a display can be
# opened, headless elsewhere.
# Usage: tools/start-player.sh <player executable> [player arguments...]
#
# VORNA_PLATFORM=sdl or =headless chooses explicitly. Unset, the player opens its window when DISPLAY or
# WAYLAND_DISPLAY is set and a connection to that display opens, and plays until the window is closed
# (VORNA_SDL_WINDOW=WxH sets its size); otherwise it runs headless. A headless run plays VORNA_HEADLESS_FRAMES display ticks
# (the player's default is 120), writes the last frame to VORNA_HEADLESS_PNG (default: last-frame.png in
# the folder above the player's, the build folder) and prints that path. Unless VORNA_GAME_SERVER names a
# service, the project's own (tools/game-server) runs on a free loopback port while the player does.
# Unless VORNA_GAME_CENTER_PLAYER is set (empty: nobody), a local player "Player" is signed in to the host's
# game service, so that the online menus (inbox, records, the offer wall) work out of the box.
# Exits with the player's status.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <player executable> [player arguments...]" >&2
  exit 2
fi
player="$1"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
say() { echo "run-player: $*"; }

# The project's own game service (tools/game-server) for the game's web client and offer wall, on a free
# port of this machine's loopback address, unless VORNA_GAME_SERVER names one; it stops when the player
# ends. Its request lines go to game-service.log in the build folder.
service="" service_dir=""
start_service() {
  [ -n "${VORNA_GAME_SERVER:-}" ] && return 0
  local server="$here/game-server/vorna_game_server.py"
  if [ ! -f "$server" ] || ! command -v python3 >/dev/null; then
    say "no game service (python3 or $server is missing): the game plays offline"
    return 0
  fi
  local log
  log="$(cd "$(dirname "$player")/.." && pwd)/game-service.log"
  : >"$log" 2>/dev/null || log="$(mktemp)"
  # The service reads its commands until its input ends: a pipe this script holds open, "quit" at the end.
  # A week is its own bound, so that it never outlives a lost run by much.
  service_dir="$(mktemp -d)" && mkfifo "$service_dir/commands" || { say "no game service: no pipe for it"; return 0; }
  python3 "$server" --port 0 --lifetime 604800 <"$service_dir/commands" >"$log" 2>&1 &
  service=$!
  exec 3>"$service_dir/commands"
  local port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/^listening \([0-9]*\)$/\1/p' "$log")"
    [ -n "$port" ] && break
    kill -0 "$service" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$port" ]; then
    say "the game service did not start (see $log): the game plays offline"
    stop_service
    return 0
  fi
  export VORNA_GAME_SERVER="http://127.0.0.1:$port"
  say "the game service listens on 127.0.0.1:$port"
}
stop_service() {
  if [ -n "$service" ]; then
    echo quit >&3 2>/dev/null
    exec 3>&-
    # It answers "quit" within a second or two; one that does not is stopped.
    for _ in $(seq 40); do kill -0 "$service" 2>/dev/null || break; sleep 0.05; done
    kill "$service" 2>/dev/null
    wait "$service" 2>/dev/null
    service=""
  fi
  [ -n "${service_dir:-}" ] && rm -rf "$service_dir"
  service_dir=""
}
trap stop_service EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

headless() {
  local png="${VORNA_HEADLESS_PNG:-$(cd "$(dirname "$player")/.." && pwd)/last-frame.png}"
  rm -f -- "$png"
  if [ -n "${VORNA_HEADLESS_SCRIPT:-}" ]; then
    say "running headless on the script in VORNA_HEADLESS_SCRIPT"
  else
    say "running headless for ${VORNA_HEADLESS_FRAMES:-120} display ticks"
  fi
  VORNA_PLATFORM=headless VORNA_HEADLESS_PNG="$png" "$player" "$@" 3>&-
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

# A sound card (ALSA lists one) or a sound server's socket (PulseAudio, PipeWire) this session can reach.
sound_device_present() {
  [ -n "${PULSE_SERVER:-}" ] && return 0
  local runtime="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}"
  [ -S "$runtime/pulse/native" ] || [ -S "$runtime/pipewire-0" ] && return 0
  [ -r /proc/asound/cards ] && grep -qE '^ *[0-9]+ ' /proc/asound/cards
}

window() {
  # The display that is set, so that SDL tries no other (and reports no other's failure).
  local settings=(VORNA_PLATFORM=sdl)
  if [ -z "${SDL_VIDEODRIVER:-}" ] && [ "${VORNA_PLATFORM:-}" != sdl ]; then
    if [ -n "${DISPLAY:-}" ]; then settings+=(SDL_VIDEODRIVER=x11); else settings+=(SDL_VIDEODRIVER=wayland); fi
  fi
  # Without a sound card or sound server SDL's ALSA probe prints a screen of errors: the silent driver instead.
  if [ -z "${SDL_AUDIODRIVER:-}" ] && ! sound_device_present; then
    settings+=(SDL_AUDIODRIVER=dummy)
    say "no sound card or sound server: the game plays silent"
  fi
  say "opening the game's window on ${DISPLAY:-${WAYLAND_DISPLAY:-the display}}; close it to quit"
  env "${settings[@]}" "$player" "$@" 3>&-
}

# The local player the host's game service signs in, unless the caller chose one (or, set empty, none).
sign_in() {
  [ -n "${VORNA_GAME_CENTER_PLAYER+set}" ] && return 0
  export VORNA_GAME_CENTER_PLAYER="local-player:Player"
  say "signed in to the game service as the local player \"Player\" (VORNA_GAME_CENTER_PLAYER sets another; empty, none)"
}

start_service
sign_in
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
  *) "$player" "$@" 3>&- ;;  # the player names the values it knows
esac
