#!/usr/bin/env bash
# Timed runs of the real player, headless: the engine frame at the default 2272x1280 screen against the
# same loop at 160x90, the frame when its pixels are taken (a PNG is written), and start-up to exit with one
# display-link tick. Each figure is the median of RUNS runs (default 5), all in this one invocation.
# Usage: [taskset -c 6,7] bash benchmarks/Player/PlayerTimings.sh [build folder]
set -euo pipefail
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="$build/Classes/VornaPlayer"
runs="${RUNS:-5}"
frames="${FRAMES:-20000}"
[ -x "$player" ] || { echo "PlayerTimings: no player at $player"; exit 2; }
work="$(mktemp -d /tmp/vorna-player-timings-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true VORNA_HOME="$work/home"
cd "$build"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Mean engine frame in nanoseconds, as the player reports it.
frame_ns() {
  env VORNA_PLAYER_FRAME_NS=1 VORNA_HEADLESS_FRAMES="$1" "${@:2}" "$player" 2>/dev/null |
    sed -n 's/^player: mean frame time \([0-9]*\) ns$/\1/p'
}

# Wall seconds from start to exit.
startup_s() {
  local start end
  start=$(date +%s%N)
  env VORNA_HEADLESS_FRAMES=1 "$player" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

large=() small=() taken=() startup=()
for ((i = 0; i < runs; ++i)); do
  large+=("$(frame_ns "$frames")")
  small+=("$(frame_ns "$frames" VORNA_HEADLESS_SCREEN=80x45@2)")
  taken+=("$(frame_ns 200 VORNA_HEADLESS_PNG="$work/frame.png")")
  startup+=("$(startup_s)")
done
large_ns=$(printf '%s\n' "${large[@]}" | median)
small_ns=$(printf '%s\n' "${small[@]}" | median)
taken_ns=$(printf '%s\n' "${taken[@]}" | median)
startup_med=$(printf '%s\n' "${startup[@]}" | median)

cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "PlayerTimings: $runs runs each, CPUs $cpus, GLIBC_TUNABLES=${GLIBC_TUNABLES:-unset}"
awk -v l="$large_ns" -v s="$small_ns" -v t="$taken_ns" -v u="$startup_med" 'BEGIN {
  printf "frame at 2272x1280, pixels not taken: %.4f ms (%.2f us; target <= 0.2 ms); the loop at 160x90: %.2f us; ratio %.2f\n", l / 1e6, l / 1e3, s / 1e3, l / s
  printf "frame at 2272x1280, pixels taken (PNG): %.3f ms\n", t / 1e6
  printf "empty engine frame at 160x90: %.2f us (target <= 3 us); ratio to target %.2f\n", s / 1e3, s / 3000
  printf "start-up to exit, 1 tick: %.3f s wall (target <= 0.2 s); ratio to target %.2f\n", u, u / 0.2
}'
