#!/usr/bin/env bash
# The battle frame: the real player, headless at 1136x640 (568 x 320 points at two pixels a point), walked by
# scripted taps from the title to the battle of the sample data's first stage (tests/Classes/BattleWalk.sh's
# walk), where the benchmark's load (battle/: the component BattleFrameLoad,
# scripts/game/battle/BattleFrameLoad.decl, added to the battle scene) tops the stage up to ten enemies,
# ten shots flying ahead of the hero and about twenty damage popups on screen. The frames of TICKS ticks
# (default 600, 10 s of the virtual clock; the game runs a frame every second tick) after the load is in
# place are timed by the player itself (VORNA_PLAYER_TIMED_FROM): the whole frame's wall time on llvmpipe,
# the main thread's CPU time, which is the engine and scripts (with the driver's own work on the main thread:
# state, vertex set-up and binning) and leaves out the waits for the rasteriser's threads, and the process's
# CPU time. Medians of RUNS rounds (default 3). PNG=<file> keeps the last frame read back. (The recording
# device, which draws nothing, cannot stand in for the engine alone: the title's taps find no drawn buttons
# there.)
# Usage: [taskset -c 0,1] bash benchmarks/Player/BattleFrame.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-${VORNA_BUILD_DIR:-build}}" && pwd)"
player="$build/Classes/VornaPlayer"
builder="$build/tools/vorna-content/vorna-content"
runs="${RUNS:-3}"
ticks="${TICKS:-600}"
[ -x "$player" ] || { echo "BattleFrame: no player at $player"; exit 2; }
[ -x "$builder" ] || { echo "BattleFrame: no content builder at $builder"; exit 2; }
[ -f "$build/Data/Managed/Metadata/global-metadata.dat" ] || { echo "BattleFrame: no data folder in $build/Data"; exit 2; }
work="$(mktemp -d /tmp/vorna-battle-frame-XXXXXX)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export MESA_SHADER_CACHE_DISABLE=true VORNA_LANGUAGES=xx VORNA_HEADLESS_CLOCK=virtual VORNA_HEADLESS_REPORT=1 \
       VORNA_HEADLESS_SCREEN=568x320@2

# The data: the sample content with the load's script and scene object added, laid over the sample data.
python3 "$root/tests/content/battle/make-test-content.py" "$root/content" "$here/battle" "$work/content" ||
  { echo "BattleFrame: the benchmark's content was not made"; exit 2; }
"$builder" "$work/content/data.txt" "$work/built" >"$work/builder.log" 2>&1 ||
  { cat "$work/builder.log"; echo "BattleFrame: the benchmark's data did not build"; exit 2; }
mkdir -p "$work/bundle/Data"
cp -R "$build/Data/." "$work/bundle/Data/"
cp -R "$work/built/." "$work/bundle/Data/"

# The walk of the battle sessions (its taps are in points).
. "$root/tests/Classes/BattleWalk.sh"
# The load is placed 5 s after the battle scene wakes; the timed frames start 7 s after the walk's last tap.
walk_ticks=$(grep -oE 'ticks:[0-9]+' <<<"$walk" | cut -d: -f2 | paste -sd+ | bc)
settle=420
script="$walk ticks:$settle ticks:$ticks terminate"

# One session: "<mean frame ns> <main thread CPU ns>" of the timed frames; the log in $work/<name>.txt.
session() {
  local name="$1"; shift
  rm -rf "$work/home" && mkdir -p "$work/home"
  env VORNA_BUNDLE_PATH="$work/bundle" VORNA_HOME="$work/home" VORNA_HEADLESS_SCRIPT="$script" \
      VORNA_PLAYER_TIMED_FROM=$(((walk_ticks + settle) / 2)) "$@" "$player" >"$work/$name.txt" 2>&1 ||
    { tail -20 "$work/$name.txt"; echo "BattleFrame: the $name session failed"; exit 1; }
  grep -q '^SoundManager: level loaded at [0-9.]*: Battle$' "$work/$name.txt" ||
    { echo "BattleFrame: the $name session did not reach the battle"; exit 1; }
  grep -q '^BattleFrameLoad: 10 enemies, 10 shots placed at' "$work/$name.txt" ||
    { grep '^BattleFrameLoad:' "$work/$name.txt"; echo "BattleFrame: the $name session's load was not placed"; exit 1; }
  sed -n 's/^player: \([0-9]*\) frames from frame [0-9]*, mean frame time \([0-9]*\) ns, main thread CPU \([0-9]*\) ns, process CPU \([0-9]*\) ns$/\1 \2 \3 \4/p' \
    "$work/$name.txt" | awk -v want="$ticks" '$1 >= want / 4 { print $2, $3, $4 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Two kinds of session a round: the player's own presents (nothing takes the pixels; the rasteriser's threads
# then draw little of the frames, as the process's CPU shows, so this is a lower bound), and every frame read
# back to memory (each frame drawn to the end before the next starts: the whole frame; PNG keeps the last
# such frame when set).
declare -A wall cpu proc
for ((i = 0; i < runs; ++i)); do
  for kind in presented taken; do
    if [ "$kind" = taken ]; then shot=(VORNA_HEADLESS_PNG="${PNG:-$work/frame.png}"); else shot=(); fi
    session "$kind" "${shot[@]}" >"$work/figures"
    read -r w c p <"$work/figures" || { echo "BattleFrame: no timed frames ($kind)"; exit 1; }
    wall[$kind]+="$w " cpu[$kind]+="$c " proc[$kind]+="$p "
  done
done
m() { printf '%s\n' $1 | median; }
cpus=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')
echo "BattleFrame: $runs rounds of $ticks ticks, CPUs $cpus, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
grep -E '^(BattleFrameLoad|headless):' "$work/presented.txt" | head -3
for kind in presented taken; do
  awk -v kind="$kind" -v w="$(m "${wall[$kind]}")" -v c="$(m "${cpu[$kind]}")" -v p="$(m "${proc[$kind]}")" 'BEGIN {
    label = kind == "taken" ? "every frame read back (drawn)" : "the player presenting (a lower bound)"
    printf "battle frame at 1136x640 on llvmpipe, %s: whole frame %.2f ms (target <= 16.7 ms); engine and scripts (main thread CPU) %.2f ms (target <= 5 ms); process CPU %.2f ms\n", label, w / 1e6, c / 1e6, p / 1e6
  }'
done
