#!/usr/bin/env bash
# Textured quads at 1136x640 on llvmpipe, at each count of QUADS (default "500 2000 8000 32000"): the
# engine's camera frame (cull, object lists, the forward loop and its batch queue, the frame read back)
# against the peer engine (Debian's godot3, run only as a program under Xvfb on the project in GodotQuads/:
# as many sprites of the same 16 x 16 checker in the same grid, its texture made without filtering or repeat,
# as the engine's side makes its own, frames back to back without vertical sync, drawn into an offscreen
# viewport and read back). Both sides blend the quads by their alpha and take each frame out the same way
# (read back to memory, not presented). Wall time per frame on both sides, since the rasteriser's threads do
# the drawing; the sides alternate within every round (the engine first in even rounds, the peer in odd
# ones) and each figure is the median of RUNS rounds (default 5), all in this one invocation. The pixel
# check: the last round's frames of both sides at each count compared by QuadFrames.py (the share of pixels
# within 8 of each other in every channel), printed beside the figures.
# Usage: [taskset -c 0,1] bash benchmarks/RenderLoops/QuadsAgainstPeer.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
engine="$build/benchmarks/RenderLoops/VornaQuadsPeerBenchmark"
peer="$(command -v godot3 || true)"
runs="${RUNS:-5}"
counts="${QUADS:-500 2000 8000 32000}"
[ -x "$engine" ] || { echo "QuadsAgainstPeer: no benchmark at $engine"; exit 2; }
[ -n "$peer" ] || { echo "QuadsAgainstPeer: no godot3 (apt-get install godot3)"; exit 2; }
command -v xvfb-run >/dev/null || { echo "QuadsAgainstPeer: no xvfb-run (apt-get install xvfb xauth)"; exit 2; }
work="$(mktemp -d /tmp/vorna-quads-peer-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true HOME="$work/home"
cp -R "$here/GodotQuads" "$work/peer"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Mean wall time of one frame in nanoseconds, for $1 quads.
engine_ns() {
  VORNA_QUADS="$1" VORNA_QUADS_FRAME="$work/engine-$1.rgba" "$engine" --benchmark_repetitions=1 --benchmark_min_time=2 --benchmark_color=false 2>/dev/null |
    sed "s/\x1b\[[0-9;]*m//g" | awk '$1 == "Quads_1136x640:engine" && $3 == "ms" { printf "%d\n", $2 * 1e6 }'
}
peer_ns() {
  # 300 frames, fewer for the largest counts (75 at 32,000).
  PEER_QUADS="$1" PEER_PNG="$work/peer-$1.png" PEER_FRAMES=$((2400000 / $1 < 300 ? 2400000 / $1 : 300)) \
    xvfb-run -a -s "-screen 0 1136x640x24" "$peer" --path "$work/peer" -s quads.gd 2>/dev/null |
    sed -n 's/^peer: mean frame time \([0-9]*\) ns$/\1/p'
}

declare -A mine theirs
for ((i = 0; i < runs; ++i)); do
  for n in $counts; do
    if ((i % 2 == 0)); then
      mine[$n]+="$(engine_ns "$n") "
      theirs[$n]+="$(peer_ns "$n") "
    else
      theirs[$n]+="$(peer_ns "$n") "
      mine[$n]+="$(engine_ns "$n") "
    fi
  done
done
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "QuadsAgainstPeer: $runs rounds, sides alternating, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $counts; do
  read -r -a e_all <<<"${mine[$n]}"
  read -r -a p_all <<<"${theirs[$n]}"
  [ "${#e_all[@]}" -eq "$runs" ] && [ "${#p_all[@]}" -eq "$runs" ] ||
    { echo "QuadsAgainstPeer: a side gave no figure at $n quads"; exit 1; }
  e=$(printf '%s\n' "${e_all[@]}" | median) p=$(printf '%s\n' "${p_all[@]}" | median)
  awk -v n="$n" -v e="$e" -v p="$p" 'BEGIN {
    printf "%6d textured quads at 1136x640: engine %.2f ms, peer %.2f ms per frame; ratio %.2f (target < 1)\n", n, e / 1e6, p / 1e6, e / p
  }'
  echo "       pixel check: $(python3 "$here/QuadFrames.py" "$work/engine-$n.rgba" "$work/peer-$n.png" 1136 640)"
done
