#!/usr/bin/env bash
# Windowed start-up of the real player against the peer engine (Debian's godot3, run only as a program on the
# empty project in GodotPeer/: GLES2 driver, its dummy audio driver, as there is no sound card), both in a
# 1136x640 window on one virtual X server (Xvfb; Mesa's llvmpipe draws on both sides). Each run gives the wall
# time from the process's start to the output line of its first frame (the player's "host: first frame
# presented", written after the present of its title; the peer's "peer: first frame drawn", written when its
# first frame has been drawn and presented: both ends are a presented frame), the time to its exit after that
# frame (TimeToLine.py), and its peak resident memory. Cold: the run's home and Mesa shader cache folders are new (the player's program
# binary cache is in its home's caches folder, so it starts empty too); warm: the same run again on the
# folders the cold run left. The player is also timed headless (its default platform, no X server), cold and
# warm. The sides alternate within every round; each figure is the median of RUNS rounds (default 5), all in
# this one invocation.
# Usage: [taskset -c 0,1] bash benchmarks/Player/StartupAgainstPeer.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="$build/Classes/VornaPlayer"
peer="$(command -v godot3 || true)"
runs="${RUNS:-5}"
[ -x "$player" ] || { echo "StartupAgainstPeer: no player at $player"; exit 2; }
[ -f "$build/Data/Managed/Metadata/global-metadata.dat" ] || { echo "StartupAgainstPeer: no data folder in $build/Data"; exit 2; }
[ -n "$peer" ] || { echo "StartupAgainstPeer: no godot3 (apt-get install godot3)"; exit 2; }
command -v Xvfb >/dev/null || { echo "StartupAgainstPeer: no Xvfb (apt-get install xvfb)"; exit 2; }
work="$(mktemp -d /tmp/vorna-startup-peer-XXXXXX)"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
cp -R "$here/GodotPeer" "$work/peer"

# One X server for every windowed run; it tells its display number on a descriptor of its own.
Xvfb -displayfd 3 -screen 0 1136x640x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "StartupAgainstPeer: the X server did not start"; exit 2; }
display=":$(head -n1 "$work/display")"
cd "$build"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# "<seconds to the first frame> <seconds to exit> <peak resident KiB>" of the command, run with the home and
# shader cache folders of $2 (made when missing); $1 is the output line that marks the first frame. A run
# that fails or never shows the line gives no figure.
timed() {
  local marker="$1" folder="$2"
  shift 2
  mkdir -p "$folder/home" "$folder/mesa"
  env HOME="$folder/home" VORNA_HOME="$folder/home" XDG_DATA_HOME="$folder/home/.local/share" \
    XDG_CACHE_HOME="$folder/home/.cache" MESA_SHADER_CACHE_DISABLE=false MESA_SHADER_CACHE_DIR="$folder/mesa" \
    python3 "$here/TimeToLine.py" "$marker" "$folder/out.log" -- "$@" ||
    { echo "StartupAgainstPeer: a run failed: $*" >&2; tail -n 20 "$folder/out.log" >&2; return 1; }
}
player_window=(env DISPLAY="$display" VORNA_PLATFORM=sdl VORNA_SDL_WINDOW=1136x640 VORNA_SDL_FRAMES=1 VORNA_HEADLESS_REPORT=1 "$player")
player_headless=(env -u DISPLAY VORNA_PLATFORM=headless VORNA_HEADLESS_SCREEN=1136x640@1 VORNA_HEADLESS_FRAMES=1 VORNA_HEADLESS_REPORT=1 "$player")
peer_window=(env DISPLAY="$display" PEER_FRAMES=1 "$peer" --video-driver GLES2 --audio-driver Dummy --resolution 1136x640
  --path "$work/peer" -s frames.gd)

declare -A first s kb
record() { # <figure> <marker> <folder> <command...>
  local figure="$1" marker="$2" folder="$3" f t m
  shift 3
  read -r f t m < <(timed "$marker" "$folder" "$@") || true
  [ -n "${m:-}" ] || { echo "StartupAgainstPeer: $figure gave no figure"; exit 1; }
  first[$figure]+="$f " s[$figure]+="$t " kb[$figure]+="$m "
}
shown="host: first frame presented" idle="peer: first frame drawn"
for ((i = 0; i < runs; ++i)); do
  rm -rf "$work/p" "$work/g" "$work/h"
  record player_cold "$shown" "$work/p" "${player_window[@]}"
  record peer_cold "$idle" "$work/g" "${peer_window[@]}"
  record headless_cold "$shown" "$work/h" "${player_headless[@]}"
  record player_warm "$shown" "$work/p" "${player_window[@]}"
  record peer_warm "$idle" "$work/g" "${peer_window[@]}"
  record headless_warm "$shown" "$work/h" "${player_headless[@]}"
done
# The player's runs must have shown their frames.
for folder in p h; do
  grep -Eq " [1-9][0-9]* frames presented" "$work/$folder/out.log" ||
    { tail -n 20 "$work/$folder/out.log"; echo "StartupAgainstPeer: the player presented no frame"; exit 1; }
done

m() { printf '%s\n' $1 | median; }
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "StartupAgainstPeer: $runs rounds, sides alternating, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
for state in cold warm; do
  awk -v pf="$(m "${first[player_$state]}")" -v ps="$(m "${s[player_$state]}")" -v pkb="$(m "${kb[player_$state]}")" \
      -v gf="$(m "${first[peer_$state]}")" -v gs="$(m "${s[peer_$state]}")" -v gkb="$(m "${kb[peer_$state]}")" \
      -v hf="$(m "${first[headless_$state]}")" -v hs="$(m "${s[headless_$state]}")" \
      -v hkb="$(m "${kb[headless_$state]}")" -v state="$state" 'BEGIN {
    printf "%s start-up, 1136x640 window, to the first frame: player %.3f s, peer %.3f s, ratio %.2f (target <= 1); to exit: %.3f s, %.3f s\n", state, pf, gf, pf / gf, ps, gs
    printf "%s start-up, 1136x640 window, peak memory: player %.1f MiB, peer %.1f MiB, ratio %.2f (target <= 1)\n", state, pkb / 1024, gkb / 1024, pkb / gkb
    printf "%s start-up, player headless at 1136x640: first frame %.3f s (%.2f of the peer), exit %.3f s, %.1f MiB (%.2f)\n", state, hf, hf / gf, hs, hkb / 1024, hkb / gkb
  }'
done
