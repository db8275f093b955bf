#!/usr/bin/env bash
# Timed runs of the real player, headless, against the peer engine (Debian's godot3-server, run only as a
# program on the empty project in GodotPeer/). The empty frame runs on a data folder whose first scene is
# empty (EmptySceneData.py over the sample declaration, built with the content builder): in the loop at 1x1
# against the peer's idle frame, and at 160x90 when nothing takes the pixels. The sample data's first scene
# (the title with its UI) is timed as figures of its own: its frame at 1x1 and at the default 2272x1280
# screen, and at 2272x1280 with the pixels taken (a PNG is written). Start-up to exit with one tick (wall
# time and peak resident memory) on the sample data against the peer's start-up to exit after one frame,
# with two figures that split it: the same run on the recording device (EGL pointed at no driver, so no
# software rasteriser is loaded and nothing is drawn) and the start-up of the empty data. The two sides
# alternate within every round; each figure is the median of RUNS rounds (default 5), all in this one
# invocation. FRAMES (default 20000) ticks for the empty frames, TITLE_FRAMES (default 600) for the title's.
# Usage: [taskset -c 0,1] bash benchmarks/Player/PlayerTimings.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="$build/Classes/VornaPlayer"
peer="$(command -v godot3-server || true)"
runs="${RUNS:-5}"
frames="${FRAMES:-20000}"
title_frames="${TITLE_FRAMES:-600}"
builder="$build/tools/vorna-content/vorna-content"
content="$(cd "$here/../../content" && pwd)"
[ -x "$player" ] || { echo "PlayerTimings: no player at $player"; exit 2; }
[ -x "$builder" ] || { echo "PlayerTimings: no content builder at $builder"; exit 2; }
[ -f "$build/Data/Managed/Metadata/global-metadata.dat" ] || { echo "PlayerTimings: no data folder in $build/Data"; exit 2; }
[ -n "$peer" ] || { echo "PlayerTimings: no godot3-server (apt-get install godot3-server)"; exit 2; }
[ -x /usr/bin/time ] || { echo "PlayerTimings: no /usr/bin/time (apt-get install time)"; exit 2; }
work="$(mktemp -d /tmp/vorna-player-timings-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true VORNA_HOME="$work/home" HOME="$work/home"
cp -R "$here/GodotPeer" "$work/peer"
# The empty data: the sample declaration without any scene object, with the managed program beside it.
mkdir -p "$work/empty-decl" "$work/empty-built" "$work/empty/Data"
python3 "$here/EmptySceneData.py" "$content/data.txt" "$work/empty-decl/data.txt"
for folder in tables languages shaders; do ln -s "$content/$folder" "$work/empty-decl/$folder"; done
"$builder" "$work/empty-decl/data.txt" "$work/empty-built" >"$work/empty-builder.log" 2>&1 ||
  { cat "$work/empty-builder.log"; echo "PlayerTimings: the empty data did not build"; exit 2; }
cp -R "$build/Data/Managed" "$work/empty/Data/"
cp "$work/empty-built"/* "$work/empty/Data/"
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

empty=(VORNA_BUNDLE_PATH="$work/empty")
no_driver=(__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json)
tiny=() peer_tiny=() small=() title_tiny=() large=() taken=() up_s=() up_kb=() peer_s=() peer_kb=()
rec_s=() rec_kb=() eup_s=() eup_kb=()
for ((i = 0; i < runs; ++i)); do
  tiny+=("$(frame_ns "$frames" "${empty[@]}" VORNA_HEADLESS_SCREEN=1x1@1)")
  peer_tiny+=("$(peer_frame_ns "$frames")")
  small+=("$(frame_ns "$frames" "${empty[@]}" VORNA_HEADLESS_SCREEN=80x45@2)")
  title_tiny+=("$(frame_ns "$title_frames" VORNA_HEADLESS_SCREEN=1x1@1)")
  large+=("$(frame_ns "$title_frames")")
  taken+=("$(frame_ns 200 VORNA_HEADLESS_PNG="$work/frame.png")")
  read -r s kb < <(startup env VORNA_HEADLESS_FRAMES=1 "$player")
  up_s+=("$s") up_kb+=("$kb")
  read -r s kb < <(startup env PEER_FRAMES=1 "$peer" --path "$work/peer" -s frames.gd)
  peer_s+=("$s") peer_kb+=("$kb")
  read -r s kb < <(startup env "${no_driver[@]}" VORNA_HEADLESS_FRAMES=1 "$player")
  rec_s+=("$s") rec_kb+=("$kb")
  read -r s kb < <(startup env "${empty[@]}" VORNA_HEADLESS_FRAMES=1 "$player")
  eup_s+=("$s") eup_kb+=("$kb")
done
m() { printf '%s\n' "$@" | median; }
tiny_ns=$(m "${tiny[@]}") peer_ns=$(m "${peer_tiny[@]}") small_ns=$(m "${small[@]}") large_ns=$(m "${large[@]}")
title_ns=$(m "${title_tiny[@]}") taken_ns=$(m "${taken[@]}") up=$(m "${up_s[@]}") upkb=$(m "${up_kb[@]}")
ps=$(m "${peer_s[@]}") pkb=$(m "${peer_kb[@]}") rs=$(m "${rec_s[@]}") rkb=$(m "${rec_kb[@]}")
es=$(m "${eup_s[@]}") ekb=$(m "${eup_kb[@]}")

cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "PlayerTimings: $runs rounds, sides alternating, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
awk -v t="$tiny_ns" -v p="$peer_ns" -v s="$small_ns" -v l="$large_ns" -v k="$taken_ns" -v u="$up" -v ukb="$upkb" \
    -v ps="$ps" -v pkb="$pkb" -v tt="$title_ns" -v rs="$rs" -v rkb="$rkb" -v es="$es" -v ekb="$ekb" 'BEGIN {
  printf "empty frame at 1x1 (empty scene): %.2f us; peer idle frame %.2f us; ratio %.2f (target <= 1.0)\n", t / 1e3, p / 1e3, t / p
  printf "empty frame at 160x90 (empty scene), pixels not taken: %.2f us (target <= 5 us)\n", s / 1e3
  printf "title frame at 1x1, pixels not taken: %.3f ms\n", tt / 1e6
  printf "title frame at 2272x1280, pixels not taken: %.3f ms\n", l / 1e6
  printf "title frame at 2272x1280, pixels taken (PNG): %.3f ms\n", k / 1e6
  printf "start-up to exit, 1 tick: %.3f s, %.1f MiB; peer %.3f s, %.1f MiB; ratio %.2f time, %.2f memory (targets <= 0.25 s, <= 80 MiB)\n", u, ukb / 1024, ps, pkb / 1024, u / ps, ukb / pkb
  printf "start-up to exit, 1 tick, recording device (no rasteriser): %.3f s, %.1f MiB; the rasteriser and the first frame drawn: %.3f s, %.1f MiB\n", rs, rkb / 1024, u - rs, (ukb - rkb) / 1024
  printf "start-up to exit, 1 tick, empty scene: %.3f s, %.1f MiB\n", es, ekb / 1024
}'
