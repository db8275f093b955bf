#!/usr/bin/env bash
# Timed runs of the real player, headless, against the peer engine (Debian's godot3-server, run only as a
# program on the empty project in GodotPeer/): the empty frame in the loop at 1x1 against the peer's idle
# frame, the frame at 160x90 and at the default 2272x1280 screen when nothing takes the pixels, a frame whose
# pixels are taken (a PNG is written), and start-up to exit with one tick (wall time and peak resident
# memory) against the peer's start-up to exit after one frame. The two sides alternate within every round;
# each figure is the median of RUNS rounds (default 5), all in this one invocation.
# Usage: [taskset -c 0,1] bash benchmarks/Player/PlayerTimings.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="$build/Classes/VornaPlayer"
peer="$(command -v godot3-server || true)"
runs="${RUNS:-5}"
frames="${FRAMES:-20000}"
[ -x "$player" ] || { echo "PlayerTimings: no player at $player"; exit 2; }
[ -n "$peer" ] || { echo "PlayerTimings: no godot3-server (apt-get install godot3-server)"; exit 2; }
[ -x /usr/bin/time ] || { echo "PlayerTimings: no /usr/bin/time (apt-get install time)"; exit 2; }
work="$(mktemp -d /tmp/vorna-player-timings-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true VORNA_HOME="$work/home" HOME="$work/home"
cp -R "$here/GodotPeer" "$work/peer"
cd "$build"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Mean engine frame in nanoseconds, as the player reports it.
frame_ns() {
  env VORNA_PLAYER_FRAME_NS=1 VORNA_HEADLESS_FRAMES="$1" "${@:2}" "$player" 2>/dev/null |
    sed -n 's/^player: mean frame time \([0-9]*\) ns$/\1/p'
}
peer_frame_ns() {
  env PEER_FRAMES="$1" "$peer" --path "$work/peer" -s frames.gd 2>/dev/null |
    sed -n 's/^peer: mean frame time \([0-9]*\) ns$/\1/p'
}
# "<wall seconds> <peak resident KiB>" from start to exit.
startup() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1; cat "$work/time"; }

tiny=() peer_tiny=() small=() large=() taken=() up_s=() up_kb=() peer_s=() peer_kb=()
for ((i = 0; i < runs; ++i)); do
  tiny+=("$(frame_ns "$frames" VORNA_HEADLESS_SCREEN=1x1@1)")
  peer_tiny+=("$(peer_frame_ns "$frames")")
  small+=("$(frame_ns "$frames" VORNA_HEADLESS_SCREEN=80x45@2)")
  large+=("$(frame_ns "$frames")")
  taken+=("$(frame_ns 200 VORNA_HEADLESS_PNG="$work/frame.png")")
  read -r s kb < <(startup env VORNA_HEADLESS_FRAMES=1 "$player")
  up_s+=("$s") up_kb+=("$kb")
  read -r s kb < <(startup env PEER_FRAMES=1 "$peer" --path "$work/peer" -s frames.gd)
  peer_s+=("$s") peer_kb+=("$kb")
done
m() { printf '%s\n' "$@" | median; }
tiny_ns=$(m "${tiny[@]}") peer_ns=$(m "${peer_tiny[@]}") small_ns=$(m "${small[@]}") large_ns=$(m "${large[@]}")
taken_ns=$(m "${taken[@]}") up=$(m "${up_s[@]}") upkb=$(m "${up_kb[@]}") ps=$(m "${peer_s[@]}") pkb=$(m "${peer_kb[@]}")

cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "PlayerTimings: $runs rounds, sides alternating, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
awk -v t="$tiny_ns" -v p="$peer_ns" -v s="$small_ns" -v l="$large_ns" -v k="$taken_ns" -v u="$up" -v ukb="$upkb" \
    -v ps="$ps" -v pkb="$pkb" 'BEGIN {
  printf "empty frame at 1x1: %.2f us; peer idle frame %.2f us; ratio %.2f (target <= 1.0)\n", t / 1e3, p / 1e3, t / p
  printf "empty frame at 160x90, pixels not taken: %.2f us (target <= 5 us)\n", s / 1e3
  printf "frame at 2272x1280, pixels not taken: %.2f us\n", l / 1e3
  printf "frame at 2272x1280, pixels taken (PNG): %.3f ms\n", k / 1e6
  printf "start-up to exit, 1 tick: %.3f s, %.1f MiB; peer %.3f s, %.1f MiB; ratio %.2f time, %.2f memory (targets <= 0.25 s, <= 80 MiB)\n", u, ukb / 1024, ps, pkb / 1024, u / ps, ukb / pkb
}'
